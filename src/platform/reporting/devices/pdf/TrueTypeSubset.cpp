/*
 * Builds the font file a PDF embeds, with the metrics its descriptor needs, from the tables a
 * reader function supplies. embeddableFont() cuts glyf outlines down to the wanted glyphs and
 * repackages CFF fonts uncut; a missing or damaged table it needs ends in a ReportError.
 * wholeFont() never cuts and settles for default metrics when a table is damaged. Reads go through
 * FontTable, which checks bounds, and both paths end in sfnt(), which lays out the tables and sets
 * the checksums. Glyph ids stay those of the source font throughout.
 */
#include "TrueTypeSubset.h"

#include "platform/reporting/template/ReportError.h"

#include <QRawFont>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace korva::pdf {

namespace {

// The first four bytes of an sfnt file tell which outlines it holds: these for glyf, the next for
// CFF.
constexpr quint32 TrueTypeVersion = 0x00010000;
constexpr quint32 CffVersion = 0x4F54544F; // "OTTO"
constexpr quint32 HeadMagic = 0x5F0F3CF5;
/// What a whole font file sums to once head's checkSumAdjustment is set.
constexpr quint32 FileChecksum = 0xB1B0AFBA;
// The fixed part of each table in bytes. Checking it once up front covers the reads at fixed
// offsets that follow.
constexpr qsizetype HeadSize = 54;
constexpr qsizetype HheaSize = 36;
constexpr qsizetype PostHeaderSize = 32;

QString cannotEmbed(const QString& fontName) {
    return u"The font \"%1\" cannot be embedded in the PDF: "_s.arg(fontName);
}

void putU16(QByteArray& out, quint32 value) {
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void putU32(QByteArray& out, quint32 value) {
    putU16(out, value >> 16);
    putU16(out, value & 0xFFFF);
}

// Overwrites bytes in place and checks nothing: the caller makes sure that both lie inside `out`.
void setU16(QByteArray& out, qsizetype offset, quint32 value) {
    out[offset] = char((value >> 8) & 0xFF);
    out[offset + 1] = char(value & 0xFF);
}

void setU32(QByteArray& out, qsizetype offset, quint32 value) {
    setU16(out, offset, value >> 16);
    setU16(out, offset + 2, value & 0xFFFF);
}

void padTo4(QByteArray& out) {
    while (out.size() % 4 != 0)
        out.append('\0');
}

/// The sum of a table read as big-endian 32-bit words, the last one padded with zeros.
quint32 checksum(const QByteArray& data) {
    // Unsigned, so the sum wraps at 32 bits, as sfnt checksums are defined to.
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype j = i; j < i + 4; ++j)
            word = (word << 8) | (j < data.size() ? quint8(data[j]) : 0u);
        sum += word;
    }
    return sum;
}

/// One table of a font with bounds-checked big-endian reads. The font comes from the user's
/// machine, so a read past the end of a table is reported as a damaged font, never made.
class FontTable {
public:
    // Four characters of the tag are read whatever it holds, so short tags need their trailing
    // space, as in "cvt ".
    FontTable(const QString& fontName, const char* tag, QByteArray data)
        : m_fontName(fontName)
        , m_tag(QString::fromLatin1(tag, 4))
        , m_data(std::move(data)) {}

    const QByteArray& data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }
    bool isEmpty() const { return m_data.isEmpty(); }

    void require(qsizetype offset, qsizetype length) const {
        // Subtracting from the size avoids the overflow that offset + length could run into. In a
        // table of 54 bytes, 4 bytes at 50 pass and at 51 fail; a length beyond the size makes the
        // right side negative, so no offset passes.
        if (offset < 0 || length < 0 || offset > m_data.size() - length)
            fail(u"%1 bytes at offset %2 lie past its end at %3"_s.arg(length).arg(offset).arg(
                m_data.size()));
    }
    quint16 u16(qsizetype offset) const {
        require(offset, 2);
        return quint16(quint8(m_data[offset]) << 8 | quint8(m_data[offset + 1]));
    }
    qint16 i16(qsizetype offset) const { return qint16(u16(offset)); }
    quint32 u32(qsizetype offset) const {
        return quint32(u16(offset)) << 16 | quint32(u16(offset + 2));
    }
    QByteArray bytes(qsizetype offset, qsizetype length) const {
        require(offset, length);
        return m_data.mid(offset, length);
    }

    [[noreturn]] void fail(const QString& problem) const {
        throw ReportError(cannotEmbed(m_fontName) +
                          u"its '%1' table is damaged (%2)."_s.arg(m_tag, problem));
    }

