/*
 * Feeds archived pages to a sink, one page a step when the archive opens through an index and all
 * in one step otherwise; start() must come first, since step() without a sink just returns false.
 */
#include "ArchivePageSource.h"

#include "platform/reporting/devices/archive/IndexedPageArchive.h"
#include "platform/reporting/devices/archive/PageArchiveReader.h"

namespace korva {

ArchivePageSource::ArchivePageSource(QString fileName)
    : m_fileName(std::move(fileName)) {}

ArchivePageSource::~ArchivePageSource() = default;

void ArchivePageSource::start(PageSink& sink) {
    m_sink = &sink;
    m_next = 0;
    m_indexed = IndexedPageArchive::open(m_fileName);
    if (m_indexed)
        m_run = m_indexed->run();
}

bool ArchivePageSource::step() {
    if (!m_sink)
        return false;
    if (!m_indexed) {
        // Cleared before reading, so that if readInto() throws, a later step() returns false
        // instead of reading again.
        PageSink* sink = std::exchange(m_sink, nullptr);
        m_run = PageArchiveReader::readInto(m_fileName, *sink);
        return false;
    }
    if (m_next < m_indexed->pageCount())
        m_sink->addPage(m_indexed->page(m_next++));
    if (m_next < m_indexed->pageCount())
        return true;
    m_sink = nullptr;
    m_indexed.reset();
    return false;
}

} // namespace korva
