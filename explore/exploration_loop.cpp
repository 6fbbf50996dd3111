// The exploration loop: draw the map, wait for one key, move, roll for an
// encounter. The tile rules that follow the roll are in tile_effects.cpp.
#include "explore/exploration_loop.h"

#include <string_view>

#include "explore/map_screen.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "screens/help_screen.h"

namespace game {

namespace key = platform::key;
using platform::store;

Next drawStep() {
    drawMapScreen();

    platform::asking(platform::Question::mapKeys);
    do {
        state.keyText = platform::inkey();
    } while (state.keyText.empty());

    // Saved for every key, moving or not: the tile rules put the hero back here.
    state.prevRow = state.playerRow;
    state.prevCol = state.playerCol;

    // Whole key strings only: the letter "H" is not the Up arrow. Moves are
    // not tested here; a step into a wall is undone by the tile rules after
    // the roll, so even a bump can meet an enemy.
    const std::string_view pressed = state.keyText;
    if (pressed == key::up) {
        store(state.playerRow, state.playerRow - 1);
    } else if (pressed == key::down) {
        store(state.playerRow, state.playerRow + 1);
    } else if (pressed == key::left) {
        store(state.playerCol, state.playerCol - 1);
    } else if (pressed == key::right) {
        store(state.playerCol, state.playerCol + 1);
    } else if (pressed == key::escape) {
        platform::endProgram();
    } else if (pressed == key::f1) {
        platform::cls();
        helpScreen();
        // The key that closes the help stays in the buffer: it is the next
        // key the map reads.
        platform::asking(platform::Question::anyKey);
        platform::sleepFor(0);
        platform::setScreenMode(10);
    }
    return Next::rollEncounter;
}

// Also where every won or fled battle comes back, so one key can meet two
// enemies in a row.
Next rollEncounter() {
    store(state.encounterRoll, platform::randomBelow(13));
    return state.encounterRoll == 2 ? Next::startBattle : Next::tileStep;
}

}  // namespace game