private:
    QString m_fontName;
    QString m_tag;
    QByteArray m_data;
};

/// Reads the tables of one font, naming it in every error.
class FontTables {
public:
    FontTables(const FontTableReader& reader, const QString& fontName)
        : m_reader(reader)
        , m_fontName(fontName) {}

    const QString& fontName() const { return m_fontName; }
    // A table the font lacks comes back empty rather than as an error. Nothing is cached: each
    // call asks the reader again.
    FontTable optional(const char* tag) const { return FontTable(m_fontName, tag, m_reader(tag)); }
    FontTable required(const char* tag) const {
        FontTable table = optional(tag);
        if (table.isEmpty())
            throw ReportError(cannotEmbed(m_fontName) +
                              u"it has no '%1' table."_s.arg(QString::fromLatin1(tag, 4)));
        return table;
    }

private:
    // Held by reference, so the reader has to outlive this object. The readers made by tablesOf()
    // do, as temporaries last until the call they are passed to returns.
    const FontTableReader& m_reader;
    QString m_fontName;
};

/// Keeps what a PostScript name inside a PDF name may carry: printable ASCII but delimiters.
QByteArray pdfNameChars(const QString& text) {
    QByteArray name;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && !QByteArrayView("()<>[]{}/%#").contains(char(u)))
            name.append(char(u));
    }
    return name;
}

/// The PostScript name (name ID 6) from the name table, else the font name without spaces.
QByteArray postScriptName(const FontTable& name, const QString& fontName) {
    if (!name.isEmpty()) {
        const quint16 count = name.u16(2);
        const quint16 storage = name.u16(4);
        name.require(6, qsizetype(count) * 12);
        // Records are 12 bytes: platform at 0, name ID at 6, length at 8 and the text's offset at
        // 10, counted from `storage` and not from the start of the table.
        for (qsizetype record = 6; record < 6 + qsizetype(count) * 12; record += 12) {
            if (name.u16(record + 6) != 6)
                continue;
            const quint16 platform = name.u16(record);
            const QByteArray raw =
                name.bytes(qsizetype(storage) + name.u16(record + 10), name.u16(record + 8));
            // Stays empty for other platforms, whose encoding is not read; the search then goes on
            // with the next record.
            QString text;
            if (platform == 1) { // Macintosh: one byte a character
                text = QString::fromLatin1(raw);
            } else if (platform == 0 || platform == 3) { // Unicode, Windows: UTF-16BE
                for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
                    text.append(QChar(char16_t(quint8(raw[i]) << 8 | quint8(raw[i + 1]))));
            }
            // A name with no usable character does not end the search either.
            const QByteArray cleaned = pdfNameChars(text);
            if (!cleaned.isEmpty())
                return cleaned;
        }
    }
    return pdfNameChars(fontName);
}

bool serifFromOs2(const FontTable& os2) {
    // The high byte is the family class, the low one a subclass: 0x0802 gives 8, no serif class.
    // Class 0 means unclassified, and PANOSE decides.
    const int familyClass = os2.u16(30) >> 8;
    if (familyClass != 0)
        return (familyClass >= 1 && familyClass <= 5) || familyClass == 7;
    // PANOSE: Latin text (2) with a serif style of cove to triangle (2..10), not a sans (11+).
    const quint16 panose = os2.u16(32);
    const int serifStyle = panose & 0xFF;
    return (panose >> 8) == 2 && serifStyle >= 2 && serifStyle <= 10;
}

