// The death screen: "*YOUR DEAD*" in red, the red band, and the melt that
// only ever spreads red downwards, paced so that the player sees it, before
// the program ends.
#include "screens/death_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/next.h"
#include "platform/internal/core.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "tests/game/battle_frames.h"
#include "tests/support/screen_reader.h"

namespace {

using battle_frames::Frame;

class DeathScreen : public ::testing::Test {
protected:
    // The enemy's turn runs the death screen and then ends the program.
    void run(const std::vector<std::pair<double, std::string>>& keys = {}) {
        end_ = battle_frames::runScreens(recorder_, game::Next::battleKeyWait, [&] {
            platform::setScreenMode(13);
            const double start = recorder_.now();
            for (const auto& [after, keyString] : keys) recorder_.keyAt(start + after, keyString);
            game::deathScreen();
            platform::endProgram();
        });
    }
    const std::vector<Frame>& frames() const { return recorder_.frames; }

    battle_frames::FrameRecorder recorder_;
    battle_frames::RunEnd end_;
};

TEST_F(DeathScreen, ShowsTheTextThenMeltsAndEndsWithoutAKey) {
    run();
    EXPECT_FALSE(end_.idle);
    EXPECT_EQ(end_.exitCode, 0);
    ASSERT_GE(frames().size(), 2u);

    // The text, red on black, for two seconds.
    battle_frames::showFrame(frames()[0]);
    EXPECT_EQ(rowText(10).substr(14, 11), "*YOUR DEAD*");
    EXPECT_EQ(cellColour(10, 15), 4);
    EXPECT_EQ(cellColour(10, 25), 4);
    int lit = 0;
    for (std::uint8_t p : frames()[0].picture) lit += p != 0;
    EXPECT_GT(lit, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inText = y >= 72 && y <= 79 && x >= 112 && x <= 199;
            if (!inText) {
                ASSERT_EQ(frames()[0].pixel(x, y), 0) << x << ", " << y;
            }
        }
    }
    EXPECT_NEAR(frames()[1].time - frames()[0].time, 2.0, 0.1);

    // The band covers x 1..319, y 1..50; the melt only adds to it.
    const Frame& first = frames()[1];
    for (int x = 1; x < 320; ++x)
        for (int y = 1; y <= 50; ++y) ASSERT_EQ(first.pixel(x, y), 4) << x << ", " << y;
}

TEST_F(DeathScreen, MeltOnlyGrowsRedDownwards) {
    run();
    ASSERT_GE(frames().size(), 3u);
    // From the first melt frame on: the band is drawn before it.
    for (std::size_t i = 2; i < frames().size(); ++i) {
        const Frame& before = frames()[i - 1];
        const Frame& after = frames()[i];
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int p = after.pixel(x, y);
                ASSERT_TRUE(p == 0 || p == 4) << "only black and red, frame " << i;
                if (before.pixel(x, y) == 4) {
                    ASSERT_EQ(p, 4) << "red never turns black, frame " << i;
                } else if (p == 4) {
                    // Red comes only from the pixel above, pushed down a step.
                    ASSERT_GT(y, 0);
                    ASSERT_EQ(after.pixel(x, y - 1), 4) << x << ", " << y << ", frame " << i;
                }
            }
        }
    }
    // Row 0 and column 0 were black and nothing above or beside them is red.
    const Frame& last = frames().back();
    for (int x = 0; x < 320; ++x) EXPECT_EQ(last.pixel(x, 0), 0);
    for (int y = 0; y < 200; ++y) EXPECT_EQ(last.pixel(0, y), 0);
    int below = 0;
    for (int y = 80; y < 200; ++y)
        for (int x = 0; x < 320; ++x) below += last.pixel(x, y) == 4;
    EXPECT_GT(below, 0) << "the text and band drip below the text";
}

