// The credits text and the scroller that rolls it up the battle-mode screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

inline constexpr int creditLineCount = 50;

// The credits text, line 1 first. Only lines 1..45 are ever shown; the
// blank-only lines are part of the layout and keep their exact widths.
extern const std::array<std::string_view, creditLineCount> creditText;

// The lines the roll shows, line n at creditLines[n - 1]; filled from
// creditText when the roll starts.
extern std::array<std::string, creditLineCount> creditLines;
void loadCreditLines();

// Rolls creditLines up the screen: lineCount - 25 frames, each printing the
// visible lines again one row higher and one new line on row 24, whose end of
// line scrolls the whole text up by one row. column -1 centres every line on
// the 40 columns; startOffset is how far above row 24 the roll begins.
void scrollCredits(int lineCount, int lineColour, int column, float frameDelay, int startOffset);

}  // namespace game
