/*
 * Checks font embedding on installed Liberation fonts and on copies with altered tables. A copy is
 * a map from table tag to bytes; a case edits the map, and a reader over it hands the tables to
 * the embedding code, so no broken font files are needed. Results are judged in two ways: Qt loads
 * the subset and its outlines and advances are compared with the original's, or the sfnt directory
 * is parsed here and its checksums are recomputed. Damage must raise an error from embeddableFont,
 * while wholeFont is expected to return a file for the damaged cases that still have outlines.
 */
#include "platform/reporting/devices/pdf/TrueTypeSubset.h"

#include "platform/reporting/template/ReportError.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace korva::pdf {

namespace {

const QString Sample = u"Mapeamento Desossa ção ÃÉ 1.234,50"_s;

// Font matching may substitute another family, so the name of the font that was really loaded is
// compared. The failure is recorded without stopping, because a function that returns a value
// cannot use a fatal assertion.
QRawFont installedFont(const QString& family, bool bold = false, bool italic = false) {
    QFont font(family);
    font.setPixelSize(100);
    font.setBold(bold);
    font.setItalic(italic);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName() != family)
        ADD_FAILURE() << family.toStdString() << " is not installed (fonts-liberation)";
    return raw;
}

// A character without an id gives 0, the missing-glyph entry of a font.
quint32 glyphOf(const QRawFont& font, QChar c) {
    const QList<quint32> ids = font.glyphIndexesForString(QString(c));
    return ids.isEmpty() ? 0 : ids.first();
}

// Numbers in an sfnt file are big-endian. The cast to quint8 keeps bytes above 0x7F from being
// sign-extended over the bytes already read. Four bytes must exist from the given position.
quint32 readU32(const QByteArray& data, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 8) | quint8(data[i]);
    return value;
}

// Adds the data as 32-bit words that wrap on overflow, with zero bytes filling up the last word,
// which is how sfnt checksums are defined.
quint32 sumOf(const QByteArray& data) {
    QByteArray padded = data;
    while (padded.size() % 4 != 0)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += readU32(padded, i);
    return sum;
}

/// Checks an sfnt file's directory and checksums; returns its table tags in directory order.
QStringList checkSfnt(const QByteArray& file) {
    QStringList tags;
    // Two-byte fields are taken as the upper half of a four-byte read at their offset.
    const int count = int(readU32(file, 4) >> 16);
    const int searchRange = int(readU32(file, 6) >> 16);
    // The search fields derive from the largest power of two not above the table count. For 11
    // tables that is 8, so searchRange is 8 * 16 = 128 and rangeShift is 176 - 128 = 48.
    int power = 1;
    while (power * 2 <= count)
        power *= 2;
    EXPECT_EQ(searchRange, power * 16);
    EXPECT_EQ(int(readU32(file, 10) >> 16), count * 16 - searchRange);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * i;
        const QString tag = QString::fromLatin1(file.mid(record, 4));
        const quint32 offset = readU32(file, record + 8);
        const quint32 length = readU32(file, record + 12);
        EXPECT_EQ(offset % 4, 0u) << tag.toStdString();
        EXPECT_LE(qsizetype(offset + length), file.size()) << tag.toStdString();
        QByteArray table = file.mid(offset, length);
        // The checksum of head is taken with its adjustment field, bytes 8 to 11, set to zero,
        // because that field is filled in from the sum of the finished file.
        if (tag == u"head")
            table.replace(8, 4, QByteArray(4, '\0'));
        EXPECT_EQ(readU32(file, record + 4), sumOf(table)) << "checksum of " << tag.toStdString();
        // Tags are ordered by character code, which puts capitals first: OS/2 comes before cvt.
        EXPECT_TRUE(tags.isEmpty() || tags.last() < tag) << "directory not sorted";
        tags.append(tag);
    }
    // The adjustment is chosen so that the whole file adds up to this constant, which means it
    // must be computed after all other bytes are final.
    EXPECT_EQ(sumOf(file), 0xB1B0AFBAu) << "head checkSumAdjustment";
    return tags;
}

using Tables = std::map<std::string, QByteArray>;

// A tag the font lacks is stored with empty bytes, the same answer readerOf gives for a tag erased
// from the map.
Tables tablesOf(const QRawFont& font) {
    Tables tables;
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep",
                            "OS/2", "post", "name", "cmap"})
        tables[tag] = font.fontTable(tag);
    return tables;
}

// The reader holds a reference to the map, so the map must outlive it.
FontTableReader readerOf(const Tables& tables) {
    return [&tables](const char* tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? QByteArray() : found->second;
    };
}

EmbeddableFont embed(const Tables& tables, const QSet<quint32>& glyphs) {
    return embeddableFont(readerOf(tables), glyphs, u"Test Font"_s);
}

// Taking int lets callers write values such as 0xFF without a narrowing error where char is
// signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int value : values)
        out.append(char(value));
    return out;
}

} // namespace

