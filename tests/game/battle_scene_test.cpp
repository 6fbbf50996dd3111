// Battle entry, the scene and its boxes, and the command loop: the first
// screen lifted by the boxes' scroll, redraws at the layout's places, a fresh
// enemy and fresh pictures at every battle, flight and ignored keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_drawing.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "game/next.h"
#include "game/pixel_tables.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/random_oracle.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"
#include "tests/support/standard_error.h"

namespace {

namespace key = platform::key;
namespace fs = std::filesystem;
using game::Next;
using test::Script;

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The text of `length` cells of `row` from `col` on.
std::string cells(int row, int col, int length) {
    // Columns count from 1 on the screen and from 0 in the string. The row's text holds a byte for
    // each column, so the cut can be made by column number.
    return rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
}

// An Image or picture record's pixels lie at (x, y) exactly as they are in
// the record, for its rows that stand above `belowY` (the grass begins at
// y = 97 on a redrawn screen). The scene's images do not overlap there, and
// the screen behind them is black, so XOR shows each pixel as it is.
void expectDrawnAt(std::span<const std::uint8_t> image, int x, int y, int belowY = 200) {
    // The record starts with its width in bits and its height in rows, both low byte first. A
    // pixel takes one byte here, hence the division by 8.
    const int w = (image[0] | (image[1] << 8)) / 8;
    const int h = image[2] | (image[3] << 8);
    int mismatches = 0;
    // The cut leaves out the rows where grass mixes with the image. An image at y = 82 with belowY
    // 97 is compared in its first 15 rows, 82 to 96.
    for (int j = 0; j < h && y + j < belowY; ++j)
        for (int i = 0; i < w; ++i)
            if (pixelAt(x + i, y + j) != image[static_cast<std::size_t>(4 + j * w + i)])
                ++mismatches;
    // One count for the whole image keeps a misplaced picture from reporting hundreds of failures.
    EXPECT_EQ(mismatches, 0) << "image of " << w << " x " << h << " at (" << x << ", " << y << ")";
}

void expectBoxesOnRows19To23() {
    // The player's box begins in column 1 and the enemy's in column 30. Just the labels are
    // compared on the three middle rows, because the numbers and the place of the closing bar vary
    // with the values.
    for (int col : {1, 30}) {
        SCOPED_TRACE("box at column " + std::to_string(col));
        EXPECT_EQ(cells(19, col, 8), "╔══════╗"_cp437);
        EXPECT_EQ(cells(20, col, 3), "║HP"_cp437);
        EXPECT_EQ(cells(21, col, 3), "║MP"_cp437);
        EXPECT_EQ(cells(22, col, 3), "║TP"_cp437);
        EXPECT_EQ(cells(23, col, 8), "╚══════╝"_cp437);
    }
    // This row must be empty: the boxes' scroll brings in a blank line there.
    EXPECT_EQ(rowText(24), blanks(40));
}

// The ground line lies at groundY: green across the screen but for the tree's
// roots, which are XORed onto it.
void expectGroundLineAt(int groundY) {
    for (int x = 0; x < 320; ++x) {
        // The tree's image is 16 pixels wide and put at x = 200, so it covers 200 to 215.
        if (x >= 200 && x <= 215) continue;
        EXPECT_EQ(pixelAt(x, groundY), 2) << "x = " << x;
    }
}

// ---- The ground, the boxes and XOR, drawn straight onto the display ----

class SceneDrawing : public ::testing::Test {
protected:
    // No battle is run for these tests. They call the drawing functions themselves on an empty
    // screen in mode 13.
    void SetUp() override {
        test::freshCore();
        game::state = game::GameState{};
        platform::setScreenMode(13);
    }
};

TEST_F(SceneDrawing, GroundHasItsLineAnd59BladesWithGapsUnderEnemyAndTree) {
    game::drawBattleGround();
    // A tall blade has three pixels, y = 97 to 99, and a short one two, y = 98 and 99. The
    // underscore is there because `short` is a keyword.
    std::vector<int> tall, short_;
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(pixelAt(x, 100), 2) << "ground line at x = " << x;
        EXPECT_EQ(pixelAt(x, 96), 0) << "x = " << x;
        // The blades have colour 10 and the line beneath them colour 2, so the two cannot be
        // confused.
        const bool top = pixelAt(x, 97) == 10;
        const bool middle = pixelAt(x, 98) == 10;
        const bool bottom = pixelAt(x, 99) == 10;
        // Every blade grows up from the ground: no pixel hangs in the air.
        EXPECT_TRUE(!top || middle) << "x = " << x;
        EXPECT_TRUE(!middle || bottom) << "x = " << x;
        EXPECT_EQ(bottom, middle) << "a blade of one pixel at x = " << x;
        if (top) {
            tall.push_back(x);
        } else if (middle) {
            short_.push_back(x);
        }
    }
    // The runs give 31 blades up to x = 150, 6 from 170 to 195, the one at 199 and 21 from 215 on,
    // together 59.
    EXPECT_EQ(tall.size() + short_.size(), 59u);

