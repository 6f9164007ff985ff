// Column kinds from what an ODBC driver describes.
#pragma once

#include "platform/data/DataType.h"

#include <QtGlobal>

namespace korva::odbc {

/// What SQLDescribeCol reports for one result column.
struct OdbcColumnShape {
    short sqlType = 0;
    quint64 size = 0; ///< column size: digits of a decimal, characters of a text
    short digits = 0; ///< decimal digits: the scale of a decimal
};

/// Kind, precision, scale and size of a result column; the name is left empty. A decimal of
/// declared precision gives BCD when its scale is 0 and it has 1 to 18 digits, FmtBCD
/// otherwise, so the map rules type NUMBER(p,s) as on the other drivers. A decimal whose
/// size the driver does not know (size 0, or `unknownDecimalSize`, the size a driver reports
/// in its place) gives Unknown: its kind follows from its values, as for an expression on
/// libpq. Integers and bits give Int64, floats Double, dates
/// and timestamps DriverDateTime, binaries Bytes, every other type String.
ColumnDescription odbcColumnType(const OdbcColumnShape& shape, quint64 unknownDecimalSize = 0);

} // namespace korva::odbc
