// Type map rules of the session connection.
#include "platform/data/TypeMapRules.h"

namespace korva {

// Maps driver column kinds to field types by a first-match rule table. BCD of 9 to 18 digits and
// FmtBCD with scale 0 match no row, so they keep their own kind.
std::vector<TypeMapRule> sessionTypeMapRules() {
    return {
        {DataType::FmtBCD, 0, 38, 1, 38, DataType::Double},
        {DataType::BCD, 0, 2, 0, 0, DataType::SByte},
        {DataType::BCD, 3, 4, 0, 0, DataType::Int16},
        {DataType::BCD, 5, 8, 0, 0, DataType::Int32},
        {.source = DataType::DriverDateTime, .target = DataType::DateTimeStamp},
    };
}

DataType mapColumnType(const std::vector<TypeMapRule>& rules, const ColumnDescription& column) {
    // The first match wins, so a narrower rule must stand before a wider one for the same source.
    for (const TypeMapRule& rule : rules) {
        if (rule.source == column.type && column.precision >= rule.minPrecision &&
            column.precision <= rule.maxPrecision && column.scale >= rule.minScale &&
            column.scale <= rule.maxScale)
            return rule.target;
    }
    return column.type;
}

} // namespace korva
