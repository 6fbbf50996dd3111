// Looking for a new art: the player guesses a number, and the hidden one
// reveals the PP.KK. Combo for the rest of the game.
#include "battle/find_new_arts.h"

#include <string>
#include <string_view>

#include "battle/menu_entries.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

constexpr std::string_view foundEntry = "2) PP.KK. Combo";

}  // namespace

Next findNewArts() {
    platform::locate(22, 2);
    // Kept whatever it is: a wrong guess after the art was found makes the
    // next arts menu refuse the PP.KK. Combo again until 253 is typed anew.
    state.artSearchNumber = platform::inputNumber("Please enter numbers 0-5");
    if (state.artSearchNumber != hiddenArtNumber) {
        platform::cls();
        return Next::battleRedraw;
    }

    // 15 characters over the first 15 of the entry's 16; the last blank stays.
    learnEntry(state.artMenuEntry2, foundEntry);

    printAt(12, 10, "*New Art was found*");
    platform::sleepFor(1);
    platform::cls();
    return Next::battleRedraw;
}

}  // namespace game
