#include "ValueText.h"

#include "platform/core/DateText.h"
#include "platform/core/FormatFloat.h"

namespace korva {

QString valueText(const ReportValue& value, const TextDesign& text) {
    if (value.isNull())
        return {};
    if (text.blankWhenZero && value.isNumeric() && value.toDouble() == 0.0)
        return {};
    switch (value.type()) {
    case ReportValue::Type::Integer:
        return text.displayFormat.isEmpty() ? QString::number(value.toInteger())
                                            : formatFloat(text.displayFormat, value.toDouble());
    case ReportValue::Type::Float:
        return text.displayFormat.isEmpty() ? floatToText(value.toDouble())
                                            : formatFloat(text.displayFormat, value.toDouble());
    case ReportValue::Type::DateAndTime:
        return text.displayFormat.isEmpty() ? dateTimeToText(value.toDouble())
                                            : formatDateTime(text.displayFormat, value.toDouble());
    case ReportValue::Type::Text:
        return value.text();
    case ReportValue::Type::Null:
        break;
    }
    return {};
}

} // namespace korva
