// Column kinds as drivers report them and field types as data sets hold them.
#pragma once

#include <QString>

namespace korva {

/// A driver reports one of the source kinds for each result column; the connection's type map
/// rules may turn it into one of the target types. A kind no rule covers stays as it is.
enum class DataType {
    Unknown, ///< an expression column whose kind follows from its first non-null value
    String,
    Int64,
    Double,
    Bytes,
    /// Whole decimal: scale 0 and a declared precision of 1 to 18 digits (fits 64 bits).
    BCD,
    /// Any other decimal: a fractional part, more than 18 digits, or no declared precision.
    FmtBCD,
    DriverDateTime, ///< the driver's date or date-time kind
    SByte,
    Int16,
    Int32,
    DateTimeStamp,
};

/// One result column as the driver describes it (or, in a data set, after the map rules).
struct ColumnDescription {
    QString name;
    DataType type = DataType::Unknown;
    int precision = 0; ///< declared digits of a decimal; 0 when not declared
    int scale = 0;     ///< declared decimals of a decimal
    int size = 0;      ///< declared length of a text column; 0 when not declared

    bool operator==(const ColumnDescription&) const = default;
};

/// The type's name as written in this enumeration ("FmtBCD"), for messages and test output.
QString dataTypeName(DataType type);

} // namespace korva
