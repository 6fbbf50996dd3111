// The time of day as every host hands it to the platform: seconds since local
// midnight, kept within the day (0 <= t < secondsPerDay) whatever the clock
// says at the day's edges.
#pragma once

namespace hosts {

// `seconds` kept within the day: a time at or past the day's end (a
// fraction rounded up at 23:59:59.9999) is the day's last moment, a negative
// one is midnight.
double timeWithinTheDay(double seconds);

// The time of day from a clock's local fields. A leap second (60) counts as
// the minute's last, so the day's last minute never reaches the next day.
double secondsSinceMidnight(int hour, int minute, int second, double fractionOfSecond);

}  // namespace hosts
