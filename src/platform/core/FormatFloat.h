// Number formatting with the system's format strings ("#,0.00;-#,0.00").
#pragma once

#include "FormatSettings.h"

#include <QString>

#include <optional>

namespace korva {

/// Formats value with a format string of up to three ';' sections (positive; negative; zero):
/// '0' a digit always shown, '#' a digit shown when significant, ',' thousands grouping,
/// '.' the decimal point, "E+00"-style exponents, quoted literals and any other character as
/// literal text. Rounds half away from zero. An empty format gives the general format.
QString formatFloat(const QString& format, double value,
                    const FormatSettings& settings = moduleFormatSettings());

/// The general number format: shortest text that reads back to the same double (up to 15
/// significant digits), no grouping, the settings' decimal separator.
QString floatToText(double value, const FormatSettings& settings = moduleFormatSettings());

/// Fixed notation with exactly `decimals` decimals, no grouping.
QString floatToFixed(double value, int decimals,
                     const FormatSettings& settings = moduleFormatSettings());
/// Number notation: thousands grouping and exactly `decimals` decimals.
QString floatToNumber(double value, int decimals,
                      const FormatSettings& settings = moduleFormatSettings());

/// Reads a number written with the settings' decimal separator (blanks around it allowed,
/// no grouping); nothing when the text is not a number.
std::optional<double> textToFloat(const QString& text,
                                  const FormatSettings& settings = moduleFormatSettings());

} // namespace korva
