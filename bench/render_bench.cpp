// Every present turns the display into 32-bit pixels. Each mode's frame is set
// against memset of the same output bytes, the least any conversion must cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// A busy picture in the given mode, with no host behind the display.
void prepareDisplay(int mode) {
    test::freshCore();
    platform::setScreenMode(mode);
    platform::DisplayState& d = platform::core().display;
    for (std::size_t i = 0; i < d.video.size(); ++i) d.video[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < d.levels.size(); ++i)
        d.levels[i] = static_cast<std::uint8_t>(i % 4);
    for (std::size_t i = 0; i < d.cellChars.size(); ++i) {
        d.cellChars[i] = static_cast<std::uint8_t>(32 + i % 200);
        d.cellAttributes[i] = static_cast<std::uint8_t>(i);
    }
}

void memsetFrame(platform::RgbFrame& frame, int value) {
    std::memset(frame.pixels.data(), value, frame.pixels.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
}

// Seconds for one memset of the frame's bytes: the best of several batches.
double memsetSecondsPerFrame(platform::RgbFrame& frame) {
    constexpr int batch = 500;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) memsetFrame(frame, i & 0xFF);
        const std::chrono::duration<double> took = Clock::now() - start;
        best = std::min(best, took.count() / batch);
    }
    return best;
}

void renderMode(benchmark::State& state, int mode) {
    prepareDisplay(mode);
    const platform::DisplayState& display = platform::core().display;
    platform::RgbFrame frame;
    platform::renderFrame(display, frame);  // sizes the frame once
    const double memsetSeconds = memsetSecondsPerFrame(frame);

    std::int64_t frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        platform::renderFrame(display, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
        ++frames;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    const auto bytes = static_cast<std::int64_t>(frame.pixels.size() * sizeof(std::uint32_t));
    state.counters["memsetNs"] = memsetSeconds * 1e9;
    state.counters["timesMemset"] = took.count() / static_cast<double>(frames) / memsetSeconds;
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_RenderMode13(benchmark::State& state) {
    renderMode(state, 13);
}
void BM_RenderMode10(benchmark::State& state) {
    renderMode(state, 10);
}
void BM_RenderMode0(benchmark::State& state) {
    renderMode(state, 0);
}
BENCHMARK(BM_RenderMode13);
BENCHMARK(BM_RenderMode10);
BENCHMARK(BM_RenderMode0);

}  // namespace
