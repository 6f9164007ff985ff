// What a page archive has declared so far (fonts, images, stamps), and the checks every record
// passes before anything it says is used.
#pragma once

#include "ArchiveCodec.h"

#include <QString>

#include <cstdint>
#include <memory>

class QFile;
class QIODevice;

namespace korva {

/// Opens the file for reading, or throws ReportError with the system's reason.
std::unique_ptr<QFile> openArchiveFile(const QString& fileName);

/// One record of a page archive: its type and payload.
struct ArchiveRecord {
    quint8 type = 0;
    QByteArray payload;
};

/// The definitions of one archive as they are read, and the format's limits (README.md beside
/// this file) applied to each record: a damaged or hostile file is refused with a ReportError
/// naming the file and what is wrong, memory stays bounded by the file's size, and every page
/// handed on is safe to draw.
class ArchiveContents {
public:
    /// Reads the header at the device's position; throws for a file that is not a page archive
    /// or comes from a newer format version.
    ArchiveContents(QIODevice& device, QString fileName);

    quint16 version() const { return m_version; }
    const QString& fileName() const { return m_fileName; }
    /// The table every page read so far shares.
    const std::shared_ptr<StampTable>& stamps() const { return m_stamps; }

    /// Reads the record at the device's position; its length may not run past `end` (a byte
    /// offset in the device).
    ArchiveRecord readRecord(qint64 end) const;
    /// Adds a font, image or stamp record to the table; false for a record of another type.
    bool addDefinition(const ArchiveRecord& record);
    /// The page of a page record, checked against the table.
    Page readPage(const ArchiveRecord& record) const;
    /// A payload's stream, with the format's settings.
    static std::unique_ptr<QDataStream> payloadStream(const QByteArray& payload);

    [[noreturn]] void fail(const QString& problem) const;

private:
    QImage readImage(QDataStream& in);
    void check(const Page& page) const;
    void check(const Stamp& stamp) const;

    QIODevice& m_device;
    QString m_fileName;
    quint16 m_version = 0;
    std::shared_ptr<StampTable> m_stamps = std::make_shared<StampTable>();
    std::uint16_t m_fonts = 0;
    std::int64_t m_imagePixels = 0;
};

} // namespace korva
