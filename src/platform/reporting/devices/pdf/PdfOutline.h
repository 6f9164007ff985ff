// The document outline of a PDF: the report's outline entries as bookmarks.
#pragma once

#include "platform/reporting/page/OutlineNesting.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace korva {
class Page;
}

namespace korva::pdf {

class PdfFile;

/// Collects the outline entries of the pages as they are written and writes them, at the end,
/// as the outline dictionary and one item per entry, nested as the entries nest, each going to
/// its page at the entry's height. Items start closed: a long report has thousands.
class PdfOutline {
public:
    /// Adds the page's entries; pageId is the object number of its page.
    void addPage(const Page& page, int pageId);
    bool isEmpty() const { return m_items.empty(); }
    /// Writes the items and the outline dictionary; returns the dictionary's object number.
    int write(PdfFile& file) const;

private:
    struct Item {
        QString text;
        int pageId = 0;
        /// The entry's height in PDF user space (points from the bottom of the page).
        double top = 0.0;
        int parent = -1;
        int first = -1;
        int last = -1;
        int previous = -1;
        int next = -1;
        int children = 0;
    };
    /// The links of the top level: the outline dictionary's own first, last and count.
    struct Level {
        int first = -1;
        int last = -1;
        int count = 0;
    };

    std::vector<Item> m_items;
    Level m_top;
    OutlineNesting m_nesting;
};

} // namespace korva::pdf
