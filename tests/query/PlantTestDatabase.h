// A small seeded plant database for the module's tests, and the role password setting.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace korva {
class Connection;
}

namespace korva::test {

/// The role password the test databases are seeded with (ASCII letters and digits).
QString testRolePassword();

/// A fresh copy of a small seeded plant database (SQLite), in a folder of its own that goes
/// with this object. The database is generated once per test program.
class PlantTestDatabase {
public:
    PlantTestDatabase();
    QString path() const { return m_path; }
    /// The "SERVER NAME" of the database: "sqlite:PATH".
    QString uri() const { return QStringLiteral("sqlite:") + m_path; }
    /// Points `connection` at the database with the plant's functions on every session, as
    /// the session module does; leaves it closed.
    void configure(Connection& connection) const;

private:
    QTemporaryDir m_folder;
    QString m_path;
};

/// Sets KORVA_ROLE_PASSWORD for its lifetime and restores what was there before.
class ScopedRolePassword {
public:
    explicit ScopedRolePassword(const QString& password);
    ~ScopedRolePassword();
    ScopedRolePassword(const ScopedRolePassword&) = delete;
    ScopedRolePassword& operator=(const ScopedRolePassword&) = delete;

private:
    std::optional<QByteArray> m_previous;
};

/// Runs one statement on the connection for its effect.
void execute(Connection& connection, const QString& sql);

/// The company of the connection's current session (the plant's GET_EMPRESA).
double sessionCompany(Connection& connection);

} // namespace korva::test
