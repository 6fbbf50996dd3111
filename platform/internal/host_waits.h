// The waits' side that faces the host: collecting its events, presenting the
// picture when its refresh slot comes, and idling until a key or a deadline.
// For the platform's own services and the tests; the game reaches all of this
// only through the waits, the keyboard and the clock of platform.h.
#pragma once

#include <cstdint>

#include "platform/seam/host.h"

namespace platform {

// Collects the host's events until `deadline`: key-downs go into the keyboard
// buffer (a full buffer drops the new key), a quit ends the program.
void pumpEvents(double deadline, WaitKind kind);

// Presents the picture if it changed since the last present, at most once per
// display refresh (waiting for the next refresh slot when needed).
void presentIfChanged();

// Presents the picture if it changed and its refresh slot has come; never waits.
void presentIfDue();

// Sleeps in the host until a key goes down (the key-down count passes
// `keyDownsBefore`) or `deadline` passes, presenting the picture as soon as
// its refresh slot comes. Returns whether a key went down.
bool idleUntil(double deadline, WaitKind kind, std::uint64_t keyDownsBefore);

}  // namespace platform
