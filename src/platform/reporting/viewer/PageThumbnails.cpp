/*
 * Shows a strip of small page pictures with their numbers, tied to the viewer both ways: a click
 * goes to a page, and a page change selects its thumbnail. The viewer's signals set the number of
 * rows. The delegate gives the cells one size and asks the model for a picture when it paints, and
 * the model takes it from its cache or renders it from the page store.
 */
#include "PageThumbnails.h"

#include "PageImage.h"
#include "PageStore.h"
#include "PageViewer.h"
#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/template/ReportError.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace korva {
namespace {

/// Thumbnails kept drawn; far fewer than a long report has pages.
constexpr int cachedThumbnails = 120;
// Also part of the list's fixed width, so cells and list stay in step.
constexpr int cellMargin = 4;

/// A picture with its page number under it, in cells of one fixed size: the list never asks a
/// page for its picture just to measure it, so only the rows in view are drawn.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Three margins in height: above the picture, and two shared by the number's strip. A font 15
    // pixels high adds 27 to the thumbnail height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(ThumbnailModel::thumbnailSize.width() + 2 * cellMargin,
                     ThumbnailModel::thumbnailSize.height() + option.fontMetrics.height() +
                         3 * cellMargin);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = cell.widget ? cell.widget->style() : nullptr;
        // The style draws only the cell's background and selection; picture and number follow on
        // top.
        if (style)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, cell.widget);
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        const QRect area = option.rect.adjusted(cellMargin, cellMargin, -cellMargin, 0);
        // The size in logical pixels, which the painter uses: a picture 240 pixels wide at a
        // device pixel ratio of 2 takes 120 here.
        const QSize shown = picture.deviceIndependentSize().toSize();
        const QPoint at(area.left() + (area.width() - shown.width()) / 2, area.top());
        painter->drawImage(at, picture);
        painter->setPen(option.palette.color(QPalette::Mid));
        // drawRect with a thin pen reaches one pixel past the rectangle's size, so it is shrunk to
        // keep the frame on the picture's edge.
        painter->drawRect(QRect(at, shown).adjusted(0, 0, -1, -1));
        painter->setPen(option.palette.color(
            (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        // Placed below the full thumbnail height, not below the picture, so the numbers line up
        // even beside wide, low pages.
        painter->drawText(
            QRect(area.left(), area.top() + ThumbnailModel::thumbnailSize.height(), area.width(),
                  option.rect.bottom() - area.top() - ThumbnailModel::thumbnailSize.height()),
            Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }
};

} // namespace

ThumbnailModel::ThumbnailModel(PageViewer& viewer, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewer(viewer)
    , m_cache(cachedThumbnails) {
    connect(&viewer, &PageViewer::pagesReset, this, [this] {
        beginResetModel();
        m_rows = 0;
        // The cache is keyed by row, and after a reset the same rows stand for other pages.
        m_cache.clear();
        m_drawn = 0;
        endResetModel();
    });
    connect(&viewer, &PageViewer::pagesAdded, this, [this](int count) {
        // The signal carries the total number of pages, not the number added, so a count already
        // covered brings no rows: from 10 rows, a count of 12 inserts rows 10 and 11.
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
    default:
        return {};
    }
}

// Returns a copy, which shares its pixels with the cached image and stays valid after the cache
// drops that one. Each picture costs 1, so the cache's limit is a number of pictures.
QImage ThumbnailModel::thumbnail(int row) const {
    if (const QImage* cached = m_cache.object(row))
        return *cached;
    QImage image;
    try {
        const std::shared_ptr<const Page> page = m_viewer.pages().page(row);
        const QSizeF paper = page->paperMm();
        // The smaller scale makes the whole page fit: in a box of 120 by 160, paper of 210 by 297
        // mm gets about 0.539 pixels per mm and comes out 113 by 160.
        image = renderPageImage(*page,
                                std::min(thumbnailSize.width() / paper.width(),
                                         thumbnailSize.height() / paper.height()),
                                m_viewer.devicePixelRatioF());
    } catch (const ReportError&) {
        // A page that cannot be read back shows no picture; the page itself says why.
        return {};
    }
    // A failed page has returned by now, so it is neither counted nor cached, and the next paint
    // tries it again.
    ++m_drawn;
    // The cache owns the new image and deletes it when it makes room.
    m_cache.insert(row, new QImage(image));
    return image;
}

PageThumbnails::PageThumbnails(PageViewer& viewer, QWidget* parent)
    : QListView(parent)
    , m_viewer(viewer)
    , m_model(new ThumbnailModel(viewer, this)) {
    setModel(m_model);
    setItemDelegate(new ThumbnailDelegate(this));
    // Lets the view measure one item for all, which holds because sizeHint does not depend on the
    // row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::NoFocus);
    // Room for one cell, the frame and the vertical scroll bar, as there is no horizontal one.
    setFixedWidth(ThumbnailModel::thumbnailSize.width() + 2 * cellMargin + 2 * frameWidth() +
                  verticalScrollBar()->sizeHint().width());
    // A page chosen here shows from its top, wherever the page before was scrolled to.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_viewer.gotoPage(index.row() + 1);
        m_viewer.setVerticalPosition(0);
    });
    connect(&viewer, &PageViewer::pageChanged, this, &PageThumbnails::follow);
}

// A page without a row yet gives an invalid index and is passed over. Setting the current index
// does not emit clicked, so following the viewer does not send it to the page again or reset its
// scroll position.
void PageThumbnails::follow(int page) {
    const QModelIndex index = m_model->index(page - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace korva
