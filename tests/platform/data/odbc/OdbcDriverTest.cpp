/*
 * Runs statements through psqlODBC on a live PostgreSQL server and checks the field types, values,
 * parameters and errors that come back through Connection and Query. The fixture makes a scratch
 * database first and then turns its URI into ODBC text, so the tests differ from libpq ones in the
 * connection text rather than in the calls. Role, password and URI come from that database object.
 * Failures pass through expectOneLineError, which adds a check for line breaks to those of the
 * shared helper.
 */
#include "platform/data/odbc/OdbcDriver.h"

#include "DriverExpectations.h"
#include "ScratchDatabaseOrSkip.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/odbc/OdbcConnectionString.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

/// Each test on a scratch database of its own on the test server, reached through psqlODBC as
/// the database's owner.
class OdbcDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = scratchDatabaseOrSkip(connection);
        if (!database)
            return;
        // The ODBC text goes in last, over whatever text the helper set; the test of failed opens
        // keeps the same order after configure().
        connection.setDatabase(odbcDatabaseText(database->uri()));
    }

    void exec(const QString& sql) {
        Query query(connection);
        query.setText(sql);
        query.execSql();
    }

    // Declared before the connection and so destroyed after it: the connection is gone before its
    // database object is.
    std::unique_ptr<PostgresScratchDatabase> database;
    Connection connection;
};

/// A failure through ODBC is also one line.
void expectOneLineError(const std::function<void()>& action, const QString& words,
                        const QString& sqlStatePrefix, const QStringList& hidden) {
    const QString message = expectDatabaseError(action, words, sqlStatePrefix, hidden);
    EXPECT_FALSE(message.contains(u'\n')) << message.toStdString();
}

// Fields are looked up as c0, c1 and so on by their place in the list, so a row added in the
// middle shifts the checks at the end: c4 is the numeric(18,0) row and c11 the bigint one.
TEST_F(OdbcDriverTest, ColumnsAreTypedAsOnLibpq) {
    exec(u"SET TimeZone = 'UTC'"_s);
    // Numerics of scale 0 take a kind by precision: 2 digits give SByte, 4 Int16, 8 Int32, 9 and
    // 18 BCD, while a scale above 0 gives Double. A numeric without precision goes by its value,
    // so 7 is Int64, 7.25 Double and a null Double.
    const ExpressionType rows[] = {
        {"CAST(-12 AS numeric(2,0))", DataType::SByte, "-12"},
        {"CAST(1234 AS numeric(4,0))", DataType::Int16, "1234"},
        {"CAST(12345678 AS numeric(8,0))", DataType::Int32, "12345678"},
        {"CAST(123456789 AS numeric(9,0))", DataType::BCD, "123456789"},
        {"CAST(999999999999999999 AS numeric(18,0))", DataType::BCD, "999999999999999999"},
        {"CAST(1234.5 AS numeric(10,2))", DataType::Double, "1234,5"},
        {"CAST(-0.1 AS numeric(38,10))", DataType::Double, "-0,1"},
        {"CAST(7 AS numeric)", DataType::Int64, "7"},
        {"CAST(7.25 AS numeric)", DataType::Double, "7,25"},
        {"CAST(7 AS smallint)", DataType::Int64, "7"},
        {"CAST(-2147483648 AS integer)", DataType::Int64, "-2147483648"},
        {"CAST(9007199254740993 AS bigint)", DataType::Int64, "9007199254740993"},
        {"CAST(0.1 AS double precision)", DataType::Double, "0,1"},
        {"DATE '1899-12-29'", DataType::DateTimeStamp, "29/12/1899"},
        {"TIMESTAMP(0) '2024-03-15 10:20:30'", DataType::DateTimeStamp, "15/03/2024 10:20:30"},
        {"TIMESTAMP '2024-03-15 23:59:59.999'", DataType::DateTimeStamp, "15/03/2024 23:59:59"},
        {"CAST('Traseiro ç' AS varchar(20))", DataType::String, "Traseiro ç"},
        {"'<Todas>'", DataType::String, "<Todas>"},
        {"CONCAT('(', 12, ') ', 'Desossa')", DataType::String, "(12) Desossa"},
        {"CAST(NULL AS numeric)", DataType::Double, ""},
    };
    Query query(connection);
    expectExpressionTypes(query, rows);
    // Doubles hold whole numbers exactly up to 9007199254740992, so this value and the bigint
    // below would come back changed if they passed through one.
    EXPECT_EQ(query.fieldByName(u"c4"_s).asInteger(), 999999999999999999);
    EXPECT_EQ(query.fieldByName(u"c11"_s).asInteger(), 9007199254740993);
    EXPECT_EQ(query.fieldByName(u"c15"_s).asDateTime(),
              encodeDateTime(2024, 3, 15, 23, 59, 59, 999));
    EXPECT_EQ(query.fieldByName(u"c16"_s).size(), 20);
}

