// Where each mode's frame lands in windows of every shape: the 4:3 area with
// its bars, and the whole factors of the crisp enlargement.
#include "hosts/shared/picture_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace hosts {
namespace {

struct LayoutCase {
    int windowWidth, windowHeight;
    int frameWidth, frameHeight;
    PixelRect area;
    int scaleX, scaleY;
};

TEST(WindowScaling, EachModeInWindowsOfEveryShape) {
    const LayoutCase cases[] = {
        // The opening window: exactly 4:3, no bars.
        {1280, 960, 320, 200, {0, 0, 1280, 960}, 4, 4},
        {1280, 960, 640, 350, {0, 0, 1280, 960}, 2, 2},
        {1280, 960, 720, 400, {0, 0, 1280, 960}, 1, 2},
        // A wide screen: bars left and right.
        {1920, 1080, 320, 200, {240, 0, 1440, 1080}, 4, 5},
        {1920, 1080, 640, 350, {240, 0, 1440, 1080}, 2, 3},
        {1920, 1080, 720, 400, {240, 0, 1440, 1080}, 2, 2},
        {2560, 1440, 720, 400, {320, 0, 1920, 1440}, 2, 3},
        {1366, 768, 640, 350, {171, 0, 1024, 768}, 1, 2},
        // A tall window: bars above and below.
        {800, 1000, 320, 200, {0, 200, 800, 600}, 2, 3},
        {800, 1000, 640, 350, {0, 200, 800, 600}, 1, 1},
        {800, 1000, 720, 400, {0, 200, 800, 600}, 1, 1},
        // Smaller than the frame: shown shrunk, never a factor of 0.
        {640, 480, 720, 400, {0, 0, 640, 480}, 1, 1},
        {100, 50, 320, 200, {16, 0, 67, 50}, 1, 1},
        {4, 3, 640, 350, {0, 0, 4, 3}, 1, 1},
        {1, 1, 320, 200, {0, 0, 1, 1}, 1, 1},
        // A minimised window has no area at all.
        {0, 0, 320, 200, {0, 0, 0, 0}, 1, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " showing "
                                        << c.frameWidth << "x" << c.frameHeight);
        const PictureLayout layout =
            layOutPicture(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
        EXPECT_EQ(layout.area, c.area);
        EXPECT_EQ(layout.scaleX, c.scaleX);
        EXPECT_EQ(layout.scaleY, c.scaleY);
        EXPECT_EQ(layout.scaledWidth, c.frameWidth * c.scaleX);
        EXPECT_EQ(layout.scaledHeight, c.frameHeight * c.scaleY);
    }
}

// Every window size: the area is 4:3 to the pixel, inside the window, touches
// two opposite edges and is centred between the others; the enlargement is
// the largest whole one that still fits in the area.
TEST(WindowScaling, AreaIsCentredFourByThreeForAnyWindow) {
    const int frames[][2] = {{320, 200}, {640, 350}, {720, 400}};
    for (int w = 1; w <= 2000; w += 37) {
        for (int h = 1; h <= 1500; h += 29) {
            const PixelRect a = displayArea(w, h);
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            ASSERT_GE(a.x, 0);
            ASSERT_GE(a.y, 0);
            ASSERT_LE(a.x + a.width, w);
            ASSERT_LE(a.y + a.height, h);
            ASSERT_TRUE(a.width == w || a.height == h);
            // 4:3 within the rounding of one pixel.
            ASSERT_LE(std::abs(a.width * 3 - a.height * 4), 4);
            ASSERT_LE(std::abs((w - a.width) - 2 * a.x), 1);
            ASSERT_LE(std::abs((h - a.height) - 2 * a.y), 1);
            for (const auto& f : frames) {
                const PictureLayout l = layOutPicture(w, h, f[0], f[1]);
                ASSERT_GE(l.scaleX, 1);
                ASSERT_GE(l.scaleY, 1);
                if (a.width >= f[0]) {
                    ASSERT_LE(l.scaledWidth, a.width);
                    ASSERT_GT(l.scaledWidth + f[0], a.width);
                }
                if (a.height >= f[1]) {
                    ASSERT_LE(l.scaledHeight, a.height);
                    ASSERT_GT(l.scaledHeight + f[1], a.height);
                }
            }
        }
    }
}

}  // namespace
}  // namespace hosts
