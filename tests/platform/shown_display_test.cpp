// The rows of a new picture that differ from the one a host last showed,
// found in the display's memory: every changed pixel lies in them, and the
// picture before with only those rows written anew is the new picture.
#include "platform/seam/shown_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/flame_rows.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/modes.h"
#include "platform/platform.h"
#include "tests/support/changed_rows.h"
#include "tests/support/display_noise.h"

namespace platform {
namespace {

std::unique_ptr<DisplayState> noiseDisplay(int mode) {
    auto d = std::make_unique<DisplayState>();
    d->mode = mode;
    test::fillWithNoise(*d, 12345, test::NoisePalette::filled);
    return d;
}

std::vector<std::uint32_t> pictureOf(const DisplayState& d) {
    const ModeGeometry& g = modeGeometry(d.mode);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(g.pixels()));
    convertFrame(d, pixels.data(), g.width * 4, Conversion::plain);
    return pixels;
}

// One changed byte: in which record row (a pixel row, or a text row of
// cells), at which column, and for mode 0 whether the colour changes
// rather than the character.
struct Change {
    int row, column;
    bool colour = false;
};
struct ChangeCase {
    const char* name;
    int mode;
    std::vector<Change> changes;
};

// Written as the platform's drawing writes: its rows marked as changed.
void apply(DisplayState& d, const Change& c) {
    const ModeGeometry& g = modeGeometry(d.mode);
    const auto cell = static_cast<std::size_t>(c.row * g.columns() + c.column);
    const auto pixel = static_cast<std::size_t>(c.row * g.width + c.column);
    const int pixelRows = d.mode == 0 ? g.cellHeight : 1;
    markRowsChanged(d, c.row * pixelRows, (c.row + 1) * pixelRows);
    switch (d.mode) {
        case 13: d.video[pixel] ^= 0x5A; break;
        case 10: d.levels[pixel] ^= 1; break;
        default: (c.colour ? d.cellAttributes : d.cellChars)[cell] ^= 0x21; break;
    }
}

TEST(ShownDisplay, FindsTheRowsThatChangedAndOnlyThose) {
    const int mapBottom = mode10.height - 1, battleBottom = mode13.height - 1;
    const ChangeCase cases[] = {
        {"mode 10, the top row", 10, {{0, 0}}},
        {"mode 10, the bottom row's last pixel", 10, {{mapBottom, mode10.width - 1}}},
        {"mode 10, one middle row", 10, {{175, 321}}},
        {"mode 10, rows far apart", 10, {{20, 5}, {300, 600}}},
        {"mode 13, the top row", 13, {{0, 319}}},
        {"mode 13, the bottom row", 13, {{battleBottom, 0}}},
        {"mode 13, a band", 13, {{90, 10}, {99, 300}}},
        {"mode 0, a character in the first text row", 0, {{0, 40}}},
        {"mode 0, a colour in the last text row", 0, {{24, 79, true}}},
        {"mode 0, two text rows", 0, {{3, 0}, {7, 1, true}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ModeGeometry& g = modeGeometry(c.mode);
        const int pixelRows = c.mode == 0 ? g.cellHeight : 1;
        auto display = noiseDisplay(c.mode);
        ShownDisplay shown;
        EXPECT_EQ(displayView(*display).takeChangedRows(shown), (PixelRows{0, g.height}))
            << "at first, all";
        EXPECT_TRUE(displayView(*display).takeChangedRows(shown).empty())
            << "the same display again";

        auto picture = pictureOf(*display);
        int top = g.height, bottom = 0;
        for (const Change& change : c.changes) {
            apply(*display, change);
            top = std::min(top, change.row * pixelRows);
            bottom = std::max(bottom, (change.row + 1) * pixelRows);
        }
        const PixelRows rows = displayView(*display).takeChangedRows(shown);
        EXPECT_EQ(rows, (PixelRows{top, bottom}));
        // The picture before with those rows written again is the new one.
        convertRows(*display, picture.data(), g.width * 4, rows.first, rows.end);
        EXPECT_EQ(picture, pictureOf(*display));
        EXPECT_TRUE(displayView(*display).takeChangedRows(shown).empty()) << "remembered";
    }
}

TEST(ShownDisplay, ANewModeOrPaletteChangesEveryRow) {
    auto display = noiseDisplay(10);
    ShownDisplay shown;
    displayView(*display).takeChangedRows(shown);
    display->mode = 13;
    EXPECT_EQ(displayView(*display).takeChangedRows(shown), (PixelRows{0, mode13.height}));
    EXPECT_TRUE(displayView(*display).takeChangedRows(shown).empty());
    // One colour of the palette, used by any pixel or none: mode 13's
    // picture is drawn through it whole.
    display->palette[200].green ^= 1;
    EXPECT_EQ(displayView(*display).takeChangedRows(shown), (PixelRows{0, mode13.height}));
    display->mode = 0;
    EXPECT_EQ(displayView(*display).takeChangedRows(shown), (PixelRows{0, textMode.height}));
    // Mode 10 and the text mode draw no palette: changing it changes nothing.
    display->palette[3].red ^= 1;
    EXPECT_TRUE(displayView(*display).takeChangedRows(shown).empty());
}

// What the platform's own drawing changes is found through the rows it
// marks: exactly the rows a comparison of the whole memory finds, no more
// (the map printed again over itself changes nothing) and none less (a
// pixel at the end of a row, a scroll, a flame, an image).
struct DrawingCase {
    const char* name;
    int mode;
    void (*before)();  // drawn before the picture is first taken
    void (*draw)();    // drawn between the two takes
};

TEST(ShownDisplay, FindsWhatThePlatformsDrawingChangedAsTheWholeMemoryShowsIt) {
    static const std::uint8_t image[] = {24, 0, 2, 0, 9, 8, 7, 6, 5, 4};  // 3 x 2 pixels
    const DrawingCase cases[] = {
        {"mode 10, the same text printed again over itself", 10,
         [] {
             locate(5, 3);
             printText("Gold 12");
         },
         [] {
             locate(5, 3);
             printText("Gold 12");
         }},
        {"mode 10, one character of a line printed anew", 10,
         [] {
             locate(5, 3);
             printText("Gold 12");
         },
         [] {
             locate(5, 3);
             printText("Gold 13");
         }},
        {"mode 10, the same characters in another colour", 10,
         [] {
             locate(25, 1);
             printText("HP 30");
         },
         [] {
             setColor(2);
             locate(25, 1);
             printText("HP 30");
         }},
        {"mode 10, a pixel at the end of the last row", 10, [] {},
         [] { pset(mode10.width - 1, mode10.height - 1, 3); }},
        {"mode 10, a pixel drawn as it was", 10, [] { pset(7, 7, 2); }, [] { pset(7, 7, 2); }},
        {"mode 10, a box", 10, [] {}, [] { drawLine(10, 20, 200, 90, 1, Shape::box); }},
        {"mode 10, a line printed on the window's last row scrolls it", 10,
         [] {
             locate(3, 1);
             printText("top");
         },
         [] {
             locate(24, 1);
             printLine("last");
         }},
        {"mode 10, cleared", 10,
         [] {
             locate(9, 9);
             printText("x");
         },
         [] { cls(); }},
        {"mode 13, a poke into the last byte of a row", 13, [] {},
         [] { pokeVideo(57 * mode13.width + mode13.width - 1, 200); }},
        {"mode 13, a poke into the unseen tail of the frame buffer", 13, [] {},
         [] { pokeVideo(mode13.pixels() + 5, 200); }},
        {"mode 13, an image", 13, [] {}, [] { putImage(100, 150, image, PutAction::psetPixels); }},
        {"mode 13, a flame's pass", 13, [] { drawLine(100, 180, 140, 190, 200, Shape::filledBox); },
         [] {
             flamePass({140, 100, 190, 150, 3});
         }},
        {"mode 13, a colour of the palette", 13, [] {}, [] { setPaletteEntry(0, 1, 2, 3); }},
        {"the text mode, the same text printed again", 0,
         [] {
             locate(12, 40);
             printText("Help");
         },
         [] {
             locate(12, 40);
             printText("Help");
         }},
        {"the text mode, a character printed anew", 0,
         [] {
             locate(12, 40);
             printText("Help");
         },
         [] {
             locate(12, 40);
             printText("Halp");
         }},
        {"the text mode, the same character in another colour", 0,
         [] {
             locate(1, 1);
             printText("H");
         },
         [] {
             setColor(14);
             locate(1, 1);
             printText("H");
         }},
        {"the text mode, a new mode", 0, [] {}, [] { setScreenMode(10); }},
        {"the text mode, the high-contrast look", 0, [] {}, [] { setLook(Look::highContrast); }},
    };
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::freshCore();
        setScreenMode(c.mode);
        c.before();
        ShownDisplay shown;
        DisplayState& display = core().display;
        displayView(display).takeChangedRows(shown);
        const auto before = std::make_unique<DisplayState>(display);
        c.draw();
        EXPECT_EQ(displayView(display).takeChangedRows(shown),
                  test::rowsThatDiffer(*before, display));
        EXPECT_TRUE(displayView(display).takeChangedRows(shown).empty()) << "remembered";
    }
}

// A new run builds its display anew in the same memory, its versions from
// the start: the first picture of it is new in every row, whatever its
// versions say.
TEST(ShownDisplay, ANewRunsDisplayIsNewInEveryRow) {
    ShownDisplay shown;
    test::freshCore();
    setScreenMode(10);
    for (int i = 0; i < 50; ++i) pset(i, 3, 1);
    displayView(core().display).takeChangedRows(shown);
    test::freshCore();
    setScreenMode(10);
    pset(1, 300, 2);
    EXPECT_EQ(displayView(core().display).takeChangedRows(shown), (PixelRows{0, mode10.height}));
}

TEST(ConvertRows, WritesOnlyItsRowsAndThemAsTheWholePicture) {
    for (const int mode : {0, 10, 13}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const auto display = noiseDisplay(mode);
        const ModeGeometry& g = modeGeometry(mode);
        const auto whole = pictureOf(*display);
        // Bands that start and end inside a text row, and past the picture,
        // by the widest loops this processor has and by the plain ones.
        const PixelRows bands[] = {
            {0, 1}, {5, 37}, {g.height - 3, g.height}, {-4, 2}, {g.height - 1, g.height + 9}};
        for (const PixelRows band : bands) {
            for (const Conversion conversion : {Conversion::fastest, Conversion::plain}) {
                std::vector<std::uint32_t> pixels(whole.size(), 0xDEADBEEF);
                convertRows(*display, pixels.data(), g.width * 4, band.first, band.end, conversion);
                for (int y = 0; y < g.height; ++y) {
                    const bool inside = y >= band.first && y < band.end;
                    for (int x = 0; x < g.width; ++x) {
                        const auto i = static_cast<std::size_t>(y * g.width + x);
                        ASSERT_EQ(pixels[i], inside ? whole[i] : 0xDEADBEEF)
                            << "x " << x << " y " << y << ", rows " << band.first << " to "
                            << band.end << ", plain " << (conversion == Conversion::plain);
                    }
                }
            }
        }
    }
}

// The canvas's byte order (red, green, blue, an opaque alpha) is the same
// picture: every 0x00RRGGBB word with its red and blue bytes swapped and
// alpha 0xFF, by every loop, in every mode and look.
TEST(ConvertRows, WritesTheCanvasByteOrderAsThePictureItself) {
    const auto canvasPixel = [](std::uint32_t p) {
        return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    };
    for (const int mode : {0, 10, 13}) {
        for (const Look look : {Look::plain, Look::highContrast}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", high contrast " +
                         std::to_string(look == Look::highContrast));
            const auto display = noiseDisplay(mode);
            display->look = look;
            const ModeGeometry& g = modeGeometry(mode);
            auto expected = pictureOf(*display);
            for (auto& p : expected) p = canvasPixel(p);
            for (const Conversion conversion : {Conversion::fastest, Conversion::plain}) {
                std::vector<std::uint32_t> pixels(expected.size(), 0xDEADBEEF);
                convertRows(*display, pixels.data(), g.width * 4, 0, g.height, conversion,
                            PixelBytes::rgba);
                EXPECT_EQ(pixels, expected) << "plain " << (conversion == Conversion::plain);
            }
        }
    }
}

}  // namespace
}  // namespace platform
