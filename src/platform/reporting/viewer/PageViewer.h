// The screen device of the report engine: one page at a time, with zoom, scrolling and paging.
#pragma once

#include "platform/reporting/devices/print/ReportPrintJob.h"
#include "platform/reporting/page/PageSource.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace korva {

class Page;
class PageStore;
class SlicedGenerator;

/// Shows one page of a report at a time, on a dark background with dead space around the page.
/// generate() makes the pages into the viewer's page cache (PageStore) in slices between events:
/// the first page shows at once and the status text counts the pages while the rest are made.
/// Pages are absolute positions from 1. Positions, ranges and line steps of the scroll bars
/// follow the usual scroll-box model: the range is the height (width) of what can be shown, so
/// the bottom position is the range less the client height.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    /// Pixels of background around the page.
    static constexpr int deadSpace = 30;

    explicit PageViewer(QWidget* parent = nullptr);
    ~PageViewer() override;

    /// The pages to show from now on; what was shown is dropped. Null shows nothing.
    void setSource(std::unique_ptr<PageSource> source);
    PageSource* source() const { return m_source.get(); }
    /// Makes the pages anew and shows the first as soon as it exists; the rest follow in slices
    /// between events. Errors before the first page are thrown; later ones stop the generation
    /// and go to generationFailed.
    void generate();
    bool isGenerating() const;
    /// A slice of generation is on the stack and the window's events are handled from inside
    /// it (the report runs a query that keeps the window answering, or shows a message).
    /// Until it returns (sliceReturned) generate() and completeGeneration() throw, the source
    /// must not change, and stopGeneration() is the way to end it.
    bool isInsideSlice() const;
    /// Makes the remaining pages now (printing needs them all); false when the generation was
    /// stopped meanwhile. Errors are thrown.
    bool completeGeneration();
    /// Abandons the generation at the user's request; the pages made so far stay and the status
    /// says the report goes no further.
    void stopGeneration();
    /// The longest a slice of generation runs before the window handles its events again.
    void setSliceBudget(std::chrono::milliseconds budget);

    /// Pages made so far.
    int pageCount() const;
    /// The page shown, from 1; 0 while there is none.
    int absolutePageNumber() const { return m_current + 1; }
    /// The page shown; null while there is none.
    std::shared_ptr<const Page> currentPage() const;
    PageStore& pages() const { return *m_store; }

    void firstPage();
    void priorPage();
    void nextPage();
    /// The last page: while pages are still being made, the last page made so far, and the last
    /// page of the report once it is made (the status says so). Any other page turn cancels that.
    void lastPage();
    /// Whether the viewer goes to the last page once the generation ends.
    bool followsToLastPage() const { return m_followToEnd; }
    /// Shows the page at that absolute number; a number outside the report shows the nearest
    /// page. While pages are still being made, a page not made yet shows when it is.
    void gotoPage(int page);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    /// Zooms to the percentage of the page's real size (the setting becomes Percentage).
    void setZoomPercentage(int percentage);
    /// Logical pixels per millimetre of the page as shown.
    double scale() const { return m_scale; }

    int verticalPosition() const;
    void setVerticalPosition(int position);
    int verticalRange() const;
    int verticalLineStep() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int horizontalRange() const;
    int horizontalLineStep() const;
    /// Height of the part of the scroll box that shows the page.
    int clientHeight() const;
    /// Where the page lies in the viewport.
    QRect pageRect() const;

    QString status() const { return m_status; }

    /// Boxes of the page shown to mark (mm, as the page model places texts), `current` among
    /// them drawn stronger (-1 for none); they go when another page shows.
    void setHighlights(std::vector<QRectF> boxes, int current);
    const std::vector<QRectF>& highlights() const { return m_highlights; }
    int currentHighlight() const { return m_currentHighlight; }
    /// Scrolls the page shown so that the box (mm) is in view, when it is not.
    void scrollToBox(const QRectF& box);
    /// Scrolls the page shown so that the height y (mm from the paper's top) is at the top of
    /// the view, with a line of what is above it.
    void scrollToHeight(double yMm);

    /// Asks where and what to print; false cancels. Empty, the default, shows the print dialog.
    void setPrintSetup(PrintSetup setup) { m_printSetup = std::move(setup); }
    /// Prints the report shown through the print job: the pages still to make are made first (the
    /// report is not run twice at once), then the print setup, then the report runs again for
    /// the printer, so the print has its own data and time. Errors are thrown.
    /// `cancelled` is told when the user cancels in the print window while the pages are made
    /// (to stop a query the report runs meanwhile). A generation stopped while the remaining
    /// pages are made prints nothing.
    void print(std::function<void()> cancelled = {});

    /// Bytes the viewer holds: decoded pages, page file index and the image of the page shown.
    std::size_t memoryUsage() const;

Q_SIGNALS:
    void pageChanged(int page);
    void statusChanged(const QString& status);
    /// The pages were dropped (a new source or a new generation).
    void pagesReset();
    /// More pages were made; count is the new total.
    void pagesAdded(int count);
    /// A slice of generation run between events failed.
    void generationFailed(std::exception_ptr error);
    /// A slice of generation has returned: see isInsideSlice().
    void sliceReturned();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void reset();
    /// Drops the wishes for a page not made yet: another page was asked for.
    void cancelWishes();
    void showPage(int index);
    void onProgress();
    void onFinished();
    void updateStatus();
    void setStatus(const QString& status);
    void updateScale();
    const QImage& pageImage();
    void paintHighlights(QPainter& painter, QPoint pageTopLeft) const;

    std::unique_ptr<PageSource> m_source;
    std::unique_ptr<PageStore> m_store;
    SlicedGenerator* m_generator;
    int m_current = -1;
    /// A page asked for before it was made; 0 when none.
    int m_pending = 0;
    /// "Last page" was asked for while pages were still being made.
    bool m_followToEnd = false;
    int m_reportedCount = 0;
    /// The generation failed or was abandoned before the last page.
    bool m_interrupted = false;
    /// The user stopped the generation before the last page.
    bool m_cancelled = false;
    QSizeF m_paperMm{210.0, 297.0};
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    double m_scale = 1.0;
    QImage m_image;
    QString m_status;
    PrintSetup m_printSetup;
    std::vector<QRectF> m_highlights;
    int m_currentHighlight = -1;
};

} // namespace korva
