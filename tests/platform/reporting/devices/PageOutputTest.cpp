#include "ReportFixtures.h"
#include "ReportPages.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/ProductVersion.h"
#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/devices/archive/IndexedPageArchive.h"
#include "platform/reporting/devices/archive/PageArchiveReader.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/page/FontResolver.h"
#include "platform/reporting/page/PageCache.h"
#include "platform/reporting/page/PagePainter.h"
#include "platform/reporting/template/ReportError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

class PageOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        ASSERT_TRUE(m_dir.isValid());
        m_rows = groupedRows({{"a1", "b1", "n1", 1.5},
                              {"a1", "b1", "n2", 1234.5},
                              {"a1", "b2", "n3", -2},
                              {"a2", "b3", "n4", 3},
                              {"a2", "b3", "n5", 4},
                              {"a2", "b3", "n6", 5}});
        m_report.setPipeline(u"rows"_s, &m_rows);
        QImage logo(20, 14, QImage::Format_RGB32);
        logo.fill(Qt::red);
        m_report.element(u"logo"_s).setPicture(logo);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString file() const { return path(u"run.kpa"_s); }
    bool writeFile(const QString& name, const QByteArray& content) const {
        QFile written(path(name));
        return written.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               written.write(content) == content.size();
    }

    int print(const QString& type, const QString& file, const RunInfo& info = {}) {
        auto device = DeviceRegistry::standard().create(type, {file, 50});
        return printReport(m_report, *device, info);
    }

    QTemporaryDir m_dir;
    MemoryPipeline m_rows;
    ReportInstance m_report{loadFixture(u"grouped.json"_s)};
};

TEST_F(PageOutputTest, ArchiveReadsBackTheSamePagesAndTheRunDetails) {
    RunInfo info;
    info.reportName = u"Mapeamento Desossa"_s;
    info.parameters = {{u"Linha"_s, u"1 - Desossa"_s}, {u"Família"_s, u"<Todas>"_s}};
    info.database = u"sqlite:/tmp/plant.db"_s;
    info.user = u"ANA"_s;
    info.runTime = 45366.5;

    PageCache generated;
    {
        ReportInstance again(loadFixture(u"grouped.json"_s));
        again.setPipeline(u"rows"_s, &m_rows);
        again.element(u"logo"_s).setPicture(m_report.element(u"logo"_s).picture());
        ReportGenerator(again, generated).run();
    }
    const int pages = print(u"Archive"_s, path(u"run.kpa"_s), info);

    const ArchivedReport archived = PageArchiveReader::read(path(u"run.kpa"_s));

    ASSERT_EQ(pages, 3);
    ASSERT_EQ(archived.pages.size(), generated.size());
    for (std::size_t i = 0; i < archived.pages.size(); ++i)
        EXPECT_TRUE(samePages(archived.pages[i], generated.page(i))) << "page " << i + 1;
    std::size_t entries = 0;
    for (std::size_t i = 0; i < archived.pages.size(); ++i) {
        EXPECT_EQ(archived.pages[i].outline(), generated.page(i).outline()) << "page " << i + 1;
        entries += archived.pages[i].outline().size();
    }
    EXPECT_EQ(entries, 5u); // a1, b1, b2, a2, b3
    RunInfo expected = info;
    expected.documentName = u"Grouped"_s;
    expected.writtenBy = productVersion();
    EXPECT_EQ(archived.run, expected);
    bool hasImage = false;
    archived.pages[0].forEachItem([&](const PageItem& item) {
        hasImage = hasImage || (item.kind == PageItem::Kind::Image &&
                                item.image->pixelColor(1, 1) == QColor(Qt::red));
    });
    EXPECT_TRUE(hasImage);
}

TEST_F(PageOutputTest, AnArchiveOfThePreviousFormatStillOpens) {
    // Written by the format before outlines: three pages of the grouped report, logo included.
    const ArchivedReport archived = PageArchiveReader::read(fixture(u"grouped-version-2.kpa"_s));

    ASSERT_EQ(archived.pages.size(), 3u);
    EXPECT_EQ(archived.pages[2].number(), 3);
    EXPECT_TRUE(findText(archived.pages[0], u"1.234,50"_s));
    EXPECT_TRUE(findText(archived.pages[2], u"Page 3"_s));
    for (const Page& page : archived.pages)
        EXPECT_TRUE(page.outline().empty());
}

/// The bytes of an archive of one page of the grouped report that carries this outline entry.
QByteArray archiveWithOutlineEntry(ReportInstance& report, const OutlineEntry& entry) {
    PageCache pages;
    ReportGenerator(report, pages).run();
    Page page = pages.page(0);
    page.addOutlineEntry(entry);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"outline.kpa"_s);
    PageArchiveWriter writer(file);
    writer.begin({});
    writer.addPage(std::move(page));
    writer.finish();
    QFile written(file);
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

