// Writes pages and the run's details to a page archive file as the pages come.
#pragma once

#include "ArchiveCodec.h"
#include "platform/reporting/page/OutputDevice.h"

#include <QDataStream>

#include <memory>
#include <vector>

namespace korva {

class OutputFile;

/// Output device for the page archive format (README.md beside this file). The file appears
/// only when finish() succeeds; an abandoned output leaves no partial archive.
class PageArchiveWriter : public OutputDevice {
public:
    explicit PageArchiveWriter(QString fileName);
    ~PageArchiveWriter() override;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override;

private:
    void writeRecord(quint8 type, const QByteArray& payload);
    void writeDefinition(archive::Record type, const QByteArray& payload);
    void writeNewStamps(const StampTable& stamps);

    QString m_fileName;
    std::unique_ptr<OutputFile> m_file;
    QDataStream m_out;
    const StampTable* m_table = nullptr;
    std::size_t m_fonts = 0;
    std::size_t m_images = 0;
    std::size_t m_stamps = 0;
    quint32 m_pages = 0;
    /// Bytes written so far: where the next record starts.
    qint64 m_offset = 0;
    archive::PageIndex m_index;
};

} // namespace korva
