// The colours of the three modes.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// A palette entry of the 256-colour mode, as the PC keeps it.
struct Rgb6 {
    std::uint8_t red = 0, green = 0, blue = 0;  // 0..63 each
};

// The default palette of the 256-colour mode.
const std::array<Rgb6, 256>& defaultPalette();

// Mode 0 shown as 720 x 400 of 9 x 16 cells; mode 10's four levels as greys.
std::uint32_t textAttributeColour(int colourIndex);  // the 16 text colours, 0x00RRGGBB
std::uint32_t mode10LevelColour(int level);          // 0 black .. 3 brightest

}  // namespace platform
