#include "hosts/win32/win32_keys.h"

#include <string_view>

#include "platform/keys.h"

namespace hosts::win32 {

namespace key = platform::key;
using platform::HostEvent;

using hosts::keyStringOfCharacter;
using hosts::oneCharacter;

namespace {

// What a key types when no character message comes for it (Ctrl with a
// digit, say): its own digit or letter, as the Linux window does; letters in
// upper case when Shift or Caps Lock (not both) is in force, Ctrl with a
// letter its control code. Nothing for any other key.
std::string ownCharacter(const KeyMessage& key) {
    const unsigned code = key.code;
    if (code >= '0' && code <= '9' && !key.shift) return oneCharacter(static_cast<int>(code));
    if (code < 'A' || code > 'Z') return {};
    if (key.ctrl) return *hosts::ctrlLetterKeyString(code);
    const bool upper = key.shift != key.capsLock;
    return oneCharacter(static_cast<int>(upper ? code : code - 'A' + 'a'));
}

}  // namespace

std::optional<std::string> keyStringOfVirtualKey(unsigned virtualKey) {
    struct Named {
        unsigned virtualKey;
        std::string_view keyString;
    };
    static constexpr Named named[] = {
        {vk::enter, key::enter},
        {vk::escape, key::escape},
        {vk::backspace, key::backspace},
        {vk::tab, key::tab},
        {vk::up, key::up},
        {vk::down, key::down},
        {vk::left, key::left},
        {vk::right, key::right},
        {vk::home, key::home},
        {vk::end, key::end},
        {vk::pageUp, key::pageUp},
        {vk::pageDown, key::pageDown},
        {vk::insert, key::insert},
        {vk::del, key::del},
        // The keypad's 5 with Num Lock off: a key without a key string.
        {vk::clear, {}},
    };
    for (const Named& k : named)
        if (k.virtualKey == virtualKey) return std::string(k.keyString);
    if (virtualKey >= vk::f1 && virtualKey <= vk::f12)
        return std::string(key::functionKeys[virtualKey - vk::f1]);
    return std::nullopt;
}

WindowAction KeyTranslator::feed(const KeyMessage& message, std::vector<HostEvent>& out) {
    if (message.kind == KeyMessage::Kind::character) {
        const char16_t unit = static_cast<char16_t>(message.code);
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate = unit;
            return WindowAction::none;
        }
        char32_t codePoint = unit;
        if (unit >= 0xDC00 && unit < 0xE000) {
            codePoint = highSurrogate != 0
                            ? 0x10000 + ((char32_t{highSurrogate} - 0xD800) << 10) + (unit - 0xDC00)
                            : 0xFFFD;
        }
        highSurrogate = 0;
        if (held.holding()) {
            // Ctrl with a letter types its control code, which the game
            // reads as that key, as on the PC keyboard. Ctrl+@ types NUL,
            // which would read as half an extended key: the key's own
            // character stands for it, as it does when nothing is typed.
            if (codePoint == 0) {
                held.flush(out);
                return WindowAction::none;
            }
            held.typed(codePoint < 0x20 ? oneCharacter(static_cast<int>(codePoint))
                                        : keyStringOfCharacter(codePoint),
                       out);
            return WindowAction::none;
        }
        // Enter, Escape, Backspace and Tab were keys of their own at their
        // key-down; their characters are not typed a second time.
        if (codePoint < 0x20 || codePoint == 0x7F) return WindowAction::none;
        // A character without a key-down of its own: a dead key's composition,
        // an input method, Alt with the keypad's digits.
        held.typed(keyStringOfCharacter(codePoint), out);
        return WindowAction::none;
    }

    held.flush(out);
    if (message.alt && message.code == vk::enter)
        return message.repeat ? WindowAction::none : WindowAction::toggleFullScreen;
    if (message.alt && message.code == vk::f4) return WindowAction::close;
    if (std::optional<std::string> keyString = keyStringOfVirtualKey(message.code)) {
        held.press(std::move(*keyString), out);
        return WindowAction::none;
    }
    // Any other key may type a character; Shift, Ctrl, Alt and the locks
    // type none and still end a wait, with nothing for the buffer.
    held.hold(ownCharacter(message), out);
    return WindowAction::none;
}

}  // namespace hosts::win32
