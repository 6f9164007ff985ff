// Column kinds from PostgreSQL result types.
#pragma once

#include "platform/data/DataType.h"

namespace korva::postgresql {

/// The built-in type OIDs the driver reads and binds (fixed in every server's catalogue).
namespace typeOid {
constexpr unsigned unknown = 0;
constexpr unsigned boolean = 16;
constexpr unsigned bytea = 17;
constexpr unsigned character = 18;
constexpr unsigned name = 19;
constexpr unsigned int8 = 20;
constexpr unsigned int2 = 21;
constexpr unsigned int4 = 23;
constexpr unsigned text = 25;
constexpr unsigned oid = 26;
constexpr unsigned float4 = 700;
constexpr unsigned float8 = 701;
constexpr unsigned bpchar = 1042;
constexpr unsigned varchar = 1043;
constexpr unsigned date = 1082;
constexpr unsigned timestamp = 1114;
constexpr unsigned timestamptz = 1184;
constexpr unsigned numeric = 1700;
} // namespace typeOid

/// Kind, precision, scale and size of a result column of type `type` with the type modifier
/// `modifier` (-1 when the column has none); the name is left empty. numeric(p,0) with p of 1
/// to 18 gives BCD, any other numeric(p,s) FmtBCD, so the map rules type them as they type
/// NUMBER(p,s) on SQLite. numeric without a modifier (an expression) gives FmtBCD of
/// precision 0, which the statement narrows from the values. Integers give Int64, floats
/// Double, date and timestamps DriverDateTime, bytea Bytes, every other type String.
ColumnDescription postgresColumnType(unsigned type, int modifier);

} // namespace korva::postgresql
