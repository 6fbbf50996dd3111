// Renders the game's icon: the hero as the map shows him, the Ω of the ROM
// font's 8 x 14 glyph in the map's brightest grey on black, magnified with
// crisp square pixels and centred.
//
//   render-icon SIZE OUTPUT.png
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/core.h"
#include "platform/glyphs.h"
#include "platform/palette.h"

namespace {

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 14;

bool lit(const std::uint8_t* rows, int x, int y) {
    return (rows[y] & (0x80u >> x)) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-icon SIZE OUTPUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "render-icon: the size must be 16..1024 pixels\n");
        return 2;
    }

    const std::uint8_t* rows =
        platform::glyphs::ega8x14(static_cast<unsigned char>(game::playerGlyph));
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
    if (right < 0) {
        std::fprintf(stderr, "render-icon: the hero's glyph is empty\n");
        return 1;
    }

    // A whole number of icon pixels per glyph pixel, filling three quarters.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int scale = std::max(1, size * 3 / 4 / std::max(width, height));
    const int originX = (size - width * scale) / 2;
    const int originY = (size - height * scale) / 2;

    const std::uint32_t ink = platform::mode10LevelColour(3);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int gx = x < originX ? -1 : (x - originX) / scale + left;
            const int gy = y < originY ? -1 : (y - originY) / scale + top;
            const bool on =
                gx >= left && gx <= right && gy >= top && gy <= bottom && lit(rows, gx, gy);
            const std::uint32_t colour = on ? ink : 0;
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "render-icon: cannot write %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
