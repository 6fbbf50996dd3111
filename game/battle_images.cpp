// The battle images are plotted from their pixel tables on the visible screen
// and captured one by one, so the player sees each appear and vanish at
// start-up.
#include "game/battle_images.h"

#include <array>
#include <cstddef>

#include "game/game_state.h"
#include "game/pixel_tables.h"
#include "platform/platform.h"

namespace game {

void buildBattleImages() {
    // The Image each table becomes, in the same order as the tables.
    const std::array<Image*, 11> images = {
        &state.imgHeroGlow,   &state.imgHeroCheer, &state.imgEnemyStrike, &state.imgHeroUppercut,
        &state.imgHeroKick,   &state.imgHeroSide,  &state.imgHeroFront,   &state.imgEnemy,
        &state.imgHeroWindup, &state.imgHeroPunch, &state.imgTree,
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        const PixelTable& table = *battleImageTables[i];
        std::size_t next = 0;
        for (int y = 1; y <= table.height; ++y)
            for (int x = 1; x <= table.width; ++x) platform::pset(x, y, table.values[next++]);

        // The capture starts at (0, 0), one pixel before the table, so every
        // Image has a black top row and left column. Its storage is w x h + 1
        // words, more than the capture needs.
        Image& image = *images[i];
        image.assign(2 * (static_cast<std::size_t>(table.width * table.height) + 1), 0);
        platform::getImage(0, 0, table.width, table.height, image);
        platform::cls();
    }
}

}  // namespace game
