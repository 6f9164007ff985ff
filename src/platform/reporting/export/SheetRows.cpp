// A sheet's columns found in the pipeline that feeds it, and the text of their cells.
#include "SheetRows.h"

#include "platform/core/DateText.h"
#include "platform/core/FormatFloat.h"
#include "platform/reporting/template/ReportError.h"

using namespace Qt::StringLiterals;

namespace korva {

// Looks up every field once, so that m_indexes runs parallel to the sheet's columns and a missing
// column is reported before any row is read.
SheetRows::SheetRows(const TableSheet& sheet, DataPipeline& rows)
    : m_sheet(sheet)
    , m_rows(rows) {
    for (const TableColumn& column : sheet.columns) {
        const int index = rows.columnIndex(column.field);
        if (index < 0)
            throw ReportError(
                u"The rows of the sheet \"%1\" have no column %2"_s.arg(sheet.name, column.field));
        m_indexes.push_back(index);
    }
}

// `position` counts the sheet's columns, not the pipeline's; the value is that of the row the
// pipeline stands on now.
ReportValue SheetRows::value(std::size_t position) const {
    return m_rows.value(m_indexes[position]);
}

// Compares without regard to letter case, and the first match wins when two columns show the same
// field. The result suits value() and is also the column's place in the sheet.
std::size_t SheetRows::position(const QString& field) const {
    for (std::size_t position = 0; position < m_sheet.columns.size(); ++position) {
        if (m_sheet.columns[position].field.compare(field, Qt::CaseInsensitive) == 0)
            return position;
    }
    throw ReportError(
        u"The sheet \"%1\" shows no column %2 to total or group by"_s.arg(m_sheet.name, field));
}

QString cellText(const ReportValue& value, const TableColumn& column,
                 const FormatSettings& settings) {
    if (value.isNull())
        return {};
    // A text value skips the column's kind and is returned as it is, even in a Number or Date
    // column.
    if (value.type() != ReportValue::Type::Text) {
        switch (column.kind) {
        case CellKind::Number:
            return floatToFixed(value.toDouble(), column.decimals, settings);
        case CellKind::Date:
            return dateTimeToText(value.toDouble(), settings);
        case CellKind::Text:
            // Leaves only the inner switch: a Text column goes on to be printed by the value's own
            // type below.
            break;
        }
    }
    switch (value.type()) {
    case ReportValue::Type::Integer:
        return QString::number(value.toInteger());
    case ReportValue::Type::Float:
        return floatToText(value.toDouble(), settings);
    case ReportValue::Type::DateAndTime:
        return dateTimeToText(value.toDouble(), settings);
    default:
        return value.text();
    }
}

} // namespace korva
