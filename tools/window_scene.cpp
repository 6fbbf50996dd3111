// dusk-window-scene flames|melt: one scene of the game in its real window,
// for tools/measure_window: the game's own window, drawing and pacing, only
// the way into the scene is short.
//   flames  FireWall's flames as the spell draws them, until a key;
//   melt    the death screen: its message, then the melt, then the end.
#include <cstring>

#include "battle/flame_effect.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "hosts/window/window_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "screens/death_screen.h"

int main(int argc, char** argv) {
    const bool flames = argc > 1 && std::strcmp(argv[1], "flames") == 0;
    const bool melt = argc > 1 && std::strcmp(argv[1], "melt") == 0;
    if (!flames && !melt) return 2;
    hosts::window::Session session;
    try {
        platform::setScreenMode(13);
        game::buildBattleImages();
        if (flames) {
            // As the spell's wind-up leaves it: a cleared screen.
            platform::cls();
            game::flameEffect(game::fireWallFlames());
        } else {
            game::deathScreen();
        }
        platform::endProgram();
    } catch (const platform::ProgramEnd& end) {
        return end.exitCode;
    }
}
