// What korva-host connects with: database, user, password and company.
#pragma once

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korva::host {

/// The settings cannot be used; the message says why and never holds the password.
class SettingsError : public Error {
public:
    using Error::Error;
};

struct HostSettings {
    QString database; ///< the module's "SERVER NAME": sqlite:PATH, postgresql://..., odbc:...
    QString user;
    QString password;
    QString company; ///< the company code, as the plant system passes it
    QString library; ///< the module library to load; empty for the default places

    /// The connection text the plant system hands DBSyncXE, in its 8-bit code page
    /// (Windows-1252), lines ending in CR LF. DEFAULT COMPANY is left out when no company is set.
    QByteArray connectionText() const;
};

/// Reads the options (the program name first) and the environment: --database / KORVA_DB_URI,
/// --user / KORVA_DB_USER, --company / KORVA_COMPANY, --library. The password comes from the
/// file named by --password-file or KORVA_DB_PASSWORD_FILE (readable by its owner only), else
/// from KORVA_DB_PASSWORD; never from the command line. Throws SettingsError.
HostSettings readHostSettings(const QStringList& arguments, const QProcessEnvironment& environment);

/// The text of --help.
QString hostUsage();

} // namespace korva::host
