/*
 * Converts the archive's record payloads to and from a QDataStream: run details, fonts, stamps and
 * pages, plus the page index, which is only written here. Each reader takes fields in exactly the
 * order and widths its writer used, so the two change together, and a changed layout needs a
 * version check in the reader. Callers set the stream up with prepare() first. Readers do not
 * report damage themselves: the caller has to check the stream's status and the decoded values, as
 * ArchiveContents does.
 */
#include "ArchiveCodec.h"

#include <algorithm>
#include <limits>

namespace korva::archive {

namespace {

// The validity byte is needed because rgba() of an invalid QColor looks like a real colour. Both
// fields are written either way, so a colour takes five bytes.
void writeColour(QDataStream& out, const QColor& colour) {
    out << static_cast<quint8>(colour.isValid()) << static_cast<quint32>(colour.rgba());
}

QColor readColour(QDataStream& in) {
    quint8 valid = 0;
    quint32 rgba = 0;
    in >> valid >> rgba;
    return valid ? QColor::fromRgba(rgba) : QColor();
}

// These bits are stored in the file, so their values must not change. A clipped, centred item
// stores 1 + 4 = 5.
enum ItemFlag : quint8 { Clip = 1, Fit = 2, Centre = 4, KeepAspect = 8, Stretch = 16 };

} // namespace

void prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

// Each page entry takes 8 + 4 bytes and each definition 8, after a 4-byte count for each list: 3
// pages and 5 definitions make 4 + 36 + 4 + 40 = 84 bytes.
void writeIndex(QDataStream& out, const PageIndex& index) {
    out << static_cast<quint32>(index.pages.size());
    for (const auto& [offset, definitions] : index.pages)
        out << static_cast<quint64>(offset) << definitions;
    out << static_cast<quint32>(index.definitions.size());
    for (const qint64 offset : index.definitions)
        out << static_cast<quint64>(offset);
}

void writeRun(QDataStream& out, const RunInfo& info) {
    out << info.reportName << info.documentName << info.database << info.user << info.runTime
        << static_cast<quint32>(info.parameters.size());
    for (const auto& [name, value] : info.parameters)
        out << name << value;
}

RunInfo readRun(QDataStream& in) {
    RunInfo info;
    quint32 count = 0;
    in >> info.reportName >> info.documentName >> info.database >> info.user >> info.runTime >>
        count;
    // The status test stops a damaged count from looping on after the data runs out. Nothing is
    // reserved from the count for the same reason. The entry being read when the stream fails is
    // still added, so the result counts only if the status is Ok.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QString value;
        in >> name >> value;
        info.parameters.emplace_back(name, value);
    }
    return info;
}

void writeFont(QDataStream& out, const FontDescription& font) {
    out << font.family << font.pointSize << static_cast<quint8>(font.bold)
        << static_cast<quint8>(font.italic);
    writeColour(out, font.color);
}

FontDescription readFont(QDataStream& in) {
    FontDescription font;
    quint8 bold = 0;
    quint8 italic = 0;
    in >> font.family >> font.pointSize >> bold >> italic;
    font.bold = bold != 0;
    font.italic = italic != 0;
    font.color = readColour(in);
    return font;
}

void writeStamp(QDataStream& out, const Stamp& stamp) {
    out << static_cast<quint32>(stamp.slotCount) << static_cast<quint32>(stamp.items.size());
    // Items vary in length: the two room fields follow only when the clip flag is set, so a reader
    // must decode the flags before it can find the next item.
    for (const StampItem& item : stamp.items) {
        const quint8 flags = static_cast<quint8>(
            (item.clip ? Clip : 0) | (item.fit ? Fit : 0) | (item.centre ? Centre : 0) |
            (item.keepAspect ? KeepAspect : 0) | (item.stretch ? Stretch : 0));
        out << static_cast<quint8>(item.kind) << static_cast<quint8>(item.align) << flags
            << item.font << item.x << item.y << item.width << item.height << item.pen;
        writeColour(out, item.fill);
        writeColour(out, item.stroke);
        out << item.image << item.text;
        if (item.clip)
            out << item.roomLeft << item.roomRight;
    }
}

