#include "hosts/win32/win32_keys.h"

#include "platform/cp437.h"

namespace platform::win32 {

namespace {

std::string extendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

std::string oneCharacter(int code) {
    return std::string(1, static_cast<char>(code));
}

// What a key types when no character message comes for it (Ctrl with a
// digit, say): its own digit or letter, as the Linux window does; letters in
// upper case when Shift or Caps Lock (not both) is in force, Ctrl with a
// letter its control code. Nothing for any other key.
std::string ownCharacter(const KeyMessage& key) {
    const unsigned code = key.code;
    if (code >= '0' && code <= '9' && !key.shift) return oneCharacter(static_cast<int>(code));
    if (code < 'A' || code > 'Z') return {};
    if (key.ctrl) return oneCharacter(static_cast<int>(code - 'A' + 1));
    const bool upper = key.shift != key.capsLock;
    return oneCharacter(static_cast<int>(upper ? code : code - 'A' + 'a'));
}

std::string keyStringOfCodePoint(char32_t codePoint) {
    const int code = unicodeToCp437(codePoint);
    return code > 0 ? oneCharacter(code) : std::string{};
}

}  // namespace

std::optional<std::string> keyStringOfVirtualKey(unsigned virtualKey) {
    struct Named {
        unsigned virtualKey;
        int scanCode;  // of the extended key string
    };
    static constexpr Named extended[] = {
        {vk::up, 72},  {vk::down, 80},   {vk::left, 75},     {vk::right, 77},  {vk::home, 71},
        {vk::end, 79}, {vk::pageUp, 73}, {vk::pageDown, 81}, {vk::insert, 82}, {vk::del, 83},
    };
    switch (virtualKey) {
        case vk::enter: return oneCharacter('\r');
        case vk::escape: return oneCharacter(0x1B);
        case vk::backspace: return oneCharacter('\b');
        case vk::tab: return oneCharacter('\t');
        // The keypad's 5 with Num Lock off: a key without a key string.
        case vk::clear: return std::string{};
        default: break;
    }
    for (const Named& key : extended) {
        if (key.virtualKey == virtualKey) return extendedKey(key.scanCode);
    }
    if (virtualKey >= vk::f1 && virtualKey <= vk::f12) {
        const int f = static_cast<int>(virtualKey - vk::f1);  // 0 for F1
        return extendedKey(f < 10 ? 59 + f : 133 + (f - 10));
    }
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
        if (held) {
            // Ctrl with a letter types its control code, which the game
            // reads as that key, as on the PC keyboard. Ctrl+@ types NUL,
            // which would read as half an extended key: the key's own
            // character stands for it, as it does when nothing is typed.
            if (codePoint == 0) {
                flush(out);
                return WindowAction::none;
            }
            held = false;
            heldKeyString.clear();
            out.push_back({HostEvent::Kind::keyDown, codePoint < 0x20
                                                         ? oneCharacter(static_cast<int>(codePoint))
                                                         : keyStringOfCodePoint(codePoint)});
            return WindowAction::none;
        }
        // Enter, Escape, Backspace and Tab were keys of their own at their
        // key-down; their characters are not typed a second time.
        if (codePoint < 0x20 || codePoint == 0x7F) return WindowAction::none;
        // A character without a key-down of its own: a dead key's composition,
        // an input method, Alt with the keypad's digits.
        out.push_back({HostEvent::Kind::keyDown, keyStringOfCodePoint(codePoint)});
        return WindowAction::none;
    }

    flush(out);
    if (message.alt && message.code == vk::enter)
        return message.repeat ? WindowAction::none : WindowAction::toggleFullScreen;
    if (message.alt && message.code == vk::f4) return WindowAction::close;
    if (std::optional<std::string> keyString = keyStringOfVirtualKey(message.code)) {
        out.push_back({HostEvent::Kind::keyDown, std::move(*keyString)});
        return WindowAction::none;
    }
    // Any other key may type a character; Shift, Ctrl, Alt and the locks
    // type none and still end a wait, with nothing for the buffer.
    held = true;
    heldKeyString = ownCharacter(message);
    return WindowAction::none;
}

void KeyTranslator::flush(std::vector<HostEvent>& out) {
    if (!held) return;
    held = false;
    out.push_back({HostEvent::Kind::keyDown, std::move(heldKeyString)});
    heldKeyString.clear();
}

}  // namespace platform::win32