TEST(TrueTypeSubsetTest, KeepsTheUsedGlyphsAndTheirComponentsOnly) {
    const QRawFont original = installedFont(u"Liberation Sans"_s);
    const QList<quint32> used = original.glyphIndexesForString(Sample);
    const EmbeddableFont font = embeddableFont(original, QSet<quint32>(used.begin(), used.end()));

    EXPECT_EQ(font.kind, EmbeddableFont::Kind::TrueType);
    EXPECT_LT(font.data.size(), original.fontTable("glyf").size() / 5);
    EXPECT_EQ(font.postScriptName, "LiberationSans");
    // Loading the subset at the original's pixel size makes paths and advances directly
    // comparable.
    const QRawFont subset(font.data, original.pixelSize());
    ASSERT_TRUE(subset.isValid());

    // "Ã" and "É" are composites in Liberation Sans: A and E are kept though the text has neither.
    QList<quint32> expected = used;
    expected << glyphOf(original, u'A') << glyphOf(original, u'E');
    // The same ids are looked up in both fonts, so the subset has to keep the original glyph
    // numbering instead of closing the gaps.
    for (const quint32 id : expected) {
        const QPainterPath before = original.pathForGlyph(id);
        const QPainterPath after = subset.pathForGlyph(id);
        EXPECT_EQ(after.elementCount(), before.elementCount()) << "glyph " << id;
        EXPECT_EQ(after.boundingRect(), before.boundingRect()) << "glyph " << id;
    }
    EXPECT_EQ(subset.advancesForGlyphIndexes(expected), original.advancesForGlyphIndexes(expected));
    // Z is not in the sample, so its outline must exist in the original and be empty in the
    // subset.
    const quint32 unused = glyphOf(original, u'Z');
    EXPECT_FALSE(original.pathForGlyph(unused).isEmpty());
    EXPECT_TRUE(subset.pathForGlyph(unused).isEmpty());
}

TEST(TrueTypeSubsetTest, DescribesTheFontForTheFontDescriptor) {
    const EmbeddableFont sans = embeddableFont(installedFont(u"Liberation Sans"_s), {});
    EXPECT_EQ(sans.unitsPerEm, 2048);
    // These metrics are in thousandths of an em, the scale of a PDF font descriptor, not in the
    // font's own units: an ascent of 1854 units gives 1854 * 1000 / 2048 = 905.
    EXPECT_NEAR(sans.ascent, 905, 1);
    EXPECT_NEAR(sans.descent, -212, 1);
    EXPECT_NEAR(sans.capHeight, 688, 2);
    EXPECT_LT(sans.boundingBox.x(), 0);
    EXPECT_GT(sans.boundingBox.height(), 1000);
    EXPECT_FALSE(sans.serif || sans.bold || sans.italic || sans.fixedPitch);

    const EmbeddableFont serif =
        embeddableFont(installedFont(u"Liberation Serif"_s, true, true), {});
    EXPECT_EQ(serif.postScriptName, "LiberationSerif-BoldItalic");
    EXPECT_TRUE(serif.serif && serif.bold && serif.italic);
    // The angle is measured counterclockwise from the vertical, so a font leaning to the right has
    // a negative one.
    EXPECT_LT(serif.italicAngle, 0);

    EXPECT_TRUE(embeddableFont(installedFont(u"Liberation Mono"_s), {}).fixedPitch);
}

TEST(TrueTypeSubsetTest, WritesASoundSfntFile) {
    const QRawFont original = installedFont(u"Liberation Sans"_s);
    // The TrueType subset carries neither cmap nor name.
    const QStringList trueType = checkSfnt(embeddableFont(original, {1, 2, 3}).data);
    EXPECT_EQ(trueType,
              (QStringList{u"OS/2"_s, u"cvt "_s, u"fpgm"_s, u"glyf"_s, u"head"_s, u"hhea"_s,
                           u"hmtx"_s, u"loca"_s, u"maxp"_s, u"post"_s, u"prep"_s}));

    // A CFF font is repackaged whole with the tables a PDF reader uses.
    Tables tables = tablesOf(original);
    // Taking out both TrueType outline tables and adding a CFF one selects the other branch. The
    // hinting tables cvt, fpgm and prep are left in the input but must not reach the output.
    tables.erase("glyf");
    tables.erase("loca");
    tables["CFF "] = QByteArray("not parsed, only carried");
    const EmbeddableFont cff = embed(tables, {1});
    EXPECT_EQ(cff.kind, EmbeddableFont::Kind::OpenTypeCff);
    EXPECT_TRUE(cff.data.startsWith("OTTO"));
    EXPECT_EQ(checkSfnt(cff.data),
              (QStringList{u"CFF "_s, u"OS/2"_s, u"cmap"_s, u"head"_s, u"hhea"_s, u"hmtx"_s,
                           u"maxp"_s, u"name"_s, u"post"_s}));
    EXPECT_TRUE(cff.data.contains("not parsed, only carried"));
}

