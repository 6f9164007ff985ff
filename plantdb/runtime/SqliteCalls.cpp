/*
 * Wraps SQLite's result codes and raw pointers, so that callers get an owning handle or a
 * PlantDbError.
 */
#include "plantdb/runtime/SqliteCalls.h"

#include "plantdb/runtime/PlantDbError.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

sqlite::DatabaseHandle openSqlite(const QString& path, OpenMode mode) {
    sqlite3* raw = nullptr;
    // Neither mode includes SQLITE_OPEN_CREATE, so a missing file fails instead of becoming a new,
    // empty database.
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // Owned before the check, because a failed open usually still yields a handle that must be
    // closed; raw is null only when SQLite could not allocate one.
    sqlite::DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        throw PlantDbError(u"cannot open database %1: %2"_s.arg(
            path, raw ? sqliteMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc))));
    }
    return db;
}

void execSqlite(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw PlantDbError(sqliteMessage(db));
}

sqlite::StatementHandle prepareSqlite(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    // The tail pointer is not asked for, so text after the first statement is ignored.
    const int rc =
        sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr);
    sqlite::StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        throw PlantDbError(sqliteMessage(db));
    return statement;
}

QString sqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace korva::plantdb
