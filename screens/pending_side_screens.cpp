// Placeholders until the side screens are built: the game ends where they begin.
#include "game/next.h"
#include "platform/platform.h"
#include "screens/side_screens.h"

namespace game {

void helpScreen() { platform::setScreenMode(0); }
Next quitConfirmation() { platform::endProgram(); }
Next creditsRoll() { platform::endProgram(); }

}  // namespace game
