// The one place where drivers are registered: one line per driver, tried in order.
#include "platform/data/DriverRegistry.h"

#include "platform/data/Driver.h"
#include "platform/data/odbc/OdbcDriver.h"
#include "platform/data/postgresql/PostgresDriver.h"
#include "platform/data/sqlite/SqliteDriver.h"

namespace korva {

namespace {

constexpr DriverEntry drivers[] = {
    {&sqlite::acceptsDatabase, &sqlite::connect},
    {&postgresql::acceptsDatabase, &postgresql::connect},
    // Last: it takes every text without a scheme as an Oracle net service name.
    {&odbc::acceptsDatabase, &odbc::connect},
};

} // namespace

const DriverEntry* findDriver(QStringView database) {
    for (const DriverEntry& driver : drivers) {
        if (driver.accepts(database))
            return &driver;
    }
    return nullptr;
}

} // namespace korva
