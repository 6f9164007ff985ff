/*
 * Runs the SQLite schema script in a throwaway in-memory database and lets SQLite report the
 * tables and columns it created, so no SQL is parsed here. The script's own map supplies the
 * schema names, which SQLite's table list does not carry.
 */
#include "plantdb/sqlite/SqliteCatalog.h"

#include "plantdb/generator/SchemaScript.h"
#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/SqliteCalls.h"

#include <algorithm>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

QString columnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

} // namespace

PlantCatalog readSqliteCatalog() {
    const SchemaScript script = schemaScript(SchemaDialect::Sqlite);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(":memory:", &raw);
    // Takes the handle before rc is tested, since sqlite3_open can return one that needs closing
    // even when it fails.
    const sqlite::DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        throw PlantDbError(u"cannot open an in-memory database"_s);
    execSqlite(raw, script.tables);

    PlantCatalog catalog;
    const sqlite::StatementHandle tables = prepareSqlite(
        raw, u"SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s);
    while (sqlite3_step(tables.get()) == SQLITE_ROW) {
        CatalogTable table;
        table.name = columnText(tables.get(), 0);
        table.schema = script.schemaOfTable.value(table.name.toUpper());
        const sqlite::StatementHandle info =
            prepareSqlite(raw, u"SELECT name, type, pk FROM pragma_table_info(?1)"_s);
        const QByteArray name = table.name.toUtf8();
        // SQLITE_STATIC lets SQLite use the buffer without copying it, so name must stay unchanged
        // while info is stepped.
        sqlite3_bind_text(info.get(), 1, name.constData(), static_cast<int>(name.size()),
                          SQLITE_STATIC);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            // pk is the column's place in the primary key counted from 1, or 0 for a column
            // outside it.
            table.columns.push_back({columnText(info.get(), 0), columnText(info.get(), 1),
                                     sqlite3_column_int(info.get(), 2)});
        }
        catalog.tables.push_back(std::move(table));
    }
    // Sorting by schema and then name makes row counts and digests independent of the script's
    // declaration order.
    std::sort(catalog.tables.begin(), catalog.tables.end(), [](const auto& a, const auto& b) {
        return std::pair(a.schema, a.name) < std::pair(b.schema, b.name);
    });
    return catalog;
}

} // namespace korva::plantdb
