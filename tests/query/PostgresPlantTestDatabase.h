// A seeded plant database on the test PostgreSQL server, for the module's database tests.
#pragma once

#include "PostgresScratchDatabase.h"

#include <QString>

#include <memory>

namespace korva {
class Connection;
}

namespace korva::test {

/// A database of its own on the server that scripts/test starts, seeded with the test role
/// password, and a login role that reaches the plant tables only after activating korva_user
/// with that password. Both are dropped on destruction.
class PostgresPlantTestDatabase {
public:
    /// Nothing, with the reason in whyNot, when no test server runs.
    static std::unique_ptr<PostgresPlantTestDatabase> make(QString& whyNot);

    /// The database's URI, without credentials.
    QString uri() const { return m_scratch.uri(); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    /// Points the connection at the database as the login role; leaves it closed.
    void configure(Connection& connection) const;

private:
    explicit PostgresPlantTestDatabase(const QString& superuserUri);

    PostgresScratchDatabase m_scratch;
    QString m_user;
    QString m_password;
};

} // namespace korva::test
