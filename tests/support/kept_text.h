// The property that holds the screen's kept text to the truth: what the
// platform says is on the screen (platform/internal/text_rows.h) against what the
// picture shows, read from its pixels with the game's own glyphs.
#pragma once

#include <string>
#include <vector>

namespace test {

// The current screen's rows as the pixels show them, in the form of
// platform::screenTextRows: UTF-8, trailing blanks dropped. A graphics cell
// whose pixels are no glyph (a picture drawn over it) reads as U+FFFD.
std::vector<std::string> textReadFromPixels();

// Empty when the kept text and the pixels agree; otherwise the rows that
// differ, both ways, as a failure message. Cells whose pixels are no glyph
// are pictures, and pass whatever the kept text says of them.
std::string keptTextDisagreement();

}  // namespace test
