// Everything the player sees appears at a wait: the picture is presented when
// the game waits for a key or for time, at most once per display refresh.
// Between presents, drawing is only memory writes.
#include "platform/waits.h"

#include <cmath>

#include "platform/core.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr double ticksPerSecond = 18.2;

double refreshInterval(Host& host) {
    const double rate = host.refreshRate();
    // A display that does not report its rate is paced as a common one.
    return 1.0 / (rate > 0.0 ? rate : 60.0);
}

long long tickAt(double seconds) {
    return static_cast<long long>(std::floor(seconds * ticksPerSecond));
}

// The first moment at which the system tick reaches `tick`; exact, so that a
// wait until then never wakes one rounding error short of it.
double tickStart(long long tick) {
    double t = static_cast<double>(tick) / ticksPerSecond;
    while (tickAt(t) < tick) t = std::nextafter(t, waitForever);
    return t;
}

// Lets time pass until `until`; keys that arrive meanwhile go into the buffer.
void waitUntil(Host& host, double until) {
    while (host.monotonicSeconds() < until) pumpEvents(until, WaitKind::timed);
}

void present(bool onlyIfChanged) {
    Core& c = core();
    Host* host = c.host;
    if (host == nullptr) return;
    if (onlyIfChanged && c.display.version == c.present.presentedVersion) return;
    // Keys that arrive while waiting for the refresh slot go into the buffer.
    waitUntil(*host, c.present.lastPresentAt + refreshInterval(*host));
    renderFrame(c.display, c.present.frame);
    host->present(c.present.frame);
    c.present.lastPresentAt = host->monotonicSeconds();
    c.present.presentedVersion = c.display.version;
}

}  // namespace

void presentIfChanged() {
    present(true);
}

void holdFrame() {
    Core& c = core();
    if (c.host == nullptr) return;
    present(false);
    waitUntil(*c.host, c.host->monotonicSeconds() + refreshInterval(*c.host));
}

void sleepFor(int seconds) {
    Core& c = core();
    Host* host = c.host;
    if (host == nullptr) return;
    // Only key-downs after this point end the wait; keys already in the buffer
    // stay there, and the key that ends it is left for the next reader.
    const std::uint64_t keyDownsAtStart = c.keyboard.keyDowns;
    auto keyWentDown = [&] { return c.keyboard.keyDowns != keyDownsAtStart; };

    if (seconds == 0) {
        for (;;) {
            presentIfChanged();
            if (keyWentDown()) return;
            pumpEvents(waitForever, WaitKind::forKey);
            if (keyWentDown()) return;
        }
    }

    // 18 ticks a second plus one every five seconds: 18, 36, 55 for 1, 2, 3.
    const long long count = 18LL * seconds + roundHalfEven(seconds / 5.0);
    const long long startTick = tickAt(host->monotonicSeconds());
    const double deadline = tickStart(startTick + count);
    for (;;) {
        if (keyWentDown() || tickAt(host->monotonicSeconds()) - startTick >= count) return;
        presentIfChanged();
        if (keyWentDown()) return;
        pumpEvents(deadline, WaitKind::timed);
    }
}

}  // namespace platform
