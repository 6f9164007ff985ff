// Conversions between date-times and text in the module's patterns.
#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>

#include <optional>

namespace korva {

/// Formats with a pattern of the letters described in FormatSettings.
QString formatDateTime(const QString& pattern, DateTime value,
                       const FormatSettings& settings = moduleFormatSettings());
/// The short date ("15/03/2024").
QString dateToText(DateTime value, const FormatSettings& settings = moduleFormatSettings());
/// Short date, a blank, long time; the time is left out when it is exactly midnight.
QString dateTimeToText(DateTime value, const FormatSettings& settings = moduleFormatSettings());
/// Reads a date (and optional time) in the short date pattern; nothing when invalid.
std::optional<DateTime> textToDateTime(const QString& text,
                                       const FormatSettings& settings = moduleFormatSettings());

} // namespace korva
