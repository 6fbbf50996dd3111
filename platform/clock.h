// The time of day as the game reads it.
#pragma once

namespace platform {

// Seconds since midnight, to hundredths.
float timerSeconds();

}  // namespace platform