    std::vector<int> expectedTall, expectedShort;
    // Blades at multiples of ten are tall and those between them short: 150 goes to the first
    // list, 175 to the second.
    auto expect = [&](int x) { (x % 10 == 0 ? expectedTall : expectedShort).push_back(x); };
    for (int x = 0; x <= 150; x += 5) expect(x);
    for (int x = 170; x <= 195; x += 5) expect(x);
    // The scan above collects from left to right and the lists are compared in order, so this
    // blade has to be added between the two runs.
    expectedShort.push_back(199);
    for (int x = 215; x <= 315; x += 5) expect(x);
    EXPECT_EQ(tall, expectedTall);
    EXPECT_EQ(short_, expectedShort);

    for (int x : {199, 215, 315}) EXPECT_FALSE(pixelAt(x, 97) == 10) << "u1 blade at " << x;
    for (int x : {0, 150, 170}) EXPECT_EQ(pixelAt(x, 97), 10) << "u2 blade at " << x;
    // The images are XORed onto the screen, so a blade standing in these gaps would change the
    // colours of the enemy or the tree.
    for (int y = 97; y <= 99; ++y) {
        for (int x = 151; x <= 169; ++x) EXPECT_EQ(pixelAt(x, y), 0) << "under the enemy";
        for (int x = 200; x <= 214; ++x) EXPECT_EQ(pixelAt(x, y), 0) << "under the tree";
    }
}

struct BoxCase {
    const char* name;
    game::i16 hp, mp, tp, enemyHp, enemyMp, enemyTp;
    // The expected texts include the closing bar, since its column depends on how many digits the
    // number has.
    std::string_view hpLine, mpLine, tpLine;  // as the player's box shows them
    std::string_view enemyHpLine, enemyMpLine, enemyTpLine;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// SceneDrawing is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class BoxTexts : public SceneDrawing, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTexts, ShowTheValuesWithTheirOwnClosingBars) {
    const BoxCase& c = GetParam();
    game::GameState& g = game::state;
    g.hp = c.hp, g.mp = c.mp, g.tp = c.tp;
    g.enemyHp = c.enemyHp, g.enemyMp = c.enemyMp, g.enemyTp = c.enemyTp;
    game::drawStatsBoxes();

    // The length comes from the expected text, so cells after the closing bar are not looked at.
    // Returning a bool lets a failure print the whole row.
    auto line = [](int row, int col, std::string_view expected) {
        return cells(row, col, static_cast<int>(expected.size())) == expected;
    };
    EXPECT_TRUE(line(20, 1, c.hpLine)) << rowText(20);
    EXPECT_TRUE(line(21, 1, c.mpLine)) << rowText(21);
    EXPECT_TRUE(line(22, 1, c.tpLine)) << rowText(22);
    EXPECT_TRUE(line(20, 30, c.enemyHpLine)) << rowText(20);
    EXPECT_TRUE(line(21, 30, c.enemyMpLine)) << rowText(21);
    EXPECT_TRUE(line(22, 30, c.enemyTpLine)) << rowText(22);
    expectBoxesOnRows19To23();
    // Drawing the boxes leaves the cursor at the start of the blank row beneath them.
    EXPECT_EQ(platform::core().display.cursorRow, 24);
    EXPECT_EQ(platform::core().display.cursorCol, 1);
}

