/*
 * Checks PostgreSQL access by libpq URI on a live server, from URI recognition and column types to
 * streamed results under a time limit. A forward-only query holds its session until the stream is
 * read to its end, closed, cancelled or fails. The streaming tests therefore finish by asking the
 * same session for its statement_timeout, which shows both that it is free and that its limit is
 * back. They use connections of their own, and the fixture's connection stands beside them to
 * watch or end such a session from outside.
 */
#include "platform/data/postgresql/PostgresDriver.h"

#include "DriverExpectations.h"
#include "ScratchDatabaseOrSkip.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace korva::test {
namespace {

/// Each test on a scratch database of its own, connected as the database's owner.
class PostgresDriverTest : public ::testing::Test {
protected:
    void SetUp() override { database = scratchDatabaseOrSkip(connection); }

    void exec(const QString& sql) {
        Query query(connection);
        query.setText(sql);
        query.execSql();
    }

    /// The first value of a statement run on `on`, its rows kept (not streamed).
    static QString firstValue(Connection& on, const QString& sql) {
        Query query(on);
        query.setText(sql);
        query.open();
        return query.field(0).asString();
    }
    /// The server's statement_timeout for the statements that are not streamed.
    static QString serverLimit(Connection& on) {
        // SHOW gives the limit as the server words it: "30s" for 30 seconds, "0" for none. As an
        // ordinary statement it fails while a stream holds the session, so the tests also use it
        // to ask whether the session is free.
        return firstValue(on, u"SHOW statement_timeout"_s);
    }
    // The pid names this session in pg_stat_activity and pg_terminate_backend; it has to be asked
    // for before a stream starts, as no other statement can run then.
    static qint64 backendPid(Connection& on) {
        return firstValue(on, u"SELECT pg_backend_pid()"_s).toLongLong();
    }
    /// A connection to the scratch database with the given statement time limit in seconds.
    void configureLimited(Connection& limited, const char* seconds) {
        database->configure(limited);
        limited.setParam(Connection::statementTimeoutParam(), QString::fromLatin1(seconds));
    }

