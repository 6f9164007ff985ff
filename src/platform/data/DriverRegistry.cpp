// The one place where drivers are registered: one line per driver, tried in order.
#include "platform/data/DriverRegistry.h"

#include "platform/data/Driver.h"
#include "platform/data/odbc/OdbcConnectionString.h"
#include "platform/data/odbc/OdbcDriver.h"
#include "platform/data/postgresql/PostgresDriver.h"
#include "platform/data/postgresql/PostgresUri.h"
#include "platform/data/sqlite/SqliteDriver.h"

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// A path holds no secret.
QString unchanged(QStringView database) {
    return database.toString();
}

constexpr DriverEntry drivers[] = {
    {&sqlite::acceptsDatabase, &sqlite::connect, &unchanged},
    {&postgresql::acceptsDatabase, &postgresql::connect, &postgresql::uriWithoutPassword},
    // Last: it takes every text without a scheme as an Oracle net service name.
    {&odbc::acceptsDatabase, &odbc::connect, &odbc::withoutSecrets},
};

/// The scheme that starts the text ("mysql:"), empty when it has none: a letter, then
/// letters, digits, "+", "-" or ".", up to a colon.
QString schemeOf(QStringView database) {
    const auto inScheme = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'+' || c == u'-' || c == u'.';
    };
    const qsizetype colon = database.indexOf(u':');
    if (colon < 1 || !database.front().isLetter() || database.front().unicode() > 0x7F)
        return {};
    for (const QChar c : database.left(colon)) {
        if (!inScheme(c))
            return {};
    }
    return database.left(colon + 1).toString();
}

} // namespace

const DriverEntry* findDriver(QStringView database) {
    for (const DriverEntry& driver : drivers) {
        if (driver.accepts(database))
            return &driver;
    }
    return nullptr;
}

QString databaseWithoutSecrets(QStringView database) {
    if (const DriverEntry* driver = findDriver(database))
        return driver->withoutSecrets(database);
    if (const QString scheme = schemeOf(database); !scheme.isEmpty())
        return scheme;
    return {};
}

QString noDriverMessage(QStringView database) {
    const QString scheme = schemeOf(database);
    return scheme.isEmpty()
               ? u"No database driver handles the database: it starts with no scheme such as "
                 u"sqlite: or postgresql://"_s
               : u"No database driver handles the scheme '%1' of the database"_s.arg(scheme);
}

} // namespace korva
