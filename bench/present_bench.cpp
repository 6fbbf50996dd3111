// What one present costs on the way to the window: the display turned into
// 32-bit pixels, those uploaded into the streaming texture, enlarged by whole
// factors with nearest neighbour, and smoothed into the 4:3 area of a
// 1280 x 960 window. Drawn with SDL's software renderer into a surface, so
// the figure is the processor's work, whatever graphics card a player has.
// Set against memset of the same window bytes, the least any present costs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "platform/render.h"
#include "platform/window_presenter.h"
#include "tests/support/virtual_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int windowWidth = 1280;
constexpr int windowHeight = 960;
constexpr std::size_t windowBytes = std::size_t{windowWidth} * windowHeight * 4;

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
double memsetSecondsPerWindow() {
    std::vector<unsigned char> pixels(windowBytes);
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

void presentMode(benchmark::State& state, int mode) {
    prepareDisplay(mode);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    const double memsetSeconds = memsetSecondsPerWindow();
    {
        platform::FramePresenter presenter(renderer);
        platform::RgbFrame frame;
        const platform::DisplayState& display = platform::core().display;
        std::int64_t frames = 0;
        const auto start = Clock::now();
        for (auto _ : state) {
            platform::renderFrame(display, frame);
            presenter.show(frame);
            benchmark::DoNotOptimize(surface->pixels);
            benchmark::ClobberMemory();
            ++frames;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.counters["memsetNs"] = memsetSeconds * 1e9;
        state.counters["timesMemset"] = took.count() / static_cast<double>(frames) / memsetSeconds;
        state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(windowBytes));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_PresentMode13(benchmark::State& state) {
    presentMode(state, 13);
}
void BM_PresentMode10(benchmark::State& state) {
    presentMode(state, 10);
}
void BM_PresentMode0(benchmark::State& state) {
    presentMode(state, 0);
}
BENCHMARK(BM_PresentMode13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentMode0)->Unit(benchmark::kMicrosecond);

// The part of a present that is the processor's on every renderer: the
// frame's pixels and their upload into the streaming texture. The enlargement
// and smoothing above are the graphics card's work on a hardware renderer.
void BM_RenderAndUploadMode10(benchmark::State& state) {
    prepareDisplay(10);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     platform::mode10Width, platform::mode10Height)
                 : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        platform::RgbFrame frame;
        for (auto _ : state) {
            platform::renderFrame(platform::core().display, frame);
            SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.width * 4);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() *
                                static_cast<std::int64_t>(frame.pixels.size() * 4));
    }
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderAndUploadMode10)->Unit(benchmark::kMicrosecond);

void BM_MemsetWindow(benchmark::State& state) {
    std::vector<unsigned char> pixels(windowBytes);
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++value & 0xFF, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(windowBytes));
}
BENCHMARK(BM_MemsetWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
