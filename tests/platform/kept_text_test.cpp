// The text the platform keeps of the screen in every mode, for whoever cannot
// see it: filled by printing, cleared and scrolled with the picture, handed
// out as UTF-8 rows; a drawing over a cell makes it a picture cell and leaves
// its character. And the property that holds it to the picture's pixels.
#include "tests/support/kept_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/text_rows.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

using namespace platform;

namespace {

class KeptText : public ::testing::Test {
protected:
    void SetUp() override { test::freshCore(); }
    static std::vector<std::string> rows() { return screenTextRows(core().display); }
    static bool pictured(int row, int col) {
        return core().display.cellPictured[static_cast<std::size_t>((row - 1) * 80 + col - 1)] != 0;
    }
};

class EveryMode : public KeptText, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMode, PrintingFillsTheRowsInUtf8WithoutTrailingBlanks) {
    setScreenMode(GetParam());
    locate(3, 5);
    printText("╔═HP"_cp437);
    printNumber(-7);
    printLine("Ω"_cp437);
    const std::vector<std::string> text = rows();
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(text[2], "    ╔═HP-7 Ω");
    for (std::size_t row = 0; row < 25; ++row) {
        if (row != 2) {
            EXPECT_EQ(text[row], "") << "row " << row + 1;
        }
    }
    EXPECT_EQ(test::keptTextDisagreement(), "");
}

TEST_P(EveryMode, ARowIsAsWideAsTheMode) {
    setScreenMode(GetParam());
    const int width = GetParam() == 13 ? 40 : 80;
    locate(1, width);
    printText("x");
    EXPECT_EQ(rows()[0], std::string(static_cast<std::size_t>(width - 1), ' ') + "x");
}

TEST_P(EveryMode, ScrollingMovesTheTextWithTheWindowAndKeepsRow25) {
    setScreenMode(GetParam());
    locate(1, 1);
    printText("gone");
    locate(2, 1);
    printText("first");
    locate(25, 1);
    printText("bottom");
    locate(24, 1);
    printLine("last");  // ending the line on row 24 scrolls once
    const std::vector<std::string> text = rows();
    EXPECT_EQ(text[0], "first");
    EXPECT_EQ(text[22], "last");
    EXPECT_EQ(text[23], "");
    EXPECT_EQ(text[24], "bottom");
    EXPECT_EQ(test::keptTextDisagreement(), "");
}

