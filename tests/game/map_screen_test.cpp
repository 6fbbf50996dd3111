// The map screen: the 22 rows as the player sees them, the status panel
// cell for cell, and the hero drawn over whatever he stands on.
#include "explore/map_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/next.h"
#include "game/start_up.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

// The dungeon of a new game as it should look, typed out here so that a
// wrong character in the game's own rows shows up.
// clang-format off
constexpr std::array<std::string_view, 22> dungeon = {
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

std::string text(std::string_view s) {
    // The view is copied into a std::string, because two string views cannot be joined with + and
    // the expectations compare whole strings.
    return std::string(s);
}

// Columns 67..80 of a panel row: the frame around 12 cells of `inside`.
std::string framed(std::string_view inside) {
    // Each character of a _cp437 literal is one byte, so bytes count as cells. The left frame and
    // the padded text make 13 bytes and the right frame the 14th: "keys-1" is followed by 6
    // blanks. Text longer than 12 cells would be cut off without notice, so a row that overruns
    // the frame has to be typed out in full.
    std::string row = text("║"_cp437) + text(inside);
    row.resize(13, ' ');
    return row + text("║"_cp437);
}

// What the 22 rows of a new game's first frame read, cell for cell.
std::array<std::string, 22> newGameScreen() {
    // Starts from the bare map with its empty panel and lays the new game's values and the hero
    // over it, so the result is the whole frame with nothing left unchecked.
    std::array<std::string, 22> screen;
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = text(dungeon[i]);
    // Rows and columns count from 1, as on the screen: put(7, 68, "Gold") writes screen[6] from
    // offset 67. As many bytes are taken out as are put in, so the row keeps its length and the
    // frame at column 80 stays in place.
    auto put = [&](int row, int col, std::string_view s) {
        screen[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(col - 1),
                                                          s.size(), s);
    };
    put(7, 68, "Gold");
    // A printed number has a cell for its sign in front, blank when it is not negative, and a
    // blank behind. That is why 0 takes the three cells 72 to 74.
    put(7, 72, " 0 ");
    put(8, 68, "keys");
    put(8, 72, " 1 ");
    put(10, 68, "HP 10 ");
    put(11, 68, "MP 5 ");
    put(12, 68, "TP 5 ");
    put(13, 68, "Ex 0 ");
    put(14, 68, "Next L 10 ");
    put(15, 68, "Level 1 ");
    put(2, 2, "Ω"_cp437);
    return screen;
}

// Takes a 1-based column, like the screen. Asking for more cells than the row has left gives a
// shorter string, which then fails the comparison.
std::string cells(int row, int col, int count) {
    return rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(count));
}

TEST(MapScreen, FirstFrameOfANewGameShowsTheMapThePanelAndTheHero) {
    test::Script s = test::Script::newGame();
    // In another display mode the row comparisons below would only add noise, so the test stops
    // here.
    ASSERT_EQ(s.core().display.mode, 10);
    const auto expected = newGameScreen();
    for (int r = 1; r <= 22; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(rowText(r), expected[static_cast<std::size_t>(r - 1)]);
    }
    // Exploration never writes below the map.
    for (int r = 23; r <= 25; ++r) EXPECT_EQ(rowText(r), std::string(80, ' '));

    struct Cells {
        int row, col;
        std::string_view shown;
    };
    // The same frame again in small pieces, with label, sign cell and digits apart. These places
    // are written out independently of newGameScreen(), so a mistake in that helper cannot hide a
    // wrong panel.
    const Cells panel[] = {
        {7, 68, "Gold"},
        {7, 72, " "},
        {7, 73, "0"},
        {8, 68, "keys"},
        {8, 72, " "},
        {8, 73, "1"},
        {10, 68, "HP"},
        {10, 70, " "},
        {10, 71, "10"},
        {14, 68, "Next L"},
        {14, 74, " "},
        {14, 75, "10"},
        {15, 68, "Level"},
        {15, 73, " "},
        {15, 74, "1"},
        {2, 2, "Ω"_cp437},
        {2, 68, "            "},
        {3, 68, "            "},
        {16, 68, "            "},
    };
    for (const Cells& c : panel) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.col));
        EXPECT_EQ(cells(c.row, c.col, static_cast<int>(c.shown.size())), text(c.shown));
    }
}

// The panel drawn straight into a display with no host behind it.
class Panel : public ::testing::Test {
protected:
    // The fresh core has to come first, since startUp() then works on it and a test starts without
    // the display contents of the one before.
    void SetUp() override {
        test::freshCore();
        game::startUp();
    }
    // Refers to the game's one global state, so a value set through g is what the next
    // drawMapScreen() reads.
    game::GameState& g = game::state;
};

// The defaults are a new game's values, so a case names only what it changes. The place and the
// expected text have no useful default, and each case gives them.
struct PanelCase {
    const char* name;
    game::i16 gold = 0, keys = 1, hp = 10, exp = 0, level = 1;
    int row, col;
    std::string shown;
};

// GoogleTest finds this overload by the parameter's type and prints the case's name in its
// messages.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture's SetUp with the case parameter, so every case draws into a display of its
// own.
class PanelValues : public Panel, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelValues, PrintAsNumberItemsInsideTheFrame) {
    const PanelCase& c = GetParam();
    g.gold = c.gold;
    g.keys = c.keys;
    g.hp = c.hp;
    g.exp = c.exp;
    g.level = c.level;
    game::drawMapScreen();
    EXPECT_EQ(cells(c.row, c.col, static_cast<int>(c.shown.size())), c.shown);
}