    std::unique_ptr<PostgresScratchDatabase> database;
    Connection connection;
};

// Needs no server, hence no fixture. The scheme is matched without regard to case, must be
// followed by "://" and has to start the text: the last case holds it inside a file path.
TEST(PostgresDriverUriTest, AcceptsLibpqSchemesOnly) {
    EXPECT_TRUE(postgresql::acceptsDatabase(u"postgresql://host/db"_s));
    EXPECT_TRUE(postgresql::acceptsDatabase(u"POSTGRES://host:5432/db?sslmode=disable"_s));
    EXPECT_FALSE(postgresql::acceptsDatabase(u"postgresql:db"_s));
    EXPECT_FALSE(postgresql::acceptsDatabase(u"sqlite:/tmp/postgresql://x"_s));
}

TEST_F(PostgresDriverTest, ColumnsAreTypedByTheServerTypeAndModifier) {
    // With the session in UTC the TIMESTAMPTZ row reads 10:20:30; another zone would shift its
    // hour.
    exec(u"SET TimeZone = 'UTC'"_s);
    // The names C4, C9, C14 and C16 below count these rows from zero, so a new row belongs at the
    // end. Boolean true becomes the whole number 1, and char(3) keeps its padding blank, so 'ab'
    // comes back with three characters.
    const ExpressionType rows[] = {
        {"CAST(-12 AS numeric(2,0))", DataType::SByte, "-12"},
        {"CAST(1234 AS numeric(4,0))", DataType::Int16, "1234"},
        {"CAST(12345678 AS numeric(8,0))", DataType::Int32, "12345678"},
        {"CAST(123456789 AS numeric(9,0))", DataType::BCD, "123456789"},
        {"CAST(999999999999999999 AS numeric(18,0))", DataType::BCD, "999999999999999999"},
        {"CAST(1234.5 AS numeric(10,2))", DataType::Double, "1234,5"},
        {"CAST(-0.1 AS numeric(38,10))", DataType::Double, "-0,1"},
        {"CAST(7 AS smallint)", DataType::Int64, "7"},
        {"CAST(-2147483648 AS integer)", DataType::Int64, "-2147483648"},
        {"CAST(9007199254740993 AS bigint)", DataType::Int64, "9007199254740993"},
        {"CAST(0.1 AS double precision)", DataType::Double, "0,1"},
        {"true", DataType::Int64, "1"},
        {"DATE '1899-12-29'", DataType::DateTimeStamp, "29/12/1899"},
        {"TIMESTAMP(0) '2024-03-15 10:20:30'", DataType::DateTimeStamp, "15/03/2024 10:20:30"},
        {"TIMESTAMP '2024-03-15 23:59:59.999'", DataType::DateTimeStamp, "15/03/2024 23:59:59"},
        {"TIMESTAMPTZ '2024-03-15 10:20:30+00'", DataType::DateTimeStamp, "15/03/2024 10:20:30"},
        {"CAST('Traseiro ç' AS varchar(20))", DataType::String, "Traseiro ç"},
        {"CAST('ab' AS char(3))", DataType::String, "ab "},
        {"'<Todas>'", DataType::String, "<Todas>"},
    };
    Query query(connection);
    expectExpressionTypes(query, rows);
    EXPECT_EQ(query.fieldByName(u"C4"_s).asInteger(), 999999999999999999);
    EXPECT_EQ(query.fieldByName(u"C9"_s).asInteger(), 9007199254740993);
    EXPECT_EQ(query.fieldByName(u"C16"_s).size(), 20);
    EXPECT_EQ(query.fieldByName(u"C14"_s).asDateTime(),
              encodeDateTime(2024, 3, 15, 23, 59, 59, 999));
}

// These numerics carry no precision, so the kind comes from the values. WHOLE runs 1, 3, 6 and is
// Int64; PART runs 0, 2.5, 3.75, so its whole first value must not decide; NONE has no value to go
// by and is Double.
TEST_F(PostgresDriverTest, ExpressionDecimalsTakeTheKindTheirValuesNeed) {
    Query query(connection);
    query.setText(u"SELECT SUM(CAST(X AS numeric(8,0))) OVER (ORDER BY X) AS WHOLE,"
                  "       CASE WHEN X = 1 THEN 0 ELSE X * CAST(1.25 AS numeric(5,2)) END AS PART,"
                  "       CAST(NULL AS numeric) AS NONE"
                  "  FROM generate_series(1, 3) X ORDER BY X"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"whole"_s).dataType(), DataType::Int64);
    EXPECT_EQ(query.fieldByName(u"part"_s).dataType(), DataType::Double);
    EXPECT_EQ(query.fieldByName(u"none"_s).dataType(), DataType::Double);
    EXPECT_EQ(query.fieldByName(u"part"_s).asFloat(), 0.0);
    query.last();
    EXPECT_EQ(query.fieldByName(u"whole"_s).asInteger(), 6);
    EXPECT_EQ(query.fieldByName(u"part"_s).asFloat(), 3.75);
    EXPECT_TRUE(query.fieldByName(u"none"_s).isNull());
}