/// Fills the FontDescriptor values of `font` from head, hhea, OS/2 and post.
void readMetrics(EmbeddableFont& font, const FontTables& tables, const FontTable& head) {
    const FontTable hhea = tables.required("hhea");
    hhea.require(0, HheaSize);
    font.unitsPerEm = head.u16(18);
    // The range the TrueType format allows; it also keeps the division below away from zero.
    if (font.unitsPerEm < 16 || font.unitsPerEm > 16384)
        head.fail(u"%1 units per em"_s.arg(font.unitsPerEm));
    // Descriptor values are in thousandths of an em: at 2048 units per em, an ascent of 1900
    // becomes about 927.7.
    const double scale = 1000.0 / font.unitsPerEm;
    const int xMin = head.i16(36), yMin = head.i16(38), xMax = head.i16(40), yMax = head.i16(42);
    // Font coordinates grow upwards, so the rectangle's top() is yMin, the lower edge.
    font.boundingBox =
        QRectF(xMin * scale, yMin * scale, (xMax - xMin) * scale, (yMax - yMin) * scale);
    font.ascent = hhea.i16(4) * scale;
    font.descent = hhea.i16(6) * scale;
    // A stand-by for fonts whose OS/2 table gives no cap height.
    font.capHeight = font.ascent;
    const quint16 macStyle = head.u16(44);
    font.bold = macStyle & 0x1;
    font.italic = macStyle & 0x2;

    // Apple's early version 0 OS/2 tables end at 68 bytes; only what every version has is read.
    if (const FontTable os2 = tables.optional("OS/2"); !os2.isEmpty()) {
        const quint16 version = os2.u16(0);
        const quint16 fsSelection = os2.u16(62);
        // Bold and italic are collected from several tables, and a later one can set them but not
        // clear them: fonts often fill in just some of these flags.
        font.italic = font.italic || (fsSelection & 0x1);
        font.bold = font.bold || (fsSelection & 0x20) || os2.u16(4) >= 600;
        font.serif = serifFromOs2(os2);
        // The cap height exists from version 2 on. The size is checked here so that a table cut
        // short keeps the ascent instead of failing the font.
        if (version >= 2 && os2.size() >= 90 && os2.i16(88) > 0)
            font.capHeight = os2.i16(88) * scale;
    }
    if (const FontTable post = tables.optional("post"); !post.isEmpty()) {
        post.require(0, PostHeaderSize);
        // A signed 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
        font.italicAngle = qint32(post.u32(4)) / 65536.0;
        font.fixedPitch = post.u32(12) != 0;
        font.italic = font.italic || font.italicAngle != 0;
    }
}

/// The glyphs of a glyf/loca pair, each checked to lie inside glyf.
class GlyphTable {
public:
    GlyphTable(const FontTables& tables, const FontTable& head, FontTable glyf)
        : m_loca(tables.required("loca"))
        , m_glyf(std::move(glyf))
        , m_fontName(tables.fontName()) {
        const FontTable maxp = tables.required("maxp");
        m_glyphCount = maxp.u16(4);
        // Glyph 0, the missing-glyph box, is always kept: a font without it has no outlines.
        if (m_glyphCount == 0)
            maxp.fail(u"the font has no glyphs"_s);
        const qint16 format = head.i16(50);
        if (format != 0 && format != 1)
            head.fail(u"unknown glyph index format %1"_s.arg(format));
        m_longOffsets = format == 1;
        // loca holds one entry more than there are glyphs, so the last glyph too finds its end in
        // the entry after it.
        m_loca.require(0, (qsizetype(m_glyphCount) + 1) * (m_longOffsets ? 4 : 2));
    }

    int glyphCount() const { return m_glyphCount; }

    QByteArray glyph(int id) const {
        // Equal offsets mean a glyph without an outline, such as a space, and give an empty array.
        const qsizetype start = offset(id), end = offset(id + 1);
        if (end < start || end > m_glyf.size())
            m_loca.fail(u"glyph %1 lies outside the 'glyf' table"_s.arg(id));
        return m_glyf.bytes(start, end - start);
    }

