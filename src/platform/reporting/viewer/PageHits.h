// Where a search text occurs on one page: the boxes to highlight and the lines to list.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace korva {

class Page;

/// One occurrence: the box of the text that holds it (mm) and the page's line through that
/// box, its texts left to right.
struct PageHit {
    QRectF box;
    QString line;
};

/// The occurrences of `foldedNeedle` (foldForSearch) in the slot texts of `page` (what
/// PageTextIndex counts), one per occurrence, in slot order.
std::vector<PageHit> findOnPage(const Page& page, const QString& foldedNeedle);

} // namespace korva
