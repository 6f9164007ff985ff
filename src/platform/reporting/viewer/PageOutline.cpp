/*
 * Presents the outline entries of a viewer's page store as a tree and turns a click into a jump in
 * the viewer. The model copies no text: a model index carries the entry's position in the store's
 * outline as its internal id, and texts, pages and parents are looked up there. What it keeps
 * itself is the tree's shape, a row number and a child list per entry, which grows when the viewer
 * announces pages and is dropped when the viewer resets them.
 */
#include "PageOutline.h"

#include "PageStore.h"
#include "PageViewer.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace korva {

OutlineModel::OutlineModel(PageViewer& viewer, QObject* parent)
    : QAbstractItemModel(parent)
    , m_viewer(viewer) {
    connect(&viewer, &PageViewer::pagesReset, this, [this] {
        beginResetModel();
        // Back to zero so that the next addEntries starts again from the store's first entry.
        m_entries = 0;
        m_rows.clear();
        m_children.clear();
        m_topEntries.clear();
        endResetModel();
    });
    connect(&viewer, &PageViewer::pagesAdded, this, &OutlineModel::addEntries);
}

// Continues from m_entries, so a call without new entries does nothing. A parent must come before
// its children in the outline, because its row is read from m_rows here. Parents -1, 0, 0, -1 give
// rows 0, 0, 1, 1, with entries 0 and 3 at the top.
void OutlineModel::addEntries() {
    const std::vector<StoredOutlineEntry>& outline = m_viewer.pages().outline();
    for (; m_entries < static_cast<int>(outline.size()); ++m_entries) {
        const int parent = outline[static_cast<std::size_t>(m_entries)].parent;
        const int row = static_cast<int>(childrenOf(parent).size());
        const QModelIndex parentIndex = parent < 0
                                            ? QModelIndex()
                                            : createIndex(m_rows[static_cast<std::size_t>(parent)],
                                                          0, static_cast<quintptr>(parent));
        // One insertion per entry: a range of rows belongs to a single parent, and neighbouring
        // entries may have different ones.
        beginInsertRows(parentIndex, row, row);
        m_rows.push_back(row);
        m_children.emplace_back();
        // Looked up only after emplace_back, which may move m_children and would leave an earlier
        // reference dangling.
        childrenOf(parent).push_back(m_entries);
        endInsertRows();
    }
}

int OutlineModel::entryOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

std::vector<int>& OutlineModel::childrenOf(int entry) {
    return entry < 0 ? m_topEntries : m_children[static_cast<std::size_t>(entry)];
}

const std::vector<int>& OutlineModel::childrenOf(int entry) const {
    return entry < 0 ? m_topEntries : m_children[static_cast<std::size_t>(entry)];
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<int>& children = childrenOf(entryOf(parent));
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
    const int entry = entryOf(child);
    if (entry < 0)
        return {};
    // The parent's own row comes from m_rows, which spares a search through its siblings.
    const int parent = m_viewer.pages().outline()[static_cast<std::size_t>(entry)].parent;
    if (parent < 0)
        return {};
    return createIndex(m_rows[static_cast<std::size_t>(parent)], 0, static_cast<quintptr>(parent));
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, as Qt expects of tree models.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(childrenOf(entryOf(parent)).size());
}

int OutlineModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
    const int entry = entryOf(index);
    if (entry < 0)
        return {};
    const StoredOutlineEntry& stored = m_viewer.pages().outline()[static_cast<std::size_t>(entry)];
    switch (role) {
    case Qt::DisplayRole:
        return stored.entry.text;
    case Qt::ToolTipRole:
        return u"Página %1"_s.arg(stored.page + 1);
    default:
        return {};
    }
}

int OutlineModel::page(const QModelIndex& index) const {
    const int entry = entryOf(index);
    return entry < 0 ? 0 : m_viewer.pages().outline()[static_cast<std::size_t>(entry)].page + 1;
}

// The stored height is in the page model's unit and is converted here; the root gives 0.
double OutlineModel::heightMm(const QModelIndex& index) const {
    const int entry = entryOf(index);
    return entry < 0
               ? 0.0
               : toMillimetres(m_viewer.pages().outline()[static_cast<std::size_t>(entry)].entry.y);
}

PageOutline::PageOutline(PageViewer& viewer, QWidget* parent)
    : QTreeView(parent)
    , m_viewer(viewer)
    , m_model(new OutlineModel(viewer, this)) {
    setModel(m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    // The column is as wide as its texts and is not stretched, so long entries scroll sideways
    // instead of being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        // The page goes first, since the height alone does not say which page it belongs to.
        m_viewer.gotoPage(m_model->page(index));
        m_viewer.scrollToHeight(m_model->heightMm(index));
    });
}

} // namespace korva
