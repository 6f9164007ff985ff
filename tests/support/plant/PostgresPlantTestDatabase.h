// Seeded plant databases on the test PostgreSQL server, for the module's database tests.
#pragma once

#include "PostgresScratchDatabase.h"
#include "plantdb/generator/GeneratorConfig.h"

#include <QString>

#include <memory>

namespace korva {
class Connection;
}

namespace korva::test {

/// A database of its own on the server that scripts/test starts, seeded like a plant, and
/// login roles that reach the plant tables only after activating korva_user with the role
/// password. All are dropped on destruction.
class PostgresPlantTestDatabase {
public:
    /// The small plant (as PlantTestDatabase's) seeded with testRolePassword(), and one
    /// login role; nothing, with the reason in whyNot, when no test server runs.
    static std::unique_ptr<PostgresPlantTestDatabase> make(QString& whyNot);
    /// The same with the plant `config` describes.
    static std::unique_ptr<PostgresPlantTestDatabase> make(QString& whyNot,
                                                           const plantdb::GeneratorConfig& config);
    /// make()'s plant for a test that restarts the server (see restartServer()): nothing, with
    /// the reason in whyNot, also when scripts/test named no command that restarts it.
    static std::unique_ptr<PostgresPlantTestDatabase> makeRestartable(QString& whyNot);
    /// Stops the test server, ending every session, and starts it again; whether it came back.
    static bool restartServer();

    /// A database on the server of the superuser URI `serverUri`, seeded with `config` and
    /// `rolePassword`, without a login role yet.
    PostgresPlantTestDatabase(const QString& serverUri, const plantdb::GeneratorConfig& config,
                              const QString& rolePassword);

    /// The database's URI, without credentials.
    QString uri() const { return m_scratch.uri(); }
    /// The URI with the superuser's credentials, who reads every table without the role.
    QString superuserUri() const { return m_scratch.superuserUriOfDatabase(); }
    /// The login role make() gave, and its password.
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    /// The database as an "odbc:" text through psqlODBC, without credentials.
    QString odbcUri() const { return odbcDatabaseText(uri()); }
    /// Points the connection at the database as make()'s login role, through libpq or through
    /// the ODBC driver; leaves it closed.
    void configure(Connection& connection, bool throughOdbc = false) const;
    /// Lets make()'s login role reach every company, as the plant's own users do.
    void allowAllCompanies() const;

    /// A new login role as the plant gives its users: a member of korva_user that does not
    /// inherit its rights, so nothing but the role statement opens the plant tables.
    QString createLogin(const QString& prefix, QString& password);

private:
    PostgresScratchDatabase m_scratch;
    QString m_user;
    QString m_password;
};

} // namespace korva::test
