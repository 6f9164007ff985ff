// The preview's search and export items driven by keys and clicks: Ctrl+F and typing, the hit
// list, F3 / Shift+F3 through the hits with their highlight, a search while pages are still
// being made and one on an archive; the export items hand the chosen file to the exporter.
#include "forms/PreviewFind.h"

#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/template/TemplateLoader.h"
#include "platform/reporting/viewer/PageSearch.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

using test::waitUntil;

const QString kTag = u"Câmara 7 SISBOV 105200000012345"_s;

/// The pieces report with one row's item replaced by a chamber and an ear tag.
class TaggedPieces {
public:
    TaggedPieces(int rows, int taggedRow)
        : m_rows({u"LOTE"_s, u"ITEM"_s, u"PESO"_s})
        , m_report(TemplateLoader::load(test::piecesTemplate())) {
        for (int row = 0; row < rows; ++row)
            m_rows.addRow(
                {ReportValue::fromText(u"L%1"_s.arg(row / 100 + 1)),
                 ReportValue::fromText(row == taggedRow ? kTag : u"Peça %1"_s.arg(row + 1)),
                 ReportValue::fromFloat(10.0)});
        m_report.setPipeline(u"pieces"_s, &m_rows);
    }
    ReportInstance& report() { return m_report; }

private:
    MemoryPipeline m_rows;
    ReportInstance m_report;
};

class PreviewFindTest : public ::testing::Test {
protected:
    void SetUp() override { moduleFormatSettings() = FormatSettings::brazilian(); }

