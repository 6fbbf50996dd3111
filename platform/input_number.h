// Typed-number entry.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Prints the prompt and "? ", reads a line with echo and Backspace, and asks
// again until the answer is a 16-bit number.
std::int16_t inputNumber(std::string_view prompt);

}  // namespace platform
