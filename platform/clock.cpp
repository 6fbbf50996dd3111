// The time of day as the game reads it: seconds since midnight in hundredths.
#include <cmath>

#include "platform/core.h"

namespace platform {

float timerSeconds() {
    Core& c = core();
    if (c.host == nullptr) return 0.0f;
    // The system clock counts whole hundredths; the fraction below is not seen.
    const double hundredths = std::floor(c.host->secondsSinceMidnight() * 100.0);
    return static_cast<float>(hundredths / 100.0);
}

}  // namespace platform
