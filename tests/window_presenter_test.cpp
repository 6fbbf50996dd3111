// The window's surface path over frames that change in a few rows: only those
// rows are written and enlarged, and the surface then shows the new frame as
// a whole enlargement would, to the pixel. Played on the window library's
// dummy driver, whose surface is plain memory.
#include "hosts/window/window_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "hosts/shared/picture_scaler.h"
#include "platform/core.h"
#include "platform/modes.h"
#include "platform/render.h"
#include "tests/support/display_noise.h"

namespace platform {
namespace {

constexpr int windowWidth = 1280, windowHeight = 1024;

class SurfacePresenter : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, windowWidth, windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        presenter = std::make_unique<FramePresenter>(window, nullptr);
        presenter->setDrawableSize(windowWidth, windowHeight);
        display = std::make_unique<DisplayState>();
    }
    void TearDown() override {
        presenter.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The surface against the whole enlargement of the display's picture.
    void expectTheWholePicture(const char* what) {
        const ModeGeometry& g = modeGeometry(display->mode);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(g.pixels()));
        convertFrame(*display, picture.data(), g.width * 4);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(windowWidth) * windowHeight);
        WindowScaler().scale(picture.data(), g.width, g.height,
                             {expected.data(), windowWidth * 4, windowWidth, windowHeight}, true);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);
        for (int y = 0; y < windowHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            ASSERT_EQ(std::memcmp(row, expected.data() + y * windowWidth, windowWidth * 4), 0)
                << what << ": window row " << y;
        }
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<FramePresenter> presenter;
    std::unique_ptr<DisplayState> display;
};

TEST_F(SurfacePresenter, EveryFrameShowsWholeWhateverRowsItChanged) {
    display->mode = 10;
    test::fillWithNoise(*display, 1, test::NoisePalette::untouched);
    presenter->show(displayView(*display));
    expectTheWholePicture("the first frame");

    // A step on the map: one text row's pixels.
    for (int y = 14; y < 28; ++y) display->levels[static_cast<std::size_t>(y) * 640 + 17] ^= 3;
    presenter->show(displayView(*display));
    expectTheWholePicture("a band of rows");

    presenter->show(displayView(*display));
    expectTheWholePicture("the same frame again");

    // The first and the last row at once.
    display->levels[5] ^= 1;
    display->levels[display->levels.size() - 1] ^= 2;
    presenter->show(displayView(*display));
    expectTheWholePicture("the top and the bottom row");

    // A new mode, then a row of it, then its palette.
    display->mode = 13;
    presenter->show(displayView(*display));
    expectTheWholePicture("a new mode");
    display->video[199 * 320 + 3] ^= 0x40;
    presenter->show(displayView(*display));
    expectTheWholePicture("mode 13's last row");
    display->palette[display->video[0]].red ^= 9;
    presenter->show(displayView(*display));
    expectTheWholePicture("a new palette");

    // The text mode: one cell's colour.
    display->mode = 0;
    presenter->show(displayView(*display));
    display->cellAttributes[12 * 80 + 40] ^= 0x11;
    presenter->show(displayView(*display));
    expectTheWholePicture("a text cell's colour");

    // Shown again after the window was uncovered.
    presenter->redraw();
    expectTheWholePicture("drawn again");
}

}  // namespace
}  // namespace platform
