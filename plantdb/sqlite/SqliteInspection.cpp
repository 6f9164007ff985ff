/*
 * Reads a plant database file through a read-only connection, guided by the table list of the
 * compiled-in catalog rather than by what the file happens to contain. Both entry points open the
 * file, walk the catalog in its sorted order and prepare one query per table, so a file that lacks
 * an expected table fails with an error naming it. The digest feeds each value through one
 * unambiguous encoding; changing that encoding or the order of tables, columns or rows changes
 * every digest.
 */
#include "plantdb/sqlite/SqliteInspection.h"

#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "plantdb/sqlite/SqliteCatalog.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

sqlite::DatabaseHandle openPlantDatabase(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw PlantDbError(u"there is no database file at %1"_s.arg(path));
    return openSqlite(path, OpenMode::ReadOnly);
}

// Preparing is the step where SQLite notices a missing table or column, so its error is rethrown
// here with the file and the table named.
sqlite::StatementHandle prepareOnPlantTable(sqlite3* db, const QString& path,
                                            const CatalogTable& table, const QString& sql) {
    try {
        return prepareSqlite(db, sql);
    } catch (const PlantDbError& error) {
        throw PlantDbError(u"%1 is not a plant database (%2: %3)"_s.arg(path, table.qualifiedName(),
                                                                        error.message()));
    }
}

// Writes a type letter, the value and a closing bar, so equal-looking values of different types
// differ: the integer 1 gives "i1|" and the text 1 gives "t1:1|".
void hashValue(QCryptographicHash& hash, sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        hash.addData("n");
        break;
    case SQLITE_INTEGER:
        hash.addData(QByteArray("i" + QByteArray::number(sqlite3_column_int64(row, column))));
        break;
    case SQLITE_FLOAT:
        // Seventeen significant digits are enough to tell any two different doubles apart.
        hash.addData(
            QByteArray("r" + QByteArray::number(sqlite3_column_double(row, column), 'g', 17)));
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(row, column));
        const int size = sqlite3_column_bytes(row, column);
        hash.addData(sqlite3_column_type(row, column) == SQLITE_TEXT ? "t" : "b");
        // The byte length goes in front because the content may itself contain a bar or a newline;
        // without it, neighbouring values could run together into the same bytes.
        hash.addData(QByteArray(QByteArray::number(size) + ':'));
        hash.addData(QByteArrayView(data, size));
        break;
    }
    }
    hash.addData("|");
}

} // namespace

std::vector<std::pair<QString, qint64>> sqliteRowCounts(const QString& path) {
    const sqlite::DatabaseHandle db = openPlantDatabase(path);
    std::vector<std::pair<QString, qint64>> counts;
    for (const CatalogTable& table : readSqliteCatalog().tables) {
        // The schema only labels the result; the query itself reads main, which holds the tables
        // of all schemas.
        const sqlite::StatementHandle count = prepareOnPlantTable(
            db.get(), path, table, u"SELECT COUNT(*) FROM main.%1"_s.arg(table.name));
        if (sqlite3_step(count.get()) != SQLITE_ROW)
            throw PlantDbError(
                u"cannot count %1: %2"_s.arg(table.qualifiedName(), sqliteMessage(db.get())));
        counts.emplace_back(table.qualifiedName(), sqlite3_column_int64(count.get(), 0));
    }
    return counts;
}

QByteArray sqliteContentDigest(const QString& path, const QStringList& skippedTables) {
    const sqlite::DatabaseHandle db = openPlantDatabase(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const CatalogTable& table : readSqliteCatalog().tables) {
        if (skippedTables.contains(table.qualifiedName(), Qt::CaseInsensitive))
            continue;
        QStringList columns;
        // One slot per column, filled by key position: if A is second in the key, B first and C
        // outside it, the slots are B, A and empty, and the rows are ordered by B, A.
        QStringList keys(static_cast<qsizetype>(table.columns.size()));
        for (const CatalogColumn& column : table.columns) {
            columns << column.name;
            if (column.primaryKeyPosition > 0)
                keys[column.primaryKeyPosition - 1] = column.name;
        }
        keys.removeAll(QString());
        // Columns are named in catalog order, so their physical order in the file has no effect. A
        // table without a primary key is sorted by all its columns; rows that still tie are then
        // equal or compare as equal.
        const sqlite::StatementHandle rows =
            prepareOnPlantTable(db.get(), path, table,
                                u"SELECT %1 FROM main.%2 ORDER BY %3"_s.arg(
                                    columns.join(u", "_s), table.name,
                                    (keys.isEmpty() ? columns : keys).join(u", "_s)));
        // The table name is hashed even when there are no rows, which keeps equal rows in
        // different tables apart.
        hash.addData(QByteArray(table.qualifiedName().toUtf8() + '\n'));
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            for (int c = 0; c < static_cast<int>(columns.size()); ++c)
                hashValue(hash, rows.get(), c);
            hash.addData("\n");
        }
        // The loop also ends on a read error, and a digest of only part of the rows must not be
        // returned.
        if (rc != SQLITE_DONE)
            throw PlantDbError(
                u"cannot read %1: %2"_s.arg(table.qualifiedName(), sqliteMessage(db.get())));
    }
    return hash.result().toHex();
}

} // namespace korva::plantdb
