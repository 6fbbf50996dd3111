// The arts menu, the search for the hidden art and the PP.KK. Combo.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/game/battle_session.h"
#include "tests/support/screen_reader.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::cells;
using test::expectCommandLoop;
using test::Hero;
using test::Session;

// The menu as it stands while it asks for the combo number.
void expectArtsMenu(std::string_view entry2) {
    // Each literal becomes one byte per cell, so the 37 characters compare cell by cell with what
    // stands in text rows 15 to 23.
    EXPECT_EQ(cells(15, 1, 37), "╔════════════════╦══════════════════╗"_cp437);
    EXPECT_EQ(cells(16, 1, 37), "║1) P.K. Combo   ║                  ║"_cp437);
    // One bar, the entry, then a bar, 18 blanks and a bar make 37 cells, so entry2 has to be
    // exactly 16 characters long, trailing blanks included, or the comparison fails.
    EXPECT_EQ(cells(17, 1, 37), std::string("║"_cp437) + std::string(entry2) +
                                    std::string("║                  ║"_cp437));
    EXPECT_EQ(cells(18, 1, 37), "║                ║                  ║"_cp437);
    EXPECT_EQ(cells(19, 1, 37), "╠════════════════╩══════════════════╣"_cp437);
    EXPECT_EQ(cells(20, 1, 37), "║Combo Number,                      ║"_cp437);
    EXPECT_EQ(cells(21, 1, 37), "║or press (0) to find new arts?     ║"_cp437);
    EXPECT_EQ(cells(22, 1, 37), "║                                   ║"_cp437);
    EXPECT_EQ(cells(23, 1, 37), "╚═══════════════════════════════════╝"_cp437);
    // The question mark stands in column 31 of row 21. One blank follows it, so the typed number
    // begins in column 33.
    EXPECT_EQ(core().display.cursorRow, 21);
    EXPECT_EQ(core().display.cursorCol, 33);
}

// The whole screen as the player sees it: every pixel, the text read back
// from them, and the cursor.
struct Screen {
    // A copy, not a view of the display, so the snapshot stays as it was while the game draws on.
    std::vector<std::uint8_t> pixels;
    // Index 0 holds text row 1.
    std::vector<std::string> rows;
    int cursorRow = 0;
    int cursorCol = 0;
};

Screen screenNow() {
    const platform::DisplayState& d = core().display;
    Screen screen{
        {d.video.begin(), d.video.begin() + platform::videoShown}, {}, d.cursorRow, d.cursorCol};
    for (int row = 1; row <= 25; ++row) screen.rows.push_back(rowText(row));
    return screen;
}

// Text rows are compared first, since a differing line of text says more than a pixel position.
// The pixels are counted and reported once instead of one failure for each.
void expectSameScreen(const Screen& got, const Screen& expected) {
    for (std::size_t r = 0; r < expected.rows.size(); ++r)
        EXPECT_EQ(got.rows[r], expected.rows[r]) << "text row " << r + 1;
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (got.pixels[i] == expected.pixels[i]) continue;
        // The count is tested before it is raised, so `first` keeps the offset of the earliest
        // difference.
        if (differing++ == 0) first = i;
    }
    // An offset turns into a position by the 320 pixels of a row: 1605 is (5, 5).
    EXPECT_EQ(differing, 0) << "pixels differ, the first at (" << first % 320 << ", " << first / 320
                            << ")";
    EXPECT_EQ(got.cursorRow, expected.cursorRow);
    EXPECT_EQ(got.cursorCol, expected.cursorCol);
}

// A battle the tests do not win by accident.
Session sturdyBattle(Hero hero = Hero{.hp = 50}) {
    // The HP is set on the running battle, over the enemy's own roll. At 200 it outlasts the 28
    // points that the PP.KK. Combo can do at most.
    Session b = test::battleWith(hero);
    b.script.game().enemyHp = 200;
    return b;
}

TEST(ArtsMenu, OpensOverTheSceneWithItsEntriesAndQuestion) {
    Session b = sturdyBattle();
    b.script.press(key::left);
    expectArtsMenu("2) ??????Combo  ");
}

