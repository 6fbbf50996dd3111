// The window's keyboard events turned into the key strings of the keyboard
// buffer. Pure functions over SDL's event records, so that every key can be
// checked without a window.
//
// A printable key arrives from SDL twice: as a key-down (which key) and as a
// text input right behind it (which character, with the layout, Shift and
// Caps Lock applied). The game must see one key-down carrying the character,
// so the key-down is held until the next event of the same batch shows
// whether text came with it.
//
// Ctrl with a letter gives the letter's control code (Ctrl+A 1 .. Ctrl+Z 26),
// as the PC keyboard does; the window delivers no text for it.
#pragma once

#include <SDL.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/shared/key_strings.h"
#include "platform/seam/host.h"

namespace hosts::window {

// What a key-down means on its own, before any text input that follows it.
struct KeyDownMeaning {
    enum class Kind {
        key,               // keyString is the whole meaning (may be empty: Shift alone)
        awaitsText,        // a text input may follow; keyString is used when none does
        fullScreenToggle,  // Alt+Enter: handled by the window, no key for the game
    };
    Kind kind = Kind::key;
    std::string keyString;
};

KeyDownMeaning meaningOfKeyDown(const SDL_Keysym& key);

// The key strings of a text input, one per character; a character outside
// code page 437 (or broken UTF-8) gives an empty key string.
std::vector<std::string> keyStringsOfText(std::string_view utf8);

// Turns the window's keyboard events, in order, into keyDown events. A
// printable key-down is held until its text input comes (then the two are one
// event carrying the character) or until something shows that none will come:
// another key-down, or the window host deciding the wait is over (flush). A
// text input without a key-down (a composed character) gives one keyDown per
// character. Other events pass without effect.
class KeyTranslator {
public:
    // Returns true when the event asks for the full-screen toggle (Alt+Enter).
    bool feed(const SDL_Event& event, std::vector<platform::HostEvent>& out);
    bool holding() const { return held.holding(); }
    // Delivers the held key-down with the key string it has without text.
    void flush(std::vector<platform::HostEvent>& out) { held.flush(out); }

private:
    hosts::HeldKeyDown held;
};

}  // namespace hosts::window
