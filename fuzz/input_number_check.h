// What the typed-number question must do with whatever the player types:
// checked by the fuzz target on every key sequence it makes up, and by the
// replay test on the seed sequences and on every one that once broke it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Reads `input` as a starting screen and a sequence of keys:
//   byte 0   bits 0-1: the display mode (0, 10, 13, 13); bits 2-3: the prompt
//   byte 1   the cursor row, 1 + byte % 25
//   byte 2   the cursor column, 1 + byte % the mode's width
//   then     one key per byte: 0 takes the next byte as the scan code of an
//            extended key, 1 is a modifier pressed alone, any other byte is
//            that character's key (13 Enter, 8 Backspace)
// and asks inputNumber on that screen with those keys. Every answer ended by
// Enter must either be returned with the value the number grammar gives, or
// be refused with "Redo from start" (after "Overflow" when out of range) and
// the question asked again; the cursor must stay on the screen throughout.
// Returns "" when it did, otherwise what went wrong.
std::string checkInputNumber(std::span<const std::uint8_t> input);

}  // namespace fuzz
