// The words the game gives for what it only draws, as a listener would get
// them: what lies around the hero after every step, the battle's scene and
// its keys, the victory and the death.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_drawing.h"
#include "battle/flame_effect.h"
#include "battle/start_battle.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "game/next.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "tests/game/battle_frames.h"
#include "tests/game/battle_session.h"
#include "tests/support/script.h"

namespace {

using game::Next;
using test::Script;

const std::string battleWords =
    "A battle! A red hooded enemy faces you across the grass, a tree behind it. "
    "Right arrow: attack. Up arrow: magic. Left arrow: arts. Down arrow: flee.";

char& cell(int row, int col) {
    return game::state
        .mapGrid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

// The hero at (row, col) of the map with `keys`, `place` changing the map
// around him, and no battle on the next `steps` keys.
Script heroAt(int row, int col, int keys, std::function<void()> place, int steps = 1) {
    return Script::from(Next::drawStep, [=] {
        game::state.playerRow = static_cast<game::i16>(row);
        game::state.playerCol = static_cast<game::i16>(col);
        game::state.keys = static_cast<game::i16>(keys);
        if (place) place();
        platform::core().random.x = test::generatorWithEncounters(steps, false);
    });
}

std::string said(Script& s) {
    return s.core().description.text;
}

TEST(MapWords, ANewGameSaysWhatLiesAroundTheHero) {
    Script s = Script::newGame();
    // The hero starts in the first room's north-west corner.
    EXPECT_EQ(said(s), "Up: Wall. Down: Floor. Left: Wall. Right: Floor.");
}

// A step that ends beside a tile: the tile stands two cells right of the hero
// in an empty stretch of the dungeon, and the hero steps up to it.
struct TileCase {
    const char* name;
    char tile;
    int keys;  // the first tile pass would pick a key or a chest up from afar with keys 0
    std::string words;
};

void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

class StepBeside : public ::testing::TestWithParam<TileCase> {};

TEST_P(StepBeside, NamesTheTileInTheHelpPagesWords) {
    const TileCase& c = GetParam();
    Script s = heroAt(5, 40, c.keys, [&] { cell(5, 42) = c.tile; });
    const std::uint64_t before = s.core().description.sequence;
    s.press(platform::key::right);
    ASSERT_EQ(s.game().playerCol, 41);
    EXPECT_EQ(said(s), "Up: Floor. Down: Floor. Left: Floor. Right: " + c.words + ".");
    EXPECT_GT(s.core().description.sequence, before) << "a new description for the new place";
}

INSTANTIATE_TEST_SUITE_P(EachTile, StepBeside,
                         ::testing::Values(TileCase{"wall", game::tileWall, 1, "Wall"},
                                           TileCase{"door", game::tileDoor, 1, "Door"},
                                           TileCase{"openDoor", game::tileOpenDoor, 1, "Open Door"},
                                           TileCase{"oneWayDoor", game::tileOneWayDoor, 1,
                                                    "One Way Door (Key is needed)"},
                                           TileCase{"chest", game::tileChest, 1, "Chest"},
                                           TileCase{"key", game::tileKey, 1, "Key"},
                                           TileCase{"exit", game::tileExit, 1, "Exit"},
                                           TileCase{"enemy", game::tileEnemy, 1, "Enemy"},
                                           TileCase{"roomBoss", game::tileBoss, 1, "Room Boss"},
                                           TileCase{"floor", game::tileFloor, 1, "Floor"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapWords, EachDirectionIsItsOwnCell) {
    // Up a chest, down a key, left the exit, right a wall: all four differ.
    Script s = heroAt(5, 40, 1, [] {
        cell(4, 40) = game::tileChest;
        cell(6, 40) = game::tileKey;
        cell(5, 39) = game::tileExit;
        cell(5, 41) = game::tileWall;
    });
    EXPECT_EQ(said(s), "Up: Chest. Down: Key. Left: Exit. Right: Wall.");
}

TEST(MapWords, StandingInADoorwaySaysWhatIsUnderfoot) {
    // The door of the first room's east wall opens when the hero walks into it.
    Script s = heroAt(12, 9, 1, {});
    s.press(platform::key::right);
    ASSERT_EQ(s.game().playerCol, 10);
    EXPECT_EQ(said(s), "Up: Wall. Down: Wall. Left: Floor. Right: Floor. Here: Open Door.");
}

TEST(MapWords, ABumpIntoAWallSaysTheSameAgainAsANewDescription) {
    Script s = heroAt(5, 2, 1, {});
    const std::string before = said(s);
    const std::uint64_t sequence = s.core().description.sequence;
    s.press(platform::key::left);  // the wall: the hero stays
    EXPECT_EQ(said(s), before);
    EXPECT_EQ(s.core().description.sequence, sequence + 1);
}

TEST(BattleWords, TheStartSaysTheSceneAndTheKeysUntilTheBattleEnds) {
    Script s = Script::from(Next::startBattle, [] {
        platform::core().random.x = test::generatorWithEncounters(1, false);
    });
    EXPECT_EQ(said(s), battleWords);
    s.press("x");  // ignored: the battle goes on, its words with it
    EXPECT_EQ(said(s), battleWords);
    // Fleeing to the map: the map's words again.
    s.press(platform::key::down);
    ASSERT_EQ(s.core().display.mode, 10);
    EXPECT_EQ(said(s).rfind("Up: ", 0), 0u) << said(s);
}

TEST(Describe, KeepsTheLatestWordsApartFromThePictureUntilTheModeChanges) {
    test::freshCore();
    platform::Core& c = platform::core();
    platform::setScreenMode(13);
    const std::uint64_t version = c.display.version;
    platform::describe("first");
    platform::describe("second");
    EXPECT_EQ(c.description.text, "second");
    EXPECT_EQ(c.description.sequence, 2u);
    EXPECT_EQ(c.display.version, version) << "nothing to show: the picture ignores the words";
    platform::setScreenMode(13);  // the same mode: the same screen
    EXPECT_EQ(c.description.text, "second");
    platform::setScreenMode(10);
    EXPECT_EQ(c.description.text, "");
    EXPECT_EQ(c.description.sequence, 2u);
}

TEST(VictoryWords, TheVictoryScreenSaysTheHeroCheers) {
    Script s = Script::from(Next::victoryScreen, [] { platform::setScreenMode(13); });
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(said(s), "You stand beside the tree with your arms raised in victory. Press a key.");
}

TEST(DeathWords, TheDeathScreenSaysSoBeforeTheMelt) {
    std::vector<std::string> heard;
    Script s = Script::from(Next::enemyTurn, [&] {
        game::startBattle();
        platform::cls();
        game::state.enemyHp = 7;
        game::state.hp = 0;  // any blow kills
        test::currentHost().onWait = [&](double, platform::WaitKind) {
            const std::string& text = platform::core().description.text;
            if (heard.empty() || heard.back() != text) heard.push_back(text);
        };
    });
    ASSERT_TRUE(s.ended());
    const std::vector<std::string> expected = {
        battleWords, "You are dead. Red drips down the screen. The game is over."};
    EXPECT_EQ(heard, expected);
}

}  // namespace

namespace {

// The flames say what they are once, as they rise, and the battle's words
// come back when they are out.
TEST(SpellWords, TheFlamesSayWhatTheyAreAndTheBattlesWordsComeBack) {
    for (const game::FlameCast& cast : {game::powerUpFlames(), game::fireWallFlames()}) {
        const auto host = test::freshCore();
        std::vector<std::string> heard;
        std::uint64_t sequence = 0;
        int waitsWithTheFlames = 0;
        host->onWait = [&](double, platform::WaitKind) {
            const platform::DescriptionState& d = platform::core().description;
            if (d.sequence != sequence) heard.push_back(d.text);
            sequence = d.sequence;
            waitsWithTheFlames += d.text == cast.words;
        };
        host->keyAt(1.0, "x");
        platform::setScreenMode(13);
        game::buildBattleImages();
        game::flameEffect(cast);
        EXPECT_EQ(heard, (std::vector<std::string>{std::string(cast.words)})) << cast.words;
        EXPECT_GT(waitsWithTheFlames, 30) << "the words hold while the flames burn";
        EXPECT_EQ(platform::core().description.text, game::battleSceneDescription)
            << "the battle's words again once the flames are out";
        EXPECT_GT(platform::core().description.sequence, sequence)
            << "and as new words, for the next wait to say";
    }
}

TEST(CreditWords, TheRollSaysWhatItIsAsItStarts) {
    Script s = Script::from(Next::creditsRoll, [] {});
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(said(s), "The credits roll up the screen. Press a key at their end.");
}

}  // namespace
