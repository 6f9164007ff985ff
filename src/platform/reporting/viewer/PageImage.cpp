#include "PageImage.h"

#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/page/PagePainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korva {
namespace {

/// The resolution the page is drawn at before scaling: fonts are sized in points against the
/// device's resolution, which a QImage keeps only in whole dots per inch, so the zoom is a
/// painter scale rather than a device resolution.
constexpr double drawingDpi = 96.0;

} // namespace

QImage renderPageImage(const Page& page, double pixelsPerMm, qreal devicePixelRatio) {
    const QSizeF logical = page.paperMm() * pixelsPerMm;
    QImage image(std::max(1, static_cast<int>(std::lround(logical.width() * devicePixelRatio))),
                 std::max(1, static_cast<int>(std::lround(logical.height() * devicePixelRatio))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(drawingDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double drawingDotsPerMm = drawingDpi / 25.4;
    painter.scale(pixelsPerMm / drawingDotsPerMm, pixelsPerMm / drawingDotsPerMm);
    PagePainter(drawingDotsPerMm).paint(painter, page);
    return image;
}

} // namespace korva
