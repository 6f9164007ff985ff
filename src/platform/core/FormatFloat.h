// Number formatting with the system's format strings ("#,0.00;-#,0.00").
#pragma once

#include "FormatSettings.h"

#include <QString>

#include <optional>
#include <vector>

namespace korva {

/// Formats value with a format string of up to three ';' sections (positive; negative; zero):
/// '0' a digit always shown, '#' a digit shown when significant, ',' in the integer part turns
/// on thousands grouping, the first '.' is the decimal point, "E+00"/"E-00" (or "e") give an
/// exponent, quoted ('...' or "...") and any other characters are literal text. Digits beyond
/// the integer placeholders go in front of the first one.
/// The value is rounded half away from zero on its 15-significant-digit decimal form, so 1.005
/// gives "1,01" at two decimals. A negative value prints its section's own minus, or a leading
/// "-" when it falls back to the positive section; a value that rounds to zero prints as zero
/// (zero section, else positive section), never "-0,00". An empty format, or an empty positive
/// section where it applies, gives the general format (floatToText).
QString formatFloat(const QString& format, double value,
                    const FormatSettings& settings = moduleFormatSettings());

struct NumberFormatSection;

/// A format of formatFloat() read once, for the many values a report prints with it.
class NumberFormat {
public:
    explicit NumberFormat(const QString& format);
    NumberFormat(const NumberFormat&);
    NumberFormat(NumberFormat&&) noexcept;
    NumberFormat& operator=(const NumberFormat&);
    NumberFormat& operator=(NumberFormat&&) noexcept;
    ~NumberFormat();

    /// What formatFloat(format, value, settings) gives.
    QString format(double value, const FormatSettings& settings = moduleFormatSettings()) const;

private:
    /// The format's sections in order (positive; negative; zero), one to three.
    std::vector<NumberFormatSection> m_sections;
};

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
