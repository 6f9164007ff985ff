// The report's outline beside the viewer: a tree of its groups; a click shows where one starts.
#pragma once

#include <QAbstractItemModel>
#include <QTreeView>

#include <vector>

namespace korva {

class PageViewer;

/// The outline entries of a viewer's pages as a tree, growing as the pages are made.
class OutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit OutlineModel(PageViewer& viewer, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// The entry's text; as tool tip, its page.
    QVariant data(const QModelIndex& index, int role) const override;

    /// The page (from 1) and height (mm from the paper's top) where the entry starts.
    int page(const QModelIndex& index) const;
    double heightMm(const QModelIndex& index) const;

private:
    void addEntries();
    /// The store's index of the entry behind a model index; -1 for the invisible root.
    int entryOf(const QModelIndex& index) const;
    std::vector<int>& childrenOf(int entry);
    const std::vector<int>& childrenOf(int entry) const;

    PageViewer& m_viewer;
    /// Entries of the viewer's store shown so far, their rows under their parents and children.
    int m_entries = 0;
    std::vector<int> m_rows;
    std::vector<std::vector<int>> m_children;
    std::vector<int> m_topEntries;
};

/// The outline as a tree view; a click on an entry shows its page with the entry at the top.
class PageOutline : public QTreeView {
    Q_OBJECT

public:
    explicit PageOutline(PageViewer& viewer, QWidget* parent = nullptr);
    OutlineModel& outline() const { return *m_model; }

private:
    PageViewer& m_viewer;
    OutlineModel* m_model;
};

} // namespace korva
