// A page of the page model as a picture on screen, at any zoom.
#pragma once

#include <QImage>

namespace korva {

class Page;

/// The page drawn on white at pixelsPerMm (logical pixels); texts scale with the drawing. The
/// image carries devicePixelRatio, so it is that much larger in real pixels.
QImage renderPageImage(const Page& page, double pixelsPerMm, qreal devicePixelRatio = 1.0);

} // namespace korva
