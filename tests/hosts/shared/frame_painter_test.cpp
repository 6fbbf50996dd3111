// The present that every host makes through the frame painter, without a
// window: whatever the pictures taken, the targets and what was lost between
// them, each paint leaves the target as the whole enlargement of the picture
// last taken (bars black), writes nothing outside the rows it names for the
// host to show, and never reads the display after the present.
#include "hosts/shared/frame_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/modes.h"
#include "tests/support/display_noise.h"

namespace hosts {
namespace {

using platform::DisplayState;
using platform::ModeGeometry;

constexpr std::uint32_t poison = 0xDEADBEEF;  // memory the painter has not written
constexpr int padding = 8;                    // pixels past each row's end, never written

// Host memory of its own pitch, poisoned.
struct Memory {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    void make(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w + padding) * static_cast<std::size_t>(h), poison);
    }
    PaintTarget target() { return {pixels.data(), (width + padding) * 4, width, height}; }
    const std::uint32_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * (width + padding);
    }
};

// Each 0x00RRGGBB word as the canvas's red, green, blue and alpha bytes.
std::uint32_t canvasPixel(std::uint32_t p) {
    return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

enum class Act {
    present,    // the host is handed the display and the painter takes it
    change,     // the game draws: `arg` a pixel row (mode 0: a text row), -1 the palette
    setMode,    // the game sets the mode `arg`
    paint,      // the host paints its target; `arg` what it is told to show
    forget,     // the target is lost or made anew where it was (poisoned as new)
    newMemory,  // the host paints into other memory of the same size from now on
    resize,     // the target made anew at the size `arg` x `arg2`, perhaps where it was
};
enum Shown { whole = 0, some = 1, nothing = 2, any = 3 };
struct Step {
    Act act;
    int arg = 0;
    int arg2 = 0;
};
struct PaintCase {
    const char* name;
    int mode;
    std::vector<Step> steps;
    PixelOrder order = PixelOrder::xrgb;
};

class FramePainterCases : public ::testing::Test {
protected:
    void run(const PaintCase& c) {
        order = c.order;
        painter = std::make_unique<FramePainter>(c.order);
        display = std::make_unique<DisplayState>();
        display->mode = c.mode;
        test::fillWithNoise(*display, 77, test::NoisePalette::filled);
        taken.reset();
        memories[0].make(1000, 700);  // bars left and right
        memories[1].make(1000, 700);
        current = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            act(c.steps[i]);
            if (HasFatalFailure()) return;
        }
    }

    void act(const Step& s) {
        Memory& m = memories[current];
        switch (s.act) {
            case Act::present:
                painter->take(platform::displayView(*display));
                taken = std::make_unique<DisplayState>(*display);
                break;
            case Act::change: draw(s.arg); break;
            case Act::setMode: display->mode = s.arg; break;
            case Act::forget:
                std::fill(m.pixels.begin(), m.pixels.end(), poison);
                painter->forgetTarget();
                break;
            case Act::newMemory: current = 1 - current; break;
            case Act::resize: m.make(s.arg, s.arg2); break;
            case Act::paint: paintAndCheck(static_cast<Shown>(s.arg)); break;
        }
    }

    void draw(int row) {
        const ModeGeometry& g = platform::modeGeometry(display->mode);
        if (row < 0) {
            display->palette[display->video[0]].red ^= 9;
            return;
        }
        // As the platform's drawing does, the row is marked as changed.
        const int pixelRows = display->mode == 0 ? g.cellHeight : 1;
        platform::markRowsChanged(*display, row * pixelRows, (row + 1) * pixelRows);
        switch (display->mode) {
            case 13: display->video[static_cast<std::size_t>(row) * g.width + 7] ^= 0x40; break;
            case 10: display->levels[static_cast<std::size_t>(row) * g.width + 300] ^= 1; break;
            default: display->cellAttributes[static_cast<std::size_t>(row) * g.columns()] ^= 0x11;
        }
    }

    // The whole enlargement of the picture last taken, bars black; all black
    // before the first.
    std::vector<std::uint32_t> expected(const PixelOrder order, int width, int height) const {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0u);
        if (taken == nullptr) {
            if (order == PixelOrder::canvas) std::fill(out.begin(), out.end(), 0xFF000000u);
            return out;
        }
        const ModeGeometry& g = platform::modeGeometry(taken->mode);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(g.pixels()));
        platform::convertFrame(*taken, picture.data(), g.width * 4, platform::Conversion::plain);
        if (order == PixelOrder::canvas)
            for (auto& p : picture) p = canvasPixel(p);
        PictureScaler(true).scale(picture.data(), g.width, g.height,
                                  {out.data(), width * 4, width, height}, true);
        return out;
    }

    void paintAndCheck(Shown shown) {
        Memory& m = memories[current];
        const std::vector<std::uint32_t> before = m.pixels;
        const bool held = painter->holds(m.target());
        const RowSpan rows = painter->paint(m.target());
        EXPECT_EQ(held, rows.count == 0) << "holds() says whether paint writes anything";
        switch (shown) {
            case whole:
                EXPECT_EQ(rows.first, 0);
                EXPECT_EQ(rows.count, m.height);
                break;
            case some:
                EXPECT_GT(rows.count, 0);
                EXPECT_LT(rows.count, m.height);
                break;
            case nothing: EXPECT_EQ(rows.count, 0); break;
            case any: break;
        }
        EXPECT_TRUE(painter->holds(m.target())) << "after a paint";
        const auto want = expected(order, m.width, m.height);
        for (int y = 0; y < m.height; ++y) {
            ASSERT_EQ(std::memcmp(m.row(y), want.data() + static_cast<std::size_t>(y) * m.width,
                                  static_cast<std::size_t>(m.width) * 4),
                      0)
                << "target row " << y << " is not the picture last taken";
            const bool told = y >= rows.first && y < rows.first + rows.count;
            if (!told) {
                ASSERT_EQ(std::memcmp(m.row(y), before.data() + (m.row(y) - m.pixels.data()),
                                      static_cast<std::size_t>(m.width) * 4),
                          0)
                    << "row " << y << " was written but the host is not told to show it";
            }
            for (int x = m.width; x < m.width + padding; ++x)
                ASSERT_EQ(m.row(y)[x], poison) << "written past the row's end, row " << y;
        }
    }

    std::unique_ptr<FramePainter> painter;
    std::unique_ptr<DisplayState> display;
    std::unique_ptr<DisplayState> taken;  // the display as last presented
    Memory memories[2];
    int current = 0;
    PixelOrder order = PixelOrder::xrgb;
};

