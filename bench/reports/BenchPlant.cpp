// What the report-data benchmarks share: the seeded plant databases' shape, the choices of a
// run over them, and the statement a run sends.
#include "BenchPlant.h"

#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QCryptographicHash>

namespace korva::bench {

namespace {
// Both the seeded data and the filters count from this fixed day. The names of kept databases
// carry the weighings and schema hash but not this date, so changing it alone would reuse
// databases seeded for the old one.
const QDate kEndDate(2024, 3, 15);
}

plantdb::GeneratorConfig plantConfig(qint64 weighings) {
    plantdb::GeneratorConfig config;
    config.weighings = weighings;
    config.endDate = kEndDate;
    return config;
}

QString schemaTag(const QString& script) {
    return QString::fromLatin1(
        QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}

ReportChoices runChoices(qint64 weighings, bool wholePeriod) {
    ReportChoices choices;
    choices.lineKey = 1;
    choices.lineCompany = 1;
    if (wholePeriod) {
        choices.mode = FilterMode::DeboningEntry;
        const int days = plantdb::plannedDays(weighings);
        // Opens two days earlier than the planned days reach: 30 planned days would give
        // 2024-02-12.
        choices.deboningStart = fromQDate(kEndDate.addDays(-(days + 2)));
        // Runs to the last second of the end date, so that day's movements count too.
        choices.deboningEnd =
            encodeDateTime(kEndDate.year(), kEndDate.month(), kEndDate.day(), 23, 59, 59);
    } else {
        choices.slaughterDate = fromQDate(kEndDate.addDays(-1));
    }
    return choices;
}

BoundStatement reportStatement(Connection& connection, const ReportChoices& choices) {
    MapeamentoDesossaData data(connection);
    data.run(choices);
    BoundStatement statement{data.Q_Relatorio().text(), {}};
    // Copies each parameter, since `data` is gone once this returns.
    for (qsizetype i = 0; i < data.Q_Relatorio().params().count(); ++i) {
        const Param& param = data.Q_Relatorio().params().at(i);
        statement.params.emplace_back(param.name(), param);
    }
    return statement;
}

void plantCases(benchmark::internal::Benchmark* benchmark) {
    // Order matters: the benchmarks read range(0) as weighings and range(1) as the whole-period
    // flag.
    benchmark->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
        ->ArgNames({"weighings", "period"})
        ->Unit(benchmark::kMillisecond);
}

} // namespace korva::bench
