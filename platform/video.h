// Byte access to the mode-13 frame buffer, and the palette entries.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

int peekVideo(int offset);  // 0..65535
void pokeVideo(int offset, int value);

// For a loop that reads and writes thousands of frame-buffer bytes and draws a
// random number for many of them (the flames): the frame buffer and the
// generator fetched once, so that each pixel costs its own work and not a call.
struct FrameBufferPass {
    std::span<std::uint8_t> video;  // all 65536 bytes, as peekVideo and pokeVideo see them
    std::uint32_t& generator;       // the state rnd() steps (random.h)
};
FrameBufferPass frameBufferPass();
// After writing through a pass: shows the change as pokeVideo would.
void frameBufferWritten();
void setPaletteEntry(int index, int red, int green, int blue);  // 6 bits each kept

}  // namespace platform
