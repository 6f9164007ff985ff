// A sink that keeps every page: the preview's page cache, tests, archives read back.
#pragma once

#include "PageSink.h"

#include <vector>

namespace korva {

class PageCache : public PageSink {
public:
    void addPage(Page page) override { m_pages.push_back(std::move(page)); }

    const std::vector<Page>& pages() const { return m_pages; }
    std::size_t size() const { return m_pages.size(); }
    const Page& page(std::size_t index) const { return m_pages[index]; }
    void clear() { m_pages.clear(); }
    std::vector<Page> takePages() { return std::move(m_pages); }
    /// Bytes held by the pages themselves (shared stamps not counted).
    std::size_t memoryUsage() const;

private:
    std::vector<Page> m_pages;
};

} // namespace korva
