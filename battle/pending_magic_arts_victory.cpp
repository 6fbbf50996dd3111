// Placeholders until magic, arts and victory are built: the menus are ignored
// like any other key, and a won battle goes back to the map.
#include "game/next.h"
#include "platform/platform.h"

namespace game {

static Next ignored() {
    platform::cls();
    return Next::battleRedraw;
}

Next magicMenu() { return ignored(); }
Next castHeal() { return ignored(); }
Next castPowerUp() { return ignored(); }
Next castFireWall() { return ignored(); }
Next artsMenu() { return ignored(); }
Next findNewArts() { return ignored(); }
Next ppkkComboStrike() { return ignored(); }
Next victoryScreen() {
    platform::setScreenMode(10);
    return Next::rollEncounter;
}
Next statGainScreen() {
    platform::setScreenMode(10);
    return Next::rollEncounter;
}

}  // namespace game
