// Renders the game's icon into a PNG file: the same pixels the window shows
// as its own icon (hosts/shared/hero_icon.h), the hero as the map shows him.
// The desktop entry, the Windows program and the page take their icons from it.
//
//   render-icon SIZE OUTPUT.png
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/game_state.h"
#include "hosts/shared/hero_icon.h"

static_assert(static_cast<unsigned char>(game::playerGlyph) == hosts::iconGlyph,
              "the icon shows the hero's glyph");

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-icon SIZE OUTPUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const std::vector<std::uint32_t> pixels = hosts::heroIcon(size);
    if (pixels.empty()) {
        std::fprintf(stderr, "render-icon: the size must be 16..1024 pixels\n");
        return 2;
    }

    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(pixels[i] >> 24);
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