TEST_F(DeathScreen, MeltReachesEveryColumnTheBandCovers) {
    run();
    // Squares 49 pixels wide start anywhere from x = 0 to 270, so together
    // they reach from column 1 (column 0 has no red to pass on) to 318. None
    // covers the band's last column, 319: it stays black below the band.
    const Frame& last = frames().back();
    for (int x = 1; x <= 318; ++x) {
        int red = 0;
        for (int y = 51; y < 200; ++y) red += last.pixel(x, y) == 4;
        EXPECT_GT(red, 0) << "no red below the band in column " << x;
    }
    for (int y = 51; y < 200; ++y) EXPECT_EQ(last.pixel(319, y), 0) << "column 319, y " << y;
}

// The melt lasts about three seconds whatever the display's refresh rate, and
// its last pass is shown and stays for a refresh before the program ends.
class MeltPace : public ::testing::TestWithParam<double> {};

TEST_P(MeltPace, LastsAboutThreeSecondsAndShowsItsLastPass) {
    const double rate = GetParam();
    battle_frames::FrameRecorder recorder(43200.0, rate);
    std::vector<std::uint8_t> finalPicture;
    double endedAt = -1;
    const battle_frames::RunEnd end =
        battle_frames::runScreens(recorder, game::Next::battleKeyWait, [&] {
            platform::setScreenMode(13);
            game::deathScreen();
            const auto& video = platform::core().display.video;
            finalPicture.assign(video.begin(), video.begin() + 64000);
            endedAt = recorder.now();
            platform::endProgram();
        });
    EXPECT_EQ(end.exitCode, 0);
    const std::vector<Frame>& frames = recorder.frames;
    ASSERT_GE(frames.size(), 3u);
    // Frame 0 is the text; frame 1 the band with the first passes.
    const double melt = frames.back().time - frames[1].time;
    EXPECT_GT(melt, 2.9) << "at " << rate << " Hz";
    EXPECT_LT(melt, 3.1) << "at " << rate << " Hz";
    // One frame per refresh while it melts.
    EXPECT_NEAR(static_cast<double>(frames.size() - 1), 3.0 * rate, 2.0) << "at " << rate << " Hz";
    EXPECT_TRUE(frames.back().picture == finalPicture) << "the last pass is shown";
    EXPECT_GE(endedAt - frames.back().time, 1.0 / rate - 1e-9) << "and stays for a refresh";
}

INSTANTIATE_TEST_SUITE_P(Displays, MeltPace, ::testing::Values(30.0, 60.0, 144.0, 240.0),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

// The pace only decides where the pauses fall: with the clock standing still
// (so that every reseed is the same) each display ends on the same picture.
TEST(MeltAtAnyPace, EveryDisplayDrawsTheSamePasses) {
    std::vector<std::vector<std::uint8_t>> finalPictures;
    for (double rate : {30.0, 60.0, 144.0, 240.0}) {
        battle_frames::FrameRecorder recorder(43200.0, rate, true);
        battle_frames::runScreens(recorder, game::Next::battleKeyWait, [&] {
            platform::setScreenMode(13);
            game::deathScreen();
            const auto& video = platform::core().display.video;
            finalPictures.emplace_back(video.begin(), video.begin() + 64000);
            platform::endProgram();
        });
    }
    ASSERT_EQ(finalPictures.size(), 4u);
    for (std::size_t i = 1; i < finalPictures.size(); ++i)
        EXPECT_TRUE(finalPictures[i] == finalPictures[0]) << "display " << i;
}

TEST_F(DeathScreen, KeyShortensTheTextWaitOnlyAndKeysDuringTheMeltAreIgnored) {
    run({{0.5, "x"}, {3.0, std::string(platform::key::escape)}, {3.5, "y"}});
    EXPECT_EQ(end_.exitCode, 0);
    EXPECT_NEAR(frames()[1].time - frames()[0].time, 0.5, 0.05);
    const double melt = frames().back().time - frames()[1].time;
    EXPECT_GT(melt, 2.9);
    EXPECT_LT(melt, 3.1);
}

}  // namespace