TEST_P(EveryMode, ClearingAndChangingTheModeBlankTheText) {
    const int mode = GetParam();
    setScreenMode(mode);
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        printText("text");
    }
    cls();
    const std::vector<std::string> afterCls = rows();
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(afterCls[static_cast<std::size_t>(row - 1)], "");
    // The text mode keeps row 25 through cls; the graphics modes clear it.
    EXPECT_EQ(afterCls[24], mode == 0 ? "text" : "");
    EXPECT_EQ(test::keptTextDisagreement(), "");

    locate(5, 1);
    printText("text");
    setScreenMode(mode == 13 ? 10 : 13);
    for (const std::string& row : rows()) EXPECT_EQ(row, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::Values(0, 10, 13),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

TEST_F(KeptText, CodeZeroReadsAsABlank) {
    setScreenMode(13);
    locate(1, 1);
    printText(std::string_view("a\0b", 3));
    EXPECT_EQ(rows()[0], "a b");
}

// A drawing over a text cell: each drawing call, what it reaches.
struct DrawingCase {
    const char* name;
    std::function<void()> draw;
    int row, col;  // a cell it reaches (mode 13)
    int untouchedRow, untouchedCol;
};

void PrintTo(const DrawingCase& c, std::ostream* os) {
    *os << c.name;
}

class Drawings : public KeptText, public ::testing::WithParamInterface<DrawingCase> {};

// Two by two black pixels, put as they are.
const std::array<std::uint8_t, 4 + 4> blackSquare = {16, 0, 2, 0, 0, 0, 0, 0};

TEST_P(Drawings, MakeTheCellsTheyReachPicturesAndKeepTheirCharacters) {
    const DrawingCase& c = GetParam();
    setScreenMode(13);
    for (int row = 1; row <= 24; ++row) {
        locate(row, 1);
        printText(std::string(40, 'A'));
    }
    c.draw();
    EXPECT_TRUE(pictured(c.row, c.col));
    EXPECT_FALSE(pictured(c.untouchedRow, c.untouchedCol));
    EXPECT_EQ(rows()[static_cast<std::size_t>(c.row - 1)], std::string(40, 'A'));
    // The pixels no longer show the A, and the property does not ask them to.
    EXPECT_NE(glyphAt(c.row, c.col), 'A');
    EXPECT_EQ(test::keptTextDisagreement(), "");

    // Printed again, the cell is text again, and held to its pixels.
    locate(c.row, c.col);
    printText("B");
    EXPECT_FALSE(pictured(c.row, c.col));
    EXPECT_EQ(glyphAt(c.row, c.col), 'B');
    EXPECT_EQ(test::keptTextDisagreement(), "");
}

INSTANTIATE_TEST_SUITE_P(
    EachCall, Drawings,
    ::testing::Values(
        DrawingCase{"pset", [] { pset(8 * 4 + 3, 8 * 6 + 3, 9); }, 7, 5, 7, 6},
        DrawingCase{"line", [] { drawLine(0, 100, 319, 100, 2, Shape::line); }, 13, 20, 12, 20},
        DrawingCase{"diagonal", [] { drawLine(0, 0, 15, 15, 2, Shape::line); }, 2, 2, 3, 3},
        DrawingCase{"box", [] { drawLine(8, 8, 31, 31, 2, Shape::box); }, 4, 4, 3, 3},
        DrawingCase{"filledBox", [] { drawLine(1, 1, 6, 6, 4, Shape::filledBox); }, 1, 1, 1, 2},
        DrawingCase{"turtle",
                    [] {
                        pset(100, 96, 10);
                        drawTurtle("u2");  // up into the row above
                    },
                    12, 13, 11, 13},
        DrawingCase{"putImage", [] { putImage(160, 20, blackSquare, PutAction::psetPixels); }, 3,
                    21, 3, 22},
        DrawingCase{"pokeVideo", [] { pokeVideo(320 * 9 + 17, 0); }, 2, 3, 2, 4},
        DrawingCase{"flamePass",
                    [] {
                        flamePass({110, 100, 60, 50, 5});
                    },
                    7, 13, 7, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptText, APictureCellThatIsNotMarkedIsCaughtByTheProperty) {
    setScreenMode(13);
    locate(2, 1);
    printText("A");
    pset(3, 11, 9);
    // Without its mark the cell is held to a picture it no longer shows.
    core().display.cellPictured[80] = 0;
    EXPECT_NE(test::keptTextDisagreement(), "");
}

TEST_F(KeptText, ThePropertyReadsTheTextModeFromItsRenderedPixels) {
    setScreenMode(0);
    locate(1, 1);
    printText("Help");
    // A character the cells say but the picture does not show.
    core().display.cellAttributes[0] = 0;  // black on black
    EXPECT_NE(test::keptTextDisagreement(), "");
}

// Whole screens of the game, at every wait for a key of a short session.
TEST(KeptTextOfTheGame, EqualsThePictureAtEveryWaitForAKey) {
    test::Script s = test::Script::newGame();
    int waits = 0;
    std::string first;
    s.host().onWait = [&](double, WaitKind kind) {
        if (kind != WaitKind::forKey) return;
        ++waits;
        const std::string wrong = test::keptTextDisagreement();
        if (first.empty() && !wrong.empty()) first = wrong;
    };
    // The map, a step, the help page and back, then a battle's menus.
    s.press(key::right);
    s.press(key::f1);
    s.press(key::down);
    s.host().onWait = nullptr;
    EXPECT_EQ(first, "");
    EXPECT_GE(waits, 3);
}

TEST(KeptTextOfTheGame, TheMapRowsAreTheMapWithTheHero) {
    test::Script s = test::Script::newGame();
    const std::vector<std::string> text = screenTextRows(s.core().display);
    EXPECT_EQ(text[0],
              "################################################################# "
              "╔════════════╗");
    const auto row = static_cast<std::size_t>(s.game().playerRow - 1);
    EXPECT_NE(text[row].find("Ω"), std::string::npos) << text[row];
}

}  // namespace
