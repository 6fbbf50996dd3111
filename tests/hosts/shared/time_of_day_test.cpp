// The time of day every host hands to the platform stays within the day, at
// its edges too.
#include "hosts/shared/time_of_day.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"

namespace hosts {
namespace {

const double lastMoment = std::nextafter(platform::secondsPerDay, 0.0);

TEST(TimeOfDay, KeptWithinTheDay) {
    struct Case {
        double seconds, kept;
    };
    const Case cases[] = {
        {43200.5, 43200.5},
        {0.0, 0.0},
        {lastMoment, lastMoment},
        // At or past the day's end: the day's last moment, never the next day's 0.
        {platform::secondsPerDay, lastMoment},
        {90000.0, lastMoment},
        // Before midnight: midnight.
        {-0.25, 0.0},
        {-86400.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(timeWithinTheDay(c.seconds), c.kept) << c.seconds;
}

TEST(TimeOfDay, FromTheClocksFields) {
    struct Case {
        int hour, minute, second;
        double fraction, seconds;
    };
    const Case cases[] = {
        {0, 0, 0, 0.0, 0.0},
        {12, 34, 56, 0.25, 45296.25},
        // A leap second is the minute's last.
        {23, 59, 60, 0.5, 86399.5},
        // A fraction that rounds up to a whole second at the day's end.
        {23, 59, 59, 1.0, lastMoment},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondsSinceMidnight(c.hour, c.minute, c.second, c.fraction), c.seconds)
            << c.hour << ":" << c.minute << ":" << c.second << " + " << c.fraction;
}

}  // namespace
}  // namespace hosts