// A number is preceded by a blank or, when negative, by its minus sign. The closing bar moves with
// its width: in the player's box HP 3 closes in column 7, HP 10 in column 8 and HP 100 in column
// 9, one past the frame's corner.
INSTANTIATE_TEST_SUITE_P(
    Values, BoxTexts,
    ::testing::Values(
        BoxCase{"NewGame", 10, 5, 5, 7, 10, 0, "║HP 10 ║"_cp437, "║MP 5  ║"_cp437, "║TP 5  ║"_cp437,
                "║HP 7  ║"_cp437, "║MP 10 ║"_cp437, "║TP 0  ║"_cp437},
        BoxCase{"ThreeAndTwoDigits", 100, 12, 9, 11, 10, 0, "║HP 100 ║"_cp437, "║MP 12  ║"_cp437,
                "║TP 9  ║"_cp437, "║HP 11  ║"_cp437, "║MP 10 ║"_cp437, "║TP 0  ║"_cp437},
        BoxCase{"Negative", 3, 0, -2, -3, 10, 0, "║HP 3 ║"_cp437, "║MP 0  ║"_cp437,
                "║TP-2  ║"_cp437, "║HP-3  ║"_cp437, "║MP 10 ║"_cp437, "║TP 0  ║"_cp437}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDrawing, PlayerBoxScrollsTheScreenOnlyWhenItEndsOnRow24) {
    platform::pset(5, 8, 9);  // on text row 2: the scroll lifts it to row 1
    // This box fills rows 3 to 7, far from the bottom, so the marker pixel must stay where it is.
    game::drawPlayerBox(3, 16);
    EXPECT_EQ(pixelAt(5, 8), 9);
    EXPECT_EQ(cells(3, 16, 8), "╔══════╗"_cp437);
    EXPECT_EQ(cells(7, 16, 8), "╚══════╝"_cp437);

    // Five rows from row 20 end on row 24, and the screen moves up by one text row of 8 pixels.
    // The marker goes from y = 8 to y = 0 and the box ends up on rows 19 to 23.
    game::drawPlayerBox(20, 1);
    EXPECT_EQ(pixelAt(5, 0), 9);
    EXPECT_EQ(pixelAt(5, 8), 0);
    EXPECT_EQ(cells(19, 1, 8), "╔══════╗"_cp437);
    EXPECT_EQ(cells(23, 1, 8), "╚══════╝"_cp437);
    EXPECT_EQ(rowText(24), blanks(40));
}

TEST_F(SceneDrawing, XorDrawsAnImageTwiceToTakeItOffAndCombinesOverlaps) {
    game::buildBattleImages();
    game::drawBattleGround();
    // A copy of the whole video memory, to be compared after the enemy has been drawn and drawn
    // again.
    const auto groundOnly = platform::core().display.video;

    game::drawEnemy();
    // Without this check the test would also pass if drawEnemy drew nothing at all.
    EXPECT_NE(platform::core().display.video, groundOnly);
    game::drawEnemy();
    EXPECT_EQ(platform::core().display.video, groundOnly);

    // The punch reaches into the enemy: where both have colour the screen
    // shows the two combined.
    platform::cls();
    // The image goes to (139, 82), and with its black row and column the first value of the punch
    // shows at (140, 83). The enemy's first value shows at (151, 83) for the same reason.
    game::drawXor(139, 82, game::state.imgHeroPunch);
    game::drawEnemy();
    const game::PixelTable& punch = game::heroPunchTable;
    const game::PixelTable& enemy = game::enemyTable;
    int overlaps = 0;
    for (int y = 83; y < 83 + 17; ++y) {
        for (int x = 140; x < 140 + punch.width; ++x) {
            const int p = punch.values[static_cast<std::size_t>((y - 83) * punch.width + x - 140)];
            // Left of x = 151 the index is negative and the enemy gives 0. On the right no check
            // is needed: x ends at 159, so ex ends at 8 in a table 20 wide.
            const int ex = x - 151;
            const int e =
                ex >= 0 ? enemy.values[static_cast<std::size_t>((y - 83) * enemy.width + ex)] : 0;
            if (p != 0 && e != 0) ++overlaps;
            // Where one of the two is 0 the other shows unchanged. Where both have colour the bits
            // combine: 7 over 12 would show as 11.
            EXPECT_EQ(pixelAt(x, y), p ^ e) << "(" << x << ", " << y << ")";
        }
    }
    // If the two images did not meet, the loop would prove nothing about combined colours.
    EXPECT_GT(overlaps, 0) << "the fist should land on the enemy";
}

// ---- Whole battles under the scripted host ----

// The first encounter roll of 2 in the generator's fixed sequence: the key
// of a new game at which the first battle starts.
int firstBattleKey() {
    // The walk repeats the generator from its start state, one draw for each key, until a roll out
    // of 13 gives 2. The count starts at 1, so the result is the number of the key itself.
    std::uint32_t x = test::oracle::startState;
    for (int key = 1;; ++key) {
        x = test::oracle::nextState(x);
        if (test::oracle::rollOf(x, 13) == 2) return key;
    }
}

TEST(Battle, FirstBattleOfANewGameStartsAtTheFirstRollOfTwo) {
    const int battleKey = firstBattleKey();
    // At least one key must come before the battle, or the loop below would never check that the
    // map stays.
    ASSERT_GT(battleKey, 1);
    Script s = Script::newGame();
    for (int k = 1; k < battleKey; ++k) {
        s.press("x");  // no move: the hero stays on the floor of his room
        // Mode 10 is the map and mode 13 the battle, so the mode tells which of them is running.
        ASSERT_EQ(s.core().display.mode, 10) << "a battle already at key " << k;
    }
    s.press("x");
    EXPECT_EQ(s.core().display.mode, 13);
    EXPECT_EQ(s.game().encounterRoll, 2);
    EXPECT_FALSE(s.ended());
}

TEST(Battle, FirstScreenIsLiftedByTheBoxesScroll) {
    Script s = Script::from(Next::startBattle);
    ASSERT_EQ(s.core().display.mode, 13);
    // The ground is drawn at y = 100 and lifted by one text row of 8 pixels, to 92.
    expectGroundLineAt(92);
    // The old place of the line must be empty, which shows that the line was moved and not drawn
    // twice.
    for (int x = 0; x < 320; ++x) EXPECT_EQ(pixelAt(x, 100), 0) << "x = " << x;
    expectBoxesOnRows19To23();

    const game::GameState& g = s.game();
    // All the places are 8 pixels above those of a redrawn screen: the hero stands at 74 instead
    // of 82, and the grass begins at 89 instead of 97.
    expectDrawnAt(g.imgHeroSide, 25, 74, 89);
    expectDrawnAt(g.imgEnemy, 150, 74, 89);
    expectDrawnAt(game::picMagic(), 150, 22);
    expectDrawnAt(game::picSword(), 163, 35);
    expectDrawnAt(game::picShield(), 135, 37);
}

TEST(Battle, RedrawShowsTheSceneAtTheLayoutsPlaces) {
    Script s = Script::from(Next::startBattle);
    // A key that the command loop ignores makes it clear and redraw the screen. The boxes' scroll
    // no longer lifts the scene, which now stands at the layout's own places.
    s.press("x");
    ASSERT_EQ(s.core().display.mode, 13);
    expectGroundLineAt(100);
    expectBoxesOnRows19To23();

    const game::GameState& g = s.game();
    expectDrawnAt(g.imgHeroSide, 25, 82, 97);
    expectDrawnAt(g.imgEnemy, 150, 82, 97);
    // The tree's image begins at y = 85, so 12 of its rows, 85 to 96, are compared before the
    // grass begins.
    expectDrawnAt(g.imgTree, 200, 85, 97);
    expectDrawnAt(game::picMagic(), 150, 30);
    expectDrawnAt(game::picSword(), 163, 43);
    expectDrawnAt(game::picShield(), 135, 45);
}

// The enemy's HP is INT(rnd * 10) + 2 from the first draw after the battle's
// reseed: the generator's state after the battle has begun is that draw's, so
// the roll is known. Battles begun at enough times of day give every value
// from 2 to 11, both ends included.
TEST(Battle, TheEnemysHpIsTheRollOfTheDrawAfterTheReseed) {
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        // The steps of 577.37 seconds reach 86028.13 at the last of the 150, so the starts spread
        // over nearly the whole day. The fmod keeps the time within one day if more runs are
        // added.
        const double startTime = std::fmod(i * 577.37, 86400.0);
        Script s = Script::from(Next::startBattle, {}, {startTime});
        const int hp = s.game().enemyHp;
        // The roll is worked out from the generator's present state, so this holds as long as
        // nothing draws another number between the enemy's roll and the wait for a key. Rolls of 0
        // to 9 give 2 to 11.
        ASSERT_EQ(hp, test::oracle::rollOf(s.core().random.x, 10) + 2) << "at " << startTime;
        seen.insert(hp);
    }
    // The set must match exactly: a value outside the range fails, and so does one that never came
    // up.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(Battle, EveryBattleRollsAFreshEnemyWhateverTheLastOneLeft) {
    std::set<int> seen;
    for (double startTime : {0.0, 1.5, 600.0, 3601.25, 20000.0, 43200.0, 50000.5, 61234.0, 70000.0,
                             80000.75, 85000.0, 86399.0}) {
        Script s = Script::from(Next::startBattle,
                                [] {
                                    // These leftovers are put in place before the battle starts.
                                    // None of them is a value that a fresh enemy can have, so each
                                    // one that survives is noticed.
                                    game::state.enemyHp = -4;
                                    game::state.enemyMp = 3;
                                    game::state.enemyTp = 9;
                                },
                                {startTime});
        const game::GameState& g = s.game();
        EXPECT_GE(g.enemyHp, 2);
        EXPECT_LE(g.enemyHp, 11);
        EXPECT_EQ(g.enemyMp, 10);
        EXPECT_EQ(g.enemyTp, 0);
        seen.insert(g.enemyHp);
    }
    // Reseeded from the clock: battles begun at other times meet other enemies.
    EXPECT_GT(seen.size(), 2u);
}

