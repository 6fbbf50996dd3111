// The Windows keyboard messages turned into the key strings of the keyboard
// buffer, the same strings the Linux window gives. Plain C++ over the
// messages' numbers (no windows.h), so that every key is checked on Linux too.
//
// A key arrives from Windows as WM_KEYDOWN (which key, repeated while it is
// held) and, for a key that types something, as WM_CHAR right behind it
// (which character, with the layout, Shift, Caps Lock and Ctrl applied).
// The game must see one key-down carrying the character, so a key-down that
// may type is held until its character comes or the batch of messages ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/shared/key_strings.h"
#include "platform/seam/host.h"

namespace hosts::win32 {

// The virtual-key codes the translation names (the values of winuser.h).
namespace vk {
inline constexpr unsigned backspace = 0x08, tab = 0x09, clear = 0x0C, enter = 0x0D;
inline constexpr unsigned shift = 0x10, control = 0x11, alt = 0x12, escape = 0x1B;
inline constexpr unsigned pageUp = 0x21, pageDown = 0x22, end = 0x23, home = 0x24;
inline constexpr unsigned left = 0x25, up = 0x26, right = 0x27, down = 0x28;
inline constexpr unsigned insert = 0x2D, del = 0x2E, f1 = 0x70, f4 = 0x73, f12 = 0x7B;
}  // namespace vk

// One keyboard message: WM_KEYDOWN or WM_SYSKEYDOWN (a virtual-key code), or
// WM_CHAR or WM_SYSCHAR (one UTF-16 code unit).
struct KeyMessage {
    enum class Kind { keyDown, character };
    Kind kind = Kind::keyDown;
    unsigned code = 0;
    bool repeat = false;  // a key-down sent again because the key is held
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool capsLock = false;
};

// What the window itself must do for a key, beside or instead of the game's key.
enum class WindowAction { none, toggleFullScreen, close };

// The key string of a key-down that needs no character: arrows, F1..F12,
// Enter, Escape, Backspace, Tab and the cursor block (the keypad's too, with
// Num Lock off). None for the other keys.
std::optional<std::string> keyStringOfVirtualKey(unsigned virtualKey);

// Turns the keyboard messages, in order, into keyDown events for the game.
class KeyTranslator {
public:
    WindowAction feed(const KeyMessage& message, std::vector<platform::HostEvent>& out);
    bool holding() const { return held.holding(); }
    // The batch is over: the held key-down goes with what it types alone.
    void flush(std::vector<platform::HostEvent>& out) { held.flush(out); }

private:
    hosts::HeldKeyDown held;
    char16_t highSurrogate = 0;  // the first half of a character beyond U+FFFF
};

}  // namespace hosts::win32
