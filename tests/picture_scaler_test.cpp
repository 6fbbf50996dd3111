// The processor's one-pass enlargement into the window: every pixel of the
// 4:3 area is the linear sample of the whole-factor enlargement that the
// graphics card's path draws, the bars are black, and nothing outside the
// window's rows is touched.
#include "hosts/shared/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t untouched = 0xDEADBEEF;

struct ScaleCase {
    int frameWidth, frameHeight;
    int windowWidth, windowHeight;
};

std::vector<std::uint32_t> noiseFrame(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
    for (auto& pixel : frame) {
        seed = seed * 1664525u + 1013904223u;
        pixel = seed >> 8;  // 0x00RRGGBB
    }
    return frame;
}

// Where the centre of window pixel i falls in the enlargement, as two source
// pixels and the share of the second: what a linear filter samples.
struct Sample {
    int first, second;
    double share;
};
Sample sampleAt(int i, int source, int factor, int room) {
    const int enlarged = source * factor;
    const double u = std::clamp((i + 0.5) * enlarged / room - 0.5, 0.0, enlarged - 1.0);
    const int k = static_cast<int>(std::floor(u));
    return {k / factor, std::min(k + 1, enlarged - 1) / factor, u - k};
}

double channel(std::uint32_t pixel, int shift) {
    return static_cast<double>((pixel >> shift) & 0xFF);
}

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, EveryAreaPixelIsTheLinearSampleOfTheCrispEnlargement) {
    const ScaleCase& c = GetParam();
    const auto frame = noiseFrame(c.frameWidth, c.frameHeight, 7);
    const int stride = c.windowWidth + 5;  // rows further apart than the window is wide
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(stride) * c.windowHeight, untouched);
    WindowScaler scaler;
    scaler.scale(frame.data(), c.frameWidth, c.frameHeight,
                 {memory.data(), stride * 4, c.windowWidth, c.windowHeight}, true);

    const FrameLayout layout =
        layoutFrame(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
    const PixelRect& a = layout.area;
    int worst = 0;
    for (int y = 0; y < c.windowHeight; ++y) {
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t got = memory[static_cast<std::size_t>(y) * stride + x];
            if (x >= c.windowWidth) {
                ASSERT_EQ(got, untouched) << "beyond the row, x " << x << " y " << y;
                continue;
            }
            const bool inArea = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            if (!inArea) {
                ASSERT_EQ(got, 0u) << "a bar, x " << x << " y " << y;
                continue;
            }
            const Sample sx = sampleAt(x - a.x, c.frameWidth, layout.scaleX, a.width);
            const Sample sy = sampleAt(y - a.y, c.frameHeight, layout.scaleY, a.height);
            auto at = [&](int fx, int fy) {
                return frame[static_cast<std::size_t>(fy) * c.frameWidth + fx];
            };
            for (int shift : {0, 8, 16}) {
                const double top = channel(at(sx.first, sy.first), shift) * (1 - sx.share) +
                                   channel(at(sx.second, sy.first), shift) * sx.share;
                const double bottom = channel(at(sx.first, sy.second), shift) * (1 - sx.share) +
                                      channel(at(sx.second, sy.second), shift) * sx.share;
                const double want = top * (1 - sy.share) + bottom * sy.share;
                worst = std::max(
                    worst, static_cast<int>(std::lround(std::abs(channel(got, shift) - want))));
            }
            ASSERT_EQ(got >> 24, 0u) << "x " << x << " y " << y;
        }
    }
    // Weights in 256ths, rounded down twice: within two levels of the exact sample.
    EXPECT_LE(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Scaling,
    ::testing::Values(ScaleCase{320, 200, 1280, 960}, ScaleCase{640, 350, 1280, 960},
                      ScaleCase{720, 400, 1280, 960}, ScaleCase{640, 350, 1920, 1080},
                      ScaleCase{320, 200, 1280, 1024}, ScaleCase{320, 200, 800, 1000},
                      ScaleCase{720, 400, 640, 480}, ScaleCase{640, 350, 1366, 768},
                      ScaleCase{320, 200, 7, 5}, ScaleCase{320, 200, 1, 1},
                      // Large windows: whole factors 7, 8 and 12 for mode 13, 6 and 5
                      // (with smoothed columns) for the text modes; streamed rows.
                      ScaleCase{320, 200, 2240, 1680}, ScaleCase{320, 200, 2560, 1920},
                      ScaleCase{320, 200, 3840, 2880}, ScaleCase{640, 350, 3840, 2880},
                      ScaleCase{720, 400, 3840, 2880}, ScaleCase{320, 200, 3841, 2000}),
    [](const auto& info) {
        const ScaleCase& c = info.param;
        return std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight) + "_in_" +
               std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    });