TEST(Battle, WithoutAKeyTheScreenIsNotDrawnAgain) {
    Script s = Script::from(Next::startBattle);
    // The display's version changes when something is drawn, so an equal version after 30 virtual
    // seconds means that waiting draws nothing.
    const std::uint64_t version = s.core().display.version;
    s.advance(30.0);
    EXPECT_EQ(s.core().display.version, version);
    EXPECT_EQ(s.core().display.mode, 13);
}

class IgnoredKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(IgnoredKeys, ClearAndRedrawAndChangeNothingElse) {
    Script s = Script::from(Next::startBattle);
    // This has to be a copy. s.game() gives the live state, and a reference would compare it with
    // itself after the key.
    const game::GameState before = s.game();
    s.press(GetParam());
    const game::GameState& g = s.game();
    EXPECT_EQ(s.core().display.mode, 13);
    expectGroundLineAt(100);
    expectBoxesOnRows19To23();
    // The key is stored although it does nothing, so commandKey is the one field here that is
    // expected to change.
    EXPECT_EQ(g.commandKey, GetParam());
    EXPECT_EQ(g.enemyHp, before.enemyHp);
    EXPECT_EQ(g.hp, before.hp);
    EXPECT_EQ(g.mp, before.mp);
    EXPECT_EQ(g.tp, before.tp);
    EXPECT_EQ(g.gold, before.gold);
    EXPECT_EQ(g.playerRow, before.playerRow);
    EXPECT_EQ(g.playerCol, before.playerCol);
}

