// Printing text and numbers at the cursor.
#pragma once

#include <string_view>

namespace platform {

// Text items leave the cursor behind them; the *Line forms then end the line
// (on row 24 or 25 that scrolls the text window up by one row).
void printText(std::string_view codePage437);
void printLine(std::string_view codePage437);
void printNumber(int value);  // " 5 ", "-12 ", " 0 "
void printNumberLine(int value);

}  // namespace platform
