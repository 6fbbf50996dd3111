// The enemy's turn: one blow of 1..3 hit points, "Was afflicted", and death
// when the hero's hit points reach 0.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_drawing.h"
#include "battle/start_battle.h"
#include "game/game_state.h"
#include "game/next.h"
#include "game/pixel_tables.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/game/battle_frames.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

using battle_frames::nextRoll;
using battle_frames::shows;
using game::Next;
using test::Script;

// The turn is entered after a strike, with the battle on and the screen cleared.
void afterAStrike(int enemyHp, int hpOverDamage, int* damage) {
    game::startBattle();
    platform::cls();
    game::GameState& g = game::state;
    g.enemyHp = static_cast<game::i16>(enemyHp);
    g.enemyMp = 10;
    g.enemyTp = 0;
    *damage = nextRoll(3) + 1;  // the turn's first roll
    g.hp = static_cast<game::i16>(*damage + hpOverDamage);
}

// The HP line of the player's box, ‘║HP 7 ║’ for 7.
std::string playerHpLine(int hp) {
    return std::string("║HP"_cp437) + " " + std::to_string(hp) + " " + std::string("║"_cp437);
}

struct TurnCase {
    const char* name;
    int hpLeft;  // the hero's hit points after the blow
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EnemyTurns, TakeOneToThreeHpAndKillAtZeroOrBelow) {
    const TurnCase& c = GetParam();
    int damage = 0;
    Script s = Script::from(Next::enemyTurn, [&] { afterAStrike(7, c.hpLeft, &damage); });
    EXPECT_GE(damage, 1);
    EXPECT_LE(damage, 3);
    if (c.hpLeft <= 0) {
        // The death screen, then the end of the program: no key is awaited.
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 0);
        EXPECT_GT(s.now(), 2.0 + 1.0 + 2.0) << "the turn's pauses, the death text, the melt";
    } else {
        ASSERT_FALSE(s.ended());
        const game::GameState& g = s.game();
        EXPECT_EQ(g.hp, c.hpLeft);
        EXPECT_EQ(g.damage, damage);
        // The enemy's values are not the turn's to change.
        EXPECT_EQ(g.enemyHp, 7);
        EXPECT_EQ(g.enemyMp, 10);
        EXPECT_EQ(g.enemyTp, 0);
        // Back in the command loop, the boxes show the lowered hp.
        EXPECT_EQ(s.core().display.mode, 13);
        const std::string line = playerHpLine(c.hpLeft);
        EXPECT_EQ(rowText(20).substr(0, line.size()), line);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyTurns,
                         ::testing::Values(TurnCase{"OneLeftSurvives", 1},
                                           TurnCase{"ExactlyZeroDies", 0},
                                           TurnCase{"BelowZeroDies", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyTurn, HeroWithFourOrMoreHpAlwaysSurvivesOneTurn) {
    // The generator's largest next number gives the hardest blow, 3.
    for (std::uint32_t state : {0u, 0x5A5A5Au, 0xFFFFFFu, 0x800000u}) {
        Script s = Script::from(Next::enemyTurn, [&] {
            game::startBattle();
            platform::cls();
            platform::core().random.x = state;
            game::state.hp = 4;
        });
        EXPECT_FALSE(s.ended());
        EXPECT_GE(s.game().hp, 1);
        EXPECT_LE(s.game().hp, 3);
    }
}

TEST(EnemyTurn, ShowsTheBoxesTheBlowAndTheAffliction) {
    battle_frames::FrameRecorder recorder;
    int damage = 0;
    const auto end =
        battle_frames::runScreens(recorder, Next::enemyTurn, [&] { afterAStrike(7, 5, &damage); });
    ASSERT_TRUE(end.idle);
    const auto& frames = recorder.frames;
    ASSERT_EQ(frames.size(), 4u) << "face-off, blow, affliction, the command loop";

    // The face-off under the boxes, lifted by their scroll; hp not yet lowered.
    EXPECT_TRUE(shows(frames[0], game::heroSideTable, 25, 74, 89));
    EXPECT_TRUE(shows(frames[0], game::enemyTable, 150, 74, 89));
    battle_frames::showFrame(frames[0]);
    const std::string hpBefore = playerHpLine(damage + 5);
    EXPECT_EQ(rowText(20).substr(0, hpBefore.size()), hpBefore);
    EXPECT_GT(frames[1].time - frames[0].time, 1.9);

    // The blow, at the enemy's place, with no boxes.
    EXPECT_TRUE(shows(frames[1], game::enemyStrikeTable, 150, 82));
    EXPECT_FALSE(shows(frames[1], game::enemyTable, 150, 82));
    battle_frames::showFrame(frames[1]);
    EXPECT_EQ(rowText(20), std::string(40, ' '));

    // The damage line stays above the scene of the enemy standing again.
    battle_frames::showFrame(frames[2]);
    const std::string line = " " + std::to_string(damage) + " Was afflicted";
    EXPECT_EQ(rowText(1).substr(0, line.size()), line);
    EXPECT_TRUE(shows(frames[2], game::heroSideTable, 25, 82));
    EXPECT_TRUE(shows(frames[2], game::enemyTable, 150, 82));
    EXPECT_EQ(rowText(20), std::string(40, ' ')) << "the lowered hp shows only after the turn";
}

}  // namespace