// A key string with a leading zero byte needs its length given, because a string built from the
// literal alone would end at that zero and be empty.
INSTANTIATE_TEST_SUITE_P(Keys, IgnoredKeys,
                         ::testing::Values(" ", "x", "5", "T", "H", "P", "\r", "\b",
                                           std::string(key::f1), std::string("\0\x3C", 2),
                                           std::string("\0\x47", 2)));

TEST(Battle, DownArrowFleesToTheMapWithNothingWonOrLost) {
    Script s = Script::from(Next::startBattle);
    // A copy again, taken before the key, so that the state after the flight can be compared with
    // it.
    const game::GameState before = s.game();
    s.press(key::down);
    const game::GameState& g = s.game();
    ASSERT_EQ(s.core().display.mode, 10);
    // The map has to be drawn again with the player on his own cell, not just the mode switched
    // back.
    EXPECT_EQ(glyphAt(g.playerRow, g.playerCol), static_cast<unsigned char>(game::playerGlyph));
    EXPECT_EQ(g.hp, before.hp);
    EXPECT_EQ(g.mp, before.mp);
    EXPECT_EQ(g.tp, before.tp);
    EXPECT_EQ(g.gold, before.gold);
    EXPECT_EQ(g.exp, before.exp);
    // Flight leaves the enemy's values alone; the next battle replaces them when it begins.
    EXPECT_EQ(g.enemyHp, before.enemyHp);
    EXPECT_EQ(g.enemyMp, 10);
    EXPECT_EQ(g.enemyTp, 0);
}

