/*
 * Drives a real viewer window with generated reports and archives, and checks what it shows,
 * announces, prints and keeps. A test hands the viewer a page source and calls generate, which
 * makes the first page before returning; the remaining pages are made in slices while the event
 * loop runs, so tests wait for a condition before they look at the whole report. Errors follow the
 * same split: one in the first slice is thrown to the caller, a later one arrives as a signal. The
 * last test works on the page store without a viewer.
 */
#include "platform/reporting/viewer/PageViewer.h"

#include "PreviewFixture.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/template/ReportError.h"
#include "platform/reporting/viewer/ArchivePageSource.h"
#include "platform/reporting/viewer/PageStore.h"
#include "platform/reporting/viewer/PageThumbnails.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

// Keeps the event loop running while it waits, which is what lets page making go on. Gives up
// after 120000 ms, two minutes, and then returns false.
bool waitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 120000);
}

class PageViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        viewer.resize(700, 500);
        viewer.show();
        // The window must really be on screen before a test starts, since several of them depend
        // on the viewport's size and painting.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    /// Shows the pieces report of `rows` rows and waits until every page is made.
    void showAll(PiecesReport& pieces) {
        viewer.setSource(std::make_unique<ReportPageSource>(pieces.report()));
        viewer.generate();
        // Generation also ends on an error, so this wait alone does not prove that the report is
        // complete.
        ASSERT_TRUE(waitUntil([this] { return !viewer.isGenerating(); }));
    }

    PageViewer viewer;
};

TEST_F(PageViewerTest, ShowsTheFirstPageAtOnceAndCountsThePagesWhileTheRestAreMade) {
    // Enough rows that generation cannot finish in its first slice; the checks right after
    // generate rely on that.
    PiecesReport pieces(20000);
    viewer.setSource(std::make_unique<ReportPageSource>(pieces.report()));
    // The spies are attached after setSource, so they count only what generate causes.
    QSignalSpy pageChanges(&viewer, &PageViewer::pageChanged);
    QSignalSpy statuses(&viewer, &PageViewer::statusChanged);

    viewer.generate();

    // The first slice ends with the first page: the rest wait for the event loop.
    EXPECT_EQ(viewer.absolutePageNumber(), 1);
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_TRUE(viewer.isGenerating());
    EXPECT_EQ(viewer.status(), u"Gerando página 2..."_s);
    ASSERT_TRUE(waitUntil([&] { return !viewer.isGenerating(); }));
    const int pages = viewer.pageCount();
    EXPECT_GT(pages, 250);
    EXPECT_EQ(viewer.status(), u"Página 1 de %1"_s.arg(pages));
    EXPECT_GT(statuses.count(), 2) << "the status counts the pages as they are made";
    // Pages made later change the count and the status but not the page shown, so page 1 is
    // announced just once.
    ASSERT_EQ(pageChanges.count(), 1);
    EXPECT_EQ(pageChanges.at(0).at(0).toInt(), 1);

    // The page cache serves every page again without generating.
    viewer.lastPage();
    viewer.firstPage();
    viewer.gotoPage(pages / 2);
    EXPECT_EQ(pieces.generations(), 1);
    EXPECT_EQ(viewer.status(), u"Página %1 de %2"_s.arg(pages / 2).arg(pages));
}