TEST_F(PageOutputTest, DamagedArchivesAreRefusedWithAReason) {
    print(u"Archive"_s, path(u"good.kpa"_s));
    QFile good(path(u"good.kpa"_s));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // An entry's text whose length says it runs past its page record.
    QByteArray longText = archiveWithOutlineEntry(m_report, {0, u"Grupo ZZ"_s, 500});
    const QByteArray text = QByteArray("G\0r\0u\0p\0o\0 \0Z\0Z\0", 16);
    const qsizetype textAt = longText.lastIndexOf(text);
    ASSERT_GT(textAt, 4);
    longText.replace(textAt - 4, 4, QByteArray("\x00\x00\x01\x00", 4));

    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"cut short", bytes.left(bytes.size() - 9), "cut short"},
        {"not an archive", QByteArray("%PDF-1.4 and more bytes"), "not a page archive"},
        {"newer version", bytes.left(8) + QByteArray("\x09\x00", 2) + bytes.mid(10),
         "newer version"},
        {"outline text past its record", longText, "a page in it is damaged"},
        {"outline nested too deep", archiveWithOutlineEntry(m_report, {40, u"x"_s, 500}),
         "outline entry in it is damaged"},
        {"outline entry below its paper", archiveWithOutlineEntry(m_report, {0, u"x"_s, 6001}),
         "outline entry in it is damaged"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(u"damaged.kpa"_s, c.content));
        try {
            PageArchiveReader::read(path(u"damaged.kpa"_s));
            ADD_FAILURE() << c.name << ": expected a ReportError";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason)))
                << c.name << ": " << error.message().toStdString();
        }
    }
}

TEST_F(PageOutputTest, HostileArchivesAreRefusedBeforeAnyPageIsDrawn) {
    // Each names what it does wrong: a slot index that wraps 32 bits, a record length of 2 GiB,
    // a band placed where y overflows, an image that claims ten gigapixels.
    const QDir corpus(QStringLiteral(KORVA_ARCHIVE_CORPUS));
    const QStringList hostile = corpus.entryList({u"regress-*.kpa"_s}, QDir::Files);
    ASSERT_GE(hostile.size(), 8);
    for (const QString& name : hostile) {
        try {
            PageArchiveReader::read(corpus.filePath(name));
            ADD_FAILURE() << name.toStdString() << ": read";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().startsWith(u"Cannot read the page archive \""_s +
                                                   corpus.filePath(name) + u"\": "_s))
                << error.message().toStdString();
        }
    }
    for (const QString& name : corpus.entryList({u"sound*.kpa"_s}, QDir::Files)) {
        const ArchivedReport sound = PageArchiveReader::read(corpus.filePath(name));
        EXPECT_EQ(sound.pages.size(), 1u) << name.toStdString();
    }
}

TEST_F(PageOutputTest, PagesReadThroughTheIndexInAnyOrderAreThePagesWritten) {
    RunInfo info;
    info.reportName = u"Mapeamento Desossa"_s;
    ASSERT_EQ(print(u"Archive"_s, file(), info), 3);
    const ArchivedReport whole = PageArchiveReader::read(file());
    const std::unique_ptr<IndexedPageArchive> indexed = IndexedPageArchive::open(file());
    ASSERT_NE(indexed, nullptr);
    ASSERT_EQ(indexed->pageCount(), 3);
    EXPECT_EQ(indexed->run(), whole.run);
    EXPECT_EQ(indexed->run().reportName, u"Mapeamento Desossa"_s);
    const std::vector<Page> generated = generate(m_report);
    for (const int page : {2, 0, 1, 2}) {
        const Page read = indexed->page(page);
        const Page& made = generated[static_cast<std::size_t>(page)];
        EXPECT_EQ(pageTexts(read), pageTexts(made)) << "page " << page + 1;
        EXPECT_TRUE(samePages(read, made)) << "page " << page + 1;
        EXPECT_EQ(read.outline(), made.outline()) << "page " << page + 1;
    }
    EXPECT_TRUE(findText(indexed->page(0), u"1.234,50"_s));

    // An archive of the format before the index is read whole, as before.
    EXPECT_EQ(IndexedPageArchive::open(fixture(u"grouped-version-2.kpa"_s)), nullptr);
}

