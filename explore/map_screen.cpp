// The map screen, drawn whole before every key the hero waits for.
#include "explore/map_screen.h"

#include <string_view>

#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

using platform::locate;
using platform::printNumber;
using platform::printText;

void drawMapScreen() {
    // No cls: the 22 full rows overwrite the previous frame. Each row fills
    // its screen row exactly, so ending the line goes to the next row only.
    locate(1, 1);
    for (const auto& row : game.mapGrid) printText(std::string_view(row.data(), row.size()), true);

    locate(7, 68);
    printText("Gold", true);
    locate(7, 72);
    printNumber(game.gold, true);
    locate(8, 68);
    printText("keys", true);
    locate(8, 72);
    printNumber(game.keys, true);

    locate(10, 68);
    printText("HP", false);
    printNumber(game.hp, true);
    locate(11, 68);
    printText("MP", false);
    printNumber(game.mp, true);
    locate(12, 68);
    printText("TP", false);
    printNumber(game.tp, true);
    locate(13, 68);
    printText("Ex", false);
    printNumber(game.exp, true);
    locate(15, 68);
    printText("Level", false);
    printNumber(game.level, true);

    // The last level has no threshold: its row stays blank.
    if (hasNextLevel(game.level)) {
        locate(14, 68);
        printText("Next L", false);
        printNumber(nextLevelExp(game.level) - game.exp, true);
    }

    locate(game.playerRow, game.playerCol);
    printText("Ω"_cp437, true);
}

}  // namespace game
