// The magic menu (up arrow).
#pragma once

#include "game/next.h"

namespace game {

// Offers the spells of the hero's level and takes their MP; the chosen spell,
// or the command loop's redraw, comes next.
Next magicMenu();

}  // namespace game
