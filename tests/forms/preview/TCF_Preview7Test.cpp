/*
 * Drives a preview window over generated reports with real keys and clicks, then checks what its
 * viewer, page field, zoom list, status line and thumbnails show. Tests that need every page made
 * start from a fixture that has waited for that; the others show the report themselves, to catch
 * an error, a generation still under way or the modal loop. Most keys go to whichever widget has
 * the focus, so the steps of a test depend on the focus the step before left. Messages to the user
 * are read from the fixture's capture, which a test clears before it checks for new ones.
 */
#include "forms/TCF_Preview7.h"

#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "QtPrinters.h"
#include "forms/TCF_Print_Form7.h"
#include "forms/TNumEdit.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/template/ReportError.h"
#include "platform/reporting/viewer/PageThumbnails.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

using test::PiecesReport;
using test::waitUntil;
using test::whenShown;
using Zoom = PageViewer::ZoomSetting;

class PreviewWindowTest : public ::testing::Test {
protected:
    // The settings belong to the module, not to the window, so they are assigned before each test.
    // A derived SetUp has to call this one, as its override replaces it.
    void SetUp() override { moduleFormatSettings() = FormatSettings::brazilian(); }

    // A failed assertion inside showPreview returns from that function only, so the test body goes
    // on after it.
    void show(ReportInstance& report) { test::showPreview(window, report); }

    PageViewer& viewer() { return *window.ppViewer1(); }
    TNumEdit* field() { return window.NumEdit1(); }
    // Looks the focus up at each press, so consecutive presses follow it: after Ctrl+Z the next
    // key lands in the zoom list. Some widget must have the focus, which needs an active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    /// Ctrl+P, then the window active again, as a window manager makes it once the print window
    /// over it closes (the offscreen platform leaves no window active).
    void printWithCtrlP() {
        // The key click returns only after the print has ended, so callers can read the printed
        // file at once. Callers wrap this method in ASSERT_NO_FATAL_FAILURE, because the assertion
        // below cannot end their test by itself.
        press(Qt::Key_P, Qt::ControlModifier);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Members are destroyed in reverse order: the window goes first, while the pieces report its
    // source was built on and the message capture still exist.
    test::MessageCapture capture;
    PiecesReport pieces{1000};
    TCF_Preview7 window;
};

/// The window shown on the pieces report, every page made.
class ShownPreviewTest : public PreviewWindowTest {
protected:
    void SetUp() override {
        PreviewWindowTest::SetUp();
        // Constructing the window generates nothing; the flag turns true only after the window is
        // shown.
        ASSERT_FALSE(window.Executed());
        show(pieces.report());
        ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
        pages = viewer().pageCount();
        // The tests turn to pages as far as the sixth by number and need a later last page to tell
        // apart from those.
        ASSERT_GE(pages, 10);
    }

