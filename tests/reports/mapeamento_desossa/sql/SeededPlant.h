// Freshly seeded plant databases on every engine the statements run on, and the parameter
// values a test binds to them.
#pragma once

#include "PostgresScratchDatabase.h"
#include "plantdb/generator/GeneratorConfig.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korva {
class Query;
}

namespace korva::test {

/// The role password the seeded databases keep.
inline const QString kSeedRolePassword = QStringLiteral("ROLEPASSWORD42");
/// The seeded weighings run up to this day: slaughter on the 14th, deboning on the 15th.
inline const QDate kSeedEndDate(2024, 3, 15);

/// A connection to a freshly seeded plant database, and what holds the database: a folder
/// (SQLite) or a scratch database on the test server (PostgreSQL), dropped after the
/// connection closes.
struct SeededDatabase {
    QTemporaryDir folder;
    QString sqliteFile; ///< the SQLite database file; empty on PostgreSQL
    std::unique_ptr<PostgresScratchDatabase> postgres;
    Connection connection;
};

/// A plant database the statements run on: `name` names the engine and driver, `dialect` the
/// statements' folder; `open` seeds a new database and connects to it, or gives nothing when
/// the engine is not available here.
struct PlantDatabase {
    std::string name;
    Dialect dialect;
    std::function<std::unique_ptr<SeededDatabase>(const plantdb::GeneratorConfig&)> open;
    std::function<QString()> unavailableReason = [] { return QString(); };
};

inline void PrintTo(const PlantDatabase& database, std::ostream* out) {
    *out << database.name;
}

/// A plant of `weighings` up to kSeedEndDate.
plantdb::GeneratorConfig seedConfig(qint64 weighings = 300);
/// A new SQLite plant database, connected as KORVA_DEMO.
std::unique_ptr<SeededDatabase> openSqlitePlant(const plantdb::GeneratorConfig& config);
/// Each database the statements are checked on, SQLite first; PostgreSQL on the server the
/// test script starts.
const std::vector<PlantDatabase>& plantDatabases();
/// Why a test on `database` is skipped.
std::string unavailable(const PlantDatabase& database);

/// Sets every parameter of the query, by name, to a value of the type the module sends; the
/// report filters keep every line's rows of the seeded days.
void bindValues(Query& query, double line);

} // namespace korva::test
