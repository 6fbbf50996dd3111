// The pictures of the hot drawing loops, recorded. The flames, the melt's
// capture and put, and the conversion of every mode to 32-bit pixels are
// written for speed; these cases pin what they produce (the picture, the
// frame and the generator's state) to what the plain per-pixel versions
// produced, over many passes and many seeds. Beside each digest a plain
// reference loop, written here pixel by pixel, works the same picture, so that
// a failure says which pixel differs (and after which pass) before the digest
// says that something did.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "battle/flame_effect.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/platform.h"
#include "platform/seam/glyphs.h"
#include "platform/seam/palette.h"
#include "tests/support/random_oracle.h"

namespace {

using platform::core;

// 64-bit FNV-1a: any change of a byte or of their order changes it.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
    void add(std::uint32_t word) { add(&word, sizeof word); }
};

// The test's own numbers, apart from the game's generator.
struct Noise {
    std::uint64_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 16);
    }
    int below(int k) { return static_cast<int>(next() % static_cast<std::uint32_t>(k)); }
};

// The first pixel in which two pictures of `width` x `height` differ.
template <typename Pixel>
::testing::AssertionResult samePixels(const Pixel* got, const Pixel* want, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            if (got[i] != want[i]) {
                std::ostringstream what;
                what << "pixel (" << x << ", " << y << ") is 0x" << std::hex
                     << static_cast<std::uint64_t>(got[i]) << ", the plain loop's 0x"
                     << static_cast<std::uint64_t>(want[i]);
                return ::testing::AssertionFailure() << what.str();
            }
        }
    return ::testing::AssertionSuccess();
}

std::uint64_t pictureAndGenerator() {
    Digest d;
    d.add(core().display.video.data(), core().display.video.size());
    d.add(core().display.levels.data(), core().display.levels.size());
    d.add(core().random.x);
    return d.value;
}

// ---- Flames ----

struct FlameCase {
    std::string name;
    game::FlameRegion region;
    std::uint64_t seed;
    std::uint64_t digest;  // of the picture and the generator after the passes
};

void PrintTo(const FlameCase& c, std::ostream* os) {
    *os << c.name;
}

class FlameRecord : public ::testing::TestWithParam<FlameCase> {};

// The battle's picture as the flames meet it: the ground line, lit blocks
// where the figures stand, and scattered embers of every value.
void prepareFlames(std::uint64_t seed) {
    test::freshCore();
    platform::setScreenMode(13);
    game::loadFirePalette();
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    Noise noise{seed};
    for (int block = 0; block < 3; ++block) {
        const int x = noise.below(280), y = 60 + noise.below(120);
        platform::drawLine(x, y, x + noise.below(40), y + noise.below(20), noise.below(256),
                           platform::Shape::filledBox);
    }
    for (int ember = 0; ember < 400; ++ember)
        platform::pset(noise.below(320), 55 + noise.below(145), noise.below(256));
    platform::randomize(static_cast<double>(seed) * 0.37);
}

// One pass as the flames are described, pixel by pixel from the bottom row up
// and right to left: a lit pixel writes itself, 0 to 4 steps darker (the
// generator's next roll of 5), into the pixel above.
void plainFlamePass(std::vector<std::uint8_t>& video, std::uint32_t& generator,
                    game::FlameRegion region) {
    constexpr int width = platform::mode13.width;
    for (int y = region.yStart; y >= 60; --y)
        for (int x = region.xStart; x >= region.xEnd; --x) {
            const int lit = video[static_cast<std::size_t>(y * width + x)];
            if (lit == 0) continue;
            generator = test::oracle::nextState(generator);
            const int v = lit - test::oracle::rollOf(generator, 5);
            video[static_cast<std::size_t>((y - 1) * width + x)] =
                static_cast<std::uint8_t>(v < 0 ? 0 : v);
        }
}

