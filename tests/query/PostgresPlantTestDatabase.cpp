// A seeded plant database on the test PostgreSQL server, for the module's database tests.
#include "PostgresPlantTestDatabase.h"

#include "PlantTestDatabase.h"
#include "plantdb/generator/GeneratorConfig.h"
#include "plantdb/postgresql/PostgresSeeder.h"
#include "platform/data/Connection.h"

namespace korva::test {

std::unique_ptr<PostgresPlantTestDatabase> PostgresPlantTestDatabase::make(QString& whyNot) {
    const std::optional<QString> superuserUri = postgresSuperuserUri();
    if (!superuserUri) {
        whyNot = postgresUnavailableReason();
        return nullptr;
    }
    return std::unique_ptr<PostgresPlantTestDatabase>(new PostgresPlantTestDatabase(*superuserUri));
}

PostgresPlantTestDatabase::PostgresPlantTestDatabase(const QString& superuserUri)
    : m_scratch(superuserUri) {
    plantdb::GeneratorConfig config;
    config.weighings = 200;
    config.endDate = QDate(2024, 3, 8);
    plantdb::seedPostgresDatabase(m_scratch.superuserUriOfDatabase(), config, testRolePassword());
    // A login role as the plant gives its users: a member of korva_user that does not
    // inherit its rights, so nothing but the role statement opens the plant tables.
    m_user = m_scratch.createRole(QStringLiteral("korva_login"), m_password);
    Connection superuser;
    superuser.setDatabase(m_scratch.superuserUriOfDatabase());
    execute(superuser, QStringLiteral("ALTER ROLE %1 NOINHERIT").arg(m_user));
    execute(superuser, QStringLiteral("GRANT korva_user TO %1").arg(m_user));
}

void PostgresPlantTestDatabase::configure(Connection& connection) const {
    connection.setDatabase(uri());
    connection.setUserName(m_user);
    connection.setPassword(m_password);
}

} // namespace korva::test
