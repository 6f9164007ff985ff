// The preview's search over every page of a deboning-style report at 1k and 1M rows, from the
// page store's search file: the time to find a tag printed once, and the resident memory
// before and after (it stays flat: no page is decoded but the one with the hit).
#include "BenchMain.h"
#include "BenchMemory.h"
#include "SyntheticRows.h"
#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/engine/ReportInstance.h"
#include "platform/reporting/template/TemplateLoader.h"
#include "platform/reporting/viewer/PageHits.h"
#include "platform/reporting/viewer/PageStore.h"
#include "platform/reporting/viewer/SearchText.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace korva;
using korva::bench::residentMegabytes;

namespace {

const QString kTag = u"105299999999999"_s;

/// The synthetic rows with one row, in the middle, carrying an ear tag no other row has.
class OneTagRows : public DataPipeline {
public:
    explicit OneTagRows(long rows)
        : m_rows(rows)
        , m_tagged(rows / 2) {}
    bool first() override {
        m_index = 0;
        return m_rows.first();
    }
    bool next() override {
        ++m_index;
        return m_rows.next();
    }
    int columnIndex(const QString& name) const override { return m_rows.columnIndex(name); }
    ReportValue value(int column) const override {
        if (m_index == m_tagged && column == m_rows.columnIndex(u"NUMERO_DIA"_s))
            return ReportValue::fromText(kTag);
        return m_rows.value(column);
    }

private:
    bench::SyntheticRows m_rows;
    long m_tagged;
    long m_index = 0;
};

class NoLegend : public DataPipeline {
public:
    bool first() override { return false; }
    bool next() override { return false; }
    int columnIndex(const QString&) const override { return -1; }
    ReportValue value(int) const override { return {}; }
};

void BM_SearchEveryPage(benchmark::State& state) {
    OneTagRows rows(state.range(0));
    NoLegend legend;
    ReportInstance report(TemplateLoader::load(QStringLiteral(KORVA_BENCH_TEMPLATE)));
    report.setPipeline(u"ppBDEPipeline1"_s, &rows);
    report.setPipeline(u"ppBDEPipeline2"_s, &legend);
    PageStore store;
    ReportGenerator(report, store).run();
    const QByteArray needle = foldForSearch(kTag).toUtf8();
    const double before = residentMegabytes();
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::vector<PageMatches> pages = store.textIndex().find(needle);
        hits = 0;
        for (const PageMatches& page : pages)
            hits += findOnPage(*store.page(page.page), foldForSearch(kTag)).size();
    }
    state.counters["pages"] = store.count();
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = residentMegabytes();
}
BENCHMARK(BM_SearchEveryPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return korva::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