TEST_F(OdbcDriverTest, ManyRowsArriveWholeAcrossBlocks) {
    // Enough rows for several blocks, with a text longer than the driver declares and a
    // fraction that turns a sum typed by its first values into doubles.
    Query query(connection);
    // HALF is null at X = 1, 1.0 at X = 2 and 1.5 at X = 3: a kind chosen from the first value
    // would be a whole one and lose the half.
    query.setText(u"SELECT X AS N, CAST(X AS numeric(10,2)) / 4 AS QUARTER,"
                  "       CASE WHEN X = 2500 THEN repeat('x', 3000) ELSE 'curto' END AS TEXTO,"
                  "       CASE WHEN X > 1 THEN X * 0.5 END AS HALF"
                  "  FROM generate_series(1, 5000) X ORDER BY X"_s);
    query.open();
    ASSERT_EQ(query.recordCount(), 5000);
    double sum = 0;
    qint64 longTexts = 0;
    for (query.first(); !query.eof(); query.next()) {
        sum += query.fieldByName(u"quarter"_s).asFloat();
        if (query.fieldByName(u"texto"_s).asString().size() == 3000)
            ++longTexts;
    }
    // The numbers 1 to 5000 add up to 12502500, a quarter of which is 3125625; a block lost or
    // read twice would change the sum.
    EXPECT_DOUBLE_EQ(sum, 5000.0 * 5001.0 / 2.0 / 4.0);
    EXPECT_EQ(longTexts, 1);
    EXPECT_EQ(query.fieldByName(u"half"_s).dataType(), DataType::Double);
    query.last();
    EXPECT_EQ(query.fieldByName(u"n"_s).asInteger(), 5000);
    EXPECT_EQ(query.fieldByName(u"half"_s).asFloat(), 2500.0);
}

TEST_F(OdbcDriverTest, TypedParametersMeetTheirColumns) {
    exec(u"CREATE TABLE MOV (ID numeric(8,0), PESO numeric(10,2), DIA date,"
         " MOMENTO timestamp(3), NOME varchar(40), IMAGEM bytea)"_s);
    // The 70000 bytes run 273 times through the 256 byte values and on through 112 more, so zero
    // bytes are included and the length is above what 16 bits can count.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i % 256));
    const DateTime when = encodeDateTime(2024, 3, 15, 10, 20, 30, 125);
    Query insert(connection);
    insert.setText(u"INSERT INTO MOV VALUES (:ID, :PESO, :DIA, :MOMENTO, :NOME, :IMAGEM)"_s);
    insert.paramByName(u"ID"_s).setAsInteger(7);
    insert.paramByName(u"PESO"_s).setAsFloat(1234.25);
    insert.paramByName(u"DIA"_s).setAsDate(when);
    insert.paramByName(u"MOMENTO"_s).setAsDateTime(when);
    insert.paramByName(u"NOME"_s).setAsString(u"O'Brien; ção -- ? :X"_s);
    insert.paramByName(u"IMAGEM"_s).setAsBytes(bytes);
    insert.execSql();

    // The line break in the text below ends the SQL comment; without it the WHERE clause would be
    // part of the comment and its parameters would be gone.
    Query select(connection);
    // A comment and a quoted question mark stay out of the parameters.
    select.setText(u"SELECT * FROM MOV -- :NOT_A_PARAMETER ?\n"
                   " WHERE ID = :I AND PESO = :F AND DIA = :D AND MOMENTO = :TS"
                   " AND NOME = :S AND '?' = '?' AND :N IS NULL"_s);
    select.paramByName(u"I"_s).setAsInteger(7);
    select.paramByName(u"F"_s).setAsFloat(1234.25);
    select.paramByName(u"D"_s).setAsDate(when);
    select.paramByName(u"TS"_s).setAsDateTime(when);
    select.paramByName(u"S"_s).setAsString(u"O'Brien; ção -- ? :X"_s);
    select.paramByName(u"N"_s).setAsInteger(1);
    select.paramByName(u"N"_s).clear();
    select.open();
    ASSERT_EQ(select.recordCount(), 1);
    EXPECT_EQ(select.fieldByName(u"dia"_s).asDateTime(), dateOf(when));
    EXPECT_EQ(select.fieldByName(u"momento"_s).asDateTime(), when);
    EXPECT_EQ(select.fieldByName(u"imagem"_s).asBytes(), bytes);
    EXPECT_EQ(select.fieldByName(u"nome"_s).asString(), u"O'Brien; ção -- ? :X"_s);
}