    /// The glyphs a composite glyph is built from; none for a simple or empty glyph.
    std::vector<int> components(int id) const {
        // Wrapping the glyph in a table of its own keeps reads from running on into the next
        // glyph's data.
        const FontTable data(m_fontName, "glyf", glyph(id));
        std::vector<int> found;
        // The first value counts contours; a negative one marks a composite glyph.
        if (data.isEmpty() || data.i16(0) >= 0)
            return found;
        constexpr quint16 ArgsAreWords = 0x0001, HaveScale = 0x0008, MoreComponents = 0x0020,
                          HaveXYScale = 0x0040, HaveTwoByTwo = 0x0080;
        // Skips the contour count and the four bounding box values, two bytes each.
        qsizetype at = 10;
        quint16 flags = 0;
        do {
            flags = data.u16(at);
            const int component = data.u16(at + 2);
            // Checked here because subsetTrueType() uses the component as an index without a
            // further check.
            if (component >= m_glyphCount)
                data.fail(
                    u"glyph %1 is built from glyph %2, which the font does not have"_s.arg(id).arg(
                        component));
            found.push_back(component);
            // Steps over flags, glyph id, arguments and transform: word arguments with a single
            // scale take 4 + 4 + 2 = 10 bytes. `at` grows on each pass and reads are checked, so
            // data that keeps promising more components ends in an error, not an endless loop.
            at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
            if (flags & HaveScale)
                at += 2;
            else if (flags & HaveXYScale)
                at += 4;
            else if (flags & HaveTwoByTwo)
                at += 8;
        } while (flags & MoreComponents);
        return found;
    }

private:
    qsizetype offset(int id) const {
        // Short offsets are stored halved: 150 stands for byte 300.
        return m_longOffsets ? qsizetype(m_loca.u32(qsizetype(id) * 4))
                             : qsizetype(m_loca.u16(qsizetype(id) * 2)) * 2;
    }

    FontTable m_loca;
    FontTable m_glyf;
    QString m_fontName;
    int m_glyphCount = 0;
    bool m_longOffsets = false;
};

// The tag is not owned and has to point to at least four characters that outlive the table; the
// callers pass literals.
struct OutputTable {
    const char* tag;
    QByteArray data;
};

/// Writes an sfnt file: table directory sorted by tag, each table 4-byte aligned with its
/// checksum, and head's checkSumAdjustment set so that the whole file sums to the magic value.
QByteArray sfnt(quint32 version, std::vector<OutputTable> tables) {
    // Compared as bytes, which puts capitals first: "OS/2" comes before "cvt ".
    std::sort(tables.begin(), tables.end(), [](const OutputTable& a, const OutputTable& b) {
        return std::memcmp(a.tag, b.tag, 4) < 0;
    });
    const auto count = quint32(tables.size());
    // The directory's binary search fields, from the largest power of two not above the count. Ten
    // tables give a selector of 3, a range of 8 * 16 = 128 and a remainder of 160 - 128 = 32.
    quint32 entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const quint32 searchRange = (1u << entrySelector) * 16;

    QByteArray out;
    putU32(out, version);
    putU16(out, count);
    putU16(out, searchRange);
    putU16(out, entrySelector);
    putU16(out, count * 16 - searchRange);
    // Tables start after the 12-byte header and 16 bytes of directory per table: at 172 for ten
    // tables.
    auto offset = quint32(12 + 16 * count);
    qsizetype headOffset = -1;
    for (OutputTable& table : tables) {
        if (std::memcmp(table.tag, "head", 4) == 0) {
            // Needs a head of at least 12 bytes, which both callers see to. The source font's old
            // adjustment would otherwise spoil head's own checksum and the file's.
            setU32(table.data, 8, 0); // the adjustment is summed as zero
            headOffset = offset;
        }
        out.append(table.tag, 4);
        putU32(out, checksum(table.data));
        putU32(out, offset);
        putU32(out, quint32(table.data.size()));
        // Rounds up to 4, 54 to 56 for instance, and has to agree with padTo4() in the loop below,
        // or the directory would point beside the tables.
        offset += quint32((table.data.size() + 3) / 4 * 4);
    }
    for (const OutputTable& table : tables) {
        out.append(table.data);
        padTo4(out);
    }
    // The field was zero in the sum and lies on a 4-byte boundary, so writing the difference there
    // raises the sum to exactly FileChecksum.
    if (headOffset >= 0)
        setU32(out, headOffset + 8, FileChecksum - checksum(out));
    return out;
}

