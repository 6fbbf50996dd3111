// The numeric conventions the game's formulas rely on.
#include "platform/numbers.h"

#include <cmath>

namespace platform {

// Stateless conversions: one clamps integers to the 16-bit range, the others turn doubles into
// whole numbers, which must fit long long.
std::int16_t saturate16(long long value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<std::int16_t>(value);
}

long long intFloor(double value) {
    return static_cast<long long>(std::floor(value));
}

long long roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    auto whole = static_cast<long long>(below);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    // Only exact halves get here: 2.5 stays at 2, 3.5 goes to 4, and -2.5, floored to the odd -3,
    // becomes -2.
    return (whole % 2 == 0) ? whole : whole + 1;
}

}  // namespace platform
