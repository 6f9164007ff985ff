// PostgreSQL test databases: a scratch database per test, reached as its owner.
#include "PostgresTestDatabase.h"

#include "PostgresScratchDatabase.h"

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// One class serves both routes to PostgreSQL: the scratch database is the same, and the flag only
// changes the database text given to the connection. The column types therefore do not depend on
// the route.
class PostgresTestDatabase final : public TestDatabase {
public:
    PostgresTestDatabase(const QString& superuserUri, bool throughOdbc)
        : m_database(superuserUri)
        , m_throughOdbc(throughOdbc) {}

    void configure(Connection& connection) const override {
        m_database.configure(connection);
        // This must follow the scratch database's own configure(), so that the ODBC text is the
        // one left on the connection.
        if (m_throughOdbc)
            connection.setDatabase(odbcDatabaseText(m_database.uri()));
    }
    Dialect dialect() const override { return Dialect::PostgreSQL; }
    QString decimalType(int precision, int scale) const override {
        // Precision 10 and scale 2 give numeric(10,2).
        return u"numeric(%1,%2)"_s.arg(precision).arg(scale);
    }
    // The plant keeps date-times to the second, as Oracle's DATE does.
    QString dateTimeType() const override { return u"timestamp(0)"_s; }
    QString textType(int length) const override { return u"varchar(%1)"_s.arg(length); }

private:
    PostgresScratchDatabase m_database;
    bool m_throughOdbc;
};

std::unique_ptr<TestDatabase> makeTestDatabase(bool throughOdbc) {
    const std::optional<QString> uri = postgresSuperuserUri();
    // Without a superuser URI no scratch database is attempted, and the null result makes
    // DatabaseTest skip the test.
    if (!uri)
        return nullptr;
    return std::make_unique<PostgresTestDatabase>(*uri, throughOdbc);
}

} // namespace

std::unique_ptr<TestDatabase> makePostgresTestDatabase() {
    return makeTestDatabase(false);
}

std::unique_ptr<TestDatabase> makeOdbcPostgresTestDatabase() {
    return makeTestDatabase(true);
}

} // namespace korva::test
