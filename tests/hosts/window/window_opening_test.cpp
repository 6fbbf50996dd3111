// The window as the player first meets it, without a window: where it opens
// on desktops of every size, what it says when it cannot open, and its icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hosts/shared/hero_icon.h"
#include "hosts/window/window_messages.h"
#include "hosts/window/window_placement.h"

namespace hosts::window {
namespace {

// Each expected rectangle is the largest 4:3 window that fits inside the usable area less the
// frame, capped at 1280 x 960 and centred together with its frame. With 1366 x 728 and the 24 rows
// of frame, 704 rows are left: 704 / 3 rounds down to 234, so the window is 936 x 702. Sideways
// 1366 - 936 - 2 leaves 428, half of it is 214, and the left border makes x 215.
TEST(WindowOpening, FitsTheUsableAreaWithItsFrameAtMost1280By960) {
    // In order: left, right, top, bottom. The tall title bar is why y grows by 23 and not by 1: on
    // 1920 x 1080, (1080 - 960 - 24) / 2 + 23 = 71.
    const FrameExtents openbox{1, 1, 23, 1};
    struct Case {
        const char* name;
        PixelRect usable;
        FrameExtents frame;
        PixelRect window;
    };
    // Areas that don't start at 0,0 are here because the origin has to be added after centring.
    // The last row holds the lower limit: the window stays 320 x 240 even where it can't fit, and
    // its frame then starts at the area's corner.
    const Case cases[] = {
        {"1920 x 1080", {0, 0, 1920, 1080}, openbox, {320, 71, 1280, 960}},
        {"1280 x 1024 without a frame", {0, 0, 1280, 1024}, {}, {0, 32, 1280, 960}},
        {"1280 x 1024 with a title bar", {0, 0, 1280, 1024}, openbox, {2, 44, 1276, 957}},
        {"1366 x 768 with a panel of 40", {0, 0, 1366, 728}, openbox, {215, 24, 936, 702}},
        {"1366 x 768 with a panel on top", {0, 32, 1366, 736}, openbox, {209, 55, 948, 711}},
        {"a second monitor on the right", {1920, 0, 1280, 1024}, {}, {1920, 32, 1280, 960}},
        {"before the frame is known", {0, 0, 1280, 1024}, assumedFrame, {4, 49, 1272, 954}},
        {"a desktop smaller than any window", {0, 0, 300, 200}, openbox, {1, 23, 320, 240}},
    };
    for (const Case& c : cases) {
        const PixelRect w = openingWindow(c.usable, c.frame);
        EXPECT_EQ(w, c.window) << c.name << ": " << w.x << "," << w.y << " " << w.width << "x"
                               << w.height;
        // 4:3 exactly, so the picture's area is the whole window.
        EXPECT_EQ(w.width * 3, w.height * 4) << c.name;
        // With its frame on the usable area, wherever that area is big enough.
        if (c.usable.width >= 320 + c.frame.left + c.frame.right) {
            // Touching the edge is allowed. With the panel on top, 55 - 23 is exactly the area's y
            // of 32, and the frame ends at 55 + 711 + 1 = 767, within 768.
            EXPECT_GE(w.x - c.frame.left, c.usable.x) << c.name;
            EXPECT_GE(w.y - c.frame.top, c.usable.y) << c.name;
            EXPECT_LE(w.x + w.width + c.frame.right, c.usable.x + c.usable.width) << c.name;
            EXPECT_LE(w.y + w.height + c.frame.bottom, c.usable.y + c.usable.height) << c.name;
        }
    }
}

TEST(WindowOpening, AFailureLineNeverEndsOnAnEmptyReason) {
    // A reason from the library is quoted as it is and the third argument is dropped.
    EXPECT_EQ(failureLine("cannot open the window", "Couldn't find matching GLX visual",
                          "asked for a window of 1280 x 960"),
              "cannot open the window: Couldn't find matching GLX visual");
    // With an empty reason the third argument completes the sentence after "when", so callers must
    // word it as a phrase such as "asked for".
    EXPECT_EQ(failureLine("no window surface", "", "asked for the window's surface"),
              "no window surface: the window library gave no reason when asked for the "
              "window's surface");
}

TEST(WindowOpening, TheNoDisplayLineNamesBothWindowSystems) {
    struct Case {
        // Filled by position: DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER, the runtime folder, then
        // a socket handed over open. An empty string counts as not set, just as null does.
        DisplaySettings settings;
        const char* reason;
        // The part of the line that varies, with the reason after its colon. An empty reason must
        // leave no colon behind, and a missing runtime folder is told before the library's own
        // reason.
        const char* where;
    };
    const Case cases[] = {
        {{}, "", "(DISPLAY is not set, WAYLAND_DISPLAY is not set)"},
        {{":5", nullptr, nullptr},
         "No available video device",
         "(DISPLAY=:5, WAYLAND_DISPLAY is not set): No available video device"},
        {{"", "wayland-1", "wayland", "/run/user/1000"},
         "",
         "(DISPLAY is not set, WAYLAND_DISPLAY=wayland-1, SDL_VIDEODRIVER=wayland)"},
        // The socket's bare name, and no runtime folder to look for it in.
        {{nullptr, "nothere"},
         "x11,KMSDRM not available",
         "(DISPLAY is not set, WAYLAND_DISPLAY=nothere): XDG_RUNTIME_DIR is not set, so the "
         "runtime folder that holds the Wayland compositor's socket nothere is unknown; "
         "x11,KMSDRM not available"},
        {{nullptr, "wayland-0", nullptr, ""},
         "",
         "(DISPLAY is not set, WAYLAND_DISPLAY=wayland-0): XDG_RUNTIME_DIR is not set, so the "
         "runtime folder that holds the Wayland compositor's socket wayland-0 is unknown"},
        // A socket's full path, or one handed over open, needs no folder.
        {{nullptr, "/tmp/wayland-0"}, "", "(DISPLAY is not set, WAYLAND_DISPLAY=/tmp/wayland-0)"},
        {{nullptr, "wayland-0", nullptr, nullptr, "5"},
         "",
         "(DISPLAY is not set, WAYLAND_DISPLAY=wayland-0)"},
    };
    for (const Case& c : cases) {
        const std::string line = noDisplayLine(c.settings, c.reason);
        EXPECT_EQ(line, std::string("no display could be opened ") + c.where +
                            "; play it in a graphical session (a desktop, or ssh -X), where "
                            "DISPLAY names a running X display or WAYLAND_DISPLAY a Wayland "
                            "compositor");
    }
}

// The icon, read back: the hero's Ω in white on opaque black, with crisp
// square pixels, centred, filling about three quarters of its height.
TEST(WindowOpening, TheIconIsTheHerosGlyphCentred) {
    const int size = windowIconSize;
    const std::vector<std::uint32_t> icon = heroIcon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
    // An empty box turned inside out, so the first white pixel sets all four sides.
    int left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = icon[static_cast<std::size_t>(y * size + x)];
            ASSERT_EQ(p >> 24, 0xFFu) << "transparent at " << x << "," << y;
            if ((p & 0xFFFFFF) == 0) continue;
            // Anything neither black nor white would be a blended edge, which crisp pixels don't
            // have.
            EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "the icon is all black";
    // A centred box has sides that add up to size - 1: in 64 pixels, 8 and 55 make 63. The
    // tolerance of 1 is for an odd remainder, which can't be split evenly.
    EXPECT_NEAR(left + right, size - 1, 1);
    EXPECT_NEAR(top + bottom, size - 1, 1);
    EXPECT_GE(bottom - top + 1, size / 2);
    EXPECT_LE(bottom - top + 1, size * 3 / 4);
    // Sizes that are refused give an empty vector, so a caller must check for that before using
    // the pixels.
    EXPECT_TRUE(heroIcon(15).empty());
    EXPECT_TRUE(heroIcon(1025).empty());
}

}  // namespace
}  // namespace hosts::window
