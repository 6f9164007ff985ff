// Shared helpers of every test that reads generated report pages.
#include "ReportPages.h"

#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/page/PageCache.h"

namespace korva::test {

// The generator fills the cache while it runs, so the pages can be taken only after run() returns.
// They are handed to the caller because the cache ends with this function.
std::vector<Page> generate(ReportInstance& report) {
    PageCache cache;
    ReportGenerator generator(report, cache);
    generator.run();
    return cache.takePages();
}

QStringList pageTexts(const Page& page) {
    QStringList texts;
    page.forEachItem([&texts](const PageItem& item) {
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(item.text);
    });
    return texts;
}

QStringList allTexts(const std::vector<Page>& pages) {
    QStringList texts;
    for (const Page& page : pages)
        texts += pageTexts(page);
    return texts;
}

// The whole text must match, including letter case; a part of it is not enough. The items are
// copies, so they do not depend on the page afterwards.
std::vector<PageItem> textItems(const Page& page, const QString& text) {
    std::vector<PageItem> items;
    page.forEachItem([&](const PageItem& item) {
        if (item.kind == PageItem::Kind::Text && item.text == text)
            items.push_back(item);
    });
    return items;
}

std::optional<PageItem> findText(const Page& page, const QString& text) {
    std::vector<PageItem> items = textItems(page, text);
    // front() on an empty vector is undefined, so a missing text becomes nullopt first.
    if (items.empty())
        return std::nullopt;
    return items.front();
}

} // namespace korva::test
