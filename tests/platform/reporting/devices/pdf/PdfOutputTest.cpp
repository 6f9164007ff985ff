/*
 * Prints small fixture reports to PDF and checks the result from outside: through the poppler
 * command-line tools, through the file's raw bytes, and through error messages and thread counts.
 * The tests share a fixture that prepares a report with two rows and a half-transparent logo, and
 * a temporary folder for the output. Tests that need external tools skip themselves when those are
 * not installed. The last two tests bypass the device and feed generated pages straight to a PDF
 * document, so that they can choose where its compression runs and which device takes the bytes.
 */
#include "ReportFixtures.h"
#include "ReportPages.h"
#include "ThreadCount.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/ProductVersion.h"
#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/devices/PdfDevice.h"
#include "platform/reporting/devices/pdf/PdfDocument.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/page/PageCache.h"
#include "platform/reporting/template/ReportError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

// Neither the exit code nor the error output is looked at: a program that cannot start or fails
// gives empty or partial text, and the caller's checks on that text then fail. The wait ends after
// 30 seconds.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// An empty path from findExecutable means the program was not found, and the tests then skip
// instead of failing.
bool havePoppler() {
    return !QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty();
}

/// Pixels of `a` matching `is` with no matching pixel of `b` within one pixel: what one
/// rendering draws and the other does not, beyond antialiasing.
int unmatched(const QImage& a, const QImage& b, const std::function<bool(QRgb)>& is) {
    int count = 0;
    // Starting at 1 and stopping one short of the smaller image keeps the 3 by 3 neighbourhood
    // read from `b` inside it, even when the sizes differ. With heights of 100 and 101, y runs
    // from 1 to 98; the outermost pixels are not compared.
    for (int y = 1; y + 1 < std::min(a.height(), b.height()); ++y) {
        for (int x = 1; x + 1 < std::min(a.width(), b.width()); ++x) {
            if (!is(a.pixel(x, y)))
                continue;
            bool near = false;
            // Both loops also test `near`, so the search stops at the first match.
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = is(b.pixel(x + dx, y + dy));
            }
            count += near ? 0 : 1;
        }
    }
    return count;
}

/// Takes `room` bytes and refuses the rest, as a full disk does.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room)
        : m_room(room) {
        // QIODevice::write refuses data on a device that is not open for writing, so writeData
        // would not be reached without this.
        open(QIODevice::WriteOnly);
    }

protected:
    // QIODevice declares this pure virtual, so it needs a body even in a device that is only
    // written to.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        // A block is taken whole or refused whole, and a refusal leaves the room as it was. With
        // room for 5000, a block of 4000 leaves 1000; a block of 2000 is then refused and 1000
        // remain.
        if (size > m_room) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

// Unlike unmatched(), this covers the whole image, edge pixels included.
int countPixels(const QImage& image, const std::function<bool(QRgb)>& is) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += is(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests look for numbers in Brazilian form, such as 1.234,50 for the 1234.5 below.
        moduleFormatSettings() = FormatSettings::brazilian();
        // A fatal failure here keeps googletest from running the test body, so no test goes on
        // without a folder to write to.
        ASSERT_TRUE(m_dir.isValid());
        m_rows = groupedRows({{"a", "b", "Dianteiro", 1234.5}, {"a", "b", "Ponta", -2}});
        m_report.setPipeline(u"rows"_s, &m_rows);
        // Opaque green on the left, transparent on the right: the grey box shows through.
        QImage logo(20, 10, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so the half that the loop leaves alone must be
        // cleared first.
        logo.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                logo.setPixelColor(x, y, Qt::darkGreen);
        }
        m_report.element(u"logo"_s).setPicture(logo);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    int print(const QString& type, const QString& file, int dotsPerInch = 100) {
        auto device = DeviceRegistry::standard().create(type, {file, dotsPerInch});
        return printReport(m_report, *device, {});
    }

    QTemporaryDir m_dir;
    // Declared before the report that is given its address, so it is destroyed after it.
    MemoryPipeline m_rows;
    ReportInstance m_report{loadFixture(u"drawing.json"_s)};
};