TEST_F(PageViewerTest, APageNumberOutsideTheReportShowsTheNearestPage) {
    PiecesReport pieces(300);
    showAll(pieces);
    const int last = viewer.pageCount();
    // The steps go to page 3 and then to the next one, so a fourth page must exist.
    ASSERT_GE(last, 4);
    QSignalSpy pageChanges(&viewer, &PageViewer::pageChanged);
    // The steps run in order and each starts where the one before it ended: prior gives 3 only
    // because next has just reached 4.
    const struct {
        const char* name;
        std::function<void()> move;
        int expected;
    } cases[] = {
        {"go to 3", [&] { viewer.gotoPage(3); }, 3},
        {"next", [&] { viewer.nextPage(); }, 4},
        {"prior", [&] { viewer.priorPage(); }, 3},
        {"go to 0", [&] { viewer.gotoPage(0); }, 1},
        {"prior on the first", [&] { viewer.priorPage(); }, 1},
        {"go to -5", [&] { viewer.gotoPage(-5); }, 1},
        {"go beyond the last", [&] { viewer.gotoPage(last + 100); }, last},
        {"next on the last", [&] { viewer.nextPage(); }, last},
        {"first", [&] { viewer.firstPage(); }, 1},
        {"last", [&] { viewer.lastPage(); }, last},
    };
    for (const auto& step : cases) {
        // Cleared before each move, so that the count of one below belongs to this step alone.
        pageChanges.clear();
        step.move();
        EXPECT_EQ(viewer.absolutePageNumber(), step.expected) << step.name;
        // The page shown is announced even when it stays, so a page field can show it.
        ASSERT_EQ(pageChanges.count(), 1) << step.name;
        EXPECT_EQ(pageChanges.at(0).at(0).toInt(), step.expected) << step.name;
    }
}

TEST_F(PageViewerTest, APageAskedForBeforeItIsMadeShowsWhenItIs) {
    PiecesReport pieces(3000);
    viewer.setSource(std::make_unique<ReportPageSource>(pieces.report()));
    viewer.generate();

    viewer.gotoPage(30);
    // Page 30 does not exist yet, so an earlier page stays in view; the request is remembered and
    // the viewer turns by itself once the page is made.
    EXPECT_LT(viewer.absolutePageNumber(), 30);
    ASSERT_TRUE(waitUntil([&] { return viewer.absolutePageNumber() == 30; }));
    // No page will ever have this number, so the request is settled only when generation ends, and
    // then by the last page.
    viewer.gotoPage(100000);
    ASSERT_TRUE(waitUntil([&] { return !viewer.isGenerating(); }));
    EXPECT_EQ(viewer.absolutePageNumber(), viewer.pageCount());
}

TEST_F(PageViewerTest, ZoomSetsTheScaleAndTheScrollBoxAroundThePage) {
    PiecesReport pieces(100);
    showAll(pieces);
    const int client = viewer.clientHeight();
    const int width = viewer.viewport()->width();

    // Page width: the page and its dead space fill the width; the page scrolls down.
    EXPECT_EQ(viewer.pageRect().left(), PageViewer::deadSpace);
    EXPECT_EQ(viewer.pageRect().width(), width - 2 * PageViewer::deadSpace);
    EXPECT_EQ(viewer.verticalRange(), viewer.pageRect().height() + 2 * PageViewer::deadSpace);
    // Far past the end on purpose: the position stops where the bottom of the scroll box meets the
    // bottom of the view, at range less client height.
    viewer.setVerticalPosition(1000000);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalRange() - client) << "clamped to bottom";

    // Whole page: nothing to scroll, so the bottom is the top.
    viewer.setZoomSetting(PageViewer::ZoomSetting::WholePage);
    EXPECT_TRUE(viewer.viewport()->rect().contains(viewer.pageRect()));
    EXPECT_EQ(viewer.verticalRange(), client);
    EXPECT_EQ(viewer.verticalPosition(), 0);

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), PageViewer::ZoomSetting::Percentage);
    // The scale is in pixels per millimetre, with 25.4 mm to the inch. At 96 dpi that is about
    // 3.78, which makes the 210 mm of an A4 page some 794 pixels wide in a window of 700.
    EXPECT_DOUBLE_EQ(viewer.scale(), viewer.logicalDpiX() / 25.4);
    EXPECT_GT(viewer.horizontalRange(), width) << "a real-size A4 page is wider than the view";
}

