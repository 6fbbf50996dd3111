// Walking the dungeon: the keys of the map, the encounter roll after every
// key but Escape, and the rules of the tiles, played as a player would on the
// map of a new game. Small fixtures put the hero where a rule can be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "explore/exploration_loop.h"
#include "explore/map_screen.h"
#include "explore/tile_effects.h"
#include "game/game_state.h"
#include "game/next.h"
#include "game/start_up.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/host.h"
#include "tests/support/random_oracle.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

namespace key = platform::key;
using game::Next;
using test::Script;

constexpr int heroGlyph = 0xEA;
const std::string_view f2{"\0\x3C", 2};
const std::string_view home{"\0\x47", 2};

// The rolls of every new game until the first battle reseeds the generator:
// INT(rnd() * 13) from the generator's fixed start. The first 2 is roll 36.
const std::vector<int> firstRolls = {9,  6, 7, 3, 3, 10, 0, 9, 10, 9, 0, 5, 11, 10, 4, 12, 11, 0,
                                     12, 4, 6, 9, 0, 7,  6, 3, 8,  8, 3, 3, 10, 10, 7, 12, 11, 2};

char& cell(int row, int col) {
    return game::state
        .mapGrid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

int tileCode(char tile) {
    return static_cast<unsigned char>(tile);
}

// A new game with the hero put at (row, col) carrying `keys`, at the draw step.
Script heroAt(int row, int col, int keys, std::function<void()> more = {}) {
    return Script::from(Next::drawStep, [=] {
        game::state.playerRow = static_cast<game::i16>(row);
        game::state.playerCol = static_cast<game::i16>(col);
        game::state.keys = static_cast<game::i16>(keys);
        if (more) more();
    });
}

void pressTimes(Script& s, std::string_view k, int times) {
    for (int i = 0; i < times; ++i) s.press(k);
}

void expectHeroAt(Script& s, int row, int col) {
    EXPECT_EQ(s.game().playerRow, row);
    EXPECT_EQ(s.game().playerCol, col);
    EXPECT_EQ(glyphAt(row, col), heroGlyph) << "the hero is drawn where he stands";
}

// ---- Keys of the map ----

struct MoveCase {
    const char* name;
    std::string_view pressed;
    int row, col;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, ArrowStepsOneCellAndTheOldCellShowsAgain) {
    const MoveCase& c = GetParam();
    Script s = heroAt(5, 5, 1);
    s.press(c.pressed);
    expectHeroAt(s, c.row, c.col);
    EXPECT_EQ(s.game().prevRow, 5);
    EXPECT_EQ(s.game().prevCol, 5);
    EXPECT_EQ(glyphAt(5, 5), ' ');
    EXPECT_EQ(s.game().encounterRoll, firstRolls[0]);
}

INSTANTIATE_TEST_SUITE_P(Exploration, Moves,
                         ::testing::Values(MoveCase{"Up", key::up, 4, 5},
                                           MoveCase{"Down", key::down, 6, 5},
                                           MoveCase{"Left", key::left, 5, 4},
                                           MoveCase{"Right", key::right, 5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OtherKeyCase {
    const char* name;
    std::string_view pressed;
};

void PrintTo(const OtherKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class OtherKeys : public ::testing::TestWithParam<OtherKeyCase> {};

// Only whole key strings match: the letters of the arrows' scan codes and
// every other key pass a turn. The turn still rolls and still redraws.
TEST_P(OtherKeys, LeaveTheHeroWhereHeIsButStillRollAndRedraw) {
    Script s = heroAt(5, 5, 1);
    platform::locate(5, 40);  // marks that only a redraw removes
    platform::printText("Z");
    platform::locate(2, 68);
    platform::printText("was found");
    s.press(GetParam().pressed);
    ASSERT_FALSE(s.ended());
    expectHeroAt(s, 5, 5);
    EXPECT_EQ(s.game().prevRow, 5);
    EXPECT_EQ(s.game().prevCol, 5);
    EXPECT_EQ(s.game().encounterRoll, firstRolls[0]);
    EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(1));
    EXPECT_EQ(glyphAt(5, 40), ' ');
    EXPECT_EQ(rowText(2).substr(67, 9), std::string(9, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Exploration, OtherKeys,
    ::testing::Values(OtherKeyCase{"LetterH", "H"}, OtherKeyCase{"LetterP", "P"},
                      OtherKeyCase{"LetterK", "K"}, OtherKeyCase{"LetterM", "M"},
                      OtherKeyCase{"Semicolon", ";"}, OtherKeyCase{"Enter", key::enter},
                      OtherKeyCase{"Space", " "}, OtherKeyCase{"F2", f2},
                      OtherKeyCase{"Home", home}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Exploration, EscapeEndsTheGameAtOnceWithoutARoll) {
    for (int keys : {1, 0}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(12, 40, keys);
        s.press(key::escape);
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 0);
        EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(0));
        EXPECT_EQ(s.game().encounterRoll, 0);
        EXPECT_EQ(s.game().playerCol, 40);
    }
}

TEST(Exploration, EveryNewGameRollsTheSameNumbers) {
    std::vector<int> runs[2];
    for (auto& rolls : runs) {
        Script s = Script::newGame();
        for (int i = 0; i < 12; ++i) {
            s.press("x");
            rolls.push_back(s.game().encounterRoll);
        }
    }
    EXPECT_EQ(runs[0], std::vector<int>(firstRolls.begin(), firstRolls.begin() + 12));
    EXPECT_EQ(runs[1], runs[0]);
}

// The roll hands over to the battle on a 2 and only then.
TEST(Exploration, RollOfTwoStartsABattle) {
    test::freshCore();
    game::startUp();
    for (std::size_t i = 0; i < firstRolls.size(); ++i) {
        SCOPED_TRACE("roll " + std::to_string(i + 1));
        const Next next = game::rollEncounter();
        EXPECT_EQ(game::state.encounterRoll, firstRolls[i]);
        EXPECT_EQ(next, firstRolls[i] == 2 ? Next::startBattle : Next::tileStep);
    }
}

// The help screen's closing key is not used up: it is the next key the map
// reads. A roll is made after the help, and another after the key.
TEST(Exploration, KeyThatClosesTheHelpIsTheNextMapKey) {
    Script s = Script::newGame();
    s.press(key::f1);
    ASSERT_EQ(s.core().display.mode, 0);
    EXPECT_NE(rowText(2).find("Welcome to Dusk.Keepers Help"), std::string::npos);
    EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(0)) << "the roll comes after the help";

    s.press(key::right);
    ASSERT_EQ(s.core().display.mode, 10);
    expectHeroAt(s, 2, 3);
    EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(2));
    EXPECT_EQ(s.game().encounterRoll, firstRolls[1]);
}

TEST(Exploration, HelpClosedWithEscapeEndsTheGame) {
    Script s = Script::newGame();
    s.press(key::f1);
    s.press(key::escape);
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
    EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(1)) << "only the roll after the help";
}

// ---- Tiles ----

struct WallCase {
    const char* name;
    int row, col;
    std::string_view pressed;
    int wallRow, wallCol;
};

void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}

class Walls : public ::testing::TestWithParam<WallCase> {};

// The bump is rolled for before the wall puts the hero back, with or
// without keys.
TEST_P(Walls, PutTheHeroBackAfterTheRoll) {
    const WallCase& c = GetParam();
    for (int keys : {1, 0, -1}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(c.row, c.col, keys);
        s.press(c.pressed);
        expectHeroAt(s, c.row, c.col);
        EXPECT_EQ(glyphAt(c.wallRow, c.wallCol), '#');
        EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(1));
        EXPECT_EQ(s.game().keys, keys);
    }
}

