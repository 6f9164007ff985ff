// Names of the column kinds.
#include "platform/data/DataType.h"

namespace korva {

// Turns a column kind into the text of its own enumerator through one switch, with no state kept
// between calls.
QString dataTypeName(DataType type) {
    switch (type) {
    case DataType::Unknown:
        return QStringLiteral("Unknown");
    case DataType::String:
        return QStringLiteral("String");
    case DataType::Int64:
        return QStringLiteral("Int64");
    case DataType::Double:
        return QStringLiteral("Double");
    case DataType::Bytes:
        return QStringLiteral("Bytes");
    case DataType::BCD:
        return QStringLiteral("BCD");
    case DataType::FmtBCD:
        return QStringLiteral("FmtBCD");
    case DataType::DriverDateTime:
        return QStringLiteral("DriverDateTime");
    case DataType::SByte:
        return QStringLiteral("SByte");
    case DataType::Int16:
        return QStringLiteral("Int16");
    case DataType::Int32:
        return QStringLiteral("Int32");
    case DataType::DateTimeStamp:
        return QStringLiteral("DateTimeStamp");
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default, so that a compiler can warn when a new kind lacks its case.
    return QStringLiteral("Unknown");
}

} // namespace korva
