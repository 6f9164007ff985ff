// Column kinds from SQLite declared types.
#pragma once

#include "platform/data/DataType.h"

#include <QByteArrayView>

namespace korva::sqlite {

/// Kind, precision, scale and size of a column declared as `declaredType` ("NUMBER(10,2)",
/// "DATE", "VARCHAR2(40)"; the name is left empty). NUMBER, NUMERIC and DECIMAL give BCD for
/// scale 0 and precision 1 to 18, FmtBCD otherwise; an empty or unknown declared type gives
/// Unknown, to be decided from the values.
ColumnDescription sqliteColumnType(QByteArrayView declaredType);

} // namespace korva::sqlite
