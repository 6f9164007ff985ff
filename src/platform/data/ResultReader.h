// Reading the rows of an executed statement into column storage.
#pragma once

#include "platform/data/RowTable.h"
#include "platform/data/TypeMapRules.h"

#include <QSet>

#include <vector>

namespace korva {

class DriverStatement;

/// Reads the rows of an executed statement, all at once or a block at a time, typing each
/// column by the rules. A column without a declared kind takes its kind from its first non-null
/// value (a column of nulls only takes the type the driver gave for that case, text unless it
/// says otherwise); one typed as integers that then meets a fraction becomes a column of
/// doubles from that row on. Throws DatabaseError when a value does not fit its column's type.
class ResultReader {
public:
    /// `statement` (executed) and `rules` must outlive the reader.
    ResultReader(DriverStatement& statement, const std::vector<TypeMapRule>& rules);

    /// An empty table with the statement's columns, for read().
    RowTable emptyTable() const;
    /// Empties `table` for the next block, keeping its storage where the column's type stands.
    void clear(RowTable& table) const;
    /// Appends up to `maxRows` rows (every row when negative) to `table`, made by emptyTable()
    /// and given to every read of this reader; false once the statement has no more rows.
    bool read(RowTable& table, qsizetype maxRows);
    /// The columns as they stand, with the driver's type for a column that has had only nulls.
    /// Reads nothing from the statement, which may be gone.
    std::vector<ColumnDescription> shownColumns(const RowTable& table) const;

private:
    void readCell(RowTable& table, int column);
    bool decide(RowTable& table, int column);
    void promoteToDouble(RowTable& table, int column);

    DriverStatement& m_statement;
    const std::vector<TypeMapRule>& m_rules;
    std::vector<ColumnDescription> m_columns;
    std::vector<DataType> m_typesWithoutValues;
    QSet<int> m_typedFromValues;
    qsizetype m_rowsRead = 0;
};

/// Reads the remaining rows of `statement` into one table.
RowTable readRows(DriverStatement& statement, const std::vector<TypeMapRule>& rules);

} // namespace korva
