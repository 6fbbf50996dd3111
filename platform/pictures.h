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

// Loads a picture file from the picture folder (the current directory on
// Linux, the program's folder on Windows) into the buffer at byteOffset;
// "File not found" (also for a file that is there but cannot be read;
// standard error gives the reason) or "Bad picture file" when it cannot.
void loadPictureFile(std::string_view fileName, int byteOffset);
// At start-up: a warning line on standard error naming those of the files
// that are not in the picture folder, and the folder, and one for each file
// that is there but cannot be read, with the system's reason. The game goes
// on as before; the first battle will stop on "File not found".
void warnOfMissingPictureFiles(std::span<const std::string_view> fileNames);

// The picture buffer from `byteOffset` to its end, for putImage.
std::span<const std::uint8_t> pictureAt(int byteOffset);

}  // namespace platform
