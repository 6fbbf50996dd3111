// The pieces of key translation that every host's keyboard shares: a code
// page 437 character as a key string, the Ctrl+letter rule, and the key-down
// held until the text it types arrives. Each host turns its own events into
// calls on these; what a key means on one system stays in that host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/seam/host.h"

namespace hosts {

// The key string of one code page 437 code: that byte alone.
std::string oneCharacter(int code);

// The key string a typed character gives: its code page 437 byte, or empty
// for a character outside code page 437 (and for NUL, which would read as
// half an extended key).
std::string keyStringOfCharacter(char32_t codePoint);

// Ctrl with a letter, either case, gives the letter's control code (Ctrl+A 1
// .. Ctrl+Z 26), as the PC keyboard does. None for any other character.
std::optional<std::string> ctrlLetterKeyString(char32_t letter);

// A printable key arrives from a window system twice: as a key-down (which
// key) and as text right behind it (which character, with the layout, Shift
// and Caps Lock applied). The game must see one key-down carrying the
// character, so such a key-down is held until its text comes, or until
// something shows that none will: another key-down, or the end of the batch
// of events (flush). Every call appends the key-downs it completes to `out`.
class HeldKeyDown {
public:
    // A key-down complete on its own (an arrow, Enter, Shift alone): the one
    // held before goes first, as it is.
    void press(std::string keyString, std::vector<platform::HostEvent>& out);
    // A key-down that may type: held, with the key string it has without text.
    void hold(std::string keyStringWithoutText, std::vector<platform::HostEvent>& out);
    // A typed character: the held key-down goes carrying it, or, with none
    // held (a composed character, an input method), a key-down of its own.
    void typed(std::string keyString, std::vector<platform::HostEvent>& out);
    // No text will come: the held key-down goes with its key string without text.
    void flush(std::vector<platform::HostEvent>& out);
    bool holding() const { return held; }

private:
    bool held = false;
    std::string heldKeyString;
};

}  // namespace hosts
