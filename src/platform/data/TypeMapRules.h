// Rules that turn the driver's column kinds into the field types data sets hold.
#pragma once

#include "platform/data/DataType.h"

#include <limits>
#include <vector>

namespace korva {

/// Columns of kind `source` whose precision and scale lie in the inclusive ranges become
/// `target`.
struct TypeMapRule {
    DataType source;
    int minPrecision = std::numeric_limits<int>::min();
    int maxPrecision = std::numeric_limits<int>::max();
    int minScale = std::numeric_limits<int>::min();
    int maxScale = std::numeric_limits<int>::max();
    DataType target;
};

/// The session's rules: fractional decimals as doubles, whole decimals of up to 8 digits as
/// 8-, 16- or 32-bit integers by precision, dates as date-time stamps.
std::vector<TypeMapRule> sessionTypeMapRules();

/// The target of the first rule that covers the column, or the column's own kind.
DataType mapColumnType(const std::vector<TypeMapRule>& rules, const ColumnDescription& column);

} // namespace korva