TEST_F(PostgresDriverTest, ParametersCompareWithTheirColumnTypes) {
    exec(u"CREATE TABLE MOV (ID numeric(8,0), PESO numeric(10,2), DIA date,"
         " MOMENTO timestamp(0), NOME varchar(40), IMAGEM bytea)"_s);
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    const DateTime when = encodeDateTime(2024, 3, 15, 10, 20, 30);
    Query insert(connection);
    insert.setText(u"INSERT INTO MOV VALUES (:ID, :PESO, :DIA, :MOMENTO, :NOME, :IMAGEM)"_s);
    insert.paramByName(u"ID"_s).setAsInteger(7);
    // 0.1 has no exact binary form, so the equality on PESO below would fail if the digits of its
    // binary expansion reached a numeric comparison with the stored 0.10.
    insert.paramByName(u"PESO"_s).setAsFloat(0.1);
    insert.paramByName(u"DIA"_s).setAsDate(when);
    insert.paramByName(u"MOMENTO"_s).setAsDateTime(when);
    insert.paramByName(u"NOME"_s).setAsString(u"O'Brien; DROP TABLE MOV"_s);
    insert.paramByName(u"IMAGEM"_s).setAsBytes(bytes);
    insert.execSql();

    // Every comparison without a cast: each value arrives with its own type.
    Query select(connection);
    select.setText(u"SELECT * FROM MOV WHERE ID = :F7 AND ID = :I AND PESO = :F AND DIA = :D"
                   " AND DIA = :TS_MIDNIGHT AND MOMENTO = :TS AND MOMENTO > :D"
                   " AND NOME = :S AND IMAGEM = :B AND :N IS NULL"_s);
    select.paramByName(u"F7"_s).setAsFloat(7);
    select.paramByName(u"I"_s).setAsInteger(7);
    select.paramByName(u"F"_s).setAsFloat(0.1);
    // D is set once and serves both places: DIA = :D compares dates, and MOMENTO > :D takes the
    // date as midnight, which 10:20:30 is after.
    select.paramByName(u"D"_s).setAsDate(when);
    select.paramByName(u"TS_MIDNIGHT"_s).setAsDateTime(dateOf(when));
    select.paramByName(u"TS"_s).setAsDateTime(when);
    select.paramByName(u"S"_s).setAsString(u"O'Brien; DROP TABLE MOV"_s);
    select.paramByName(u"B"_s).setAsBytes(bytes);
    // A null keeps the type of its setter; one of no type at all is for the server to infer.
    select.paramByName(u"N"_s).setAsInteger(1);
    select.paramByName(u"N"_s).clear();
    select.open();
    // The conditions are joined by AND, so a single parameter that does not match its column
    // leaves no row.
    ASSERT_EQ(select.recordCount(), 1);
    EXPECT_EQ(select.fieldByName(u"peso"_s).asFloat(), 0.1);
    EXPECT_EQ(select.fieldByName(u"dia"_s).asDateTime(), dateOf(when));
    EXPECT_EQ(select.fieldByName(u"momento"_s).asDateTime(), when);
    EXPECT_EQ(select.fieldByName(u"imagem"_s).asBytes(), bytes);
    EXPECT_EQ(select.fieldByName(u"nome"_s).asString(), u"O'Brien; DROP TABLE MOV"_s);
}

// The URI is given another user and password; the login still succeeds because the credentials set
// on the connection in SetUp stay when the database text is replaced.
TEST_F(PostgresDriverTest, CredentialsComeFromTheParametersOverTheUri) {
    QUrl url(database->uri());
    url.setUserName(u"nobody"_s);
    url.setPassword(u"wrong"_s);
    connection.setDatabase(url.toString());
    Query query(connection);
    query.setText(u"SELECT current_user AS WHO"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"who"_s).asString(), database->owner());
}

TEST_F(PostgresDriverTest, FailedOpensAreErrorsAndTheNextOpenWorks) {
    const QString password = database->ownerPassword();
    connection.setPassword(u"not-"_s + password);
    expectDatabaseError([&] { connection.open(); }, u"password authentication failed"_s, u"08"_s,
                        {password});
    EXPECT_FALSE(connection.connected());

    QUrl closedPort(database->uri());
    closedPort.setPort(1);
    connection.setPassword(password);
    connection.setDatabase(closedPort.toString());
    expectDatabaseError([&] { connection.open(); }, u"Connection refused"_s, u"08"_s, {password});
    EXPECT_FALSE(connection.connected());

    database->configure(connection);
    connection.open();
    EXPECT_TRUE(connection.connected());
}

TEST_F(PostgresDriverTest, StatementErrorsCarryTheServerMessageAndSqlState) {
    const QString password = database->ownerPassword();
    expectDatabaseError([&] { exec(u"SELECT * FROM NO_SUCH_TABLE"_s); },
                        u"relation \"no_such_table\" does not exist"_s, u"42P01"_s, {password});
    expectDatabaseError([&] { exec(u"SELECT 1/0"_s); }, u"division by zero"_s, u"22012"_s,
                        {password});
    // PostgreSQL takes one command in a prepared statement, so the pair is refused as a syntax
    // error before either runs.
    expectDatabaseError([&] { exec(u"SELECT 1; SELECT 2"_s); }, u"multiple commands"_s, u"42601"_s,
                        {password});
    expectDatabaseError([&] { exec(u"  "_s); }, u"empty"_s, QString(), {password});
    Query query(connection);
    query.setText(u"SELECT 2 AS TWO"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"two"_s).asInteger(), 2);
}

