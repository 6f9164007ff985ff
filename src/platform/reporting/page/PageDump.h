// A plain-text listing of pages, for tests that check layout without pixels.
#pragma once

#include "PageModel.h"

#include <QString>

#include <vector>

namespace korva {

/// One line per drawing, positions in mm with two decimals:
///   text LEFT TOP WIDTH HEIGHT ALIGN "TEXT" FAMILY SIZE[ bold][ italic]
///   rect LEFT TOP WIDTH HEIGHT fill=#rrggbb|none stroke=#rrggbb|none
///   line X1 Y1 X2 Y2 pen=WIDTH
///   image LEFT TOP WIDTH HEIGHT WxH
QString dumpPage(const Page& page);
/// Pages under "page N (sequence)" headings.
QString dumpPages(const std::vector<Page>& pages);

} // namespace korva
