// Escape in battle: ask once whether to quit. Only a lower-case "y" or "n"
// is an answer; any other key is taken as leaving and rolls the credits.
#include "screens/quit_confirmation.h"

#include <string>

#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

Next quitConfirmation() {
    platform::cls();
    platform::setScreenMode(10);
    platform::locate(12, 28);
    platform::printLine("DO YOU REALLY WANT TO QUIT?");
    platform::locate(14, 35);
    platform::printLine("(y) OR (n)");

    // A key typed ahead during the battle answers at once.
    platform::asking(platform::Question::quitQuestion);
    do {
        state.keyText = platform::inkey();
    } while (state.keyText.empty());
    const std::string quitKey = state.keyText;

    if (quitKey == "y") platform::endProgram();
    if (quitKey == "n") {
        // The battle is drawn again from the game state, which the question
        // left untouched.
        platform::cls();
        platform::setScreenMode(13);
        return Next::battleRedraw;
    }
    return Next::creditsRoll;
}

}  // namespace game
