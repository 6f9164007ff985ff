/*
 * Replays a range of stored pages into one printer run; pages 3 to 5 are read from store indexes 2
 * to 4.
 */
#include "PrintPages.h"

#include "PageStore.h"
#include "platform/reporting/devices/print/PrinterDevice.h"

namespace korva {

void printPages(PageStore& pages, QPrinter& printer, int first, int last, const RunInfo& info) {
    PrinterDevice device(printer);
    device.begin(info);
    for (int page = first; page <= last; ++page)
        device.addPage(*pages.page(page - 1));
    device.finish();
}

} // namespace korva
