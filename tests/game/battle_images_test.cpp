// The battle images: eleven pixel tables of the given sizes and colours,
// plotted and captured at start-up into Images one pixel larger each way.
#include "game/battle_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "game/pixel_tables.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"

namespace {

using game::PixelTable;

struct ImageCase {
    const char* name;
    // A pointer to member, not to an Image, because the tests replace the whole game state and
    // read the image from the new one.
    game::Image game::GameState::*image;
    const PixelTable* table;
    int width, height;  // of the table; the Image is one larger each way
    std::set<int> colours;
};

// GoogleTest calls this to show the parameter, so a failure names the image instead of dumping the
// bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

// It stands before the table of cases because objects of one source file are initialised in order,
// and the cases copy this set.
const std::set<int> heroColours = {0, 1, 6, 7, 9, 14};

// In build order.
const ImageCase imageCases[] = {
    {"HeroGlow", &game::GameState::imgHeroGlow, &game::heroGlowTable, 19, 23, heroColours},
    {"HeroCheer", &game::GameState::imgHeroCheer, &game::heroCheerTable, 13, 24, heroColours},
    {"EnemyStrike",
     &game::GameState::imgEnemyStrike,
     &game::enemyStrikeTable,
     24,
     18,
     {0, 4, 7, 12, 14}},
    {"HeroUppercut", &game::GameState::imgHeroUppercut, &game::heroUppercutTable, 20, 18,
     heroColours},
    {"HeroKick", &game::GameState::imgHeroKick, &game::heroKickTable, 16, 18, heroColours},
    {"HeroSide", &game::GameState::imgHeroSide, &game::heroSideTable, 13, 18, heroColours},
    {"HeroFront", &game::GameState::imgHeroFront, &game::heroFrontTable, 13, 18, heroColours},
    {"Enemy", &game::GameState::imgEnemy, &game::enemyTable, 20, 18, {0, 4, 12}},
    {"HeroWindup", &game::GameState::imgHeroWindup, &game::heroWindupTable, 14, 18, heroColours},
    {"HeroPunch", &game::GameState::imgHeroPunch, &game::heroPunchTable, 20, 18, heroColours},
    {"Tree", &game::GameState::imgTree, &game::treeTable, 15, 15, {0, 2, 6, 160}},
};

class BattleImages : public ::testing::TestWithParam<ImageCase> {
protected:
    // The mode has to be set before the build, which plots the tables on the screen and captures
    // them from there. Each test gets a new core and an empty state, so no image is left over from
    // the case before.
    void SetUp() override {
        test::freshCore();
        game::state = game::GameState{};
        platform::setScreenMode(13);
        platform::cls();
        game::buildBattleImages();
    }
};

TEST_P(BattleImages, AreTheirTablesCapturedWithABlackTopRowAndLeftColumn) {
    const ImageCase& c = GetParam();
    const PixelTable& table = *c.table;
    // These are assertions that stop the test, since the loops below index the table and the image
    // by the sizes given in the case.
    ASSERT_EQ(table.width, c.width);
    ASSERT_EQ(table.height, c.height);
    ASSERT_EQ(table.values.size(), static_cast<std::size_t>(c.width * c.height));

    const game::Image& image = game::state.*c.image;
    const int w = c.width + 1;
    const int h = c.height + 1;
    // The storage is larger than the pixels need. For the 19 x 23 table it is 2 * (437 + 1) = 876
    // bytes, while the header and 20 x 24 pixels fill 484.
    ASSERT_EQ(image.size(), static_cast<std::size_t>(2 * (c.width * c.height + 1)))
        << "storage of w x h + 1 words";
    // The header holds two words, low byte first: the width in bits and the height in rows. A
    // table 19 wide gives 8 * 20 = 160.
    EXPECT_EQ(image[0] | (image[1] << 8), 8 * w);
    EXPECT_EQ(image[2] | (image[3] << 8), h);
    // Pixels begin after the four header bytes, and a row is w bytes long, one more than a row of
    // the table.
    auto pixel = [&](int x, int y) { return image[static_cast<std::size_t>(4 + y * w + x)]; };
    for (int x = 0; x < w; ++x) EXPECT_EQ(pixel(x, 0), 0) << "top row, x = " << x;
    for (int y = 0; y < h; ++y) EXPECT_EQ(pixel(0, y), 0) << "left column, y = " << y;
    std::set<int> used;
    for (int y = 1; y < h; ++y) {
        for (int x = 1; x < w; ++x) {
            // The image is shifted by one each way, so its pixel (1, 1) is the table's value 0.
            const int value = table.values[static_cast<std::size_t>((y - 1) * c.width + x - 1)];
            EXPECT_EQ(pixel(x, y), value) << "(" << x << ", " << y << ")";
            used.insert(value);
        }
    }
    // Comparing the sets works both ways: a stray colour fails, and so does an expected colour
    // that no pixel has.
    EXPECT_EQ(used, c.colours);
}

// A new game makes the images without the screen: the same bytes as the
// plotted capture above, and the screen, its mode and its version left as
// they were.
TEST_P(BattleImages, AreMadeStraightFromTheTablesAsTheyAreCaptured) {
    const ImageCase& c = GetParam();
    // The copy must be taken before the state is reset, which empties the image that SetUp
    // captured.
    const game::Image captured = game::state.*c.image;
    game::state = game::GameState{};
    // This pixel marks the screen. It is drawn before the version is read, so the version already
    // counts it and any later drawing shows.
    platform::pset(5, 5, 12);
    const std::uint64_t version = platform::core().display.version;
    game::makeBattleImages();
    EXPECT_EQ(game::state.*c.image, captured);
    EXPECT_EQ(platform::core().display.version, version) << "nothing drawn";
    EXPECT_EQ(platform::core().display.mode, 13);
    EXPECT_EQ(pixelAt(5, 5), 12);
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(All, BattleImages, ::testing::ValuesIn(imageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelTables, AreElevenInBuildOrderWith3494ValuesInAll) {
    // The loop indexes both lists by the length of one, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(game::battleImageTables.size(), std::size(imageCases));
    std::size_t values = 0;
    for (std::size_t i = 0; i < std::size(imageCases); ++i) {
        // Pointers are compared, not contents: each place in the list must be the very table that
        // the case names.
        EXPECT_EQ(game::battleImageTables[i], imageCases[i].table) << imageCases[i].name;
        values += game::battleImageTables[i]->values.size();
    }
    EXPECT_EQ(values, 3494u);
}

// A row as the game's tables write it: comma-separated, "00" for 0.
std::vector<int> quotedRow(std::string_view row) {
    std::vector<int> values;
    std::stringstream in{std::string(row)};
    // stoi skips the blank that opens a row and reads "00" as 0, so the rows can be quoted in the
    // tables' own spelling.
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::stoi(item));
    return values;
}

std::vector<int> tableRow(const PixelTable& table, int row) {
    // Rows count from 1: row 2 of a table 19 wide begins at value 19.
    const auto first = table.values.begin() + (row - 1) * table.width;
    return {first, first + table.width};
}

TEST(PixelTables, HoldTheTellingRowsExactly) {
    EXPECT_EQ(tableRow(game::heroGlowTable, 1),
              quotedRow(" 0,0,0,0,0,0,0,0,0,14,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(tableRow(game::heroGlowTable, 12),
              quotedRow(" 7,7,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,7,7"));
    EXPECT_EQ(tableRow(game::heroCheerTable, 1),
              quotedRow(" 00,14,00,00,00,00,14,00,00,00,00,14,00"));
    EXPECT_EQ(tableRow(game::enemyTable, 5),
              quotedRow(" 0,0,0,0,0,0,4,0,12,0,12,0,4,0,0,0,0,0,0,0"));
    EXPECT_EQ(tableRow(game::treeTable, 15), quotedRow(" 0,6,6,160,6,6,160,6,160,6,6,160,6,0,0"));
}

TEST(PixelTables, CheerIsTheFrontPoseUnderThreeSparkles) {
    const PixelTable& cheer = game::heroCheerTable;
    const PixelTable& front = game::heroFrontTable;
    // Rows of different width could not be equal. The heights differ on purpose: 6 sparkle rows
    // and the 18 of the front pose make the 24 of the cheer.
    ASSERT_EQ(cheer.width, front.width);
    for (int row = 1; row <= 6; ++row)
        for (int v : tableRow(cheer, row)) EXPECT_TRUE(v == 0 || v == 14) << "sparkle row " << row;
    for (int row = 1; row <= front.height; ++row)
        EXPECT_EQ(tableRow(cheer, row + 6), tableRow(front, row)) << "front row " << row;
}

TEST(BuildBattleImages, LeavesTheScreenClearedAndImagesPutOnePixelIn) {
    test::freshCore();
    game::state = game::GameState{};
    platform::setScreenMode(13);
    platform::pset(5, 5, 12);  // whatever was there is cleared with the last capture
    game::buildBattleImages();
    // An assertion, so that a screen left dirty is reported once and not up to 64000 times.
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(platform::core().display.video[i], 0) << i;

    game::drawTree();
    const PixelTable& tree = game::treeTable;
    // The tree's image goes to (200, 85). Its black row and column take that edge, so the table's
    // first value shows at (201, 86).
    for (int j = 0; j < tree.height; ++j)
        for (int i = 0; i < tree.width; ++i)
            EXPECT_EQ(pixelAt(201 + i, 86 + j),
                      tree.values[static_cast<std::size_t>(j * tree.width + i)]);
    // The edge is 16 pixels long each way: the table's 15 and the added one.
    for (int x = 200; x < 216; ++x) EXPECT_EQ(pixelAt(x, 85), 0);
    for (int y = 85; y < 101; ++y) EXPECT_EQ(pixelAt(200, y), 0);
}

}  // namespace
