// What the two battle menus, magic and arts, do with their entries.
#pragma once

#include <string>
#include <string_view>

namespace game {

// One entry of a menu at row and column; the line ends after it.
void printAt(int row, int column, std::string_view text);

// A spell or an art learned: its name goes over the hidden one ("????")
// character by character, and the entry keeps its length.
void learnEntry(std::string& entry, std::string_view learned);

}  // namespace game
