/*
 * Turns a stream of generated rows into SQLite inserts. beginTable prepares the statement that
 * writeRow then binds, steps and resets for each row, and endTable releases it, so rows must come
 * between the two calls. Any SQLite failure becomes a PlantDbError naming the table, and undoing
 * earlier rows is left to the caller.
 */
#include "plantdb/sqlite/SqliteRowWriter.h"

#include "plantdb/runtime/PlantDbError.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

// Picks the bind call by the type the variant holds: an empty value becomes NULL and a timestamp
// is stored as text. Returns SQLite's result code for the caller to check.
int bindValue(sqlite3_stmt* statement, int position, const FieldValue& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int position;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, position); }
        int operator()(qint64 number) const {
            return sqlite3_bind_int64(statement, position, number);
        }
        int operator()(double number) const {
            return sqlite3_bind_double(statement, position, number);
        }
        int operator()(const QString& text) const { return bindText(text.toUtf8()); }
        int operator()(const QByteArray& bytes) const {
            return sqlite3_bind_blob(statement, position, bytes.constData(),
                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        int operator()(Timestamp stamp) const { return bindText(stamp.toText()); }
        // The UTF-8 buffer is a temporary that is gone before the statement runs, so
        // SQLITE_TRANSIENT makes SQLite take a copy.
        int bindText(const QByteArray& utf8) const {
            return sqlite3_bind_text(statement, position, utf8.constData(),
                                     static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, position}, value);
}

} // namespace

SqliteRowWriter::SqliteRowWriter(sqlite3* db)
    : m_db(db) {}

void SqliteRowWriter::beginTable(const TableRows& table) {
    QStringList placeholders;
    // Parameters count from 1, so columns A and B give "(A, B) VALUES (?1, ?2)".
    for (qsizetype i = 1; i <= table.columns.size(); ++i)
        placeholders << u"?%1"_s.arg(i);
    // Every schema is the one file, so the table is written through "main".
    m_insert = prepareSqlite(
        m_db, u"INSERT INTO main.%1 (%2) VALUES (%3)"_s.arg(table.name, table.columns.join(u", "_s),
                                                            placeholders.join(u", "_s)));
    m_table = table.schema + u'.' + table.name;
    m_columns = table.columns.size();
}

// The count is checked first because a reset keeps old bindings: a short row would silently repeat
// the previous row's values in its last columns.
void SqliteRowWriter::writeRow(std::span<const FieldValue> values) {
    if (static_cast<qsizetype>(values.size()) != m_columns)
        throw PlantDbError(u"a row of %1 has %2 values for %3 columns"_s.arg(m_table)
                               .arg(values.size())
                               .arg(m_columns));
    sqlite3_stmt* insert = m_insert.get();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (bindValue(insert, static_cast<int>(i) + 1, values[i]) != SQLITE_OK)
            throw PlantDbError(u"cannot write %1: %2"_s.arg(m_table, sqliteMessage(m_db)));
    }
    if (sqlite3_step(insert) != SQLITE_DONE) {
        // The message is read before the reset, which is another call on the connection and could
        // replace it.
        const QString message = sqliteMessage(m_db);
        sqlite3_reset(insert);
        throw PlantDbError(u"cannot write %1: %2"_s.arg(m_table, message));
    }
    // A stepped statement refuses new bindings until it is reset, so the next row depends on this.
    sqlite3_reset(insert);
}

void SqliteRowWriter::endTable() {
    m_insert.reset();
}

} // namespace korva::plantdb