    // The page count after generation, hence also the number of the last page. Layout decides it,
    // so tests compare with this and not with a fixed number.
    int pages = 0;
};

// Generation hangs on the page field receiving the focus, so each return of the focus is a chance
// to run the report twice. The counter is read after the first focus and again after two returns,
// and must stay at 1.
TEST_F(ShownPreviewTest, GeneratesOnceWhenThePageFieldFirstTakesTheFocus) {
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(window.Executed());
    EXPECT_EQ(pieces.generations(), 1);
    EXPECT_EQ(viewer().absolutePageNumber(), 1);
    EXPECT_EQ(window.L_Status()->text(), u"Página 1 de %1"_s.arg(pages));

    // Ctrl+Z to the zoom list; a choice there gives the focus back without generating again.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window.AdrockComboBox1()->hasFocus());
    // On the closed list, Down picks the next item at once: from page width, the first, to whole
    // page, the second.
    press(Qt::Key_Down);
    EXPECT_EQ(viewer().zoomSetting(), Zoom::WholePage);
    EXPECT_TRUE(field()->hasFocus());
    press(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+G leaves the list without a choice, the other way back to the field.
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(pieces.generations(), 1);
}

TEST_F(ShownPreviewTest, GoesToThePageTypedOnEnterAndWhenTheFocusLeavesByMouse) {
    press(Qt::Key_3);
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().absolutePageNumber(), 3);
    EXPECT_EQ(field()->text(), u"3"_s);
    EXPECT_TRUE(field()->hasFocus());

    // Beyond the last page: the nearest page shows, and the field says which.
    QTest::keyClicks(field(), u"99"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().absolutePageNumber(), pages);
    EXPECT_EQ(field()->value(), pages);

    // Selected text is replaced by the next digit; otherwise the 5 would be added to the number
    // already there.
    field()->selectAll();
    press(Qt::Key_5);
    // No Enter here: the click moves the focus to the list, and losing the focus is what makes the
    // field go to page 5.
    QTest::mouseClick(window.AdrockComboBox1(), Qt::LeftButton);
    EXPECT_EQ(viewer().absolutePageNumber(), 5);
    // The same click may have opened the list, and an open popup would keep taking input after the
    // test.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

TEST_F(ShownPreviewTest, ToolBarGlyphsAreTheModulesOwn) {
    for (QToolButton* button :
         {window.B_Sair(), window.B_Imprime(), window.SpeedButton3(), window.SpeedButton4(),
          window.SpeedButton5(), window.SpeedButton6()}) {
        const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
        int inked = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            // Counts a pixel as ink when it is more than half opaque and darker than light grey,
            // so transparent and near-white areas do not count.
            for (int x = 0; x < glyph.width(); ++x)
                inked += qAlpha(glyph.pixel(x, y)) > 128 && qGray(glyph.pixel(x, y)) < 200 ? 1 : 0;
        }
        // More than a tenth must be ink: a 16 by 16 image has 256 pixels, 256 / 10 is 25, so 26
        // are needed. A missing icon gives an empty image and fails too, as 0 is not greater than
        // 0.
        EXPECT_GT(inked, glyph.width() * glyph.height() / 10)
            << button->objectName().toStdString() << " has a blank glyph";
    }
}

TEST_F(ShownPreviewTest, EveryZoomItemShowsWholeInTheDesignedList) {
    QComboBox* list = window.AdrockComboBox1();
    EXPECT_EQ(list->width(), 124);
    EXPECT_LE(list->sizeHint().width(), list->width()) << "the widest item is cut";
    // Keeps the width check above from being met by shrinking the font. A font sized in pixels
    // reports -1 here and fails as well.
    EXPECT_GE(list->font().pointSizeF(), 6.5);
    // A click opens the list; the arrow and Enter pick the second item.
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    // While the list is open its view handles the keys, so they are sent there and not to the
    // combo box.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(list->currentText(), u"Página Inteira"_s);
    EXPECT_EQ(viewer().zoomSetting(), Zoom::WholePage);
    EXPECT_TRUE(field()->hasFocus());
}

TEST_F(ShownPreviewTest, ButtonsTurnPagesAndTheFieldAndStatusLineFollow) {
    // The rows form one walk from page 1, each starting where the row before ended: 2, 3, back to
    // 2, last, first. The final row asks for the page before page 1 and must stay on 1.
    const struct {
        QToolButton* button;
        int page;
    } clicks[] = {
        {window.SpeedButton5(), 2},     {window.SpeedButton5(), 3}, {window.SpeedButton4(), 2},
        {window.SpeedButton6(), pages}, {window.SpeedButton3(), 1}, {window.SpeedButton4(), 1},
    };
    for (const auto& click : clicks) {
        QTest::mouseClick(click.button, Qt::LeftButton);
        const std::string name = click.button->objectName().toStdString();
        EXPECT_EQ(viewer().absolutePageNumber(), click.page) << name;
        EXPECT_EQ(field()->value(), click.page) << name;
        EXPECT_EQ(window.L_Status()->text(), u"Página %1 de %2"_s.arg(click.page).arg(pages))
            << name;
        EXPECT_TRUE(field()->hasFocus()) << name;
    }
}

TEST_F(ShownPreviewTest, ATypedPageShowsOnAClickOnThePageAndAThumbnailShowsItsPageTop) {
    // The window opens with the page field's focus frame showing.
    QStyleOptionFrame frame;
    // initFrom copies the state the style would draw with. The keyboard flag comes from the
    // window, and without it a style may leave out the focus frame although the field has the
    // focus.
    frame.initFrom(field());
    EXPECT_TRUE(frame.state.testFlag(QStyle::State_HasFocus));
    EXPECT_TRUE(frame.state.testFlag(QStyle::State_KeyboardFocusChange));

    press(Qt::Key_4);
    QTest::mouseClick(viewer().viewport(), Qt::LeftButton, {}, viewer().pageRect().center());
    EXPECT_EQ(viewer().absolutePageNumber(), 4);
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(window.L_Status()->text(), u"Página 4 de %1"_s.arg(pages));

    // The range less the visible height is the lowest scroll position. The page has to be scrolled
    // down first, or the later check for position 0 would hold without the thumbnail doing
    // anything.
    viewer().setVerticalPosition(viewer().verticalRange() - viewer().clientHeight());
    ASSERT_GT(viewer().verticalPosition(), 0);
    PageThumbnails* thumbnails = window.Thumbnails();
    // Model rows count from 0, so row 5 is page 6.
    const QModelIndex sixth = thumbnails->model()->index(5, 0);
    // Brings the thumbnail into view; the rectangle of a row scrolled out lies outside the
    // viewport and the click would miss it.
    thumbnails->scrollTo(sixth);
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                      thumbnails->visualRect(sixth).center());
    EXPECT_EQ(viewer().absolutePageNumber(), 6);
    EXPECT_EQ(viewer().verticalPosition(), 0);
    EXPECT_EQ(field()->value(), 6);
}

