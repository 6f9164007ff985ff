// The text a data text or total prints for a value.
#pragma once

#include "ReportValue.h"
#include "platform/reporting/template/TemplateModel.h"

#include <QString>

namespace korva {

/// Null prints empty, and so does zero when blankWhenZero is set. With a display format numbers
/// go through formatFloat and date-times through formatDateTime; without one integers print
/// plain, floats in the general format, date-times as short date and long time, text as is.
QString valueText(const ReportValue& value, const TextDesign& text);

} // namespace korva
