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
#include <string>
#include <vector>

#include "platform/modes.h"

namespace hosts {
namespace {

using platform::mode10;
using platform::mode13;
using platform::textMode;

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

// Noise in runs of one to four equal rows, as a picture has them (a text row's
// blank pixel rows, a wall), which the scaler widens once.
std::vector<std::uint32_t> rowRunsFrame(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> frame = noiseFrame(width, height, seed);
    for (int y = 1; y < height; ++y)
        if ((y * 7 + y / 5) % 4 != 0)
            std::copy_n(frame.begin() + (y - 1) * width, width, frame.begin() + y * width);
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

// `frame` scaled into a window of the case's size: every pixel of the area is
// the linear sample of the crisp enlargement, the bars are black and nothing
// beyond the window's rows is touched.
void expectTheLinearSample(const ScaleCase& c, const std::vector<std::uint32_t>& frame) {
    const int stride = c.windowWidth + 5;  // rows further apart than the window is wide
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(stride) * c.windowHeight, untouched);
    PictureScaler scaler;
    scaler.scale(frame.data(), c.frameWidth, c.frameHeight,
                 {memory.data(), stride * 4, c.windowWidth, c.windowHeight}, true);

    const PictureLayout layout =
        layOutPicture(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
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

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, EveryAreaPixelIsTheLinearSampleOfTheCrispEnlargement) {
    const ScaleCase& c = GetParam();
    for (const bool runs : {false, true}) {
        SCOPED_TRACE(runs ? "rows in runs of equal rows" : "every row its own");
        const auto frame = runs ? rowRunsFrame(c.frameWidth, c.frameHeight, 7)
                                : noiseFrame(c.frameWidth, c.frameHeight, 7);
        expectTheLinearSample(c, frame);
        if (HasFatalFailure()) return;
    }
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
    PictureScaler(false).scale(frame.data(), c.frameWidth, c.frameHeight,
                               {wide.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight},
                               true);
    PictureScaler(true).scale(frame.data(), c.frameWidth, c.frameHeight,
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
        PictureScaler(plain).scale(frame.data(), c.frameWidth, c.frameHeight,
                                   {once.data(), c.windowWidth * 4, c.windowWidth, c.windowHeight},
                                   true);
        for (const int bits : {8, 16, 24}) {
            std::vector<std::uint32_t> moved(frame.size());
            std::transform(frame.begin(), frame.end(), moved.begin(),
                           [&](std::uint32_t p) { return rotated(p, bits); });
            std::vector<std::uint32_t> got(size, 0);
            PictureScaler(plain).scale(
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
    PictureScaler scaler;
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
    PictureScaler scaler;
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

// ---- Only the rows a change reaches ----

struct BandCase {
    const char* name;
    int frameWidth, frameHeight;
    int windowWidth, windowHeight;
};

// Each mode's size, in windows whose area takes whole factors across (the
// columns plain copies: 320 in 1280, 640 in 1280, 320 in 2560) and others
// (720 in 1280 and in 1920, 640 in 1366, a tiny window), all with smoothed rows.
const BandCase bandCases[] = {
    {"mode13_in_1280x960", mode13.width, mode13.height, 1280, 960},
    {"mode10_in_1280x1024", mode10.width, mode10.height, 1280, 1024},
    {"text_in_1280x960", textMode.width, textMode.height, 1280, 960},
    {"mode10_in_1366x768", mode10.width, mode10.height, 1366, 768},
    {"mode13_in_2560x1920", mode13.width, mode13.height, 2560, 1920},
    {"text_in_1920x1440", textMode.width, textMode.height, 1920, 1440},
    {"mode13_in_640x480", mode13.width, mode13.height, 640, 480},
    {"mode10_in_7x5", mode10.width, mode10.height, 7, 5},
};

// Source rows first to last (both included), as a frame of `height` rows
// changes: at the top, at the bottom, in the middle, one row, all, none, and
// bands that reach past the frame's edges.
struct Band {
    const char* name;
    int first, last;
};
std::vector<Band> bandsOf(int height) {
    return {{"top rows", 0, 13},
            {"bottom rows", height - 14, height - 1},
            {"middle rows", height / 2 - 7, height / 2 + 6},
            {"the first row", 0, 0},
            {"the last row", height - 1, height - 1},
            {"one middle row", height / 3, height / 3},
            {"two rows", height / 3, height / 3 + 1},
            {"all rows", 0, height - 1},
            {"no row", 9, 8},
            {"past the top", -5, 2},
            {"past the bottom", height - 2, height + 10}};
}

TEST(ScalingRows, TheChangedRowsOverTheLastEnlargementGiveTheWholeNewOne) {
    for (const BandCase& c : bandCases) {
        const int stride = c.windowWidth + 3;  // rows further apart than the window is wide
        const std::size_t size = static_cast<std::size_t>(stride) * c.windowHeight;
        const PixelRect area =
            layOutPicture(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight).area;
        const auto before = noiseFrame(c.frameWidth, c.frameHeight, 21);
        const auto other = noiseFrame(c.frameWidth, c.frameHeight, 22);
        for (const bool plain : {false, true}) {
            for (const Band& band : bandsOf(c.frameHeight)) {
                SCOPED_TRACE(std::string(c.name) + ", " + band.name + (plain ? ", plain" : ""));
                auto after = before;
                for (int row = std::max(band.first, 0);
                     row <= std::min(band.last, c.frameHeight - 1); ++row)
                    std::copy_n(other.begin() + row * c.frameWidth, c.frameWidth,
                                after.begin() + row * c.frameWidth);

                std::vector<std::uint32_t> shown(size, untouched);
                const PixelTarget target{shown.data(), stride * 4, c.windowWidth, c.windowHeight};
                PictureScaler scaler(plain);
                scaler.scale(before.data(), c.frameWidth, c.frameHeight, target, true);
                const auto previous = shown;
                const RowSpan span = scaler.scaleRows(after.data(), c.frameWidth, c.frameHeight,
                                                      target, band.first, band.last);

                std::vector<std::uint32_t> whole(size, untouched);
                PictureScaler(plain).scale(
                    after.data(), c.frameWidth, c.frameHeight,
                    {whole.data(), stride * 4, c.windowWidth, c.windowHeight}, true);
                ASSERT_EQ(shown, whole) << "not the new frame's enlargement";

                // What lies outside the span is what was there: a page that
                // puts only the span shows the new frame whole.
                ASSERT_GE(span.first, area.y);
                ASSERT_LE(span.first + span.count, area.y + area.height);
                for (int y = 0; y < c.windowHeight; ++y) {
                    if (y >= span.first && y < span.first + span.count) continue;
                    const auto row = static_cast<std::ptrdiff_t>(y) * stride;
                    ASSERT_TRUE(std::equal(shown.begin() + row, shown.begin() + row + stride,
                                           previous.begin() + row))
                        << "row " << y << " changed outside the span " << span.first << "+"
                        << span.count;
                }

                // And the span is no more than the band's rows reach: their
                // share of the area, and a blended row at either end.
                const int rows = std::max(
                    0, std::min(band.last, c.frameHeight - 1) - std::max(band.first, 0) + 1);
                const int reach = (rows * area.height + c.frameHeight - 1) / c.frameHeight + 2;
                EXPECT_LE(span.count, std::min(reach, area.height));
                if (rows == 0) {
                    EXPECT_EQ(span.count, 0);
                }
                if (rows == c.frameHeight) {
                    EXPECT_EQ(span.count, area.height);
                }
            }
        }
    }
}

TEST(ScalingRows, NewSizesWriteTheWholeArea) {
    // The scaler last drew the map; a battle's frame (another size) comes
    // with one changed row: none of the target was drawn at these sizes.
    const auto map = noiseFrame(mode10.width, mode10.height, 1);
    const auto battle = noiseFrame(mode13.width, mode13.height, 2);
    std::vector<std::uint32_t> shown(1280 * 1024, untouched);
    const PixelTarget target{shown.data(), 1280 * 4, 1280, 1024};
    PictureScaler scaler;
    scaler.scale(map.data(), mode10.width, mode10.height, target, true);
    const RowSpan span = scaler.scaleRows(battle.data(), mode13.width, mode13.height, target, 5, 5);
    EXPECT_EQ(span.first, 32);
    EXPECT_EQ(span.count, 960);
    std::vector<std::uint32_t> whole(shown.size(), untouched);
    PictureScaler().scale(battle.data(), mode13.width, mode13.height,
                          {whole.data(), 1280 * 4, 1280, 1024}, true);
    EXPECT_EQ(shown, whole);

    // Back to the map (the sizes before, whose taps the scaler may keep):
    // new sizes for the target all the same, the map's whole enlargement.
    const RowSpan back = scaler.scaleRows(map.data(), mode10.width, mode10.height, target, 5, 5);
    EXPECT_EQ(back.count, 960);
    std::vector<std::uint32_t> wholeMap(shown.size(), untouched);
    PictureScaler().scale(map.data(), mode10.width, mode10.height,
                          {wholeMap.data(), 1280 * 4, 1280, 1024}, true);
    EXPECT_EQ(shown, wholeMap);

    // A window of another size is new sizes too.
    std::vector<std::uint32_t> larger(1920 * 1440, 0);
    const RowSpan again = scaler.scaleRows(battle.data(), mode13.width, mode13.height,
                                           {larger.data(), 1920 * 4, 1920, 1440}, 5, 5);
    EXPECT_EQ(again.first, 0);
    EXPECT_EQ(again.count, 1440);
    // And each of three sizes in turn is drawn by its own taps.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(scaler.scaleRows(battle.data(), mode13.width, mode13.height, target, 5, 5).count,
                  960);
        EXPECT_EQ(shown, whole);
        EXPECT_EQ(scaler.scaleRows(map.data(), mode10.width, mode10.height, target, 5, 5).count,
                  960);
        EXPECT_EQ(shown, wholeMap);
    }
}

}  // namespace
}  // namespace hosts