/// The glyf font cut down to `wanted`, their components and glyph 0, with glyph ids unchanged.
QByteArray subsetTrueType(const FontTables& tables, const FontTable& head, FontTable glyf,
                          const QSet<quint32>& wanted) {
    const GlyphTable glyphs(tables, head, std::move(glyf));
    const int count = glyphs.glyphCount();
    std::vector<bool> kept(std::size_t(count), false);
    std::vector<int> pending{0};
    // Ids the font does not have are passed over without an error.
    for (const quint32 id : wanted) {
        if (id < quint32(count))
            pending.push_back(int(id));
    }
    // A worklist of glyphs to keep: components are added as they are found, so composites built
    // from composites are followed to the end. The kept check expands a glyph once at most, which
    // also stops composites that refer to each other in a circle.
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        if (kept[std::size_t(id)])
            continue;
        kept[std::size_t(id)] = true;
        for (const int component : glyphs.components(id))
            pending.push_back(component);
    }

    QByteArray glyf2;
    std::vector<quint32> offsets;
    offsets.reserve(std::size_t(count) + 1);
    // Glyphs left out still get an offset, equal to the next one, and so become empty while later
    // ids stay put. With glyphs 0 and 2 kept at 30 and 12 bytes, the offsets are 0, 32, 32 and 44.
    for (int id = 0; id < count; ++id) {
        offsets.push_back(quint32(glyf2.size()));
        if (kept[std::size_t(id)]) {
            glyf2.append(glyphs.glyph(id));
            padTo4(glyf2); // also keeps every offset even, as short offsets need
        }
    }
    offsets.push_back(quint32(glyf2.size()));
    // Halved offsets fit 16 bits up to 131070 bytes of outlines; beyond that, loca needs the long
    // form.
    const bool shortOffsets = glyf2.size() / 2 <= 0xFFFF;
    QByteArray loca;
    for (const quint32 offset : offsets) {
        if (shortOffsets)
            putU16(loca, offset / 2);
        else
            putU32(loca, offset);
    }

    QByteArray head2 = head.data();
    // The source font may have used the other form, so head has to state the one written here.
    setU16(head2, 50, shortOffsets ? 0 : 1);
    const FontTable hhea = tables.required("hhea");
    const FontTable hmtx = tables.required("hmtx");
    // The first glyphs have an advance and a bearing, 4 bytes, and the rest a 2-byte bearing
    // alone: 300 glyphs with 290 long entries take 1160 + 20 bytes. hmtx is copied whole, which
    // works because the ids are unchanged.
    const int longMetrics = hhea.u16(34);
    if (longMetrics < 1 || longMetrics > count)
        hhea.fail(u"%1 horizontal metrics for %2 glyphs"_s.arg(longMetrics).arg(count));
    hmtx.require(0, qsizetype(longMetrics) * 4 + qsizetype(count - longMetrics) * 2);

    // cmap and name are not carried over, as page strings pick glyphs by id.
    std::vector<OutputTable> out{
        {"head", head2},       {"hhea", hhea.data()}, {"maxp", tables.required("maxp").data()},
        {"hmtx", hmtx.data()}, {"loca", loca},        {"glyf", glyf2}};
    // The hinting programs stay: the kept glyphs' instructions call into them.
    for (const char* tag : {"cvt ", "fpgm", "prep", "OS/2"}) {
        if (QByteArray data = tables.optional(tag).data(); !data.isEmpty())
            out.push_back({tag, data});
    }
    // post version 3 keeps the header without the names of every glyph.
    if (const FontTable post = tables.optional("post"); !post.isEmpty()) {
        QByteArray header = post.bytes(0, PostHeaderSize);
        setU32(header, 0, 0x00030000);
        out.push_back({"post", header});
    }
    return sfnt(TrueTypeVersion, std::move(out));
}

