// The magic menu and the three spells, played through a real battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"
#include "tests/game/battle_session.h"
#include "tests/support/random_oracle.h"
#include "tests/support/screen_reader.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::cells;
using test::expectCommandLoop;
using test::Hero;
using test::Session;

// A menu row is 37 cells: a bar, 17 cells, a bar, 17 cells, a bar. These three rows, cells(row, 1,
// 37) and the offsets in line() all rest on that width.
constexpr std::string_view top = "╔═════════════════╦═════════════════╗"_cp437;
constexpr std::string_view inner = "║                 ║                 ║"_cp437;
constexpr std::string_view bottom = "╚═════════════════╩═════════════════╝"_cp437;

// Builds one menu row by writing over the blank one. As many cells are replaced as the text has,
// so the row stays 37 long and an empty text leaves its half blank. A text of more than 17 cells
// would overwrite the bar after it.
std::string line(std::string_view left, std::string_view right) {
    std::string s = std::string(inner);
    // Each half holds 17 cells; a glyph is one byte here.
    s.replace(1, left.size(), left);
    // The right half starts at index 19: the left bar at 0, 17 cells at 1 to 17, the middle bar at
    // 18.
    s.replace(19, right.size(), right);
    return s;
}

// The menu as it stands with its question asked: rows 15 to 23, prompt on 24.
void expectMenu(std::string_view entry1, std::string_view entry2, std::string_view entry3,
                std::string_view desc1, std::string_view desc2, std::string_view desc3) {
    EXPECT_EQ(cells(15, 1, 37), top);
    EXPECT_EQ(cells(16, 1, 37), line(entry1, desc1));
    EXPECT_EQ(cells(17, 1, 37), line(entry2, desc2));
    EXPECT_EQ(cells(18, 1, 37), line(entry3, desc3));
    for (int row = 19; row <= 22; ++row) EXPECT_EQ(cells(row, 1, 37), inner) << "row " << row;
    EXPECT_EQ(cells(23, 1, 37), bottom);
    // The whole row is compared: 23 characters of prompt and 17 spaces make the 40 columns of this
    // screen, so nothing may have been typed yet.
    EXPECT_EQ(rowText(24), "Please choose a magic? " + std::string(17, ' '));
}

