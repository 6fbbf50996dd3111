// What one present costs on the path the window takes on a machine whose
// OpenGL is a software rasterizer (a virtual X server, most virtual machines):
// the display turned into 32-bit pixels and enlarged by the game's one-pass
// scaler into a 1280 x 960 window surface. Set against memset of the same
// window bytes, the least any present of that window costs. What the window
// system then does with the surface is measured by tools/measure_window.sh,
// beside a bare window doing the same. Beside it, the present as the hosts
// make it, through the frame painter: a step on the map (a text row of
// pixels), a new palette (every row) and the same picture again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "hosts/shared/frame_painter.h"
#include "hosts/shared/picture_scaler.h"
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
        d.levels[i] = static_cast<std::uint8_t>((i / 3) % 4);
    for (std::size_t i = 0; i < d.cellChars.size(); ++i) {
        d.cellChars[i] = static_cast<std::uint8_t>(32 + i % 200);
        d.cellAttributes[i] = static_cast<std::uint8_t>(i);
    }
}

// Seconds for one memset of the window's bytes: the best of several batches,
// so a stray interruption does not flatter the ratio.
double memsetSecondsPerWindow(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    constexpr int batch = 100;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            std::memset(pixels.data(), i & 0xFF, pixels.size());
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        best = std::min(best, took.count() / batch);
    }
    return best;
}

void presentMode(benchmark::State& state, int mode, int width, int height) {
    prepareDisplay(mode);
    const double memsetSeconds = memsetSecondsPerWindow(width, height);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(width) * height);
    const hosts::PixelTarget target{surface.data(), width * 4, width, height};
    const platform::DisplayView view = platform::displayView(platform::core().display);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(view.width) * view.height);
    hosts::PictureScaler scaler;
    scaler.scale(frame.data(), view.width, view.height, target, true);  // the bars, once
    std::int64_t frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        view.writePixels(frame.data(), view.width * 4);
        scaler.scale(frame.data(), view.width, view.height, target, false);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
        ++frames;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.counters["memsetNs"] = memsetSeconds * 1e9;
    state.counters["timesMemset"] = took.count() / static_cast<double>(frames) / memsetSeconds;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(width) * height * 4);
}

// What changes between two presents.
enum class Change { mapStep, palette, nothing };

void change(platform::DisplayState& d, Change what, std::int64_t frame) {
    switch (what) {
        case Change::mapStep:
            // Marked as the platform's printing marks the rows it changes.
            platform::markRowsChanged(d, 14, 28);
            for (int y = 14; y < 28; ++y)
                d.levels[static_cast<std::size_t>(y) * 640 + 17 + frame % 2] ^= 3;
            break;
        case Change::palette: d.palette[static_cast<std::size_t>(frame % 256)].red ^= 1; break;
        case Change::nothing: break;
    }
}

void paintMode(benchmark::State& state, int mode, Change what) {
    constexpr int width = 1280, height = 960;
    prepareDisplay(mode);
    const double memsetSeconds = memsetSecondsPerWindow(width, height);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(width) * height);
    const hosts::PixelTarget target{surface.data(), width * 4, width, height};
    platform::DisplayState& d = platform::core().display;
    hosts::FramePainter painter;
    painter.take(platform::displayView(d));
    painter.paint(target);
    std::int64_t frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        change(d, what, frames);
        painter.take(platform::displayView(d));
        benchmark::DoNotOptimize(painter.paint(target));
        benchmark::ClobberMemory();
        ++frames;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.counters["memsetNs"] = memsetSeconds * 1e9;
    state.counters["timesMemset"] = took.count() / static_cast<double>(frames) / memsetSeconds;
}

void BM_PaintMapStep(benchmark::State& state) {
    paintMode(state, 10, Change::mapStep);
}
void BM_PaintNewPalette(benchmark::State& state) {
    paintMode(state, 13, Change::palette);
}
void BM_PaintSamePicture(benchmark::State& state) {
    paintMode(state, 10, Change::nothing);
}
BENCHMARK(BM_PaintMapStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintNewPalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSamePicture)->Unit(benchmark::kMicrosecond);

// The opening window, exactly 4:3, and a wide full screen with bars.
void BM_PresentMode13(benchmark::State& state) {
    presentMode(state, 13, 1280, 960);
}
void BM_PresentMode10(benchmark::State& state) {
    presentMode(state, 10, 1280, 960);
}
void BM_PresentMode0(benchmark::State& state) {
    presentMode(state, 0, 1280, 960);
}
void BM_PresentMode10FullHd(benchmark::State& state) {
    presentMode(state, 10, 1920, 1080);
}
// The large windows: whole factors 8 and 12 for mode 13, 6 and 5 for the
// text modes at 3840 x 2880.
void BM_PresentMode13At2560(benchmark::State& state) {
    presentMode(state, 13, 2560, 1920);
}
void BM_PresentMode13At3840(benchmark::State& state) {
    presentMode(state, 13, 3840, 2880);
}
void BM_PresentMode10At3840(benchmark::State& state) {
    presentMode(state, 10, 3840, 2880);
}
void BM_PresentMode0At3840(benchmark::State& state) {
    presentMode(state, 0, 3840, 2880);
}
BENCHMARK(BM_PresentMode13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode13At2560)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode13At3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode10At3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode0At3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode10FullHd)->Unit(benchmark::kMicrosecond);

}  // namespace
