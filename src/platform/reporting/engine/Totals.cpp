/*
 * Keeps a list of running totals whose ids are their positions in it. Rows are added through
 * accumulate(), value() reads the current state, and resetFrom() clears what a group break ends.
 */
#include "Totals.h"

namespace korva {

int Totals::add(TotalKind kind, int column, int resetLevel) {
    m_totals.push_back({kind, column, resetLevel});
    return static_cast<int>(m_totals.size() - 1);
}

void Totals::accumulate(const std::vector<ReportValue>& row) {
    for (Total& total : m_totals) {
        // Counts move on before the row is looked at, so nulls count too.
        if (total.kind == TotalKind::Count) {
            ++total.count;
            continue;
        }
        const ReportValue& value = row[static_cast<std::size_t>(total.column)];
        if (value.isNumeric())
            total.sum += value.toDouble();
    }
}

void Totals::resetFrom(int level) {
    for (Total& total : m_totals) {
        // Higher levels lie further inside. A break at level 1 clears totals of levels 1 and 2 but
        // keeps those of level 0 and of -1.
        if (total.resetLevel >= level) {
            total.count = 0;
            total.sum = 0.0;
        }
    }
}

// Clears the totals with reset level -1 as well, which a group break leaves running.
void Totals::resetAll() {
    for (Total& total : m_totals) {
        total.count = 0;
        total.sum = 0.0;
    }
}

ReportValue Totals::value(int id) const {
    const Total& total = m_totals[static_cast<std::size_t>(id)];
    return total.kind == TotalKind::Count ? ReportValue::fromInteger(total.count)
                                          : ReportValue::fromFloat(total.sum);
}

} // namespace korva