TEST_F(PageViewerTest, PaintsThePageOnTheBackgroundWithItsDeadSpace) {
    PiecesReport pieces(100);
    showAll(pieces);
    const QImage shot = viewer.viewport()->grab().toImage();
    const QRect page = viewer.pageRect();

    const QRgb background = viewer.palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(shot.pixel(5, 5), background);
    // Two pixels left of the page is still dead space, so the background must reach right up to
    // the paper.
    EXPECT_EQ(shot.pixel(page.left() - 2, page.top() + 200), background);
    // The page's right margin is blank paper.
    EXPECT_EQ(shot.pixel(page.right() - 3, page.top() + 200), QColor(Qt::white).rgb());
    // Counts pixels darker than mid-grey in a strip 20 pixels high. A threshold of 50 shows that
    // text was drawn there without tying the test to a font's exact shapes.
    int dark = 0;
    for (int y = page.top() + page.height() / 4; y < page.top() + page.height() / 4 + 20; ++y) {
        for (int x = page.left(); x < page.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 50) << "rows of text a quarter down the page";
}

TEST_F(PageViewerTest, PrintsThePagesChosenAndNothingWhenCancelled) {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    PiecesReport pieces(400);
    viewer.setSource(std::make_unique<ReportPageSource>(pieces.report()));
    // Generation is deliberately not waited for, so that print meets a report that is still being
    // made.
    viewer.generate();
    const QString file = dir.filePath(u"printed.pdf"_s);
    // The setup captures this by reference, so the same callback cancels the first print and
    // accepts the second.
    bool accept = false;
    // The file name and range are set on the printer even when the answer is no, so the missing
    // file proves that the returned value is what stops the print.
    viewer.setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return accept;
    });

    viewer.print();
    EXPECT_FALSE(QFile::exists(file));

    accept = true;
    viewer.print();

    EXPECT_FALSE(viewer.isGenerating()) << "printing makes every page first";
    // One run filled the viewer's pages and one was made for the printer.
    EXPECT_EQ(pieces.generations(), 2) << "the print runs the report again";
    QProcess process;
    process.start(u"pdftotext"_s, {file, u"-"_s});
    process.waitForFinished(30000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so two of them mean that exactly pages 2 and 3
    // were printed.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(u"Página 2"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Página 3"_s));
    // The line break is part of the search so that page 10 or 11 would not be taken for page 1.
    EXPECT_FALSE(text.contains(u"Página 1\n"_s));
}

TEST_F(PageViewerTest, ShowsAnArchivedReportPageForPage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"pieces.raf"_s);
    PiecesReport pieces(500);
    PageArchiveWriter writer(file);
    const int written = printReport(pieces.report(), writer, {});

    viewer.setSource(std::make_unique<ArchivePageSource>(file));
    viewer.generate();

    // Read through its index: the first page at once, the others between events.
    EXPECT_EQ(viewer.absolutePageNumber(), 1);
    // Asserted, not just expected: with everything already read, the call to completeGeneration
    // below would test nothing.
    ASSERT_TRUE(viewer.isGenerating());
    // Makes all remaining pages at once, without returning to the event loop.
    ASSERT_TRUE(viewer.completeGeneration());
    ASSERT_EQ(viewer.pageCount(), written);
    // The report is run again straight into a store, without archive or viewer, to give the pages
    // to compare with. The source fills the store it was started with, and step returns false when
    // no work is left.
    PageStore generated;
    ReportPageSource again(pieces.report());
    again.start(generated);
    while (again.step()) {
    }
    for (int page = 0; page < written; ++page)
        EXPECT_TRUE(samePages(*viewer.pages().page(page), *generated.page(page))) << page;
    EXPECT_EQ(viewer.status(), u"Página 1 de %1"_s.arg(written));
}

TEST_F(PageViewerTest, ADamagedArchiveIsAnError) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"damaged.raf"_s);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file ends after these nine bytes, so there is no page to read.
    damaged.write("KORVAPGS\x01");
    damaged.close();
    viewer.setSource(std::make_unique<ArchivePageSource>(file));

    // The first page is made inside generate, so its failure reaches the caller directly as an
    // exception.
    EXPECT_THROW(viewer.generate(), ReportError);
    // Zero means that no page is shown. The status names the page that could not be made, one more
    // than the pages there are.
    EXPECT_EQ(viewer.absolutePageNumber(), 0);
    EXPECT_EQ(viewer.status(), u"Geração interrompida na página 1"_s);
}

