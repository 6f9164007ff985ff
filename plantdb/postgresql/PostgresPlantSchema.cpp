/*
 * Loads the SQL scripts from Qt resources once and keeps them for the life of the process, cutting
 * the schema script in two so that a caller can load rows between making the tables and making the
 * indexes.
 */
#include "plantdb/postgresql/PostgresPlantSchema.h"

#include "plantdb/postgresql/PgConnection.h"
#include "plantdb/runtime/PlantDbError.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

QString script(const QString& name) {
    QFile file(u":/plantdb/postgresql/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        throw PlantDbError(u"the PostgreSQL plant script %1 is not compiled in"_s.arg(name));
    return QString::fromUtf8(file.readAll());
}

PostgresPlantScripts loadScripts() {
    PostgresPlantScripts scripts;
    scripts.role = script(u"role.sql"_s);
    const QString schema = script(u"schema.sql"_s);
    const qsizetype indexes = schema.indexOf(u"\n-- @indexes"_s);
    if (indexes < 0)
        throw PlantDbError(u"the PostgreSQL plant schema has no \"-- @indexes\" marker"_s);
    // The newline stays with the tables: a match at 99 puts characters 0 to 99 in tables, and
    // indexes starts at 100 with the marker, itself an SQL comment.
    scripts.tables = schema.left(indexes + 1);
    scripts.indexes = schema.mid(indexes + 1);
    scripts.functions = script(u"functions.sql"_s);
    return scripts;
}

} // namespace

const PostgresPlantScripts& postgresPlantScripts() {
    // If loading throws, the static stays unset and the next call tries again.
    static const PostgresPlantScripts scripts = loadScripts();
    return scripts;
}

void dropPostgresPlantSchemas(PgConnection& connection) {
    connection.run(
        u"DROP SCHEMA IF EXISTS korva, korva_fis, korva_mat, korva_pcp, korva_pec CASCADE"_s);
}

} // namespace korva::plantdb
