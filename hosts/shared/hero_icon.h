// The game's icon: the hero as the map shows him, the Ω of the ROM font's
// 8 x 14 glyph in the map's brightest grey on black, magnified with crisp
// square pixels and centred. The window shows it in the taskbar and the
// window switcher; packaging/render_icon.cpp writes the same pixels into the
// desktop entry's PNG files, the Windows program's icon and the page's.
#pragma once

#include <cstdint>
#include <vector>

namespace hosts {

// The glyph drawn: the map's hero (code page 437's Ω).
inline constexpr unsigned char iconGlyph = 0xEA;

// The size the window is given.
inline constexpr int windowIconSize = 64;

// size x size pixels, row by row, each 0xAARRGGBB (opaque); empty for a size
// below 16 or above 1024.
std::vector<std::uint32_t> heroIcon(int size);

}  // namespace hosts
