// Opening SQLite database files and the connection they give.
#include "platform/data/sqlite/SqliteDriver.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteHandles.h"
#include "platform/data/sqlite/SqliteStatement.h"
#include "platform/data/sqlite/SqliteWatch.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva {

namespace sqlite {

namespace {

constexpr QLatin1StringView scheme = "sqlite:"_L1;

class SqliteConnection final : public DriverConnection {
public:
    SqliteConnection(DatabaseHandle db, StatementControl& control)
        : m_db(std::move(db))
        , m_watch(control) {
        // SQLite keeps the address of m_watch from here on, so this object must stay where it was
        // built; connect() creates it on the heap and hands out only the pointer.
        m_watch.install(m_db.get());
    }

    Dialect dialect() const override { return Dialect::SQLite; }
    PlaceholderStyle placeholderStyle() const override { return {QStringLiteral("?"), true}; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql) override {
        return std::make_unique<SqliteStatement>(m_db.get(), sql, m_watch);
    }
    // The any holds a plain sqlite3*, and ownership stays with this connection.
    std::any nativeHandle() const override { return m_db.get(); }
    /// A file does not go away the way a server does.
    bool sessionLost() override { return false; }
    const SqliteWatch& watch() const { return m_watch; }

private:
    DatabaseHandle m_db;
    SqliteWatch m_watch;
};

// An absent mode means ReadWrite. Only Create adds the flag that lets SQLite make a missing file;
// with the other modes a missing file is an error.
int openFlags(const QString& mode) {
    if (mode.isEmpty() || mode.compare("ReadWrite"_L1, Qt::CaseInsensitive) == 0)
        return SQLITE_OPEN_READWRITE;
    if (mode.compare("Create"_L1, Qt::CaseInsensitive) == 0)
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode.compare("ReadOnly"_L1, Qt::CaseInsensitive) == 0)
        return SQLITE_OPEN_READONLY;
    throw DatabaseError(
        QStringLiteral("Unknown SQLite open mode '%1' (use ReadWrite, Create or ReadOnly)")
            .arg(mode));
}

// SQLite leaves the handle null only when it could not allocate one, hence the fixed text and the
// empty code. The message is copied before the throw, since unwinding closes the handle that holds
// it.
[[noreturn]] void failOpen(sqlite3* db, const QString& path) {
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    throw DatabaseError(QStringLiteral("%1: %2").arg(message, path),
                        db ? QString::number(sqlite3_extended_errcode(db)) : QString());
}

} // namespace

bool acceptsDatabase(QStringView database) {
    return database.startsWith(scheme, Qt::CaseInsensitive);
}

std::unique_ptr<DriverConnection> connect(Connection& connection) {
    // Cuts the seven characters of the scheme unchecked, so acceptsDatabase() must have said yes:
    // "sqlite::memory:" leaves ":memory:".
    const QString path = connection.database().mid(scheme.size());
    const int flags = openFlags(connection.param(openModeParam()));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // Owned before the result is checked, because a failed open usually still returns a handle
    // that must be closed.
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        failOpen(db.get(), path);
    sqlite3_extended_result_codes(db.get(), 1);
    // Kept aside because the move below empties `db`.
    sqlite3* handle = db.get();
    // The connection is built before the first read so that its handlers already cover that read,
    // which may have to wait for a lock.
    auto opened = std::make_unique<SqliteConnection>(std::move(db), connection.statementControl());
    // Opening is lazy: reading the schema version finds a file that is not a database now.
    if (sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The lock case is asked first, since failOpen() would report it as an ordinary SQLite
        // error.
        if (opened->watch().lockOutlastedTimeout(handle))
            throw connection.statementControl().lockTimeoutError({});
        failOpen(handle, path);
    }
    return opened;
}

} // namespace sqlite

} // namespace korva
