// Start-up: the record of a new game, the dungeon map it holds, and the
// generator left unseeded so that every run meets the same first rolls.
#include "game/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/map_rows.h"
#include "game/next.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/script.h"

namespace {

using game::Next;

std::string_view rowOf(const game::MapGrid& grid, int row) {
    const auto& r = grid[static_cast<std::size_t>(row - 1)];
    return {r.data(), r.size()};
}

char cellOf(const game::MapGrid& grid, int row, int col) {
    return grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

TEST(StartUp, GivesTheValuesOfANewGameAndEntersTheMapAtTheDrawStep) {
    test::Script s = test::Script::newGame();
    const game::GameState& g = s.game();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.core().display.mode, 10);
    EXPECT_EQ(g.playerRow, 2);
    EXPECT_EQ(g.playerCol, 2);
    EXPECT_EQ(g.prevRow, 0);
    EXPECT_EQ(g.prevCol, 0);
    EXPECT_EQ(g.keys, 1);
    EXPECT_EQ(g.gold, 0);
    EXPECT_EQ(g.hp, 10);
    EXPECT_EQ(g.mp, 5);
    EXPECT_EQ(g.tp, 5);
    EXPECT_EQ(g.level, 1);
    EXPECT_EQ(g.exp, 0);
    EXPECT_EQ(g.encounterRoll, 0);
    // The menu entries keep their exact lengths: the battle menus overwrite
    // them in place, and the arts entry ends in two blanks.
    EXPECT_EQ(g.artMenuEntry2, "2) ??????Combo  ");
    EXPECT_EQ(g.artMenuEntry2.size(), 16u);
    EXPECT_EQ(g.magicMenuEntry2, "2) ????      MP 7");
    EXPECT_EQ(g.magicMenuEntry3, "3) ????????  MP10");
}

// Nothing is shown before the map: the battle images are drawn and taken
// in the graphics mode without a wait, so the first picture is the map's.
TEST(StartUp, TheFirstPicturePresentedIsTheMap) {
    test::Script s = test::Script::newGame();
    EXPECT_EQ(s.presents(), 1);
    EXPECT_EQ(s.lastFrame().width, 640);
    EXPECT_EQ(s.lastFrame().height, 350);
}

TEST(StartUp, FillsTheMapWithTheStartingRows) {
    test::freshCore();
    game::startUp();
    const auto& rows = game::startingMapRows();
    for (int r = 1; r <= game::mapRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)].size(), 80u);
        EXPECT_EQ(rowOf(game::state.mapGrid, r), rows[static_cast<std::size_t>(r - 1)]);
    }
}

// The places the tile rules and the walk through the dungeon depend on.
TEST(StartUp, MapHoldsItsDoorsChestKeyAndExitWhereTheDungeonNeedsThem) {
    test::freshCore();
    game::startUp();
    const game::MapGrid& m = game::state.mapGrid;
    struct Place {
        int row, col;
        char tile;
    };
    const Place places[] = {
        {2, 2, game::tileFloor},
        {1, 1, game::tileWall},
        {12, 10, game::tileDoor},
        {18, 2, game::tileDoor},
        {20, 2, game::tileDoor},
        {20, 9, game::tileDoor},
        {21, 2, game::tileChest},
        {21, 9, game::tileKey},
        {11, 32, game::tileOneWayDoor},
        {12, 32, game::tileOneWayDoor},
        {12, 65, game::tileExit},
        {11, 65, game::tileWall},
        {13, 65, game::tileWall},
        {22, 65, game::tileWall},
        {12, 66, game::tileFloor},
        {1, 67, '\xC9'},
        {1, 80, '\xBB'},
        {6, 67, '\xCC'},
        {9, 80, '\xB9'},
        {22, 67, '\xC8'},
        {22, 80, '\xBC'},
        {10, 80, '\xBA'},
    };
    for (const Place& p : places) {
        SCOPED_TRACE("row " + std::to_string(p.row) + ", column " + std::to_string(p.col));
        EXPECT_EQ(cellOf(m, p.row, p.col), p.tile);
    }
    // The hero is drawn over the map, never stored in it.
    for (const auto& row : m)
        for (char c : row) EXPECT_NE(c, game::playerGlyph);
}

// Rows with the same text are still separate rows: a door opened in one must
// not show up in another.
TEST(StartUp, RowsWithTheSameTextAreIndependent) {
    test::freshCore();
    game::startUp();
    game::state.mapGrid[3][1] = game::tileOpenDoor;  // row 4
    EXPECT_EQ(cellOf(game::state.mapGrid, 5, 2), game::tileFloor);
    EXPECT_EQ(cellOf(game::state.mapGrid, 7, 2), game::tileFloor);
    EXPECT_EQ(cellOf(game::state.mapGrid, 15, 2), game::tileFloor);
    EXPECT_EQ(game::startingMapRows()[3][1], game::tileFloor);
}

// A new game forgets everything: the map, the hero and the battle fields.
TEST(StartUp, ResetsWhatAnEarlierGameLeftInTheRecord) {
    test::freshCore();
    game::state.mapGrid[11][9] = game::tileOpenDoor;
    game::state.mapGrid[20][1] = game::tileFloor;
    game::state.keys = -4;
    game::state.gold = 950;
    game::state.level = 6;
    game::state.keyText = "x";
    game::state.encounterRoll = 2;
    game::state.enemyHp = 7;
    game::state.magicMenuEntry2 = "2) Heal        MP 7";
    game::state.imgTree = {1, 2, 3};
    EXPECT_EQ(game::startUp(), Next::drawStep);
    EXPECT_EQ(cellOf(game::state.mapGrid, 12, 10), game::tileDoor);
    EXPECT_EQ(cellOf(game::state.mapGrid, 21, 2), game::tileChest);
    EXPECT_EQ(game::state.keys, 1);
    EXPECT_EQ(game::state.gold, 0);
    EXPECT_EQ(game::state.level, 1);
    EXPECT_EQ(game::state.keyText, "");
    EXPECT_EQ(game::state.encounterRoll, 0);
    EXPECT_EQ(game::state.enemyHp, 0);
    EXPECT_EQ(game::state.magicMenuEntry2, "2) ????      MP 7");
}

TEST(StartUp, LeavesTheGeneratorUnseededAndTheMapModeSet) {
    test::freshCore();
    game::startUp();
    EXPECT_EQ(platform::core().random.x, 327680u);
    EXPECT_EQ(platform::core().display.mode, 10);
    EXPECT_EQ(platform::core().display.width, 80);
}

}  // namespace
