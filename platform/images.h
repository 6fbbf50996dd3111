// Capturing a rectangle of the picture as an Image record and putting one back.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// How putImage combines an image pixel p with the screen pixel s.
enum class PutAction : int {
    orPixels = 0,      // s OR p
    andPixels = 1,     // s AND p
    presetPixels = 2,  // NOT p
    psetPixels = 3,    // p
    xorPixels = 4,     // s XOR p
};

// An Image record: widthBits and height as 16-bit little-endian words, then
// one palette index per pixel, row by row. `destination` must hold at least
// 4 + w x h bytes, else "Illegal function call".
void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> destination);
// The whole image must lie on the screen: no clipping, "Illegal function call".
void putImage(int x, int y, std::span<const std::uint8_t> image, PutAction action);

}  // namespace platform
