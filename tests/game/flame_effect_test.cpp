// The flame effect of Power up and FireWall: the fire ramp in the palette and
// the pass that smears lit pixels upward through the frame buffer.
#include "battle/flame_effect.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "game/battle_images.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"
#include "tests/game/battle_session.h"

namespace {

using platform::core;

class FlamePass : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshCore();
        platform::setScreenMode(13);
    }
    static int pixel(int x, int y) { return platform::peekVideo(320 * y + x); }
    static void light(int x, int y, int v) { platform::pokeVideo(320 * y + x, v); }
};

TEST_F(FlamePass, FirePaletteKeepsTheLowSixBitsOfEachComponent) {
    struct Entry {
        int index, red, green, blue;
    };
    const std::array<Entry, 8> entries = {{{0, 0, 0, 0},
                                           {10, 34, 21, 4},
                                           {15, 51, 31, 6},
                                           {18, 61, 38, 7},
                                           {19, 0, 40, 7},
                                           {30, 38, 63, 12},
                                           {31, 41, 1, 12},
                                           {63, 22, 5, 25}}};
    game::loadFirePalette();
    for (const Entry& e : entries) {
        const platform::Rgb6 got = core().display.palette[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(got.red, e.red) << "entry " << e.index;
        EXPECT_EQ(got.green, e.green) << "entry " << e.index;
        EXPECT_EQ(got.blue, e.blue) << "entry " << e.index;
    }
    // Only the ramp's 64 entries change.
    for (int i = 64; i < 256; ++i) {
        const platform::Rgb6 got = core().display.palette[static_cast<std::size_t>(i)];
        const platform::Rgb6 want = platform::defaultPalette()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
            << "entry " << i;
    }
}

TEST_F(FlamePass, ALitPixelSmearsUpwardDarkeningUpToFourStepsARow) {
    light(100, 100, 63);
    game::flamePass({150, 10, 100});
    int below = 63;
    int y = 99;
    for (; y >= 59 && below > 0; --y) {
        const int v = pixel(100, y);
        EXPECT_LE(v, below) << "y " << y;
        EXPECT_GE(v, below - 4) << "y " << y;
        below = v;
    }
    // Once it has gone out, nothing more is written above it.
    for (; y >= 0; --y) EXPECT_EQ(pixel(100, y), 0) << "y " << y;
    EXPECT_EQ(pixel(99, 99), 0);
    EXPECT_EQ(pixel(101, 99), 0);
}

TEST_F(FlamePass, AFlameThatGoesOutLeavesWhatLiesAboveIt) {
    light(100, 100, 1);  // 1 less 0..4 stops at 0, never below
    light(100, 98, 7);
    game::flamePass({150, 10, 100});
    EXPECT_LE(pixel(100, 99), 1);
    EXPECT_EQ(pixel(100, 98), 7);
}

TEST_F(FlamePass, DrawsOneRandomNumberForEveryLitPixelItReads) {
    light(30, 70, 40);
    light(140, 62, 9);
    const std::uint32_t before = core().random.x;
    game::flamePass({150, 10, 100});
    const std::uint32_t after = core().random.x;
    // Rows are only written above the row being read, so what a row holds now
    // is what the pass read there.
    int lit = 0;
    for (int y = 100; y >= 60; --y)
        for (int x = 150; x >= 10; --x) lit += pixel(x, y) != 0 ? 1 : 0;
    ASSERT_GT(lit, 2);
    core().random.x = before;
    for (int i = 0; i < lit; ++i) platform::rnd();
    EXPECT_EQ(core().random.x, after);
}

TEST_F(FlamePass, TheWallOfFireRisesFromTheLineInsideItsRegionOnly) {
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    game::flamePass({319, 50, 200});
    EXPECT_EQ(pixel(49, 100), 0);
    EXPECT_GE(pixel(50, 100), 11);
    EXPECT_GE(pixel(319, 100), 11);
    EXPECT_EQ(pixel(20, 100), 0);  // where the hero stands nothing burns
    // The row below the picture reads as 0: the bottom row gets nothing from it.
    for (int x = 50; x < 320; ++x) EXPECT_EQ(pixel(x, 199), 0) << "x " << x;
}

}  // namespace

