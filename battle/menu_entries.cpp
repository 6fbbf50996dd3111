// The menus' entries: printed in place, and renamed once learned.
#include "battle/menu_entries.h"

#include <algorithm>

#include "platform/platform.h"

namespace game {

void printAt(int row, int column, std::string_view text) {
    platform::locate(row, column);
    platform::printLine(text);
}

void learnEntry(std::string& entry, std::string_view learned) {
    const std::size_t n = std::min(entry.size(), learned.size());
    entry.replace(0, n, learned.substr(0, n));
}

}  // namespace game
