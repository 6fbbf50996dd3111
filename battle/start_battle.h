// Battle entry.
#pragma once

#include <array>
#include <string_view>

#include "game/next.h"

namespace game {

// The picture files, read from the current directory at every battle start.
// "sheild" is spelled as the game has always read it.
inline constexpr std::string_view picSwordFile = "sword.gfx";
inline constexpr std::string_view picShieldFile = "sheild.gfx";
inline constexpr std::string_view picMagicFile = "magic.gfx";
inline constexpr std::array<std::string_view, 3> pictureFiles{picSwordFile, picShieldFile,
                                                              picMagicFile};

// Reseeds the generator, loads the picture files, rolls a fresh enemy and draws
// the first scene; the command loop's key wait comes next.
Next startBattle();

}  // namespace game
