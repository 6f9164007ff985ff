// Databases of their own on the throw-away test server, for tests that need a real server.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korva {
class Connection;
}

namespace korva::test {

/// The superuser URI that scripts/test exports (KORVA_TEST_POSTGRES_URI); nothing when no
/// server runs, and then postgresUnavailableReason() says why.
std::optional<QString> postgresSuperuserUri();
QString postgresUnavailableReason();

/// The test server's database at `uri` (a libpq URI) as an "odbc:" database text through
/// psqlODBC, the driver registered as KORVA_TEST_ODBC_DRIVER or else "PostgreSQL Unicode";
/// credentials are left to the connection's user name and password.
QString odbcDatabaseText(const QString& uri);
/// Points `connection` at the database of `uri` through psqlODBC, with the URI's user and
/// password.
void connectThroughOdbc(Connection& connection, const QString& uri);

/// Runs one statement on its own connection to `uri`.
void runSql(const QString& uri, const QString& sql);

/// `uri` naming another database on the same server; without user and password unless
/// `keepCredentials`.
QString uriWithDatabase(const QString& uri, const QString& database, bool keepCredentials);

/// A new database owned by a new login role, both dropped again on destruction. The role
/// reaches the database with its own password, given as connection parameters.
class PostgresScratchDatabase {
public:
    explicit PostgresScratchDatabase(const QString& superuserUri);
    ~PostgresScratchDatabase();
    PostgresScratchDatabase(const PostgresScratchDatabase&) = delete;
    PostgresScratchDatabase& operator=(const PostgresScratchDatabase&) = delete;

    /// The database's URI without credentials.
    const QString& uri() const { return m_uri; }
    const QString& owner() const { return m_owner; }
    const QString& ownerPassword() const { return m_ownerPassword; }
    /// The same URI with the superuser's credentials, for set-up only a superuser may do.
    QString superuserUriOfDatabase() const;

    /// Points the connection at the database as its owner; leaves it closed.
    void configure(Connection& connection) const;
    /// A new login role with a random password, dropped with the database.
    QString createRole(const QString& prefix, QString& password);

private:
    void runAsSuperuser(const QString& sql) const;

    QString m_superuserUri;
    QString m_name;
    QString m_uri;
    QString m_owner;
    QString m_ownerPassword;
    QStringList m_roles;
};

} // namespace korva::test
