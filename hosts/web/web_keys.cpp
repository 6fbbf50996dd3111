#include "hosts/web/web_keys.h"

#include <array>

#include "hosts/shared/key_strings.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace hosts::web {

namespace key = platform::key;
using platform::Utf8Character;
using platform::utf8CharacterAt;

namespace {

struct NamedKey {
    std::string_view name;
    std::string_view keyString;
};

// The named keys that have a key string; every other name (Shift, Control,
// CapsLock, Dead, F13, ContextMenu, Clear, ...) has none.
constexpr std::array<NamedKey, 26> namedKeys{{
    {"Enter", key::enter},
    {"Escape", key::escape},
    {"Backspace", key::backspace},
    {"Tab", key::tab},
    {"ArrowUp", key::up},
    {"ArrowDown", key::down},
    {"ArrowLeft", key::left},
    {"ArrowRight", key::right},
    {"Home", key::home},
    {"End", key::end},
    {"PageUp", key::pageUp},
    {"PageDown", key::pageDown},
    {"Insert", key::insert},
    {"Delete", key::del},
    {"F1", key::functionKeys[0]},
    {"F2", key::functionKeys[1]},
    {"F3", key::functionKeys[2]},
    {"F4", key::functionKeys[3]},
    {"F5", key::functionKeys[4]},
    {"F6", key::functionKeys[5]},
    {"F7", key::functionKeys[6]},
    {"F8", key::functionKeys[7]},
    {"F9", key::functionKeys[8]},
    {"F10", key::functionKeys[9]},
    {"F11", key::functionKeys[10]},
    {"F12", key::functionKeys[11]},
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
        if (key.name == keyValue) return std::string(key.keyString);
    }
    const long u = singleCodePoint(keyValue);
    if (u < 0x20 || u == 0x7F) return {};  // a name, or a control character
    if (ctrl)
        if (std::optional<std::string> control =
                hosts::ctrlLetterKeyString(static_cast<char32_t>(u)))
            return *control;
    return hosts::keyStringOfCharacter(static_cast<char32_t>(u));
}

}  // namespace hosts::web
