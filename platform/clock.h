// The time of day as the game reads it.
#pragma once

namespace platform {

// The clock of the day goes back to 0 at midnight, after this many seconds.
inline constexpr double secondsPerDay = 86400.0;

// Seconds since midnight, to hundredths.
float timerSeconds();

}  // namespace platform
