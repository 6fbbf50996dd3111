// The map screen is repainted whole before every key. Its cost is set against
// the plainest way to fill a mode-10 frame: memset of the same 640 x 350 bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "explore/map_screen.h"
#include "game/game_state.h"
#include "game/map_rows.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t frameBytes = 640 * 350;

using Clock = std::chrono::steady_clock;

// The map screen of a new game, with no host behind the display.
void prepareNewGameMap() {
    test::freshCore();
    platform::setScreenMode(10);
    game::state = game::GameState{};
    game::fillMapGrid(game::state.mapGrid);
    game::state.playerRow = 2;
    game::state.playerCol = 2;
    game::state.keys = 1;
    game::state.hp = 10;
    game::state.mp = 5;
    game::state.tp = 5;
    game::state.level = 1;
}

void memsetFrame(std::vector<unsigned char>& frame, int value) {
    std::memset(frame.data(), value, frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
}

// Seconds for one memset of a frame: the best of several batches, so a
// stray interruption does not flatter the ratio.
double memsetSecondsPerFrame() {
    std::vector<unsigned char> frame(frameBytes);
    constexpr int batch = 2000;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) memsetFrame(frame, i & 3);
        std::chrono::duration<double> took = Clock::now() - start;
        best = std::min(best, took.count() / batch);
    }
    return best;
}

void BM_DrawMapScreen(benchmark::State& state) {
    prepareNewGameMap();
    const double memsetSeconds = memsetSecondsPerFrame();
    std::int64_t frames = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        game::drawMapScreen();
        benchmark::DoNotOptimize(platform::core().display.levels.data());
        ++frames;
    }
    std::chrono::duration<double> took = Clock::now() - start;
    state.counters["memsetNs"] = memsetSeconds * 1e9;
    state.counters["timesMemset"] = took.count() / static_cast<double>(frames) / memsetSeconds;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frameBytes));
}
BENCHMARK(BM_DrawMapScreen);

}  // namespace