    void show(ReportInstance& report) { test::showPreview(window, report); }
    PageViewer& viewer() { return *window.ppViewer1(); }
    PageSearch& search() { return window.Find().search(); }
    QLineEdit* searchField() { return window.Find().field(); }
    QListView* hitList() { return window.Find().hitList(); }
    QString status() { return window.L_Status()->text(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    /// Ctrl+F, the text typed, and the pause that starts the search.
    void find(const QString& text) {
        press(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(searchField()->hasFocus());
        QTest::keyClicks(searchField(), text);
        ASSERT_TRUE(waitUntil([&] { return search().text() == text; }));
    }
    /// The colour the page shows at a point of a box (mm) of the page shown.
    QColor colourAt(const QRectF& box) {
        const QRect page = viewer().pageRect();
        const QPoint at(page.left() + int((box.left() + 0.4) * viewer().scale()),
                        page.top() + int((box.top() + 0.3) * viewer().scale()));
        return viewer().viewport()->grab().toImage().pixelColor(at);
    }

    test::MessageCapture capture;
    TCF_Preview7 window;
};

TEST_F(PreviewFindTest, CtrlFAndATagFindItsPageWithTheHitListF3AndTheHighlight) {
    TaggedPieces report(3000, 2550);
    show(report.report());
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    EXPECT_FALSE(hitList()->isVisible());

    // Without case or accents, a part of the row's text.
    find(u"CAMARA 7 sisbov 1052000000"_s);
    EXPECT_EQ(status(), u"1 ocorrência em 1 página"_s);
    ASSERT_TRUE(hitList()->isVisible());
    ASSERT_EQ(search().rowCount(), 1);
    const int page = search().pageOf(0) + 1;
    EXPECT_GE(page, 30) << "the tag is far into the report";
    EXPECT_EQ(hitList()->model()->index(0, 0).data().toString(),
              u"Página %1: %2  10,00"_s.arg(page).arg(kTag));

    press(Qt::Key_F3);
    EXPECT_EQ(viewer().absolutePageNumber(), page);
    ASSERT_EQ(viewer().highlights().size(), 1u);
    EXPECT_EQ(viewer().currentHighlight(), 0);
    const QColor marked = colourAt(viewer().highlights()[0]);
    EXPECT_GT(marked.red(), 200);
    EXPECT_LT(marked.blue(), 200) << "the box is drawn over in a warm colour";
    EXPECT_EQ(status(), u"1 ocorrência em 1 página (1 de 1)"_s);

    // Another page has no hit to mark; the hit's page marks it again.
    window.SpeedButton3()->click();
    EXPECT_TRUE(viewer().highlights().empty());
    QTest::mouseClick(hitList()->viewport(), Qt::LeftButton, {},
                      hitList()->visualRect(hitList()->model()->index(0, 0)).center());
    EXPECT_EQ(viewer().absolutePageNumber(), page);
    EXPECT_EQ(viewer().highlights().size(), 1u);
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(PreviewFindTest, F3AndShiftF3GoThroughEveryHitAndWrapAround) {
    TaggedPieces report(3000, -1);
    show(report.report());
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));

    // "Peça 12", "Peça 120" to "Peça 129" and "Peça 1200" to "Peça 1299".
    find(u"peca 12"_s);
    EXPECT_EQ(search().hitCount(), 111);
    EXPECT_TRUE(status().startsWith(u"111 ocorrências em "_s)) << status().toStdString();
    EXPECT_EQ(hitList()->model()->rowCount(), 111);

    press(Qt::Key_Return); // the first hit from the page shown on
    EXPECT_EQ(search().currentHit(), 0);
    EXPECT_EQ(viewer().absolutePageNumber(), 1);
    press(Qt::Key_F3);
    EXPECT_EQ(search().currentHit(), 1);
    EXPECT_EQ(hitList()->currentIndex().row(), 1);
    press(Qt::Key_F3, Qt::ShiftModifier);
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(search().currentHit(), 110) << "back from the first hit to the last";
    EXPECT_EQ(viewer().absolutePageNumber(), search().pageOf(110) + 1);
    EXPECT_GT(viewer().absolutePageNumber(), 1);
    // The page of "Peça 1200" to "Peça 1299" marks each of its hits, the current one apart.
    EXPECT_GT(viewer().highlights().size(), 1u);
    EXPECT_EQ(status(), u"%1 (111 de 111)"_s.arg(search().summary()));

    // Clearing the field ends the search; the status line is the viewer's again.
    searchField()->clear();
    ASSERT_TRUE(waitUntil([this] { return search().text().isEmpty(); }));
    EXPECT_FALSE(hitList()->isVisible());
    EXPECT_EQ(status(), viewer().status());
    EXPECT_TRUE(viewer().highlights().empty());
}

TEST_F(PreviewFindTest, ASearchWhilePagesAreMadeTakesInTheLaterPages) {
    TaggedPieces report(30000, 29000);
    viewer().setSliceBudget(std::chrono::milliseconds(1));
    show(report.report());
    ASSERT_TRUE(viewer().isGenerating());

    find(u"105200000012345"_s);
    ASSERT_TRUE(viewer().isGenerating()) << "the report is long enough to still be made";
    ASSERT_TRUE(waitUntil([this] { return !viewer().isGenerating(); }));
    EXPECT_EQ(search().hitCount(), 1);
    EXPECT_EQ(status(), u"1 ocorrência em 1 página"_s);
    press(Qt::Key_F3);
    EXPECT_EQ(viewer().absolutePageNumber(), search().pageOf(0) + 1);
    EXPECT_GT(viewer().absolutePageNumber(), 300);
}

TEST_F(PreviewFindTest, AnArchiveShownAgainIsSearchedToo) {
    QTemporaryDir folder;
    const QString archive = folder.filePath(u"pieces.raf"_s);
    TaggedPieces report(1000, 555);
    PageArchiveWriter writer(archive);
    printReport(report.report(), writer, {});

    int hits = -1;
    test::whenShown([](TCF_Preview7& shown) { return !shown.ppViewer1()->isGenerating(); },
                    [&hits](TCF_Preview7& shown) {
                        QTest::keyClick(&shown, Qt::Key_F, Qt::ControlModifier);
                        // Typed with its accent this time.
                        QLineEdit* field = shown.Find().field();
                        QTest::keyClick(field, Qt::Key_C);
                        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, u"â"_s, {});
                        QTest::keyClicks(field, u"mara 7"_s);
                        QTest::keyClick(field, Qt::Key_Return);
                        hits = shown.Find().search().hitCount();
                    });
    window.ExecuteArchive(archive);
    EXPECT_EQ(hits, 1);
}

TEST_F(PreviewFindTest, ExportItemsShowWithAnExporterAndHandItTheFileChosen) {
    TaggedPieces report(100, -1);
    show(report.report());
    EXPECT_FALSE(window.Exportarparaexcel1()->isVisible()) << "no rows to export without one";

    QStringList asked;
    window.setTableExport([&asked](const QString& fileName) {
        asked << fileName;
        return std::int64_t(1234);
    });
    EXPECT_TRUE(window.Exportarparaexcel1()->isVisible());
    EXPECT_EQ(window.ExportarparaCSV1()->text(), u"Exportar para CSV..."_s);

    QTemporaryDir folder;
    for (QAction* item : {window.Exportarparaexcel1(), window.ExportarparaCSV1()}) {
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&answer, &folder] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                answer.stop();
                // The name typed without its extension, and Enter in the name field.
                auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                ASSERT_NE(name, nullptr);
                dialog->setDirectory(folder.path());
                name->setText(u"mapa"_s);
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        answer.start();
        item->trigger();
    }
    EXPECT_EQ(asked,
              (QStringList{folder.filePath(u"mapa.xlsx"_s), folder.filePath(u"mapa.csv"_s)}));
    EXPECT_EQ(status(), u"1.234 linhas exportadas para %1"_s.arg(folder.filePath(u"mapa.csv"_s)));
    EXPECT_TRUE(capture.messages().empty());
}

} // namespace
} // namespace korva