TEST_F(ShownPreviewTest, KeysInThePageFieldScrollAndTurnPages) {
    const int step = viewer().verticalLineStep();
    const int bottom = viewer().verticalRange() - viewer().clientHeight();
    // The rows below add or subtract ten steps and expect the exact result, so there must be room
    // to move without being stopped at an end.
    ASSERT_GT(bottom, 20 * step) << "the page scrolls at page width";
    // Page Down and Page Up move ten line steps and turn the page only from its very end or top,
    // Page Up then landing at the bottom of the previous page. With a step of 20, Page Down goes
    // from 100 to 300 and Page Up from 300 to 100. Ctrl with Home or End changes the page but
    // keeps the position; adding Shift makes Home act as it does alone.
    const struct {
        const char* name;
        int page;
        int position;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectedPage;
        int expectedPosition;
    } cases[] = {
        {"Page Down at the bottom", 2, bottom, Qt::Key_PageDown, {}, 3, 0},
        {"Page Down above the bottom", 2, 100, Qt::Key_PageDown, {}, 2, 100 + 10 * step},
        {"Page Up at the top", 2, 0, Qt::Key_PageUp, {}, 1, bottom},
        {"Page Up below the top", 2, 300, Qt::Key_PageUp, {}, 2, 300 - 10 * step},
        {"Ctrl+Home", 3, 100, Qt::Key_Home, Qt::ControlModifier, 1, 100},
        {"Ctrl+End", 2, 100, Qt::Key_End, Qt::ControlModifier, pages, 100},
        {"Home", 2, 300, Qt::Key_Home, {}, 2, 0},
        {"End", 2, 0, Qt::Key_End, {}, 2, bottom},
        {"Ctrl+Shift+Home", 2, 300, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 2, 0},
        {"Down", 2, 100, Qt::Key_Down, {}, 2, 100 + step},
        {"Up", 2, 100, Qt::Key_Up, {}, 2, 100 - step},
    };
    for (const auto& row : cases) {
        // Page first, position second: a page turn may move the position, and the row needs its
        // own starting value.
        viewer().gotoPage(row.page);
        viewer().setVerticalPosition(row.position);
        press(row.key, row.modifiers);
        EXPECT_EQ(viewer().absolutePageNumber(), row.expectedPage) << row.name;
        EXPECT_EQ(viewer().verticalPosition(), row.expectedPosition) << row.name;
        EXPECT_EQ(field()->value(), row.expectedPage) << row.name;
    }

    // The key still reaches the field after the handler.
    QTest::keyClicks(field(), u"12"_s);
    press(Qt::Key_Home);
    EXPECT_EQ(field()->cursorPosition(), 0);

    // At page width nothing is left to scroll sideways, so the page is enlarged before the arrows
    // are tried.
    viewer().setZoomPercentage(150);
    press(Qt::Key_Right);
    EXPECT_EQ(viewer().horizontalPosition(), viewer().horizontalLineStep());
    press(Qt::Key_Left);
    EXPECT_EQ(viewer().horizontalPosition(), 0);
}

