// Every row of one result, as a data set takes it over.
#pragma once

#include "platform/data/ColumnData.h"
#include "platform/data/DataType.h"

#include <vector>

namespace korva {

struct RowTable {
    /// Column descriptions with the field types after the map rules, in result order.
    std::vector<ColumnDescription> columns;
    std::vector<ColumnData> data;
    qsizetype rowCount = 0;
};

} // namespace korva
