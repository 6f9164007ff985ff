#include "plantdb/generator/SlaughterUnit.h"

#include "plantdb/generator/Prng.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

constexpr qint64 unixEpochJulianDay = 2440588;
constexpr qint64 weighingsPerDay = 12000;
constexpr qint64 hour = 3600;

// Shares of the simulation, in percent or as probabilities.
constexpr qint64 byPiecePercent = 4;    // weighings of lots weighed by piece
constexpr double dayRecordChance = 0.8; // otherwise only the ear tag identifies the carcass
constexpr double noAddressChance = 0.03;
constexpr double debonedChance = 0.92;   // the rest is sold as whole carcasses
constexpr double nextDayChance = 0.25;   // deboned the day after slaughter
constexpr double withFlankChance = 0.13; // hind quarter cut with its flank (no separate flank)
constexpr double quarteredChance = 0.88;
constexpr double trimmingsChance = 0.02;
constexpr int carcassesPerEntryLot = 40;
constexpr int piecesPerByPieceLot = 150;
constexpr int maxPiecesPerCarcass = 6;

const std::array<int, 3> resultShares = {70, 20, 10};

struct DebonedCarcass {
    qint64 slaughterRecord;
    std::array<int, 2> sideCents;
    bool withFlank;
    bool quartered;
};

class UnitSimulation {
public:
    UnitSimulation(const ProductionPlan& plan, int dayIndex, int companyIndex, UnitKeys& keys,
                   SlaughterUnit& unit)
        : m_plan(plan)
        , m_dayIndex(dayIndex)
        , m_companyIndex(companyIndex)
        , m_company(companies()[static_cast<std::size_t>(companyIndex)])
        , m_keys(keys)
        , m_unit(unit)
        , m_rng(Prng::forStream(plan.seed(), static_cast<quint64>(dayIndex),
                                static_cast<quint64>(companyIndex)))
        , m_slots(productionSlotsOf(m_company.code)) {
        for (const DestinationRecord& destination : destinations())
            m_destinationShares.push_back(destination.share);
        for (const AddressRecord& address : addresses()) {
            if (address.company == m_company.code) {
                m_addressIds.push_back(address.id);
                m_addressShares.push_back(address.share);
            }
        }
    }

    void run() {
        const qint64 target = m_plan.weighingsOf(m_dayIndex, m_companyIndex);
        const qint64 byPiece = target * byPiecePercent / 100;
        const qint64 regular = slaughter(target - byPiece);
        const bool lastDay = m_dayIndex == m_plan.days() - 1;
        for (int offset = 0; offset <= (lastDay ? 0 : 1); ++offset)
            debone(offset);
        weighByPiece(target - regular);
    }

private:
    // Slaughters carcasses until their pieces would pass the budget; returns their pieces.
    qint64 slaughter(qint64 budget) {
        const bool lastDay = m_dayIndex == m_plan.days() - 1;
        qint64 pieces = 0;
        int lotRoom = 0;
        int dayNumber = 0;
        while (pieces + maxPiecesPerCarcass <= budget) {
            if (lotRoom == 0) {
                lotRoom = static_cast<int>(m_rng.between(20, 120));
                m_unit.slaughterLots.push_back({++m_keys.slaughterLot,
                                                static_cast<int>(m_unit.slaughterLots.size()) + 1,
                                                pickDestination(), 0});
            }
            --lotRoom;
            ++m_unit.slaughterLots.back().animals;

            const int sequence = static_cast<int>(m_unit.slaughterRecords.size()) + 1;
            const std::array<int, 2> sideCents = {static_cast<int>(m_rng.between(10000, 15000)),
                                                  static_cast<int>(m_rng.between(10000, 15000))};
            m_unit.carcassWeighings.push_back({++m_keys.carcassWeighing,
                                               dayStart(0) + 5 * hour + sequence * 25, sideCents[0],
                                               sideCents[1]});
            qint64 dayRecord = 0;
            if (m_rng.chance(dayRecordChance)) {
                dayRecord = ++m_keys.dayRecord;
                m_unit.dayRecords.push_back({dayRecord, ++dayNumber});
            }
            const qint64 earTag = 105000000000000 + m_rng.between(0, 999999999999);
            const int address = m_rng.chance(noAddressChance) ? 0 : pickAddress();
            const qint64 record = ++m_keys.slaughterRecord;
            m_unit.slaughterRecords.push_back({record, sequence, m_unit.slaughterLots.back().id,
                                               m_keys.carcassWeighing, dayRecord, earTag, address,
                                               m_rng.weighted(resultShares)});

            if (!m_rng.chance(debonedChance))
                continue;
            const int offset = !lastDay && m_rng.chance(nextDayChance) ? 1 : 0;
            const bool withFlank = m_rng.chance(withFlankChance);
            m_deboned[static_cast<std::size_t>(offset)].push_back(
                {record, sideCents, withFlank, m_rng.chance(quarteredChance)});
            pieces += withFlank ? 4 : 6;
        }
        return pieces;
    }

