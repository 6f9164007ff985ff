// A libpq connection for the plant tooling: scripts, bulk loading and simple reads.
#pragma once

#include "platform/data/postgresql/PostgresHandles.h"

#include <QByteArray>
#include <QString>

namespace korva::plantdb {

/// One session on a PostgreSQL server. Every failure throws PlantDbError with the server's
/// or libpq's message, which never holds the password.
class PgConnection {
public:
    /// Opens a libpq URI ("postgresql://user:password@host:port/database").
    explicit PgConnection(const QString& uri);

    /// Runs one or more statements without parameters (a script, a transaction command).
    void run(const QString& script);
    /// The one value of a one-row, one-column query; empty for null.
    QByteArray value(const QString& sql);

    /// Starts "COPY ... FROM STDIN"; then send() the text rows and finishCopy().
    void beginCopy(const QString& copyStatement);
    void send(const QByteArray& rows);
    void finishCopy();

private:
    [[noreturn]] void fail(const QString& what) const;

    postgresql::ConnectionHandle m_connection;
};

} // namespace korva::plantdb
