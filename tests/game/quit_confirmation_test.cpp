// Escape in a battle: the quit question and each of its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A battle waiting for its command key; the picture files are in the
// directory the tests run in.
Script inBattle() {
    // These values differ from a new game's 10 hp, 5 mp and level 1, so a battle that came back
    // with starting values would be noticed by the comparisons after "n".
    Script s = Script::from(game::Next::startBattle, [] {
        game::state.hp = 23;
        game::state.mp = 4;
        game::state.level = 3;
    });
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot stand
    // in a function that returns one.
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(core().display.mode, 13);
    return s;
}

// Builds a blank 80-cell row with the text starting at a 1-based column. The text must fit before
// the row's end, or the row would grow past 80.
std::string atColumn(std::string_view text, int column) {
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

TEST(QuitConfirmation, AsksOnAnEmptyTextScreen) {
    Script s = inBattle();
    s.press(key::escape);
    ASSERT_FALSE(s.ended());
    ASSERT_EQ(core().display.mode, 10);
    // All 25 rows are compared, so anything left of the battle would show. The question's 27
    // characters fill columns 28 to 54.
    for (int row = 1; row <= 25; ++row) {
        std::string expected(80, ' ');
        if (row == 12) expected = atColumn("DO YOU REALLY WANT TO QUIT?", 28);
        if (row == 14) expected = atColumn("(y) OR (n)", 35);
        EXPECT_EQ(rowText(row), expected) << "row " << row;
    }
    s.advance(60);
    EXPECT_FALSE(s.ended()) << "the question waits for its answer";
}

TEST(QuitConfirmation, YesEndsTheProgramAtOnceWithoutCredits) {
    Script s = inBattle();
    s.press(key::escape);
    // Taken once the question is on screen, so only the time the answer needs is measured.
    const double asked = s.now();
    s.press("y");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
    EXPECT_LT(s.now() - asked, 0.1) << "no roll of 44 frames ran before the end";
    EXPECT_EQ(core().display.mode, 0) << "the text display the program started in";
}

TEST(QuitConfirmation, NoBringsBackTheSameBattle) {
    Script s = inBattle();
    // A copy, not a reference: the game goes on changing its own state while the keys are handled.
    const game::GameState before = s.game();
    s.press(key::escape);
    s.press("n");
    ASSERT_FALSE(s.ended());
    ASSERT_EQ(core().display.mode, 13);
    EXPECT_EQ(s.game().hp, before.hp);
    EXPECT_EQ(s.game().mp, before.mp);
    EXPECT_EQ(s.game().tp, before.tp);
    EXPECT_EQ(s.game().enemyHp, before.enemyHp);
    EXPECT_EQ(s.game().enemyMp, before.enemyMp);
    EXPECT_EQ(s.game().enemyTp, before.enemyTp);
    EXPECT_EQ(s.game().level, before.level);

    // The scene stands as any redraw of this battle draws it.
    const auto afterNo = core().display.video;
    // Without this check two black pictures would pass the comparison below.
    EXPECT_GT(std::count_if(afterNo.begin(), afterNo.end(), [](std::uint8_t p) { return p != 0; }),
              1000)
        << "the scene is drawn";
    s.press("x");  // not a command: the loop clears and redraws
    EXPECT_TRUE(core().display.video == afterNo);

    s.press(key::down);  // and the battle goes on: flight works
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(core().display.mode, 10);
}

// Capital Y and N are in the list because only the small letters count as yes and no.
TEST(QuitConfirmation, EveryOtherAnswerRollsTheCredits) {
    const std::string_view answers[] = {"Y",        "N",     key::escape, "5",    " ",
                                        key::enter, key::up, key::down,   key::f1};
    for (std::string_view answer : answers) {
        // Several of these keys have no printable form, so the trace gives their byte values.
        SCOPED_TRACE("answer of " + std::to_string(answer.size()) + " bytes, first " +
                     std::to_string(static_cast<unsigned char>(answer[0])) +
                     (answer.size() > 1 ? ", then " + std::to_string(answer[1]) : ""));
        // Each answer ends its program, so the next one needs a battle of its own.
        Script s = inBattle();
        s.press(key::escape);
        const double asked = s.now();
        s.press(answer);
        ASSERT_FALSE(s.ended());
        ASSERT_EQ(core().display.mode, 13);
        // 44 frames of 0.1 seconds make at least 4.4 seconds.
        EXPECT_GE(s.now() - asked, 44 * 0.1) << "the whole roll ran";
        EXPECT_EQ(rowText(22).substr(12, 14), "Orin Halvarsen");
        // After the roll the program waits for one more key before it ends.
        s.press("q");
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 0);
    }
}

TEST(QuitConfirmation, KeyTypedAheadAnswersAtOnce) {
    struct Case {
        std::string_view typedAhead;
        bool ends;
    };
    for (const Case& c : {Case{"y", true}, Case{"n", false}}) {
        SCOPED_TRACE(std::string(c.typedAhead));
        Script s = inBattle();
        // Both keys are queued before the game runs on, so the answer is already waiting when the
        // question appears.
        s.queue(key::escape);
        s.queue(c.typedAhead);
        s.settle();
        EXPECT_EQ(s.ended(), c.ends);
        if (!c.ends) {
            EXPECT_EQ(core().display.mode, 13) << "back in the battle without a further key";
            // An empty keyboard buffer shows that the question used up the "n" and did not leave
            // it as a battle command.
            EXPECT_EQ(core().keyboard.count, 0);
        }
    }
}

}  // namespace
