// What the Windows voice is handed at once: the lines of one announcement as
// one text. Plain C++ (no windows.h), checked on Linux too.
#pragma once

#include <string>
#include <vector>

namespace hosts::win32 {

// The lines one to a line; a line that ends without a sign that closes a
// sentence or a clause gets a full stop, so that the voice pauses between
// rows as a reader would ("HP 20." then "MP 5", not "HP 20 MP 5"): a voice
// reads a line end as a blank.
std::string utterance(const std::vector<std::string>& lines);

}  // namespace hosts::win32
