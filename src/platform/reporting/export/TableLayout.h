// What a data export writes: the report's rows as a table, its group totals and extra sheets.
#pragma once

#include <QString>

#include <vector>

namespace korva {

/// How a column's values become cells: text as printed, numbers with fixed decimals, dates
/// (with their time when they have one).
enum class CellKind { Text, Number, Date };

struct TableColumn {
    QString caption;
    /// The pipeline's column.
    QString field;
    CellKind kind = CellKind::Text;
    /// Decimals of a Number column.
    int decimals = 0;
};

/// One sheet: a header row with the captions, then one row per pipeline row.
struct TableSheet {
    QString name;
    std::vector<TableColumn> columns;
};

/// A group level of the rows, outermost first: its rows share the value of `field` and of
/// every outer level. A level without a total caption has no total row but still breaks the
/// levels inside it.
struct TableGroup {
    QString field;
    QString totalCaption;
};

/// A total of every group's rows: a row count, or the sum of a Number column of the rows.
struct TableTotal {
    enum class Kind { Count, Sum };
    QString caption;
    Kind kind = Kind::Count;
    /// The summed column (a field of the rows sheet); unused for a count.
    QString field;
    int decimals = 0;
};

struct TableLayout {
    /// The workbook's title and subject.
    QString title;
    QString subject;
    TableSheet rows;
    std::vector<TableGroup> groups;
    std::vector<TableTotal> totals;
    /// The sheet of group totals and the caption of its last row, over all rows.
    QString totalsSheet;
    QString grandTotalCaption;
    /// A further sheet of rows from a second pipeline (the legend); none when it has no name.
    TableSheet extra;
};

} // namespace korva
