// The text a data text or total prints for a value.
#pragma once

#include "ReportValue.h"
#include "platform/core/FormatFloat.h"
#include "platform/reporting/template/TemplateModel.h"

#include <QString>

#include <optional>

namespace korva {

/// Null prints empty, and so does zero when blankWhenZero is set. With a display format numbers
/// go through formatFloat and date-times through formatDateTime; without one integers print
/// plain, floats in the general format, date-times as short date and long time, text as is.
QString valueText(const ReportValue& value, const TextDesign& text);

/// The texts of one element's values, its display format read once for every row it prints.
class ValueText {
public:
    /// `text` must outlive this.
    explicit ValueText(const TextDesign& text);

    /// What valueText(value, text) gives.
    QString operator()(const ReportValue& value) const;

private:
    const TextDesign* m_text;
    /// The display format read as a number format; none without a display format.
    std::optional<NumberFormat> m_number;
};

} // namespace korva
