// One value of a report row, as a pipeline hands it to the engine.
#pragma once

#include "platform/core/DateTime.h"

#include <QString>

#include <cstdint>

namespace korva {

/// A small tagged value: null, integer, float, date-time or text.
class ReportValue {
public:
    enum class Type : std::uint8_t { Null, Integer, Float, DateAndTime, Text };

    ReportValue() = default;
    static ReportValue fromInteger(std::int64_t value);
    static ReportValue fromFloat(double value);
    static ReportValue fromDateTime(DateTime value);
    static ReportValue fromText(const QString& value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    /// Integer, float and date-time values are numeric.
    bool isNumeric() const;
    /// The numeric value; 0 for null and text.
    double toDouble() const;
    std::int64_t toInteger() const { return m_type == Type::Integer ? m_integer : 0; }
    const QString& text() const { return m_text; }

    /// Equality for group breaks: numbers compare by value whatever their type, nulls are equal.
    friend bool operator==(const ReportValue& a, const ReportValue& b);

private:
    Type m_type = Type::Null;
    union {
        std::int64_t m_integer = 0;
        double m_float;
    };
    QString m_text;
};

} // namespace korva
