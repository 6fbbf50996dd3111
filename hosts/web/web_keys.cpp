#include "hosts/web/web_keys.h"

#include <array>

#include "platform/cp437.h"

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    int scanCode;  // 0: the key is one plain character, in `character`
    char character;
};

// The named keys that have a key string; every other name (Shift, Control,
// CapsLock, Dead, F13, ContextMenu, Clear, ...) has none.
constexpr std::array<NamedKey, 26> namedKeys{{
    {"Enter", 0, '\r'}, {"Escape", 0, '\x1B'}, {"Backspace", 0, '\b'}, {"Tab", 0, '\t'},
    {"ArrowUp", 72, 0}, {"ArrowDown", 80, 0},  {"ArrowLeft", 75, 0},   {"ArrowRight", 77, 0},
    {"Home", 71, 0},    {"End", 79, 0},        {"PageUp", 73, 0},      {"PageDown", 81, 0},
    {"Insert", 82, 0},  {"Delete", 83, 0},     {"F1", 59, 0},          {"F2", 60, 0},
    {"F3", 61, 0},      {"F4", 62, 0},         {"F5", 63, 0},          {"F6", 64, 0},
    {"F7", 65, 0},      {"F8", 66, 0},         {"F9", 67, 0},          {"F10", 68, 0},
    {"F11", 133, 0},    {"F12", 134, 0},
}};

// The one code point of a key value, or -1 when it is a name (or not UTF-8).
long singleCodePoint(std::string_view utf8) {
    if (utf8.empty()) return -1;
    const Utf8Character c = utf8CharacterAt(utf8, 0);
    return c.valid && c.length == utf8.size() ? static_cast<long>(c.codePoint) : -1;
}

}  // namespace

std::string keyStringOfPageKey(std::string_view keyValue, bool ctrl) {
    for (const NamedKey& key : namedKeys) {
        if (key.name != keyValue) continue;
        if (key.scanCode == 0) return std::string(1, key.character);
        return std::string{'\0', static_cast<char>(key.scanCode)};
    }
    const long u = singleCodePoint(keyValue);
    if (u < 0x20 || u == 0x7F) return {};  // a name, or a control character
    if (ctrl && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
        return std::string(1, static_cast<char>((u | 0x20) - 'a' + 1));
    const int code = unicodeToCp437(static_cast<char32_t>(u));
    return code > 0 ? std::string(1, static_cast<char>(code)) : std::string{};
}

}  // namespace platform
