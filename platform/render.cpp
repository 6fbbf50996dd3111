// Turns the display state into 32-bit pixels at the mode's own resolution:
// mode 13 through its palette, mode 10's levels as greys, mode 0's cells
// through the 9 x 16 glyphs and the text colours.
#include "platform/render.h"

#include <algorithm>

#include "platform/core.h"
#include "platform/glyphs.h"
#include "platform/palette.h"

namespace platform {
namespace {

void sizeFrame(RgbFrame& out, int width, int height) {
    out.width = width;
    out.height = height;
    // resize keeps the storage once it is large enough: no allocation per frame
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

std::uint32_t scaled(std::uint8_t sixBits) {
    return (sixBits & 63u) * 255u / 63u;
}

void renderMode13(const DisplayState& d, RgbFrame& out) {
    sizeFrame(out, 320, 200);
    std::uint32_t colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& c = d.palette[i];
        colours[i] = (scaled(c.red) << 16) | (scaled(c.green) << 8) | scaled(c.blue);
    }
    std::uint32_t* pixel = out.pixels.data();
    for (int i = 0; i < videoShown; ++i) pixel[i] = colours[d.video[static_cast<std::size_t>(i)]];
}

void renderMode10(const DisplayState& d, RgbFrame& out) {
    sizeFrame(out, mode10Width, mode10Height);
    // A table over every byte value keeps the loop a plain lookup, as in mode 13.
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = mode10LevelColour(i & 3);
    std::uint32_t* pixel = out.pixels.data();
    for (std::size_t i = 0; i < d.levels.size(); ++i) pixel[i] = colours[d.levels[i]];
}

void renderMode0(const DisplayState& d, RgbFrame& out) {
    constexpr int cellWidth = 9;
    constexpr int cellHeight = 16;
    constexpr int frameWidth = textColumns * cellWidth;
    sizeFrame(out, frameWidth, textRows * cellHeight);
    for (int row = 0; row < textRows; ++row) {
        for (int col = 0; col < textColumns; ++col) {
            const auto cell = static_cast<std::size_t>(row * textColumns + col);
            const int attribute = d.cellAttributes[cell];
            const std::uint32_t fg = textAttributeColour(attribute & 15);
            const std::uint32_t bg = textAttributeColour((attribute >> 4) & 7);
            const std::uint16_t* glyph = glyphs::vga9x16(d.cellChars[cell]);
            std::uint32_t* topLeft =
                out.pixels.data() + row * cellHeight * frameWidth + col * cellWidth;
            for (int y = 0; y < cellHeight; ++y) {
                std::uint32_t* pixel = topLeft + y * frameWidth;
                const unsigned bits = glyph[y];
                for (int x = 0; x < cellWidth; ++x) pixel[x] = (bits & (0x100u >> x)) ? fg : bg;
            }
        }
    }
}

}  // namespace

void renderFrame(const DisplayState& display, RgbFrame& out) {
    switch (display.mode) {
        case 13: renderMode13(display, out); break;
        case 10: renderMode10(display, out); break;
        default: renderMode0(display, out); break;
    }
}

}  // namespace platform
