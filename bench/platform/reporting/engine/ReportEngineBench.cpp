// Page-model generation and PDF output of a deboning-style report at 1k, 100k and 1M rows.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "SyntheticRows.h"
#include "platform/reporting/devices/PdfDevice.h"
#include "platform/reporting/engine/DataPipeline.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/page/PageCache.h"
#include "platform/reporting/template/TemplateLoader.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace korva;
using korva::bench::peakRssMegabytes;
using korva::bench::SyntheticRows;

namespace {

// Measures how a report over synthetic rows is turned into pages in memory and into a PDF file.
// Each timed iteration builds a fresh BenchReport, which joins the shared template to a large row
// source and this six-row legend, and then runs it to the end. The results are reported as
// counters beside the time.
class LegendRows : public DataPipeline {
public:
    // The assignment rewinds the index, and the comparison with 0 makes the result true. next()
    // then succeeds five times, for rows 1 to 5, and returns false at 6.
    bool first() override { return (m_index = 0) < 6; }
    bool next() override { return ++m_index < 6; }
    int columnIndex(const QString& name) const override {
        return name == u"DESCRICAO_DESTINO"_s ? 0 : name == u"QUANTIDADE"_s ? 1 : -1;
    }
    ReportValue value(int column) const override {
        // Row 3 gives "Classe 3" and 30; a column other than 0 is answered with the quantity.
        return column == 0 ? ReportValue::fromText(u"Classe %1"_s.arg(m_index))
                           : ReportValue::fromInteger(m_index * 10);
    }

private:
    int m_index = 0;
};

std::shared_ptr<const ReportDesign> design() {
    // Loaded on the first call and shared afterwards, so only the first iteration in the process
    // includes the loading time.
    static const auto loaded =
        TemplateLoader::load(QStringLiteral(KORVA_BENCH_DIR) + u"/mapping-report.json"_s);
    return loaded;
}

/// The mapping-like template over `rows` synthetic rows and a short legend.
class BenchReport {
public:
    explicit BenchReport(long rows)
        : m_rows(rows) {
        m_report.setPipeline(u"ppBDEPipeline1"_s, &m_rows);
        m_report.setPipeline(u"ppBDEPipeline2"_s, &m_legend);
    }
    ReportInstance& report() { return m_report; }

private:
    SyntheticRows m_rows;
    LegendRows m_legend;
    // Declared last, so it is destroyed before the two row sources whose addresses it was given.
    ReportInstance m_report{design()};
};

void BM_GeneratePageModel(benchmark::State& state) {
    std::size_t pages = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        BenchReport bench(state.range(0));
        // A new cache for each iteration keeps the page and byte counts to a single report.
        PageCache cache;
        ReportGenerator(bench.report(), cache).run();
        pages = cache.size();
        bytes = cache.memoryUsage();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / static_cast<double>(pages);
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}
// One iteration per size, so each figure is a single pass rather than an average.
BENCHMARK(BM_GeneratePageModel)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Wall time counts here: with a second core the page streams are compressed beside the
/// generation; the CPU time is the whole process's, both threads.
void BM_WritePdf(benchmark::State& state, PdfDevice::Compression compression) {
    const QString file = QDir::temp().filePath(u"korva-bench-report.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        BenchReport bench(state.range(0));
        PdfDevice pdf(file, compression);
        pages = printReport(bench.report(), pdf, {});
    }
    state.counters["pages"] = pages;
    // kIsRate divides by the elapsed time, so the pages of all iterations are summed first: 500
    // pages in one iteration of 2 s give 250 per second.
    state.counters["pages_per_s"] =
        benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    // Being set is enough, even to an empty value, to keep the file. The sizes and both variants
    // share one path, so they must not run at the same time.
    if (!qEnvironmentVariableIsSet("KORVA_BENCH_KEEP_PDF"))
        QFile::remove(file);
}
BENCHMARK_CAPTURE(BM_WritePdf, two_threads, PdfDevice::Compression::SecondCoreWhenThere)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// Uses a size that the two_threads runs also cover, so the two can be compared directly.
BENCHMARK_CAPTURE(BM_WritePdf, one_thread, PdfDevice::Compression::CallerThread)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    return korva::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
