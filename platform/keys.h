// The PC's key strings, the one table of them: one character for an ordinary
// key, NUL followed by the scan code for an extended key. The game compares
// against these; every host's key translator gives them and the tests expect
// them.
#pragma once

#include <array>
#include <string_view>

namespace platform {

// The scan codes of the extended keys.
namespace scanCode {
inline constexpr int f1 = 59;  // F1 .. F10 are 59 .. 68
inline constexpr int f10 = 68;
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int pageUp = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int pageDown = 81;
inline constexpr int insert = 82;
inline constexpr int del = 83;
inline constexpr int f11 = 133;
inline constexpr int f12 = 134;
}  // namespace scanCode

namespace detail {
template <int code>
inline constexpr char extendedKeyBytes[2] = {'\0', static_cast<char>(code)};
}  // namespace detail

// The key string of the extended key with scan code `code`.
template <int code>
inline constexpr std::string_view extendedKey{detail::extendedKeyBytes<code>, 2};

namespace key {
inline constexpr std::string_view enter{"\r", 1};
inline constexpr std::string_view escape{"\x1B", 1};
inline constexpr std::string_view backspace{"\b", 1};
inline constexpr std::string_view tab{"\t", 1};
inline constexpr std::string_view up = extendedKey<scanCode::up>;
inline constexpr std::string_view down = extendedKey<scanCode::down>;
inline constexpr std::string_view left = extendedKey<scanCode::left>;
inline constexpr std::string_view right = extendedKey<scanCode::right>;
inline constexpr std::string_view home = extendedKey<scanCode::home>;
inline constexpr std::string_view end = extendedKey<scanCode::end>;
inline constexpr std::string_view pageUp = extendedKey<scanCode::pageUp>;
inline constexpr std::string_view pageDown = extendedKey<scanCode::pageDown>;
inline constexpr std::string_view insert = extendedKey<scanCode::insert>;
inline constexpr std::string_view del = extendedKey<scanCode::del>;
inline constexpr std::string_view f1 = extendedKey<scanCode::f1>;
// F1 .. F12 in order: functionKeys[n - 1] is Fn.
inline constexpr std::array<std::string_view, 12> functionKeys{extendedKey<59>,
                                                               extendedKey<60>,
                                                               extendedKey<61>,
                                                               extendedKey<62>,
                                                               extendedKey<63>,
                                                               extendedKey<64>,
                                                               extendedKey<65>,
                                                               extendedKey<66>,
                                                               extendedKey<67>,
                                                               extendedKey<68>,
                                                               extendedKey<scanCode::f11>,
                                                               extendedKey<scanCode::f12>};
}  // namespace key

}  // namespace platform
