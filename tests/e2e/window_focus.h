// The X server's keyboard focus, given to the game's window or taken away,
// as a window manager would, and a key of its keyboard; kept apart from the tests, whose names X's
// headers would clash with.
#pragma once

namespace test {

// The game's window, found among the window library's windows; false when
// there is none on X.
bool findGameWindow();
void focusGameWindow();
void takeFocusAway();
// The Right arrow pressed or let go on the X server's keyboard, as a player's
// key reaches the focused window.
void pressRightArrow(bool down);

}  // namespace test
