// A page archive opened through its page index: any page read on demand, at once.
#pragma once

#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/page/RunInfo.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace korva {

class ArchiveContents;

/// Opens an archive of a format with a page index (README.md beside this file) by reading its
/// end record, its first records (the run) and the index only, then reads each page asked for
/// with the definitions before it that are not read yet: seek and read, whatever the
/// archive's size. Every offset and count of the index is checked against the file's size and
/// the format before it is used; a damaged archive throws ReportError naming the file and what
/// is wrong, from open() or from page().
class IndexedPageArchive {
public:
    /// The archive in `fileName`, or null when its format predates the index (read it whole
    /// with PageArchiveReader).
    static std::unique_ptr<IndexedPageArchive> open(const QString& fileName);
    /// The same over an open random-access device, which must outlive the archive; `fileName`
    /// names it in messages.
    static std::unique_ptr<IndexedPageArchive> open(QIODevice& device, const QString& fileName);
    ~IndexedPageArchive();
    IndexedPageArchive(const IndexedPageArchive&) = delete;
    IndexedPageArchive& operator=(const IndexedPageArchive&) = delete;

    const RunInfo& run() const { return m_run; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    /// Page `index` (0-based, below pageCount()); the pages share one stamp table.
    Page page(int index);

private:
    struct PageEntry {
        qint64 offset = 0;
        /// Definition records written before the page.
        quint32 definitions = 0;
    };

    IndexedPageArchive(std::unique_ptr<QIODevice> owned, QIODevice& device,
                       const QString& fileName);
    static std::unique_ptr<IndexedPageArchive> openOn(std::unique_ptr<QIODevice> owned,
                                                      QIODevice& device, const QString& fileName);
    void readIndex();
    void readIndexEntries(QDataStream& in, qint64 payloadSize);
    void readRun(qint64 end);
    void seek(qint64 offset);

    std::unique_ptr<QIODevice> m_owned;
    QIODevice& m_device;
    std::unique_ptr<ArchiveContents> m_contents;
    RunInfo m_run;
    std::vector<PageEntry> m_pages;
    std::vector<qint64> m_definitions;
    /// Definitions read into the stamp table so far.
    std::size_t m_definitionsRead = 0;
    /// Where the index starts: every page and definition lies before it.
    qint64 m_indexOffset = 0;
};

} // namespace korva
