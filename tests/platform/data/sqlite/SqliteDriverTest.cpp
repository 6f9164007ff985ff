#include "platform/data/sqlite/SqliteDriver.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

class SqliteDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"plant.db"_s);
        connection.setDatabase(u"sqlite:"_s + path);
    }

    void createDatabase() {
        connection.setParam(sqlite::openModeParam(), u"Create"_s);
        connection.open();
        connection.removeParam(sqlite::openModeParam());
    }

    void exec(const QString& sql) {
        Query query(connection);
        query.setText(sql);
        query.execSql();
    }

    QTemporaryDir dir;
    QString path;
    Connection connection;
};

TEST_F(SqliteDriverTest, MissingFileIsAnErrorAndIsNotCreated) {
    try {
        connection.open();
        FAIL() << "opened a missing file";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"unable to open"_s)) << error.what();
        EXPECT_TRUE(error.message().contains(path));
    }
    EXPECT_FALSE(QFile::exists(path));

    createDatabase();
    EXPECT_TRUE(QFile::exists(path));
    connection.open();
    EXPECT_TRUE(connection.connected());
}

TEST_F(SqliteDriverTest, FileThatIsNoDatabaseFailsAtOpen) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(connection.open(), DatabaseError);
    EXPECT_FALSE(connection.connected());
}

TEST_F(SqliteDriverTest, OpenModes) {
    createDatabase();
    connection.setParam(sqlite::openModeParam(), u"readonly"_s);
    EXPECT_THROW(exec(u"CREATE TABLE T (A INTEGER)"_s), DatabaseError);
    connection.setParam(sqlite::openModeParam(), u"Sometimes"_s);
    EXPECT_THROW(connection.open(), DatabaseError);
}

/// Attaches the database file a second time, as KORVA_FIS, through SQLite's own handle.
class AttachingHook final : public SessionHook {
public:
    explicit AttachingHook(const QString& path)
        : m_path(path) {}
    void sessionOpened(Connection& connection) override {
        EXPECT_EQ(connection.nativeHandle<int*>(), nullptr) << "another driver's handle";
        sqlite3* db = connection.nativeHandle<sqlite3*>();
        ASSERT_NE(db, nullptr);
        const QByteArray attach = "ATTACH DATABASE '" + m_path.toUtf8() + "' AS KORVA_FIS";
        ASSERT_EQ(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

private:
    QString m_path;
};

TEST_F(SqliteDriverTest, SessionHookReachesTheNativeHandle) {
    createDatabase();
    exec(u"CREATE TABLE EMPRESA (CODIGO NUMBER(4,0))"_s);
    exec(u"INSERT INTO EMPRESA VALUES (3)"_s);
    connection.close();

    connection.setSessionHook(std::make_unique<AttachingHook>(path));
    Query query(connection);
    query.setText(u"SELECT CODIGO FROM KORVA_FIS.EMPRESA"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"CODIGO"_s).asInteger(), 3);
}

TEST_F(SqliteDriverTest, DatesAreStoredAsText) {
    createDatabase();
    exec(u"CREATE TABLE M (D DATE)"_s);
    Query insert(connection);
    insert.setText(u"INSERT INTO M VALUES (:D)"_s);
    insert.paramByName(u"D"_s).setAsDateTime(encodeDateTime(2024, 3, 15, 10, 20, 30));
    insert.execSql();
    insert.paramByName(u"D"_s).setAsDate(encodeDateTime(2024, 3, 16, 23, 59, 59));
    insert.execSql();

    Query select(connection);
    select.setText(u"SELECT CAST(D AS TEXT) AS T, D FROM M ORDER BY D"_s);
    select.open();
    EXPECT_EQ(select.fieldByName(u"T"_s).asString(), u"2024-03-15 10:20:30"_s);
    select.next();
    EXPECT_EQ(select.fieldByName(u"T"_s).asString(), u"2024-03-16 00:00:00"_s);
    EXPECT_EQ(select.fieldByName(u"D"_s).asDateTime(), encodeDateTime(2024, 3, 16));
}

TEST_F(SqliteDriverTest, ExpressionColumnsTakeTheKindOfTheirFirstValue) {
    createDatabase();
    Query query(connection);
    query.setText(u"SELECT NULL AS I, 2.5 AS R, 'x' AS T, NULL AS N, X'00FF' AS B\n"
                  "UNION ALL SELECT 7, NULL, NULL, NULL, NULL"_s);
    query.open();
    const struct {
        const char* name;
        DataType type;
    } expected[] = {{"I", DataType::Int64},
                    {"R", DataType::Double},
                    {"T", DataType::String},
                    {"N", DataType::String},
                    {"B", DataType::Bytes}};
    for (const auto& column : expected) {
        EXPECT_EQ(dataTypeName(query.fieldByName(QString::fromLatin1(column.name)).dataType()),
                  dataTypeName(column.type))
            << column.name;
    }
    EXPECT_TRUE(query.fieldByName(u"I"_s).isNull());
    EXPECT_EQ(query.fieldByName(u"B"_s).asBytes(), QByteArray("\x00\xff", 2));
    query.next();
    EXPECT_EQ(query.fieldByName(u"I"_s).asInteger(), 7);
}

TEST_F(SqliteDriverTest, ExpressionOfWholeNumbersThatMeetsAFractionBecomesDouble) {
    // A sum of weights is whole in one group and fractional in the next.
    createDatabase();
    Query query(connection);
    query.setText(u"SELECT NULL AS S UNION ALL SELECT 120 UNION ALL SELECT 45.5"_s);
    query.open();
    EXPECT_EQ(dataTypeName(query.fieldByName(u"S"_s).dataType()), dataTypeName(DataType::Double));
    EXPECT_TRUE(query.fieldByName(u"S"_s).isNull());
    query.next();
    EXPECT_DOUBLE_EQ(query.fieldByName(u"S"_s).asFloat(), 120.0);
    query.next();
    EXPECT_DOUBLE_EQ(query.fieldByName(u"S"_s).asFloat(), 45.5);
}

TEST_F(SqliteDriverTest, ValueThatDoesNotFitItsColumnIsAnError) {
    createDatabase();
    exec(u"CREATE TABLE T (SMALL NUMBER(2,0), WHOLE NUMBER(9,0), D DATE)"_s);
    const struct {
        const char* column;
        const char* value;
    } cases[] = {{"SMALL", "300"}, {"WHOLE", "2.5"}, {"WHOLE", "'abc'"}, {"D", "'15/03/2024'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        exec(u"DELETE FROM T"_s);
        exec(u"INSERT INTO T (%1) VALUES (%2)"_s.arg(QString::fromLatin1(c.column),
                                                     QString::fromLatin1(c.value)));
        Query query(connection);
        query.setText(u"SELECT * FROM T"_s);
        try {
            query.open();
            FAIL() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.column))) << error.what();
        }
    }
}

TEST_F(SqliteDriverTest, MoreThanOneStatementIsRefused) {
    createDatabase();
    EXPECT_THROW(exec(u"CREATE TABLE A (X INTEGER); CREATE TABLE B (X INTEGER)"_s), DatabaseError);
    exec(u"CREATE TABLE A (X INTEGER); -- one statement and a comment"_s);
}

} // namespace
} // namespace korva
