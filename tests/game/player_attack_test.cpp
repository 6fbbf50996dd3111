// The hero's strikes: what the plain attack and the P.K. Combo do to the
// enemy, to tp and to the battle's course, the frames the player sees, and a
// key pressed during a pause that waits for the command loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/battle_drawing.h"
#include "battle/start_battle.h"
#include "battle/strikes.h"
#include "game/game_state.h"
#include "game/next.h"
#include "game/pixel_tables.h"
#include "game/start_up.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/game/battle_frames.h"
#include "tests/support/random_oracle.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

namespace key = platform::key;
using battle_frames::Frame;
using battle_frames::nextRoll;
using battle_frames::shows;
using game::Next;
using test::Script;

struct StrikeCase {
    const char* name;
    int enemyHpLeft;  // the enemy's hit points after the hit
    game::i16 level;
    game::i16 tp;
};

void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

// ---- The plain attack: 1..6 damage, then the enemy's turn unless it is won ----

class AttackOutcomes : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(AttackOutcomes, LowerTheEnemyAndWinAtZeroOrBelow) {
    const StrikeCase& c = GetParam();
    Script s = Script::from(Next::startBattle);
    game::GameState& g = s.game();
    // The attack's first roll is its damage: fix the enemy's hit points so
    // that this damage leaves exactly what the case asks for.
    const int damage = nextRoll(6) + 1;
    g.enemyHp = static_cast<game::i16>(damage + c.enemyHpLeft);
    g.level = c.level;
    g.hp = 50;
    s.press(key::right);

