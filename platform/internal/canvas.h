// The picture of a graphics mode as plain pixels: what pixels, lines and
// images draw on. Mode 13 keeps eight bits a pixel, mode 10 its four levels.
#pragma once

#include <cstdint>

#include "platform/internal/core.h"

namespace platform {

struct Canvas {
    std::uint8_t* pixels;
    int width;
    int height;
    std::uint8_t mask;  // the bits a pixel keeps

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void plot(int x, int y, int colour) const {
        if (contains(x, y)) pixels[y * width + x] = static_cast<std::uint8_t>(colour) & mask;
    }
};

// The current mode's picture; drawing in the text mode is "Illegal function call".
inline Canvas graphicsCanvas() {
    DisplayState& d = core().display;
    if (d.mode == 13) return {d.video.data(), mode13.width, mode13.height, 0xFF};
    if (d.mode == 10) return {d.levels.data(), mode10Width, mode10Height, 0x03};
    fatalError("Illegal function call");
}

}  // namespace platform
