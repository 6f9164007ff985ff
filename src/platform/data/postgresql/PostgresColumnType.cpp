// Typing of PostgreSQL result columns by type OID and modifier.
#include "platform/data/postgresql/PostgresColumnType.h"

namespace korva::postgresql {

namespace {

/// The server keeps numeric(p,s) as ((p << 16) | s) + 4; s is an 11-bit signed field.
constexpr int typeModifierHeader = 4;

} // namespace

ColumnDescription postgresColumnType(unsigned type, int modifier) {
    ColumnDescription column;
    switch (type) {
    case typeOid::numeric:
        if (modifier >= typeModifierHeader) {
            const int packed = modifier - typeModifierHeader;
            // For numeric(10,2) the modifier is 655366; less the header it is 655362, whose upper
            // half is 10 and whose low bits are 2.
            column.precision = (packed >> 16) & 0xffff;
            // Extends the sign of the 11-bit scale: 2 stays 2, while 2045 becomes 1021 after the
            // exclusive or and -3 after the subtraction.
            column.scale = ((packed & 0x7ff) ^ 0x400) - 0x400;
        }
        // Eighteen digits always fit a 64-bit integer. A scale other than zero, negative ones
        // included, gives FmtBCD.
        column.type = column.scale == 0 && column.precision >= 1 && column.precision <= 18
                          ? DataType::BCD
                          : DataType::FmtBCD;
        break;
    case typeOid::boolean:
    case typeOid::int2:
    case typeOid::int4:
    case typeOid::int8:
    case typeOid::oid:
        column.type = DataType::Int64;
        break;
    case typeOid::float4:
    case typeOid::float8:
        column.type = DataType::Double;
        break;
    case typeOid::date:
    case typeOid::timestamp:
    case typeOid::timestamptz:
        column.type = DataType::DriverDateTime;
        break;
    case typeOid::bytea:
        column.type = DataType::Bytes;
        break;
    case typeOid::bpchar:
    case typeOid::varchar:
        column.type = DataType::String;
        // The modifier is the declared length plus the same header: varchar(40) carries 44.
        // Without a length it is -1, and the size becomes 0.
        column.size = modifier >= typeModifierHeader ? modifier - typeModifierHeader : 0;
        break;
    default:
        column.type = DataType::String;
        break;
    }
    return column;
}

} // namespace korva::postgresql
