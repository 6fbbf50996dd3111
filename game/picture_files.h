// The picture files, read from the current directory at every battle start.
// The build reads the names from here too (cmake/picture_files.cmake): it
// encodes, installs and packs the files of these names, so each line keeps
// its shape: pic<Name>File = "<name>.gfx".
#pragma once

#include <array>
#include <string_view>

namespace game {

// "sheild" is spelled as the game has always read it.
inline constexpr std::string_view picSwordFile = "sword.gfx";
inline constexpr std::string_view picShieldFile = "sheild.gfx";
inline constexpr std::string_view picMagicFile = "magic.gfx";
inline constexpr std::array<std::string_view, 3> pictureFiles{picSwordFile, picShieldFile,
                                                              picMagicFile};

}  // namespace game
