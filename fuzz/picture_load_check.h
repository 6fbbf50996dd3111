// What loading a picture file must do, whatever the file holds: checked by the
// fuzz target on every input it makes up, and by the replay test on the seed
// files and on every input that once broke the loader.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Loads `file` as a picture file into each of the three slots, and once more
// at an offset inside a slot that the file's own header bytes choose. Each
// load must either copy exactly the file's data into the buffer from its
// offset on, leaving every other byte alone, or end on the fatal-error path
// with the buffer untouched; which of the two follows from the file's size and
// its length field. Returns "" when every load kept to that, otherwise what
// went wrong.
std::string checkPictureLoad(std::span<const std::uint8_t> file);

}  // namespace fuzz