TEST_P(FlameRecord, ManyPassesGiveTheRecordedPictureAndGenerator) {
    const FlameCase& c = GetParam();
    prepareFlames(c.seed);
    // The whole frame buffer: FireWall's flames rise from row 200, below the
    // picture but inside the buffer's 64 KiB.
    std::vector<std::uint8_t> plain(core().display.video.begin(), core().display.video.end());
    constexpr int bufferRows = platform::videoBytes / platform::mode13.width;
    std::uint32_t plainGenerator = core().random.x;
    for (int pass = 0; pass < 120; ++pass) {
        const std::uint64_t before = core().display.version;
        const auto picture = core().display.video;
        game::flamePass(c.region);
        if (core().display.video != picture) {
            ASSERT_NE(core().display.version, before) << "a pass that changed the picture is seen";
        }
        plainFlamePass(plain, plainGenerator, c.region);
        ASSERT_TRUE(samePixels(core().display.video.data(), plain.data(), platform::mode13.width,
                               bufferRows))
            << "after pass " << pass + 1;
        ASSERT_EQ(core().random.x, plainGenerator) << "the generator after pass " << pass + 1;
    }
    EXPECT_EQ(pictureAndGenerator(), c.digest) << std::hex << pictureAndGenerator();
}

INSTANTIATE_TEST_SUITE_P(
    Passes, FlameRecord,
    ::testing::Values(FlameCase{"power_up_1", {150, 10, 100}, 1, 0xf190692655d72274ull},
                      FlameCase{"power_up_2", {150, 10, 100}, 77, 0x18e382e46da71b10ull},
                      FlameCase{"power_up_3", {150, 10, 100}, 90210, 0x20f7475100502666ull},
                      FlameCase{"fire_wall_1", {319, 50, 200}, 1, 0x552e4f3e7688a5bull},
                      FlameCase{"fire_wall_2", {319, 50, 200}, 4242, 0x291b157c5f787d6dull},
                      FlameCase{"fire_wall_3", {319, 50, 200}, 31337, 0xdb8676177f7e1857ull},
                      FlameCase{"narrow_odd_edges", {203, 197, 67}, 5, 0xbf7214d36eec5e1ull},
                      FlameCase{"one_column", {0, 0, 199}, 6, 0x6d9cd99d469822deull}),
    [](const auto& info) { return info.param.name; });

TEST(FlameRecordDark, APassOverNothingLitChangesNothingAndDrawsNothing) {
    test::freshCore();
    platform::setScreenMode(13);
    platform::pset(10, 50, 9);  // above the region's last row: never read
    const auto video = core().display.video;
    const std::uint64_t version = core().display.version;
    const std::uint32_t generator = core().random.x;
    game::flamePass({319, 0, 199});
    EXPECT_EQ(core().display.video, video);
    EXPECT_EQ(core().display.version, version) << "nothing to show anew";
    EXPECT_EQ(core().random.x, generator);
}

// ---- The melt's capture and put, in both graphics modes and every action ----

struct MeltCase {
    std::string name;
    int mode;
    platform::PutAction action;
    std::uint64_t digest;
};

void PrintTo(const MeltCase& c, std::ostream* os) {
    *os << c.name;
}

class MeltRecord : public ::testing::TestWithParam<MeltCase> {};