// Each case starts a fresh battle, so a name counts as learned only if the menu at that level
// teaches it. That is why level 6 still shows question marks for the third spell here, while the
// next test reaches level 6 through level 5 and sees its name.
TEST(MagicMenu, EachLevelShowsItsFormAndLearnsTheNamesForGood) {
    struct Case {
        const char* name;
        int level;
        std::string_view entry2, entry3, desc1, desc2, desc3;
        // What the game keeps for entries 2 and 3, which can differ from what it prints: at level
        // 1 the third entry is kept but its row stays blank.
        std::string_view field2, field3;
    };
    const std::array<Case, 4> cases = {{
        {"level 1", 1, "2) ????      MP 7", "", "", "", "", "2) ????      MP 7",
         "3) ????????  MP10"},
        {"level 2", 2, "2) Power up  MP 7", "3) ????????  MP10", "Heal's up to 10", "Add's 50 HP",
         "", "2) Power up  MP 7", "3) ????????  MP10"},
        {"level 5", 5, "2) Power up  MP 7", "3) FireWall  MP10", "Heal's up to 10", "Add's 50 HP",
         "Creates a FireWal", "2) Power up  MP 7", "3) FireWall  MP10"},
        {"level 6", 6, "2) Power up  MP 7", "3) ????????  MP10", "Heal's up to 10", "Add's 50 HP",
         "", "2) Power up  MP 7", "3) ????????  MP10"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session b = test::battleWith(Hero{.level = c.level});
        b.script.press(key::up);
        expectMenu("1) Heal      MP 2", c.entry2, c.entry3, c.desc1, c.desc2, c.desc3);
        EXPECT_EQ(b.script.game().magicMenuEntry2, c.field2);
        EXPECT_EQ(b.script.game().magicMenuEntry3, c.field3);
        // Nine lines printed on row 24 have lifted the first battle screen,
        // whose ground line stood at y = 92, by 72 pixels.
        EXPECT_EQ(pixelAt(1, 20), 2);
    }
}

// Covers a hero who passes from level 5 to level 6 within one game, so that the stored name
// outlives the level that taught it.
TEST(MagicMenu, AtLevelSixFireWallStaysListedOnceLearnedButIsNotTaken) {
    Session b = test::battleWith(Hero{.level = 5, .mp = 30});
    b.script.press(key::up);
    b.script.type("4\r");  // not a spell: the menu waits for a key
    b.script.press("x");
    // Set between two menus: the first has already stored the FireWall name, and the second is
    // drawn by the rules of level 6, which leave the description blank.
    b.script.game().level = 6;
    b.script.press(key::up);
    expectMenu("1) Heal      MP 2", "2) Power up  MP 7", "3) FireWall  MP10", "Heal's up to 10",
               "Add's 50 HP", "");
    b.script.type("3\r");
    EXPECT_EQ(cells(14, 1, 37), top) << "Enter scrolled the menu once more; it waits for a key";
    // 30 MP would pay the 10 for FireWall, so the refusal comes from the level and not from the
    // cost.
    EXPECT_EQ(b.script.game().mp, 30);
}

// The order matters: the value of an outcome is its index into the costs array of the test below.
enum class Outcome { heal, powerUp, fireWall, moreMpNeeded, backAtOnce, waitsForKey };

// Shows which test comes first. At level 2 the number 3 waits for a key with 5 MP, but gives the
// MP message with 1 MP, since the check for 2 MP comes before the choice is looked at. At level 1
// an unlisted number goes straight back instead of waiting.
TEST(MagicMenu, TakesTheNumbersOfItsFormAndTestsTheCostsInOrder) {
    struct Case {
        int level;
        int mp;
        const char* typed;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {1, 5, "1", Outcome::heal},
        {1, 5, "2", Outcome::backAtOnce},
        {1, 5, "", Outcome::backAtOnce},  // Enter alone is 0
        {1, 1, "7", Outcome::moreMpNeeded},
        {1, 1, "1", Outcome::moreMpNeeded},
        {2, 7, "2", Outcome::powerUp},
        {2, 6, "2", Outcome::moreMpNeeded},
        {2, 5, "1", Outcome::heal},
        {2, 5, "3", Outcome::waitsForKey},
        {2, 5, "", Outcome::waitsForKey},
        {2, 1, "3", Outcome::moreMpNeeded},  // fewer than 2 MP: any number
        {2, 1, "-4", Outcome::moreMpNeeded},
        {5, 10, "3", Outcome::fireWall},
        {5, 9, "3", Outcome::moreMpNeeded},
        {5, 9, "2", Outcome::powerUp},
        {5, 6, "2", Outcome::moreMpNeeded},
        {5, 2, "1", Outcome::heal},
        {5, 2, "4", Outcome::waitsForKey},
        {5, 1, "0", Outcome::moreMpNeeded},
        {6, 30, "3", Outcome::waitsForKey},
    };
    // MP taken for each Outcome, in the order of the enum. The three outcomes without a spell cost
    // 0, so a refused choice must leave the MP untouched.
    const std::array<int, 6> costs = {2, 7, 10, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", mp " + std::to_string(c.mp) +
                     ", typed \"" + c.typed + "\"");
        Session b = test::battleWith(Hero{.level = c.level, .hp = 20, .mp = c.mp});
        test::Script& s = b.script;
        s.game().enemyHp = 200;  // a FireWall must not end the battle here
        s.press(key::up);
        s.type(c.typed);
        const bool flames = c.outcome == Outcome::powerUp || c.outcome == Outcome::fireWall;
        // Must be queued before Enter is pressed, because that call plays the spell through. The
        // poses take at most four seconds, so a key at 8.0 falls among the flames.
        if (flames) s.queueAfter(8.0, "x");  // the key that puts the flames out
        const double enter = s.now();
        s.press(key::enter);
        const double took = s.now() - enter;

        EXPECT_EQ(s.game().mp, c.mp - costs[static_cast<std::size_t>(c.outcome)]);
        // Asks the log and not the screen, as the message is gone again by the time press returns.
        // The comparison also fails if it appears in a case that should not show it.
        EXPECT_EQ(b.log->showed(11, 10, "*More MP is needed*"), c.outcome == Outcome::moreMpNeeded);
        switch (c.outcome) {
            case Outcome::heal: break;  // 20 is more than Heal lifts to
            case Outcome::powerUp: EXPECT_EQ(s.game().hp, 70); break;
            case Outcome::fireWall:
                // The damage is random, so the enemy's loss is compared with the roll the game
                // stored.
                EXPECT_EQ(s.game().enemyHp, 200 - s.game().fireWallDamage);
                break;
            case Outcome::moreMpNeeded:
                // The wait is counted in ticks of 18.2 a second and lasts 17 or 18 of them: 17 /
                // 18.2 = 0.934 and 18 / 18.2 = 0.989, both between the two bounds.
                EXPECT_GT(took, 0.9) << "the message stands for a second";
                EXPECT_LT(took, 1.0);
                break;
            case Outcome::backAtOnce: EXPECT_LT(took, 0.05); break;
            case Outcome::waitsForKey:
                // Enter on the prompt scrolled the screen by one row, so the frame is at 14
                // instead of 15 and the prompt at 23 instead of 24. The key pressed below lets the
                // game go back to its command loop, which the check after the switch expects.
                EXPECT_EQ(cells(14, 1, 37), top);
                EXPECT_EQ(cells(23, 1, 23), "Please choose a magic? ");
                s.press("x");
                break;
        }
        if (c.outcome != Outcome::powerUp) {
            EXPECT_EQ(s.game().hp, 20);
        }
        expectCommandLoop();
        // The typed text is stored as a number even when it is refused: "-4" gives -4, and an
        // empty line gives 0.
        EXPECT_EQ(s.game().magicChoice, std::atoi(c.typed));
    }
}

// The cases lie around the limit of 10: 9 rises to 10, while 10 and 12 stay as they are. MP goes
// from 9 to 7 in all four, even where nothing was healed.
TEST(Heal, LiftsOnlyABadlyHurtHeroToTenAndAlwaysCostsTwo) {
    struct Case {
        int hp;
        int healed;
    };
    const std::array<Case, 4> cases = {{{1, 10}, {9, 10}, {10, 10}, {12, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp));
        Session b = test::battleWith(Hero{.level = 2, .hp = c.hp, .mp = 9});
        b.script.press(key::up);
        b.script.type("1\r");
        EXPECT_EQ(b.script.game().hp, c.healed);
        EXPECT_EQ(b.script.game().mp, 7);
        expectCommandLoop();
        // Every healed value has two digits, so the box is 8 cells wide: bar, "HP", space, two
        // digits, space, bar.
        EXPECT_EQ(cells(20, 1, 8), std::string("║HP"_cp437) + " " + std::to_string(c.healed) + " " +
                                       std::string("║"_cp437));
    }
}

// 62 + 50 = 112 takes the HP past 99, which widens the box from 8 to 9 cells, and 13 - 7 leaves 6
// MP.
TEST(PowerUp, AddsFiftyWithoutLimitAndTheBoxGrowsToThreeDigits) {
    Session b = test::battleWith(Hero{.level = 2, .hp = 62, .mp = 13});
    test::Script& s = b.script;
    s.press(key::up);
    s.type("2");
    s.queueAfter(7.0, "x");
    s.press(key::enter);
    EXPECT_EQ(s.game().hp, 112);
    EXPECT_EQ(s.game().mp, 6);
    expectCommandLoop();
    EXPECT_EQ(cells(20, 1, 9), std::string("║HP 112 ║"_cp437));
    EXPECT_EQ(core().keyboard.count, 0) << "the key that ended the flames was taken";
    EXPECT_EQ(s.game().commandKey, key::up) << "and never reached the command loop";
    // Leaving mode 13 and coming back put the default colours back.
    for (int i = 0; i < 256; ++i) {
        const platform::Rgb6 got = core().display.palette[static_cast<std::size_t>(i)];
        const platform::Rgb6 want = platform::defaultPalette()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
            << "entry " << i;
    }
}

TEST(FireWall, DealsFifteenToEightyNineShowsItAndRestoresThePalette) {
    const std::array<std::uint32_t, 6> generators = {1, 4242, 99999, 1234567, 8000000, 16777215};
    for (std::uint32_t x : generators) {
        SCOPED_TRACE("generator " + std::to_string(x));
        Session b = test::battleWith(Hero{.level = 5, .hp = 20, .mp = 10});
        test::Script& s = b.script;
        // Far above the highest damage of 89, so the battle goes on and expectCommandLoop can be
        // checked after the spell.
        s.game().enemyHp = 500;
        s.press(key::up);
        s.type("3");
        // Set after the menu and just before Enter, so that the spell itself starts from this
        // state and each generator value gives a repeatable run.
        s.core().random.x = x;
        s.queueAfter(6.0, "x");
        s.press(key::enter);
        const int damage = s.game().fireWallDamage;
        EXPECT_GE(damage, 15);
        EXPECT_LE(damage, 89);
        // The roll of the last pass is the one shown and dealt.
        EXPECT_EQ(s.game().enemyHp, 500 - damage);
        EXPECT_TRUE(b.log->showed(1, 1, " " + std::to_string(damage) + " Damage"));
        EXPECT_EQ(s.game().mp, 0);
        expectCommandLoop();
        // Entries 0 to 63 are the ones the fire ramp overwrites, so these have to be back at their
        // defaults.
        for (int i = 0; i < 64; ++i) {
            const platform::Rgb6 got = core().display.palette[static_cast<std::size_t>(i)];
            const platform::Rgb6 want = platform::defaultPalette()[static_cast<std::size_t>(i)];
            EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
                << "entry " << i;
        }
    }
}

// Every pass of the flames rolls the damage again, INT(rnd * 75) + 15, from
// the draw just before the pass is shown: at each present the generator's
// state is that draw's. Twenty seconds of flames give both ends, 15 and 89.
TEST(FireWall, EveryPassRollsTheDamageFromTheGeneratorsDraw) {
    Session b = test::battleWith(Hero{.level = 5, .hp = 20, .mp = 10});
    test::Script& s = b.script;
    s.game().enemyHp = 500;
    s.press(key::up);
    s.type("3");
    std::vector<std::pair<int, std::uint32_t>> shown;  // the damage and the state at each present
    s.host().onPresent = [&](const platform::DisplayView&, double) {
        const int damage = game::state.fireWallDamage;
        // Presents before the first roll still have damage 0 and are skipped. A roll is at least
        // 15, so the first nonzero value marks the first pass. From then on every present is
        // recorded, even one with 0, which the check below would reject.
        if (damage != 0 || !shown.empty()) shown.emplace_back(damage, core().random.x);
    };
    s.queueAfter(20.0, "x");
    s.press(key::enter);
    // The callback refers to the local vector, which is destroyed before the session declared
    // above it. Clearing it keeps a later present from writing to a dead vector.
    s.host().onPresent = nullptr;
    // Twenty seconds less at most four for the poses leave about 16, or some 960 passes, so 600 is
    // a loose lower bound. Without it an almost empty list could pass the loop.
    ASSERT_GT(shown.size(), 600u) << "over ten seconds of flames at 60 passes a second";
    int lowest = 1000;
    int highest = -1000;
    for (const auto& [damage, x] : shown) {
        // The oracle works out the roll from the recorded state on its own: 0 to 74, plus 15,
        // gives 15 to 89. The ASSERT stops at the first mismatch, which would otherwise repeat for
        // hundreds of passes.
        ASSERT_EQ(damage, test::oracle::rollOf(x, 75) + 15) << "state " << x;
        lowest = std::min(lowest, damage);
        highest = std::max(highest, damage);
    }
    EXPECT_EQ(lowest, 15);
    EXPECT_EQ(highest, 89);
}

TEST(FireWall, AlwaysWinsAgainstAFreshEnemy) {
    Session b = test::battleWith(Hero{.level = 5, .mp = 12});
    test::Script& s = b.script;
    // The premise of the test: with at most 11 HP, even the lowest damage of 15 leaves the enemy
    // at -4 or less.
    ASSERT_LE(s.game().enemyHp, 11);
    s.press(key::up);
    s.type("3");
    s.queueAfter(6.0, "x");
    s.press(key::enter);
    EXPECT_LE(s.game().enemyHp, 0);
    EXPECT_EQ(cells(1, 1, 31), "        *You've won the battle*");
    EXPECT_EQ(s.game().mp, 2);
}

TEST(SpellWaits, AKeyCutsTheWaitItFallsInAndTheBattleReadsItNext) {
    // Heal: the up arrow arrives during the 2-second glow and opens the menu again.
    Session b = test::battleWith(Hero{.level = 1, .hp = 5, .mp = 5});
    test::Script& s = b.script;
    s.press(key::up);
    s.type("1");
    const double enter = s.now();
    // Timed from Enter, so 3.3 seconds has to land inside the glow; a change in the length of the
    // poses before it would move the key into another wait.
    s.queueAfter(3.3, key::up);
    s.press(key::enter);
    EXPECT_NEAR(s.now() - enter, 3.3, 0.02) << "the glow ended with the key";
    EXPECT_EQ(s.game().hp, 10);
    // 5 - 2 = 3: the first Heal is paid for, and the menu that is open again has taken nothing
    // yet.
    EXPECT_EQ(s.game().mp, 3);
    EXPECT_EQ(cells(24, 1, 23), "Please choose a magic? ");
    EXPECT_EQ(core().keyboard.count, 0);
}

TEST(SpellWaits, AKeyBeforeTheFlamesIsTakenByTheirFirstTest) {
    Session b = test::battleWith(Hero{.level = 2, .hp = 20, .mp = 7});
    test::Script& s = b.script;
    s.press(key::up);
    s.type("2");
    const double enter = s.now();
    s.queueAfter(0.5, "x");  // during the first pose
    s.press(key::enter);
    // The first pose was cut short, the other three ran their full second
    // (17 or 18 ticks each), and one pass of flames took the key.
    EXPECT_GT(s.now() - enter, 0.5 + 3 * 17 / 18.2);
    // With the first pose ending at 0.5, three poses of 17 ticks end at about 3.30 seconds and
    // three of 18 ticks at about 3.47. The extra 0.02 leaves room for the single pass of flames,
    // which lasts about 1/60 of a second.
    EXPECT_LT(s.now() - enter, 0.5 + 3 * 18 / 18.2 + 0.02);
    EXPECT_EQ(s.game().hp, 70);
    EXPECT_EQ(core().keyboard.count, 0);
    EXPECT_EQ(s.game().commandKey, key::up) << "the command loop never saw the key";
    expectCommandLoop();
}

}  // namespace
