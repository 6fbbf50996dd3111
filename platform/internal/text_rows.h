// The text on the screen as a reader hears it: for the hosts, which hand it
// to a voice or a screen reader, and for the tests that hold it to the picture.
#pragma once

#include <string>
#include <vector>

#include "platform/internal/core.h"

namespace platform {

// The 25 rows of the current mode's text, top to bottom, each in UTF-8 through
// the code page 437 table, `width` cells long less its trailing blanks. In the
// graphics modes these are the characters printed there (core.h says what a
// picture drawn over them does).
std::vector<std::string> screenTextRows(const DisplayState& display);
// The same into `rows`, whose strings keep their storage: the waits rewrite
// them whenever the picture has changed, and a frame of an animation should
// not cost 25 allocations.
void writeScreenTextRows(const DisplayState& display, std::vector<std::string>& rows);

// One code page 437 byte as UTF-8; code 0, which shows nothing, as a blank.
void appendCp437AsUtf8(std::string& out, unsigned char code);

// One character of the basic plane (every code page 437 character, and the
// replacement character) as UTF-8.
void appendUtf8(std::string& out, char32_t u);

}  // namespace platform
