// The victory screen, the rewards, the level-up and the keys that leave them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/game/battle_session.h"
#include "tests/support/random_oracle.h"
#include "tests/support/screen_reader.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::cells;
using test::Hero;
using test::Session;

// A row of text as the 40-column screen returns it: filled with blanks on the right, and cut at 40
// if longer. Comparing whole rows this way also catches stray characters left after the text.
std::string padded(std::string_view text) {
    std::string row(text);
    row.resize(40, ' ');
    return row;
}

// Formats a number as the screens print it, with a blank or minus sign in front and a blank
// behind: 12 becomes " 12 ", -3 becomes "-3 ".
std::string number(int n) {
    return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

// What a victory pays when the generator stands at `x`.
struct Rewards {
    // Both fields hold the amounts won, not the hero's totals afterwards.
    int gold;
    int exp;
};

// Predicts the payment without touching the game's generator. The order matters: gold takes the
// first draw after `x` and experience the next, so swapping them would predict other amounts.
Rewards rewardsAt(std::uint32_t x) {
    const std::uint32_t goldDraw = test::oracle::nextState(x);
    const std::uint32_t expDraw = test::oracle::nextState(goldDraw);
    return {test::oracle::rollOf(goldDraw, 15) + 10, test::oracle::rollOf(expDraw, 8) + 2};
}

// The victory screen entered straight from a won battle's last frame.
Session victoryWith(Hero hero, std::uint32_t x) {
    // The generator is set to `x` in the set-up step, before the victory screen draws from it;
    // that is what makes rewardsAt(x) the expected payment.
    return test::sessionFrom(game::Next::victoryScreen, hero, [x] {
        platform::setScreenMode(13);
        core().random.x = x;
    });
}

// `r` holds the amounts won, `gold` and `exp` the totals after adding them. Row 8 is left to the
// caller, because it depends on whether a level was gained.
void expectRewardRows(const Rewards& r, int gold, int exp) {
    EXPECT_EQ(rowText(1), padded("        *You've won the battle*"));
    EXPECT_EQ(rowText(2), padded(""));
    EXPECT_EQ(rowText(3), padded(number(r.gold) + "*Gold was won*"));
    EXPECT_EQ(rowText(4), padded("    *You now have" + number(gold) + "gold*"));
    EXPECT_EQ(rowText(5), padded(""));
    // The extra blank before the asterisk is part of the expected text: with the one number()
    // leaves there are two here, but one in the gold row.
    EXPECT_EQ(rowText(6), padded(number(r.exp) + " *Exp. was won*"));
    EXPECT_EQ(rowText(7), padded("    *You have" + number(exp) + "Exp.*"));
}

TEST(VictoryScreen, ShowsTheRewardsAndWhatTheNextLevelStillNeeds) {
    struct Case {
        const char* name;
        Hero hero;
        std::uint32_t x;
    };
    // The row name of the third case is literal: a three-digit number takes 5 cells with its
    // blanks and the sentence 35, exactly the 40 of the row.
    const std::array<Case, 5> cases = {{
        {"first victory", Hero{}, 1},
        {"later victory", Hero{.level = 2, .exp = 12, .gold = 71}, 777},
        {"three-digit remainder fills the row", Hero{.level = 4, .exp = 126, .gold = 300}, 31337},
        {"one short of the threshold", Hero{.level = 3, .exp = 0}, 2024},
        {"level 5", Hero{.level = 5, .exp = 260}, 555555},
    }};
    // Taken by copy, since one case has its experience filled in below.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const Rewards r = rewardsAt(c.x);
        // The draw decides what is paid, so the starting value is worked back from it: with 5 won
        // the hero starts at 119, and the total is 124 whatever the draw.
        if (std::string_view(c.name) == "one short of the threshold") c.hero.exp = 124 - r.exp;
        Session b = victoryWith(c.hero, c.x);
        const int gold = c.hero.gold + r.gold;
        const int exp = c.hero.exp + r.exp;
        expectRewardRows(r, gold, exp);
        const int needed = game::nextLevelExp(c.hero.level) - exp;
        EXPECT_EQ(rowText(8), padded(number(needed) + "*Is needed to reach the next level*"));
        EXPECT_EQ(b.script.game().gold, gold);
        EXPECT_EQ(b.script.game().exp, exp);
        EXPECT_EQ(b.script.game().goldWon, r.gold);
        EXPECT_EQ(b.script.game().expWon, r.exp);
        EXPECT_EQ(b.script.game().level, c.hero.level);
        // The hero cheers beside the tree, on the ground at y = 100.
        EXPECT_EQ(pixelAt(1, 100), 2);
        EXPECT_EQ(core().display.mode, 13);
    }
}

