// The platform's flame pass: every loop behind flamePass (the plain one, the
// one that tests 16 pixels at a time, the one that also makes 16 random
// numbers at once) gives the same pictures and leaves the generator in the
// same state, over many passes, for regions that end anywhere in a block and
// rows at the edges of the frame buffer; and rows outside it are refused.
#include "platform/flame_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/flame_kernels.h"
#include "platform/platform.h"
#include "platform/seam/cpu_features.h"
#include "tests/support/fatal_message.h"

namespace platform {

// The loops by name in the tests' messages.
void PrintTo(FlameKernel kernel, std::ostream* out) {
    switch (kernel) {
        case FlameKernel::plain: *out << "plain"; return;
        case FlameKernel::sixteenAtATime: *out << "sixteen at a time"; return;
        case FlameKernel::numbersSixteenAtATime: *out << "numbers sixteen at a time"; return;
    }
}

}  // namespace platform

namespace {

using platform::core;
using platform::FlameKernel;
using platform::FlameRows;

struct Picture {
    std::array<std::uint8_t, 65536> video;
    std::uint32_t generator;
    bool operator==(const Picture&) const = default;
};

// Embers of every value over the whole frame buffer, a third of it dark,
// and the same generator state for every loop.
void prepare(std::uint32_t seed) {
    test::freshCore();
    platform::setScreenMode(13);
    std::uint32_t noise = seed;
    for (auto& pixel : core().display.video) {
        noise = noise * 1664525u + 1013904223u;
        const std::uint32_t v = noise >> 24;
        pixel = static_cast<std::uint8_t>(v % 3 == 0 ? 0 : v);
    }
    core().random.x = seed & 0xFFFFFFu;
}

Picture passes(FlameRows rows, FlameKernel kernel, std::uint32_t seed) {
    prepare(seed);
    for (int pass = 0; pass < 40; ++pass) platform::flamePassWith(rows, kernel);
    return {core().display.video, core().random.x};
}

struct RowsCase {
    std::string name;
    FlameRows rows;
};

class FlameLoops : public ::testing::TestWithParam<RowsCase> {};

TEST_P(FlameLoops, EveryLoopGivesThePlainLoopsPicturesAndGenerator) {
    const FlameRows rows = GetParam().rows;
    for (const std::uint32_t seed : {1u, 4242u, 0xC0FFEEu}) {
        const Picture plain = passes(rows, FlameKernel::plain, seed);
        for (const FlameKernel kernel :
             {FlameKernel::sixteenAtATime, FlameKernel::numbersSixteenAtATime}) {
            if (!platform::flameKernelAvailable(kernel)) continue;
            const Picture got = passes(rows, kernel, seed);
            EXPECT_EQ(got.generator, plain.generator)
                << "loop " << static_cast<int>(kernel) << ", seed " << seed;
            for (std::size_t i = 0; i < got.video.size(); ++i)
                ASSERT_EQ(got.video[i], plain.video[i])
                    << "loop " << static_cast<int>(kernel) << ", seed " << seed << ", x " << i % 320
                    << " y " << i / 320;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, FlameLoops,
                         ::testing::Values(RowsCase{"power_up", {150, 10, 100, 60, 5}},
                                           RowsCase{"fire_wall", {319, 50, 200, 60, 5}},
                                           RowsCase{"whole_buffer_to_the_top", {319, 0, 203, 1, 5}},
                                           RowsCase{"left_edge_first_row", {9, 0, 5, 1, 5}},
                                           RowsCase{"one_column", {0, 0, 199, 60, 5}},
                                           RowsCase{"narrow_odd_edges", {203, 197, 67, 60, 5}},
                                           RowsCase{"seventeen_columns", {40, 24, 120, 30, 5}},
                                           RowsCase{"thirty_one_columns", {100, 70, 120, 40, 5}},
                                           RowsCase{"darkening_two", {319, 0, 199, 2, 2}},
                                           RowsCase{"darkening_256", {300, 3, 150, 10, 256}}),
                         [](const auto& info) { return info.param.name; });

// Long dark runs are passed over a run of 64 (or 32) bytes at a time: a run
// whose only lit pixel lies in any one of its blocks, at either end or inside
// it, must still be worked. In each case the lit pixels stand `offset` bytes
// left of the start of every 64-byte run of every row, all else dark.
TEST(FlameLoops, APixelLitAnywhereInALongDarkRunIsWorked) {
    const FlameRows rows{319, 0, 199, 100, 5};
    const auto passesOver = [&](int offset, FlameKernel kernel) {
        test::freshCore();
        platform::setScreenMode(13);
        for (int y = rows.yTop; y <= rows.yStart; ++y)
            for (int x = rows.xStart - offset; x >= rows.xEnd; x -= 64)
                core().display.video[static_cast<std::size_t>(320 * y + x)] = 40;
        core().random.x = 0x123456u;
        for (int pass = 0; pass < 3; ++pass) platform::flamePassWith(rows, kernel);
        return Picture{core().display.video, core().random.x};
    };
    for (int offset = 0; offset < 64; ++offset) {
        const Picture plain = passesOver(offset, FlameKernel::plain);
        for (const FlameKernel kernel :
             {FlameKernel::sixteenAtATime, FlameKernel::numbersSixteenAtATime}) {
            if (!platform::flameKernelAvailable(kernel)) continue;
            const Picture got = passesOver(offset, kernel);
            EXPECT_TRUE(got == plain) << ::testing::PrintToString(kernel) << ": lit in block "
                                      << offset / 16 << " of the run, " << offset << " bytes in";
        }
    }
}

// flamePass takes the widest loop the processor can run; each loop asks for
// all it is built with.
TEST(FlameLoops, TheWidestLoopTheProcessorRunsIsChosen) {
#if defined(__x86_64__)
    struct Case {
        const char* processor;
        platform::CpuFeatures features;
        FlameKernel widest;
    };
    const std::array<Case, 6> cases = {{
        {"none", {}, FlameKernel::plain},
        {"SSE2", {.sse2 = true}, FlameKernel::sixteenAtATime},
        {"SSE2, popcnt", {.sse2 = true, .popcnt = true}, FlameKernel::sixteenAtATime},
        {"SSE2, AVX2 without popcnt", {.sse2 = true, .avx2 = true}, FlameKernel::sixteenAtATime},
        {"SSE2, AVX2, popcnt",
         {.sse2 = true, .avx2 = true, .popcnt = true},
         FlameKernel::numbersSixteenAtATime},
        {"SSE2, AVX2, popcnt, AVX-512",
         {.sse2 = true, .avx2 = true, .popcnt = true, .avx512Vbmi = true},
         FlameKernel::numbersSixteenAtATime},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(platform::widestFlameKernel(c.features), c.widest) << c.processor;
    // This processor's choice is a loop it can run.
    EXPECT_TRUE(
        platform::flameKernelAvailable(platform::widestFlameKernel(platform::cpuFeatures())));
#else
    GTEST_SKIP() << "the wide loops are built for x86-64";
#endif
}

TEST(FlameRows, RowsOutsideTheFrameBufferAreRefused) {
    const std::array<FlameRows, 6> refused = {{{320, 0, 100, 60, 5},
                                               {319, -1, 100, 60, 5},
                                               {319, 0, 204, 60, 5},
                                               {319, 0, 100, 0, 5},
                                               {319, 0, 100, 60, 1},
                                               {319, 0, 100, 60, 257}}};
    for (const FlameRows& rows : refused) {
        test::freshCore();
        platform::setScreenMode(13);
        EXPECT_EQ(test::fatalMessageOf([&] { platform::flamePass(rows); }), "Illegal function call")
            << rows.xStart << " " << rows.xEnd << " " << rows.yStart << " " << rows.yTop << " "
            << rows.darkening;
    }
}

}  // namespace