INSTANTIATE_TEST_SUITE_P(Exploration, Walls,
                         ::testing::Values(WallCase{"OuterNorth", 2, 2, key::up, 1, 2},
                                           WallCase{"OuterWest", 2, 2, key::left, 2, 1},
                                           WallCase{"WestRoomEast", 2, 9, key::right, 2, 10},
                                           WallCase{"AboveTheCorridor", 17, 3, key::down, 18, 3},
                                           WallCase{"StaircaseWall", 8, 29, key::right, 8, 30},
                                           WallCase{"OuterEast", 11, 64, key::right, 11, 65}),
                         [](const auto& info) { return std::string(info.param.name); });

// The door opens whatever the keys, the hero stands in the doorway, and it
// stays open behind him.
TEST(Exploration, DoorOpensAndStaysOpen) {
    for (int keys : {1, 0}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(12, 9, keys);
        s.press(key::right);
        expectHeroAt(s, 12, 10);
        EXPECT_EQ(cell(12, 10), game::tileOpenDoor);
        s.press(key::right);
        expectHeroAt(s, 12, 11);
        EXPECT_EQ(glyphAt(12, 10), tileCode(game::tileOpenDoor));
        s.press(key::left);
        s.press(key::left);
        expectHeroAt(s, 12, 9);
        EXPECT_EQ(glyphAt(12, 10), tileCode(game::tileOpenDoor));
        EXPECT_EQ(s.game().keys, keys);
    }
}

