// The viewer's page cache: every page of a report by position, in bounded memory.
#pragma once

#include "PageTextIndex.h"
#include "platform/reporting/page/OutlineNesting.h"
#include "platform/reporting/page/PageSink.h"

#include <QTemporaryFile>

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace korva {

/// An outline entry of the report with the page it is on and where it nests.
struct StoredOutlineEntry {
    /// The page's index (0-based).
    int page = 0;
    /// The index in the store's outline of the entry this one nests in; -1 at the top.
    int parent = -1;
    OutlineEntry entry;
};

/// Keeps every page it is given, however long the report: each page is written to a temporary
/// page file as it arrives and read back when asked for, and only the few pages used last stay
/// decoded. Turning back to a page never generates it again. The pages' texts also go to a
/// search index (PageTextIndex), so a search reads no page. The pages must share one stamp
/// table (come from one report).
class PageStore : public PageSink {
public:
    /// decodedPages: how many pages stay decoded in memory (at least one).
    explicit PageStore(int decodedPages = 8);
    ~PageStore() override;
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    /// Throws ReportError when the page file cannot be written.
    void addPage(Page page) override;
    int count() const { return static_cast<int>(m_index.size()); }
    /// The page at index (0-based, below count()). Throws ReportError when the page file cannot
    /// be read back.
    std::shared_ptr<const Page> page(int index);

    /// The folded texts of the pages, for a search over all of them.
    PageTextIndex& textIndex() { return m_textIndex; }
    /// The outline entries of the pages so far, in report order (kept in memory: a few per page).
    const std::vector<StoredOutlineEntry>& outline() const { return m_outline; }

    /// Bytes held in memory: the decoded pages and the indexes of the page and search files.
    std::size_t memoryUsage() const;
    /// Bytes written to the page file.
    qint64 fileSize() const { return m_fileSize; }

private:
    struct Entry {
        qint64 offset = 0;
        quint32 length = 0;
    };
    void keep(int index, std::shared_ptr<const Page> page);
    [[noreturn]] void fail(const QString& what) const;

    int m_capacity;
    std::vector<Entry> m_index;
    std::shared_ptr<const StampTable> m_stamps;
    QTemporaryFile m_file;
    qint64 m_fileSize = 0;
    PageTextIndex m_textIndex;
    std::vector<StoredOutlineEntry> m_outline;
    OutlineNesting m_nesting;
    /// Most recently used first.
    std::list<std::pair<int, std::shared_ptr<const Page>>> m_decoded;
};

} // namespace korva
