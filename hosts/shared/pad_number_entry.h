// Typing a number with the four directions, for the menus that read one:
// Up and Down turn the last digit to the next or the previous one (9 and 0
// meet), Right adds a digit 0, Left takes the last one away. The game's line
// editor only sees key strings, so turning a digit is Backspace and the new
// digit.
//
// An empty answer counts as 0, as the game reads it, so Up on it types 1 and
// Down types 9: the first choice of every menu is one press away, and any
// digit at most five presses. A number of n digits takes at most 6n - 1
// presses before Enter (253, the longest the menus take: 12).
#pragma once

#include <string>
#include <vector>

#include "hosts/shared/pad_stick.h"

namespace hosts {

// The longest answer the pads type: the five digits of the largest number
// the game accepts. Right adds nothing past it.
inline constexpr std::size_t padAnswerDigits = 5;

struct PadNumberEntry {
    std::string digits;  // what the pads have typed into the answer so far

    // Appends the key strings for one step in `direction` to `keys`.
    void step(PadDirection direction, std::vector<std::string>& keys);
    // The answer is sent, or a new question begins: start from empty.
    void clear() { digits.clear(); }
};

}  // namespace hosts
