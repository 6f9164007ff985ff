// Typing of ODBC result columns by SQL type, size and decimal digits.
#include "platform/data/odbc/OdbcColumnType.h"

#include <limits>

#include <sql.h>
#include <sqlext.h>

namespace korva::odbc {

// Turns a described SQL type into a column kind, filling precision and scale only for decimals and
// size only for the listed character types. The session's map rules then work on this result:
// NUMERIC(8,0) gives BCD and ends as Int32, NUMERIC(10,2) gives FmtBCD and ends as Double.
ColumnDescription odbcColumnType(const OdbcColumnShape& shape, quint64 unknownDecimalSize) {
    ColumnDescription column;
    switch (shape.sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Precision and scale stay at their defaults here, since a size standing for "not known"
        // must not be taken for a real precision.
        if (shape.size == 0 || shape.size == unknownDecimalSize) {
            column.type = DataType::Unknown;
            break;
        }
        column.precision = int(shape.size);
        column.scale = shape.digits;
        column.type = column.scale == 0 && column.precision >= 1 && column.precision <= 18
                          ? DataType::BCD
                          : DataType::FmtBCD;
        break;
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        column.type = DataType::Int64;
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        column.type = DataType::Double;
        break;
    // The date and timestamp codes of ODBC 2 and of ODBC 3 are both listed.
    case SQL_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
        column.type = DataType::DriverDateTime;
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        column.type = DataType::Bytes;
        break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        column.type = DataType::String;
        // The size is capped before the cast, because a 64-bit size above the int range would not
        // survive it.
        column.size = int(qMin<quint64>(shape.size, quint64(std::numeric_limits<int>::max())));
        break;
    default:
        column.type = DataType::String;
        break;
    }
    return column;
}

} // namespace korva::odbc
