// The dungeon of every new game, row by row as it shows on the map screen.
#include "game/map_rows.h"

#include <algorithm>

#include "platform/cp437.h"

namespace game {

// clang-format off
constexpr std::array<std::string_view, mapRows> startingRows = {
    "################################################################# ╔════════════╗"_cp437,
    "#        #                #                                     # ║            ║"_cp437,
    "#        #                 #                                    # ║            ║"_cp437,
    "#        #                  #                                   # ║            ║"_cp437,
    "#        #                  #                                   # ║            ║"_cp437,
    "#        #                  #                                   # ╠════════════╣"_cp437,
    "#        #                  #                                   # ║            ║"_cp437,
    "#        #                   #                                  # ║            ║"_cp437,
    "#        #                    #                                 # ╠════════════╣"_cp437,
    "#        #                    #                                 # ║            ║"_cp437,
    "#        #                     »                                # ║            ║"_cp437,
    "#        ▓                     »                                █ ║            ║"_cp437,
    "#        #                    #                                 # ║            ║"_cp437,
    "#        #                   #                                  # ║            ║"_cp437,
    "#        #                  #                                   # ║            ║"_cp437,
    "#        #                 #                                    # ║            ║"_cp437,
    "#        #                 #                                    # ║            ║"_cp437,
    "#▓########                 #                                    # ║            ║"_cp437,
    "#        #                 #                                    # ║            ║"_cp437,
    "#▓######▓#                #                                     # ║            ║"_cp437,
    "#■#    #∞#               #                                      # ║            ║"_cp437,
    "################################################################# ╚════════════╝"_cp437,
};
// clang-format on

// Every row fills one screen row exactly; a shorter or longer row would shift
// the panel frame and let the cursor land on the wrong row.
static_assert(std::all_of(startingRows.begin(), startingRows.end(),
                          [](std::string_view row) { return row.size() == mapColumns; }));

// Hands out a reference to the one constant table, not a copy. The table and the characters its
// views point at last for the whole run, so a caller may keep the reference or a single row. What
// happens to a grid filled by fillMapGrid never shows here: these rows stay as a new game has
// them.
const std::array<std::string_view, mapRows>& startingMapRows() {
    return startingRows;
}

// Overwrites all 22 x 80 = 1760 cells, the panel frame's columns included, so nothing of an
// earlier map survives. Only the grid changes; the hero's position, keys and other state are left
// to the caller.
void fillMapGrid(MapGrid& grid) {
    // Both arrays take their row count from mapRows, so r is in range for each. std::copy checks
    // no bounds: it relies on the assertion above that a row has exactly 80 bytes, as a longer one
    // would run past grid[r]. For example, r = 11 copies map row 12, and the door at its column 10
    // lands in grid[11][9] as the single byte 0xB2, which is tileDoor.
    for (std::size_t r = 0; r < grid.size(); ++r)
        std::copy(startingRows[r].begin(), startingRows[r].end(), grid[r].begin());
}

}  // namespace game
