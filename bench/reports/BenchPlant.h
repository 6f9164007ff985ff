// What the report-data benchmarks share: the seeded plant databases' shape, the choices of a
// run over them, and the statement a run sends.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"
#include "platform/data/Param.h"
#include "reports/mapeamento_desossa/ReportChoices.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace korva {
class Connection;
}

namespace korva::bench {

/// The generator's configuration for a database of `weighings` weighings.
plantdb::GeneratorConfig plantConfig(qint64 weighings);
inline const QString kRolePassword = QStringLiteral("BENCH-ROLE-PASSWORD");

/// 12 hex digits of the SHA-256 of a schema script: seeded databases are kept between runs
/// under a name carrying it, so a change of tables or indexes seeds new ones.
QString schemaTag(const QString& script);

/// Line 1 of company 1 (two thirds of the plant's carcasses), every family and market: the
/// last full slaughter day, or every deboning movement of the database.
ReportChoices runChoices(qint64 weighings, bool wholePeriod);

/// Q_Relatorio's text and parameter values as a run on `connection` leaves them.
struct BoundStatement {
    QString text;
    std::vector<std::pair<QString, Param>> params;
};
BoundStatement reportStatement(Connection& connection, const ReportChoices& choices);

/// 100,000 and 1,000,000 weighings, one day and the whole period, in milliseconds.
void plantCases(benchmark::internal::Benchmark* benchmark);

} // namespace korva::bench