TEST(Battle, EscapeAsksToQuitAndNoResumesTheSameBattle) {
    Script s = Script::from(Next::startBattle);
    const game::i16 enemyHp = s.game().enemyHp;
    s.press(key::escape);
    EXPECT_FALSE(s.ended());
    // The question leaves the battle's screen mode, so the scene has to be built again after the
    // answer.
    EXPECT_NE(s.core().display.mode, 13);
    s.press("n");
    EXPECT_EQ(s.core().display.mode, 13);
    expectGroundLineAt(100);
    // A battle begun anew would have rolled this HP again. The resumed one goes on with the same
    // enemy.
    EXPECT_EQ(s.game().enemyHp, enemyHp);
}

// ---- The picture files, from a directory of the test's own ----

// Small pictures of one colour each, so that a test can tell which file went
// into which slot of the picture buffer.
std::vector<std::uint8_t> pictureFile(int width, int height, std::uint8_t colour) {
    // The length counts the four bytes of width and height and then the pixels. A 4 x 3 picture
    // gives 16, which follows the first five bytes low byte first. The width is written in bits,
    // 32, and the whole file has 7 + 16 = 23 bytes.
    const int length = 4 + width * height;
    std::vector<std::uint8_t> file = {0xFD,
                                      0x00,
                                      0xA0,
                                      0x00,
                                      0x00,
                                      static_cast<std::uint8_t>(length & 0xFF),
                                      static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>((8 * width) & 0xFF),
                                      static_cast<std::uint8_t>((8 * width) >> 8),
                                      static_cast<std::uint8_t>(height & 0xFF),
                                      static_cast<std::uint8_t>(height >> 8)};
    file.insert(file.end(), static_cast<std::size_t>(width * height), colour);
    return file;
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test's name keep tests that run at the same time out of each
        // other's directory.
        dir_ = fs::temp_directory_path() /
               ("dusk-pictures-" + std::to_string(::getpid()) + "-" + info->name());
        // The name of a test with a parameter contains a slash, so the path can be more than one
        // level deep and all its levels have to be made.
        fs::create_directories(dir_);
        writePictures(1, 2, 3);
        // The game looks for its pictures in the current directory, so each test has to be inside
        // its own before it starts a Script.
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The old directory comes back first, so that the process does not stand in the one being
        // removed.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // An existing file is cut to nothing first, so a shorter picture keeps no tail of the
        // longer one. Binary mode keeps the bytes from being translated.
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void writePictures(std::uint8_t sword, std::uint8_t shield, std::uint8_t magic) {
        // The three pictures have different sizes as well as colours. The name sheild.gfx is the
        // one the game itself looks for, so its spelling must stay.
        write("sword.gfx", pictureFile(4, 3, sword));
        write("sheild.gfx", pictureFile(5, 2, shield));
        write("magic.gfx", pictureFile(3, 3, magic));
    }
    // The first pixel of the picture in the slot at `offset`.
    static int slotColour(int offset) { return platform::pictureAt(offset)[4]; }

    fs::path previous_;
    fs::path dir_;
};

