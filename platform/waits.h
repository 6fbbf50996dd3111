// The waits, where everything drawn is shown.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace platform {

// 0: until a key goes down; consumes nothing.
void sleepFor(int seconds);

// Shows what has been drawn now and keeps it on the screen for one display
// refresh: for drawings that must be seen although the game does not wait.
// The refresh is counted from the present's start; a present slower than a
// refresh is held to the next refresh after it ends, no further.
void holdFrame();

// Spreads a loop of `steps` drawing steps over about `seconds` on any display:
// called after each step (step 1 starts its clock), it shows the picture and
// lets a refresh pass whenever the loop runs ahead of its time. The picture of
// the last step is shown and stays for at least one refresh.
void paceStep(int step, int steps, double seconds);

// Presents the picture if it changed since the last present, at most once per
// display refresh (waiting for the next refresh slot when needed). For the
// platform's own waits; the game reaches it through them.
void presentIfChanged();

// Presents the picture if it changed and its refresh slot has come; never waits.
void presentIfDue();

// Sleeps in the host until a key goes down (the key-down count passes
// `keyDownsBefore`) or `deadline` passes, presenting the picture as soon as
// its refresh slot comes. Returns whether a key went down.
bool idleUntil(double deadline, WaitKind kind, std::uint64_t keyDownsBefore);

}  // namespace platform