// The widest registers this processor has and the plain loops: the same pixels.
TEST_P(Scaling, TheWideAndThePlainLoopsGiveTheSamePixels) {
    const ScaleCase& c = GetParam();
    const auto frame = noiseFrame(c.frameWidth, c.frameHeight, 11);
    std::vector<std::uint32_t> wide(static_cast<std::size_t>(c.windowWidth) * c.windowHeight, 1);
    std::vector<std::uint32_t> plain(wide.size(), 2);
    WindowScaler(false).scale(frame.data(), c.frameWidth, c.frameHeight,
                              {wide.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight},
                              true);
    WindowScaler(true).scale(frame.data(), c.frameWidth, c.frameHeight,
                             {plain.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight},
                             true);
    EXPECT_EQ(wide, plain);
}

// The page scales its frame in the canvas's byte order (red first, an opaque
// alpha in the top byte): every byte of a pixel, the top one included, must
// be scaled as the colours of 0x00RRGGBB are, whichever place it holds.
TEST_P(Scaling, EveryByteOfAPixelIsScaledAlike) {
    const ScaleCase& c = GetParam();
    const auto frame = noiseFrame(c.frameWidth, c.frameHeight, 5);
    const auto rotated = [](std::uint32_t pixel, int bits) {
        return (pixel << bits) | (pixel >> (32 - bits));
    };
    const std::size_t size = static_cast<std::size_t>(c.windowWidth) * c.windowHeight;
    for (const bool plain : {false, true}) {
        std::vector<std::uint32_t> once(size, 0);
        WindowScaler(plain).scale(frame.data(), c.frameWidth, c.frameHeight,
                                  {once.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight},
                                  true);
        for (const int bits : {8, 16, 24}) {
            std::vector<std::uint32_t> moved(frame.size());
            std::transform(frame.begin(), frame.end(), moved.begin(),
                           [&](std::uint32_t p) { return rotated(p, bits); });
            std::vector<std::uint32_t> got(size, 0);
            WindowScaler(plain).scale(
                moved.data(), c.frameWidth, c.frameHeight,
                {got.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight}, true);
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(got[i], rotated(once[i], bits))
                    << "pixel " << i << ", bytes moved up " << bits << " bits, plain " << plain;
        }
    }
}

TEST(Scaling, WholeFactorsGiveExactBlocksWhereNothingIsSmoothed) {
    // 320 x 200 in 1280 x 960: four columns a pixel exactly, 4.8 rows a pixel;
    // a row that samples inside one source row is that row, crisp.
    const auto frame = noiseFrame(320, 200, 3);
    std::vector<std::uint32_t> window(1280 * 960, untouched);
    WindowScaler scaler;
    scaler.scale(frame.data(), 320, 200, {window.data(), 1280 * 4, 1280, 960}, true);
    int crispRows = 0;
    for (int y = 0; y < 960; ++y) {
        const Sample s = sampleAt(y, 200, 4, 960);
        if (s.first != s.second && s.share > 0) continue;
        ++crispRows;
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(window[static_cast<std::size_t>(y) * 1280 + x],
                      frame[static_cast<std::size_t>(s.first) * 320 + x / 4])
                << x << "," << y;
    }
    EXPECT_GE(crispRows, 700) << "only the rows between two source rows are smoothed";
}

TEST(Scaling, OnlyTheBarsAreClearedAndOnlyWhenAsked) {
    const auto first = noiseFrame(640, 350, 1);
    const auto second = noiseFrame(640, 350, 2);
    std::vector<std::uint32_t> window(1920 * 1080, untouched);
    const PixelTarget target{window.data(), 1920 * 4, 1920, 1080};
    WindowScaler scaler;
    scaler.scale(first.data(), 640, 350, target, true);
    EXPECT_EQ(window[0], 0u);
    window[0] = untouched;  // a bar pixel: a later picture without clearing leaves it alone
    scaler.scale(second.data(), 640, 350, target, false);
    EXPECT_EQ(window[0], untouched);
    EXPECT_EQ(window[1919], 0u);
    std::vector<std::uint32_t> fresh(1920 * 1080, 0);
    scaler.scale(second.data(), 640, 350, {fresh.data(), 1920 * 4, 1920, 1080}, true);
    for (int y = 0; y < 1080; ++y)
        for (int x = 240; x < 1680; ++x)
            ASSERT_EQ(window[static_cast<std::size_t>(y) * 1920 + x],
                      fresh[static_cast<std::size_t>(y) * 1920 + x])
                << "the area is the new picture whole, x " << x << " y " << y;
}

}  // namespace
}  // namespace platform