TEST(ArtsMenu, EachFormTakesItsNumbers) {
    enum class Outcome { pkCombo, ppkkCombo, findNewArts, pause };
    struct Case {
        bool ppkkFound;
        const char* typed;
        Outcome outcome;
    };
    // The first form takes 1 and 0, the second also 2. Any other number pauses for about a second
    // and returns to the battle.
    const std::array<Case, 10> cases = {{
        {false, "1", Outcome::pkCombo},
        {false, "0", Outcome::findNewArts},
        {false, "", Outcome::findNewArts},  // Enter alone is 0
        {false, "2", Outcome::pause},
        {false, "5", Outcome::pause},
        {false, "-1", Outcome::pause},
        {true, "1", Outcome::pkCombo},
        {true, "2", Outcome::ppkkCombo},
        {true, "0", Outcome::findNewArts},
        {true, "3", Outcome::pause},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ppkkFound ? "second" : "first") + " form, typed \"" + c.typed +
                     "\"");
        // Nine TP pay for either combo and tell them apart afterwards: the P.K. Combo leaves 9 - 2
        // = 7, the PP.KK. Combo 9 - 4 = 5.
        Session b = sturdyBattle(Hero{.hp = 50, .tp = 9});
        test::Script& s = b.script;
        // This number puts the menu in its second form, so it must be set before the left arrow
        // opens the menu.
        if (c.ppkkFound) s.game().artSearchNumber = 253;
        s.press(key::left);
        s.type(c.typed);
        // The clock is read after the typing, so the time measured is that of the Enter key alone.
        const double enter = s.now();
        s.press(key::enter);
        const double took = s.now() - enter;
        switch (c.outcome) {
            case Outcome::pkCombo:
                EXPECT_EQ(s.game().tp, 7);
                EXPECT_LT(s.game().hp, 50) << "the enemy answers the P.K. Combo";
                expectCommandLoop();
                break;
            case Outcome::ppkkCombo:
                EXPECT_EQ(s.game().tp, 5);
                EXPECT_EQ(s.game().hp, 50) << "no enemy turn";
                expectCommandLoop();
                break;
            case Outcome::findNewArts:
                // The search question takes the row that was blank in the menu. The game still
                // waits for its answer here, so no TP is gone.
                EXPECT_EQ(cells(22, 1, 27), "║Please enter numbers 0-5? "_cp437);
                EXPECT_EQ(s.game().tp, 9);
                break;
            case Outcome::pause: {
                // A one-second wait lasts 17 or 18 ticks of 1/18.2 second, that is 0.93 to 0.99
                // seconds.
                EXPECT_GT(took, 0.9);
                EXPECT_LT(took, 1.0);
                EXPECT_EQ(s.game().tp, 9);
                EXPECT_EQ(s.game().hp, 50);
                expectCommandLoop();
                // Nothing of the menu stays: the screen is the one a key the
                // command loop ignores draws afresh from a cleared screen.
                const Screen afterMenu = screenNow();
                s.press("x");
                expectSameScreen(afterMenu, screenNow());
                break;
            }
        }
        // The choice is stored even when it is refused: -1 stays -1, and an empty answer gives 0
        // just as atoi does.
        EXPECT_EQ(s.game().artChoice, std::atoi(c.typed));
    }
}

TEST(FindNewArts, TheHiddenNumberRevealsThePpkkComboForGood) {
    Session b = sturdyBattle();
    test::Script& s = b.script;
    s.press(key::left);
    // The 0 answers the menu's question and the 253 the search question that follows it.
    s.type("0\r");
    s.type("253\r");
    // The log is asked because the message has already left the screen when the command loop is
    // back.
    EXPECT_TRUE(b.log->showed(12, 10, "*New Art was found*"));
    EXPECT_EQ(s.game().artMenuEntry2, "2) PP.KK. Combo ") << "16 characters, one trailing blank";
    EXPECT_EQ(s.game().artSearchNumber, 253);
    expectCommandLoop();

    s.press(key::left);
    expectArtsMenu("2) PP.KK. Combo ");
    s.type("0\r");
    s.type("3\r");  // another number: no message, and the second form is gone
    // The entry's text and the search number are separate state: the text stays revealed, while
    // the number decides whether the menu takes a 2.
    EXPECT_EQ(s.game().artSearchNumber, 3);
    expectCommandLoop();

    s.press(key::left);
    expectArtsMenu("2) PP.KK. Combo ");
    s.type("2\r");
    // Had the combo run, its four points would have left 1.
    EXPECT_EQ(s.game().tp, 5) << "2 is not taken in the first form";
    expectCommandLoop();
}

