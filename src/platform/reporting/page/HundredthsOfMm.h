// The page model's length unit: whole hundredths of a millimetre, so that positions add up
// exactly however many bands a page stacks.
#pragma once

#include <cstdint>

namespace korva {

/// A length in hundredths of a millimetre.
using HundredthsOfMm = std::int32_t;

/// Millimetres rounded to the nearest hundredth (halves away from zero).
inline HundredthsOfMm toHundredthsOfMm(double mm) {
    return static_cast<HundredthsOfMm>(mm >= 0 ? mm * 100.0 + 0.5 : mm * 100.0 - 0.5);
}
inline double toMillimetres(HundredthsOfMm value) {
    return value / 100.0;
}

} // namespace korva
