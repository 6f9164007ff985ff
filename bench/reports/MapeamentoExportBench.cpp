// The report's rows exported to XLSX and CSV at 1k, 100k and 1M rows: wall time, the file's
// size and the peak resident memory (run each case in its own process for a meaningful peak).
#include "BenchMain.h"
#include "BenchMemory.h"
#include "SyntheticRows.h"
#include "platform/reporting/export/TableExport.h"
#include "reports/mapeamento_desossa/ReportTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace korva;
using korva::bench::peakRssMegabytes;

namespace {

void exportRows(benchmark::State& state, const QString& name) {
    const QString file = QDir::temp().filePath(name);
    RunInfo run;
    run.documentName = u"Mapeamento Desossa"_s;
    const TableLayout layout =
        mapeamentoTableLayout(FilterMode::DeboningEntry, ChamberDisplay::Code, run);
    std::int64_t rows = 0;
    for (auto _ : state) {
        bench::SyntheticRows data(state.range(0));
        rows = exportTable(layout, data, nullptr, file);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / 1048576.0;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    QFile::remove(file);
}

void BM_ExportXlsx(benchmark::State& state) {
    exportRows(state, u"korva-bench-export.xlsx"_s);
}
BENCHMARK(BM_ExportXlsx)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ExportCsv(benchmark::State& state) {
    exportRows(state, u"korva-bench-export.csv"_s);
}
BENCHMARK(BM_ExportCsv)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return korva::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
