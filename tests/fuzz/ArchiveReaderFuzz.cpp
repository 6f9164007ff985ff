// The page archive readers over any bytes, whole and through the page index, with a walk over
// every drawing of every page they accept: an archive is refused with a ReportError or read
// into pages that are safe to draw.
#include "platform/reporting/devices/archive/IndexedPageArchive.h"
#include "platform/reporting/devices/archive/PageArchiveReader.h"
#include "platform/reporting/template/ReportError.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace korva;

namespace {

/// Resolves every drawing of each page, as a painter does.
class PageWalk : public PageSink {
public:
    void addPage(Page page) override {
        page.forEachItem([](const PageItem& item) { static_cast<void>(item.box.bottom()); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);
    PageWalk walk;
    try {
        PageArchiveReader::readInto(archive, QStringLiteral("fuzz.kpa"), walk);
    } catch (const ReportError&) {
    }
    try {
        archive.seek(0);
        if (const auto indexed = IndexedPageArchive::open(archive, QStringLiteral("fuzz.kpa"))) {
            for (int page = 0; page < indexed->pageCount(); ++page)
                walk.addPage(indexed->page(page));
        }
    } catch (const ReportError&) {
    }
    return 0;
}