TEST_F(PictureFiles, EveryBattleReadsAllThreeFilesIntoTheirSlots) {
    Script s = Script::from(Next::startBattle);
    ASSERT_EQ(s.core().display.mode, 13);
    EXPECT_EQ(slotColour(game::picSwordOffset), 1);
    EXPECT_EQ(slotColour(game::picShieldOffset), 2);
    EXPECT_EQ(slotColour(game::picMagicOffset), 3);
    expectDrawnAt(game::picSword(), 163, 35);

    // New colours are written while the game is running. If the second battle kept the pictures of
    // the first, the slots would still hold 1, 2 and 3.
    writePictures(4, 5, 6);
    s.press(key::down);
    s.game().enemyHp = -9;  // what a battle left behind
    s.game().enemyMp = 0;
    // A battle comes by a roll on each key, so the number of keys is not fixed. The limit turns a
    // battle that never comes into a failure instead of an endless loop.
    for (int k = 0; k < 300 && s.core().display.mode != 13; ++k) s.press("x");
    ASSERT_EQ(s.core().display.mode, 13) << "no second battle within 300 keys";
    EXPECT_EQ(slotColour(game::picSwordOffset), 4);
    EXPECT_EQ(slotColour(game::picShieldOffset), 5);
    EXPECT_EQ(slotColour(game::picMagicOffset), 6);
    EXPECT_GE(s.game().enemyHp, 2);
    EXPECT_LE(s.game().enemyHp, 11);
    EXPECT_EQ(s.game().enemyMp, 10);
}

struct BrokenPicture {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;  // empty: the file is missing
};

void PrintTo(const BrokenPicture& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPictures : public PictureFiles, public ::testing::WithParamInterface<BrokenPicture> {};

TEST_P(BrokenPictures, EndTheGameOnTheErrorScreenWithExitCode1) {
    const BrokenPicture& c = GetParam();
    // SetUp has already written three sound files. This case removes or replaces one of them and
    // leaves the other two as they are.
    if (c.bytes.empty())
        fs::remove(dir_ / c.file);
    else
        write(c.file, c.bytes);

    Script s = Script::from(Next::startBattle);
    // Two steps are expected: the error screen first, then one key that ends the program with exit
    // code 1.
    ASSERT_FALSE(s.ended()) << "the error screen waits for a key";
    EXPECT_FALSE(s.core().fatalMessage.empty());
    // These are the values of a new game, so the failed start of the battle must not have changed
    // them.
    EXPECT_EQ(s.game().hp, 10);  // nothing of the game was touched
    EXPECT_EQ(s.game().gold, 0);
    s.press("x");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 1);
}

std::vector<std::uint8_t> truncated() {
    const std::vector<std::uint8_t> file = pictureFile(4, 4, 7);
    // A 4 x 4 picture makes 27 bytes, of which 22 are left. Its header still announces 16 pixels,
    // so the file ends before the picture does.
    return {file.begin(), file.end() - 5};  // five bytes short of what its header says
}