TEST_F(ShownPreviewTest, EveryZoomItemSetsTheViewerZoom) {
    // The rows follow the order of the list after its first item, because the loop reaches each
    // one with a single Down from the one before. The percentage of the whole page row is not
    // checked.
    const struct {
        const char* item;
        Zoom setting;
        int percentage;
    } items[] = {
        {"Página Inteira", Zoom::WholePage, 100},
        {"Tamanho Normal", Zoom::Percentage, 100},
        {"10%", Zoom::Percentage, 10},
        {"25%", Zoom::Percentage, 25},
        {"50%", Zoom::Percentage, 50},
        {"75%", Zoom::Percentage, 75},
        {"100%", Zoom::Percentage, 100},
        {"150%", Zoom::Percentage, 150},
    };
    double normalScale = 0;
    for (const auto& item : items) {
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Down);
        ASSERT_EQ(window.AdrockComboBox1()->currentText(), QString::fromUtf8(item.item));
        EXPECT_EQ(viewer().zoomSetting(), item.setting) << item.item;
        if (item.setting == Zoom::Percentage) {
            EXPECT_EQ(viewer().zoomPercentage(), item.percentage) << item.item;
        }
        if (item.item == std::string_view("Tamanho Normal"))
            normalScale = viewer().scale();
        // Normal size comes earlier in the table, so its scale is already stored when this row
        // compares with it.
        if (item.item == std::string_view("100%")) {
            EXPECT_DOUBLE_EQ(viewer().scale(), normalScale);
        }
        EXPECT_TRUE(field()->hasFocus()) << item.item;
    }
    press(Qt::Key_Z, Qt::ControlModifier);
    // Home picks the first item, the one the table leaves out because the list starts on it.
    press(Qt::Key_Home);
    EXPECT_EQ(window.AdrockComboBox1()->currentText(), u"Largura da Página"_s);
    EXPECT_EQ(viewer().zoomSetting(), Zoom::PageWidth);
}

