// Reading ODBC diagnostic records into one error.
#include "platform/data/odbc/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

namespace korva::odbc {

namespace {

// Collects the diagnostic records of a handle into one DatabaseError. The records are read in
// order, joined with "; " and prefixed by the context, and only then are the secrets masked, so
// the context is covered as well as the driver's words. The statement text is masked separately.
QString fromWide(const SQLWCHAR* text, qsizetype length) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

} // namespace

QString maskSecrets(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        // An empty search text would match at every position and fill the message with asterisks.
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("********"), Qt::CaseInsensitive);
    }
    return text;
}

DatabaseError odbcError(short handleType, void* handle, const QString& context,
                        const QStringList& secrets, const QString& statement) {
    QStringList records;
    QString firstState;
    QString errorState;
    // Records are numbered from 1, and the first call that does not succeed marks the end of the
    // list.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[4096] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                            SQLSMALLINT(std::size(message)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const QString sqlState = fromWide(state, 5);
        // The driver reports the full message length even when the buffer cut it, so the count is
        // capped at 4095 characters.
        const qsizetype shown = std::min<qsizetype>(length, qsizetype(std::size(message)) - 1);
        // Drivers write messages over several lines; the error is one line.
        records.append(fromWide(message, shown).simplified() + u" [" + sqlState + u']');
        if (firstState.isEmpty())
            firstState = sqlState;
        // Class 01 holds warnings. With records 01000 and then 28000 the error carries 28000; with
        // warnings alone it falls back to the first state.
        if (errorState.isEmpty() && !sqlState.startsWith(QStringLiteral("01")))
            errorState = sqlState;
    }
    if (records.isEmpty())
        records.append(QStringLiteral("the driver gave no reason"));
    const QString joined = records.join(QStringLiteral("; "));
    const QString message = context.isEmpty() ? joined : context + QStringLiteral(": ") + joined;
    return DatabaseError(maskSecrets(message, secrets),
                         errorState.isEmpty() ? firstState : errorState,
                         maskSecrets(statement, secrets));
}

} // namespace korva::odbc
