// A display's memory filled with noise, so that a test of how a picture is
// found, converted or shown sees every byte matter.
#pragma once

#include <cstdint>

#include "platform/internal/core.h"

namespace test {

// Whether the noise reaches the palette too. Left untouched, the palette stays
// as the display had it.
enum class NoisePalette { untouched, filled };

// Fills, from `seed`, the frame buffer, the map's levels (0..3), the text
// cells and their colours and, when asked, the palette (6-bit components), in
// that order, one step of a plain generator per byte.
inline void fillWithNoise(platform::DisplayState& d, std::uint32_t seed, NoisePalette palette) {
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    for (auto& b : d.video) b = next();
    for (auto& b : d.levels) b = next() & 3;
    for (auto& b : d.cellChars) b = next();
    for (auto& b : d.cellAttributes) b = next();
    if (palette == NoisePalette::untouched) return;
    for (auto& c : d.palette)
        c = {static_cast<std::uint8_t>(next() & 63), static_cast<std::uint8_t>(next() & 63),
             static_cast<std::uint8_t>(next() & 63)};
}

}  // namespace test
