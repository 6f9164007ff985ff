// A small seeded plant database for the module's tests, and the role password setting.
#include "PlantTestDatabase.h"

#include "plantdb/generator/GeneratorConfig.h"
#include "plantdb/sqlite/SqlitePlantConnection.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QFile>

#include <stdexcept>

namespace korva::test {

namespace {

const char* const passwordVariable = "KORVA_ROLE_PASSWORD";

/// The database generated once for the whole program; each test works on a copy.
const QString& seededFile() {
    // Declared before the path because the lambda below writes into it. Being static, it keeps the
    // seeded file until the program ends.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("seeded.db"));
        plantdb::GeneratorConfig config;
        config.weighings = 200;
        config.endDate = QDate(2024, 3, 8);
        plantdb::seedSqliteDatabase(file, config, testRolePassword());
        return file;
    }();
    return path;
}

} // namespace

QString testRolePassword() {
    return QStringLiteral("Tr7Kq2Vx9Lm4Pz8Wd3Hs6Nb1Jc5Fg");
}

// The folder member is declared before the path, so it exists when the path is built from it. The
// first object made in a program also pays for the seeding; later ones only copy the file.
PlantTestDatabase::PlantTestDatabase()
    : m_path(m_folder.filePath(QStringLiteral("plant.db"))) {
    if (!m_folder.isValid() || !QFile::copy(seededFile(), m_path))
        throw std::runtime_error("cannot copy the seeded plant database");
}

void PlantTestDatabase::configure(Connection& connection) const {
    connection.setDatabase(uri());
    plantdb::installSqlitePlantFunctions(connection);
}

ScopedRolePassword::ScopedRolePassword(const QString& password) {
    // Asked first because qgetenv gives an empty result both for an unset variable and for an
    // empty one; the destructor has to tell them apart, to unset the one and restore the other.
    if (qEnvironmentVariableIsSet(passwordVariable))
        m_previous = qgetenv(passwordVariable);
    qputenv(passwordVariable, password.toUtf8());
}

ScopedRolePassword::~ScopedRolePassword() {
    if (m_previous)
        qputenv(passwordVariable, *m_previous);
    else
        qunsetenv(passwordVariable);
}

void execute(Connection& connection, const QString& sql) {
    Query query(connection);
    query.setText(sql);
    query.execSql();
}

double sessionCompany(Connection& connection) {
    Query query(connection);
    // PostgreSQL has the function in a schema, the other dialect under one flat name; the shared
    // alias lets the same field lookup serve both.
    query.setText(connection.dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("SELECT korva.pkg_korva_get_empresa() AS EMPRESA")
                      : QStringLiteral("SELECT KORVA_PKG_KORVA_GET_EMPRESA() AS EMPRESA"));
    query.open();
    return query.fieldByName(QStringLiteral("EMPRESA")).asFloat();
}

} // namespace korva::test
