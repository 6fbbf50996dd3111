// The tile rules, applied to the cell under the hero after every roll. Two
// passes over the same cell: the first only while the hero does not carry
// exactly one key, the second always, seeing what the first one did.
#include "explore/tile_effects.h"

#include <string_view>

#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

using platform::store;

namespace {

// Read afresh by each pass: the first may have moved the hero back or
// changed the cell.
char& tileUnderPlayer() {
    return state.mapGrid[static_cast<std::size_t>(state.playerRow - 1)]
                        [static_cast<std::size_t>(state.playerCol - 1)];
}

void undoMove() {
    state.playerRow = state.prevRow;
    state.playerCol = state.prevCol;
}

// Printed over the old frame in the empty rows 2 and 3 of the panel; the next
// frame paints them out. A key pressed during the second ends the wait and is
// the next key the map reads.
void showFound(std::string_view what) {
    platform::locate(2, 68);
    platform::printLine(what);
    platform::locate(3, 68);
    platform::printLine("was found");
    platform::sleepFor(1);
}

void showNotice(std::string_view notice) {
    platform::cls();
    platform::printLine(notice);
    platform::sleepFor(1);
    platform::cls();
}

// True when it starts a battle; the passes stop there and run again after
// the battle's next roll.
bool firstTilePass() {
    char& tile = tileUnderPlayer();
    switch (tile) {
        case tileWall:
        case tileOneWayDoor: undoMove(); break;
        case tileEnemy: return true;
        case tileDoor: tile = tileOpenDoor; break;
        case tileChest:
            showFound("50 Gold");
            store(state.gold, state.gold + 50);
            tile = tileFloor;
            break;
        case tileKey:
            showFound("1 key");
            store(state.keys, state.keys + 1);
            tile = tileFloor;
            break;
        default: break;
    }
    return false;
}

Next secondTilePass() {
    char& tile = tileUnderPlayer();
    switch (tile) {
        case tileEnemy: tile = tileFloor; break;
        case tileWall: undoMove(); break;
        case tileDoor: tile = tileOpenDoor; break;
        case tileExit: showNotice("*More to come*"); return Next::creditsRoll;
        case tileBoss:
            showNotice("*A boss will be programed in later*");
            tile = tileFloor;
            break;
        // The door stays; passing it, or standing on it while keys is not 1,
        // uses up a key, and keys may fall below 0.
        case tileOneWayDoor: store(state.keys, state.keys - 1); break;
        default: break;
    }
    return Next::drawStep;
}

}  // namespace

Next tileStep() {
    if (state.keys != 1 && firstTilePass()) return Next::startBattle;
    return secondTilePass();
}

}  // namespace game
