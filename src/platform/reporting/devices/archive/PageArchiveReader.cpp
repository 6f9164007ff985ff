#include "PageArchiveReader.h"

#include "ArchiveCodec.h"
#include "platform/reporting/page/PageCache.h"
#include "platform/reporting/template/ReportError.h"

#include <QFile>

#include <cstring>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

class Reader {
public:
    explicit Reader(const QString& fileName)
        : m_fileName(fileName)
        , m_file(fileName) {
        if (!m_file.open(QIODevice::ReadOnly))
            throw ReportError(
                u"Cannot read the page archive \"%1\": %2"_s.arg(fileName, m_file.errorString()));
        m_in.setDevice(&m_file);
        archive::prepare(m_in);
        char magic[sizeof(archive::magic)] = {};
        quint16 version = 0;
        if (m_in.readRawData(magic, sizeof(magic)) != sizeof(magic) ||
            std::memcmp(magic, archive::magic, sizeof(magic)) != 0)
            fail(u"it is not a page archive"_s);
        m_in >> version;
        if (version > archive::formatVersion)
            fail(u"it was written by a newer version of the format (%1)"_s.arg(version));
    }

    RunInfo readAll(PageSink& sink) {
        RunInfo run;
        auto stamps = std::make_shared<StampTable>();
        std::uint16_t fonts = 0;
        quint32 pages = 0;
        for (;;) {
            quint8 type = 0;
            quint32 length = 0;
            m_in >> type >> length;
            if (m_in.status() != QDataStream::Ok)
                fail(u"it is cut short"_s);
            QByteArray payload(static_cast<qsizetype>(length), Qt::Uninitialized);
            if (m_in.readRawData(payload.data(), static_cast<int>(length)) !=
                static_cast<int>(length))
                fail(u"it is cut short"_s);
            QDataStream in(payload);
            archive::prepare(in);
            switch (static_cast<archive::Record>(type)) {
            case archive::Record::Run:
                run = archive::readRun(in);
                break;
            case archive::Record::Font:
                if (stamps->fontId(archive::readFont(in)) != fonts++)
                    fail(u"it repeats a font"_s);
                break;
            case archive::Record::Image: {
                QByteArray png;
                in >> png;
                QImage image;
                if (!image.loadFromData(png, "PNG"))
                    fail(u"an image in it is damaged"_s);
                stamps->imageId(image);
                break;
            }
            case archive::Record::Stamp: {
                Stamp stamp = archive::readStamp(in);
                check(stamp, *stamps);
                stamps->addStamp(std::move(stamp));
                break;
            }
            case archive::Record::Page: {
                Page page = archive::readPage(in, stamps);
                check(page, *stamps);
                sink.addPage(std::move(page));
                ++pages;
                break;
            }
            case archive::Record::End: {
                quint32 expected = 0;
                in >> expected;
                if (expected != pages)
                    fail(u"it holds %1 pages where it should hold %2"_s.arg(pages).arg(expected));
                return run;
            }
            default:
                // Records of later minor additions are skipped by their length.
                break;
            }
            if (in.status() != QDataStream::Ok)
                fail(u"a record in it is damaged"_s);
        }
    }

private:
    /// Refuses references outside the tables, so a damaged file cannot make a page read wild.
    void check(const Page& page, const StampTable& stamps) {
        for (const Page::Placement& placement : page.placements()) {
            if (placement.stamp >= stamps.stampCount() ||
                placement.firstSlot + stamps.stamp(placement.stamp).slotCount > page.slots().size())
                fail(u"a page in it is damaged"_s);
        }
        for (const Page::SlotText& slot : page.slots()) {
            if (std::size_t{slot.offset} + slot.length >
                static_cast<std::size_t>(page.text().size()))
                fail(u"a page in it is damaged"_s);
        }
    }

    void check(const Stamp& stamp, const StampTable& stamps) {
        std::uint32_t slots = 0;
        for (const StampItem& item : stamp.items) {
            const bool text =
                item.kind == StampItem::Kind::Text || item.kind == StampItem::Kind::Slot;
            if (item.kind > StampItem::Kind::Slot || (text && item.font >= stamps.fontCount()) ||
                (item.kind == StampItem::Kind::Image && item.image >= stamps.imageCount()) ||
                item.align > TextAlign::Centre)
                fail(u"a drawing in it is damaged"_s);
            slots += item.kind == StampItem::Kind::Slot ? 1 : 0;
        }
        if (slots != stamp.slotCount)
            fail(u"a drawing in it is damaged"_s);
    }

    [[noreturn]] void fail(const QString& problem) const {
        throw ReportError(u"Cannot read the page archive \"%1\": %2."_s.arg(m_fileName, problem));
    }

    QString m_fileName;
    QFile m_file;
    QDataStream m_in;
};

} // namespace

ArchivedReport PageArchiveReader::read(const QString& fileName) {
    PageCache cache;
    ArchivedReport report;
    report.run = Reader(fileName).readAll(cache);
    report.pages = cache.takePages();
    return report;
}

RunInfo PageArchiveReader::readInto(const QString& fileName, PageSink& sink) {
    return Reader(fileName).readAll(sink);
}

} // namespace korva