// With the one key of a new game, chests are walked over: nothing is found,
// nothing waits, and the chest is still there.
TEST(Exploration, ChestIsWalkedOverWhileCarryingOneKey) {
    Script s = Script::newGame();
    pressTimes(s, key::down, 15);
    expectHeroAt(s, 17, 2);
    s.press(key::down);
    EXPECT_EQ(cell(18, 2), game::tileOpenDoor);
    s.press(key::down);
    s.press(key::down);
    EXPECT_EQ(cell(20, 2), game::tileOpenDoor);
    const double before = s.now();
    s.press(key::down);
    expectHeroAt(s, 21, 2);
    EXPECT_LT(s.now() - before, 0.5) << "no message, no wait";
    EXPECT_EQ(s.game().gold, 0);
    EXPECT_EQ(cell(21, 2), game::tileChest);
    s.press(key::up);
    expectHeroAt(s, 20, 2);
    EXPECT_EQ(glyphAt(21, 2), tileCode(game::tileChest));
    EXPECT_EQ(glyphAt(18, 2), tileCode(game::tileOpenDoor));
}

// One sleepFor(1): 18 ticks of the 18.2-a-second clock, the first one short.
void expectOneSecondWait(double took) {
    EXPECT_GE(took, 17 / 18.2);
    EXPECT_LT(took, 18 / 18.2 + 0.1);
}

TEST(Exploration, ChestGivesFiftyGoldWhenKeysIsNotOne) {
    for (int keys : {0, -3, 2}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(19, 2, keys);
        s.press(key::down);
        EXPECT_EQ(cell(20, 2), game::tileOpenDoor);
        const double before = s.now();
        s.press(key::down);
        expectOneSecondWait(s.now() - before);
        expectHeroAt(s, 21, 2);
        EXPECT_EQ(s.game().gold, 50);
        EXPECT_EQ(cell(21, 2), game::tileFloor);
        EXPECT_EQ(rowText(7).substr(67, 8), "Gold 50 ");
        // The next frame has painted the message out.
        EXPECT_EQ(rowText(2).substr(67, 9), std::string(9, ' '));
        EXPECT_EQ(rowText(3).substr(67, 9), std::string(9, ' '));
        s.press(key::up);
        EXPECT_EQ(glyphAt(21, 2), ' ');
        EXPECT_EQ(s.game().gold, 50);
        EXPECT_EQ(s.game().keys, keys);
    }
}

TEST(Exploration, GoldStopsAtTheLargestStoredValue) {
    Script s = heroAt(20, 2, 0, [] { game::state.gold = 32750; });
    s.press(key::down);
    EXPECT_EQ(s.game().gold, 32767);
}

