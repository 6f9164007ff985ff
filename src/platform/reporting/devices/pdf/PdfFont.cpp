/*
 * Gathers which glyphs of a font face the pages showed and, at the end, writes the group of PDF
 * objects that describe it. Pages write glyph ids as codes, so two tables indexed by glyph id, one
 * of used flags and one of characters, are all that has to be kept meanwhile. From them come the
 * subset, the width array and the map back to Unicode. Writing therefore has to follow the last
 * recorded glyph; one recorded later would be missing from all three.
 */
#include "PdfFont.h"

#include "PdfFile.h"
#include "PdfSyntax.h"
#include "TrueTypeSubset.h"
#include "platform/reporting/template/ReportError.h"

#include <QDebug>
#include <QSet>

namespace korva::pdf {

namespace {

/// ToUnicode maps are written in blocks of at most 100 entries.
constexpr int cmapBlock = 100;

/// Six capital letters naming a subset, the same for the same glyphs.
QByteArray subsetTag(const QSet<quint32>& glyphs) {
    QList<quint32> sorted(glyphs.begin(), glyphs.end());
    // A set has no fixed iteration order and the hash depends on order, so the ids are sorted to
    // give equal sets equal tags.
    std::sort(sorted.begin(), sorted.end());
    size_t hash = qHashRange(sorted.begin(), sorted.end());
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        // Takes base-26 digits, lowest first: a hash of 53 gives B (53 % 26 = 1), then C (53 / 26
        // = 2), then A for the zeros left, so "BCAAAA".
        tag.append(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

/// The font cut down to `glyphs`; a font that cannot be subset (a damaged system font) is
/// embedded whole, or not at all when it has no outlines to embed, with a warning: the PDF
/// is still written and its reader draws the text as it can.
EmbeddableFont embeddable(const QRawFont& raw, const QSet<quint32>& glyphs) {
    try {
        return embeddableFont(raw, glyphs);
    } catch (const ReportError& error) {
        EmbeddableFont whole = wholeFont(raw);
        qWarning().noquote() << error.message()
                             << (whole.data.isEmpty() ? "It is not embedded."
                                                      : "It is embedded whole.");
        return whole;
    }
}

void appendUtf16(QByteArray& out, char32_t character) {
    // Characters beyond the basic plane need a surrogate pair. For U+1F600 the offset is F600; its
    // upper bits give D83D and its lower ten bits DE00.
    if (character > 0xFFFF) {
        const char32_t offset = character - 0x10000;
        appendHex4(out, 0xD800 + (offset >> 10));
        appendHex4(out, 0xDC00 + (offset & 0x3FF));
    } else {
        appendHex4(out, character);
    }
}

} // namespace

PdfFont::PdfFont(PdfFile& file, QRawFont raw, QByteArray resourceName)
    : m_metrics(std::move(raw))
    , m_resourceName(std::move(resourceName))
    , m_objectId(file.reserve()) {}

void PdfFont::grow(quint32 glyph) {
    if (glyph < m_used.size())
        return;
    // At least doubles, so that rising glyph ids don't resize each time: with 16 entries, glyph 20
    // asks for 21 and gets 32. Both tables get the same size, which lets one bounds check serve
    // for both.
    const std::size_t size = std::max<std::size_t>(glyph + 1, m_used.size() * 2);
    m_used.resize(size, false);
    m_characters.resize(size, 0);
}

void PdfFont::use(quint32 glyph, char32_t character) {
    grow(glyph);
    m_used[glyph] = true;
    // The first known character stays, and a 0 leaves the place open for a later call that knows
    // it.
    if (m_characters[glyph] == 0)
        m_characters[glyph] = character;
}

void PdfFont::use(const QList<quint32>& glyphs, QStringView text) {
    qsizetype unit = 0;
    for (const quint32 glyph : glyphs) {
        char32_t character = 0;
        // Glyphs left over when the text runs out are recorded with character 0: shown, but with
        // no text to map to.
        if (unit < text.size()) {
            character = text[unit++].unicode();
            // A surrogate pair is one character and belongs to one glyph, so both units are
            // consumed; a high surrogate without its partner is recorded as it stands.
            if (QChar::isHighSurrogate(character) && unit < text.size() &&
                text[unit].isLowSurrogate())
                character = QChar::surrogateToUcs4(static_cast<char16_t>(character),
                                                   text[unit++].unicode());
        }
        use(glyph, character);
    }
}

QByteArray PdfFont::widths() {
    // Runs of consecutive glyphs share one entry: first [w1 w2 ...].
    QByteArray out("[");
    std::size_t glyph = 0;
    while (glyph < m_used.size()) {
        if (!m_used[glyph]) {
            ++glyph;
            continue;
        }
        // With glyphs 3, 4 and 9 used, the array reads [3[w3 w4 ]9[w9 ]], where w stands for each
        // advance.
        out.append(QByteArray::number(glyph) + '[');
        for (; glyph < m_used.size() && m_used[glyph]; ++glyph) {
            appendNumber(out, m_metrics.advance(static_cast<quint32>(glyph)));
            out.append(' ');
        }
        out.append(']');
    }
    out.append(']');
    return out;
}

QByteArray PdfFont::toUnicode() const {
    QByteArray entries;
    int count = 0;
    QByteArray out("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                   "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    // A block states its number of entries before the entries, so they are gathered apart and
    // added once the count is known. An empty block is left out.
    const auto flush = [&] {
        if (count == 0)
            return;
        out.append(QByteArray::number(count) + " beginbfchar\n" + entries + "endbfchar\n");
        entries.clear();
        count = 0;
    };
    for (std::size_t glyph = 0; glyph < m_characters.size(); ++glyph) {
        // A glyph without a known character gets no entry; it still shows, but has no text to
        // copy.
        if (!m_used[glyph] || m_characters[glyph] == 0)
            continue;
        entries.append('<');
        appendHex4(entries, static_cast<quint32>(glyph));
        entries.append("><");
        appendUtf16(entries, m_characters[glyph]);
        entries.append(">\n");
        // For 250 mapped glyphs this writes blocks of 100 and 100, and the call after the loop
        // writes the last 50.
        if (++count == cmapBlock)
            flush();
    }
    flush();
    out.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    return out;
}

void PdfFont::write(PdfFile& file) {
    QSet<quint32> glyphs;
    for (std::size_t glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph])
            glyphs.insert(static_cast<quint32>(glyph));
    }
    const EmbeddableFont font = embeddable(m_metrics.raw(), glyphs);
    const bool trueType = font.kind == EmbeddableFont::Kind::TrueType;
    const bool embedded = !font.data.isEmpty();
    // Set here, so needsPdf16() means something only after this call.
    m_needsPdf16 = !trueType;
    const QByteArray baseName = '/' + subsetTag(glyphs) + '+' + name(font.postScriptName);

    // All numbers are taken before the first object is written, because the objects refer to one
    // another. The font program gets one only when there is data to embed: PdfFile::finish()
    // throws for a number reserved and not written.
    const int cidFont = file.reserve();
    const int descriptor = file.reserve();
    const int program = embedded ? file.reserve() : 0;
    const int unicode = file.reserve();
    file.writeObject(m_objectId, "<</Type/Font/Subtype/Type0/BaseFont" + baseName +
                                     "/Encoding/Identity-H/DescendantFonts[" +
                                     QByteArray::number(cidFont) + " 0 R]/ToUnicode " +
                                     QByteArray::number(unicode) + " 0 R>>");
    // /DW 0 gives glyphs outside the width array no width, so the array has to cover each used
    // glyph. The identity map, which takes codes as glyph ids, applies to TrueType outlines only.
    file.writeObject(
        cidFont, "<</Type/Font/Subtype/" + QByteArray(trueType ? "CIDFontType2" : "CIDFontType0") +
                     "/BaseFont" + baseName +
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                     "/FontDescriptor " +
                     QByteArray::number(descriptor) + " 0 R/DW 0/W" + widths() +
                     (trueType ? "/CIDToGIDMap/Identity>>" : ">>"));

    // Symbolic (4): the font's own encoding, not the standard Latin one, maps its codes.
    int flags = 4;
    // The flags are separate bits added to the 4: a fixed-pitch italic face gets 4 + 1 + 64 = 69.
    if (font.fixedPitch)
        flags |= 1;
    if (font.serif)
        flags |= 2;
    if (font.italic)
        flags |= 64;
    QByteArray descriptorBody = "<</Type/FontDescriptor/FontName" + baseName + "/Flags " +
                                QByteArray::number(flags) + "/FontBBox[";
    for (const double value : {font.boundingBox.left(), font.boundingBox.top(),
                               font.boundingBox.right(), font.boundingBox.bottom()}) {
        appendNumber(descriptorBody, value, 0);
        descriptorBody.append(' ');
    }
    descriptorBody.append("]/ItalicAngle ");
    appendNumber(descriptorBody, font.italicAngle);
    descriptorBody.append("/Ascent ");
    appendNumber(descriptorBody, font.ascent, 0);
    descriptorBody.append("/Descent ");
    appendNumber(descriptorBody, font.descent, 0);
    descriptorBody.append("/CapHeight ");
    appendNumber(descriptorBody, font.capHeight, 0);
    descriptorBody.append(font.bold ? "/StemV 120" : "/StemV 80");
    if (embedded) {
        // The key depends on the program's format: /FontFile2 holds TrueType, /FontFile3 a format
        // named by the stream's /Subtype.
        descriptorBody.append(trueType ? "/FontFile2 " : "/FontFile3 ");
        descriptorBody.append(QByteArray::number(program) + " 0 R");
    }
    descriptorBody.append(">>");
    file.writeObject(descriptor, descriptorBody);

    // /Length1 is the size before compression; PdfFile adds the compressed size as /Length.
    if (embedded)
        file.writeStream(program,
                         trueType ? "/Length1 " + QByteArray::number(font.data.size())
                                  : QByteArray("/Subtype/OpenType"),
                         font.data);
    file.writeStream(unicode, {}, toUnicode());
}

} // namespace korva::pdf
