// The colours of the three modes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/internal/core.h"

namespace platform {

// The default palette of the 256-colour mode.
const std::array<Rgb6, 256>& defaultPalette();

// Mode 0 shown as 720 x 400 of 9 x 16 cells; mode 10's four levels as greys.
std::uint32_t textAttributeColour(int colourIndex);  // the 16 text colours, 0x00RRGGBB
std::uint32_t mode10LevelColour(int level);          // 0 black .. 3 brightest

}  // namespace platform
