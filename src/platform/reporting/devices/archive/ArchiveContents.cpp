// What a page archive has declared so far (fonts, images, stamps), and the checks every record
// passes before anything it says is used.
#include "ArchiveContents.h"

#include "platform/reporting/template/ReportError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// The format's limits. An archive is a file users mail to each other: whatever it says is
// checked against them before it is used, and within them no sum of coordinates overflows.
/// Paper sides up to 2 m (A0's long side is 1189 mm).
constexpr double maxPaperMm = 2000.0;
/// Coordinates, sizes and pens up to 100 m either way, in hundredths of a millimetre.
constexpr std::int64_t maxCoordinate = 10'000'000;
constexpr double maxPointSize = 1000.0;
/// Pixels of all the archive's images together: a few bytes of PNG may claim a huge image.
constexpr std::int64_t maxImagePixels = 64'000'000;
/// Outline entries nest at most this deep (a report has a handful of groups).
constexpr int maxOutlineLevel = 31;

bool isCoordinate(std::int64_t value) {
    return value >= -maxCoordinate && value <= maxCoordinate;
}

bool isPaperSide(double mm) {
    return std::isfinite(mm) && mm > 0.0 && mm <= maxPaperMm;
}

} // namespace

std::unique_ptr<QFile> openArchiveFile(const QString& fileName) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw ReportError(
            u"Cannot read the page archive \"%1\": %2"_s.arg(fileName, file->errorString()));
    return file;
}

ArchiveContents::ArchiveContents(QIODevice& device, QString fileName)
    : m_device(device)
    , m_fileName(std::move(fileName)) {
    char header[sizeof(archive::magic) + sizeof(quint16)] = {};
    if (m_device.read(header, sizeof(header)) != sizeof(header) ||
        std::memcmp(header, archive::magic, sizeof(archive::magic)) != 0)
        fail(u"it is not a page archive"_s);
    m_version = static_cast<quint16>(static_cast<quint8>(header[sizeof(archive::magic)]) |
                                     static_cast<quint8>(header[sizeof(archive::magic) + 1]) << 8);
    if (m_version > archive::formatVersion)
        fail(u"it was written by a newer version of the format (%1)"_s.arg(m_version));
}

std::unique_ptr<QDataStream> ArchiveContents::payloadStream(const QByteArray& payload) {
    auto in = std::make_unique<QDataStream>(payload);
    archive::prepare(*in);
    return in;
}

ArchiveRecord ArchiveContents::readRecord(qint64 end) const {
    char header[5] = {};
    if (m_device.read(header, sizeof(header)) != sizeof(header))
        fail(u"it is cut short"_s);
    ArchiveRecord record;
    record.type = static_cast<quint8>(header[0]);
    quint32 length = 0;
    for (int i = 4; i >= 1; --i)
        length = length << 8 | static_cast<quint8>(header[i]);
    // The length is checked against what the file holds before anything is allocated.
    if (std::int64_t{length} > end - m_device.pos())
        fail(u"it is cut short"_s);
    if (length > static_cast<quint32>(std::numeric_limits<int>::max()))
        fail(u"a record in it is too large"_s);
    record.payload.resize(static_cast<qsizetype>(length));
    if (m_device.read(record.payload.data(), length) != static_cast<qint64>(length))
        fail(u"it is cut short"_s);
    return record;
}

bool ArchiveContents::addDefinition(const ArchiveRecord& record) {
    const auto in = payloadStream(record.payload);
    switch (static_cast<archive::Record>(record.type)) {
    case archive::Record::Font: {
        const FontDescription font = archive::readFont(*in);
        if (!std::isfinite(font.pointSize) || font.pointSize <= 0.0 ||
            font.pointSize > maxPointSize)
            fail(u"a font in it is damaged"_s);
        if (m_stamps->fontId(font) != m_fonts++)
            fail(u"it repeats a font"_s);
        break;
    }
    case archive::Record::Image:
        m_stamps->imageId(readImage(*in));
        break;
    case archive::Record::Stamp: {
        Stamp stamp = archive::readStamp(*in, m_version);
        check(stamp);
        m_stamps->addStamp(std::move(stamp));
        break;
    }
    default:
        return false;
    }
    if (in->status() != QDataStream::Ok)
        fail(u"a record in it is damaged"_s);
    return true;
}