TEST_F(PageViewerTest, AnErrorBetweenEventsStopsTheGenerationAndKeepsThePagesMade) {
    PiecesReport pieces(3000);
    int rows = 0;
    pieces.report().detail()->setBeforePrint([&](ReportBand&) {
        // The count runs over the whole report, and row 1500 lies well beyond the first page:
        // generate returns normally and the error strikes in a later slice.
        if (++rows == 1500)
            throw ReportError(u"row 1500 is broken"_s);
    });
    viewer.setSource(std::make_unique<ReportPageSource>(pieces.report()));
    QSignalSpy failures(&viewer, &PageViewer::generationFailed);

    viewer.generate();
    ASSERT_TRUE(waitUntil([&] { return !viewer.isGenerating(); }));

    ASSERT_EQ(failures.count(), 1);
    try {
        // The signal carries the exception itself, so rethrowing it lets the test check its type
        // as well as its message. Another type would escape the catch and fail the test.
        std::rethrow_exception(failures.at(0).at(0).value<std::exception_ptr>());
    } catch (const ReportError& error) {
        EXPECT_EQ(error.message(), u"row 1500 is broken"_s);
    }
    const int made = viewer.pageCount();
    EXPECT_GT(made, 5);
    // The page being filled when the row failed is not counted as made. With 40 finished pages the
    // status would name page 41.
    EXPECT_EQ(viewer.status(), u"Geração interrompida na página %1"_s.arg(made + 1));
    viewer.lastPage();
    EXPECT_EQ(viewer.absolutePageNumber(), made);
}

TEST_F(PageViewerTest, ThumbnailsAreDrawnOnlyWhenShownAndAClickTurnsToTheirPage) {
    PiecesReport pieces(5000);
    // Created before the source is set, so the list has to follow the pages as they are added.
    PageThumbnails thumbnails(viewer);
    thumbnails.resize(thumbnails.width(), 500);
    thumbnails.show();
    showAll(pieces);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&thumbnails));
    // Lets the pending paint events run; thumbnails are drawn on painting, so the drawn count
    // means nothing before this.
    QCoreApplication::processEvents();

    const ThumbnailModel& model = thumbnails.thumbnails();
    EXPECT_EQ(model.rowCount(), viewer.pageCount());
    EXPECT_GT(model.drawnCount(), 0);
    EXPECT_LT(model.drawnCount(), 10) << "of " << viewer.pageCount() << " pages";

    // Rows count from 0 and pages from 1, so row 2 is page 3.
    const QModelIndex third = model.index(2);
    QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {},
                      thumbnails.visualRect(third).center());
    EXPECT_EQ(viewer.absolutePageNumber(), 3);
    viewer.lastPage();
    // The link works both ways: turning the page in the viewer moves the selection in the list.
    EXPECT_EQ(thumbnails.currentIndex().row(), viewer.pageCount() - 1);
}

TEST(PageStoreTest, KeepsOnlyAFewPagesDecodedAndReadsTheOthersBackUnchanged) {
    PiecesReport pieces(3000);
    // The limit of 1000 makes this the reference store; the one under test below is filled from it
    // with a limit of 4.
    PageStore kept(1000);
    ReportPageSource source(pieces.report());
    source.start(kept);
    while (source.step()) {
    }
    PageStore store(4);
    for (int page = 0; page < kept.count(); ++page)
        store.addPage(*kept.page(page));

    ASSERT_EQ(store.count(), kept.count());
    const std::size_t pageBytes = kept.page(0)->memoryUsage();
    // Allows six pages in memory and 16 bytes for each page stored, so the total may grow with the
    // report only by a small index entry per page.
    EXPECT_LT(store.memoryUsage(), 6 * (pageBytes + sizeof(Page)) + store.count() * 16);
    EXPECT_GT(store.fileSize(), static_cast<qint64>(kept.count() * 100));
    // Page 0 is read twice: first after all the later pages were added, then again after three
    // others have been read back.
    for (int page : {0, 1, kept.count() / 2, kept.count() - 1, 0})
        EXPECT_TRUE(samePages(*store.page(page), *kept.page(page))) << page;
}

} // namespace
