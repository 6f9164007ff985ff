// Nests the outline entries of a report into a tree as they come, page after page.
#pragma once

#include <vector>

namespace korva {

/// Finds the parent of each outline entry in a stream of entries: the closest earlier entry of a
/// smaller level. Any sequence of levels makes a tree (an entry more than one level deeper than
/// the one before nests under the closest shallower one), so an archive's outline always shows.
class OutlineNesting {
public:
    /// The parent of the next entry, by its index in the order of adding (from 0); -1 for an
    /// entry at the top.
    int add(int level) {
        while (!m_open.empty() && m_open.back().level >= level)
            m_open.pop_back();
        const int parent = m_open.empty() ? -1 : m_open.back().index;
        m_open.push_back({level, m_count++});
        return parent;
    }

private:
    struct Open {
        int level;
        int index;
    };
    /// The entries that later entries may still nest in, outermost first.
    std::vector<Open> m_open;
    int m_count = 0;
};

} // namespace korva
