#include "ArchivePageSource.h"

#include "platform/reporting/devices/archive/PageArchiveReader.h"

namespace korva {

ArchivePageSource::ArchivePageSource(QString fileName)
    : m_fileName(std::move(fileName)) {}

bool ArchivePageSource::step() {
    if (!m_sink)
        return false;
    PageSink* sink = std::exchange(m_sink, nullptr);
    m_run = PageArchiveReader::readInto(m_fileName, *sink);
    return false;
}

} // namespace korva
