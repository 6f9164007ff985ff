// What a seeded plant database holds: its size, its seed and its last day.
#pragma once

#include <QDate>

namespace korva::plantdb {

struct GeneratorConfig {
    /// Deboning weighings to generate (the database holds exactly this many).
    qint64 weighings = 20000;
    /// The same seed and end date give the same rows on every machine.
    quint64 seed = 1;
    /// The last slaughter and deboning day.
    QDate endDate;
};

/// Days of slaughter and deboning: at least five, and about 12,000 weighings a day, the
/// output of a large plant.
int plannedDays(qint64 weighings);

} // namespace korva::plantdb
