// Seeded plant databases for the module's tests, and the role password setting.
#include "PlantTestDatabase.h"

#include "plantdb/runtime/PlantSession.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QFile>

#include <map>
#include <stdexcept>

namespace korva::test {

namespace {

// Generates a SQLite plant once per combination of settings and role password, then hands out
// either that shared file for reading or a private copy a test may change. After the first use of
// a combination, a PlantTestDatabase costs one file copy instead of a new seeding. The remaining
// helpers put a role password in the environment for the life of an object and run single
// statements on a connection the caller has set up.
const char* const passwordVariable = "KORVA_ROLE_PASSWORD";

} // namespace

plantdb::GeneratorConfig smallPlant() {
    plantdb::GeneratorConfig config;
    config.weighings = 200;
    config.endDate = QDate(2024, 3, 8);
    return config;
}

QString testRolePassword() {
    return QStringLiteral("Tr7Kq2Vx9Lm4Pz8Wd3Hs6Nb1Jc5Fg");
}

const QString& seededPlantFile(const plantdb::GeneratorConfig& config,
                               const QString& rolePassword) {
    static QTemporaryDir folder;
    static std::map<QString, QString> files;
    // The key for the small plant reads "200 SEED 2024-03-08 PASSWORD". A setting that changes the
    // generated data has to be part of it, or two different plants would share one file.
    const QString identity = QStringLiteral("%1 %2 %3 %4")
                                 .arg(config.weighings)
                                 .arg(config.seed)
                                 .arg(config.endDate.toString(Qt::ISODate), rolePassword);
    if (const auto found = files.find(identity); found != files.end())
        return found->second;
    // Files are numbered by the entries so far: plant-0.db, then plant-1.db. The entry is added
    // only after seeding returns, so a seeding that throws is not remembered as done.
    const QString file = folder.filePath(QStringLiteral("plant-%1.db").arg(files.size()));
    plantdb::seedSqliteDatabase(file, config, rolePassword);
    // Map entries do not move when others are added, so the returned reference stays valid across
    // later calls.
    return files.emplace(identity, file).first->second;
}

PlantTestDatabase::PlantTestDatabase()
    : PlantTestDatabase(smallPlant(), testRolePassword()) {}

PlantTestDatabase::PlantTestDatabase(const plantdb::GeneratorConfig& config,
                                     const QString& rolePassword)
    : m_path(m_folder.filePath(QStringLiteral("plant.db"))) {
    // The folder is checked first, so nothing is seeded when there is no place for the copy.
    if (!m_folder.isValid() || !QFile::copy(seededPlantFile(config, rolePassword), m_path))
        throw std::runtime_error("cannot copy the seeded plant database");
}

void PlantTestDatabase::configure(Connection& connection) const {
    connection.setDatabase(uri());
    connection.setSessionHook(std::make_unique<plantdb::PlantSessionHook>());
}

ScopedRolePassword::ScopedRolePassword(const QString& password) {
    // A variable set to an empty text differs from an unset one: only the latter leaves m_previous
    // empty and is unset again by the destructor.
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
    // Both dialects name the column EMPRESA, so one lookup below serves either result.
    query.setText(connection.dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("SELECT korva.pkg_korva_get_empresa() AS EMPRESA")
                      : QStringLiteral("SELECT KORVA_PKG_KORVA_GET_EMPRESA() AS EMPRESA"));
    query.open();
    return query.fieldByName(QStringLiteral("EMPRESA")).asFloat();
}

} // namespace korva::test
