/*
 * Turns characters into one-byte key strings and pairs a key-down with the text that follows it.
 * At most one key-down is pending: press and hold send it off before taking the new one, which
 * keeps the keys in order, while typed replaces it with the character's own.
 */
#include "hosts/shared/key_strings.h"

#include <utility>

#include "platform/cp437.h"

namespace hosts {

using platform::HostEvent;

std::string oneCharacter(int code) {
    return std::string(1, static_cast<char>(code));
}

std::string keyStringOfCharacter(char32_t codePoint) {
    const int code = platform::unicodeToCp437(codePoint);
    // Zero or less from the lookup means no key, hence the empty string.
    return code > 0 ? oneCharacter(code) : std::string{};
}

std::optional<std::string> ctrlLetterKeyString(char32_t letter) {
    if (letter >= 'a' && letter <= 'z') return oneCharacter(static_cast<int>(letter - 'a' + 1));
    if (letter >= 'A' && letter <= 'Z') return oneCharacter(static_cast<int>(letter - 'A' + 1));
    return std::nullopt;
}

void HeldKeyDown::press(std::string keyString, std::vector<HostEvent>& out) {
    flush(out);
    out.push_back({HostEvent::Kind::keyDown, std::move(keyString)});
}

void HeldKeyDown::hold(std::string keyStringWithoutText, std::vector<HostEvent>& out) {
    flush(out);
    held = true;
    heldKeyString = std::move(keyStringWithoutText);
}

void HeldKeyDown::typed(std::string keyString, std::vector<HostEvent>& out) {
    held = false;
    heldKeyString.clear();
    out.push_back({HostEvent::Kind::keyDown, std::move(keyString)});
}

void HeldKeyDown::flush(std::vector<HostEvent>& out) {
    if (!held) return;
    held = false;
    out.push_back({HostEvent::Kind::keyDown, std::move(heldKeyString)});
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    heldKeyString.clear();
}

}  // namespace hosts