TEST_F(FramePainterCases, EveryPaintLeavesThePictureLastTakenAndNamesTheRowsItWrote) {
    using A = Act;
    const PaintCase cases[] = {
        {"mode 10: a first picture, then one row, then the same picture",
         10,
         {{A::present},
          {A::paint, whole},
          {A::change, 14},
          {A::present},
          {A::paint, some},
          {A::present},
          {A::paint, nothing}}},
        {"mode 10: the first and the last row at once",
         10,
         {{A::present},
          {A::paint, whole},
          {A::change, 0},
          {A::change, 349},
          {A::present},
          {A::paint, any}}},
        {"mode 13: the last row, then the palette",
         13,
         {{A::present},
          {A::paint, whole},
          {A::change, 199},
          {A::present},
          {A::paint, some},
          {A::change, -1},
          {A::present},
          {A::paint, any}}},
        {"the text mode: one cell's colour",
         0,
         {{A::present}, {A::paint, whole}, {A::change, 12}, {A::present}, {A::paint, some}}},
        {"a new mode on the same target",
         10,
         {{A::present},
          {A::paint, whole},
          {A::setMode, 13},
          {A::present},
          {A::paint, whole},
          {A::setMode, 0},
          {A::present},
          {A::paint, whole}}},
        {"a surface that could not be locked: two pictures taken, one paint",
         10,
         {{A::present},
          {A::paint, whole},
          {A::change, 20},
          {A::present},
          {A::change, 300},
          {A::present},
          {A::paint, some}}},
        {"a surface that could not be locked, then lost",
         13,
         {{A::present},
          {A::paint, whole},
          {A::change, 20},
          {A::present},
          {A::forget},
          {A::change, 150},
          {A::present},
          {A::paint, whole}}},
        {"a late resize: taller, where the memory was, then wider",
         10,
         {{A::present},
          {A::paint, whole},
          {A::resize, 1000, 900},
          {A::paint, whole},
          {A::change, 40},
          {A::present},
          {A::resize, 1400, 900},
          {A::paint, whole}}},
        {"a smaller target after a picture it did not show",
         0,
         {{A::present},
          {A::paint, whole},
          {A::change, 3},
          {A::present},
          {A::resize, 640, 480},
          {A::paint, whole},
          {A::paint, nothing}}},
        {"other memory of the same size, its bars not black",
         10,
         {{A::present},
          {A::paint, whole},
          {A::newMemory},
          {A::paint, whole},
          {A::change, 60},
          {A::present},
          {A::paint, some},
          {A::newMemory},
          {A::paint, whole}}},
        {"the surface made anew at the same address, between two pictures",
         13,
         {{A::present},
          {A::paint, whole},
          {A::forget},
          {A::paint, whole},
          {A::change, 9},
          {A::present},
          {A::forget},
          {A::paint, whole}}},
        {"a redraw after the game drew again without presenting shows the last present",
         10,
         {{A::present},
          {A::paint, whole},
          {A::change, 100},
          {A::forget},
          {A::paint, whole},
          {A::present},
          {A::paint, some}}},
        {"nothing before the first picture: the target black, then the picture",
         10,
         {{A::paint, whole}, {A::paint, nothing}, {A::present}, {A::paint, whole}}},
        {"the canvas's byte order: a picture, a row, a redraw",
         13,
         {{A::present},
          {A::paint, whole},
          {A::change, 50},
          {A::present},
          {A::paint, some},
          {A::forget},
          {A::paint, whole}},
         PixelOrder::canvas},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
        if (HasFatalFailure()) return;
    }
}

// The frame the host may upload or hand on (the window's texture, the page's
// frame for its tests): the picture taken, at the mode's size, in the
// painter's byte order, untouched by what the game draws after the present.
TEST(FramePainter, KeepsItsOwnFrameOfThePictureTaken) {
    for (const PixelOrder order : {PixelOrder::xrgb, PixelOrder::canvas}) {
        auto display = std::make_unique<DisplayState>();
        display->mode = 13;
        test::fillWithNoise(*display, 5, test::NoisePalette::filled);
        FramePainter painter(order);
        EXPECT_FALSE(painter.hasPicture());
        painter.take(platform::displayView(*display));
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(platform::mode13.pixels()));
        platform::convertFrame(*display, picture.data(), platform::mode13.width * 4);
        if (order == PixelOrder::canvas)
            for (auto& p : picture) p = canvasPixel(p);
        display->video[123] ^= 0xFF;  // drawn after the present
        ASSERT_EQ(painter.width(), platform::mode13.width);
        ASSERT_EQ(painter.height(), platform::mode13.height);
        EXPECT_EQ(std::vector<std::uint32_t>(painter.frame(), painter.frame() + picture.size()),
                  picture);
    }
}

}  // namespace
}  // namespace hosts
