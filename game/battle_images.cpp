// The battle images: plotted from their pixel tables on the screen and
// captured one by one, as the game first made them, or made straight from
// the tables into the same bytes, which is what a new game does: no picture
// is shown between start-up's steps, so the plotting showed nothing, and the
// first frame need not wait for it.
#include "game/battle_images.h"

#include <array>
#include <cstddef>

#include "game/game_state.h"
#include "game/pixel_tables.h"
#include "platform/platform.h"

namespace game {

namespace {

// The Image each table becomes, in the same order as the tables.
std::array<Image*, 11> battleImages() {
    return {
        &state.imgHeroGlow,   &state.imgHeroCheer, &state.imgEnemyStrike, &state.imgHeroUppercut,
        &state.imgHeroKick,   &state.imgHeroSide,  &state.imgHeroFront,   &state.imgEnemy,
        &state.imgHeroWindup, &state.imgHeroPunch, &state.imgTree,
    };
}

}  // namespace

void buildBattleImages() {
    const std::array<Image*, 11> images = battleImages();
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

void makeBattleImages() {
    const std::array<Image*, 11> images = battleImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const PixelTable& table = *battleImageTables[i];
        // A capture of (0, 0) to the table's far corner: a header of the
        // width in bits and the height, then the rows, the first and the
        // first column black; the storage is w x h + 1 words, as above.
        const int width = table.width + 1;
        const int height = table.height + 1;
        Image& image = *images[i];
        image.assign(2 * (static_cast<std::size_t>(table.width * table.height) + 1), 0);
        image[0] = static_cast<std::uint8_t>((8 * width) & 0xFF);
        image[1] = static_cast<std::uint8_t>((8 * width) >> 8);
        image[2] = static_cast<std::uint8_t>(height & 0xFF);
        image[3] = static_cast<std::uint8_t>(height >> 8);
        std::size_t next = 0;
        for (int y = 1; y < height; ++y)
            for (int x = 1; x < width; ++x)
                image[4 + static_cast<std::size_t>(y * width + x)] = table.values[next++];
    }
}

}  // namespace game
