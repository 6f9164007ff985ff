// A search over every page of a viewer: the hits as a list, the one shown, and its highlight.
#pragma once

#include "PageHits.h"
#include "PageTextIndex.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <vector>

namespace korva {

class PageViewer;

/// Finds a text, without letter case and accents, on every page the viewer holds (through its
/// page store's search index, not by decoding pages) and on each page made after, while the
/// generation goes on. The rows are the occurrences in page order ("Página 37: <the line>"),
/// a page decoded only when its rows are shown. Going to a hit shows its page with every hit
/// of that page highlighted and scrolls the hit into view; any page shown gets its hits marked.
class PageSearch : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PageSearch(PageViewer& viewer, QObject* parent = nullptr);

    /// Searches for `text` anew; an empty (or blank) text ends the search. The current hit is
    /// the first one on or after the page shown. Errors reading the search file are thrown.
    void search(const QString& text);
    QString text() const { return m_text; }

    int hitCount() const { return m_total; }
    /// Pages with at least one hit.
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    /// The hit gone to last; -1 before any.
    int currentHit() const { return m_current; }
    /// "N ocorrências em M páginas" ("Nenhuma ocorrência de "x"" when none).
    QString summary() const;

    /// Shows hit `index` (0-based, wrapping around).
    void gotoHit(int index);
    void next();
    void previous();
    /// The page (from 0) and the text of hit `index`.
    int pageOf(int index) const;
    PageHit hit(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    /// The hits or their count changed.
    void resultsChanged();

private:
    void searchNewPages();
    void markPage(int page);
    /// The hits of one page; the last page asked for stays decoded.
    const std::vector<PageHit>& hitsOn(int page) const;

    PageViewer& m_viewer;
    QString m_text;
    QString m_folded;
    QByteArray m_needle;
    int m_searchedPages = 0;
    std::vector<PageMatches> m_pages;
    /// The number of hits before each page of m_pages.
    std::vector<int> m_before;
    int m_total = 0;
    int m_current = -1;
    mutable int m_detailPage = -1;
    mutable std::vector<PageHit> m_details;
};

} // namespace korva