TEST_F(PdfOutputTest, PagesLookAsThePaintedPagesDo) {
    if (!havePoppler())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    ASSERT_EQ(print(u"PDF"_s, path(u"drawing.pdf"_s)), 1);
    ASSERT_EQ(print(u"PNG"_s, path(u"painted.png"_s)), 1);
    // The resolution equals the default of print(), so the two images compare pixel for pixel.
    // With -singlefile the tool adds no page number to the name, while the PNG device's first page
    // is read from painted-1.png.
    run(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-png"_s, u"-singlefile"_s, path(u"drawing.pdf"_s),
                        path(u"rendered"_s)});
    const QImage rendered(path(u"rendered.png"_s));
    const QImage painted(path(u"painted-1.png"_s));
    ASSERT_FALSE(rendered.isNull());
    // The renderer rounds the paper's 236.2 dots up, the painter to the nearest.
    ASSERT_LE(std::abs(rendered.height() - painted.height()), 1);
    ASSERT_LE(std::abs(rendered.width() - painted.width()), 1);

    // Dark ink (texts, rules, the black box) and light paper (white text on black included)
    // land on the same pixels, give or take one for antialiasing.
    const std::function<bool(QRgb)> dark = [](QRgb pixel) { return qGray(pixel) < 100; };
    // Greys from 100 to 200 are neither dark nor light, which leaves most half-covered edge pixels
    // out of the comparison.
    const std::function<bool(QRgb)> light = [](QRgb pixel) { return qGray(pixel) > 200; };
    const std::function<bool(QRgb)> red = [](QRgb pixel) {
        return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
    };
    // Qt::darkGreen is (0, 128, 0), which passes here. Its qGray is 64, so the logo's opaque half
    // counts as dark ink too.
    const std::function<bool(QRgb)> green = [](QRgb pixel) {
        return qGreen(pixel) > 80 && qRed(pixel) < 60 && qBlue(pixel) < 60;
    };
    for (const auto& [name, is] : {std::pair{"dark", dark}, std::pair{"light", light},
                                   std::pair{"red", red}, std::pair{"green", green}}) {
        const int inPainted = countPixels(painted, is);
        // If a colour were absent from both images, the two checks below would pass without
        // comparing anything.
        ASSERT_GT(inPainted, 20) << name;
        // The first direction finds what the PDF lacks, the second what it adds. The limit is two
        // percent in whole numbers: 1000 pixels allow 20 strays, 40 allow none.
        EXPECT_LE(unmatched(painted, rendered, is), inPainted / 50) << name;
        EXPECT_LE(unmatched(rendered, painted, is), inPainted / 50) << name;
    }
}

