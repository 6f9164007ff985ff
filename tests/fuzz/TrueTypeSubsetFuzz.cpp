// The TrueType subsetter over any font file: a font is subset, or refused with a ReportError
// and then embedded whole, never read past its tables.
#include "platform/reporting/devices/pdf/TrueTypeSubset.h"
#include "platform/reporting/template/ReportError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace korva;
using namespace korva::pdf;

namespace {

quint32 bigEndian(const QByteArray& file, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | quint8(file[at + i]);
    return value;
}

/// The table `tag` of an sfnt file, read through its table directory; empty when the
/// directory has no such table or places it outside the file.
QByteArray table(const QByteArray& file, const char* tag) {
    if (file.size() < 12)
        return {};
    const qsizetype count = bigEndian(file, 4, 2);
    for (qsizetype record = 12; record < 12 + count * 16 && record + 16 <= file.size();
         record += 16) {
        if (std::memcmp(file.constData() + record, tag, 4) != 0)
            continue;
        const qint64 offset = bigEndian(file, record + 8, 4);
        const qint64 length = bigEndian(file, record + 12, 4);
        return offset + length <= file.size() ? file.mid(offset, length) : QByteArray();
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FontTableReader tables = [&file](const char* tag) { return table(file, tag); };
    QSet<quint32> glyphs;
    for (quint32 glyph = 0; glyph < 64; ++glyph)
        glyphs.insert(glyph);
    const QString name = QStringLiteral("Fuzz Font");
    try {
        embeddableFont(tables, glyphs, name);
    } catch (const ReportError&) {
        wholeFont(tables, name);
    }
    return 0;
}
