// Seeded plant databases on the test PostgreSQL server, for the module's database tests.
#include "PostgresPlantTestDatabase.h"

#include "PlantTestDatabase.h"
#include "plantdb/postgresql/PostgresSeeder.h"
#include "platform/data/Connection.h"

#include <QProcess>

namespace korva::test {

namespace {

// Builds a plant in a scratch PostgreSQL database and gives tests a restricted login to it. make()
// first looks for a server, the constructor then creates and seeds the database as superuser, and
// createLogin() adds the role that configure() hands to a connection. An object built directly by
// the constructor has no user or password yet, so configure() and allowAllCompanies() depend on
// make().
QString restartCommand() {
    return qEnvironmentVariable("KORVA_TEST_POSTGRES_RESTART");
}

} // namespace

std::unique_ptr<PostgresPlantTestDatabase> PostgresPlantTestDatabase::make(QString& whyNot) {
    return make(whyNot, smallPlant());
}

std::unique_ptr<PostgresPlantTestDatabase>
PostgresPlantTestDatabase::make(QString& whyNot, const plantdb::GeneratorConfig& config) {
    const std::optional<QString> server = postgresSuperuserUri();
    if (!server) {
        whyNot = postgresUnavailableReason();
        return nullptr;
    }
    auto database =
        std::make_unique<PostgresPlantTestDatabase>(*server, config, testRolePassword());
    // This comes after the constructor's seeding because the grant in createLogin() needs
    // korva_user to exist.
    database->m_user = database->createLogin(QStringLiteral("korva_login"), database->m_password);
    return database;
}

std::unique_ptr<PostgresPlantTestDatabase>
PostgresPlantTestDatabase::makeRestartable(QString& whyNot) {
    // Checked before make(), so no database is created and seeded for a test that cannot run.
    if (restartCommand().isEmpty()) {
        whyNot =
            QStringLiteral("KORVA_TEST_POSTGRES_RESTART names no command that restarts the server");
        return nullptr;
    }
    return make(whyNot);
}

bool PostgresPlantTestDatabase::restartServer() {
    // The whole variable is taken as the program, without splitting off arguments. The call blocks
    // until it ends, and a program that cannot start or crashes gives a negative code, hence
    // false.
    return QProcess::execute(restartCommand(), {}) == 0;
}

PostgresPlantTestDatabase::PostgresPlantTestDatabase(const QString& serverUri,
                                                     const plantdb::GeneratorConfig& config,
                                                     const QString& rolePassword)
    : m_scratch(serverUri) {
    plantdb::seedPostgresDatabase(superuserUri(), config, rolePassword);
}

void PostgresPlantTestDatabase::configure(Connection& connection, bool throughOdbc) const {
    connection.setDatabase(throughOdbc ? odbcUri() : uri());
    connection.setUserName(m_user);
    connection.setPassword(m_password);
}

QString PostgresPlantTestDatabase::createLogin(const QString& prefix, QString& password) {
    const QString role = m_scratch.createRole(prefix, password);
    // NOINHERIT comes before the grant because newer servers fix a membership's inherit option
    // from the role's attribute at the time of the grant.
    runSql(superuserUri(), QStringLiteral("ALTER ROLE %1 NOINHERIT").arg(role));
    runSql(superuserUri(), QStringLiteral("GRANT korva_user TO %1").arg(role));
    return role;
}

void PostgresPlantTestDatabase::allowAllCompanies() const {
    // Inserts one row per company, with the user name in upper case: korva_login_47_0a1b2c3d is
    // stored as KORVA_LOGIN_47_0A1B2C3D.
    runSql(superuserUri(), QStringLiteral("INSERT INTO korva.usuario_empresa (usuario, "
                                          "codigo_empresa) SELECT upper('%1'), codigo_empresa "
                                          "FROM korva_fis.empresa")
                               .arg(m_user));
}

} // namespace korva::test
