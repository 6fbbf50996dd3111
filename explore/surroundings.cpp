// The hero's surroundings in the words of the help page's legend.
#include "explore/surroundings.h"

#include <string_view>

#include "game/game_state.h"

namespace game {

namespace {

// The legend's name of a map character. The floor has none there: it is
// the blank between everything else.
std::string_view tileName(char tile) {
    switch (tile) {
        case tileWall: return "Wall";
        case tileDoor: return "Door";
        case tileOpenDoor: return "Open Door";
        case tileOneWayDoor: return "One Way Door (Key is needed)";
        case tileChest: return "Chest";
        case tileKey: return "Key";
        case tileEnemy: return "Enemy";
        case tileBoss: return "Room Boss";
        case tileExit: return "Exit";
        default: return "Floor";
    }
}

// The map character at (row, column), 1-based; the frame beyond the map is wall.
char tileAt(int row, int column) {
    if (row < 1 || row > mapRows || column < 1 || column > mapColumns) return tileWall;
    return state.mapGrid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

}  // namespace

std::string surroundingsDescription() {
    struct Direction {
        std::string_view name;
        int rowStep, columnStep;
    };
    // In the order of the help page's keys.
    constexpr Direction directions[] = {
        {"Up", -1, 0}, {"Down", 1, 0}, {"Left", 0, -1}, {"Right", 0, 1}};
    std::string text;
    for (const Direction& d : directions) {
        if (!text.empty()) text += ' ';
        text += d.name;
        text += ": ";
        text += tileName(tileAt(state.playerRow + d.rowStep, state.playerCol + d.columnStep));
        text += '.';
    }
    const char under = tileAt(state.playerRow, state.playerCol);
    if (under != tileFloor) {
        text += " Here: ";
        text += tileName(under);
        text += '.';
    }
    return text;
}

}  // namespace game
