// Looking for a new art.
#pragma once

#include "game/next.h"

namespace game {

// The number that reveals the PP.KK. Combo; the arts menu compares the last
// guess with it to choose its form.
inline constexpr int hiddenArtNumber = 253;

// Asks for a number; the hidden one renames the menu's second entry.
Next findNewArts();

}  // namespace game
