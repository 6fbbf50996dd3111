// The pixel tables of the battle images: each a width, a height and one
// palette index per pixel, row by row from the top, each row left to right.
// Start-up plots them and captures the Images the battles draw.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace game {

struct PixelTable {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> values;  // width x height palette indices
};

extern const PixelTable heroGlowTable;
extern const PixelTable heroCheerTable;
extern const PixelTable enemyStrikeTable;
extern const PixelTable heroUppercutTable;
extern const PixelTable heroKickTable;
extern const PixelTable heroSideTable;
extern const PixelTable heroFrontTable;
extern const PixelTable enemyTable;
extern const PixelTable heroWindupTable;
extern const PixelTable heroPunchTable;
extern const PixelTable treeTable;

// The eleven tables in the order start-up consumes them.
extern const std::array<const PixelTable*, 11> battleImageTables;

}  // namespace game
