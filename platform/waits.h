// The waits, where everything drawn is shown.
#pragma once

namespace platform {

// 0: until a key goes down; consumes nothing.
void sleepFor(int seconds);

// Shows what has been drawn now and keeps it on the screen for one display
// refresh: for drawings that must be seen although the game does not wait.
void holdFrame();

// Presents the picture if it changed since the last present, at most once per
// display refresh (waiting for the next refresh slot when needed). For the
// platform's own waits; the game reaches it through them.
void presentIfChanged();

}  // namespace platform