// Semicolon, braces and equals sign have a meaning in an ODBC connection string, so the password
// arrives whole only if it is written for that syntax. The server learns the same password by SQL,
// and the login fails if the two differ.
TEST_F(OdbcDriverTest, PasswordWithSemicolonAndBraceReachesTheServer) {
    QString unused;
    const QString role = database->createRole(u"korva_odbc"_s, unused);
    const QString password = u"a;b}c{d=e"_s;
    runSql(*postgresSuperuserUri(), u"ALTER ROLE %1 PASSWORD '%2'"_s.arg(role, password));
    connection.setUserName(role);
    connection.setPassword(password);
    Query query(connection);
    query.setText(u"SELECT current_user AS WHO"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"who"_s).asString(), role);
}

TEST_F(OdbcDriverTest, FailedOpensAreOneLineWithoutSecrets) {
    const QString password = database->ownerPassword();
    const QString text = connection.database();
    // Put in front of the right password, "not-" keeps it inside the wrong one, so the check for
    // hidden text finds either of them in a message.
    connection.setPassword(u"not-"_s + password);
    expectOneLineError([&] { connection.open(); }, u"password authentication failed"_s, u"08"_s,
                       {password, text});
    EXPECT_FALSE(connection.connected());

    QUrl closedPort(database->uri());
    closedPort.setPort(1);
    connection.setPassword(password);
    connection.setDatabase(odbcDatabaseText(closedPort.toString()));
    expectOneLineError([&] { connection.open(); }, u"Connection refused"_s, u"08"_s,
                       {password, connection.database()});

    connection.setDatabase(u"odbc:DRIVER={No Such Driver};Server=127.0.0.1"_s);
    expectOneLineError([&] { connection.open(); }, u"No Such Driver"_s, QString(), {password});

    // A net service name goes to the Oracle driver, which this machine does not have.
    const QByteArray previous = qgetenv(odbc::oracleDriverVariable);
    // The environment belongs to the whole process, so the former value goes back once the failure
    // has been seen.
    qputenv(odbc::oracleDriverVariable, "Oracle Missing ODBC driver");
    connection.setDatabase(u"PLANTA"_s);
    expectOneLineError([&] { connection.open(); }, u"Oracle Missing ODBC driver"_s, QString(),
                       {password});
    qputenv(odbc::oracleDriverVariable, previous);

    database->configure(connection);
    connection.setDatabase(odbcDatabaseText(database->uri()));
    connection.open();
    EXPECT_EQ(connection.dialect(), Dialect::PostgreSQL);
}

TEST_F(OdbcDriverTest, ServerOtherThanOracleOrPostgresqlIsRefused) {
    // Declared before the connection, so the folder outlasts it and is not removed under an open
    // file. The test needs an installed SQLite3 ODBC driver.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Connection sqlite;
    sqlite.setDatabase(u"odbc:DRIVER={SQLite3};Database="_s + folder.filePath(u"x.db"_s));
    expectOneLineError([&] { sqlite.open(); }, u"\"SQLite\" server"_s, QString(), {});
    EXPECT_FALSE(sqlite.connected());
}

TEST_F(OdbcDriverTest, StatementErrorsCarryTheDriverMessageAndSqlState) {
    const QString password = database->ownerPassword();
    expectOneLineError([&] { exec(u"SELECT * FROM NO_SUCH_TABLE"_s); },
                       u"relation \"no_such_table\" does not exist"_s, u"42P01"_s, {password});
    expectOneLineError([&] { exec(u"SELECT 1/0"_s); }, u"division by zero"_s, u"22012"_s,
                       {password});
    expectOneLineError([&] { exec(u"  "_s); }, u"empty"_s, QString(), {password});
    // The same connection then serves a plain query: a failed statement must not leave it
    // unusable.
    Query query(connection);
    query.setText(u"SELECT 2 AS TWO"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"two"_s).asInteger(), 2);
}

} // namespace
} // namespace korva::test
