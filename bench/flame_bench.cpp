// One pass of the flame effect reads and writes the frame buffer pixel by
// pixel through the platform. Its cost is set beside the plainest full-frame
// work there is: memset of the 64000 bytes of the mode-13 picture.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle/flame_effect.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "tests/support/virtual_host.h"

namespace {

constexpr std::size_t pictureBytes = 320 * 200;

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

// Each pass starts from the same picture, put back outside the timing.
void flamePasses(benchmark::State& state, game::FlameRegion region) {
    prepareBattlePicture();
    auto& video = platform::core().display.video;
    const auto start = video;
    for (auto _ : state) {
        state.PauseTiming();
        video = start;
        state.ResumeTiming();
        game::flamePass(region);
        benchmark::DoNotOptimize(video.data());
        benchmark::ClobberMemory();
    }
    const int pixels = (region.xStart - region.xEnd + 1) * (region.yStart - 60 + 1);
    state.counters["pixels"] = pixels;
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_FlamePassPowerUp(benchmark::State& state) {
    flamePasses(state, {150, 10, 100});
}
BENCHMARK(BM_FlamePassPowerUp);

void BM_FlamePassFireWall(benchmark::State& state) {
    flamePasses(state, {319, 50, 200});
}
BENCHMARK(BM_FlamePassFireWall);

void BM_MemsetMode13Picture(benchmark::State& state) {
    std::vector<unsigned char> picture(pictureBytes);
    int value = 0;
    for (auto _ : state) {
        std::memset(picture.data(), ++value & 0xFF, picture.size());
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pictureBytes));
}
BENCHMARK(BM_MemsetMode13Picture);

}  // namespace
