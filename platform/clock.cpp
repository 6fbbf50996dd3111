// The time of day as the game reads it: seconds since midnight in hundredths,
// moving in whole ticks of the system timer.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/internal/ticks.h"

namespace platform {

namespace {

std::int64_t tickOfDay(double timeOfDay) {
    return std::clamp<std::int64_t>(tickAt(timeOfDay), 0, ticksPerDay - 1);
}

}  // namespace

float timerSeconds() {
    const std::uint64_t call = countCall();
    Core& c = core();
    Host& host = c.host;
    double timeOfDay = host.secondsSinceMidnight();
    std::int64_t tick = tickOfDay(timeOfDay);
    // Read again at once, the clock could only give the same tick: the game is
    // waiting for time. It sleeps until the next tick (or a key) and sees that
    // tick on time; the picture it drew is shown meanwhile.
    if (c.history.clockRead + 1 == call && tick == c.history.clockTick) {
        const std::uint64_t keyDowns = c.keyboard.keyDowns;
        while (tick == c.history.clockTick && c.keyboard.keyDowns == keyDowns) {
            // Midnight is the start of tick ticksPerDay, where the day's count goes back to 0.
            const double untilNextTick = tickStart(tick + 1) - timeOfDay;
            const double now = host.monotonicSeconds();
            double deadline = now + untilNextTick;
            if (!(deadline > now)) deadline = std::nextafter(now, waitForever);
            idleUntil(deadline, WaitKind::timed, keyDowns);
            timeOfDay = host.secondsSinceMidnight();
            tick = tickOfDay(timeOfDay);
        }
    }
    c.history.clockRead = call;
    c.history.clockTick = tick;
    return static_cast<float>(tickTimeOfDay(tick));
}

}  // namespace platform
