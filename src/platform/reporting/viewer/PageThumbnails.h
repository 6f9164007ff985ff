// The column of small page pictures beside the viewer; a click shows that page.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QListView>

namespace korva {

class PageViewer;

/// The pages of a viewer as thumbnails, each drawn only when the list first shows it and kept
/// in a bounded cache.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// The box a thumbnail fits in, in pixels (an A4 portrait page fills it).
    static constexpr QSize thumbnailSize{90, 127};

    explicit ThumbnailModel(PageViewer& viewer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Thumbnails drawn since the pages were last reset.
    int drawnCount() const { return m_drawn; }

private:
    QImage thumbnail(int row) const;

    PageViewer& m_viewer;
    int m_rows = 0;
    mutable QCache<int, QImage> m_cache;
    mutable int m_drawn = 0;
};

/// A narrow list of thumbnails that follows the viewer's page and turns it on a click.
class PageThumbnails : public QListView {
    Q_OBJECT

public:
    explicit PageThumbnails(PageViewer& viewer, QWidget* parent = nullptr);
    ThumbnailModel& thumbnails() const { return *m_model; }

private:
    void follow(int page);

    PageViewer& m_viewer;
    ThumbnailModel* m_model;
};

} // namespace korva