// For each reading thread, streamed rows are first compared with kept ones; then four ways of
// ending a stream run without and with a limit on one connection, so what an ending leaves behind
// meets the next one.
TEST_F(PostgresDriverTest, StreamedRowsComeAsKeptOnesAndAStreamEndedEarlyFreesTheSession) {
    for (const QueueThread reading : {QueueThread::CallerThread, QueueThread::WorkerThread}) {
        SCOPED_TRACE(reading == QueueThread::CallerThread ? "on the caller's thread"
                                                          : "read ahead on a worker");
        Query kept(connection);
        kept.setReadingThread(reading);
        kept.setText(u"SELECT X, CASE WHEN X = 1700 THEN X + 0.5 ELSE X * 2 END AS MIXED,"
                     "       CAST(NULL AS numeric) AS NONE, CONCAT('row ', X) AS NAME"
                     "  FROM generate_series(1, 2500) X ORDER BY X"_s);
        // MIXED has its one fraction, 1700.5, at row 1700, in the second block of 1,000, so it
        // turns up after a first block of whole numbers.
        EXPECT_EQ(expectStreamedRowsAsKept(kept).size(), 2500);

        Connection streaming;
        Query query(streaming);
        query.setReadingThread(reading);
        // Captured by reference and asked for again before each ending, as a lost session is
        // followed by one with another pid.
        qint64 pid = 0;
        const auto readAll = [&] {
            while (!query.eof())
                query.next();
        };
        // `rows` is the text after FROM and has to give a column X; `end` has to bring the stream
        // to its end, as the next statement on the same connection follows.
        struct Ending {
            const char* name;
            const char* rows;
            std::function<void()> end;
            /// Whether the block read ahead already ends the statement on the server.
            bool endedAhead = false;
        };
        const Ending endings[] = {
            {"closed after a row", "generate_series(1, 1000000) X", [&] { query.close(); }},
            {"cancelled", "generate_series(1, 1000000) X",
             [&] {
                 // The exception is expected from reading on, not from the cancel call itself.
                 streaming.cancel();
                 EXPECT_THROW(readAll(), StatementCancelled);
             }},
            {"failed by the server", "generate_series(1, 2500) X WHERE 1 / (X - 1500) <> 7",
             [&] {
                 // 1 / (X - 1500) is -1, 0 or 1, never 7, so the filter keeps the rows until X =
                 // 1500 divides by zero. That lies in the second block, so reading stops at row
                 // 1000. A worker meets the failure while the first block is being read, hence
                 // endedAhead.
                 expectDatabaseError(readAll, u"division by zero"_s, u"22012"_s, {});
                 EXPECT_EQ(query.recNo(), 1000) << "the block before the failure was read";
             },
             reading == QueueThread::WorkerThread},
            // Wide rows, so that few wait in the socket when the session ends.
            {"its session lost", "generate_series(1, 100000) N, REPEAT('x', 1000) X",
             [&] {
                 // Sent on the fixture's connection, since the stream holds the other session;
                 // PostgreSQL lets a role end its own sessions.
                 exec(u"SELECT pg_terminate_backend(%1)"_s.arg(pid));
                 expectDatabaseError(readAll, u"terminat"_s, {}, {});
             }},
        };
        // Without a time limit, and with one that the streamed statement runs without on the
        // server: after any ending the next statement has the server's limit as before (a lost
        // session is opened again with it).
        for (const char* limit : {"", "30"}) {
            configureLimited(streaming, limit);
            const QString expectedLimit = *limit ? QString::fromLatin1(limit) + u's' : u"0"_s;
            for (const Ending& ending : endings) {
                SCOPED_TRACE(std::string(ending.name) + (*limit ? " under a limit" : ""));
                pid = backendPid(streaming);
                query.setText(u"SELECT X FROM "_s + QString::fromLatin1(ending.rows));
                query.setForwardOnly(true);
                query.open();
                query.next();
                // The session is the stream's until it ends; the failure read ahead is kept
                // for the block that holds it.
                if (!ending.endedAhead)
                    expectDatabaseError([&] { serverLimit(streaming); },
                                        u"another command is already in progress"_s, {}, {});
                ending.end();
                // The session is free for the next statement.
                EXPECT_EQ(serverLimit(streaming), expectedLimit);
            }
        }
    }
}

