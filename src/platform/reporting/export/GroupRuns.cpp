// Where the groups of sorted rows begin and end, with their counts and sums.
#include "GroupRuns.h"

namespace korva {

// Each level has one slot in m_open, where rows == 0 means no group is open; m_all keeps level -1
// and gathers every row.
GroupRuns::GroupRuns(std::size_t levels, std::size_t sums)
    : m_sums(sums) {
    m_open.resize(levels);
    for (std::size_t level = 0; level < levels; ++level)
        m_open[level].level = static_cast<int>(level);
    m_all.sums.assign(sums, 0.0);
}

void GroupRuns::close(std::size_t fromLevel, std::vector<GroupRun>& closed) {
    // The decrement inside the test lets the unsigned index run down to level 0 without wrapping.
    for (std::size_t level = m_open.size(); level-- > fromLevel;) {
        GroupRun& run = m_open[level];
        if (run.rows == 0)
            continue;
        run.lastRow = m_lastRow;
        closed.push_back(std::move(run));
        // Back to zero rows, so that add starts a new group here; the level is set again because a
        // default run has -1.
        run = GroupRun{};
        run.level = static_cast<int>(level);
    }
}

std::vector<GroupRun> GroupRuns::add(const std::vector<ReportValue>& keys,
                                     const std::vector<double>& values, std::int64_t sheetRow) {
    std::vector<GroupRun> closed;
    if (m_all.rows > 0) {
        // Finds the outermost changed level: after keys (A, 1), a row with (B, 1) gives 0 and
        // closes both levels, though the inner key is equal. Before the first row there are no
        // keys to compare.
        std::size_t changed = 0;
        while (changed < m_open.size() && m_open[changed].keys.back() == keys[changed])
            ++changed;
        close(changed, closed);
    } else {
        m_all.firstRow = sheetRow;
    }
    for (std::size_t level = 0; level < m_open.size(); ++level) {
        GroupRun& run = m_open[level];
        if (run.rows == 0) {
            run.firstRow = sheetRow;
            run.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(level) + 1);
            run.sums.assign(m_sums, 0.0);
        }
    }
    const auto count = [&values](GroupRun& run) {
        ++run.rows;
        for (std::size_t sum = 0; sum < run.sums.size(); ++sum)
            run.sums[sum] += values[sum];
    };
    count(m_all);
    for (GroupRun& run : m_open)
        count(run);
    // Updated last, as close has just used the previous value as lastRow.
    m_lastRow = sheetRow;
    return closed;
}

std::vector<GroupRun> GroupRuns::finish() {
    std::vector<GroupRun> closed;
    close(0, closed);
    if (m_all.rows > 0) {
        m_all.lastRow = m_lastRow;
        closed.push_back(std::move(m_all));
        m_all = GroupRun{};
        // count loops over run.sums, so without its size a later row would add nothing.
        m_all.sums.assign(m_sums, 0.0);
    }
    return closed;
}

} // namespace korva
