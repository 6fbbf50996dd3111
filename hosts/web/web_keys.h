// The page's keyboard events turned into the key strings of the keyboard
// buffer, the same strings the desktop window gives for the same keys. A pure
// function of the event's key value and modifiers, so that every key can be
// checked without a browser.
//
// The browser's key value already carries the character with the layout,
// Shift and Caps Lock applied ("a", "A", "é"), or the key's name ("Enter",
// "ArrowUp", "Shift", "F1", "Home" for keypad 7 with Num Lock off). Alt+Enter
// never gets here: the page toggles full screen itself, inside the key's own
// event, where the browser allows it.
#pragma once

#include <string>
#include <string_view>

namespace hosts::web {

// The key string of a key-down: one code page 437 character, NUL and a scan
// code for an extended key, or empty for a key without one (a modifier alone,
// a dead key, a character outside code page 437). Ctrl with a letter gives the
// letter's control code (Ctrl+A 1 .. Ctrl+Z 26), as the PC keyboard does.
std::string keyStringOfPageKey(std::string_view keyValue, bool ctrl);

}  // namespace hosts::web