// The picture that is too tall is a sound file. The magic picture's place begins at y = 30, and 30
// + 180 = 210 runs past the 200 rows of the screen.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPictures,
                         ::testing::Values(BrokenPicture{"SwordMissing", "sword.gfx", {}},
                                           BrokenPicture{"ShieldMissing", "sheild.gfx", {}},
                                           BrokenPicture{"MagicMissing", "magic.gfx", {}},
                                           BrokenPicture{"SwordShorterThanItsHeader", "sword.gfx",
                                                         truncated()},
                                           BrokenPicture{"MagicTooTallForItsPlace", "magic.gfx",
                                                         pictureFile(10, 180, 9)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureFiles, MissingFileIsReportedAsFileNotFound) {
    fs::remove(dir_ / "magic.gfx");
    Script s = Script::from(Next::startBattle);
    EXPECT_EQ(s.core().fatalMessage, "File not found");
}

TEST_F(PictureFiles, AMissingFileIsNamedAtStartUpAndAgainWhenTheBattleStops) {
    fs::remove(dir_ / "magic.gfx");
    // The capture has to begin before the Script, because the first of the two messages is written
    // while the game starts up.
    test::StandardErrorCapture standardError;
    Script s = Script::from(Next::startBattle);
    // The path is asked from the system after the change of directory, and not taken from dir_, so
    // that it has the same form as the one the game reports.
    const std::string where = " (in " + fs::current_path().string() + ")";
    EXPECT_EQ(standardError.text(),
              "dusk-keepers: warning: the picture file magic.gfx is missing" + where +
                  "; battles will stop on \"File not found\" (start the game in the folder"
                  " that holds its picture files)\n"
                  "dusk-keepers: File not found: magic.gfx" +
                  where + "\n");
    // The screen keeps its own text.
    EXPECT_EQ(s.core().fatalMessage, "File not found");
    // The row of the message is not fixed here, so all 25 are searched. rfind with position 0
    // matches at the start of the row, whatever follows the text.
    bool shown = false;
    for (int row = 1; row <= 25; ++row)
        shown = shown || rowText(row).rfind("File not found in Dusk.Keepers", 0) == 0;
    EXPECT_TRUE(shown) << "no \"File not found in Dusk.Keepers\" on the screen";
}

TEST_F(PictureFiles, APictureThatCannotBeDrawnIsNamedWhenTheBattleStops) {
    write("magic.gfx", pictureFile(10, 180, 9));  // sound, but too tall for its place
    test::StandardErrorCapture standardError;
    Script s = Script::from(Next::startBattle);
    ASSERT_EQ(s.core().fatalMessage, "Illegal function call");
    // The whole output is compared, so this also shows that start-up gave no warning: the file is
    // there, and the fault appears when it is drawn.
    EXPECT_EQ(standardError.text(), "dusk-keepers: Illegal function call: magic.gfx (in " +
                                        fs::current_path().string() + ")\n");
    bool shown = false;
    for (int row = 1; row <= 25; ++row)
        shown = shown || rowText(row).rfind("Illegal function call in Dusk.Keepers", 0) == 0;
    EXPECT_TRUE(shown) << "no \"Illegal function call in Dusk.Keepers\" on the screen";
}

TEST_F(PictureFiles, WithAllThreeFilesStartUpWritesNothing) {
    test::StandardErrorCapture standardError;
    Script s = Script::newGame();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.core().display.mode, 10) << "the map";
    EXPECT_EQ(standardError.text(), "");
}

TEST_F(PictureFiles, WithoutThemTheGameStillStartsOnTheMap) {
    for (const char* name : {"sword.gfx", "sheild.gfx", "magic.gfx"}) fs::remove(dir_ / name);
    test::StandardErrorCapture standardError;
    // Missing pictures stop a battle, not the start of the game, so the map must appear and the
    // program must go on running.
    Script s = Script::newGame();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.core().display.mode, 10) << "the map";
    EXPECT_EQ(s.game().playerRow, 2);
    // A part of the text is enough here. It shows that several missing files are named together in
    // one sentence, in place of one warning for each.
    EXPECT_NE(standardError.text().find("sword.gfx, sheild.gfx and magic.gfx are missing"),
              std::string::npos);
}

}  // namespace
