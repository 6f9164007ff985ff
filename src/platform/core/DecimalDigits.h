// A double as the decimal digits a person reads, for exact decimal rounding.
#pragma once

#include <string>

namespace korva {

/// The magnitude of a double taken to 15 significant decimal digits (every decimal of up to
/// 15 digits survives the trip through a double, so 1.005 is 1.005 here, not 1.00499...).
/// The value is 0.d1d2d3... x 10^intDigits; digits has no leading or trailing zeros and is
/// empty for zero.
class DecimalDigits {
public:
    explicit DecimalDigits(double value);

    bool isZero() const { return m_digits.empty(); }
    /// Number of digits before the decimal point (negative for values below 0.1).
    int intDigits() const { return m_intDigits; }
    void setIntDigits(int intDigits) { m_intDigits = intDigits; }
    /// Rounds half away from zero to `decimals` digits after the decimal point.
    void roundToDecimals(int decimals);
    /// Digits before the decimal point, without leading zeros ("" below 1).
    std::string integerPart() const;
    /// Digits after the decimal point, without trailing zeros.
    std::string fractionPart() const;
    const std::string& digits() const { return m_digits; }

private:
    std::string m_digits;
    int m_intDigits = 0;
};

} // namespace korva
