// The statement that activates the module's database role, and keeping its password secret.
#include "RoleStatement.h"

#include "SessionStatements.h"
#include "platform/data/Query.h"

#include <algorithm>

namespace korva {

namespace {

const QString marker = QStringLiteral("{ROLE_PASSWORD}");

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// An empty password returns the text unchanged, because replacing an empty search string would
// match between the characters and scatter asterisks through the text. Matching ignores case, so
// with the password "ab1" an echoed "AB1" is masked too.
QString masked(QString text, const QString& password) {
    return password.isEmpty()
               ? text
               : text.replace(password, QStringLiteral("********"), Qt::CaseInsensitive);
}

} // namespace

QString oracleRoleStatement(const QString& templateText, const QString& password) {
    // all_of is true for an empty range, so the empty password needs its own test. The check runs
    // before any statement text is built, and the message leaves the value out.
    if (password.isEmpty() || !std::all_of(password.begin(), password.end(), isAsciiLetterOrDigit))
        throw DatabaseError(QStringLiteral(
            "The configured database role password is not usable: it must consist of ASCII "
            "letters and digits only"));
    QString text = templateText;
    return text.replace(marker, password);
}

void prepareRoleStatement(Query& query, Dialect dialect, const QString& password) {
    const QString text = sessionStatement(dialect, QStringLiteral("SetRole"));
    if (dialect == Dialect::Oracle) {
        query.setText(oracleRoleStatement(text, password));
        return;
    }
    query.setText(text);
    query.paramByName(QStringLiteral("ROLE_PASSWORD")).setAsString(password);
}

DatabaseError withoutPassword(const DatabaseError& error, const QString& password) {
    // The SQL state is passed on as it is, so callers can still branch on it.
    return DatabaseError(masked(error.message(), password), error.sqlState(),
                         masked(error.statement(), password));
}

} // namespace korva
