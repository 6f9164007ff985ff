#include "PageArchiveReader.h"

#include "ArchiveContents.h"
#include "platform/reporting/page/PageCache.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

QByteArray encodedIndex(const archive::PageIndex& index) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    archive::prepare(out);
    archive::writeIndex(out, index);
    return bytes;
}

/// Reads an archive from its start to its end record, handing each page on as it comes.
RunInfo readSequentially(QIODevice& device, const QString& fileName, PageSink& sink) {
    ArchiveContents contents(device, fileName);
    RunInfo run;
    QString writtenBy;
    quint32 pages = 0;
    // Where the records are, to hold the page index against.
    archive::PageIndex seen;
    qint64 indexOffset = -1;
    for (;;) {
        const qint64 offset = device.pos();
        const ArchiveRecord record = contents.readRecord(device.size());
        if (contents.addDefinition(record)) {
            seen.definitions.push_back(offset);
            continue;
        }
        const auto in = ArchiveContents::payloadStream(record.payload);
        switch (static_cast<archive::Record>(record.type)) {
        case archive::Record::Run:
            run = archive::readRun(*in);
            break;
        case archive::Record::Writer:
            *in >> writtenBy;
            break;
        case archive::Record::Page:
            seen.pages.emplace_back(offset, static_cast<quint32>(seen.definitions.size()));
            sink.addPage(contents.readPage(record));
            ++pages;
            break;
        case archive::Record::Index:
            // The index must list exactly the records read, so that reading a page through it
            // gives the page read here.
            if (indexOffset >= 0 || record.payload != encodedIndex(seen))
                contents.fail(u"its page index does not match its pages"_s);
            indexOffset = offset;
            break;
        case archive::Record::End: {
            quint32 expected = 0;
            *in >> expected;
            if (expected != pages)
                contents.fail(
                    u"it holds %1 pages where it should hold %2"_s.arg(pages).arg(expected));
            if (contents.version() >= archive::indexedVersion) {
                quint64 indexAt = 0;
                *in >> indexAt;
                if (indexOffset < 0 || indexAt != static_cast<quint64>(indexOffset) ||
                    record.payload.size() != archive::indexedEndSize - archive::recordHeaderSize)
                    contents.fail(u"its end record does not point at its page index"_s);
            }
            run.writtenBy = writtenBy;
            return run;
        }
        default:
            // Records of later minor additions (and the page index) are skipped by their length.
            break;
        }
        if (in->status() != QDataStream::Ok)
            contents.fail(u"a record in it is damaged"_s);
    }
}

} // namespace

ArchivedReport PageArchiveReader::read(const QString& fileName) {
    PageCache cache;
    ArchivedReport report;
    report.run = readInto(fileName, cache);
    report.pages = cache.takePages();
    return report;
}

RunInfo PageArchiveReader::readInto(const QString& fileName, PageSink& sink) {
    const std::unique_ptr<QFile> file = openArchiveFile(fileName);
    return readInto(*file, fileName, sink);
}

RunInfo PageArchiveReader::readInto(QIODevice& device, const QString& fileName, PageSink& sink) {
    return readSequentially(device, fileName, sink);
}

} // namespace korva
