/*
 * Finds the smallest box around the lit pixels of one 8 x 14 glyph, then paints that box,
 * enlarged, in the middle of an opaque black square. The first pass reads the glyph; the second
 * walks the icon and maps each pixel back to a glyph pixel.
 */
#include "hosts/shared/hero_icon.h"

#include <algorithm>

#include "platform/seam/glyphs.h"
#include "platform/seam/palette.h"

namespace hosts {

namespace {

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 14;

bool lit(const std::uint8_t* rows, int x, int y) {
    return (rows[y] & (0x80u >> x)) != 0;
}

}  // namespace

std::vector<std::uint32_t> heroIcon(int size) {
    if (size < 16 || size > 1024) return {};
    const std::uint8_t* rows = platform::glyphs::ega8x14(iconGlyph);
    int left = glyphWidth, right = -1, top = glyphHeight, bottom = -1;
    for (int y = 0; y < glyphHeight; ++y) {
        for (int x = 0; x < glyphWidth; ++x) {
            if (!lit(rows, x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0xFF000000u);
    if (right < 0) return pixels;  // an empty glyph: a black icon

    // A whole number of icon pixels per glyph pixel, filling three quarters.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // A 7 x 9 box at size 64 gives 48 / 9 = 5, so 35 x 45 pixels from (14, 9). At size 16 a box 14
    // high would give 0, and the divisions below need at least 1.
    const int scale = std::max(1, size * 3 / 4 / std::max(width, height));
    const int originX = (size - width * scale) / 2;
    const int originY = (size - height * scale) / 2;
    const std::uint32_t ink = 0xFF000000u | platform::mode10LevelColour(3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Division truncates towards zero, so without the -1 pixels just before the origin
            // would repeat the box's first column.
            const int gx = x < originX ? -1 : (x - originX) / scale + left;
            const int gy = y < originY ? -1 : (y - originY) / scale + top;
            if (gx >= left && gx <= right && gy >= top && gy <= bottom && lit(rows, gx, gy))
                pixels[static_cast<std::size_t>(y) * size + x] = ink;
        }
    }
    return pixels;
}

}  // namespace hosts
