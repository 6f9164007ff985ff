// From the connection's database text to the string the ODBC driver manager opens.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korva::odbc {

/// The environment variable that names the Oracle ODBC driver for net service names.
inline constexpr char oracleDriverVariable[] = "KORVA_ORACLE_ODBC_DRIVER";
/// The name Oracle's Instant Client ODBC installer registers for release 19.
inline QString defaultOracleDriver() {
    return QStringLiteral("Oracle 19 ODBC driver");
}
/// The Oracle driver name of this deployment: the environment variable, else the default.
QString oracleDriverName();

/// "odbc:" (any letter case) followed by an ODBC connection string.
bool isOdbcConnectionString(QStringView database);
/// An Oracle net service name or connect descriptor ("PLANTA", "host:1521/service",
/// "(DESCRIPTION=...)", "tcps://host/service"): any text that does not begin with a URI scheme
/// other than Oracle's own tcp and tcps.
bool isOracleNetServiceName(QStringView database);

struct OdbcConnectionString {
    QString text;
    /// The passwords the text holds, to be masked in any message.
    QStringList secrets;
};

/// The ODBC connection string for `database`, with `user` and `password` (when not empty)
/// as UID and PWD, replacing those of an "odbc:" string. A net service name becomes
/// DRIVER={oracleDriver};DBQ=name. Values are braced where the syntax needs it, the password
/// always, with "}" doubled, so no value can add or change attributes. Throws DatabaseError,
/// never quoting the text, for unbalanced braces or a control character.
OdbcConnectionString buildConnectionString(QStringView database, const QString& user,
                                           const QString& password, const QString& oracleDriver);

/// `database` fit to be shown and stored: an "odbc:" string without its PWD attribute (only
/// "odbc:" when the string cannot be read), a net service name without the password of an
/// Oracle-style "user/password@service".
QString withoutSecrets(QStringView database);

} // namespace korva::odbc
