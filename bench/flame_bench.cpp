// One pass of the flame effect over the frame buffer. Most of its pixels are
// dark; the work that cannot be avoided is one draw of the generator for each
// lit pixel. So each pass is set beside that floor, measured in the same run:
// the generator's cost per draw times the draws the pass makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "battle/flame_effect.h"
#include "platform/core.h"
#include "platform/generator_step.h"
#include "platform/platform.h"
#include "tests/support/virtual_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mode 13 with no host: the fire ramp, the line the wall rises from, and two
// lit blocks where the hero and the enemy stand.
void prepareBattlePicture() {
    test::freshCore();
    platform::setScreenMode(13);
    game::loadFirePalette();
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    platform::drawLine(25, 76, 44, 100, 40, platform::Shape::filledBox);
    platform::drawLine(150, 82, 169, 100, 30, platform::Shape::filledBox);
}

// Nanoseconds for one draw of randomBelow(5) on a pass's generator: the best
// of several long chains, each draw depending on the one before, as in a pass.
double generatorNsPerDraw() {
    constexpr int draws = 1 << 20;
    double best = 1e9;
    std::uint32_t generator = 12345;
    for (int round = 0; round < 5; ++round) {
        int sum = 0;
        const auto start = Clock::now();
        for (int i = 0; i < draws; ++i) sum += platform::randomBelow(generator, 5);
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        benchmark::DoNotOptimize(sum);
        best = std::min(best, took.count() / draws);
    }
    return best;
}

// The draws one pass makes: the steps from the generator's state before it to after it.
int drawsOfOnePass(game::FlameRegion region) {
    prepareBattlePicture();
    std::uint32_t x = platform::core().random.x;
    game::flamePass(region);
    const std::uint32_t after = platform::core().random.x;
    int draws = 0;
    while (x != after && draws < (1 << 24)) {
        x = platform::nextRandomState(x);
        ++draws;
    }
    return draws;
}

// Each pass starts from the same picture, put back outside the timing.
void flamePasses(benchmark::State& state, game::FlameRegion region) {
    const int draws = drawsOfOnePass(region);
    const double floorNs = generatorNsPerDraw() * draws;
    prepareBattlePicture();
    auto& video = platform::core().display.video;
    const auto start = video;
    double passNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        video = start;
        state.ResumeTiming();
        const auto begin = Clock::now();
        game::flamePass(region);
        passNs += std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        benchmark::DoNotOptimize(video.data());
        benchmark::ClobberMemory();
    }
    const int pixels = (region.xStart - region.xEnd + 1) * (region.yStart - 60 + 1);
    state.counters["pixels"] = pixels;
    state.counters["draws"] = draws;
    state.counters["floorNs"] = floorNs;
    state.counters["timesFloor"] = passNs / static_cast<double>(state.iterations()) / floorNs;
}

void BM_FlamePassPowerUp(benchmark::State& state) {
    flamePasses(state, {150, 10, 100});
}
BENCHMARK(BM_FlamePassPowerUp);

void BM_FlamePassFireWall(benchmark::State& state) {
    flamePasses(state, {319, 50, 200});
}
BENCHMARK(BM_FlamePassFireWall);

}  // namespace