    // Sides deboned `offset` days after slaughter, forty carcasses to a pair of entry lots:
    // side A in one, side B in the other, so a carcass has one quartering per entry lot.
    void debone(int offset) {
        const auto& carcasses = m_deboned[static_cast<std::size_t>(offset)];
        for (std::size_t first = 0; first < carcasses.size(); first += carcassesPerEntryLot) {
            const auto group = static_cast<int>(first / carcassesPerEntryLot);
            const int slot = m_slots[static_cast<std::size_t>(group) % m_slots.size()];
            const std::array<qint64, 2> lots = {newEntryLot(offset, 0), newEntryLot(offset, 0)};
            const std::size_t end = std::min(carcasses.size(), first + carcassesPerEntryLot);
            for (std::size_t i = first; i < end; ++i) {
                const DebonedCarcass& carcass = carcasses[i];
                for (int side = 1; side <= 2; ++side) {
                    const qint64 lot = lots[static_cast<std::size_t>(side - 1)];
                    if (carcass.quartered) {
                        m_unit.quarterings.push_back(
                            {++m_keys.quartering, lot, carcass.slaughterRecord, side, false});
                    }
                    weighSide(carcass, side, lot, offset, slot);
                }
            }
        }
    }

    void weighSide(const DebonedCarcass& carcass, int side, qint64 lot, int offset, int slot) {
        const int sideCents = carcass.sideCents[static_cast<std::size_t>(side - 1)];
        const int fore = roundCents(sideCents * (0.38 + 0.04 * m_rng.unit()), slot);
        const int hind = roundCents(sideCents * (0.44 + 0.04 * m_rng.unit()), slot);
        qint64 time = dayStart(offset) + 6 * hour + m_rng.between(0, 16 * hour - 120);
        auto weigh = [&](FamilyKind kind, int cents) {
            if (m_rng.chance(trimmingsChance))
                kind = FamilyKind::Trimmings;
            addWeighing(kind, cents, time, offset, slot, lot, carcass.slaughterRecord, side);
            time += 20;
        };
        if (carcass.withFlank) {
            weigh(FamilyKind::HindQuarterWithFlank, sideCents - fore);
        } else {
            weigh(FamilyKind::HindQuarter, hind);
            weigh(FamilyKind::Flank, sideCents - fore - hind);
        }
        weigh(FamilyKind::ForeQuarter, fore);
    }

    // Quarters bought in or left over, weighed by piece: no slaughter record, one quartering
    // record per lot. Weights differ within a lot, so no two pieces read alike.
    void weighByPiece(qint64 pieces) {
        const int slot = m_slots.front();
        while (pieces > 0) {
            const qint64 lot = newEntryLot(0, static_cast<int>(m_rng.between(0, 2)));
            const int side = static_cast<int>(m_rng.between(1, 2));
            m_unit.quarterings.push_back({++m_keys.quartering, lot, 0, side, true});
            const qint64 count = std::min<qint64>(pieces, piecesPerByPieceLot);
            std::unordered_set<int> weights;
            for (qint64 i = 0; i < count; ++i) {
                int cents = static_cast<int>(m_rng.between(4000, 8000));
                while (!weights.insert(cents).second)
                    cents = static_cast<int>(m_rng.between(4000, 8000));
                const FamilyKind kind = i % 2 ? FamilyKind::ForeQuarter : FamilyKind::HindQuarter;
                const qint64 time = dayStart(0) + 6 * hour + m_rng.between(0, 16 * hour - 1);
                addWeighing(kind, cents, time, 0, slot, lot, 0, side);
            }
            pieces -= count;
        }
    }