TEST_P(MeltRecord, ManyPassesGiveTheRecordedPicture) {
    const MeltCase& c = GetParam();
    test::freshCore();
    platform::setScreenMode(c.mode);
    const int width = platform::modeGeometry(c.mode).width;
    const int height = platform::modeGeometry(c.mode).height;
    Noise noise{static_cast<std::uint64_t>(c.mode) * 1000 + static_cast<int>(c.action) + 1};
    platform::drawLine(1, 1, width, 50, 4, platform::Shape::filledBox);
    for (int dot = 0; dot < 3000; ++dot)
        platform::pset(noise.below(width), noise.below(height), noise.below(256));
    std::vector<std::uint8_t> store(4 + 64 * 64);
    // The picture as plain pixels, and the same get and put worked on it one
    // pixel at a time: the rectangle as it was, combined into the one below.
    std::uint8_t* const picture =
        c.mode == 13 ? core().display.video.data() : core().display.levels.data();
    const std::uint8_t mask = c.mode == 13 ? 0xFF : 0x03;
    std::vector<std::uint8_t> plain(picture, picture + width * height);
    for (int pass = 0; pass < 600; ++pass) {
        // Squares as the death screen picks them, and odd sizes up to the edges.
        platform::randomize(static_cast<double>(pass / 7) * 0.05);
        const int w = pass % 3 == 0 ? 49 : 1 + noise.below(64);
        const int h = pass % 3 == 0 ? 49 : 1 + noise.below(63);
        const int x = platform::randomBelow(width - w + 1);
        const int y = platform::randomBelow(height - h);
        platform::getImage(x + w - 1, y + h - 1, x, y, store);  // corners in either order
        platform::putImage(x, y + 1, store, c.action);

        const std::vector<std::uint8_t> taken = plain;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const std::uint8_t source =
                    taken[static_cast<std::size_t>((y + row) * width + x + col)];
                std::uint8_t& target =
                    plain[static_cast<std::size_t>((y + 1 + row) * width + x + col)];
                switch (c.action) {
                    case platform::PutAction::orPixels: target |= source; break;
                    case platform::PutAction::andPixels: target &= source; break;
                    case platform::PutAction::presetPixels: target = ~source & mask; break;
                    case platform::PutAction::psetPixels: target = source; break;
                    case platform::PutAction::xorPixels: target ^= source; break;
                }
            }
        ASSERT_TRUE(samePixels(picture, plain.data(), width, height)) << "after pass " << pass + 1;
    }
    EXPECT_EQ(pictureAndGenerator(), c.digest) << std::hex << pictureAndGenerator();
}

INSTANTIATE_TEST_SUITE_P(
    Passes, MeltRecord,
    ::testing::Values(
        MeltCase{"mode13_or", 13, platform::PutAction::orPixels, 0x12a4d286f35858e1ull},
        MeltCase{"mode13_and", 13, platform::PutAction::andPixels, 0x8322b16bfaa566e0ull},
        MeltCase{"mode13_preset", 13, platform::PutAction::presetPixels, 0xe389bca00e811ad8ull},
        MeltCase{"mode13_pset", 13, platform::PutAction::psetPixels, 0x9b692e4be0408857ull},
        MeltCase{"mode13_xor", 13, platform::PutAction::xorPixels, 0x825074e0948f5951ull},
        MeltCase{"mode10_or", 10, platform::PutAction::orPixels, 0x22fb74612fa1d71aull},
        MeltCase{"mode10_preset", 10, platform::PutAction::presetPixels, 0x296a20af14adecfeull},
        MeltCase{"mode10_xor", 10, platform::PutAction::xorPixels, 0x9f21bf4a9353ed88ull}),
    [](const auto& info) { return info.param.name; });

