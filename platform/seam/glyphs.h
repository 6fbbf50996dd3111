// The code page 437 glyphs of the PC ROM fonts, rasterized when the program
// is built. In every row the leftmost pixel is the highest bit.
#pragma once

#include <cstdint>

namespace platform::glyphs {

// 8 x 8 cells of mode 13: 8 rows of 8 bits.
const std::uint8_t* bios8x8(unsigned char code);
// 8 x 14 cells of mode 10: 14 rows of 8 bits.
const std::uint8_t* ega8x14(unsigned char code);
// 9 x 16 cells of mode 0: 16 rows of 9 bits (bit 8 is the leftmost pixel).
const std::uint16_t* vga9x16(unsigned char code);

}  // namespace platform::glyphs
