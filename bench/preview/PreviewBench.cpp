// The page viewer over the pieces report at 1k and 1M rows: first page, paging, memory.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/DataPipeline.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/engine/ReportInstance.h"
#include "platform/reporting/template/TemplateLoader.h"
#include "platform/reporting/viewer/ArchivePageSource.h"
#include "platform/reporting/viewer/PageStore.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace korva;
using korva::bench::residentMegabytes;

namespace {

/// The rows of the pieces report computed from their index (a lot every 100 rows), so that the
/// data itself takes no memory and the resident memory shows what the viewer holds.
class PiecesRows : public DataPipeline {
public:
    explicit PiecesRows(long rows)
        : m_rows(rows) {}

    bool first() override {
        m_index = 0;
        return m_index < m_rows;
    }
    bool next() override { return ++m_index < m_rows; }
    int columnIndex(const QString& name) const override {
        static const QStringList columns{u"LOTE"_s, u"ITEM"_s, u"PESO"_s};
        return static_cast<int>(columns.indexOf(name.toUpper()));
    }
    ReportValue value(int column) const override {
        switch (column) {
        case 0:
            return ReportValue::fromText(u"L%1"_s.arg(m_index / 100 + 1, 5, 10, QChar(u'0')));
        case 1:
            return ReportValue::fromText(u"Peça %1"_s.arg(m_index + 1));
        default:
            return ReportValue::fromFloat(10.0 + static_cast<double>(m_index % 37) * 0.25);
        }
    }

private:
    long m_rows;
    long m_index = 0;
};

struct Pieces {
    explicit Pieces(long rows)
        : data(rows)
        , report(TemplateLoader::load(QStringLiteral(KORVA_PREVIEW_FIXTURES) + u"/pieces.json"_s)) {
        report.setPipeline(u"pieces"_s, &data);
    }
    PiecesRows data;
    ReportInstance report;
};

void showViewer(PageViewer& viewer) {
    viewer.resize(900, 700);
    viewer.show();
    QApplication::processEvents();
}

/// From the start of generation to the first page painted on the viewer's screen.
void BM_FirstPagePainted(benchmark::State& state) {
    Pieces pieces(state.range(0));
    PageViewer viewer;
    showViewer(viewer);
    for (auto _ : state) {
        viewer.setSource(std::make_unique<ReportPageSource>(pieces.report));
        viewer.generate();
        viewer.viewport()->repaint();
        benchmark::DoNotOptimize(viewer.absolutePageNumber());
        state.PauseTiming();
        viewer.setSource(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPagePainted)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

/// Makes every page in slices between events as the window would, then shows and paints every
/// page in turn; reports the memory the viewer holds afterwards.
void BM_PageThroughEveryPage(benchmark::State& state) {
    Pieces pieces(state.range(0));
    PageViewer viewer;
    showViewer(viewer);
    const double residentBefore = residentMegabytes();
    double generationSeconds = 0;
    double pagingSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        viewer.setSource(std::make_unique<ReportPageSource>(pieces.report));
        viewer.generate();
        while (viewer.isGenerating())
            QApplication::processEvents();
        generationSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        clock.restart();
        for (int page = 1; page <= viewer.pageCount(); ++page) {
            viewer.gotoPage(page);
            viewer.viewport()->repaint();
        }
        pagingSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
    const int pages = viewer.pageCount();
    state.counters["pages"] = pages;
    state.counters["generation_s"] = generationSeconds;
    state.counters["paint_ms_per_page"] = pagingSeconds * 1000.0 / pages;
    state.counters["viewer_held_KB"] = static_cast<double>(viewer.memoryUsage()) / 1024.0;
    state.counters["page_file_MB"] =
        static_cast<double>(viewer.pages().fileSize()) / (1024.0 * 1024.0);
    state.counters["rss_growth_MB"] = residentMegabytes() - residentBefore;
}
BENCHMARK(BM_PageThroughEveryPage)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// The same archive in the format before the page index: the index record and the end
/// record's index offset dropped, version 3. The other records are the same in both.
void writePreviousFormat(const QString& indexed, const QString& previous) {
    QFile in(indexed);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    const auto indexAt = qFromLittleEndian<quint64>(bytes.constData() + bytes.size() - 8);
    const QByteArray pages = bytes.mid(bytes.size() - 12, 4);
    bytes.truncate(static_cast<qsizetype>(indexAt));
    bytes[8] = 3;
    bytes.append(QByteArray("\x06\x04\x00\x00\x00", 5) + pages);
    QFile out(previous);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

/// Opening an archived report, from the file to its first page painted: through the page
/// index (Arg 1), or the previous format, read whole before the first page shows (Arg 0).
void BM_OpenArchive(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"pieces.raf"_s);
    {
        Pieces pieces(state.range(0));
        PageArchiveWriter writer(file);
        printReport(pieces.report, writer, {});
    }
    const bool indexed = state.range(1) != 0;
    const QString opened = indexed ? file : dir.filePath(u"previous.raf"_s);
    if (!indexed)
        writePreviousFormat(file, opened);
    PageViewer viewer;
    showViewer(viewer);
    for (auto _ : state) {
        viewer.setSource(std::make_unique<ArchivePageSource>(opened));
        viewer.generate();
        viewer.viewport()->repaint();
        benchmark::DoNotOptimize(viewer.absolutePageNumber());
        state.PauseTiming();
        viewer.setSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["archive_MB"] =
        static_cast<double>(QFileInfo(opened).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenArchive)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "indexed"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return korva::bench::runBenchmarks<QApplication>(argc, argv);
}