namespace {

namespace key = platform::key;

// A lit pixel of an image, away from the grass it stands on: its offset.
std::pair<int, int> litPixel(const game::Image& image) {
    const int width = (image[0] | image[1] << 8) / 8;
    const int height = image[2] | image[3] << 8;
    for (int y = 0; y < height && y < 12; ++y)
        for (int x = 0; x < width; ++x)
            if (image[static_cast<std::size_t>(4 + y * width + x)] != 0) return {x, y};
    return {-1, -1};
}

TEST(FlameEffect, OnePassIsShownAtEveryDisplayRefresh) {
    test::Session b = test::battleWith(test::Hero{.level = 5, .mp = 10});
    test::Script& s = b.script;
    s.game().enemyHp = 500;
    s.press(key::up);
    s.type("3");
    // The uppercut hero stands left of the wall of fire and is toggled by
    // every pass: watch one of his pixels at every present.
    const auto [dx, dy] = litPixel(s.game().imgHeroUppercut);
    ASSERT_GE(dx, 0);
    b.log->watchX = 25 + dx;
    b.log->watchY = 82 + dy;
    const double enter = s.now();
    s.queueAfter(6.0, "x");
    s.press(key::enter);

    // The four poses take at most four seconds; the flames burn until the key.
    std::vector<test::ScreenLog::Shot> flames;
    for (const auto& shot : b.log->shots)
        if (shot.time > enter + 4.0 && shot.time <= enter + 6.0) flames.push_back(shot);
    ASSERT_GE(flames.size(), 100u);
    EXPECT_LE(flames.size(), 121u);
    for (std::size_t i = 1; i < flames.size(); ++i) {
        EXPECT_NEAR(flames[i].time - flames[i - 1].time, 1.0 / 60.0, 1e-6) << "present " << i;
        EXPECT_NE(flames[i].pixel == 0, flames[i - 1].pixel == 0)
            << "one pass, so one toggle, between presents " << i - 1 << " and " << i;
    }
}

// However long a present takes, the flames keep the display's pace: a present
// within a refresh leaves one pass per refresh, and one that ends past a
// refresh takes the next refresh, not the one after it. Waits that wake a
// little late do not add up from one refresh to the next.
struct PresentLength {
    double refreshes;        // how long one present takes, in refreshes
    int apart;               // refreshes from one present's start to the next
    double wakesLate = 0.0;  // seconds by which every timed wait overshoots
};

class FlamePace : public ::testing::TestWithParam<PresentLength> {};

TEST_P(FlamePace, PresentsStartOnTheNextRefreshAfterThePreviousEnds) {
    const double refresh = 1.0 / 60.0;
    test::VirtualHost::Options options;
    options.presentSeconds = GetParam().refreshes * refresh;
    options.wakesLate = GetParam().wakesLate;
    const auto host = test::freshCore(options);
    std::vector<double> starts;
    host->onPresent = [&](const platform::DisplayView&, double at) { starts.push_back(at); };
    host->keyAt(1.0, "x");
    platform::setScreenMode(13);
    game::buildBattleImages();
    game::flameEffect(game::fireWallFlames());
    ASSERT_GE(starts.size(), 10u);
    const double late = GetParam().wakesLate;
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], GetParam().apart * refresh, late + 1e-9)
            << "present " << i;
    EXPECT_NEAR(static_cast<double>(starts.size()), 60.0 / GetParam().apart, 1.0)
        << "presents in the second before the key";
}

INSTANTIATE_TEST_SUITE_P(Lengths, FlamePace,
                         ::testing::Values(PresentLength{0.0, 1}, PresentLength{0.3, 1},
                                           PresentLength{0.95, 1}, PresentLength{1.0, 1},
                                           PresentLength{1.5, 2}, PresentLength{2.2, 3},
                                           PresentLength{0.3, 1, 0.001}),
                         [](const auto& info) {
                             return "present_" +
                                    std::to_string(static_cast<int>(info.param.refreshes * 100)) +
                                    "_percent_of_a_refresh" +
                                    (info.param.wakesLate > 0 ? "_waits_late" : "");
                         });

}  // namespace
