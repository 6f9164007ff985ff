#include "platform/reporting/devices/pdf/PdfPageContent.h"

#include "ReportFixtures.h"
#include "ReportPages.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/devices/pdf/PdfFile.h"
#include "platform/reporting/devices/pdf/PdfResources.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

/// The "x1 y1 m x2 y2 l" segments of a content stream, as written.
QStringList segments(const QByteArray& content) {
    static const QRegularExpression segment(u"([-\\d.]+ [-\\d.]+) m ([-\\d.]+ [-\\d.]+) l"_s);
    QStringList found;
    for (const auto& match : segment.globalMatch(QString::fromLatin1(content)))
        found.append(match.captured(1) + u" -> "_s + match.captured(2));
    return found;
}

// The detail band draws its left rule row by row; rows that touch give one rule down the
// column, and their texts share one text object.
TEST(PdfPageContentTest, ColumnRulesOfTouchingRowsAreOneSegment) {
    moduleFormatSettings() = FormatSettings::brazilian();
    MemoryPipeline rows =
        groupedRows({{"a", "b", "1", 1.0}, {"a", "b", "2", 2.0}, {"a", "b", "3", 3.0}});
    ReportInstance report(loadFixture(u"grouped.json"_s));
    report.setPipeline(u"rows"_s, &rows);
    const std::vector<Page> pages = generate(report);
    ASSERT_FALSE(pages.empty());

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    pdf::PdfFile file(device, u"memory"_s);
    pdf::PdfResources resources(file);
    pdf::PdfPageContent content(resources);
    // Paper 60 mm high, margins 5: the page header ends at 13 mm and the group headers take
    // 5 mm each, so the rows span 23 to 38 mm (points from the paper's foot: 104.88 to 62.36).
    // The page footer's line follows.
    const QByteArray& written = content.render(pages.front());
    EXPECT_EQ(segments(written),
              QStringList({u"14.17 28.35 -> 269.29 28.35"_s, u"14.17 104.88 -> 14.17 62.36"_s}))
        << written.toStdString();
    EXPECT_EQ(written.count("BT\n"), 2) << written.toStdString();
    // The page texts are still all there.
    EXPECT_TRUE(pageTexts(pages.front()).contains(u"3"_s));
}

/// A content stream as text: printable ASCII and line feeds as they are, any other byte (the
/// glyph ids of the text strings) as \xNN.
QByteArray readable(const QByteArray& content) {
    QByteArray out;
    for (const char byte : content) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code >= 0x20 && code < 0x7F && byte != '\\') || byte == '\n') {
            out.append(byte);
        } else {
            out.append("\\x");
            out.append(QByteArray::number(code, 16).rightJustified(2, '0'));
        }
    }
    return out;
}

// Every PDF the product writes is made of these operators, so a change to how pages become
// content streams must leave their bytes as they are: texts kerned, right-aligned, fitted to
// their text and cut at their room, texts repeated on a page and on the next, rules, frames and
// an image, in the Liberation fonts every installation has.
TEST(PdfPageContentTest, ContentStreamsKeepTheirBytes) {
    moduleFormatSettings() = FormatSettings::brazilian();
    MemoryPipeline rows = groupedRows({{"a", "b", "Dianteiro", 1234.5},
                                       {"a", "b", "Ponta", -2},
                                       {"a", "b", "Dianteiro", 1234.5},
                                       {"a", "b", "AVATAR Tô", 0.125},
                                       {"a", "b", "Ponta", -2},
                                       {"a", "b", "Traseiro longo demais para a caixa", 7}});
    ReportInstance report(loadFixture(u"drawing.json"_s, [](ReportDesign& design) {
        auto& elements = design.pageHeader->elements;
        // Text only a fallback font shows depends on the fonts of the machine.
        elements.pop_back();
        for (ElementDesign& element : elements) {
            if (element.caption == u"Entrada à direita"_s)
                element.text.fit = true;
        }
    }));
    report.setPipeline(u"rows"_s, &rows);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    report.element(u"logo"_s).setPicture(logo);
    const std::vector<Page> pages = generate(report);
    ASSERT_EQ(pages.size(), 2U);

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    pdf::PdfFile file(device, u"memory"_s);
    pdf::PdfResources resources(file);
    pdf::PdfPageContent content(resources);
    QByteArray written;
    for (const Page& page : pages)
        written += readable(content.render(page)) + "%%\n";
    QFile expected(fixture(u"drawing-content.txt"_s));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.toStdString(), expected.readAll().toStdString());
}

/// A page of `count` texts in one font, one slot each, from `text(i)`.
Page textPage(const std::function<QString(int)>& text, int count) {
    auto stamps = std::make_shared<StampTable>();
    StampItem slot;
    slot.kind = StampItem::Kind::Slot;
    slot.font = stamps->fontId(FontDescription{});
    slot.x = 1000;
    slot.width = 5000;
    slot.height = 400;
    const std::uint32_t stamp = stamps->addStamp({{slot}, 1});
    Page page(stamps, {210.0, 297.0}, 1);
    for (int i = 0; i < count; ++i) {
        page.place(stamp, 1000 + i % 250 * 100);
        page.addSlot(text(i));
    }
    return page;
}

/// The content stream of a page as a writer of its own writes it.
QByteArray renderedAlone(const Page& page) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    pdf::PdfFile file(device, u"memory"_s);
    pdf::PdfResources resources(file);
    return pdf::PdfPageContent(resources).render(page);
}

// A font writes each text it shows once and shows it again from what it wrote, forgetting all
// when it holds thousands: a text is written the same the first time, when shown again, and
// once more after it was forgotten.
TEST(PdfPageContentTest, TextsAreWrittenTheSameShownFirstAgainOrAfterBeingForgotten) {
    // Five thousand texts twice over (the second time from what was written), then nine
    // thousand others (more than a font keeps), then the first page again.
    const Page repeated = textPage([](int i) { return u"AV Peça %1"_s.arg(i % 5000); }, 10000);
    const Page others = textPage([](int i) { return u"Tô %1"_s.arg(i); }, 9000);
    const QByteArray alone = renderedAlone(repeated);
    EXPECT_EQ(alone.count("Tj") + alone.count("TJ"), 10000);

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    pdf::PdfFile file(device, u"memory"_s);
    pdf::PdfResources resources(file);
    pdf::PdfPageContent content(resources);
    EXPECT_TRUE(content.render(repeated) == alone);
    EXPECT_TRUE(content.render(repeated) == alone);
    EXPECT_TRUE(content.render(others) == renderedAlone(others));
    EXPECT_TRUE(content.render(repeated) == alone);
}

} // namespace
