// PostgreSQL test databases: a scratch database per test, reached as its owner.
#include "PostgresTestDatabase.h"

#include "PostgresScratchDatabase.h"

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

class PostgresTestDatabase final : public TestDatabase {
public:
    explicit PostgresTestDatabase(const QString& superuserUri)
        : m_database(superuserUri) {}

    void configure(Connection& connection) const override { m_database.configure(connection); }
    Dialect dialect() const override { return Dialect::PostgreSQL; }
    QString decimalType(int precision, int scale) const override {
        return u"numeric(%1,%2)"_s.arg(precision).arg(scale);
    }
    // The plant keeps date-times to the second, as Oracle's DATE does.
    QString dateTimeType() const override { return u"timestamp(0)"_s; }
    QString textType(int length) const override { return u"varchar(%1)"_s.arg(length); }

private:
    PostgresScratchDatabase m_database;
};

} // namespace

std::unique_ptr<TestDatabase> makePostgresTestDatabase() {
    const std::optional<QString> uri = postgresSuperuserUri();
    if (!uri)
        return nullptr;
    return std::make_unique<PostgresTestDatabase>(*uri);
}

} // namespace korva::test