TEST_F(PostgresDriverTest, AStreamedResultThatEndsInItsFirstWaitIsDescribedOrFails) {
    // Under a time limit, where the settings around the statement give results of their own.
    Connection limited;
    configureLimited(limited, "30");
    Query query(limited);
    // An empty series: no row can tell the field's type, so it has to come from the description of
    // the result.
    query.setText(u"SELECT X FROM generate_series(1, 0) X"_s);
    query.setForwardOnly(true);
    query.open();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.fieldByName(u"x"_s).dataType(), DataType::Int64);
    // X = 0 comes first, so the failure falls in the first wait and open() throws, not a later
    // next().
    query.setText(u"SELECT 1 / X AS Y FROM generate_series(0, 1) X"_s);
    expectDatabaseError([&] { query.open(); }, u"division by zero"_s, u"22012"_s, {});
    EXPECT_EQ(serverLimit(limited), u"30s"_s);
}

TEST_F(PostgresDriverTest, ATimeLimitCountsTheQueryNotTheTimeTheReportTakesOverItsRows) {
    Connection limited;
    configureLimited(limited, "1");
    const qint64 pid = backendPid(limited);
    Query query(limited);
    // More rows than the socket holds: a server still sending them when the limit falls due
    // would stop the statement.
    query.setText(u"SELECT X, REPEAT('x', 60) AS FILLER FROM generate_series(1, 200000) X"_s);
    query.setForwardOnly(true);
    query.open();
    // Half a second past the limit of 1 s, with the stream open and its rows not yet read to the
    // end.
    QThread::msleep(1500);
    // Streamed, not held whole: the server still waits to send the rows.
    EXPECT_EQ(firstValue(connection,
                         u"SELECT wait_event FROM pg_stat_activity WHERE pid = %1"_s.arg(pid)),
              u"ClientWrite"_s);
    qsizetype rows = 0;
    for (; !query.eof(); query.next())
        ++rows;
    EXPECT_EQ(rows, 200000);
    EXPECT_EQ(serverLimit(limited), u"1s"_s);
}

TEST_F(PostgresDriverTest, AStreamedStatementHasTheTimeLimitForEachBlockItWaitsFor) {
    Connection limited;
    configureLimited(limited, "1");
    struct Case {
        const char* name;
        const char* pause; ///< seconds the server sleeps before row X
        bool stopped;
    };
    // A pause is null for the rows it does not name, and COALESCE turns that into 0. In the first
    // case rows 1, 1001 and 2001 sleep 0.4 s, one in each block. In the last, two blocks arrive
    // before row 2500 holds up the third.
    const Case cases[] = {
        // 1.2 s in all, which the server's own limit would not allow.
        {"each block of 1,000 rows under the limit", "CASE WHEN X % 1000 = 1 THEN 0.4 END", false},
        {"the first block over it", "CASE WHEN X = 1 THEN 30 END", true},
        {"a later block over it", "CASE WHEN X = 2500 THEN 30 END", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The three cases share one connection, so a stopped statement also has to leave it fit
        // for the next case.
        Query query(limited);
        query.setText(u"SELECT X, pg_sleep(COALESCE(%1, 0)) AS PAUSED"
                      "  FROM generate_series(1, 3000) X"_s.arg(QString::fromLatin1(test.pause)));
        query.setForwardOnly(true);
        qsizetype rows = 0;
        // open() is inside because it waits for the first block, where the second case fails.
        const auto readAll = [&] {
            for (query.open(); !query.eof(); query.next())
                ++rows;
        };
        // The clock starts before open(). The sleep of 30 s is far above the bound of 3 s, so
        // passing means that the statement was cut short and not waited out.
        const auto start = std::chrono::steady_clock::now();
        if (test.stopped) {
            expectDatabaseError(readAll, u"statement timeout of 1 seconds"_s, u"57014"_s, {});
            // Stopped when the block's wait ran out (the bound leaves room for a busy machine).
            EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        } else {
            readAll();
            EXPECT_EQ(rows, 3000);
        }
        // The session goes on, and the statements that are not streamed have the server's limit.
        EXPECT_EQ(serverLimit(limited), u"1s"_s);
    }
}

} // namespace
} // namespace korva::test
