/*
 * Holds a value as a type tag plus its payload, where integer and floating numbers share one
 * union. The factories set the tag together with the matching member, and readers test the tag
 * before they touch the union. Equality builds on that to compare numbers across types.
 */
#include "ReportValue.h"

namespace korva {

ReportValue ReportValue::fromInteger(std::int64_t value) {
    ReportValue result;
    result.m_type = Type::Integer;
    result.m_integer = value;
    return result;
}

ReportValue ReportValue::fromFloat(double value) {
    ReportValue result;
    result.m_type = Type::Float;
    result.m_float = value;
    return result;
}

ReportValue ReportValue::fromDateTime(DateTime value) {
    // A date-time is stored as a double, so it differs from a float just in its tag.
    ReportValue result = fromFloat(value);
    result.m_type = Type::DateAndTime;
    return result;
}

ReportValue ReportValue::fromText(const QString& value) {
    ReportValue result;
    result.m_type = Type::Text;
    result.m_text = value;
    return result;
}

bool ReportValue::isNumeric() const {
    return m_type == Type::Integer || m_type == Type::Float || m_type == Type::DateAndTime;
}

double ReportValue::toDouble() const {
    switch (m_type) {
    case Type::Integer:
        return static_cast<double>(m_integer);
    case Type::Float:
    case Type::DateAndTime:
        return m_float;
    case Type::Null:
    case Type::Text:
        break;
    }
    return 0.0;
}

bool operator==(const ReportValue& a, const ReportValue& b) {
    // Compared as integers because a double cannot tell 9007199254740993 from 9007199254740992.
    if (a.m_type == ReportValue::Type::Integer && b.m_type == ReportValue::Type::Integer)
        return a.m_integer == b.m_integer;
    // Integer 2 equals float 2.0 here, so such a pair does not break a group.
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    if (a.m_type != b.m_type)
        return false;
    // Both types are equal and non-numeric by now: two nulls match, two texts compare by content.
    return a.m_type == ReportValue::Type::Null || a.m_text == b.m_text;
}

} // namespace korva