// Back in the west without a key: the key is found, and with keys at 1
// again the chest is then walked over.
TEST(Exploration, KeyIsFoundThenTheChestIsWalkedOver) {
    Script s = heroAt(20, 9, 0);
    const double before = s.now();
    s.press(key::down);
    expectOneSecondWait(s.now() - before);
    expectHeroAt(s, 21, 9);
    EXPECT_EQ(s.game().keys, 1);
    EXPECT_EQ(cell(21, 9), game::tileFloor);
    EXPECT_EQ(rowText(8).substr(67, 7), "keys 1 ");

    s.press(key::up);  // the door he was put on opens now
    EXPECT_EQ(cell(20, 9), game::tileOpenDoor);
    s.press(key::up);
    pressTimes(s, key::left, 7);
    s.press(key::down);
    s.press(key::down);
    expectHeroAt(s, 21, 2);
    EXPECT_EQ(s.game().gold, 0);
    EXPECT_EQ(cell(21, 2), game::tileChest);
    EXPECT_EQ(glyphAt(21, 9), ' ');
}

// Once keys is below 0 a found key no longer brings it back to 1.
TEST(Exploration, KeyFoundBelowZeroStillCounts) {
    Script s = heroAt(20, 9, -2);
    s.press(key::down);
    EXPECT_EQ(s.game().keys, -1);
    EXPECT_EQ(cell(21, 9), game::tileFloor);
}

// A key pressed while the find is shown ends the wait early and is the next
// key the map reads.
TEST(Exploration, KeyPressedDuringTheFindIsTheNextMapKey) {
    Script s = heroAt(20, 9, 0);
    const double before = s.now();
    s.queueAfter(0.5, key::up);
    s.press(key::down);
    EXPECT_LT(s.now() - before, 0.6);
    EXPECT_EQ(s.game().keys, 1);
    EXPECT_EQ(cell(21, 9), game::tileFloor);
    expectHeroAt(s, 20, 9);
    EXPECT_EQ(s.core().random.x, test::oracle::stateAfter(2));
}

struct OneWayCase {
    const char* name;
    int keys;
    int col;  // where the hero ends up
    int keysAfter;
};

void PrintTo(const OneWayCase& c, std::ostream* os) {
    *os << c.name;
}

class OneWayDoor : public ::testing::TestWithParam<OneWayCase> {};

// Stepping onto it from the west: only the one key of a new game lets the
// hero through, and using it leaves him with none.
TEST_P(OneWayDoor, LetsTheHeroThroughOnlyWithExactlyOneKey) {
    const OneWayCase& c = GetParam();
    Script s = heroAt(12, 31, c.keys);
    s.press(key::right);
    expectHeroAt(s, 12, c.col);
    EXPECT_EQ(s.game().keys, c.keysAfter);
    EXPECT_EQ(cell(12, 32), game::tileOneWayDoor);
}

