// Where a search text occurs on one page: the boxes to highlight and the lines to list.
#include "PageHits.h"

#include "SearchText.h"
#include "platform/reporting/page/PageModel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// The texts whose box spans the height of `box`'s middle, left to right.
QString lineThrough(const std::vector<PageItem>& texts, const QRectF& box) {
    const double middle = box.center().y();
    std::vector<const PageItem*> line;
    for (const PageItem& item : texts) {
        if (item.box.top() <= middle && middle <= item.box.bottom() && !item.text.isEmpty())
            line.push_back(&item);
    }
    std::sort(line.begin(), line.end(),
              [](const PageItem* a, const PageItem* b) { return a->box.left() < b->box.left(); });
    QStringList parts;
    for (const PageItem* item : line)
        parts << item->text.simplified();
    return parts.join(u"  "_s);
}

} // namespace

std::vector<PageHit> findOnPage(const Page& page, const QString& foldedNeedle) {
    std::vector<PageHit> hits;
    if (foldedNeedle.isEmpty())
        return hits;
    // forEachItem visits one item per stamp item, in stamp order: this tells the slots apart.
    std::vector<bool> isSlot;
    for (const Page::Placement& placement : page.placements()) {
        for (const StampItem& item : page.stamps().stamp(placement.stamp).items)
            isSlot.push_back(item.kind == StampItem::Kind::Slot);
    }
    std::vector<PageItem> texts;
    std::vector<std::pair<QRectF, int>> found;
    std::size_t visited = 0;
    const QByteArray needle = foldedNeedle.toUtf8();
    page.forEachItem([&](const PageItem& item) {
        const bool slot = isSlot[visited++];
        if (item.kind != PageItem::Kind::Text)
            return;
        texts.push_back(item);
        if (!slot)
            return;
        if (const int count = countOccurrences(foldUtf8ForSearch(item.text.toUtf8()), needle))
            found.emplace_back(item.box, count);
    });
    for (const auto& [box, count] : found) {
        const QString line = lineThrough(texts, box);
        for (int i = 0; i < count; ++i)
            hits.push_back({box, line});
    }
    return hits;
}

} // namespace korva
