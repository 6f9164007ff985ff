// One company's slaughter day and the deboning of its carcasses, simulated from a seed.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"
#include "plantdb/generator/ReferenceData.h"

#include <vector>

namespace korva::plantdb {

/// Days are counted from 1970-01-01; seconds of a timestamp likewise.
constexpr qint64 secondsPerDay = 86400;

/// The calendar of a generated database and the keys of its production tables and orders,
/// which follow from the day, the production slot, the family kind and the shift alone.
class ProductionPlan {
public:
    explicit ProductionPlan(const GeneratorConfig& config);

    int days() const { return m_days; }
    quint64 seed() const { return m_seed; }
    /// The day (counted from 1970-01-01) of a day index; index days() - 1 is the end date.
    qint64 day(int dayIndex) const { return m_firstDay + dayIndex; }
    /// Weighings that the slaughter of one company on one day leads to.
    qint64 weighingsOf(int dayIndex, int companyIndex) const;

    static qint64 tableId(int dayIndex, int slot, FamilyKind kind);
    /// Shift 0 runs until 14:00, shift 1 after.
    static qint64 orderId(int dayIndex, int slot, FamilyKind kind, int shift);

private:
    qint64 m_weighings;
    quint64 m_seed;
    int m_days;
    qint64 m_firstDay;
};

struct SlaughterLotRow {
    qint64 id;
    int sequence;
    int destination;
    int animals;
};

struct DayRecordRow {
    qint64 id;
    int number;
};

struct CarcassWeighingRow {
    qint64 id;
    qint64 time;
    int sideACents;
    int sideBCents;
};

struct SlaughterRecordRow {
    qint64 id;
    int sequence;
    qint64 slaughterLot;
    qint64 carcassWeighing;
    qint64 dayRecord; ///< 0: none, the ear tag stands in
    qint64 earTag;
    int address; ///< 0: none
    int result;  ///< index into slaughterResults()
};

struct EntryLotRow {
    qint64 id;
    qint64 entryDay;
    qint64 slaughterDay;
    int address;
};

struct QuarteringRow {
    qint64 id;
    qint64 entryLot;
    qint64 slaughterRecord; ///< 0: none (lots weighed by piece)
    int side;
    bool byPiece;
};

struct WeighingRow {
    qint64 id;
    qint64 order;
    qint64 entryLot;
    qint64 slaughterRecord; ///< 0: none
    int side;
    int cents;
    qint64 time;
};

/// The last key handed out in each table that slaughter units fill.
struct UnitKeys {
    qint64 slaughterLot = 0;
    qint64 dayRecord = 0;
    qint64 carcassWeighing = 0;
    qint64 slaughterRecord = 0;
    qint64 entryLot = 0;
    qint64 quartering = 0;
    qint64 weighing = 0;
};

/// The rows of one company's slaughter day.
struct SlaughterUnit {
    int company = 0;
    qint64 slaughterDay = 0;
    std::vector<SlaughterLotRow> slaughterLots;
    std::vector<DayRecordRow> dayRecords;
    std::vector<CarcassWeighingRow> carcassWeighings;
    std::vector<SlaughterRecordRow> slaughterRecords;
    std::vector<EntryLotRow> entryLots;
    std::vector<QuarteringRow> quarterings;
    std::vector<WeighingRow> weighings;
};

/// Classification results of slaughter records, by index.
std::span<const QString> slaughterResults();

/// Fills `unit` (cleared first) with the slaughter of company `companyIndex` on day
/// `dayIndex`, taking keys after those in `keys` and advancing them. Units must be simulated
/// in the same order every time for their keys to match.
void simulateSlaughterUnit(const ProductionPlan& plan, int dayIndex, int companyIndex,
                           UnitKeys& keys, SlaughterUnit& unit);

} // namespace korva::plantdb
