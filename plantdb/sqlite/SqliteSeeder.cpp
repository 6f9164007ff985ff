/*
 * Builds a complete database under a temporary name and puts it at the target path only once
 * everything has succeeded. The seeding function checks the target, creates the temporary file and
 * hands its path to a guard object; fill then writes tables, rows, settings, indexes and
 * statistics in one transaction, and the guard renames the result. An exception on the way makes
 * the guard delete the unfinished file.
 */
#include "plantdb/sqlite/SqliteSeeder.h"

#include "plantdb/generator/DeploymentSettingsRows.h"
#include "plantdb/generator/PlantGenerator.h"
#include "plantdb/generator/SchemaScript.h"
#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "plantdb/sqlite/SqliteRowWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

/// Removes the temporary file unless the database was moved into place.
class TemporaryDatabase {
public:
    explicit TemporaryDatabase(const QString& path)
        : m_path(path) {}
    ~TemporaryDatabase() {
        if (!m_kept)
            QFile::remove(m_path);
    }
    // A copy going out of scope would delete the file that the other object still needs.
    TemporaryDatabase(const TemporaryDatabase&) = delete;
    TemporaryDatabase& operator=(const TemporaryDatabase&) = delete;

    const QString& path() const { return m_path; }
    void moveTo(const QString& target) {
        std::error_code error;
        std::filesystem::rename(m_path.toStdString(), target.toStdString(), error);
        if (error) {
            throw PlantDbError(u"cannot move the new database to %1: %2"_s.arg(
                target, QString::fromStdString(error.message())));
        }
        // Set only after the rename has succeeded; if it throws, the destructor still removes the
        // temporary file.
        m_kept = true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

void fill(const QString& path, const GeneratorConfig& config, const QString& rolePassword) {
    const sqlite::DatabaseHandle db = openSqlite(path, OpenMode::ReadWrite);
    sqlite3* raw = db.get();
    // Nothing else sees the file until it is renamed into place: no journal, no syncs.
    execSqlite(raw, u"PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                    u" PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -65536;"_s);
    const SchemaScript script = schemaScript(SchemaDialect::Sqlite);
    execSqlite(raw, u"BEGIN"_s);
    execSqlite(raw, script.tables);
    SqliteRowWriter writer(raw);
    PlantGenerator(config).generate(writer);
    writeDeploymentSettings(writer, rolePassword);
    // Building the indexes over finished tables is cheaper than updating them on each insert, and
    // ANALYZE follows because it gathers statistics on both.
    execSqlite(raw, script.indexes);
    execSqlite(raw, u"ANALYZE"_s);
    execSqlite(raw, u"COMMIT"_s);
}

} // namespace

void seedSqliteDatabase(const QString& path, const GeneratorConfig& config,
                        const QString& rolePassword) {
    const QFileInfo target(path);
    if (target.isDir())
        throw PlantDbError(u"%1 is a folder, not a database file"_s.arg(path));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw PlantDbError(u"folder %1 does not exist"_s.arg(folder));

    // Using the target's folder keeps the rename within one file system. For plant.db the name is
    // .plant.db. plus six generated characters.
    QTemporaryFile file(folder + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!file.open())
        throw PlantDbError(u"cannot write to folder %1: %2"_s.arg(folder, file.errorString()));
    // Deletion passes to the guard below, which knows whether the file was moved.
    file.setAutoRemove(false);
    TemporaryDatabase temporary(file.fileName());
    file.close();

    // The SQLite connection is local to fill, so it is closed before the rename.
    fill(temporary.path(), config, rolePassword);
    temporary.moveTo(target.absoluteFilePath());
}

} // namespace korva::plantdb
