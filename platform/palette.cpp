// The colours of the three modes: the default palette of the 256-colour mode,
// the sixteen text colours of mode 0 and the four levels of mode 10.
#include "platform/seam/palette.h"

#include <array>
#include <cstdint>

#include "platform/internal/core.h"

namespace platform {
namespace {

// One ring of 24 hues at one intensity and saturation: from blue through
// magenta, red, yellow, green and cyan back towards blue. `steps` are the
// five component values from the low one to the high one.
void fillRing(std::array<Rgb6, 256>& palette, int first, const std::array<int, 5>& steps) {
    const int lo = steps[0];
    const int hi = steps[4];
    auto put = [&](int offset, int r, int g, int b) {
        palette[static_cast<std::size_t>(first + offset)] = {static_cast<std::uint8_t>(r),
                                                             static_cast<std::uint8_t>(g),
                                                             static_cast<std::uint8_t>(b)};
    };
    for (int k = 0; k < 4; ++k) {
        const int up = steps[static_cast<std::size_t>(k)];
        const int down = steps[static_cast<std::size_t>(4 - k)];
        put(0 + k, up, lo, hi);     // blue to magenta: red rises
        put(4 + k, hi, lo, down);   // magenta to red: blue falls
        put(8 + k, hi, up, lo);     // red to yellow: green rises
        put(12 + k, down, hi, lo);  // yellow to green: red falls
        put(16 + k, lo, hi, up);    // green to cyan: blue rises
        put(20 + k, lo, down, hi);  // cyan to blue: green falls
    }
}

std::array<Rgb6, 256> makeDefaultPalette() {
    std::array<Rgb6, 256> palette{};

    // The sixteen standard colours, as the text colours.
    constexpr std::uint8_t standard[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; ++i)
        palette[static_cast<std::size_t>(i)] = {standard[i][0], standard[i][1], standard[i][2]};

    // Sixteen greys from black to white.
    constexpr std::uint8_t greys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        palette[static_cast<std::size_t>(16 + i)] = {greys[i], greys[i], greys[i]};

    // Nine rings: bright, medium and dark, each saturated, pale and paler.
    constexpr std::array<std::array<int, 5>, 9> rings = {{
        {0, 16, 31, 47, 63},
        {31, 39, 47, 55, 63},
        {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},
        {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},
        {8, 10, 12, 14, 16},
        {11, 12, 13, 15, 16},
    }};
    for (int ring = 0; ring < 9; ++ring)
        fillRing(palette, 32 + 24 * ring, rings[static_cast<std::size_t>(ring)]);

    // 248..255 stay black.
    return palette;
}

}  // namespace

const std::array<Rgb6, 256>& defaultPalette() {
    static const std::array<Rgb6, 256> palette = makeDefaultPalette();
    return palette;
}

std::uint32_t textAttributeColour(int colourIndex) {
    static constexpr std::uint32_t colours[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return colours[colourIndex & 15];
}

std::uint32_t mode10LevelColour(int level) {
    // Levels 1 and 2 are the normal intensity of a monochrome screen, 3 the
    // bright one in which the game writes.
    static constexpr std::uint32_t colours[4] = {0x000000, 0xAAAAAA, 0xAAAAAA, 0xFFFFFF};
    return colours[level & 3];
}

}  // namespace platform