TEST_F(ShownPreviewTest, CtrlPPrintsAndEscClosesWhereverTheFocusIs) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"preview.pdf"_s);
    // The setup sends the print to a file; Qt writes PDF when the name ends in .pdf. It captures
    // local variables by reference, so it may be called only while this test body runs.
    viewer().setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFileName(file);
        return true;
    });

    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_EQ(pieces.generations(), 2) << "the print runs the report again";

    // A range past the last page prints nothing and says how many pages there are.
    const int pageCount = viewer().pageCount();
    const QString beyond = dir.filePath(u"beyond.pdf"_s);
    viewer().setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFileName(beyond);
        printer.setPrintRange(QPrinter::PageRange);
        // With 25 pages this asks for 26 to 26, just past the end.
        printer.setFromTo(pageCount + 1, pageCount + 1);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    // The capture was not cleared after the first print, so a count of one also shows that the
    // successful print gave no message.
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_TRUE(
        capture.messages()[0].text.startsWith(u"O relatório tem %1 página"_s.arg(pageCount)));
    EXPECT_FALSE(QFile::exists(beyond));
    capture.clear();

    // Moves the focus off the page field, so that Esc is tried from another widget.
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(PreviewWindowTest, APageOfAReportOfThousandsOfPagesCanBeTyped) {
    PiecesReport thousands(90000);
    show(thousands.report());
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    // The page typed below must exist, or the field would go to the last page instead.
    ASSERT_GE(viewer().pageCount(), 1234);
    EXPECT_EQ(field()->width(), 34) << "the field keeps its size";

    QTest::keyClicks(field(), u"1234"_s);
    EXPECT_EQ(field()->text(), u"1234"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(viewer().absolutePageNumber(), 1234);
    EXPECT_EQ(window.L_Status()->text(), u"Página 1234 de %1"_s.arg(viewer().pageCount()));
    // Six digits are typed, but with a four-digit page count only four may remain.
    QTest::keyClicks(field(), u"123456"_s);
    EXPECT_EQ(field()->text().size(), QString::number(viewer().pageCount()).size())
        << "no more digits than the last page number has";
}

TEST_F(PreviewWindowTest, AnErrorOfTheReportGoesToTheErrorBoxAndTheWindowStaysOpen) {
    pieces.report().setBeforePrint(
        [](ReportInstance&) { throw ReportError(u"Sem dados para o relatório."_s); });

    show(pieces.report());

    // No waiting is needed: generation starts while the window is being shown, so the error has
    // been reported before show returns.
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(capture.messages()[0].text, u"Sem dados para o relatório."_s);
    EXPECT_TRUE(window.isVisible());
    // A generation that failed at the start does not count as executed.
    EXPECT_FALSE(window.Executed());
}

TEST_F(PreviewWindowTest, AnErrorWhileLaterPagesAreMadeGoesToTheErrorBox) {
    PiecesReport large(5000);
    int rows = 0;
    // Counts the detail rows from 1 and throws at the 4000th, far beyond the first page. By then
    // show has returned and pages are made between events, so the test has to wait for the
    // message.
    large.report().detail()->setBeforePrint([&](ReportBand&) {
        if (++rows == 4000)
            throw ReportError(u"Linha 4000 ilegível."_s);
    });

    show(large.report());
    ASSERT_TRUE(waitUntil([&] { return !capture.messages().empty(); }));

    EXPECT_EQ(capture.messages()[0].text, u"Linha 4000 ilegível."_s);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.L_Status()->text().startsWith(u"Geração interrompida"_s));
}

TEST_F(PreviewWindowTest, LastPageWhileGeneratingFollowsTheGenerationToItsEnd) {
    PiecesReport large(30000);
    // Short slices of work let the clicks below be handled while pages are still being made.
    viewer().setSliceBudget(std::chrono::milliseconds(1));
    show(large.report());
    ASSERT_TRUE(viewer().isGenerating());

    // The last page is not known yet, so the request is kept until generation ends and the status
    // line says so meanwhile.
    QTest::mouseClick(window.SpeedButton6(), Qt::LeftButton);
    EXPECT_TRUE(window.L_Status()->text().startsWith(u"Indo para a última página"_s))
        << window.L_Status()->text().toStdString();
    // A click on the page ends the page field's entry on the page shown: no new request.
    QTest::mouseClick(viewer().viewport(), Qt::LeftButton, {}, viewer().pageRect().center());
    ASSERT_TRUE(viewer().isGenerating()) << "the report is long enough to still be made";
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    const int pages = viewer().pageCount();
    EXPECT_EQ(viewer().absolutePageNumber(), pages);
    EXPECT_EQ(field()->value(), pages);
    EXPECT_EQ(window.L_Status()->text(), u"Página %1 de %1"_s.arg(pages));

    // Any other page turn cancels the wish.
    viewer().generate();
    // The request for the last page is made again and then replaced by the first page. The status
    // line returns to plain progress, and the end of generation must leave page 1 showing.
    QTest::mouseClick(window.SpeedButton6(), Qt::LeftButton);
    QTest::mouseClick(window.SpeedButton3(), Qt::LeftButton);
    ASSERT_TRUE(viewer().isGenerating());
    EXPECT_TRUE(window.L_Status()->text().startsWith(u"Gerando página"_s));
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    EXPECT_EQ(viewer().absolutePageNumber(), 1);
}

