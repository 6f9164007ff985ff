// Where the groups of sorted rows begin and end, with their counts and sums.
#pragma once

#include "platform/reporting/engine/ReportValue.h"

#include <cstdint>
#include <vector>

namespace korva {

/// The rows of one group: sheet rows firstRow..lastRow (inclusive).
struct GroupRun {
    /// The group's level, outermost 0; -1 for all rows together.
    int level = -1;
    std::int64_t firstRow = 0;
    std::int64_t lastRow = 0;
    /// The values of the levels 0..level.
    std::vector<ReportValue> keys;
    std::int64_t rows = 0;
    std::vector<double> sums;
};

/// Fed the group keys of each row in order, tells which groups each row closes: a change of a
/// level's value, or of any level outside it, ends that level and every level inside it, as a
/// report's group breaks do.
class GroupRuns {
public:
    GroupRuns(std::size_t levels, std::size_t sums);

    /// Takes the row at `sheetRow` with its keys (one per level, outermost first) and the values
    /// to sum (nulls and text as 0). Returns the groups that ended before it, innermost first.
    std::vector<GroupRun> add(const std::vector<ReportValue>& keys,
                              const std::vector<double>& values, std::int64_t sheetRow);
    /// Ends every open group, innermost first, then the run of all rows (level -1; none when no
    /// row was added).
    std::vector<GroupRun> finish();

private:
    void close(std::size_t fromLevel, std::vector<GroupRun>& closed);

    std::size_t m_sums;
    std::vector<GroupRun> m_open;
    GroupRun m_all;
    std::int64_t m_lastRow = -1;
};

} // namespace korva
