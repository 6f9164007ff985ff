// Conversions between date-times and text in the module's patterns.
#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>

#include <optional>

namespace korva {

/// Formats with a pattern of d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz (letters in
/// either case), am/pm, a/p and ampm (12-hour clock); "m"/"mm" after "h"/"hh", with only
/// literals between, is minutes; '/' and ':' print the settings' separators; '...' and "..."
/// are literal. Longer runs repeat (dddd is dd twice); any other character is literal.
QString formatDateTime(const QString& pattern, DateTime value,
                       const FormatSettings& settings = moduleFormatSettings());
/// The short date ("15/03/2024").
QString dateToText(DateTime value, const FormatSettings& settings = moduleFormatSettings());
/// Short date, a blank, long time; the time is left out when it is exactly midnight.
QString dateTimeToText(DateTime value, const FormatSettings& settings = moduleFormatSettings());
/// Reads a date in the order of the short date pattern with the date separator, optionally
/// followed by a blank and a time "h:n[:s[.z]]" with the time separator and an optional am/pm.
/// Two-digit years fall within 50 years of today. Nothing when the text is not such a date.
std::optional<DateTime> textToDateTime(const QString& text,
                                       const FormatSettings& settings = moduleFormatSettings());

} // namespace korva
