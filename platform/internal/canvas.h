// The picture of a graphics mode as plain pixels: what pixels, lines and
// images draw on. Mode 13 keeps eight bits a pixel, mode 10 its four levels.
#pragma once

#include <cstdint>

#include "platform/internal/core.h"

namespace platform {

// Marks the text cells that the pixels left..right, top..bottom (inclusive,
// on the picture of a graphics mode) lie in as drawn over by a picture, and
// as changed.
inline void markPictured(DisplayState& d, int left, int top, int right, int bottom) {
    const ModeGeometry& geometry = modeGeometry(d.mode);
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    right = right >= geometry.width ? geometry.width - 1 : right;
    bottom = bottom >= geometry.height ? geometry.height - 1 : bottom;
    if (left > right || top > bottom) return;
    for (int row = top / geometry.cellHeight; row <= bottom / geometry.cellHeight; ++row)
        for (int col = left / geometry.cellWidth; col <= right / geometry.cellWidth; ++col) {
            d.cellPictured[static_cast<std::size_t>(row * textColumns + col)] = 1;
            markCellChanged(d, row, col);
        }
}

struct Canvas {
    std::uint8_t* pixels;
    int width;
    int height;
    std::uint8_t mask;  // the bits a pixel keeps
    DisplayState* display;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void plot(int x, int y, int colour) const {
        if (!contains(x, y)) return;
        pixels[y * width + x] = static_cast<std::uint8_t>(colour) & mask;
        markPictured(*display, x, y, x, y);
    }
    // Every drawing marks the cells it reaches (inclusive pixel bounds).
    void markDrawn(int left, int top, int right, int bottom) const {
        markPictured(*display, left, top, right, bottom);
    }
};

// The current mode's picture; drawing in the text mode is "Illegal function call".
inline Canvas graphicsCanvas() {
    DisplayState& d = core().display;
    if (d.mode == 13) return {d.video.data(), mode13.width, mode13.height, 0xFF, &d};
    if (d.mode == 10) return {d.levels.data(), mode10Width, mode10Height, 0x03, &d};
    fatalError("Illegal function call");
}

}  // namespace platform
