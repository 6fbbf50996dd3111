// The battle's drawing work with no host to show it: one frame of a strike
// (clear, ground, four images), one pass of the death screen's melt and the
// whole melt without its pacing, set beside memset of the 64000 bytes of the
// mode-13 picture in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle/battle_drawing.h"
#include "game/battle_images.h"
#include "game/game_state.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "screens/death_screen.h"
#include "tests/support/virtual_host.h"

namespace {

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
    for (auto _ : state) {
        platform::cls();
        game::drawBattleGround();
        game::drawXor(163, 43, game::picSword());
        game::drawXor(25, 82, game::state.imgHeroSide);
        game::drawEnemy();
        game::drawTree();
        benchmark::DoNotOptimize(platform::core().display.video.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrame);

// One melt pass: reseed, pick a square, capture it and OR it back a pixel lower.
void BM_MeltPass(benchmark::State& state) {
    prepareBattle();
    platform::drawLine(1, 1, 320, 50, 4, platform::Shape::filledBox);
    std::vector<std::uint8_t> meltStore(7002);
    for (auto _ : state) {
        platform::randomize(platform::timerSeconds());
        const int meltX = platform::randomBelow(271);
        const int meltY = platform::randomBelow(150);
        platform::getImage(meltX, meltY, meltX + 48, meltY + 48, meltStore);
        platform::putImage(meltX, meltY + 1, meltStore, platform::PutAction::orPixels);
        benchmark::DoNotOptimize(platform::core().display.video.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MeltPass);

// The whole death screen: text, band and 3000 passes; with no host its waits
// and the melt's pacing take no time.
void BM_WholeMelt(benchmark::State& state) {
    prepareBattle();
    for (auto _ : state) {
        game::deathScreen();
        benchmark::DoNotOptimize(platform::core().display.video.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_WholeMelt)->Unit(benchmark::kMillisecond);

void BM_MemsetMode13PictureBeside(benchmark::State& state) {
    std::vector<unsigned char> picture(64000);
    int value = 0;
    for (auto _ : state) {
        std::memset(picture.data(), value++ & 0xFF, picture.size());
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetMode13PictureBeside);

}  // namespace