    EXPECT_EQ(g.enemyHp, c.enemyHpLeft);
    if (c.enemyHpLeft <= 0) {
        EXPECT_EQ(g.hp, 50) << "a won battle gives the enemy no turn";
        EXPECT_EQ(g.damage, damage);
    } else {
        // The enemy struck back and the loop waits for the next command.
        EXPECT_GE(g.hp, 47);
        EXPECT_LE(g.hp, 49);
        EXPECT_EQ(g.hp, 50 - g.damage);
        EXPECT_EQ(s.core().display.mode, 13);
        EXPECT_EQ(pixelAt(0, 100), 2) << "the scene is drawn at the layout's places";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackOutcomes,
                         ::testing::Values(StrikeCase{"ExactlyZeroWins", 0, 1, 5},
                                           StrikeCase{"BelowZeroWins", -3, 1, 5},
                                           StrikeCase{"AtLevelTwoZeroStillWins", 0, 2, 5},
                                           StrikeCase{"OneLeftFightsOn", 1, 1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RollEnd {
    const char* name;
    Next strike;
    std::uint32_t nextNumber;  // the generator's next state, 0 .. 2^24 - 1
    int damage;
};

void PrintTo(const RollEnd& c, std::ostream* os) {
    *os << c.name;
}

class DamageRolls : public ::testing::TestWithParam<RollEnd> {};

// The smallest and the largest number the generator gives reach the two ends
// of each strike's damage range.
TEST_P(DamageRolls, ReachBothEndsOfTheRange) {
    const RollEnd& c = GetParam();
    Script s = Script::from(c.strike, [&] {
        game::startBattle();
        platform::core().random.x = test::oracle::stateBefore(c.nextNumber);
        game::state.enemyHp = 100;
        game::state.hp = 50;
    });
    EXPECT_EQ(s.game().enemyHp, 100 - c.damage);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DamageRolls,
    ::testing::Values(RollEnd{"AttackLowest", Next::playerAttack, 0, 1},
                      RollEnd{"AttackHighest", Next::playerAttack, 0xFFFFFF, 6},
                      RollEnd{"ComboLowest", Next::pkComboStrike, 0, 5},
                      RollEnd{"ComboHighest", Next::pkComboStrike, 0xFFFFFF, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The P.K. Combo: 2 tp, 5..14 damage ----

class ComboOutcomes : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(ComboOutcomes, SpendTwoTpAndWinAtZeroOrBelow) {
    const StrikeCase& c = GetParam();
    int damage = 0;
    Script s = Script::from(Next::pkComboStrike, [&] {
        game::startBattle();
        game::GameState& g = game::state;
        damage = nextRoll(10) + 5;
        g.enemyHp = static_cast<game::i16>(damage + c.enemyHpLeft);
        g.level = c.level;
        g.tp = c.tp;
        g.hp = 50;
    });
    const game::GameState& g = s.game();
    EXPECT_EQ(g.tp, c.tp - 2) << "the combo asks for no tp and may take it below 0";
    EXPECT_EQ(g.enemyHp, c.enemyHpLeft);
    if (c.enemyHpLeft <= 0) {
        EXPECT_EQ(g.hp, 50);
        EXPECT_EQ(g.damage, damage);
    } else {
        EXPECT_EQ(g.hp, 50 - g.damage);
        EXPECT_EQ(s.core().display.mode, 13);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboOutcomes,
                         ::testing::Values(StrikeCase{"ExactlyZeroWins", 0, 1, 5},
                                           StrikeCase{"BelowZeroWins", -4, 1, 5},
                                           StrikeCase{"AtLevelTwoZeroStillWins", 0, 2, 5},
                                           StrikeCase{"WithOneTpLeavesMinusOne", 3, 1, 1},
                                           StrikeCase{"WithNoTpLeavesMinusTwo", 3, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Frame by frame ----

class AttackFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const auto end = battle_frames::runScreens(recorder_, Next::battleKeyWait, [&] {
            game::startBattle();
            damage_ = nextRoll(6) + 1;
            game::state.enemyHp = static_cast<game::i16>(damage_ + 40);
            game::state.hp = 50;
            recorder_.keyAt(recorder_.now(), std::string(key::right));
        });
        ASSERT_TRUE(end.idle) << "the battle goes on after the enemy's turn";
    }
    const std::vector<Frame>& frames() { return recorder_.frames; }

    battle_frames::FrameRecorder recorder_;
    int damage_ = 0;
};

// Nothing of the picture at (x, y) is on the frame: its rectangle is black.
bool pictureAreaIsBlack(const Frame& frame, std::span<const std::uint8_t> picture, int x, int y) {
    const int w = (picture[0] | (picture[1] << 8)) / 8;
    const int h = picture[2] | (picture[3] << 8);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (frame.pixel(x + i, y + j) != 0) return false;
    return true;
}

bool pictureShown(const Frame& frame, std::span<const std::uint8_t> picture, int x, int y) {
    const int w = (picture[0] | (picture[1] << 8)) / 8;
    const int h = picture[2] | (picture[3] << 8);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (frame.pixel(x + i, y + j) != picture[static_cast<std::size_t>(4 + j * w + i)])
                return false;
    return true;
}

TEST_F(AttackFrames, SwordShowsInTheFirstFrameOnlyAndTheOtherPicturesNever) {
    ASSERT_GE(frames().size(), 3u);
    EXPECT_TRUE(pictureShown(frames()[0], game::picSword(), 163, 43));
    EXPECT_TRUE(shows(frames()[0], game::heroSideTable, 25, 82));
    // The last frame is the command loop's redraw, with all three pictures.
    for (std::size_t i = 0; i + 1 < frames().size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(pictureAreaIsBlack(frames()[i], game::picSword(), 163, 43), i > 0);
        EXPECT_TRUE(pictureAreaIsBlack(frames()[i], game::picMagic(), 150, 30));
        EXPECT_TRUE(pictureAreaIsBlack(frames()[i], game::picShield(), 135, 45));
    }
    EXPECT_TRUE(pictureShown(frames().back(), game::picMagic(), 150, 30));
}

// The flashes have no pause of their own, but each drawing stays up for one
// display refresh, so that the player sees all of them.
TEST_F(AttackFrames, EveryFlashDrawingIsShownForOneRefresh) {
    std::vector<std::size_t> at25, at139;
    for (std::size_t i = 0; i < frames().size(); ++i) {
        const Frame& f = frames()[i];
        const bool front25 = shows(f, game::heroFrontTable, 25, 82);
        const bool front139 = shows(f, game::heroFrontTable, 139, 82);
        if (front25) at25.push_back(i);
        if (front139) at139.push_back(i);
    }
    // Step 3 and the flashes show the front pose at rest; the first flash
    // drawing wipes the step-3 frame instead, so 1 + 8 frames show it.
    ASSERT_EQ(at25.size(), 9u);
    EXPECT_EQ(at25.front(), 2u);
    const std::size_t wipe = 3;
    EXPECT_FALSE(shows(frames()[wipe], game::enemyTable, 150, 82));
    EXPECT_FALSE(shows(frames()[wipe], game::treeTable, 200, 85));
    EXPECT_EQ(frames()[wipe].pixel(0, 100), 2) << "the wipe leaves the ground";
    for (std::size_t i = wipe; i + 1 < wipe + 9; ++i)
        EXPECT_NEAR(frames()[i + 1].time - frames()[i].time, 1.0 / 60.0, 1e-6) << "frame " << i;

    // Steps 5, 9 and 10 and the eleven cycles at the striking place.
    ASSERT_EQ(at139.size(), 3u + 33u);
    const std::size_t flashes = at139[3];
    for (std::size_t k = 0; k < 33; ++k) {
        EXPECT_EQ(at139[3 + k], flashes + k);
        if (k > 0) {
            EXPECT_NEAR(frames()[flashes + k].time - frames()[flashes + k - 1].time, 1.0 / 60.0,
                        1e-6);
        }
        EXPECT_EQ(frames()[flashes + k].pixel(160, 83), 4) << "the tip of the enemy's head";
    }
}

TEST_F(AttackFrames, HitShowsOneDamageLineAndTheLoweredEnemyHp) {
    // The hit frame is the one lifted by the boxes' scroll: the punch at y = 74
    // (its arm and fist, over the enemy, left out).
    const Frame* hit = nullptr;
    for (const Frame& f : frames())
        if (shows(f, game::heroPunchTable, 139, 74, 89, 13)) hit = &f;
    ASSERT_NE(hit, nullptr);
    battle_frames::showFrame(*hit);
    const std::string line = " " + std::to_string(damage_) + " Damage";
    EXPECT_EQ(rowText(1).substr(0, line.size()), line);
    EXPECT_EQ(rowText(2).find("Damage"), std::string::npos) << "exactly one line stays in view";
    EXPECT_EQ(rowText(20).substr(29, 7), "║HP 40 "_cp437);
    EXPECT_EQ(rowText(24), std::string(40, ' '));
}

TEST_F(AttackFrames, HeroStandsAtTheStrikingPlaceUntilTheEnemysTurn) {
    // The closing frames after the hit: steps 9 and 10 show him before the enemy.
    std::size_t hit = 0;
    for (std::size_t i = 0; i < frames().size(); ++i)
        if (shows(frames()[i], game::heroPunchTable, 139, 74, 89, 13)) hit = i;
    ASSERT_GT(hit, 0u);
    EXPECT_TRUE(shows(frames()[hit + 1], game::heroFrontTable, 139, 82));
    EXPECT_TRUE(shows(frames()[hit + 2], game::heroFrontTable, 139, 82));
    // The command loop after the enemy's turn has him back at rest.
    EXPECT_TRUE(shows(frames().back(), game::heroSideTable, 25, 82));
    EXPECT_FALSE(shows(frames().back(), game::heroSideTable, 139, 82));
}

TEST(ComboFrames, DashTrailsFourteenCopiesTowardsTheEnemy) {
    test::freshCore();
    game::state = game::GameState{};
    game::startUp();
    platform::setScreenMode(13);
    game::dashTrail();
    // Copies 8 pixels apart, each 13 wide: their XOR leaves the front of the
    // last copy untouched and nothing beyond it.
    Frame f{0.0, 13, {}};
    f.picture.assign(platform::core().display.video.begin(),
                     platform::core().display.video.begin() + 64000);
    for (int y = 83; y < 100; ++y) {
        for (int x = 0; x < 320; ++x) {
            int expected = 0;
            for (int k = 0; k < 14; ++k) {
                const int i = x - (30 + 8 * k + 1);
                if (i >= 0 && i < game::heroSideTable.width)
                    expected ^= game::heroSideTable.values[static_cast<std::size_t>(
                        (y - 83) * game::heroSideTable.width + i)];
            }
            ASSERT_EQ(f.pixel(x, y), expected) << "(" << x << ", " << y << ")";
        }
    }
}

// ---- A key pressed during a pause ----

TEST(StrikePause, KeyEndsOnlyItsPauseAndIsTheNextCommand) {
    auto strikeTime = [](bool withKey) {
        Script s = Script::from(Next::startBattle);
        s.game().enemyHp = 100;
        s.game().hp = 100;
        const double start = s.now();
        s.queue(key::right);
        if (withKey) s.queueAfter(0.5, "a");  // during the first frame's second
        s.settle();
        EXPECT_EQ(s.core().display.mode, 13);
        EXPECT_EQ(s.game().commandKey, withKey ? "a" : std::string(key::right));
        return s.now() - start;
    };
    const double full = strikeTime(false);
    const double cut = strikeTime(true);
    // Only that one pause was shortened, by about half a second; all later
    // pauses ran their full length.
    EXPECT_GT(full - cut, 0.4);
    EXPECT_LT(full - cut, 0.6);
}

}  // namespace
