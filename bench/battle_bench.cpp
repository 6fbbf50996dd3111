// The battle's drawing work with no host to show it: one frame of a strike
// (clear, ground, four images) and one pass of the death screen's melt, each
// set beside memset of the 64000 bytes of the mode-13 picture measured in the
// same run; the whole melt without its pacing beside 3000 such memsets, one
// for each of its passes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle/battle_drawing.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "screens/death_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds for one memset of the mode-13 picture: the best of several batches.
double memsetPictureNs() {
    std::vector<unsigned char> picture(64000);
    constexpr int batch = 2000;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            std::memset(picture.data(), i & 0xFF, picture.size());
            benchmark::DoNotOptimize(picture.data());
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        best = std::min(best, took.count() / batch);
    }
    return best;
}

// The benchmark's time per iteration against `times` memsets of the picture.
template <typename Body>
void againstMemset(benchmark::State& state, double times, Body body) {
    const double memsetNs = memsetPictureNs() * times;
    const auto start = Clock::now();
    for (auto _ : state) {
        body();
        benchmark::DoNotOptimize(platform::core().display.video.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    state.counters["memsetNs"] = memsetNs;
    state.counters["timesMemset"] =
        took.count() / static_cast<double>(state.iterations()) / memsetNs;
}

// Mode 13 with the battle images built and, in the sword's slot, a picture of
// the shipped sword's size, so that no file is read.
void prepareBattle() {
    test::freshCore();
    game::state = game::GameState{};
    platform::setScreenMode(13);
    game::buildBattleImages();
    constexpr int width = 12;
    constexpr int height = 34;
    auto& slot = platform::core().pictureBuffer;
    const std::size_t at = game::picSwordOffset;
    slot[at] = 8 * width;
    slot[at + 1] = 0;
    slot[at + 2] = height;
    slot[at + 3] = 0;
    for (std::size_t i = 0; i < width * height; ++i) slot[at + 4 + i] = (i % 3 == 0) ? 7 : 0;
}

// The first frame of the plain attack: the sword, the hero at rest, the enemy and the tree.
void BM_BattleFrame(benchmark::State& state) {
    prepareBattle();
    againstMemset(state, 1, [] {
        platform::cls();
        game::drawBattleGround();
        game::drawXor(163, 43, game::picSword());
        game::drawXor(25, 82, game::state.imgHeroSide);
        game::drawEnemy();
        game::drawTree();
    });
}
BENCHMARK(BM_BattleFrame);

// One melt pass: reseed, pick a square, capture it and OR it back a pixel lower.
void BM_MeltPass(benchmark::State& state) {
    prepareBattle();
    platform::drawLine(1, 1, 320, 50, 4, platform::Shape::filledBox);
    std::vector<std::uint8_t> meltStore(7002);
    againstMemset(state, 1, [&] {
        platform::randomize(platform::timerSeconds());
        const int meltX = platform::randomBelow(271);
        const int meltY = platform::randomBelow(150);
        platform::getImage(meltX, meltY, meltX + 48, meltY + 48, meltStore);
        platform::putImage(meltX, meltY + 1, meltStore, platform::PutAction::orPixels);
    });
}
BENCHMARK(BM_MeltPass);

// The whole death screen: text, band and 3000 passes; with no host its waits
// and the melt's pacing take no time.
void BM_WholeMelt(benchmark::State& state) {
    const double memsetNs = memsetPictureNs() * 3000;
    double meltNs = 0;
    for (auto _ : state) {
        // A new host for every melt, outside the timing: the virtual clock of
        // one would count hundreds of melts as a game that never waits.
        state.PauseTiming();
        prepareBattle();
        state.ResumeTiming();
        const auto start = Clock::now();
        game::deathScreen();
        meltNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        benchmark::DoNotOptimize(platform::core().display.video.data());
        benchmark::ClobberMemory();
    }
    state.counters["memsetNs"] = memsetNs;
    state.counters["timesMemset"] = meltNs / static_cast<double>(state.iterations()) / memsetNs;
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_WholeMelt)->Unit(benchmark::kMillisecond);

}  // namespace