Page ArchiveContents::readPage(const ArchiveRecord& record) const {
    const auto in = payloadStream(record.payload);
    Page page = archive::readPage(*in, m_stamps, m_version);
    if (in->status() != QDataStream::Ok)
        fail(u"a page in it is damaged"_s);
    check(page);
    return page;
}

/// A PNG whose size, read from its header first, fits what is left of the pixel budget.
QImage ArchiveContents::readImage(QDataStream& in) {
    QByteArray png;
    in >> png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    const std::int64_t pixels = std::int64_t{size.width()} * size.height();
    if (!size.isValid() || pixels > maxImagePixels - m_imagePixels)
        fail(u"an image in it is damaged or too large"_s);
    m_imagePixels += pixels;
    QImage image;
    if (!reader.read(&image))
        fail(u"an image in it is damaged"_s);
    return image;
}

/// Refuses references outside the tables and sizes beyond the format's limits, so a damaged
/// file cannot make a page read or draw wild. Sums are taken in 64 bits.
void ArchiveContents::check(const Page& page) const {
    const StampTable& stamps = *m_stamps;
    if (!isPaperSide(page.paperMm().width()) || !isPaperSide(page.paperMm().height()))
        fail(u"a page in it has an impossible paper size"_s);
    for (const Page::Placement& placement : page.placements()) {
        if (placement.stamp >= stamps.stampCount() || !isCoordinate(placement.y) ||
            std::uint64_t{placement.firstSlot} + stamps.stamp(placement.stamp).slotCount >
                page.slots().size())
            fail(u"a page in it is damaged"_s);
    }
    for (const Page::SlotText& slot : page.slots()) {
        if (std::uint64_t{slot.offset} + slot.length >
            static_cast<std::uint64_t>(page.text().size()))
            fail(u"a page in it is damaged"_s);
    }
    const auto paperBottom = static_cast<std::int64_t>(page.paperMm().height() * 100.0);
    for (const OutlineEntry& entry : page.outline()) {
        if (entry.level > maxOutlineLevel || entry.y < 0 || entry.y > paperBottom)
            fail(u"an outline entry in it is damaged"_s);
    }
}

void ArchiveContents::check(const Stamp& stamp) const {
    const StampTable& stamps = *m_stamps;
    std::uint32_t slots = 0;
    for (const StampItem& item : stamp.items) {
        const bool text = item.kind == StampItem::Kind::Text || item.kind == StampItem::Kind::Slot;
        if (item.kind > StampItem::Kind::Slot || (text && item.font >= stamps.fontCount()) ||
            (item.kind == StampItem::Kind::Image && item.image >= stamps.imageCount()) ||
            item.align > TextAlign::Centre || !isCoordinate(item.x) || !isCoordinate(item.y) ||
            !isCoordinate(item.width) || !isCoordinate(item.height) || item.pen < 0 ||
            !isCoordinate(item.pen) || !isCoordinate(item.roomLeft) ||
            !isCoordinate(item.roomRight) || (item.clip && item.roomLeft > item.roomRight))
            fail(u"a drawing in it is damaged"_s);
        slots += item.kind == StampItem::Kind::Slot ? 1 : 0;
    }
    if (slots != stamp.slotCount)
        fail(u"a drawing in it is damaged"_s);
}

void ArchiveContents::fail(const QString& problem) const {
    throw ReportError(u"Cannot read the page archive \"%1\": %2."_s.arg(m_fileName, problem));
}

} // namespace korva
