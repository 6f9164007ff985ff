/*
 * Adds up what each kept page reports for itself, anew on every call.
 */
#include "PageCache.h"

namespace korva {

std::size_t PageCache::memoryUsage() const {
    std::size_t total = 0;
    for (const Page& page : m_pages)
        total += page.memoryUsage();
    return total;
}

} // namespace korva
