// The three display modes' geometry, the one table of it: each mode's
// resolution and the text cells that fill it, 80 columns by 25 rows in the
// text mode, 80 by 25 in mode 10 and 40 by 25 in mode 13.
#pragma once

namespace platform {

struct ModeGeometry {
    int mode;
    int width;  // pixels
    int height;
    int cellWidth;  // the pixels of one text cell
    int cellHeight;

    constexpr int columns() const { return width / cellWidth; }
    constexpr int rows() const { return height / cellHeight; }
    constexpr int pixels() const { return width * height; }
};

inline constexpr ModeGeometry textMode{0, 720, 400, 9, 16};
inline constexpr ModeGeometry mode10{10, 640, 350, 8, 14};
inline constexpr ModeGeometry mode13{13, 320, 200, 8, 8};

// The geometry of `mode`: 13, 10, or the text mode for any other.
constexpr const ModeGeometry& modeGeometry(int mode) {
    return mode == 13 ? mode13 : mode == 10 ? mode10 : textMode;
}

}  // namespace platform
