// Stopping a long report from the preview with real clicks: the status line's "Cancelar" keeps
// the pages made, and the print window's "Cancelar" leaves the earlier file of that name alone.
#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/viewer/PageViewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

using test::waitUntil;

class PreviewCancelTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        // Short slices, so that the window takes a click between a few pages.
        viewer().setSliceBudget(std::chrono::milliseconds(2));
        test::showPreview(window, pieces.report());
    }

    PageViewer& viewer() { return *window.ppViewer1(); }

    test::MessageCapture capture;
    // Pages are made until a test stops them, so that it stops them while they are made.
    test::EndlessPieces rows;
    test::PiecesReport pieces{rows};
    TCF_Preview7 window;
};

TEST_F(PreviewCancelTest, CancelarStopsTheGenerationAndKeepsThePagesMade) {
    QToolButton* cancelar = window.B_Cancelar();
    ASSERT_TRUE(waitUntil([&] { return viewer().pageCount() >= 3; }));
    ASSERT_TRUE(viewer().isGenerating());
    EXPECT_TRUE(cancelar->isVisible());
    EXPECT_EQ(cancelar->text(), u"Cancelar"_s);

    QTest::mouseClick(cancelar, Qt::LeftButton);
    const int made = viewer().pageCount();
    EXPECT_FALSE(viewer().isGenerating());
    EXPECT_FALSE(cancelar->isVisible());
    EXPECT_EQ(window.L_Status()->text(), u"Página 1 de %1 (geração cancelada)"_s.arg(made));
    QTest::qWait(100);
    EXPECT_EQ(viewer().pageCount(), made) << "no page is made after the click";

    // The pages made are there to read; the last page is the last one made.
    QTest::mouseClick(window.SpeedButton6(), Qt::LeftButton);
    EXPECT_EQ(viewer().absolutePageNumber(), made);
    EXPECT_EQ(window.L_Status()->text(), u"Página %1 de %1 (geração cancelada)"_s.arg(made));
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(PreviewCancelTest, CancelarWhilePagesAreMadeForAFileKeepsTheEarlierFile) {
    // The print makes the pages anew, not from those on screen.
    ASSERT_TRUE(waitUntil([&] { return viewer().pageCount() >= 1; }));
    QTest::mouseClick(window.B_Cancelar(), Qt::LeftButton);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"mapa.pdf"_s);
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier report");
    }
    viewer().setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFileName(file);
        return true;
    });
    // The print handles events only from its own loop, so the watcher's first look at the
    // print window is the first time the window could be seen.
    std::optional<bool> shownAtOnce;
    QString label;
    auto* watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, [&] {
        auto* progress = window.findChild<QProgressDialog*>(u"CancelDialog"_s);
        if (!progress)
            return;
        if (!shownAtOnce)
            shownAtOnce = progress->isVisible();
        if (!progress->isVisible())
            return;
        label = progress->labelText();
        if (!label.startsWith(u"Gerando página "_s) || label == u"Gerando página 1..."_s)
            return;
        watch->stop();
        // The report would end with the next row: only the cancel keeps its file from being
        // written.
        rows.end();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    watch->start(5);

    QTest::mouseClick(window.B_Imprime(), Qt::LeftButton);

    EXPECT_EQ(shownAtOnce, true) << "the print window shows when the print starts";
    EXPECT_FALSE(watch->isActive()) << "the print window never counted a second page";
    EXPECT_TRUE(label.endsWith(u"..."_s)) << label.toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the earlier report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"mapa.pdf"_s})
        << "no temporary file is left behind";
    EXPECT_TRUE(capture.messages().empty());
}

} // namespace
} // namespace korva
