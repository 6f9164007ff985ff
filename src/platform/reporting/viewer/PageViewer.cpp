/*
 * Shows one stored page at a time, even while later pages are still being made. The generator
 * fills the store in slices and signals back; onProgress() and onFinished() turn that into page
 * changes and status text. Page turns meet in showPage(), which takes over the paper size and has
 * updateScale() work out the zoom and scroll ranges, while painting renders m_image on demand. The
 * generator points into the viewer's store and source, so it is stopped before either is replaced.
 * Indexes inside count from 0, the page numbers in signals from 1.
 */
#include "PageViewer.h"

#include "PageImage.h"
#include "PageStore.h"
#include "SlicedGenerator.h"
#include "platform/reporting/template/ReportError.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// Pixels the arrow keys and the scroll bars' arrows move.
constexpr int lineStep = 20;
/// The smallest zoom, so that a tiny window never gives an empty page.
constexpr double minimumScale = 0.05;

int pixels(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

PageViewer::PageViewer(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_store(std::make_unique<PageStore>())
    , m_generator(new SlicedGenerator(this)) {
    // Always on, so that fitting the page width never makes the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::NoFocus);
    connect(m_generator, &SlicedGenerator::progressed, this, &PageViewer::onProgress);
    connect(m_generator, &SlicedGenerator::finished, this, &PageViewer::onFinished);
    connect(m_generator, &SlicedGenerator::sliceReturned, this, &PageViewer::sliceReturned);
    // The generator has already stopped when it emits failed, so updateStatus() gets past its
    // running branches and reports the interruption.
    connect(m_generator, &SlicedGenerator::failed, this, [this](std::exception_ptr error) {
        cancelWishes();
        m_interrupted = true;
        updateStatus();
        Q_EMIT generationFailed(error);
    });
    updateScale();
}

// The generator is a child object, deleted by the base class after m_store and m_source are gone;
// stopping it here clears its timer and its pointers to both.
PageViewer::~PageViewer() {
    m_generator->stop();
}

// reset() comes first because the generator may still point to the old source, which the
// assignment destroys.
void PageViewer::setSource(std::unique_ptr<PageSource> source) {
    reset();
    m_source = std::move(source);
}

// The generator lets go of the old store before it is replaced, and the page state is cleared
// before pagesReset goes out, so a listener asking for pageCount() or absolutePageNumber() gets 0.
// m_paperMm keeps the last paper size until another page shows.
void PageViewer::reset() {
    m_generator->stop();
    m_store = std::make_unique<PageStore>();
    m_current = -1;
    cancelWishes();
    m_reportedCount = 0;
    m_interrupted = false;
    m_cancelled = false;
    m_image = QImage();
    Q_EMIT pagesReset();
    updateScale();
}

void PageViewer::generate() {
    // Dropping the pages under a running slice would pull the store from under its step.
    m_generator->refuseInsideSlice();
    reset();
    if (!m_source)
        return;
    // Set directly, since nothing runs before start() and updateStatus() would call the report
    // empty.
    setStatus(u"Gerando página 1..."_s);
    try {
        m_generator->start(*m_source, *m_store);
    } catch (...) {
        m_interrupted = true;
        updateStatus();
        throw;
    }
}

bool PageViewer::isGenerating() const {
    return m_generator->isRunning();
}

bool PageViewer::isInsideSlice() const {
    return m_generator->isInsideSlice();
}

bool PageViewer::completeGeneration() {
    try {
        return m_generator->complete();
    } catch (...) {
        m_interrupted = true;
        // A failing complete() throws without emitting progressed, so the pages made up to the
        // error are announced here.
        onProgress();
        throw;
    }
}

void PageViewer::stopGeneration() {
    if (!isGenerating())
        return;
    m_generator->stop();
    cancelWishes();
    m_cancelled = true;
    updateStatus();
}

void PageViewer::setSliceBudget(std::chrono::milliseconds budget) {
    m_generator->setBudget(budget);
}

int PageViewer::pageCount() const {
    return m_store->count();
}

std::shared_ptr<const Page> PageViewer::currentPage() const {
    return m_current < 0 ? nullptr : m_store->page(m_current);
}

// Runs after each slice, so pagesAdded goes out only when the count has changed. With page 9
// pending, the page shown stays at 8 pages made, and at 9 index 8 shows. The wish is cleared
// before showPage() emits pageChanged, so a listener may ask for another page without losing that
// new wish. When no page shows yet, the first does, or the newest if a later one is awaited.
void PageViewer::onProgress() {
    const int count = m_store->count();
    if (count != m_reportedCount) {
        m_reportedCount = count;
        Q_EMIT pagesAdded(count);
    }
    if (count > 0 && m_pending > 0 && m_pending <= count)
        showPage(std::exchange(m_pending, 0) - 1);
    else if (count > 0 && m_current < 0)
        showPage(m_pending > 0 ? count - 1 : 0);
    updateStatus();
}

// The generator emits progressed before finished, so a wish still pending lies beyond the end:
// with page 12 asked for and 7 made, index 6 shows.
void PageViewer::onFinished() {
    // A page asked for beyond the end: the nearest is the last.
    if (m_pending > 0 || m_followToEnd) {
        cancelWishes();
        showPage(pageCount() - 1);
    }
    updateStatus();
}

void PageViewer::cancelWishes() {
    m_pending = 0;
    m_followToEnd = false;
}

// Clamping lets callers pass m_current - 1 or m_current + 1 unchecked: on the first page -1
// becomes 0 and the page stays. Without pages it returns before pageChanged is emitted.
void PageViewer::showPage(int index) {
    const int count = m_store->count();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index != m_current) {
        m_current = index;
        // updateScale() drops the image only when the scale changes, so a page of equal size would
        // otherwise show the former page's picture.
        m_image = QImage();
        m_highlights.clear();
        m_currentHighlight = -1;
        m_paperMm = m_store->page(index)->paperMm();
        updateScale();
    }
    // Also when the page stays: whoever asked for another number learns which page shows.
    Q_EMIT pageChanged(m_current + 1);
    updateStatus();
}

void PageViewer::firstPage() {
    cancelWishes();
    showPage(0);
}

void PageViewer::priorPage() {
    cancelWishes();
    showPage(m_current - 1);
}

void PageViewer::nextPage() {
    cancelWishes();
    showPage(m_current + 1);
}

// The flag is set after cancelWishes(), which clears it. The status is refreshed once more because
// showPage() returns early while there are no pages.
void PageViewer::lastPage() {
    cancelWishes();
    m_followToEnd = isGenerating();
    showPage(pageCount() - 1);
    updateStatus();
}

// With 5 pages made and generation running, page 9 sets m_pending to 9 and shows index 4
// meanwhile. Zero and negative numbers show the first page.
void PageViewer::gotoPage(int page) {
    cancelWishes();
    m_pending = isGenerating() && page > pageCount() ? page : 0;
    showPage(page <= 0 ? 0 : std::min(page, pageCount()) - 1);
}

// The order of the tests matters: a running generation outranks the flags, and an interruption
// outranks a cancellation. The number shown while running is that of the next page, so 4 finished
// pages read as page 5.
void PageViewer::updateStatus() {
    const int count = m_store->count();
    if (isGenerating() && m_followToEnd)
        setStatus(u"Indo para a última página: gerando página %1..."_s.arg(count + 1));
    else if (isGenerating())
        setStatus(u"Gerando página %1..."_s.arg(count + 1));
    else if (m_interrupted)
        setStatus(u"Geração interrompida na página %1"_s.arg(count + 1));
    else if (m_cancelled && count == 0)
        setStatus(u"Geração cancelada antes da primeira página"_s);
    else if (m_cancelled)
        setStatus(u"Página %1 de %2 (geração cancelada)"_s.arg(m_current + 1).arg(count));
    else if (count == 0)
        setStatus(u"Relatório sem páginas"_s);
    else
        setStatus(u"Página %1 de %2"_s.arg(m_current + 1).arg(count));
}

void PageViewer::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

void PageViewer::setZoomSetting(ZoomSetting setting) {
    m_zoomSetting = setting;
    updateScale();
}

void PageViewer::setZoomPercentage(int percentage) {
    m_zoomSetting = ZoomSetting::Percentage;
    m_zoomPercentage = std::max(1, percentage);
    updateScale();
}

// Derives pixels per millimetre from the viewport less the dead space on both sides, then the
// scroll ranges. A4 paper at page width in a view of 900 by 700 gives (900 - 60) / 210 = 4; the
// content is then 900 by 1248, so the horizontal maximum is 0 and the vertical one 548.
void PageViewer::updateScale() {
    const QSize view = viewport()->size();
    const double width = std::max(1, view.width() - 2 * deadSpace);
    const double height = std::max(1, view.height() - 2 * deadSpace);
    double scale = 0.0;
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        scale = width / m_paperMm.width();
        break;
    case ZoomSetting::WholePage:
        scale = std::min(width / m_paperMm.width(), height / m_paperMm.height());
        break;
    case ZoomSetting::Percentage:
        // Dots per inch over 25.4 are dots per millimetre: about 3.78 at 96 dpi and 100 percent.
        scale = logicalDpiX() / 25.4 * m_zoomPercentage / 100.0;
        break;
    }
    scale = std::max(scale, minimumScale);
    if (scale != m_scale) {
        m_scale = scale;
        m_image = QImage();
    }
    const QSize content(pixels(m_paperMm.width() * m_scale) + 2 * deadSpace,
                        pixels(m_paperMm.height() * m_scale) + 2 * deadSpace);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(lineStep);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(lineStep);
    viewport()->update();
}