Stamp readStamp(QDataStream& in, quint16 version) {
    Stamp stamp;
    quint32 count = 0;
    in >> stamp.slotCount >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        StampItem item;
        quint8 kind = 0;
        quint8 align = 0;
        quint8 flags = 0;
        in >> kind >> align >> flags >> item.font >> item.x >> item.y >> item.width >>
            item.height >> item.pen;
        // Any byte passes through these casts; ArchiveContents::check() refuses kinds and
        // alignments outside the enums afterwards.
        item.kind = static_cast<StampItem::Kind>(kind);
        item.align = static_cast<TextAlign>(align);
        item.clip = flags & Clip;
        item.fit = flags & Fit;
        item.centre = flags & Centre;
        item.keepAspect = flags & KeepAspect;
        item.stretch = flags & Stretch;
        item.fill = readColour(in);
        item.stroke = readColour(in);
        in >> item.image >> item.text;
        // Version 1 stored no room fields even for clipped items, and reading them there would
        // consume the start of the next item.
        if (item.clip && version >= 2) {
            in >> item.roomLeft >> item.roomRight;
        } else {
            // In 64 bits: the reader refuses coordinates beyond the format's limits only after
            // the stamp is decoded, and a damaged item's sum must not overflow before that.
            item.roomLeft = item.x;
            // An item at x 500 with width 2000 gets room from 500 to 2500.
            item.roomRight = static_cast<HundredthsOfMm>(std::clamp<qint64>(
                qint64{item.x} + item.width, std::numeric_limits<HundredthsOfMm>::min(),
                std::numeric_limits<HundredthsOfMm>::max()));
        }
        stamp.items.push_back(std::move(item));
    }
    return stamp;
}

void writePage(QDataStream& out, const Page& page) {
    out << static_cast<qint32>(page.number()) << page.paperMm().width() << page.paperMm().height()
        << static_cast<quint32>(page.placements().size());
    for (const Page::Placement& placement : page.placements())
        out << placement.stamp << placement.y << placement.firstSlot;
    out << static_cast<quint32>(page.slots().size());
    // Slots hold an offset and length into the page's one text buffer, which follows them, rather
    // than their own strings.
    for (const Page::SlotText& slot : page.slots())
        out << slot.offset << slot.length << slot.width;
    out << page.text() << static_cast<quint32>(page.outline().size());
    for (const OutlineEntry& entry : page.outline())
        out << static_cast<quint8>(entry.level) << entry.y << entry.text;
}

// Rebuilds the page around the shared stamp table. Stamp numbers, slot ranges and the paper size
// are taken as read; ArchiveContents::readPage() checks them after this returns.
Page readPage(QDataStream& in, std::shared_ptr<const StampTable> stamps, quint16 version) {
    qint32 number = 0;
    double width = 0;
    double height = 0;
    quint32 count = 0;
    in >> number >> width >> height >> count;
    std::vector<Page::Placement> placements;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Page::Placement placement;
        in >> placement.stamp >> placement.y >> placement.firstSlot;
        placements.push_back(placement);
    }
    in >> count;
    std::vector<Page::SlotText> slots;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Page::SlotText slot;
        in >> slot.offset >> slot.length >> slot.width;
        slots.push_back(slot);
    }
    QByteArray text;
    in >> text;
    Page page = Page::fromParts(std::move(stamps), QSizeF(width, height), number,
                                std::move(placements), std::move(slots), std::move(text));
    // Older pages end after the text. Reading a count there would run past the payload and set an
    // error status, so the caller would refuse an intact page.
    if (version < 3)
        return page;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 level = 0;
        OutlineEntry entry;
        in >> level >> entry.y >> entry.text;
        // Stored as one byte, so a level can arrive as high as 255; ArchiveContents::check()
        // applies the nesting limit.
        entry.level = level;
        page.addOutlineEntry(std::move(entry));
    }
    return page;
}

} // namespace korva::archive
