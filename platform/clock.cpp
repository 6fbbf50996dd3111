// The time of day as the game reads it: seconds since midnight in hundredths.
#include "platform/clock.h"

#include <cmath>

#include "platform/core.h"

namespace platform {

namespace {

// The clock only moves in hundredths, so a loop that reads it again and again
// without drawing learns nothing new sooner than that. Such a loop is a wait
// for time: show what it drew and sleep in the host instead of spinning.
constexpr double clockPollPause = 0.005;

}  // namespace

float timerSeconds() {
    Core& c = core();
    if (c.host == nullptr) return 0.0f;
    if (c.display.version == c.present.versionAtClockRead) {
        presentIfChanged();
        pumpEvents(c.host->monotonicSeconds() + clockPollPause, WaitKind::timed);
    }
    c.present.versionAtClockRead = c.display.version;
    // The system clock counts whole hundredths; the fraction below is not seen.
    const double hundredths = std::floor(c.host->secondsSinceMidnight() * 100.0);
    return static_cast<float>(hundredths / 100.0);
}

}  // namespace platform
