// Reading numbers from database text, without the locale.
#include "platform/data/NumberText.h"

#include <charconv>
#include <cmath>

namespace korva {

bool parseIntegerText(QByteArrayView text, qint64& value) {
    // from_chars ignores the locale, skips no blanks and may stop early, so the end is checked:
    // "12abc" is refused.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end() && !text.isEmpty();
}

bool parseDoubleText(QByteArrayView text, double& value) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end() && !text.isEmpty();
}

bool parseWholeNumberText(QByteArrayView text, qint64& value) {
    // Integers go first because a double cannot hold every whole number above 2^53; "12.00" and
    // "1e3" need the second way.
    if (parseIntegerText(text, value))
        return true;
    double real = 0.0;
    if (!parseDoubleText(text, real) || real != std::trunc(real) || std::abs(real) >= 9.2e18)
        return false;
    value = qint64(real);
    return true;
}

} // namespace korva