TEST(VictoryScreen, ExactlyTheThresholdRaisesTheLevel) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::uint32_t x = 4000u + static_cast<std::uint32_t>(level);
        const Rewards r = rewardsAt(x);
        // The hero starts short by exactly what this victory pays, so the total lands on the
        // threshold itself and tells "reached" from "exceeded".
        const int exp = game::nextLevelExp(level);
        Session b = victoryWith(Hero{.level = level, .exp = exp - r.exp}, x);
        // Passing the gold won as the total relies on a default Hero starting without gold.
        expectRewardRows(r, r.gold, exp);
        EXPECT_EQ(rowText(8), padded("You are now on level " + std::to_string(level + 1)));
        EXPECT_EQ(b.script.game().level, level + 1);
    }
}

TEST(VictoryScreen, AtTheLastLevelPaysButCountsDownToNothing) {
    const Rewards r = rewardsAt(99);
    // Only 7 gold and 2 experience fit below 32767. The rows of what was won still show the full
    // amounts; just the totals are capped.
    Session b = victoryWith(Hero{.level = 6, .exp = 32765, .gold = 32760}, 99);
    // Gold and experience stop at the largest value they can hold.
    expectRewardRows(r, 32767, 32767);
    EXPECT_EQ(rowText(8), padded(""));
    EXPECT_EQ(b.script.game().level, 6);
    // Set after the rewards are drawn and before the key leads back to the map, so that no battle
    // starts there and hides mode 10.
    b.script.core().random.x = test::generatorWithEncounters(1, false);
    b.script.press("x");
    EXPECT_EQ(core().display.mode, 10) << "back on the map, no stat gains";
}

TEST(StatGainScreen, RollsTheGainsOfTheRowThatAppliedAndSetsTheStats) {
    struct Row {
        // The smallest gain of the row; the largest is 6 more.
        int base;
        // Scales each gain when the new stats are computed from the starting values 10, 5 and 5.
        int multiplier;
    };
    const std::array<Row, 5> table = {{{2, 1}, {2, 2}, {4, 3}, {4, 4}, {4, 5}}};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Row row = table[static_cast<std::size_t>(level - 1)];
        const std::uint32_t x = 9000u + 17u * static_cast<std::uint32_t>(level);
        const Rewards r = rewardsAt(x);
        // Power up has left the hero with more than any level-up gives.
        Session b = victoryWith(Hero{.level = level,
                                     .hp = 112,
                                     .mp = 3,
                                     .tp = 40,
                                     .exp = game::nextLevelExp(level) - r.exp},
                                x);
        test::Script& s = b.script;
        s.press("x");
        const game::GameState& g = s.game();
        for (int gain : {g.hpGain, g.mpGain, g.tpGain}) {
            EXPECT_GE(gain, row.base);
            EXPECT_LE(gain, row.base + 6);
        }
        // The box shows the values before the level-up; the gains stand
        // beside it, the "+" over the last cell of the three-digit line.
        EXPECT_EQ(cells(3, 16, 8), std::string("╔══════╗"_cp437));
        EXPECT_EQ(cells(4, 16, 8), std::string("║HP 112 "_cp437));
        // Five cells cover the plus sign, the number and its blanks: a gain of 6 reads "+ 6  ", a
        // gain of 10 "+ 10 ".
        EXPECT_EQ(cells(4, 24, 5), padded("+" + number(g.hpGain)).substr(0, 5));
        EXPECT_EQ(cells(5, 16, 8), std::string("║MP 3  ║"_cp437));
        EXPECT_EQ(cells(5, 24, 5), padded("+" + number(g.mpGain)).substr(0, 5));
        EXPECT_EQ(cells(6, 16, 8), std::string("║TP 40  "_cp437));
        EXPECT_EQ(cells(6, 24, 5), padded("+" + number(g.tpGain)).substr(0, 5));
        EXPECT_EQ(cells(7, 16, 8), std::string("╚══════╝"_cp437));
        // At level 5 a gain of 6 gives 10 + 5 * 6 = 40 HP. The most the table allows is 10 + 5 *
        // 10 = 60, so the 112 from before must drop at every level.
        EXPECT_EQ(g.hp, 10 + row.multiplier * g.hpGain);
        EXPECT_EQ(g.mp, 5 + row.multiplier * g.mpGain);
        EXPECT_EQ(g.tp, 5 + row.multiplier * g.tpGain);
        EXPECT_LT(g.hp, 112);
        EXPECT_EQ(g.level, level + 1);
        EXPECT_EQ(core().display.mode, 13) << "still on the stat-gain screen";
    }
}

