// Reading every row of an executed statement into column storage.
#pragma once

#include "platform/data/RowTable.h"
#include "platform/data/TypeMapRules.h"

#include <vector>

namespace korva {

class DriverStatement;

/// Reads the remaining rows of `statement`, typing each column by `rules`. A column without a
/// declared kind takes its kind from its first non-null value (a column of nulls only takes
/// the type the driver gave for that case, text unless it says otherwise). Throws DatabaseError
/// when a value does not fit its column's type.
RowTable readRows(DriverStatement& statement, const std::vector<TypeMapRule>& rules);

} // namespace korva
