/*
 * Builds seconds since midnight from clock fields and clamps them into the day.
 */
#include "hosts/shared/time_of_day.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace hosts {

double timeWithinTheDay(double seconds) {
    // The clamp includes its upper bound, so that is the largest double below secondsPerDay.
    return std::clamp(seconds, 0.0, std::nextafter(platform::secondsPerDay, 0.0));
}

double secondsSinceMidnight(int hour, int minute, int second, double fractionOfSecond) {
    return timeWithinTheDay(hour * 3600.0 + minute * 60.0 + std::min(second, 59) +
                            fractionOfSecond);
}

}  // namespace hosts
