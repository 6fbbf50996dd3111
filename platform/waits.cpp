// Everything the player sees appears at a wait: the picture is presented when
// the game waits for a key or for time, at most once per display refresh.
// Between presents, drawing is only memory writes.
#include "platform/waits.h"

#include <algorithm>
#include <cmath>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/internal/render.h"
#include "platform/internal/ticks.h"

namespace platform {

namespace {

double refreshInterval(Host& host) {
    const double rate = host.refreshRate();
    // A display that does not report its rate is paced as a common one.
    return 1.0 / (rate > 0.0 ? rate : 60.0);
}

// Lets time pass until `until`; keys that arrive meanwhile go into the buffer.
void waitUntil(Host& host, double until) {
    while (host.monotonicSeconds() < until) pumpEvents(until, WaitKind::timed);
}

double nextPresentSlot(Host& host) {
    return core().present.lastPresentAt + refreshInterval(host);
}

// A present's slot is where it began, not where it ended: a present that
// takes long (a large window) does not push the next refresh back by its own
// length. One that comes within a refresh of its slot keeps to the refresh
// grid, so that waits that wake a little late (a host's clock in whole
// milliseconds) do not add up from one refresh to the next.
void showFrame(Host& host) {
    Core& c = core();
    const double now = host.monotonicSeconds();
    const double slot = nextPresentSlot(host);
    c.present.lastPresentAt = now >= slot && now - slot < refreshInterval(host) ? slot : now;
    host.present(displayView(c.display));
    c.present.presentedVersion = c.display.version;
}

bool pictureChanged() {
    const Core& c = core();
    return c.display.version != c.present.presentedVersion;
}

// Shows the picture, changed or not, and keeps it until the next display
// refresh after the present has ended: refreshes come every interval from
// the present's start, and a present that ends past one of them is held only
// to the next, so that a drawing loop keeps the display's pace (a present
// shorter than a refresh, one pass per refresh) and a slower present loses
// only the refreshes it covered, not one more.
void holdFor(Host& host) {
    // Keys that arrive while waiting for the refresh slot go into the buffer.
    waitUntil(host, nextPresentSlot(host));
    showFrame(host);
    const double start = core().present.lastPresentAt;
    const double interval = refreshInterval(host);
    // The refreshes the present took, counted up; a present that ends on a
    // refresh takes that one.
    const double took = std::ceil((host.monotonicSeconds() - start) / interval - 1e-9);
    waitUntil(host, start + interval * std::max(took, 1.0));
}

}  // namespace

void presentIfChanged() {
    Core& c = core();
    if (!pictureChanged()) return;
    waitUntil(c.host, nextPresentSlot(c.host));
    showFrame(c.host);
}

void presentIfDue() {
    Core& c = core();
    if (!pictureChanged()) return;
    if (c.host.monotonicSeconds() >= nextPresentSlot(c.host)) showFrame(c.host);
}

bool idleUntil(double deadline, WaitKind kind, std::uint64_t keyDownsBefore) {
    Core& c = core();
    Host& host = c.host;
    for (;;) {
        if (c.keyboard.keyDowns != keyDownsBefore) return true;
        const double now = host.monotonicSeconds();
        if (now >= deadline) return false;
        if (pictureChanged()) {
            const double slot = nextPresentSlot(host);
            if (now >= slot) {
                showFrame(host);
                continue;
            }
            // Until the slot comes, a key still ends the wait at once.
            if (slot < deadline) {
                pumpEvents(slot, WaitKind::timed);
                continue;
            }
        }
        pumpEvents(deadline, kind);
    }
}

void holdFrame() {
    countCall();
    holdFor(core().host);
}

void paceStep(int step, int steps, double seconds) {
    countCall();
    Core& c = core();
    Host& host = c.host;
    if (step <= 1) c.present.pacingStart = host.monotonicSeconds();
    if (step >= steps) {
        holdFor(host);  // the final picture stays for a refresh at least
        return;
    }
    const double due = c.present.pacingStart + seconds * step / steps;
    if (host.monotonicSeconds() < due) {
        // Ahead of its time: the picture waits for its refresh slot, and time
        // catches up with the loop meanwhile.
        presentIfChanged();
        waitUntil(host, due);
    } else {
        presentIfDue();
    }
}

void sleepFor(int seconds) {
    countCall();
    Core& c = core();
    Host& host = c.host;
    // Only key-downs after this point end the wait; keys already in the buffer
    // stay there, and the key that ends it is left for the next reader.
    const std::uint64_t keyDownsAtStart = c.keyboard.keyDowns;
    if (seconds == 0) {
        idleUntil(waitForever, WaitKind::forKey, keyDownsAtStart);
        return;
    }
    // 18 ticks a second plus one every five seconds: 18, 36, 55 for 1, 2, 3.
    const std::int64_t count = 18LL * seconds + roundHalfEven(seconds / 5.0);
    const std::int64_t startTick = tickAt(host.monotonicSeconds());
    // tickStart is exact: once the deadline has passed, `count` ticks have.
    idleUntil(tickStart(startTick + count), WaitKind::timed, keyDownsAtStart);
}

}  // namespace platform