TEST_F(PdfOutputTest, TextCanBeSearchedAndCopiedWhateverFontShowsIt) {
    if (!havePoppler())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    ASSERT_EQ(print(u"PDF"_s, path(u"drawing.pdf"_s)), 1);

    // The "-" sends the text to standard output, where run() reads it.
    const QString text = run(u"pdftotext"_s, {path(u"drawing.pdf"_s), u"-"_s});
    for (const QString& expected :
         {u"TRASEIRO"_s, u"AVTo Wa Té ção"_s, u"Entrada à direita"_s,
          u"Texto longo demais para a caixa"_s, u"1.234,50"_s, u"-2,00"_s, u"Dianteiro"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n"
                                             << text.toStdString();
    // The snowman is not in Liberation Sans: another installed font shows it, when one does.
    QFont fallback(u"DejaVu Sans"_s);
    if (QRawFont::fromFont(fallback).supportsCharacter(U'☃'))
        EXPECT_TRUE(text.contains(u"Peso → 5 ☃ kg"_s)) << text.toStdString();
    else
        EXPECT_TRUE(text.contains(u"Peso → 5"_s)) << text.toStdString();

    const QString info = run(u"pdfinfo"_s, {path(u"drawing.pdf"_s)});
    EXPECT_TRUE(info.contains(u"Desenho ção"_s)) << info.toStdString();
    // The producer names the build that wrote the file, version included.
    EXPECT_TRUE(info.contains(QRegularExpression(
        u"Producer:\\s+"_s + QRegularExpression::escape(productVersion()) + u"\n"_s)))
        << info.toStdString();
    // The check above compares the file with productVersion() itself, so the form of that text is
    // pinned separately.
    EXPECT_TRUE(
        productVersion().contains(QRegularExpression(u"^Mapeamento Desossa \\d+\\.\\d+"_s)));
}

TEST_F(PdfOutputTest, GroupsThatFeedTheOutlineAreBookmarksToTheirPages) {
    if (QStandardPaths::findExecutable(u"pdftohtml"_s).isEmpty())
        GTEST_SKIP() << "pdftohtml (poppler-utils) is not installed";
    ReportInstance report(loadFixture(u"grouped.json"_s));
    // Two outer groups hold two inner ones each. The parentheses in the second name delimit
    // strings in PDF syntax, so they show whether bookmark titles are escaped.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b2", "n3", 1},
                                       {"a1", "b2", "n4", 1},
                                       {"Ação (2)", "b3", "n5", 1},
                                       {"Ação (2)", "b3", "n6", 1},
                                       {"Ação (2)", "b4", "n7", 1}});
    report.setPipeline(u"rows"_s, &rows);
    auto device = DeviceRegistry::standard().create(u"PDF"_s, {path(u"outline.pdf"_s), 100});
    ASSERT_EQ(printReport(report, *device, {}), 4);

    const QString xml =
        run(u"pdftohtml"_s, {u"-xml"_s, u"-stdout"_s, u"-i"_s, path(u"outline.pdf"_s)});
    const qsizetype from = xml.indexOf(u"<outline>"_s);
    ASSERT_GE(from, 0) << xml.toStdString();
    // Outlines nest, so the last closing tag is the one that ends the whole tree; 10 is the length
    // of that tag, which the result keeps.
    QString outline = xml.mid(from, xml.lastIndexOf(u"</outline>"_s) + 10 - from);
    outline.remove(u'\n');
    EXPECT_EQ(outline,
              u"<outline><item page=\"1\">Grupo a1</item><outline><item page=\"1\">b1</item>"
              "<item page=\"1\">b2</item></outline><item page=\"3\">Grupo Ação (2)</item>"
              "<outline><item page=\"3\">b3</item><item page=\"3\">b4</item></outline>"
              "</outline>"_s);
    // pdftotext ends each page with a form feed, so index 1 is the second page and index 2 the
    // third, where the second group starts.
    const QStringList pages = run(u"pdftotext"_s, {path(u"outline.pdf"_s), u"-"_s}).split(u'\f');
    ASSERT_GE(pages.size(), 4);
    EXPECT_FALSE(pages[1].contains(u"Ação (2)"_s));
    EXPECT_TRUE(pages[2].contains(u"Ação (2)"_s));

    // The first bookmark goes to the top of the first group header: below the 5 mm margin and
    // the 8 mm page header of the 60 mm high paper, in points from the bottom.
    QFile file(path(u"outline.pdf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary streams cannot upset the search
    // for the plain-text objects.
    const QString bytes = QString::fromLatin1(file.readAll());
    // Count -2 stands for the two inner groups, b1 and b2, with the minus sign leaving the entry
    // collapsed. The null after the height keeps the reader's current zoom.
    const QRegularExpressionMatch destination =
        QRegularExpression(u"/Title\\(Grupo a1\\)/Parent \\d+ 0 R/Next \\d+ 0 R/First \\d+ 0 "
                           "R/Last \\d+ 0 R/Count -2/Dest\\[\\d+ 0 R/XYZ 0 ([\\d.]+) null\\]"_s)
            .match(bytes);
    ASSERT_TRUE(destination.hasMatch());
    // 47 mm above the paper's foot is about 133.23 points.
    EXPECT_NEAR(destination.captured(1).toDouble(), (60.0 - 13.0) * 72.0 / 25.4, 0.01);
    // The reader opens the file with the bookmarks shown.
    EXPECT_TRUE(bytes.contains(QRegularExpression(u"/Outlines \\d+ 0 R/PageMode/UseOutlines"_s)));
}

TEST_F(PdfOutputTest, AReportWithoutPagesIsOneBlankPageAndAFailedFileIsNotLeftBehind) {
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    {
        PdfDevice empty(path(u"empty.pdf"_s));
        empty.begin({});
        empty.finish();
    }
    const QString info = run(u"pdfinfo"_s, {path(u"empty.pdf"_s)});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\n"_s))) << info.toStdString();

    PdfDevice unwritable(path(u"missing-folder/report.pdf"_s));
    try {
        unwritable.begin({});
        ADD_FAILURE() << "expected a ReportError";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(u"missing-folder/report.pdf"_s))
            << error.message().toStdString();
    }
    // The failed attempt must not have created the folder either.
    EXPECT_FALSE(QDir(path(u"missing-folder"_s)).exists());
}

// The file's bytes reach the device in blocks and, on a second core, after their page: a
// write that fails is still reported, naming the file and the reason, by the document's end.
TEST_F(PdfOutputTest, AFailedWriteIsReportedWithTheFileAndTheReason) {
    PageCache cache;
    ReportGenerator(m_report, cache).run();
    ASSERT_FALSE(cache.pages().empty());
    for (const auto where :
         {pdf::DeflateQueue::Where::CallerThread, pdf::DeflateQueue::Where::WorkerThread}) {
        // No room fails the very first block; the other sizes let the document get under way
        // before a write is refused.
        for (const qint64 room : {0, 5000, 100000}) {
            // Declared outside the try block, so the device outlives the document that writes to
            // it, also while an exception unwinds.
            FullDevice device(room);
            try {
                pdf::PdfDocument document(device, u"full.pdf"_s, {}, where);
                // Well over 100 KB.
                for (int copy = 0; copy < 300; ++copy)
                    document.addPage(cache.page(0));
                // The error may surface in the constructor, in addPage() or here, so all three
                // stand inside the try block.
                document.finish();
                ADD_FAILURE() << "no error with room for " << room << " bytes";
            } catch (const ReportError& error) {
                EXPECT_TRUE(error.message().contains(u"\"full.pdf\": No space left on device"_s))
                    << error.message().toStdString();
            }
        }
    }
}

TEST_F(PdfOutputTest, StreamsCompressedOnASecondCoreGiveTheSameFileAndLeaveNoThread) {
    PageCache cache;
    ReportGenerator(m_report, cache).run();
    ASSERT_FALSE(cache.pages().empty());
    const qsizetype threadsBefore = threadCount();
    const auto write = [&](pdf::DeflateQueue::Where where) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Both runs get the same title, subject and fixed time, so that only the thread doing the
        // compression differs.
        pdf::PdfDocument document(buffer, u"same.pdf"_s,
                                  {u"Title"_s, u"Subject"_s, QDateTime({2026, 12, 15}, {8, 0})},
                                  where);
        // Enough pages for the queue to fill and wait.
        for (int copy = 0; copy < 40; ++copy) {
            for (const Page& page : cache.pages())
                document.addPage(page);
        }
        document.finish();
        // The document still exists when the bytes are copied, so finish() must already have
        // delivered all of them.
        return buffer.data();
    };
    const QByteArray onCaller = write(pdf::DeflateQueue::Where::CallerThread);
    const QByteArray onWorker = write(pdf::DeflateQueue::Where::WorkerThread);
    // Rules out two files that are equal only because both are nearly empty.
    EXPECT_GT(onCaller.size(), 1000);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
    EXPECT_TRUE(onCaller == onWorker) << "the files differ";
    EXPECT_EQ(threadCount(), threadsBefore);

    // A document abandoned halfway (a cancelled or failed run) stops its worker too.
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        pdf::PdfDocument document(buffer, u"abandoned.pdf"_s, {},
                                  pdf::DeflateQueue::Where::WorkerThread);
        for (int copy = 0; copy < 10; ++copy)
            document.addPage(cache.page(0));
        // While the document lives, it accounts for exactly one extra thread.
        EXPECT_EQ(threadCount(), threadsBefore + 1);
    }
    // finish() was not called, so the destructor alone has to end the worker.
    EXPECT_EQ(threadCount(), threadsBefore);
}

} // namespace
