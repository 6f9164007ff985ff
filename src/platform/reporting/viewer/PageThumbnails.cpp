#include "PageThumbnails.h"

#include "PageImage.h"
#include "PageStore.h"
#include "PageViewer.h"
#include "platform/reporting/PageModel.h"
#include "platform/reporting/ReportError.h"

#include <QScrollBar>

namespace korva {
namespace {

/// Thumbnails kept drawn; far fewer than a long report has pages.
constexpr int cachedThumbnails = 200;

} // namespace

ThumbnailModel::ThumbnailModel(PageViewer& viewer, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewer(viewer)
    , m_cache(cachedThumbnails) {
    connect(&viewer, &PageViewer::pagesReset, this, [this] {
        beginResetModel();
        m_rows = 0;
        m_cache.clear();
        m_drawn = 0;
        endResetModel();
    });
    connect(&viewer, &PageViewer::pagesAdded, this, [this](int count) {
        if (count <= m_rows)
            return;
        beginInsertRows({}, m_rows, count - 1);
        m_rows = count;
        endInsertRows();
    });
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole:
        return thumbnail(index.row());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QImage ThumbnailModel::thumbnail(int row) const {
    if (const QImage* cached = m_cache.object(row))
        return *cached;
    QImage image;
    try {
        const std::shared_ptr<const Page> page = m_viewer.pages().page(row);
        image = renderPageImage(*page, thumbnailWidth / page->paperMm().width(),
                                m_viewer.devicePixelRatioF());
    } catch (const ReportError&) {
        // A page that cannot be read back shows no picture; the page itself says why.
        return {};
    }
    ++m_drawn;
    m_cache.insert(row, new QImage(image));
    return image;
}

PageThumbnails::PageThumbnails(PageViewer& viewer, QWidget* parent)
    : QListView(parent)
    , m_viewer(viewer)
    , m_model(new ThumbnailModel(viewer, this)) {
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Every page is the same size, so the list asks only the visible rows for their pictures.
    setUniformItemSizes(true);
    setIconSize(QSize(ThumbnailModel::thumbnailWidth, ThumbnailModel::thumbnailWidth * 3 / 2));
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ThumbnailModel::thumbnailWidth + 2 * spacing() + 2 * frameWidth() +
                  verticalScrollBar()->sizeHint().width() + 8);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { m_viewer.gotoPage(index.row() + 1); });
    connect(&viewer, &PageViewer::pageChanged, this, &PageThumbnails::follow);
}

void PageThumbnails::follow(int page) {
    const QModelIndex index = m_model->index(page - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace korva