TEST_F(PreviewWindowTest, ExecuteShowsMaximisedAndModallyAndKeepsNothingOfTheReportAfter) {
    PiecesReport large(200000);
    bool modal = false;
    bool maximised = false;
    bool generating = false;
    // Has to be set up before Execute, which returns only when the window closes; the timer then
    // fires inside the modal loop. The state is recorded there because it is gone afterwards.
    whenShown([](TCF_Preview7& shown) { return shown.Executed(); },
              [&](TCF_Preview7& shown) {
                  modal = shown.isModal();
                  maximised = shown.isMaximized();
                  generating = shown.ppViewer1()->isGenerating();
              });

    window.Execute(large.report());

    EXPECT_TRUE(modal);
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(generating) << "closed while pages were still being made";
    EXPECT_FALSE(window.isVisible());
    // The local report is destroyed before the fixture's window, so the window must not hold on to
    // its source.
    EXPECT_EQ(viewer().source(), nullptr);
    EXPECT_FALSE(viewer().isGenerating());
    EXPECT_EQ(large.generations(), 1);
}

TEST_F(PreviewWindowTest, PreviewOfThePrintFormShowsTheReportAndReleasesTheWindow) {
    TCF_Print_Form7 form;
    // Turns null when the window is destroyed, which lets the test see the release without
    // touching a deleted object.
    QPointer<TCF_Preview7> shown;
    int pagesShown = 0;
    whenShown([](TCF_Preview7& preview) { return !preview.ppViewer1()->isGenerating(); },
              [&](TCF_Preview7& preview) {
                  shown = &preview;
                  pagesShown = preview.ppViewer1()->pageCount();
              });

    form.Preview(form.B_Visualiza(), pieces.report());

    EXPECT_GE(pagesShown, 10);
    ASSERT_FALSE(shown.isNull()) << "released once the current event has been handled";
    EXPECT_FALSE(shown->isVisible());
    // Deferred deletion waits for an event loop, and none runs in the test body, so the pending
    // deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(PreviewWindowTest, ExecuteArchiveShowsAnArchivedReportAndReportsADamagedOne) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"pieces.raf"_s);
    PageArchiveWriter writer(archive);
    // The number of pages written is what the window must later show from the archive.
    const int written = printReport(pieces.report(), writer, {});
    int pagesShown = 0;
    // Read through its index, the pages come between events after the first.
    whenShown(
        [](TCF_Preview7& preview) {
            // Executed alone is not enough: it can hold while later pages are still being read,
            // and the count would be too low.
            return preview.Executed() && !preview.ppViewer1()->isGenerating();
        },
        [&](TCF_Preview7& preview) { pagesShown = preview.ppViewer1()->pageCount(); });

    window.ExecuteArchive(archive);
    EXPECT_EQ(pagesShown, written);
    EXPECT_TRUE(capture.messages().empty());

    const QString damaged = dir.filePath(u"damaged.raf"_s);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    file.close();
    // Here the window is ready once the error has been captured; nothing is done to it but closing
    // it, which lets ExecuteArchive return.
    whenShown([this](TCF_Preview7&) { return !capture.messages().empty(); }, [](TCF_Preview7&) {});

    window.ExecuteArchive(damaged);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_TRUE(capture.messages()[0].text.contains(u"not a page archive"_s));
}

} // namespace
} // namespace korva
