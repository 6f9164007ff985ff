#include "plantdb/postgresql/PgConnection.h"

#include "plantdb/runtime/PlantDbError.h"

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

PgConnection::PgConnection(const QString& uri) {
    const QByteArray text = uri.toUtf8();
    const char* keywords[] = {"connect_timeout", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", text.constData(), "UTF8", nullptr};
    m_connection.reset(PQconnectdbParams(keywords, values, 1));
    if (!m_connection)
        throw PlantDbError(u"out of memory while connecting to PostgreSQL"_s);
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        fail(u"cannot connect to PostgreSQL"_s);
    // Notices (a schema that did not exist yet, a cascade) are not for the tool's output.
    PQsetNoticeProcessor(
        m_connection.get(), [](void*, const char*) {}, nullptr);
}

void PgConnection::fail(const QString& what) const {
    throw PlantDbError(
        u"%1: %2"_s.arg(what, QString::fromUtf8(PQerrorMessage(m_connection.get())).trimmed()));
}

void PgConnection::run(const QString& script) {
    // The simple protocol runs every statement of the text; the last result tells the outcome
    // of all, as the server stops at the first error.
    const postgresql::ResultHandle result(PQexec(m_connection.get(), script.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        fail(u"the server refused a statement"_s);
}

QByteArray PgConnection::value(const QString& sql) {
    const postgresql::ResultHandle result(PQexec(m_connection.get(), sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        fail(u"the server refused a query"_s);
    if (PQntuples(result.get()) != 1 || PQnfields(result.get()) != 1)
        throw PlantDbError(u"a query gave %1 rows of %2 columns instead of one value"_s
                               .arg(PQntuples(result.get()))
                               .arg(PQnfields(result.get())));
    return QByteArray(PQgetvalue(result.get(), 0, 0), PQgetlength(result.get(), 0, 0));
}

void PgConnection::beginCopy(const QString& copyStatement) {
    const postgresql::ResultHandle result(
        PQexec(m_connection.get(), copyStatement.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_COPY_IN)
        fail(u"the server refused to load rows"_s);
}

void PgConnection::send(const QByteArray& rows) {
    if (PQputCopyData(m_connection.get(), rows.constData(), int(rows.size())) != 1)
        fail(u"cannot send rows"_s);
}

void PgConnection::finishCopy() {
    if (PQputCopyEnd(m_connection.get(), nullptr) != 1)
        fail(u"cannot end loading rows"_s);
    // The rows are checked as they arrive; the final result says whether all of them fit.
    while (const postgresql::ResultHandle result{PQgetResult(m_connection.get())}) {
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail(u"the server refused rows"_s);
    }
}

} // namespace korva::plantdb