/// The font's own tables, unchanged, that a PDF reader needs from a font with these outlines.
QByteArray repackageWhole(const FontTables& tables, bool cff) {
    static const char* const trueTypeTags[] = {"glyf", "loca", "cvt ", "fpgm", "prep",
                                               "cmap", "head", "hhea", "hmtx", "maxp",
                                               "name", "OS/2", "post"};
    static const char* const cffTags[] = {"CFF ", "cmap", "head", "hhea", "hmtx",
                                          "maxp", "name", "OS/2", "post"};
    std::vector<OutputTable> out;
    for (const char* tag :
         cff ? std::span<const char* const>(cffTags) : std::span<const char* const>(trueTypeTags)) {
        // Absent tables are skipped without an error and the contents are not examined, so
        // wholeFont() gets a file even from a font with damaged tables.
        if (QByteArray data = tables.optional(tag).data(); !data.isEmpty())
            out.push_back({tag, data});
    }
    // checkSumAdjustment is written into head: a head too short for it is left out.
    std::erase_if(out, [](const OutputTable& table) {
        return std::memcmp(table.tag, "head", 4) == 0 && table.data.size() < HeadSize;
    });
    return sfnt(cff ? CffVersion : TrueTypeVersion, std::move(out));
}

} // namespace

EmbeddableFont embeddableFont(const FontTableReader& reader, const QSet<quint32>& glyphs,
                              const QString& fontName) {
    const FontTables tables(reader, fontName);
    FontTable glyf = tables.optional("glyf");
    // A font with both kinds of outlines counts as TrueType and is cut down.
    const bool cff = glyf.isEmpty() && !tables.optional("CFF ").isEmpty();
    if (glyf.isEmpty() && !cff)
        throw ReportError(cannotEmbed(fontName) +
                          u"it has neither TrueType (glyf) nor CFF outlines."_s);
    const FontTable head = tables.required("head");
    // Comes before readMetrics() and subsetTrueType(), which write and read head at fixed offsets.
    head.require(0, HeadSize);
    if (head.u32(12) != HeadMagic)
        head.fail(u"wrong magic number"_s);

    EmbeddableFont font;
    readMetrics(font, tables, head);
    font.postScriptName = postScriptName(tables.optional("name"), fontName);
    // `glyphs` plays no part here: CFF outlines are embedded whole.
    if (cff) {
        font.kind = EmbeddableFont::Kind::OpenTypeCff;
        font.data = repackageWhole(tables, true);
    } else {
        font.kind = EmbeddableFont::Kind::TrueType;
        font.data = subsetTrueType(tables, head, std::move(glyf), glyphs);
    }
    return font;
}

EmbeddableFont wholeFont(const FontTableReader& reader, const QString& fontName) {
    const FontTables tables(reader, fontName);
    EmbeddableFont font;
    font.postScriptName = pdfNameChars(fontName);
    const bool trueType = !tables.optional("glyf").isEmpty();
    const bool cff = !trueType && !tables.optional("CFF ").isEmpty();
    // Without outlines the result carries just a name and no data; no error is raised.
    if (!trueType && !cff)
        return font;
    font.kind = cff ? EmbeddableFont::Kind::OpenTypeCff : EmbeddableFont::Kind::TrueType;
    font.data = repackageWhole(tables, cff);
    // What can be read of the metrics; a damaged table leaves the defaults.
    try {
        const FontTable head = tables.required("head");
        head.require(0, HeadSize);
        // Filled apart from `font`, so a table that fails halfway leaves no mixture of read and
        // default values. The data moves over after the last call that can throw, so `font` still
        // has it when one does.
        EmbeddableFont metrics;
        readMetrics(metrics, tables, head);
        metrics.postScriptName = postScriptName(tables.optional("name"), fontName);
        metrics.kind = font.kind;
        metrics.data = std::move(font.data);
        font = std::move(metrics);
    } catch (const ReportError&) {
    }
    return font;
}

namespace {

FontTableReader tablesOf(const QRawFont& font) {
    // Captures the font by reference: the reader is good only while that font exists.
    return [&font](const char* tag) { return font.fontTable(tag); };
}

// Serves in error messages and, without its spaces, as the PostScript name when the font has none
// to read.
QString nameOf(const QRawFont& font) {
    const QString style = font.styleName();
    return style.isEmpty() ? font.familyName() : font.familyName() + u' ' + style;
}

} // namespace

EmbeddableFont embeddableFont(const QRawFont& font, const QSet<quint32>& glyphs) {
    return embeddableFont(tablesOf(font), glyphs, nameOf(font));
}

EmbeddableFont wholeFont(const QRawFont& font) {
    return wholeFont(tablesOf(font), nameOf(font));
}

} // namespace korva::pdf
