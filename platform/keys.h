// Key strings the game compares against: one character for an ordinary key,
// NUL followed by the scan code for an extended key.
#pragma once

#include <string_view>

namespace platform::key {

inline constexpr std::string_view up{"\0\x48", 2};
inline constexpr std::string_view down{"\0\x50", 2};
inline constexpr std::string_view left{"\0\x4B", 2};
inline constexpr std::string_view right{"\0\x4D", 2};
inline constexpr std::string_view f1{"\0\x3B", 2};
inline constexpr std::string_view escape{"\x1B", 1};
inline constexpr std::string_view enter{"\r", 1};
inline constexpr std::string_view backspace{"\b", 1};

}  // namespace platform::key
