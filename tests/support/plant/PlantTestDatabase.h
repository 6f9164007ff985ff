// Seeded plant databases for the module's tests, and the role password setting.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"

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

/// The small plant the module's tests run on: 200 weighings up to 2024-03-08.
plantdb::GeneratorConfig smallPlant();

/// A SQLite plant database seeded with `config` and `rolePassword`: generated on the first
/// call for them in the test program, removed at its exit. For tests that only read it.
const QString& seededPlantFile(const plantdb::GeneratorConfig& config, const QString& rolePassword);

/// A fresh copy of a seeded plant database (SQLite), in a folder of its own that goes with
/// this object.
class PlantTestDatabase {
public:
    /// The small plant, seeded with testRolePassword().
    PlantTestDatabase();
    PlantTestDatabase(const plantdb::GeneratorConfig& config, const QString& rolePassword);
    QString path() const { return m_path; }
    /// The "SERVER NAME" of the database: "sqlite:PATH".
    QString uri() const { return QStringLiteral("sqlite:") + m_path; }
    /// Points `connection` at the database with the plant's functions on every session, as
    /// the module's session hook registers them; leaves it closed.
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
