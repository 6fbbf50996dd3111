#include "hosts/window/window_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hosts::window {

namespace key = platform::key;
using platform::HostEvent;
using platform::unicodeToCp437;
using platform::Utf8Character;
using platform::utf8CharacterAt;

using hosts::keyStringOfCharacter;
using hosts::oneCharacter;

namespace {

// The keypad's own keys: the digit or sign with Num Lock on, the cursor
// block's key string with it off (Home, Up, Page Up, ...; 5 has none).
bool keypadMeaning(const SDL_Keysym& key, KeyDownMeaning& meaning) {
    struct KeypadKey {
        SDL_Scancode scancode;
        char character;
        std::string_view cursorKey;  // empty: nothing without Num Lock
    };
    static constexpr KeypadKey keypad[] = {
        {SDL_SCANCODE_KP_7, '7', key::home},
        {SDL_SCANCODE_KP_8, '8', key::up},
        {SDL_SCANCODE_KP_9, '9', key::pageUp},
        {SDL_SCANCODE_KP_4, '4', key::left},
        {SDL_SCANCODE_KP_5, '5', {}},
        {SDL_SCANCODE_KP_6, '6', key::right},
        {SDL_SCANCODE_KP_1, '1', key::end},
        {SDL_SCANCODE_KP_2, '2', key::down},
        {SDL_SCANCODE_KP_3, '3', key::pageDown},
        {SDL_SCANCODE_KP_0, '0', key::insert},
        {SDL_SCANCODE_KP_PERIOD, '.', key::del},
    };
    for (const KeypadKey& k : keypad) {
        if (key.scancode != k.scancode) continue;
        // The text input that comes with Num Lock on wins over this guess, so
        // a Num Lock state the window has not caught up with still types digits.
        meaning.kind = KeyDownMeaning::Kind::awaitsText;
        if (key.mod & KMOD_NUM)
            meaning.keyString = oneCharacter(k.character);
        else
            meaning.keyString = std::string(k.cursorKey);
        return true;
    }
    return false;
}

}  // namespace

KeyDownMeaning meaningOfKeyDown(const SDL_Keysym& key) {
    using Kind = KeyDownMeaning::Kind;
    const bool alt = key.mod & KMOD_ALT;
    const bool ctrl = key.mod & KMOD_CTRL;

    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            if (alt) return {Kind::fullScreenToggle, {}};
            return {Kind::key, std::string(key::enter)};
        case SDLK_ESCAPE: return {Kind::key, std::string(key::escape)};
        case SDLK_BACKSPACE: return {Kind::key, std::string(key::backspace)};
        case SDLK_TAB: return {Kind::key, std::string(key::tab)};
        case SDLK_UP: return {Kind::key, std::string(key::up)};
        case SDLK_DOWN: return {Kind::key, std::string(key::down)};
        case SDLK_LEFT: return {Kind::key, std::string(key::left)};
        case SDLK_RIGHT: return {Kind::key, std::string(key::right)};
        case SDLK_HOME: return {Kind::key, std::string(key::home)};
        case SDLK_END: return {Kind::key, std::string(key::end)};
        case SDLK_PAGEUP: return {Kind::key, std::string(key::pageUp)};
        case SDLK_PAGEDOWN: return {Kind::key, std::string(key::pageDown)};
        case SDLK_INSERT: return {Kind::key, std::string(key::insert)};
        case SDLK_DELETE: return {Kind::key, std::string(key::del)};
        default: break;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return {Kind::key,
                std::string(key::functionKeys[static_cast<std::size_t>(key.sym - SDLK_F1)])};

    KeyDownMeaning meaning;
    if (keypadMeaning(key, meaning)) return meaning;
    switch (key.scancode) {
        case SDL_SCANCODE_KP_DIVIDE: return {Kind::awaitsText, "/"};
        case SDL_SCANCODE_KP_MULTIPLY: return {Kind::awaitsText, "*"};
        case SDL_SCANCODE_KP_MINUS: return {Kind::awaitsText, "-"};
        case SDL_SCANCODE_KP_PLUS: return {Kind::awaitsText, "+"};
        default: break;
    }

    // Keys without a character of their own (Shift, Ctrl, Alt, Caps Lock,
    // F13, Menu, ...) still end a wait, with nothing for the buffer.
    const bool character = (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= 32 && key.sym != 127;
    if (!character) return {Kind::key, {}};

    if (ctrl)
        if (std::optional<std::string> control = hosts::ctrlLetterKeyString(key.sym))
            return {Kind::key, std::move(*control)};

    // What the key types when no text input comes: the key's own character,
    // letters in upper case when Shift or Caps Lock (not both) is in force.
    char32_t typed = static_cast<char32_t>(key.sym);
    if (typed >= 'a' && typed <= 'z' &&
        (((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0)))
        typed = typed - 'a' + 'A';
    return {Kind::awaitsText, keyStringOfCharacter(typed)};
}

std::vector<std::string> keyStringsOfText(std::string_view utf8) {
    std::vector<std::string> strings;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Character c = utf8CharacterAt(utf8, i);
        i += c.length;
        // Control characters are keys of their own (Enter, Tab), never text.
        strings.push_back(c.valid && c.codePoint >= 0x20 ? keyStringOfCharacter(c.codePoint)
                                                         : std::string{});
    }
    return strings;
}

bool KeyTranslator::feed(const SDL_Event& event, std::vector<HostEvent>& out) {
    if (event.type == SDL_TEXTINPUT) {
        for (std::string& keyString : keyStringsOfText(event.text.text))
            held.typed(std::move(keyString), out);
        return false;
    }
    if (event.type != SDL_KEYDOWN) return false;

    KeyDownMeaning meaning = meaningOfKeyDown(event.key.keysym);
    switch (meaning.kind) {
        case KeyDownMeaning::Kind::fullScreenToggle: held.flush(out); return event.key.repeat == 0;
        case KeyDownMeaning::Kind::key: held.press(std::move(meaning.keyString), out); return false;
        case KeyDownMeaning::Kind::awaitsText:
            held.hold(std::move(meaning.keyString), out);
            return false;
    }
    return false;
}

}  // namespace hosts::window
