// The window's two paths, played on the window library's dummy driver, whose
// surface is plain memory. The surface path over frames that change in a few
// rows: only those rows are written and enlarged, and the surface then shows
// the new frame as a whole enlargement would, to the pixel. Either path, when
// it shows the picture again or makes it anew, shows the picture last
// presented, never what the game has drawn into the display since.
#include "hosts/window/window_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "hosts/shared/picture_scaler.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/modes.h"
#include "tests/support/display_noise.h"

namespace hosts::window {
namespace {

using platform::convertFrame;
using platform::DisplayState;
using platform::displayView;
using platform::ModeGeometry;
using platform::modeGeometry;

constexpr int windowWidth = 1280, windowHeight = 1024;

// The game drew into the display's memory: as the platform's drawing does,
// its rows are marked as changed (every row here; the painter finds which).
void drawn(DisplayState& d) {
    platform::markRowsChanged(d, 0, platform::tallestPicture);
}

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

    // The surface against the whole enlargement of the display's picture
    // (by default the display's own).
    void expectTheWholePicture(const char* what, const DisplayState* of = nullptr) {
        const DisplayState& shown = of != nullptr ? *of : *display;
        const ModeGeometry& g = modeGeometry(shown.mode);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(g.pixels()));
        convertFrame(shown, picture.data(), g.width * 4);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(windowWidth) * windowHeight);
        PictureScaler().scale(picture.data(), g.width, g.height,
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
    drawn(*display);
    presenter->show(displayView(*display));
    expectTheWholePicture("a band of rows");

    presenter->show(displayView(*display));
    expectTheWholePicture("the same frame again");

    // The first and the last row at once.
    display->levels[5] ^= 1;
    display->levels[display->levels.size() - 1] ^= 2;
    drawn(*display);
    presenter->show(displayView(*display));
    expectTheWholePicture("the top and the bottom row");

    // A new mode, then a row of it, then its palette.
    display->mode = 13;
    presenter->show(displayView(*display));
    expectTheWholePicture("a new mode");
    display->video[199 * 320 + 3] ^= 0x40;
    drawn(*display);
    presenter->show(displayView(*display));
    expectTheWholePicture("mode 13's last row");
    display->palette[display->video[0]].red ^= 9;
    presenter->show(displayView(*display));
    expectTheWholePicture("a new palette");

    // The text mode: one cell's colour.
    display->mode = 0;
    presenter->show(displayView(*display));
    display->cellAttributes[12 * 80 + 40] ^= 0x11;
    drawn(*display);
    presenter->show(displayView(*display));
    expectTheWholePicture("a text cell's colour");

    // Shown again after the window was uncovered.
    presenter->redraw();
    expectTheWholePicture("drawn again");
}

// The game goes on drawing after a present; the window shows that only at
// the next one. Shown again or made anew meanwhile, it shows the last present.
TEST_F(SurfacePresenter, ShowsAgainThePictureLastPresentedNotTheOneBeingDrawn) {
    display->mode = 13;
    test::fillWithNoise(*display, 3, test::NoisePalette::filled);
    presenter->show(displayView(*display));
    const auto presented = std::make_unique<DisplayState>(*display);
    for (int y = 40; y < 60; ++y) display->video[static_cast<std::size_t>(y) * 320 + 9] ^= 0x33;
    drawn(*display);
    display->palette[7].blue ^= 5;
    presenter->rebuild();
    expectTheWholePicture("made anew", presented.get());
    presenter->forgetSurface();
    presenter->redraw();
    expectTheWholePicture("drawn again on a new surface", presented.get());
    presenter->show(displayView(*display));
    expectTheWholePicture("the next present");
}

// The texture path on the window library's own renderer, which draws into
// the same plain memory.
class TexturePresenter : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 800, 600, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        display = std::make_unique<DisplayState>();
    }
    void TearDown() override {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::vector<std::uint32_t> output() {
        std::vector<std::uint32_t> pixels(800 * 600);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), 800 * 4),
            0)
            << SDL_GetError();
        return pixels;
    }
    // What a presenter that never saw a picture before shows of `d`.
    std::vector<std::uint32_t> shownFresh(const DisplayState& d) {
        FramePresenter fresh(window, renderer);
        fresh.setDrawableSize(800, 600);
        fresh.show(displayView(d));
        return output();
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DisplayState> display;
};

TEST_F(TexturePresenter, UploadsTheChangedRowsAndRebuildsFromThePictureLastPresented) {
    display->mode = 10;
    test::fillWithNoise(*display, 8, test::NoisePalette::untouched);
    FramePresenter presenter(window, renderer);
    ASSERT_EQ(presenter.path(), PresentPath::texture);
    presenter.setDrawableSize(800, 600);
    presenter.show(displayView(*display));
    for (int y = 100; y < 114; ++y) display->levels[static_cast<std::size_t>(y) * 640 + 50] ^= 2;
    drawn(*display);
    presenter.show(displayView(*display));
    const auto presented = output();
    EXPECT_EQ(presented, shownFresh(*display)) << "a band of rows uploaded";

    // The game draws on; the renderer loses its textures before the next present.
    for (int y = 200; y < 214; ++y) display->levels[static_cast<std::size_t>(y) * 640 + 5] ^= 1;
    drawn(*display);
    ASSERT_NE(shownFresh(*display), presented) << "the drawing shows";
    presenter.rebuild();
    EXPECT_EQ(output(), presented) << "made anew";
    presenter.show(displayView(*display));
    EXPECT_EQ(output(), shownFresh(*display)) << "the next present";
}

}  // namespace
}  // namespace hosts::window
