// A sheet's columns found in the pipeline that feeds it, and the text of their cells.
#pragma once

#include "TableLayout.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/engine/DataPipeline.h"

#include <vector>

namespace korva {

/// Binds each column of `sheet` to its pipeline column. Both must outlive this object.
class SheetRows {
public:
    /// Throws ReportError naming the sheet and a field the pipeline does not have.
    SheetRows(const TableSheet& sheet, DataPipeline& rows);

    const TableSheet& sheet() const { return m_sheet; }
    DataPipeline& rows() { return m_rows; }
    std::size_t columnCount() const { return m_indexes.size(); }
    /// The current row's value of the sheet's column at `position`.
    ReportValue value(std::size_t position) const;
    /// The position of the column that shows `field`; throws ReportError when none does.
    std::size_t position(const QString& field) const;

private:
    const TableSheet& m_sheet;
    DataPipeline& m_rows;
    std::vector<int> m_indexes;
};

/// A value as its column shows it in text: a Number with the column's decimals and no
/// grouping, a Date as the short date with its time unless that is midnight, anything else as the
/// report prints it without a format; null is empty.
QString cellText(const ReportValue& value, const TableColumn& column,
                 const FormatSettings& settings);

} // namespace korva
