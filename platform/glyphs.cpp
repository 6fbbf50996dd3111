// The glyph tables rasterized from the PC ROM fonts when the program is built.
#include "platform/seam/glyphs.h"

namespace platform::glyphs {
namespace {
#include "glyph_tables.inc"
}  // namespace

const std::uint8_t* bios8x8(unsigned char code) {
    return bios8x8Rows[code];
}
const std::uint8_t* ega8x14(unsigned char code) {
    return ega8x14Rows[code];
}
const std::uint16_t* vga9x16(unsigned char code) {
    return vga9x16Rows[code];
}

}  // namespace platform::glyphs