    void addWeighing(FamilyKind kind, int cents, qint64 time, int offset, int slot, qint64 lot,
                     qint64 record, int side) {
        const int shift = time - dayStart(offset) < 14 * hour ? 0 : 1;
        m_unit.weighings.push_back({++m_keys.weighing,
                                    ProductionPlan::orderId(m_dayIndex + offset, slot, kind, shift),
                                    lot, record, side, cents, time});
    }

    qint64 newEntryLot(int offset, int daysBeforeSlaughter) {
        m_unit.entryLots.push_back({++m_keys.entryLot, m_plan.day(m_dayIndex + offset),
                                    m_plan.day(m_dayIndex) - daysBeforeSlaughter, pickAddress()});
        return m_keys.entryLot;
    }

    // Line 2's scale weighs to one decimal, the others to two.
    int roundCents(double cents, int slot) const {
        const int step = productionLines()[static_cast<std::size_t>(slot)]->id == 2 ? 10 : 1;
        return static_cast<int>(cents / step + 0.5) * step;
    }

    int pickDestination() {
        return destinations()[static_cast<std::size_t>(m_rng.weighted(m_destinationShares))].id;
    }

    int pickAddress() {
        return m_addressIds[static_cast<std::size_t>(m_rng.weighted(m_addressShares))];
    }

    qint64 dayStart(int offset) const { return m_plan.day(m_dayIndex + offset) * secondsPerDay; }

    const ProductionPlan& m_plan;
    int m_dayIndex;
    int m_companyIndex;
    const CompanyRecord& m_company;
    UnitKeys& m_keys;
    SlaughterUnit& m_unit;
    Prng m_rng;
    std::vector<int> m_slots;
    std::vector<int> m_destinationShares;
    std::vector<int> m_addressIds;
    std::vector<int> m_addressShares;
    std::array<std::vector<DebonedCarcass>, 2> m_deboned;
};

} // namespace

int plannedDays(qint64 weighings) {
    return static_cast<int>(
        std::max<qint64>(5, (weighings + weighingsPerDay - 1) / weighingsPerDay));
}

ProductionPlan::ProductionPlan(const GeneratorConfig& config)
    : m_weighings(config.weighings)
    , m_seed(config.seed)
    , m_days(plannedDays(config.weighings))
    , m_firstDay(config.endDate.toJulianDay() - unixEpochJulianDay - (m_days - 1)) {}

qint64 ProductionPlan::weighingsOf(int dayIndex, int companyIndex) const {
    const qint64 ofDay = m_weighings / m_days + (dayIndex < m_weighings % m_days ? 1 : 0);
    const auto all = companies();
    qint64 assigned = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const qint64 share = ofDay * all[i].slaughterShare / 100;
        if (static_cast<int>(i) == companyIndex)
            return share;
        assigned += share;
    }
    return ofDay - assigned; // the last company takes the rounding
}

qint64 ProductionPlan::tableId(int dayIndex, int slot, FamilyKind kind) {
    const auto slots = static_cast<qint64>(productionLines().size());
    return (dayIndex * slots + slot) * familyKindCount + static_cast<int>(kind) + 1;
}

qint64 ProductionPlan::orderId(int dayIndex, int slot, FamilyKind kind, int shift) {
    return (tableId(dayIndex, slot, kind) - 1) * 2 + shift + 1;
}

std::span<const QString> slaughterResults() {
    static const std::array<QString, 3> results = {u"APTO"_s, u"INAPTO"_s, u"PENDENTE"_s};
    return results;
}

void simulateSlaughterUnit(const ProductionPlan& plan, int dayIndex, int companyIndex,
                           UnitKeys& keys, SlaughterUnit& unit) {
    unit.company = companies()[static_cast<std::size_t>(companyIndex)].code;
    unit.slaughterDay = plan.day(dayIndex);
    unit.slaughterLots.clear();
    unit.dayRecords.clear();
    unit.carcassWeighings.clear();
    unit.slaughterRecords.clear();
    unit.entryLots.clear();
    unit.quarterings.clear();
    unit.weighings.clear();
    UnitSimulation(plan, dayIndex, companyIndex, keys, unit).run();
}

} // namespace korva::plantdb
