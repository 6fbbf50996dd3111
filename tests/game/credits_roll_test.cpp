// The credits roll: the frames that glide up through the scroll of row 24,
// the centring of every line, the frame wait across midnight, and the key
// that ends the game afterwards.
#include "screens/credits_roll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "screens/credit_lines.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

using platform::core;
using test::Script;

// Where each line that shows something stands on the 40 columns; the empty
// lines print nothing. Blank-only lines are listed too: made visible, they
// show where the roll puts them.
const std::map<int, int> centredColumn = {
    {3, 4},  {6, 4},  {9, 6},  {10, 4}, {11, 6},  {12, 4},  {13, 6}, {14, 4}, {15, 18},
    {16, 6}, {17, 6}, {24, 4}, {26, 4}, {28, 17}, {33, 4},  {34, 4}, {35, 4}, {36, 4},
    {37, 4}, {38, 4}, {39, 4}, {40, 4}, {41, 1},  {42, 15}, {44, 4},
};

const std::string blankRow(40, ' ');

std::string placed(std::string_view text, int column) {
    std::string row = blankRow;
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// The blank-only lines turned into x's of the same width, so that the screen
// shows where each of them is printed.
void makeBlankLinesVisible() {
    for (std::string& line : game::creditLines)
        if (!line.empty() && line.find_first_not_of(' ') == std::string::npos)
            line.assign(line.size(), 'x');
}

// The roll's own scroller stopped after `frames` frames, then waiting for a
// key so the test can read the screen.
Script rollFrames(int frames) {
    return Script::run([frames] {
        platform::setScreenMode(13);
        game::loadCreditLines();
        makeBlankLinesVisible();
        game::scrollCredits(25 + frames, 14, -1, 0.1f, 0);
        platform::sleepFor(0);
    });
}

// After frame f and its scroll, row r shows line r + f - 22 (where there is
// one), in yellow; row 24 is empty and the cursor waits at its start.
void expectPictureAfterFrame(int f) {
    ASSERT_EQ(core().display.mode, 13);
    for (int row = 1; row <= 23; ++row) {
        const int line = row + f - 22;
        std::string expected = blankRow;
        if (line >= 1 && line <= 45) {
            const std::string& text = game::creditLines[static_cast<std::size_t>(line - 1)];
            if (!text.empty()) {
                ASSERT_TRUE(centredColumn.contains(line)) << "line " << line;
                expected = placed(text, centredColumn.at(line));
            }
        }
        EXPECT_EQ(rowText(row), expected) << "row " << row << " after frame " << f;
        for (int col = 1; col <= 40; ++col) {
            if (expected[static_cast<std::size_t>(col - 1)] == ' ') continue;
            EXPECT_EQ(cellColour(row, col), 14) << "yellow at row " << row << ", col " << col;
        }
    }
    EXPECT_EQ(rowText(24), blankRow) << "after frame " << f;
    EXPECT_EQ(rowText(25), blankRow) << "after frame " << f;
    EXPECT_EQ(core().display.cursorRow, 24);
    EXPECT_EQ(core().display.cursorCol, 1);
}

TEST(CreditsRoll, EachFrameLiftsTheLinesOneRowAndAddsOne) {
    for (int f : {1, 2, 3, 22, 23, 24, 44}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Script s = rollFrames(f);
        ASSERT_FALSE(s.ended());
        expectPictureAfterFrame(f);
    }
}

TEST(CreditsRoll, FirstFrameLeavesTheScreenBlackAndTheSecondShowsTheTitle) {
    Script first = rollFrames(1);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), blankRow) << "row " << row;

    Script second = rollFrames(2);
    // Printed on row 24, lifted to 23; its first letter in column 14.
    EXPECT_EQ(rowText(23), placed("Dusk. Keepers", 14));
}

// The whole roll as the game plays it, entered from the exit tile.
struct Ending {
    Script script;
    double rollBegan = 0;
};

Ending walkOntoTheExit(std::string_view typedDuringTheRoll = {}) {
    Ending e{Script::from(game::Next::drawStep,
                          [] {
                              game::state.playerRow = 12;
                              game::state.playerCol = 64;
                          }),
             0};
    // "*More to come*" stands for one second before the roll begins.
    if (!typedDuringTheRoll.empty()) e.script.queueAfter(3.0, typedDuringTheRoll);
    e.rollBegan = e.script.now() + 1.0;
    e.script.press(platform::key::right);
    return e;
}

TEST(CreditsRoll, FinalPictureStaysUntilAKeyThenTheGameEnds) {
    Ending e = walkOntoTheExit();
    Script& s = e.script;
    ASSERT_FALSE(s.ended());
    ASSERT_EQ(core().display.mode, 13);
    EXPECT_GE(s.now() - e.rollBegan, 44 * 0.1) << "44 frames of at least a tenth of a second";

    EXPECT_EQ(rowText(1), blankRow);
    EXPECT_EQ(rowText(2), placed("Thank you for", 14));
    EXPECT_EQ(rowText(4), placed("Playing D.K. Beta", 12));
    EXPECT_EQ(rowText(11), placed("There's still a lot more to be", 5));
    EXPECT_EQ(rowText(17), placed("would want to see in it I would", 5));
    EXPECT_EQ(rowText(19), " Email me at orin.halvarsen@example.org ");
    EXPECT_EQ(rowText(22), placed("Orin Halvarsen", 13));
    EXPECT_EQ(rowText(24), blankRow);
    EXPECT_EQ(cellColour(2, 14), 14);

    s.advance(120);
    EXPECT_FALSE(s.ended()) << "the picture stays until a key is pressed";
    EXPECT_EQ(rowText(22), placed("Orin Halvarsen", 13));

    s.press("q");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
}

TEST(CreditsRoll, KeyTypedDuringTheRollDoesNotSkipTheLastWait) {
    Ending e = walkOntoTheExit("x");
    Script& s = e.script;
    ASSERT_FALSE(s.ended()) << "the x came during the roll and must not end it";
    ASSERT_EQ(core().keyboard.count, 1);
    EXPECT_EQ(core().keyboard.ring[static_cast<std::size_t>(core().keyboard.head)], "x")
        << "nothing reads the keys typed during the roll";
    EXPECT_EQ(rowText(22), placed("Orin Halvarsen", 13));

    s.pressModifier();  // Shift alone is a key press too
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
}

TEST(CreditsRoll, FrameWaitEndsWhenTheClockPassesMidnight) {
    // Started in the last tenth of a second of the day, the first frame's
    // wait reaches past midnight, where the clock goes back to 0.
    for (double startTimeOfDay : {86399.95, 86399.99, 86398.0}) {
        SCOPED_TRACE("roll started at " + std::to_string(startTimeOfDay));
        Script s = Script::run([] { game::creditsRoll(); }, Script::Options{startTimeOfDay});
        ASSERT_FALSE(s.ended());
        EXPECT_GE(s.now(), 44 * 0.1);
        EXPECT_LT(s.now(), 44 * 0.2) << "no frame waited longer than it should";
        EXPECT_EQ(rowText(22), placed("Orin Halvarsen", 13));
        s.press("q");
        EXPECT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 0);
    }
}

}  // namespace
