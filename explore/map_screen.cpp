// The map screen, drawn whole before every key the hero waits for.
#include "explore/map_screen.h"

#include <string_view>

#include "explore/surroundings.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

using platform::locate;
using platform::printLine;
using platform::printNumber;
using platform::printNumberLine;
using platform::printText;

void drawMapScreen() {
    // No cls: the 22 full rows overwrite the previous frame. Each row fills
    // its screen row exactly, so ending the line goes to the next row only.
    locate(1, 1);
    for (const auto& row : state.mapGrid) printLine(std::string_view(row.data(), row.size()));

    locate(7, 68);
    printLine("Gold");
    locate(7, 72);
    printNumberLine(state.gold);
    locate(8, 68);
    printLine("keys");
    locate(8, 72);
    printNumberLine(state.keys);

    locate(10, 68);
    printText("HP");
    printNumberLine(state.hp);
    locate(11, 68);
    printText("MP");
    printNumberLine(state.mp);
    locate(12, 68);
    printText("TP");
    printNumberLine(state.tp);
    locate(13, 68);
    printText("Ex");
    printNumberLine(state.exp);
    locate(15, 68);
    printText("Level");
    printNumberLine(state.level);

    // The last level has no threshold: its row stays blank.
    if (hasNextLevel(state.level)) {
        locate(14, 68);
        printText("Next L");
        printNumberLine(nextLevelExp(state.level) - state.exp);
    }

    locate(state.playerRow, state.playerCol);
    printLine("Ω"_cp437);
    // The map is drawn before every key: what lies around the hero now.
    platform::describe(surroundingsDescription());
}

}  // namespace game
