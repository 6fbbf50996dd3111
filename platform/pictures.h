// The picture buffer and the picture files loaded into it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Three slots of 10004 bytes, one after the other: slot n starts at byte
// pictureSlotOffset(n).
inline constexpr int pictureSlotBytes = 10004;
inline constexpr int pictureSlotCount = 3;
inline constexpr int pictureBufferBytes = pictureSlotCount * pictureSlotBytes;
constexpr int pictureSlotOffset(int slot) {
    return slot * pictureSlotBytes;
}

void loadPictureFile(std::string_view fileName, int byteOffset);
// The picture buffer from `byteOffset` to its end, for putImage.
std::span<const std::uint8_t> pictureAt(int byteOffset);

}  // namespace platform
