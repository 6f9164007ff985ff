// Finds which groups break between two rows.
#pragma once

#include "ReportValue.h"

#include <vector>

namespace korva {

class GroupTracker {
public:
    /// One row-value index per group, outermost first.
    explicit GroupTracker(std::vector<int> columns)
        : m_columns(std::move(columns)) {}

    int groupCount() const { return static_cast<int>(m_columns.size()); }

    /// The level of the outermost group whose value differs between the rows (a break there
    /// breaks every group inside it); groupCount() when no group breaks.
    int breakLevel(const std::vector<ReportValue>& previous,
                   const std::vector<ReportValue>& current) const {
        for (std::size_t level = 0; level < m_columns.size(); ++level) {
            const auto column = static_cast<std::size_t>(m_columns[level]);
            if (!(previous[column] == current[column]))
                return static_cast<int>(level);
        }
        return groupCount();
    }

private:
    std::vector<int> m_columns;
};

} // namespace korva
