// The help page: the map legend and the keys.
#pragma once

namespace game {

// Draws the page on the text screen; the caller waits for the closing key.
void helpScreen();

}  // namespace game
