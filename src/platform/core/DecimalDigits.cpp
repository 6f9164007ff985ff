// Decimal digits of a double and their rounding.
#include "DecimalDigits.h"

#include <charconv>
#include <cmath>

namespace korva {

namespace {

constexpr int significantDigits = 15;

void stripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

DecimalDigits::DecimalDigits(double value) {
    // Zero and non-finite values keep the empty digits, so isZero() is also true for infinity and
    // NaN; callers that must tell them apart test the double first, as formatFloat does.
    if (value == 0.0 || !std::isfinite(value))
        return;
    // "d.dddddddddddddde+XX": correctly rounded, whatever the C locale says.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    const auto e = written.find('e');
    m_digits.push_back(written[0]);
    m_digits.append(written.substr(2, e - 2));
    int exponent = 0;
    // from_chars does not accept a plus sign, so it is skipped, while a minus is left in for it to
    // read.
    std::from_chars(written.data() + e + (written[e + 1] == '+' ? 2 : 1),
                    written.data() + written.size(), exponent);
    // One digit stands before the point in "1.2345e+02", none in 0.12345 x 10^3, hence the added
    // one.
    m_intDigits = exponent + 1;
    stripTrailingZeros(m_digits);
}

void DecimalDigits::roundToDecimals(int decimals) {
    // The number of leading digits that survive. For 1.005 at two decimals it is 3: "1005" is cut
    // to "100", and the dropped 5 raises it to "101", which is 1.01.
    const long keep = long{m_intDigits} + decimals;
    if (keep >= static_cast<long>(m_digits.size()))
        return;
    if (keep < 0) {
        m_digits.clear();
        m_intDigits = 0;
        return;
    }
    const bool roundUp = m_digits[static_cast<std::size_t>(keep)] >= '5';
    m_digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        // Nines that would carry are dropped rather than turned into zeros, since trailing zeros
        // are not stored: 1.996 goes from "199" to "1" and then "2".
        while (!m_digits.empty() && m_digits.back() == '9')
            m_digits.pop_back();
        if (m_digits.empty()) { // 9.99 -> 10
            m_digits = "1";
            ++m_intDigits;
        } else {
            ++m_digits.back();
        }
    }
    stripTrailingZeros(m_digits);
    if (m_digits.empty())
        m_intDigits = 0;
}

std::string DecimalDigits::integerPart() const {
    if (m_intDigits <= 0)
        return {};
    const auto count = static_cast<std::size_t>(m_intDigits);
    std::string part = m_digits.substr(0, count);
    // Puts back the zeros that were stripped: 1200 is kept as "12" with four integer digits.
    part.resize(count, '0');
    return part;
}

std::string DecimalDigits::fractionPart() const {
    if (m_intDigits < 0)
        return std::string(static_cast<std::size_t>(-m_intDigits), '0') + m_digits;
    const auto count = static_cast<std::size_t>(m_intDigits);
    return count < m_digits.size() ? m_digits.substr(count) : std::string();
}

} // namespace korva
