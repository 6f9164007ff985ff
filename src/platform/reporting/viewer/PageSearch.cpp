// A search over every page of a viewer: the hits as a list, the one shown, and its highlight.
#include "PageSearch.h"

#include "PageStore.h"
#include "PageViewer.h"
#include "SearchText.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

// New pages are searched only while a search is on. A reset repeats the search with the same text,
// so it carries over to the next set of pages. The viewer counts pages from 1, markPage from 0.
PageSearch::PageSearch(PageViewer& viewer, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewer(viewer) {
    connect(&viewer, &PageViewer::pagesAdded, this, [this] {
        if (!m_needle.isEmpty())
            searchNewPages();
    });
    connect(&viewer, &PageViewer::pagesReset, this, [this] { search(m_text); });
    connect(&viewer, &PageViewer::pageChanged, this, [this](int page) { markPage(page - 1); });
}

void PageSearch::search(const QString& text) {
    beginResetModel();
    m_text = text;
    // simplified() trims the text and joins runs of white space, so a blank text gives an empty
    // needle. The folded form serves findOnPage, its UTF-8 form the text index.
    m_folded = foldForSearch(text.simplified());
    m_needle = m_folded.toUtf8();
    m_searchedPages = 0;
    m_pages.clear();
    m_before.clear();
    m_total = 0;
    m_current = -1;
    // The decoded hits belong to the old needle; -1 matches no page, so hitsOn looks them up
    // again.
    m_detailPage = -1;
    m_details.clear();
    endResetModel();
    if (!m_needle.isEmpty())
        searchNewPages();
    else
        Q_EMIT resultsChanged();
    // Needed even without hits, to take the old highlights off the page shown.
    markPage(m_viewer.absolutePageNumber() - 1);
}

void PageSearch::searchNewPages() {
    PageTextIndex& index = m_viewer.pages().textIndex();
    const std::vector<PageMatches> found = index.find(m_needle, m_searchedPages);
    // Moved on only after find succeeds: if it throws, the same pages are searched again next
    // time.
    m_searchedPages = index.count();
    if (found.empty()) {
        Q_EMIT resultsChanged();
        return;
    }
    int added = 0;
    for (const PageMatches& matches : found)
        added += matches.count;
    beginInsertRows({}, m_total, m_total + added - 1);
    for (const PageMatches& matches : found) {
        // Hits before this page, taken before its own are added: pages with 2, 3 and 1 hits give
        // 0, 2, 5 and a total of 6.
        m_before.push_back(m_total);
        m_pages.push_back(matches);
        m_total += matches.count;
    }
    endInsertRows();
    Q_EMIT resultsChanged();
    markPage(m_viewer.absolutePageNumber() - 1);
}

QString PageSearch::summary() const {
    if (m_needle.isEmpty())
        return {};
    if (m_total == 0)
        return u"Nenhuma ocorrência de \"%1\""_s.arg(m_text.simplified());
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return u"%1 %2 em %3 %4"_s.arg(
        brazil.toString(m_total), m_total == 1 ? u"ocorrência"_s : u"ocorrências"_s,
        brazil.toString(pageCount()), pageCount() == 1 ? u"página"_s : u"páginas"_s);
}

// The index must be from 0 to below m_total. The page is the last one whose m_before is not above
// it: with 0, 2, 5, hit 4 is on the second page.
int PageSearch::pageOf(int index) const {
    const auto after = std::upper_bound(m_before.begin(), m_before.end(), index);
    return m_pages[static_cast<std::size_t>(after - m_before.begin() - 1)].page;
}

// The reference holds until another page is asked for or a new search starts. The page number is
// set after findOnPage, so a throw leaves the previous hits and their page matching.
const std::vector<PageHit>& PageSearch::hitsOn(int page) const {
    if (page != m_detailPage) {
        m_details = findOnPage(*m_viewer.pages().page(page), m_folded);
        m_detailPage = page;
    }
    return m_details;
}

PageHit PageSearch::hit(int index) const {
    const auto after = std::upper_bound(m_before.begin(), m_before.end(), index);
    const auto entry = static_cast<std::size_t>(after - m_before.begin() - 1);
    const std::vector<PageHit>& hits = hitsOn(m_pages[entry].page);
    const auto within = static_cast<std::size_t>(index - m_before[entry]);
    // The counts come from the text index and the boxes from the decoded page; an index beyond the
    // boxes gives an empty hit.
    return within < hits.size() ? hits[within] : PageHit{};
}

void PageSearch::gotoHit(int index) {
    if (m_total == 0)
        return;
    // The remainder of a negative number is negative in C++, hence the second step: of 6 hits, -1
    // becomes 5 and 6 becomes 0.
    m_current = ((index % m_total) + m_total) % m_total;
    const int page = pageOf(m_current);
    if (page != m_viewer.absolutePageNumber() - 1)
        m_viewer.gotoPage(page + 1);
    // When the hit is on the page already shown, gotoPage is skipped and this call alone moves the
    // current mark.
    markPage(page);
    m_viewer.scrollToBox(hit(m_current).box);
}

void PageSearch::next() {
    if (m_current >= 0) {
        gotoHit(m_current + 1);
        return;
    }
    // The first hit from the page shown on.
    const int shown = m_viewer.absolutePageNumber() - 1;
    const auto from = std::find_if(m_pages.begin(), m_pages.end(),
                                   [shown](const PageMatches& page) { return page.page >= shown; });
    // With no hits from the shown page on, the search wraps to the first one.
    gotoHit(from == m_pages.end() ? 0 : m_before[static_cast<std::size_t>(from - m_pages.begin())]);
}

void PageSearch::previous() {
    // Before any hit was visited, -1 wraps to the last one.
    gotoHit(m_current >= 0 ? m_current - 1 : -1);
}

// Takes a page from 0. It relies on m_pages being in page order, which holds because later pages
// are appended.
void PageSearch::markPage(int page) {
    const auto found = std::lower_bound(
        m_pages.begin(), m_pages.end(), page,
        [](const PageMatches& matches, int value) { return matches.page < value; });
    if (page < 0 || found == m_pages.end() || found->page != page) {
        if (!m_viewer.highlights().empty())
            m_viewer.setHighlights({}, -1);
        return;
    }
    const int first = m_before[static_cast<std::size_t>(found - m_pages.begin())];
    std::vector<QRectF> boxes;
    for (const PageHit& hit : hitsOn(page))
        boxes.push_back(hit.box);
    const bool currentHere = m_current >= first && m_current < first + found->count;
    // The viewer gets the current hit's position within the page: hit 4 on a page whose first is 2
    // becomes 2. It is -1 when the current hit is elsewhere.
    m_viewer.setHighlights(std::move(boxes), currentHere ? m_current - first : -1);
}

int PageSearch::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_total;
}

QVariant PageSearch::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_total || role != Qt::DisplayRole)
        return {};
    // Only the rows shown decode their page.
    return u"Página %1: %2"_s.arg(pageOf(index.row()) + 1).arg(hit(index.row()).line);
}

} // namespace korva
