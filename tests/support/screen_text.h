// Text read back from a picture of the game the way a player reads it: each
// cell of a display mode matched against the glyphs the game draws with. The
// real-window tests read screenshots with it, the page's tests the frames of
// the desktop build.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The text grid of one display mode over its own picture.
struct TextMode {
    int number;
    int width, height;  // the mode's picture in pixels
    int columns;
    int cellWidth, cellHeight;
};

inline constexpr std::array<TextMode, 3> textModes{{
    {0, 720, 400, 80, 9, 16},
    {10, 640, 350, 80, 8, 14},
    {13, 320, 200, 40, 8, 8},
}};

// The mode named "0", "10" or "13"; null for any other name.
const TextMode* textModeNamed(std::string_view number);

// The 25 text rows (UTF-8, trailing blanks dropped, each ended by a newline)
// of a picture of `mode`, where lit(x, y) says whether the mode's pixel x, y
// is lit. A cell that is no glyph (a picture, a half-drawn frame) reads as
// U+FFFD; where glyphs look alike (the blanks 0, 32 and 255) the printable
// one wins.
std::string readCells(const TextMode& mode, const std::function<bool(int, int)>& lit);

// Any channel above a quarter of full brightness is a lit pixel.
bool isLit(std::uint32_t rgb);

// A binary PPM picture (8 or 16 bits per sample) as 0x00RRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
bool readPpm(const char* path, Picture& picture);

}  // namespace test