TEST(VictoryKeys, TheKeyThatLeavesTheVictoryMovesTheHeroOnTheMap) {
    Session b = victoryWith(Hero{}, 5);
    test::Script& s = b.script;
    s.core().random.x = test::generatorWithEncounters(2, false);
    s.press(key::right);
    EXPECT_EQ(core().display.mode, 10);
    EXPECT_EQ(s.game().playerRow, 2);
    EXPECT_EQ(s.game().playerCol, 3);
    // An empty buffer shows that the map took the key that left the victory screen, and that it is
    // not waiting to be read again.
    EXPECT_EQ(core().keyboard.count, 0);
}

TEST(VictoryKeys, EscapeThatLeavesTheVictoryEndsTheGameOnTheMap) {
    Session b = victoryWith(Hero{}, 6);
    test::Script& s = b.script;
    s.core().random.x = test::generatorWithEncounters(1, false);
    s.press(key::escape);
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
}

TEST(VictoryKeys, ANewBattleRightAwayReadsTheKeyAsItsFirstCommand) {
    Session b = victoryWith(Hero{.mp = 5}, 7);
    test::Script& s = b.script;
    // The same key now meets a battle instead of the map, so the up arrow opens the magic menu
    // rather than moving the hero.
    s.core().random.x = test::generatorWithEncounters(1, true);
    s.press(key::up);
    EXPECT_EQ(core().display.mode, 13);
    EXPECT_EQ(cells(24, 1, 23), "Please choose a magic? ");
}

// Both keys survive the level-up: the one that left the victory screen, and
// the one that left the stat gains. The battle that the roll starts at once
// reads them in turn, and its magic menu shows what the new level offers.
TEST(VictoryKeys, AfterALevelUpTheNextBattleReadsBothKeysAndOffersTheNewSpells) {
    struct Case {
        // The level before the victory; the menu entries are those expected one level higher.
        int level;
        std::string_view entry2, entry3;
    };
    const std::array<Case, 2> cases = {{
        {1, "2) Power up  MP 7", "3) ????????  MP10"},
        {4, "2) Power up  MP 7", "3) FireWall  MP10"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE("level-up from " + std::to_string(c.level));
        const std::uint32_t x = 1234u * static_cast<std::uint32_t>(c.level);
        const Rewards r = rewardsAt(x);
        Session b =
            victoryWith(Hero{.level = c.level, .exp = game::nextLevelExp(c.level) - r.exp}, x);
        test::Script& s = b.script;
        s.press("x");  // leaves the victory screen; stays in the buffer
        // The rest presumes exactly one key left in the buffer, so the test stops here if that
        // fails.
        ASSERT_EQ(core().keyboard.count, 1) << "the stat gains do not end on a waiting key";
        EXPECT_EQ(cells(4, 24, 1), "+");
        // Set only once the gains are on the screen, because their rolls draw from the same
        // generator and would use up the prepared state.
        s.core().random.x = test::generatorWithEncounters(1, true);
        s.press(key::up);
        // "x" was ignored by the command loop, the up arrow opened the menu.
        EXPECT_EQ(s.game().commandKey, key::up);
        EXPECT_EQ(cells(17, 2, 17), c.entry2);
        EXPECT_EQ(cells(18, 2, 17), c.entry3);
        EXPECT_EQ(cells(24, 1, 23), "Please choose a magic? ");
    }
}

}  // namespace
