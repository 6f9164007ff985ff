// The preview's outline tab driven by clicks: the tree of lots, a click that shows where a lot
// starts, and entries that appear while the pages are still being made.
#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "forms/TCF_Preview7.h"
#include "forms/TNumEdit.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/viewer/PageOutline.h"
#include "platform/reporting/viewer/PageStore.h"
#include "platform/reporting/viewer/PageThumbnails.h"
#include "platform/reporting/viewer/PageViewer.h"

#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

using test::waitUntil;

// Each test gets its own window and message capture, builds its own report, and then compares what
// the outline tree shows with what the viewer holds.
class PreviewOutlineTest : public ::testing::Test {
protected:
    void SetUp() override { moduleFormatSettings() = FormatSettings::brazilian(); }

    PageViewer& viewer() { return *window.ppViewer1(); }
    PageOutline& outline() { return *window.Outline(); }
    // Counts top-level rows only; the tests rely on each lot being one such row.
    int entries() { return outline().model()->rowCount(); }
    /// Clicks the side panel's tab with this caption.
    void clickTab(const QString& caption) {
        // A caption that no tab carries causes no click and no failure here, so the caller has to
        // check which panel is current.
        QTabBar* tabs = window.SidePanel()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
    }

    test::MessageCapture capture;
    TCF_Preview7 window;
};

TEST_F(PreviewOutlineTest, TheOutlineTabListsTheLotsAndAClickShowsWhereOneStarts) {
    test::PiecesReport pieces(1000);
    test::showPreview(window, pieces.report());
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    // Another tab is in front at first, so the same check after the click proves that the click
    // switched panels.
    ASSERT_EQ(window.SidePanel()->currentWidget(), static_cast<QWidget*>(window.Thumbnails()));

    clickTab(u"Estrutura"_s);
    ASSERT_EQ(window.SidePanel()->currentWidget(), static_cast<QWidget*>(&outline()));
    ASSERT_EQ(entries(), 10); // a lot every 100 rows
    EXPECT_EQ(outline().model()->index(0, 0).data().toString(), u"Lote L00001"_s);

    const QModelIndex seventh = outline().model()->index(6, 0);
    ASSERT_EQ(seventh.data().toString(), u"Lote L00007"_s);
    // visualRect gives viewport coordinates, so the row must be scrolled into view first or the
    // click could land outside the viewport.
    outline().scrollTo(seventh);
    QTest::mouseClick(outline().viewport(), Qt::LeftButton, {},
                      outline().visualRect(seventh).center());

    // The page shown is the one whose lot header reads L00007, with the header in view.
    const std::shared_ptr<const Page> page = viewer().currentPage();
    const StoredOutlineEntry& entry = viewer().pages().outline()[6];
    // Stored pages count from 0 and the viewer's from 1: an entry with page 4 is shown as page 5.
    EXPECT_EQ(viewer().absolutePageNumber(), entry.page + 1);
    EXPECT_GT(viewer().absolutePageNumber(), 1);
    EXPECT_EQ(window.NumEdit1()->value(), entry.page + 1);
    bool headerAtEntry = false;
    page->forEachItem([&](const PageItem& item) {
        // The OR keeps an earlier match while the remaining items are visited. The header's text
        // box starts 1 mm below the entry, so a box top of 41 mm matches an entry at 4000
        // hundredths.
        headerAtEntry = headerAtEntry || (item.text == u"L00007"_s &&
                                          toHundredthsOfMm(item.box.top() - 1.0) == entry.entry.y);
    });
    EXPECT_TRUE(headerAtEntry);
    // The page's top moves as the view scrolls, so this is the entry's height within the viewport,
    // negative once scrolled past.
    const int entryPixel = viewer().pageRect().top() +
                           static_cast<int>(toMillimetres(entry.entry.y) * viewer().scale());
    // In view: at the top, or as high as the page scrolls.
    EXPECT_GE(entryPixel, 0);
    EXPECT_LT(entryPixel, viewer().clientHeight());
    // The furthest scroll position: a range of 1200 with 800 visible ends at 400. A header low on
    // the page cannot be brought higher than that allows.
    const int bottom = viewer().verticalRange() - viewer().clientHeight();
    EXPECT_TRUE(entryPixel < viewer().verticalLineStep() * 2 ||
                viewer().verticalPosition() == bottom)
        << entryPixel;
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(PreviewOutlineTest, EntriesAppearWhileThePagesAreStillBeingMade) {
    test::PiecesReport pieces(30000);
    viewer().setSliceBudget(std::chrono::milliseconds(1));
    test::showPreview(window, pieces.report());
    clickTab(u"Estrutura"_s);

    ASSERT_TRUE(waitUntil([this] { return entries() > 0; }));
    EXPECT_TRUE(viewer().isGenerating()) << "the report is long enough to still be made";
    // 30000 rows make 300 lots, so a smaller count shows that the tree filled before the report
    // was complete.
    EXPECT_LT(entries(), 300);
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    EXPECT_EQ(entries(), 300);
    EXPECT_EQ(outline().model()->index(299, 0).data().toString(), u"Lote L00300"_s);
}

} // namespace
} // namespace korva
