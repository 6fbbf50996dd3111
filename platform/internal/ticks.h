// The system timer of the PC: 1 573 040 ticks a day, about 18.2 a second. The
// time of day moves only in whole ticks, and sleepFor counts them.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/clock.h"

namespace platform {

inline constexpr std::int64_t ticksPerDay = 1573040;
inline constexpr double ticksPerSecond = static_cast<double>(ticksPerDay) / secondsPerDay;

// The tick that `seconds` (on any clock counted from its tick 0) falls in.
inline std::int64_t tickAt(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * ticksPerSecond));
}

// The first moment at which the timer reaches `tick`; exact, so that a wait
// until then never wakes one rounding error short of it.
inline double tickStart(std::int64_t tick) {
    double t = static_cast<double>(tick) / ticksPerSecond;
    while (tickAt(t) < tick) t = std::nextafter(t, INFINITY);
    while (t > 0 && tickAt(std::nextafter(t, 0.0)) >= tick) t = std::nextafter(t, 0.0);
    return t;
}

// The time of day of a tick of the day in whole hundredths of a second, as
// the clock is read: the fraction below a hundredth is not seen.
inline double tickTimeOfDay(std::int64_t tickOfDay) {
    const std::int64_t hundredths = tickOfDay * 8640000 / ticksPerDay;
    return static_cast<double>(hundredths) / 100.0;
}

}  // namespace platform