TEST_F(PageOutputTest, ADamagedIndexIsRefusedWithOneMessageNamingTheFile) {
    print(u"Archive"_s, file());
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const qsizetype size = bytes.size();
    const auto indexAt =
        static_cast<qsizetype>(qFromLittleEndian<quint64>(bytes.constData() + size - 8));
    const qsizetype countAt = indexAt + 5;
    const qsizetype firstPageAt = countAt + 4;
    const auto patched = [&bytes](qsizetype at, auto value) {
        QByteArray copy = bytes;
        qToLittleEndian(value, copy.data() + at);
        return copy;
    };
    const auto firstPage = qFromLittleEndian<quint64>(bytes.constData() + firstPageAt);
    const auto secondPage = qFromLittleEndian<quint64>(bytes.constData() + firstPageAt + 12);

    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"index past the end", patched(size - 8, quint64{1} << 62), "outside the file"},
        {"index offset at the run record", patched(size - 8, quint64{10}), "no page index"},
        {"four billion pages", patched(countAt, quint32{0xFFFFFFFF}), "more than it holds"},
        {"page past the index", patched(firstPageAt, quint64(indexAt + 100)), "page 1"},
        {"pages out of order", patched(firstPageAt + 12, firstPage), "page 2"},
        {"page at the run record", patched(firstPageAt, quint64{10}), "page 1"},
        {"page count of the end record", patched(size - 12, quint32{7}), "lists 3 pages"},
        {"second page inside a record", patched(firstPageAt + 12, secondPage - 1), ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(u"damaged.kpa"_s, c.content));
        try {
            const auto archive = IndexedPageArchive::open(path(u"damaged.kpa"_s));
            for (int page = 0; page < archive->pageCount(); ++page)
                static_cast<void>(archive->page(page));
            ADD_FAILURE() << c.name << ": expected a ReportError";
        } catch (const ReportError& error) {
            const QString message = error.message();
            EXPECT_TRUE(message.startsWith(u"Cannot read the page archive \""_s +
                                           path(u"damaged.kpa"_s) + u"\": "_s) &&
                        message.contains(QLatin1String(c.reason)) && !message.contains(u'\n'))
                << c.name << ": " << message.toStdString();
        }
        // Read whole, the same file is refused too.
        EXPECT_THROW(PageArchiveReader::read(path(u"damaged.kpa"_s)), ReportError) << c.name;
    }
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(PageOutputTest, PdfKeepsTextAsTextInAnEmbeddedFont) {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(print(u"PDF"_s, path(u"report.pdf"_s)), 3);

    const QString text = run(u"pdftotext"_s, {u"-layout"_s, path(u"report.pdf"_s), u"-"_s});
    for (const QString& expected :
         {u"Header"_s, u"Page 1"_s, u"Page 3"_s, u"1.234,50"_s, u"Total A"_s, u"-2,00"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n"
                                             << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 3);

    const QString fonts = run(u"pdffonts"_s, {path(u"report.pdf"_s)});
    EXPECT_TRUE(fonts.contains(u"LiberationSans"_s)) << fonts.toStdString();
    // Columns emb, sub, uni, object, generation end every font line.
    const QRegularExpression fontLine(u"\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"_s);
    for (const QString& line : fonts.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = fontLine.match(line);
        if (match.hasMatch()) {
            EXPECT_EQ(match.captured(1), u"yes"_s) << "not embedded: " << line.toStdString();
        }
    }
}

TEST_F(PageOutputTest, PngWritesOneImagePerPageAtTheChosenResolution) {
    ASSERT_EQ(print(u"PNG"_s, path(u"page.png"_s)), 3);

    for (int i = 1; i <= 3; ++i) {
        const QImage image(path(u"page-%1.png"_s.arg(i)));
        ASSERT_FALSE(image.isNull()) << "page " << i;
        EXPECT_EQ(image.size(), QSize(197, 118)); // 100 x 60 mm at 50 dpi
    }
    // The page footer's rule crosses the page 10 mm above its bottom edge.
    const QImage first(path(u"page-1.png"_s));
    EXPECT_LT(qGray(first.pixel(100, qRound(50.0 / 25.4 * 50.0))), 200);
}

TEST_F(PageOutputTest, TextIsDrawnAtItsPaperSizeWhateverTheDeviceResolution) {
    PageCache pages;
    ReportGenerator(m_report, pages).run();
    const PageItem header = *findText(pages.page(0), u"Header"_s);
    const double dotsPerMm = 8.0; // a zoomed view: not the image's own 72 dpi

    QImage image(800, 480, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter(dotsPerMm).paint(painter, pages.page(0));
    }
    // "Header" is the only ink in its row band left of the logo.
    const double measured = findText(pages.page(0), u"Header"_s)->box.left() +
                            TextMeasure().widthMm(0, *header.font, u"Header"_s);
    int rightmost = 0;
    const int row = qRound((header.box.top() + 2.0) * dotsPerMm);
    for (int x = 0; x < qRound(45.0 * dotsPerMm); ++x) {
        for (int y = row - 8; y <= row + 8; ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = x;
        }
    }
    EXPECT_NEAR(rightmost / dotsPerMm, measured, 0.5);
}

TEST_F(PageOutputTest, UnknownDeviceTypeIsNamed) {
    EXPECT_THROW(DeviceRegistry::standard().create(u"Fax"_s, {}), ReportError);
}

} // namespace
