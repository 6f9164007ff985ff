// Running counts and sums of a report, reset when their group breaks.
#pragma once

#include "ReportValue.h"
#include "platform/reporting/template/TemplateModel.h"

#include <vector>

namespace korva {

class Totals {
public:
    /// Registers a total over the row value at `column`; resetLevel is the level of the group
    /// whose break resets it, -1 for never. Returns its id.
    int add(TotalKind kind, int column, int resetLevel);
    std::size_t size() const { return m_totals.size(); }

    /// Takes one row in: a count adds 1 whatever the value, a sum adds a number and skips nulls
    /// and text.
    void accumulate(const std::vector<ReportValue>& row);
    /// A break at `level` breaks every group inside it: resets the totals of those levels.
    void resetFrom(int level);
    void resetAll();

    /// Counts as integers, sums as floats.
    ReportValue value(int id) const;

private:
    struct Total {
        TotalKind kind;
        int column;
        int resetLevel;
        std::int64_t count = 0;
        double sum = 0.0;
    };
    std::vector<Total> m_totals;
};

} // namespace korva
