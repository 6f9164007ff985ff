// The folded texts of every page in a file of their own, for a search over all pages at once.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <vector>

namespace korva {

class Page;

/// A page where a search found its text, and how often.
struct PageMatches {
    int page = 0; ///< index from 0
    int count = 0;
};

/// As pages arrive, the texts of their slots (what varies from row to row: the data, totals and
/// page numbers) are folded (foldForSearch) and appended to a temporary file, one line per slot,
/// so a search reads one contiguous file instead of decoding pages, and memory holds only an
/// offset per page. Occurrences are counted within a slot's text, never across two.
class PageTextIndex {
public:
    PageTextIndex();

    /// Throws ReportError when the file cannot be written.
    void add(const Page& page);
    int count() const { return static_cast<int>(m_ends.size()); }

    /// The pages from `fromPage` on whose texts hold `foldedNeedle` (UTF-8, already folded), in
    /// page order. Throws ReportError when the file cannot be read.
    std::vector<PageMatches> find(QByteArrayView foldedNeedle, int fromPage = 0);

    /// Bytes held in memory.
    std::size_t memoryUsage() const { return m_ends.capacity() * sizeof(qint64); }

private:
    [[noreturn]] void fail(const QString& what) const;

    QTemporaryFile m_file;
    /// The end of each page's text in the file; a page starts where the one before ends.
    std::vector<qint64> m_ends;
};

} // namespace korva