TEST(FindNewArts, AnyOtherAnswerGoesBackToTheBattleAtOnce) {
    // 252 is the neighbour of the hidden number, 5 the upper end of the range that the question
    // names, and the empty answer counts as 0.
    const std::array<const char*, 4> answers = {"", "3", "5", "252"};
    for (const char* answer : answers) {
        SCOPED_TRACE(std::string("answer \"") + answer + "\"");
        Session b = sturdyBattle();
        test::Script& s = b.script;
        s.press(key::left);
        s.type("0\r");
        s.type(answer);
        const double enter = s.now();
        s.press(key::enter);
        // There is no one-second pause here, unlike after a refused number in the menu itself.
        EXPECT_LT(s.now() - enter, 0.05);
        EXPECT_FALSE(b.log->showed(12, 10, "*New Art was found*"));
        EXPECT_EQ(s.game().artMenuEntry2, "2) ??????Combo  ");
        EXPECT_EQ(s.game().artSearchNumber, std::atoi(answer));
        expectCommandLoop();
    }
}

TEST(PpkkCombo, NeedsFourTechniquePoints) {
    // Three points are one short of the cost, so the combo is refused and neither the TP nor the
    // enemy's HP changes.
    Session b = sturdyBattle(Hero{.hp = 50, .tp = 3});
    test::Script& s = b.script;
    s.game().artSearchNumber = 253;
    s.press(key::left);
    s.type("2");
    const double enter = s.now();
    s.press(key::enter);
    EXPECT_TRUE(b.log->showed(17, 10, "*More TP is needed*"));
    EXPECT_GT(s.now() - enter, 0.9);
    EXPECT_LT(s.now() - enter, 1.0);
    EXPECT_EQ(s.game().tp, 3);
    EXPECT_EQ(s.game().enemyHp, 200);
    expectCommandLoop();
}

TEST(PpkkCombo, RunsItsFifteenFramesHitsAndGivesTheEnemyNoTurn) {
    // Exactly the cost, so the combo must still run at the limit and leave 0.
    Session b = sturdyBattle(Hero{.hp = 50, .tp = 4});
    test::Script& s = b.script;
    s.game().artSearchNumber = 253;
    s.press(key::left);
    s.type("2");
    const double enter = s.now();
    s.press(key::enter);
    const double took = s.now() - enter;
    EXPECT_EQ(s.game().tp, 0);
    EXPECT_EQ(s.game().hp, 50);
    const int damage = s.game().damage;
    EXPECT_GE(damage, 10);
    EXPECT_LE(damage, 28);
    EXPECT_EQ(s.game().enemyHp, 200 - damage);
    EXPECT_TRUE(b.log->showed(1, 1, " " + std::to_string(damage) + " Damage"));
    // Fourteen one-second frames (17 or 18 ticks each) and the two-second
    // look at the hit (35 or 36): one frame more or less falls outside.
    EXPECT_GT(took, (14 * 17 + 35) / 18.2);
    EXPECT_LT(took, (14 * 18 + 36) / 18.2 + 0.01);
    expectCommandLoop();
}

TEST(PpkkCombo, WinsAgainstAWeakEnemy) {
    Session b = test::battleWith(Hero{.hp = 50, .tp = 8});
    test::Script& s = b.script;
    s.game().enemyHp = 10;  // the least the combo does
    s.game().artSearchNumber = 253;
    s.press(key::left);
    s.type("2\r");
    // The damage varies, so the HP may end below zero as well as on it.
    EXPECT_LE(s.game().enemyHp, 0);
    EXPECT_EQ(cells(1, 1, 31), "        *You've won the battle*");
}

TEST(PpkkCombo, AKeyCutsOneFrameShortAndIsTheNextCommand) {
    Session b = sturdyBattle(Hero{.hp = 50, .tp = 4});
    test::Script& s = b.script;
    s.game().artSearchNumber = 253;
    s.press(key::left);
    s.type("2");
    const double enter = s.now();
    // Three frames end after 2.80 to 2.97 seconds and the fourth not before 3.73, so a key at 3.5
    // falls inside the fourth whatever the tick rounding.
    s.queueAfter(3.5, key::up);  // during the fourth frame
    s.press(key::enter);
    // The other frames ran their full length; the combo ended and the
    // command loop read the up arrow: the magic menu asks for a spell.
    EXPECT_GT(s.now() - enter, 3.5 + (10 * 17 + 35) / 18.2);
    // This is the longest uncut run; the shortened frame must keep the combo below it.
    EXPECT_LT(s.now() - enter, (14 * 18 + 36) / 18.2);
    EXPECT_EQ(s.game().tp, 0);
    EXPECT_EQ(cells(24, 1, 23), "Please choose a magic? ");
}

}  // namespace
