/*
 * Turns report values into printed text, parsing an element's number format once in the
 * constructor and reusing it for each call. Blank cases are settled first, then the value's type
 * picks the formatting.
 */
#include "ValueText.h"

#include "platform/core/DateText.h"

namespace korva {

QString valueText(const ReportValue& value, const TextDesign& text) {
    return ValueText(text)(value);
}

ValueText::ValueText(const TextDesign& text)
    : m_text(&text) {
    if (!text.displayFormat.isEmpty())
        m_number.emplace(text.displayFormat);
}

QString ValueText::operator()(const ReportValue& value) const {
    if (value.isNull())
        return {};
    // Applies to date-times as well, since they are numeric: one stored as 0.0 prints empty.
    if (m_text->blankWhenZero && value.isNumeric() && value.toDouble() == 0.0)
        return {};
    switch (value.type()) {
    case ReportValue::Type::Integer:
        return m_number ? m_number->format(value.toDouble()) : QString::number(value.toInteger());
    case ReportValue::Type::Float:
        return m_number ? m_number->format(value.toDouble()) : floatToText(value.toDouble());
    case ReportValue::Type::DateAndTime:
        // Uses the format string itself, because m_number holds the same string read as a number
        // format.
        return m_text->displayFormat.isEmpty()
                   ? dateTimeToText(value.toDouble())
                   : formatDateTime(m_text->displayFormat, value.toDouble());
    case ReportValue::Type::Text:
        return value.text();
    case ReportValue::Type::Null:
        break;
    }
    return {};
}

} // namespace korva