// An image may lie in the frame buffer itself: it is put pixel by pixel in
// order, each one reading what the earlier ones wrote.
TEST(MeltRecordOverlap, AnImageInsideThePictureReadsWhatItsEarlierPixelsWrote) {
    test::freshCore();
    platform::setScreenMode(13);
    auto& video = core().display.video;
    constexpr int width = 40;
    video[0] = (8 * width) & 0xFF;
    video[1] = (8 * width) >> 8;
    video[2] = 1;
    for (int i = 0; i < 200; ++i)
        video[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(i + 1);
    auto expected = video;
    for (int col = 0; col < width; ++col)  // to x = 10.., from byte 4..
        expected[static_cast<std::size_t>(10 + col)] ^= expected[static_cast<std::size_t>(4 + col)];
    platform::putImage(10, 0, std::span<const std::uint8_t>(video.data(), video.size()),
                       platform::PutAction::xorPixels);
    EXPECT_EQ(video, expected);
}

// ---- Frames in 32-bit pixels ----

struct FrameCase {
    std::string name;
    int mode;
    std::uint64_t seed;
    std::uint64_t digest;  // of width, height and every pixel
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameRecord : public ::testing::TestWithParam<FrameCase> {};

// The pixel at (x, y) of the frame, worked out alone: mode 13 through the
// palette's 6-bit levels, mode 10's levels as its four greys, mode 0's cell
// through its 9 x 16 glyph in the attribute's colours.
std::uint32_t plainPixel(const platform::DisplayState& d, int mode, int x, int y) {
    if (mode == 13) {
        const platform::Rgb6& c =
            d.palette[d.video[static_cast<std::size_t>(y * platform::mode13.width + x)]];
        auto eight = [](std::uint8_t six) { return (six & 63u) * 255u / 63u; };
        return (eight(c.red) << 16) | (eight(c.green) << 8) | eight(c.blue);
    }
    if (mode == 10)
        return platform::mode10LevelColour(
            d.levels[static_cast<std::size_t>(y * platform::mode10.width + x)] & 3);
    const auto cell = static_cast<std::size_t>((y / 16) * 80 + x / 9);
    const int attribute = d.cellAttributes[cell];
    const bool lit = platform::glyphs::vga9x16(d.cellChars[cell])[y % 16] & (0x100u >> (x % 9));
    return platform::textAttributeColour(lit ? attribute & 15 : (attribute >> 4) & 7);
}

// Every byte value in every buffer, not only those the drawing services
// leave: the conversion must not depend on them being tidy.
TEST_P(FrameRecord, EveryModeConvertsToTheRecordedFrame) {
    const FrameCase& c = GetParam();
    test::freshCore();
    platform::setScreenMode(c.mode);
    platform::DisplayState& d = core().display;
    Noise noise{c.seed};
    for (auto& byte : d.video) byte = static_cast<std::uint8_t>(noise.next());
    for (auto& level : d.levels) level = static_cast<std::uint8_t>(noise.next());
    for (auto& cell : d.cellChars) cell = static_cast<std::uint8_t>(noise.next());
    for (auto& attribute : d.cellAttributes) attribute = static_cast<std::uint8_t>(noise.next());
    for (auto& entry : d.palette)
        entry = {static_cast<std::uint8_t>(noise.below(256)),
                 static_cast<std::uint8_t>(noise.below(256)),
                 static_cast<std::uint8_t>(noise.below(256))};
    // The widest registers this processor has and the plain loops alike.
    for (const auto conversion : {platform::Conversion::fastest, platform::Conversion::plain}) {
        platform::RgbFrame frame;
        platform::renderFrame(d, frame, conversion);
        const platform::FrameSize size = platform::frameSize(c.mode);
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        std::vector<std::uint32_t> plain;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) plain.push_back(plainPixel(d, c.mode, x, y));
        EXPECT_TRUE(samePixels(frame.pixels.data(), plain.data(), size.width, size.height))
            << (conversion == platform::Conversion::plain ? "plain" : "fastest");
        Digest digest;
        digest.add(static_cast<std::uint32_t>(frame.width));
        digest.add(static_cast<std::uint32_t>(frame.height));
        digest.add(frame.pixels.data(), frame.pixels.size() * sizeof(std::uint32_t));
        EXPECT_EQ(digest.value, c.digest)
            << std::hex << digest.value
            << (conversion == platform::Conversion::plain ? " plain" : "");

        // Into memory whose rows are further apart (a texture's, a surface's):
        // the same rows, and nothing written between them.
        const int stride = size.width + 13;
        constexpr std::uint32_t untouched = 0xDEADBEEF;
        std::vector<std::uint32_t> padded(static_cast<std::size_t>(stride * size.height),
                                          untouched);
        platform::convertFrame(d, padded.data(), stride * 4, conversion);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < stride; ++x) {
                const std::uint32_t got = padded[static_cast<std::size_t>(y * stride + x)];
                const std::uint32_t want =
                    x < size.width ? frame.pixels[static_cast<std::size_t>(y * size.width + x)]
                                   : untouched;
                ASSERT_EQ(got, want) << "x " << x << " y " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameRecord,
                         ::testing::Values(FrameCase{"mode13_a", 13, 3, 0x9910a2ba94d0d5c4ull},
                                           FrameCase{"mode13_b", 13, 99, 0x965b3799f4602af7ull},
                                           FrameCase{"mode10_a", 10, 3, 0xf8d2433f5eeac44bull},
                                           FrameCase{"mode10_b", 10, 99, 0x74416d3550bc831bull},
                                           FrameCase{"mode0_a", 0, 3, 0xd0794a9b86a7a25aull},
                                           FrameCase{"mode0_b", 0, 99, 0xb255ed966b2f0137ull}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
