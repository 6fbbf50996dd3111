// The waits, where everything drawn is shown: the face the game sees. Their
// side that faces the host is platform/internal/host_waits.h.
#pragma once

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

}  // namespace platform
