// The game's picture files and their editable sources.
//
// A picture's source is text: `colour` lines give each pixel character an
// index of the default 256-colour palette, and after a `pixels` line every
// line is one row of the picture, one character per pixel. Lines starting
// with '#' before the rows are comments.
//
//   # a blue square with a white dot
//   colour . 1
//   colour W 15
//   pixels
//   ...
//   .W.
//   ...
//
// The picture file the game loads is a memory-image file: 0xFD, segment and
// offset (16-bit little-endian, ignored when loading), the data length, then
// the data: one mode-13 Image record (width in bits, height, the pixels row
// by row), at most 10004 bytes so that it fits its slot of the picture buffer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/core.h"
#include "platform/pictures.h"

namespace gfx {

inline constexpr std::size_t maxDataBytes = platform::pictureSlotBytes;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height palette indices
};

// Thrown for a source or a picture file that cannot be used; the message
// says where and why.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Picture parsePictureText(std::string_view text);
std::vector<std::uint8_t> encodeMemoryImage(const Picture& picture);
Picture decodeMemoryImage(std::span<const std::uint8_t> file);

// An indexed PNG of the picture, its colour table the given palette.
void writePng(const Picture& picture, const std::array<platform::Rgb6, 256>& palette,
              const std::string& path);

}  // namespace gfx
