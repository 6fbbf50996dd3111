// The X server's keyboard focus, given to the game's window or taken away,
// as a window manager would; kept apart from the tests, whose names X's
// headers would clash with.
#pragma once

namespace test {

// The game's window, found among the window library's windows; false when
// there is none on X.
bool findGameWindow();
void focusGameWindow();
void takeFocusAway();

}  // namespace test
