/*
 * Turns the outline entries of successive pages into a linked tree of bookmarks. Items sit in one
 * vector in reading order and refer to parents, siblings and children by index, with -1 for none;
 * the top level's links are held apart, as its parent is the outline dictionary. Indexes become
 * object numbers when the tree is written, after all pages have been added.
 */
#include "PdfOutline.h"

#include "PdfFile.h"
#include "PdfSyntax.h"
#include "platform/reporting/page/PageModel.h"

namespace korva::pdf {

namespace {

QByteArray reference(int id) {
    return QByteArray::number(id) + " 0 R";
}

} // namespace

void PdfOutline::addPage(const Page& page, int pageId) {
    for (const OutlineEntry& entry : page.outline()) {
        const int index = static_cast<int>(m_items.size());
        Item item;
        item.text = entry.text;
        item.pageId = pageId;
        // Entries measure down from the top, PDF up from the bottom: on A4, an entry at 100 mm
        // lands at (297 - 100) mm, about 558 points.
        item.top = (page.paperMm().height() - toMillimetres(entry.y)) * pointsPerMm;
        item.parent = m_nesting.add(entry.level);
        // These references point into m_items, so the new item may be pushed only after their last
        // use; growing the vector could move what they refer to.
        int& siblingsLast =
            item.parent < 0 ? m_top.last : m_items[static_cast<std::size_t>(item.parent)].last;
        int& siblingsFirst =
            item.parent < 0 ? m_top.first : m_items[static_cast<std::size_t>(item.parent)].first;
        if (siblingsLast >= 0) {
            m_items[static_cast<std::size_t>(siblingsLast)].next = index;
            item.previous = siblingsLast;
        } else {
            siblingsFirst = index;
        }
        siblingsLast = index;
        // Counts direct children alone, as an opened item shows its children still closed.
        if (item.parent < 0)
            ++m_top.count;
        else
            ++m_items[static_cast<std::size_t>(item.parent)].children;
        m_items.push_back(std::move(item));
    }
}

int PdfOutline::write(PdfFile& file) const {
    const int root = file.reserve();
    std::vector<int> ids;
    ids.reserve(m_items.size());
    // Each item needs its number before any is written, because /Next and /First point to items
    // further on.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        ids.push_back(file.reserve());
    const auto id = [&ids](int index) { return ids[static_cast<std::size_t>(index)]; };

    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        QByteArray body = "<</Title" + textString(item.text) + "/Parent " +
                          reference(item.parent < 0 ? root : id(item.parent));
        if (item.previous >= 0)
            body += "/Prev " + reference(id(item.previous));
        if (item.next >= 0)
            body += "/Next " + reference(id(item.next));
        if (item.first >= 0) {
            // Closed: the count is negative, the number of children that opening it shows.
            body += "/First " + reference(id(item.first)) + "/Last " + reference(id(item.last)) +
                    "/Count " + QByteArray::number(-item.children);
        }
        body += "/Dest[" + reference(item.pageId) + "/XYZ 0 ";
        appendNumber(body, item.top);
        body += " null]>>";
        file.writeObject(ids[i], body);
    }
    QByteArray outlines = "<</Type/Outlines";
    if (m_top.first >= 0)
        outlines += "/First " + reference(id(m_top.first)) + "/Last " + reference(id(m_top.last)) +
                    "/Count " + QByteArray::number(m_top.count);
    file.writeObject(root, outlines + ">>");
    return root;
}

} // namespace korva::pdf
