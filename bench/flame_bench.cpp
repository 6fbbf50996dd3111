// The flames of a whole cast, as the game draws them: the screen cleared after
// the spell's wind-up, the fire ramp, the line the wall rises from, then pass
// after pass with the spell's two images toggled in XOR after each (and, for
// FireWall, its damage rolled), for five seconds of passes at 60 a second.
// Only the passes are timed. The work that cannot be avoided is one draw of
// the generator for each lit pixel a pass reads, so the passes are set beside
// that floor, measured in the same run: the generator's cost per draw times
// the draws the passes of the cast make.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "battle/battle_drawing.h"
#include "battle/flame_effect.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/flame_kernels.h"
#include "platform/internal/generator_step.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int passesPerCast = 300;  // five seconds at 60 presents a second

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

// The steps of the generator from one state to another.
int drawsBetween(std::uint32_t from, std::uint32_t to) {
    int draws = 0;
    while (from != to && draws < (1 << 24)) {
        from = platform::nextRandomState(from);
        ++draws;
    }
    return draws;
}

struct Cast {
    double passNs = 0;
    std::int64_t draws = 0;
};

// One whole cast on a fresh battle picture; the passes timed, their draws
// counted. The game's own pass, or the platform's pass with a loop of its
// choice (each spell's rows as the game gives them).
Cast castOnce(const game::FlameCast& spell, const platform::FlameKernel* kernel) {
    test::freshCore();
    platform::setScreenMode(13);
    game::buildBattleImages();
    platform::randomize(12345.0);
    platform::cls();
    game::loadFirePalette();
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    Cast cast;
    for (int pass = 0; pass < passesPerCast; ++pass) {
        const std::uint32_t before = platform::core().random.x;
        const auto begin = Clock::now();
        if (kernel == nullptr)
            game::flamePass(spell.region);
        else
            platform::flamePassWith(game::flameRowsOf(spell.region), *kernel);
        cast.passNs += std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        cast.draws += drawsBetween(before, platform::core().random.x);
        game::drawXor(spell.first.x, spell.first.y, *spell.first.image);
        game::drawXor(spell.second.x, spell.second.y, *spell.second.image);
        if (spell.rollFireWallDamage)
            platform::store(game::state.fireWallDamage, platform::randomBelow(75) + 15);
    }
    benchmark::DoNotOptimize(platform::core().display.video.data());
    return cast;
}

void flameCast(benchmark::State& state, game::FlameCast (*spell)(),
               const platform::FlameKernel* kernel = nullptr) {
    if (kernel != nullptr && !platform::flameKernelAvailable(*kernel)) {
        state.SkipWithError("this processor lacks the loop");
        return;
    }
    const double nsPerDraw = generatorNsPerDraw();
    double passNs = 0;
    std::int64_t draws = 0;
    for (auto _ : state) {
        const Cast cast = castOnce(spell(), kernel);
        passNs += cast.passNs;
        draws += cast.draws;
    }
    const double passes = static_cast<double>(state.iterations()) * passesPerCast;
    state.counters["passNs"] = passNs / passes;
    state.counters["draws"] = static_cast<double>(draws) / passes;
    state.counters["floorNs"] = nsPerDraw * static_cast<double>(draws) / passes;
    state.counters["timesFloor"] = passNs / (nsPerDraw * static_cast<double>(draws));
}

void BM_FlameCastPowerUp(benchmark::State& state) {
    flameCast(state, game::powerUpFlames);
}
BENCHMARK(BM_FlameCastPowerUp)->Unit(benchmark::kMillisecond);

void BM_FlameCastFireWall(benchmark::State& state) {
    flameCast(state, game::fireWallFlames);
}
BENCHMARK(BM_FlameCastFireWall)->Unit(benchmark::kMillisecond);

// The same casts with each of the platform's loops, the widest one first.
constexpr platform::FlameKernel sixteen = platform::FlameKernel::sixteenAtATime;
constexpr platform::FlameKernel plainLoop = platform::FlameKernel::plain;
void BM_FlameLoopSixteenAtATimePowerUp(benchmark::State& state) {
    flameCast(state, game::powerUpFlames, &sixteen);
}
void BM_FlameLoopSixteenAtATimeFireWall(benchmark::State& state) {
    flameCast(state, game::fireWallFlames, &sixteen);
}
void BM_FlameLoopPlainPowerUp(benchmark::State& state) {
    flameCast(state, game::powerUpFlames, &plainLoop);
}
void BM_FlameLoopPlainFireWall(benchmark::State& state) {
    flameCast(state, game::fireWallFlames, &plainLoop);
}
BENCHMARK(BM_FlameLoopSixteenAtATimePowerUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlameLoopSixteenAtATimeFireWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlameLoopPlainPowerUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlameLoopPlainFireWall)->Unit(benchmark::kMillisecond);

}  // namespace
