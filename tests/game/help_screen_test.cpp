// The help page that F1 shows on the map, and the key that closes it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::Script;

// The page as the player must see it, rows 1..19 from column 7.
constexpr std::array<std::string_view, 19> expectedPage = {
    "╔═══════════════════════════════════════════════════════════════════╗"_cp437,
    "║                    Welcome to Dusk.Keepers Help                   ║"_cp437,
    "║                                                                   ║"_cp437,
    "║        Ω = You              │ = Open Door                         ║"_cp437,
    "║        ∩ = Enemy            # = Wall                              ║"_cp437,
    "║        ! = Room Boss        █ = Exit                              ║"_cp437,
    "║        ■ = Chest            » = One Way Door (Key is needed)      ║"_cp437,
    "║        Θ = Key              δ = Prisoner                          ║"_cp437,
    "║        ▓ = Door             ╔═--═╗ = Prison                       ║"_cp437,
    "║        ≈ = Door             √ = Switch                            ║"_cp437,
    "║        (Open by Switch)                                           ║"_cp437,
    "║                          Game Keys                                ║"_cp437,
    "║                                                                   ║"_cp437,
    "║                          F1 = Help                                ║"_cp437,
    "║         Up arrow key = Up         Down arrow key = Down           ║"_cp437,
    "║         Left arrow key = Left     Right arrow key = Right         ║"_cp437,
    "║                                                                   ║"_cp437,
    "║                 Press any key to return to the game               ║"_cp437,
    "╚═══════════════════════════════════════════════════════════════════╝"_cp437,
};

// Matches a whole row as rowText returns it in the 80-column text mode of the help page. A shorter
// string would fail even against an empty row.
const std::string blankRow(80, ' ');

// Needs the page to be open when called. The mode is asserted first because the text checks count
// on 80 columns; a failed ASSERT leaves this helper alone, and the calling test goes on with its
// next statement.
void expectHelpPage() {
    ASSERT_EQ(core().display.mode, 0);
    for (int row = 1; row <= 19; ++row) {
        // The frame is 69 cells wide (two bars around 67), so 6 + 69 + 5 = 80 fills the row. The
        // padding makes stray characters to the left or right of the frame fail too.
        const std::string expected = std::string(6, ' ') +
                                     std::string(expectedPage[static_cast<std::size_t>(row - 1)]) +
                                     std::string(5, ' ');
        EXPECT_EQ(rowText(row), expected) << "row " << row;
        // Spaces are checked as well as glyphs, so a wrong attribute in the blank margins is found
        // although the text looks right.
        for (int col = 1; col <= 80; ++col)
            EXPECT_EQ(cellColour(row, col), 7) << "light grey at row " << row << ", col " << col;
    }
    for (int row = 20; row <= 25; ++row) EXPECT_EQ(rowText(row), blankRow) << "row " << row;
    // The last frame row is 19, so the cursor rests at the start of the row below it.
    EXPECT_EQ(core().display.cursorRow, 20);
    EXPECT_EQ(core().display.cursorCol, 1);
}

// Runs the same page check from two different game states, then compares position and keys with
// the values from before F1: opening the page must neither depend on the game nor change it.
TEST(HelpScreen, ShowsThePageCellForCellWhateverTheGame) {
    struct Case {
        const char* name;
        void (*prepare)();
    };
    const Case cases[] = {
        {"a new game", [] {}},
        {"a seasoned hero elsewhere",
         [] {
             game::state.playerRow = 12;
             game::state.playerCol = 40;
             game::state.level = 6;
             game::state.keys = -3;
             game::state.gold = 950;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s = Script::from(game::Next::drawStep, c.prepare);
        // A copy by value, taken before F1. A reference would follow the running game and make the
        // comparisons below always hold.
        const game::GameState before = s.game();
        s.press(key::f1);
        ASSERT_FALSE(s.ended());
        expectHelpPage();
        EXPECT_EQ(s.game().playerRow, before.playerRow);
        EXPECT_EQ(s.game().playerCol, before.playerCol);
        EXPECT_EQ(s.game().keys, before.keys);
    }
}

TEST(HelpScreen, StaysUntilAKeyGoesDown) {
    Script s = Script::newGame();
    s.press(key::f1);
    s.advance(60);
    expectHelpPage();
    s.pressModifier();  // Shift alone closes the page but gives the map no key
    // The page runs in mode 0 and the map in mode 10, so the mode tells which of the two is on
    // screen.
    EXPECT_EQ(core().display.mode, 10);
    EXPECT_EQ(s.game().playerCol, 2);
    EXPECT_EQ(glyphAt(2, 2), static_cast<unsigned char>(game::playerGlyph));
}

TEST(HelpScreen, TheClosingKeyIsTheMapsNextKey) {
    Script s = Script::newGame();
    s.press(key::f1);
    expectHelpPage();
    // One press has two effects: it closes the page and then moves the hero from column 2 to
    // column 3.
    s.press(key::right);
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(core().display.mode, 10);
    EXPECT_EQ(s.game().playerRow, 2);
    EXPECT_EQ(s.game().playerCol, 3);
    EXPECT_EQ(glyphAt(2, 3), static_cast<unsigned char>(game::playerGlyph));
    EXPECT_EQ(glyphAt(2, 2), ' ');
    EXPECT_EQ(core().keyboard.count, 0) << "the Right was read once, by the map";

    // Opens the page a second time in the same game, now with the hero moved.
    s.press(key::f1);
    expectHelpPage();
    s.press(key::escape);  // closes the page, and the map ends the game on it
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
}

}  // namespace