INSTANTIATE_TEST_SUITE_P(Exploration, OneWayDoor,
                         ::testing::Values(OneWayCase{"OneKeyPasses", 1, 32, 0},
                                           OneWayCase{"NoKeyIsRefused", 0, 31, 0},
                                           OneWayCase{"TwoKeysAreRefused", 2, 31, 2},
                                           OneWayCase{"DebtIsRefused", -1, 31, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exploration, OneWayDoorCannotBeTakenBack) {
    Script s = heroAt(12, 31, 1);
    s.press(key::right);
    EXPECT_EQ(s.game().keys, 0);
    EXPECT_EQ(rowText(8).substr(67, 7), "keys 0 ");
    s.press(key::right);
    expectHeroAt(s, 12, 33);
    EXPECT_EQ(glyphAt(12, 32), tileCode(game::tileOneWayDoor));
    s.press(key::left);
    expectHeroAt(s, 12, 33);
    EXPECT_EQ(s.game().keys, 0);
}

// Standing on the door with no key, every key that leaves him there costs
// one more: keys goes below 0 and the panel shows the minus.
TEST(Exploration, StandingOnTheOneWayDoorKeepsUsingUpKeys) {
    Script s = heroAt(12, 32, 0);
    s.press(key::up);  // onto the other one-way door: refused
    expectHeroAt(s, 12, 32);
    EXPECT_EQ(s.game().keys, -1);
    EXPECT_EQ(rowText(8).substr(67, 7), "keys-1 ");
    s.press(key::up);
    EXPECT_EQ(s.game().keys, -2);
    s.press("x");
    EXPECT_EQ(s.game().keys, -3);
    s.press(key::right);  // off it, onto the floor of the east hall
    expectHeroAt(s, 12, 33);
    EXPECT_EQ(s.game().keys, -3);
}

TEST(Exploration, KeysStopAtTheSmallestStoredValue) {
    Script s = heroAt(12, 32, -32768);
    s.press("x");
    EXPECT_EQ(s.game().keys, -32768);
}

TEST(Exploration, BossNoticeThenTheCellIsEmpty) {
    for (int keys : {1, 0}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(5, 5, keys, [] { cell(5, 6) = game::tileBoss; });
        EXPECT_EQ(glyphAt(5, 6), '!');
        const double before = s.now();
        s.press(key::right);
        expectOneSecondWait(s.now() - before);
        ASSERT_EQ(s.core().display.mode, 10);
        expectHeroAt(s, 5, 6);
        EXPECT_EQ(cell(5, 6), game::tileFloor);
        EXPECT_EQ(rowText(1).substr(0, 65), std::string(65, '#'));
        s.press(key::left);
        EXPECT_EQ(glyphAt(5, 6), ' ');
    }
}

// The exit ends the game whatever the keys: the credits roll, then a key.
TEST(Exploration, ExitLeadsToTheCreditsAndTheEnd) {
    for (int keys : {1, 0, -2}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        Script s = heroAt(12, 64, keys);
        s.press(key::right);
        ASSERT_FALSE(s.ended());
        EXPECT_EQ(s.core().display.mode, 13) << "the credits roll";
        s.press(" ");
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 0);
    }
}

// With one key an enemy is cleared without a fight.
TEST(Exploration, EnemyIsClearedWhileCarryingOneKey) {
    Script s = heroAt(5, 5, 1, [] { cell(5, 6) = game::tileEnemy; });
    EXPECT_EQ(glyphAt(5, 6), tileCode(game::tileEnemy));
    s.press(key::right);
    ASSERT_EQ(s.core().display.mode, 10);
    expectHeroAt(s, 5, 6);
    EXPECT_EQ(cell(5, 6), game::tileFloor);
}

// Otherwise the first pass hands over to the battle and stops there; the
// enemy stays under the hero for the passes after the battle's next roll.
TEST(Exploration, EnemyStartsABattleWhenKeysIsNotOne) {
    struct EnemyCase {
        int keys;
        Next next;
        char tileAfter;
    };
    for (EnemyCase c : {EnemyCase{0, Next::startBattle, game::tileEnemy},
                        EnemyCase{-1, Next::startBattle, game::tileEnemy},
                        EnemyCase{2, Next::startBattle, game::tileEnemy},
                        EnemyCase{1, Next::drawStep, game::tileFloor}}) {
        SCOPED_TRACE("keys " + std::to_string(c.keys));
        test::freshCore();
        game::startUp();
        game::state.playerRow = 5;
        game::state.playerCol = 6;
        game::state.prevRow = 5;
        game::state.prevCol = 5;
        game::state.keys = static_cast<game::i16>(c.keys);
        cell(5, 6) = game::tileEnemy;
        EXPECT_EQ(game::tileStep(), c.next);
        EXPECT_EQ(cell(5, 6), c.tileAfter);
        EXPECT_EQ(game::state.playerCol, 6);
        EXPECT_EQ(game::state.keys, c.keys);
    }
}

// ---- What a message shows during its one-second wait ----

// What the screen showed at a present during a tile step.
struct Shown {
    double at;
    std::string rows[4];  // rows 1..3 (index 0 unused)
    int cursorRow, cursorCol;
};

struct MessageCase {
    const char* name;
    char tile;
    int keys;
    Next next;
    int row, col;
    std::string_view first, second;  // at (row, col) and (row + 1, col)
    int cursorRow;                   // after the last line was ended
    char tileAfter;
    bool clearedAfter;  // the screen is cleared once the wait is over
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class Messages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Messages, ShowDuringTheirOneSecondWait) {
    const MessageCase& c = GetParam();
    // One tile step on the test's own thread, on a virtual host that notes
    // what the screen showed at every present; a wait for a key would stop it.
    const std::shared_ptr<test::VirtualHost> host = test::freshCore();
    std::vector<Shown> shownDuringTheStep;
    host->onPresent = [&](const platform::DisplayView&, double time) {
        const platform::DisplayState& d = platform::core().display;
        shownDuringTheStep.push_back(
            {time, {"", rowText(1), rowText(2), rowText(3)}, d.cursorRow, d.cursorCol});
    };
    game::startUp();
    game::state.playerRow = 5;
    game::state.playerCol = 6;
    game::state.prevRow = 5;
    game::state.prevCol = 5;
    game::state.keys = static_cast<game::i16>(c.keys);
    cell(5, 6) = c.tile;
    game::drawMapScreen();

    const Next next = game::tileStep();
    const std::vector<Shown> shown = shownDuringTheStep;
    const double stepEndedAt = host->now();
    const std::string afterRow1 = rowText(1);
    const char tileAfter = cell(5, 6);
    test::freshCore();

    EXPECT_EQ(next, c.next);
    EXPECT_EQ(tileAfter, c.tileAfter);
    expectOneSecondWait(stepEndedAt);
    ASSERT_EQ(shown.size(), 1u) << "one frame, shown for the whole wait";
    const auto& frame = shown[0];
    EXPECT_LT(frame.at, 0.1);
    const auto col = static_cast<std::size_t>(c.col - 1);
    EXPECT_EQ(frame.rows[c.row].substr(col, c.first.size()), c.first);
    if (!c.second.empty()) {
        EXPECT_EQ(frame.rows[c.row + 1].substr(col, c.second.size()), c.second);
    }
    EXPECT_EQ(frame.cursorRow, c.cursorRow);
    EXPECT_EQ(frame.cursorCol, 1);
    if (c.clearedAfter) {
        EXPECT_EQ(afterRow1, std::string(80, ' '));
        // Nothing but the notice on the page.
        EXPECT_EQ(frame.rows[1].substr(c.first.size()), std::string(80 - c.first.size(), ' '));
        EXPECT_EQ(frame.rows[2], std::string(80, ' '));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exploration, Messages,
    ::testing::Values(MessageCase{"Chest", game::tileChest, 0, Next::drawStep, 2, 68, "50 Gold",
                                  "was found", 4, game::tileFloor, false},
                      MessageCase{"Key", game::tileKey, 0, Next::drawStep, 2, 68, "1 key",
                                  "was found", 4, game::tileFloor, false},
                      MessageCase{"Boss", game::tileBoss, 1, Next::drawStep, 1, 1,
                                  "*A boss will be programed in later*", "", 2, game::tileFloor,
                                  true},
                      MessageCase{"BossWithoutAKey", game::tileBoss, 0, Next::drawStep, 1, 1,
                                  "*A boss will be programed in later*", "", 2, game::tileFloor,
                                  true},
                      MessageCase{"Exit", game::tileExit, 1, Next::creditsRoll, 1, 1,
                                  "*More to come*", "", 2, game::tileExit, true},
                      MessageCase{"ExitWithoutAKey", game::tileExit, 0, Next::creditsRoll, 1, 1,
                                  "*More to come*", "", 2, game::tileExit, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
