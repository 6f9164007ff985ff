// The plant database on each engine the module runs on, seeded alike, for tests that must
// behave the same on all of them.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace korva::plantdb::test {

inline const QString plantRolePassword = QStringLiteral("K7Q2M9X4B8R1T6W3Z5N0P2L4V8C1D");
/// The seed of every engine's database: 1,500 weighings, seed 7, up to 2024-03-15.
inline constexpr qint64 plantWeighings = 1500;
inline constexpr quint64 plantSeed = 7;
inline const QDate plantEndDate = QDate(2024, 3, 15);

/// One seeded plant database.
class PlantDatabase {
public:
    virtual ~PlantDatabase() = default;
    virtual Dialect dialect() const = 0;
    /// Points the connection at the database as the module's login user `user` (a user of
    /// the seeded access table, KORVA_DEMO or KORVA_AUDITOR), with the plant's session hooks;
    /// leaves it closed.
    virtual void configureLogin(Connection& connection, const QString& user) const = 0;
    /// Points the connection at the database as its owner, who may read and change every
    /// table without the role.
    virtual void configureOwner(Connection& connection) const = 0;
};

/// The plant's functions as each dialect calls them; every text selects one column "V".
struct PlantCalls {
    QString getCompany;  ///< no parameters
    QString setCompany;  ///< :CODE
    QString permission;  ///< :CODE
    QString sysdate;     ///< no parameters
    QString setClock;    ///< :CLOCK, a date-time or null
    QString tracedTotal; ///< :LINE, :DAY
};

struct PlantEngine {
    const char* name;
    PlantCalls calls;
    /// A freshly seeded database, or nullptr when the engine is not available here.
    std::function<std::unique_ptr<PlantDatabase>()> seed;
    std::function<QString()> unavailableReason;
};

inline std::ostream& operator<<(std::ostream& out, const PlantEngine& engine) {
    return out << engine.name;
}

/// SQLite always, PostgreSQL when the test server runs.
std::vector<PlantEngine> plantEngines();

} // namespace korva::plantdb::test