// Next L is a threshold minus exp, with 10, 25, 125, 250 and 350 for levels 1 to 5, and no row
// from level 6 on. At level 5 an exp of -9650 gives 350 + 9650 = 10000, and "Next L 10000 " takes
// 13 cells from column 68, one more than the panel holds. Cases that start at column 67 check the
// frame as well as the text.
const PanelCase panelCases[] = {
    {.name = "KeysBelowZeroShowTheMinusInColumn72",
     .keys = -1,
     .row = 8,
     .col = 67,
     .shown = framed("keys-1")},
    {.name = "ExpPastTheThresholdGivesANegativeNextL",
     .exp = 15,
     .row = 14,
     .col = 68,
     .shown = "Next L-5 "},
    {.name = "ExpAtTheThresholdGivesZero",
     .exp = 25,
     .level = 2,
     .row = 14,
     .col = 68,
     .shown = "Next L 0 "},
    {.name = "Level3CountsTowards125",
     .exp = 100,
     .level = 3,
     .row = 14,
     .col = 68,
     .shown = "Next L 25 "},
    {.name = "Level4CountsTowards250",
     .exp = 130,
     .level = 4,
     .row = 14,
     .col = 68,
     .shown = "Next L 120 "},
    {.name = "Level5CountsTowards350",
     .exp = 300,
     .level = 5,
     .row = 14,
     .col = 68,
     .shown = "Next L 50 "},
    {.name = "Level6HasNoNextLRow",
     .exp = 400,
     .level = 6,
     .row = 14,
     .col = 67,
     .shown = framed("")},
    {.name = "Level6IsStillShown",
     .exp = 400,
     .level = 6,
     .row = 15,
     .col = 68,
     .shown = "Level 6 "},
    {.name = "Level7HasNoNextLRowEither", .level = 7, .row = 14, .col = 67, .shown = framed("")},
    {.name = "FiveDigitGoldStaysInsideTheFrame",
     .gold = 32767,
     .row = 7,
     .col = 67,
     .shown = framed("Gold 32767")},
    {.name = "MostNegativeGold",
     .gold = -32768,
     .row = 7,
     .col = 67,
     .shown = framed("Gold-32768")},
    {.name = "FiveDigitHp", .hp = 32767, .row = 10, .col = 67, .shown = framed("HP 32767")},
    // The one item that reaches the frame: its trailing blank covers column 80.
    {.name = "FiveDigitNextLCoversTheRightEdge",
     .exp = -9650,
     .level = 5,
     .row = 14,
     .col = 67,
     .shown = text("║Next L 10000 "_cp437)},
};

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(MapScreen, PanelValues, ::testing::ValuesIn(panelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For tp = -3 the minus takes the sign cell, so no blank stands between "TP" and the number.
TEST_F(Panel, ShowsMpTpAndExOnTheirOwnRows) {
    g.mp = 17;
    g.tp = -3;
    g.exp = 250;
    game::drawMapScreen();
    EXPECT_EQ(cells(11, 67, 14), framed("MP 17"));
    EXPECT_EQ(cells(12, 67, 14), framed("TP-3"));
    EXPECT_EQ(cells(13, 67, 14), framed("Ex 250"));
}

// The hero covers the door he stands in; the door shows again once he has
// moved on, and drawing never changes the map itself.
TEST_F(Panel, HeroCoversTheCellHeStandsOnWithoutChangingIt) {
    // The grid counts from 0, so this is row 12, column 10, the second of the places below. A new
    // game has a different tile there.
    g.mapGrid[11][9] = game::tileOpenDoor;
    struct Standing {
        int row, col;
        char tile;
    };
    // The one-way door and the key lie at these places in a new game's map; only the open door had
    // to be set.
    for (Standing at : {Standing{12, 32, game::tileOneWayDoor},
                        Standing{12, 10, game::tileOpenDoor}, Standing{21, 9, game::tileKey}}) {
        SCOPED_TRACE("row " + std::to_string(at.row) + ", column " + std::to_string(at.col));
        // The position is written directly, so no rule of movement applies and no tile is picked
        // up or opened on the way.
        g.playerRow = static_cast<game::i16>(at.row);
        g.playerCol = static_cast<game::i16>(at.col);
        game::drawMapScreen();
        EXPECT_EQ(glyphAt(at.row, at.col), static_cast<unsigned char>(game::playerGlyph));
        EXPECT_EQ(
            g.mapGrid[static_cast<std::size_t>(at.row - 1)][static_cast<std::size_t>(at.col - 1)],
            at.tile);
        // One column to the left is enough to uncover the cell. For the key that puts him on a
        // wall, which does not matter to the drawing.
        g.playerCol = static_cast<game::i16>(at.col - 1);
        game::drawMapScreen();
        EXPECT_EQ(glyphAt(at.row, at.col), static_cast<unsigned char>(at.tile));
    }
}

// No cls comes first: every cell of rows 1..22 is written again, so nothing of
// the last frame survives there, and the rows below the map keep what they had.
TEST_F(Panel, RepaintsEveryMapRowOverTheLastFrame) {
    auto& levels = platform::core().display.levels;
    // Level 3 in every dot makes each cell read as a full block, so a cell the drawing skipped
    // differs from any blank or map character expected there.
    levels.fill(3);
    game::drawMapScreen();
    const auto expected = newGameScreen();
    for (int r = 1; r <= 22; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(rowText(r), expected[static_cast<std::size_t>(r - 1)]);
    }
    // The blocks are still there below the map, which shows that the screen was not cleared first.
    EXPECT_EQ(rowText(23), std::string(80, '\xDB'));
    // The hero stands in row 2, so the cursor at the start of row 3 shows that he is printed after
    // all the other rows and that his print ends its line.
    EXPECT_EQ(platform::core().display.cursorRow, 3);  // the line after the hero's
    EXPECT_EQ(platform::core().display.cursorCol, 1);
}

}  // namespace