int PageViewer::verticalPosition() const {
    return verticalScrollBar()->value();
}

void PageViewer::setVerticalPosition(int position) {
    verticalScrollBar()->setValue(position);
}

// Adds the visible part back to the bar's maximum: 548 + 700 gives the content height of 1248.
// When everything fits, the result is the client height.
int PageViewer::verticalRange() const {
    return verticalScrollBar()->maximum() + clientHeight();
}

int PageViewer::verticalLineStep() const {
    return verticalScrollBar()->singleStep();
}

int PageViewer::horizontalPosition() const {
    return horizontalScrollBar()->value();
}

void PageViewer::setHorizontalPosition(int position) {
    horizontalScrollBar()->setValue(position);
}

int PageViewer::horizontalRange() const {
    return horizontalScrollBar()->maximum() + viewport()->width();
}

int PageViewer::horizontalLineStep() const {
    return horizontalScrollBar()->singleStep();
}

int PageViewer::clientHeight() const {
    return viewport()->height();
}

// Each axis is decided alone: a page 420 wide in a view of 900 starts at (900 - 420) / 2 = 240,
// one 1000 wide at 30 less the scroll position.
QRect PageViewer::pageRect() const {
    const QSize page(pixels(m_paperMm.width() * m_scale), pixels(m_paperMm.height() * m_scale));
    const QSize view = viewport()->size();
    // A page smaller than the view is centred in it; a larger one scrolls.
    const int x = page.width() + 2 * deadSpace <= view.width() ? (view.width() - page.width()) / 2
                                                               : deadSpace - horizontalPosition();
    const int y = page.height() + 2 * deadSpace <= view.height()
                      ? (view.height() - page.height()) / 2
                      : deadSpace - verticalPosition();
    return QRect(QPoint(x, y), page);
}