TEST(TrueTypeSubsetTest, ReportsDamagedFonts) {
    const Tables real = tablesOf(installedFont(u"Liberation Sans"_s));
    /// A one-glyph font with short loca offsets whose only glyph is `glyph`.
    auto oneGlyph = [](Tables& tables, const QByteArray& glyph) {
        tables["head"][50] = 0;
        tables["head"][51] = 0;
        // The glyph count in maxp and the metric count in hhea are both lowered to one, to agree
        // with the two loca entries written below.
        tables["maxp"].replace(4, 2, bytes({0, 1}));
        tables["hhea"].replace(34, 2, bytes({0, 1}));
        // Short offsets are stored as half the byte position, so a 16-byte glyph is written as 0
        // and 8. The glyph must therefore have an even length of at most 510 bytes.
        tables["loca"] = bytes({0, 0, 0, char(glyph.size() / 2)});
        tables["glyf"] = glyph;
    };
    // A contour count of -1 marks a composite glyph; the eight zero bytes after it are its
    // bounding box.
    const QByteArray compositeHeader = bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        const char* name;
        std::function<void(Tables&)> damage;
        const char* message;
    } cases[] = {
        {"no outlines", [](Tables& t) { t.erase("glyf"); }, "neither TrueType (glyf) nor CFF"},
        {"no hmtx", [](Tables& t) { t.erase("hmtx"); }, "no 'hmtx' table"},
        {"no glyphs",
         [](Tables& t) {
             t["maxp"].replace(4, 2, bytes({0, 0}));
         },
         "the font has no glyphs"},
        {"short head", [](Tables& t) { t["head"].truncate(40); }, "'head' table is damaged"},
        {"zero units per em",
         [](Tables& t) {
             t["head"].replace(18, 2, bytes({0, 0}));
         },
         "0 units per em"},
        {"short loca", [](Tables& t) { t["loca"].truncate(100); }, "'loca' table is damaged"},
        {"glyph past glyf", [](Tables& t) { t["glyf"].truncate(10); },
         "lies outside the 'glyf' table"},
        {"name records past the table", [](Tables& t) { t["name"].truncate(30); },
         "'name' table is damaged"},
        {"component the font lacks",
         [&oneGlyph, &compositeHeader](Tables& t) {
             // The component record holds zero flags, glyph id 7 and two one-byte offsets, while
             // the font has glyph 0 only.
             oneGlyph(t, compositeHeader + bytes({0, 0, 0, 7, 0, 0}));
         },
         "built from glyph 7"},
        {"composite cut short",
         [&oneGlyph, &compositeHeader](Tables& t) {
             // The flags 0x0020 announce a further component, but the data ends before even the
             // first component's glyph id.
             oneGlyph(t, compositeHeader + bytes({0, 0x20}));
         },
         "'glyf' table is damaged"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Tables tables = real;
        test.damage(tables);
        try {
            embed(tables, {0, 1, 2});
            // Reached only when embed returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(test.message)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(u"\"Test Font\""_s));
        }
    }
}

TEST(TrueTypeSubsetTest, AFontThatCannotBeSubsetIsEmbeddedWholeOrNotAtAll) {
    const Tables real = tablesOf(installedFont(u"Liberation Sans"_s));
    const struct {
        const char* name;
        std::function<void(Tables&)> damage;
        bool embedded;
    } cases[] = {
        {"no glyphs",
         [](Tables& t) {
             t["maxp"].replace(4, 2, bytes({0, 0}));
         },
         true},
        {"short loca", [](Tables& t) { t["loca"].truncate(100); }, true},
        {"short head", [](Tables& t) { t["head"].truncate(40); }, true},
        {"no outlines", [](Tables& t) { t.erase("glyf"); }, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Tables tables = real;
        test.damage(tables);
        // Missing outlines are reported here by empty data, where embeddableFont throws.
        const EmbeddableFont whole = wholeFont(readerOf(tables), u"Test Font"_s);
        EXPECT_EQ(!whole.data.isEmpty(), test.embedded);
        if (!test.embedded)
            continue;
        EXPECT_EQ(whole.kind, EmbeddableFont::Kind::TrueType);
        // A head too short to carry the file's checksum adjustment is left out.
        const bool soundHead = tables["head"].size() >= 54;
        const QStringList tags =
            soundHead ? checkSfnt(whole.data) : QStringList{u"glyf"_s, u"loca"_s};
        // The glyphs go unchanged, so the ids a page shows still name them.
        EXPECT_TRUE(tags.contains(u"glyf"_s) && tags.contains(u"loca"_s));
        EXPECT_TRUE(whole.data.contains(tables["glyf"].left(4096)));
    }
}

} // namespace korva::pdf
