// Pictures of the preview window for a person to look at, written beside the test program.
#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "forms/TCF_Preview7.h"
#include "forms/TNumEdit.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// The share of the viewer's pixels in the page's white.
double whiteShare(const QImage& image) {
    qint64 white = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
    return static_cast<double>(white) * 4.0 / (double(image.width()) * image.height());
}

TEST(PreviewScreenshotTest, PageWidthAndWholePageOfAMultiPageReport) {
    moduleFormatSettings() = FormatSettings::brazilian();
    test::MessageCapture capture;
    test::PiecesReport pieces(1000);
    TCF_Preview7 window;
    window.setSource(std::make_unique<ReportPageSource>(pieces.report()));
    window.resize(1100, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PageViewer& viewer = *window.ppViewer1();
    ASSERT_TRUE(test::waitUntil([&] { return !viewer.isGenerating(); }));
    viewer.gotoPage(2);

    const QImage pageWidth = window.grab().toImage();
    QTest::keyClick(window.NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window.AdrockComboBox1(), Qt::Key_Down);
    const QImage wholePage = window.grab().toImage();

    const QString folder = QStringLiteral(KORVA_SCREENSHOT_DIR);
    EXPECT_TRUE(pageWidth.save(folder + u"/preview-page-width.png"_s));
    EXPECT_TRUE(wholePage.save(folder + u"/preview-whole-page.png"_s));
    // At page width the paper fills most of the viewer; the whole page leaves more background.
    const QRect area(viewer.mapTo(&window, QPoint(0, 0)), viewer.viewport()->size());
    EXPECT_GT(whiteShare(pageWidth.copy(area)), 0.6);
    EXPECT_LT(whiteShare(wholePage.copy(area)), whiteShare(pageWidth.copy(area)));
    EXPECT_TRUE(capture.messages().empty());
}

} // namespace
} // namespace korva