const QImage& PageViewer::pageImage() {
    if (m_image.isNull())
        m_image = renderPageImage(*m_store->page(m_current), m_scale, devicePixelRatioF());
    return m_image;
}

void PageViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (m_current < 0)
        return;
    const QRect page = pageRect();
    painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
    // If rendering throws, m_image stays null and the next paint tries again.
    try {
        painter.drawImage(page.topLeft(), pageImage());
        paintHighlights(painter, page.topLeft());
    } catch (const ReportError& error) {
        // Painting cannot throw: the page shows what went wrong instead.
        painter.fillRect(page, Qt::white);
        painter.drawText(page.adjusted(10, 10, -10, -10), Qt::TextWordWrap, error.message());
    }
}

// Boxes are in millimetres from the page's corner: at scale 4, one 20 mm from the left starts 80
// pixels in. The translucent fill keeps the text beneath visible.
void PageViewer::paintHighlights(QPainter& painter, QPoint pageTopLeft) const {
    for (std::size_t i = 0; i < m_highlights.size(); ++i) {
        const QRectF& box = m_highlights[i];
        const QRectF shown(pageTopLeft.x() + box.left() * m_scale,
                           pageTopLeft.y() + box.top() * m_scale, box.width() * m_scale,
                           box.height() * m_scale);
        const bool current = static_cast<int>(i) == m_currentHighlight;
        painter.fillRect(shown, current ? QColor(255, 140, 0, 120) : QColor(255, 230, 0, 110));
        if (current)
            painter.setPen(QPen(QColor(255, 100, 0), 2));
        else
            painter.setPen(Qt::NoPen);
        painter.drawRect(shown);
    }
}

void PageViewer::setHighlights(std::vector<QRectF> boxes, int current) {
    m_highlights = std::move(boxes);
    m_currentHighlight = current;
    viewport()->update();
}

// Compares in scroll coordinates, which include the dead space, and places a hidden box a third of
// the way down. At scale 4 and a client height of 700, a box at 200 mm has its top at 830 and
// scrolls to 830 - 233 = 597, which the scroll bar limits to its maximum.
void PageViewer::scrollToBox(const QRectF& box) {
    const int top = deadSpace + pixels(box.top() * m_scale);
    const int bottom = deadSpace + pixels(box.bottom() * m_scale);
    if (top < verticalPosition() || bottom > verticalPosition() + clientHeight())
        setVerticalPosition(top - clientHeight() / 3);
    const int left = deadSpace + pixels(box.left() * m_scale);
    const int right = deadSpace + pixels(box.right() * m_scale);
    if (left < horizontalPosition() || right > horizontalPosition() + viewport()->width())
        setHorizontalPosition(left - viewport()->width() / 3);
}

void PageViewer::scrollToHeight(double yMm) {
    setVerticalPosition(deadSpace + pixels(yMm * m_scale) - lineStep);
}

void PageViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScale();
}

// pageRect() reads the scroll positions at paint time, so a repaint is all that scrolling needs.
void PageViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void PageViewer::print(std::function<void()> cancelled) {
    if (!m_source || !completeGeneration())
        return;
    // pageCount() is read after completeGeneration(), so it includes the pages just made.
    runPrintJob(*m_source, {m_printSetup, pageCount(), absolutePageNumber(), std::move(cancelled)},
                this);
}

std::size_t PageViewer::memoryUsage() const {
    return sizeof(*this) + m_store->memoryUsage() + static_cast<std::size_t>(m_image.sizeInBytes());
}

} // namespace korva
