// The test databases: SQLite in temporary files, PostgreSQL on the test server.
#include "TestDatabases.h"

#include "PostgresScratchDatabase.h"
#include "PostgresTestDatabase.h"
#include "platform/data/Query.h"
#include "platform/data/sqlite/SqliteDriver.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace korva::test {

namespace {

// Each object owns its own folder and database file, so tests share no data. The folder is removed
// with the object, which must therefore outlive the connections configured from it.
class SqliteTestDatabase final : public TestDatabase {
public:
    SqliteTestDatabase() {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot make a temporary folder");
        m_uri = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("test.db"));
        // This short-lived connection opens in Create mode so that the file exists before a test
        // connects; configure() sets only the path, not the mode.
        Connection creator;
        creator.setDatabase(m_uri);
        creator.setParam(sqlite::openModeParam(), QStringLiteral("Create"));
        creator.open();
    }

    void configure(Connection& connection) const override { connection.setDatabase(m_uri); }
    Dialect dialect() const override { return Dialect::SQLite; }
    QString decimalType(int precision, int scale) const override {
        return QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale);
    }
    QString dateTimeType() const override { return QStringLiteral("DATE"); }
    QString textType(int length) const override {
        return QStringLiteral("VARCHAR2(%1)").arg(length);
    }

private:
    QTemporaryDir m_dir;
    QString m_uri;
};

} // namespace

std::vector<TestDatabaseTarget> testDatabaseTargets() {
    // The sqlite entry gives no reason function and keeps the default empty one, since its make()
    // throws on failure instead of returning null.
    return {
        {"sqlite", [] { return std::make_unique<SqliteTestDatabase>(); }},
        {"postgresql", &makePostgresTestDatabase, &postgresUnavailableReason},
        {"odbc_postgresql", &makeOdbcPostgresTestDatabase, &postgresUnavailableReason},
    };
}

void DatabaseTest::SetUp() {
    database = GetParam().make();
    // GTEST_SKIP returns from SetUp here, so configure() is not reached with a null database and
    // the test body does not run.
    if (!database)
        GTEST_SKIP() << GetParam().name << " is not available in this environment: "
                     << GetParam().unavailableReason().toStdString();
    database->configure(connection);
}

void DatabaseTest::exec(const QString& sql) {
    Query query(connection);
    query.setText(sql);
    query.execSql();
}

} // namespace korva::test
