// The credits text and the lines the roll shows.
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

}  // namespace game
