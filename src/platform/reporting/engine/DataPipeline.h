// The engine's only view of data: a forward cursor over rows with columns found by name.
#pragma once

#include "ReportValue.h"

#include <QString>

namespace korva {

/// Rows a report prints. The engine calls first() once per print (after the report's
/// before-print event, so an event may open the data), then next() after each row.
class DataPipeline {
public:
    virtual ~DataPipeline() = default;
    /// Moves to the first row; false when there is none.
    virtual bool first() = 0;
    /// Moves to the next row; false when the last row has been passed.
    virtual bool next() = 0;
    /// The index of a column (names compare without case); -1 when there is no such column.
    virtual int columnIndex(const QString& name) const = 0;
    /// The value of a column of the current row.
    virtual ReportValue value(int column) const = 0;
};

} // namespace korva
