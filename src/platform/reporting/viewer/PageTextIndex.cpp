// The folded texts of every page in a file of their own, for a search over all pages at once.
#include "PageTextIndex.h"

#include "SearchText.h"
#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/template/ReportError.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// A search reads the file in blocks of about this size, each holding whole pages.
constexpr qint64 kBlockBytes = 8 << 20;

} // namespace

PageTextIndex::PageTextIndex()
    : m_file(QDir::tempPath() + u"/korva-preview-XXXXXX.text"_s) {}

void PageTextIndex::fail(const QString& what) const {
    throw ReportError(u"The preview cannot %1 its search file \"%2\": %3"_s.arg(
        what, m_file.fileName(), m_file.errorString()));
}

void PageTextIndex::add(const Page& page) {
    if (!m_file.isOpen() && !m_file.open())
        fail(u"create"_s);
    QByteArray lines;
    const QByteArray& text = page.text();
    for (const Page::SlotText& slot : page.slots()) {
        lines += foldUtf8ForSearch(QByteArrayView(text.constData() + slot.offset, slot.length));
        lines += '\n';
    }
    const qint64 end = m_ends.empty() ? 0 : m_ends.back();
    if (!m_file.seek(end) || m_file.write(lines) != lines.size())
        fail(u"write"_s);
    m_ends.push_back(end + lines.size());
}

std::vector<PageMatches> PageTextIndex::find(QByteArrayView foldedNeedle, int fromPage) {
    std::vector<PageMatches> found;
    if (foldedNeedle.isEmpty() || fromPage >= count())
        return found;
    const auto start = [this](int page) {
        return page == 0 ? qint64(0) : m_ends[static_cast<std::size_t>(page - 1)];
    };
    QByteArray block;
    for (int first = std::max(0, fromPage); first < count();) {
        // Whole pages up to the block size (at least one page).
        int last = first;
        while (last + 1 < count() &&
               m_ends[static_cast<std::size_t>(last + 1)] - start(first) <= kBlockBytes)
            ++last;
        const qint64 blockStart = start(first);
        const qint64 size = m_ends[static_cast<std::size_t>(last)] - blockStart;
        if (!m_file.seek(blockStart))
            fail(u"read"_s);
        block.resize(size);
        if (m_file.read(block.data(), size) != size)
            fail(u"read"_s);
        for (int page = first; page <= last; ++page) {
            const QByteArrayView text(block.constData() + (start(page) - blockStart),
                                      m_ends[static_cast<std::size_t>(page)] - start(page));
            // A needle holds no line break, so no match runs from one slot's line into the next.
            if (const int count = countOccurrences(text, foldedNeedle))
                found.push_back({page, count});
        }
        first = last + 1;
    }
    return found;
}

} // namespace korva
