// Frames as the window shows them, the colours of the three modes and the
// glyphs rasterized from the ROM fonts.
#include "platform/internal/render.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/glyphs.h"
#include "platform/seam/palette.h"

using namespace platform;

namespace {

// Checks the path from drawing calls to RGB pixels, and the palette and font tables that path
// relies on. A Render test picks a mode, draws into the shared core().display, calls render() to
// convert it into frame, and reads pixels back with at(). Drawing does not touch frame, so
// render() must run again after each change that is to be seen. The Palette and Glyphs tests skip
// the display and read the tables directly.
class Render : public ::testing::Test {
protected:
    void SetUp() override { test::freshCore(); }
    // Pixels are stored row by row as 0xRRGGBB. The index uses the width of the last rendered
    // frame and is not range checked, so x and y must fit the mode that was rendered.
    std::uint32_t at(int x, int y) const {
        return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
    }
    void render() { renderFrame(core().display, frame); }
    RgbFrame frame;
};

struct SizeCase {
    int mode;
    int width, height;
};

// Joins the fixture with a parameter, so each SizeCase runs as its own test on a fresh core.
class FrameSizes : public Render, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSizes, AreTheModesOwnResolution) {
    setScreenMode(GetParam().mode);
    render();
    EXPECT_EQ(frame.width, GetParam().width);
    EXPECT_EQ(frame.height, GetParam().height);
    // The buffer must hold exactly the current mode's pixels, with none left over.
    EXPECT_EQ(frame.pixels.size(), static_cast<std::size_t>(frame.width * frame.height));
}

// Mode 0 is 80 by 25 cells of 9x16 pixels, which gives 720x400.
INSTANTIATE_TEST_SUITE_P(Modes, FrameSizes,
                         ::testing::Values(SizeCase{0, 720, 400}, SizeCase{10, 640, 350},
                                           SizeCase{13, 320, 200}));

TEST_F(Render, SwitchingModesResizesTheSameFrame) {
    setScreenMode(0);
    render();  // the largest frame first
    // Mode 0 needs 288000 pixels, against 224000 in mode 10 and 64000 in mode 13. Once that much
    // is allocated, no later mode needs a larger buffer, so the address must not change.
    const std::uint32_t* storage = frame.pixels.data();
    // Going back to 0 after the smaller modes shows that growing again reuses the same storage.
    for (int mode : {13, 10, 0, 13}) {
        setScreenMode(mode);
        render();
        EXPECT_EQ(frame.pixels.data(), storage) << "mode " << mode;
    }
}

TEST_F(Render, Mode13GoesThroughThePalette) {
    setScreenMode(13);
    pset(0, 0, 15);
    pset(319, 199, 160);
    pset(5, 5, 4);
    // Components run from 0 to 63 and are scaled by 255/63, dropping the fraction: 63 becomes 0xFF
    // and 32 becomes 129, or 0x81.
    setPaletteEntry(200, 63, 0, 32);
    pset(6, 5, 200);
    render();
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    // 28 * 255 / 63 is 113.3 and 20 * 255 / 63 is 80.95. The expected 80 pins truncation, since
    // rounding would give 81.
    EXPECT_EQ(at(319, 199), (113u << 16) | (80u << 8) | 80u);  // (28, 20, 20) scaled
    EXPECT_EQ(at(5, 5), 0xAA0000u);
    EXPECT_EQ(at(6, 5), 0xFF0081u);
    EXPECT_EQ(at(100, 100), 0u);

    setPaletteEntry(4, 0, 63, 0);  // pixels already drawn change colour with their entry
    render();
    EXPECT_EQ(at(5, 5), 0x00FF00u);
}

TEST_F(Render, Mode10ShowsLevelsAsGreys) {
    setScreenMode(10);
    for (int level = 0; level < 4; ++level) pset(level, 349, level);
    render();
    // Levels are compared with the lookup function, not fixed values; the order of brightness is
    // checked in TextAndLevelColours.
    for (int level = 0; level < 4; ++level) EXPECT_EQ(at(level, 349), mode10LevelColour(level));
    EXPECT_EQ(at(639, 0), 0u);
}

TEST_F(Render, Mode0CellsUseTheVgaGlyphsAndTheAttributeColours) {
    setScreenMode(0);
    // The low four bits pick the foreground, 14, and bits 4 to 6 the background, 1.
    setColor(0x1E);  // yellow on blue
    printText(
        "\xDB"
        " A");
    // 0x9C also has 1 in bits 4 to 6, so its background must be the same blue; counting bit 7
    // would make it colour 9.
    setColor(0x9C);  // the top bit does not brighten the background
    // Row and column count from 1, so this is the last cell of the screen, whose bottom right
    // pixel is (719, 399).
    locate(25, 80);
    printText(" ");
    render();

    // The full block must also light the ninth column, or gaps would show between neighbouring
    // cells.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(at(x, y), 0xFFFF55u) << x << "," << y;
    // The space in the second cell covers x = 9 to 17 and shows background only.
    EXPECT_EQ(at(9, 0), 0x0000AAu);
    EXPECT_EQ(at(17, 15), 0x0000AAu);
    // 'A' is the third character, so its cell starts at x = 2 * 9 = 18. Bit 0x100 of a row is the
    // leftmost of nine columns.
    const std::uint16_t* a = glyphs::vga9x16('A');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(at(18 + x, y), (a[y] & (0x100u >> x)) ? 0xFFFF55u : 0x0000AAu)
                << x << "," << y;
    EXPECT_EQ(at(719, 399), 0x0000AAu);
    EXPECT_EQ(at(30, 30), 0u);  // an untouched cell: grey on black, blank
}

TEST(Palette, DefaultColours) {
    const auto& p = defaultPalette();
    auto rgb = [&](int i) {
        const Rgb6& c = p[static_cast<std::size_t>(i)];
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    };
    EXPECT_EQ(rgb(0), "0,0,0");
    EXPECT_EQ(rgb(1), "0,0,42");
    EXPECT_EQ(rgb(4), "42,0,0");
    EXPECT_EQ(rgb(6), "42,21,0");
    EXPECT_EQ(rgb(14), "63,63,21");
    EXPECT_EQ(rgb(15), "63,63,63");
    EXPECT_EQ(rgb(16), "0,0,0");
    EXPECT_EQ(rgb(31), "63,63,63");
    EXPECT_EQ(rgb(32), "0,0,63");
    EXPECT_EQ(rgb(40), "63,0,0");
    EXPECT_EQ(rgb(44), "63,63,0");
    EXPECT_EQ(rgb(48), "0,63,0");
    EXPECT_EQ(rgb(160), "28,20,20");
    EXPECT_EQ(rgb(247), "11,12,16");
    for (int i = 248; i < 256; ++i) EXPECT_EQ(rgb(i), "0,0,0") << i;
    // Starts at 17 because each grey is compared with the entry before it; entries 16 to 31 must
    // rise strictly from black to white.
    for (int i = 17; i < 32; ++i) {
        const Rgb6& grey = p[static_cast<std::size_t>(i)];
        EXPECT_EQ(grey.red, grey.green) << i;
        EXPECT_EQ(grey.green, grey.blue) << i;
        EXPECT_GT(grey.red, p[static_cast<std::size_t>(i - 1)].red) << i;
    }
    // A component above 63 would scale past one byte: 64 * 255 / 63 is already 259.
    for (const Rgb6& c : p) {
        EXPECT_LE(c.red, 63);
        EXPECT_LE(c.green, 63);
        EXPECT_LE(c.blue, 63);
    }
}

TEST(Palette, TextAndLevelColours) {
    EXPECT_EQ(textAttributeColour(0), 0x000000u);
    EXPECT_EQ(textAttributeColour(7), 0xAAAAAAu);
    EXPECT_EQ(textAttributeColour(14), 0xFFFF55u);
    EXPECT_EQ(textAttributeColour(15), 0xFFFFFFu);

    EXPECT_EQ(mode10LevelColour(0), 0u);
    for (int level : {1, 2}) {
        const std::uint32_t c = mode10LevelColour(level);
        EXPECT_NE(c, 0u) << level;
        // Each channel is compared on its own, so level 3 must outshine levels 1 and 2 in red,
        // green and blue alike. The order of 1 and 2 is left open.
        for (int shift : {0, 8, 16})
            EXPECT_GT((mode10LevelColour(3) >> shift) & 0xFF, (c >> shift) & 0xFF) << level;
    }
}

// ---- Glyphs ----

int litPixels8(const std::uint8_t* rows, int height) {
    int n = 0;
    for (int y = 0; y < height; ++y) n += __builtin_popcount(rows[y]);
    return n;
}

int litPixels9(const std::uint16_t* rows) {
    int n = 0;
    // The mask keeps the nine glyph bits, so anything set higher in the 16-bit row is not counted.
    for (int y = 0; y < 16; ++y) n += __builtin_popcount(rows[y] & 0x1FFu);
    return n;
}

TEST(Glyphs, FullBlockFillsItsCellInEveryFont) {
    EXPECT_EQ(litPixels8(glyphs::bios8x8(0xDB), 8), 64);
    EXPECT_EQ(litPixels8(glyphs::ega8x14(0xDB), 14), 8 * 14);
    EXPECT_EQ(litPixels9(glyphs::vga9x16(0xDB)), 9 * 16);
}

TEST(Glyphs, BlanksAreEmptyAndLettersAreNot) {
    for (int code : {0x00, 0x20, 0xFF}) {
        EXPECT_EQ(litPixels8(glyphs::bios8x8(static_cast<unsigned char>(code)), 8), 0) << code;
        EXPECT_EQ(litPixels8(glyphs::ega8x14(static_cast<unsigned char>(code)), 14), 0) << code;
        EXPECT_EQ(litPixels9(glyphs::vga9x16(static_cast<unsigned char>(code))), 0) << code;
    }
    // More than 10 lit pixels is a loose floor that catches an empty or nearly empty glyph without
    // fixing its shape.
    for (int code : {int{'A'}, int{'g'}, int{'0'}, 0xEA}) {
        EXPECT_GT(litPixels8(glyphs::bios8x8(static_cast<unsigned char>(code)), 8), 10) << code;
        EXPECT_GT(litPixels8(glyphs::ega8x14(static_cast<unsigned char>(code)), 14), 10) << code;
        EXPECT_GT(litPixels9(glyphs::vga9x16(static_cast<unsigned char>(code))), 10) << code;
    }
}

TEST(Glyphs, DescendersStayInsideTheCell) {
    // 'g' reaches below the baseline; placed by the ascender it keeps its tail.
    EXPECT_NE(glyphs::bios8x8('g')[7], 0);
    // Rows count from 0 at the top, so row 12 is the last but one of 14, and row 14 below is the
    // last but one of 16.
    EXPECT_NE(glyphs::ega8x14('g')[12], 0);
    EXPECT_NE(glyphs::vga9x16('g')[14], 0);
    EXPECT_EQ(glyphs::bios8x8('A')[7], 0);  // and a capital leaves the bottom row free
}

TEST(Glyphs, DoubleLinesJoinTheirNeighbours) {
    // '═' lights the first and the last column on the same rows, so a row of
    // them is one unbroken pair of lines; '║' does the same top and bottom.
    const std::uint8_t* bios = glyphs::bios8x8(0xCD);
    const std::uint8_t* ega = glyphs::ega8x14(0xCD);
    const std::uint16_t* vga = glyphs::vga9x16(0xCD);
    int lines = 0;
    for (int y = 0; y < 8; ++y) {
        // A row must be fully dark or fully lit; a partly lit row would break the line between
        // cells.
        EXPECT_TRUE(bios[y] == 0 || bios[y] == 0xFF) << y;
        lines += bios[y] == 0xFF;
    }
    EXPECT_EQ(lines, 2);
    for (int y = 0; y < 14; ++y) EXPECT_TRUE(ega[y] == 0 || ega[y] == 0xFF) << y;
    for (int y = 0; y < 16; ++y) EXPECT_TRUE(vga[y] == 0 || vga[y] == 0x1FF) << y;
    EXPECT_EQ(glyphs::bios8x8(0xBA)[0], glyphs::bios8x8(0xBA)[7]);
    // Equal top and bottom rows would also pass if both were empty, so the top one must have lit
    // pixels.
    EXPECT_NE(glyphs::bios8x8(0xBA)[0], 0);
    EXPECT_EQ(glyphs::ega8x14(0xBA)[0], glyphs::ega8x14(0xBA)[13]);
    EXPECT_EQ(glyphs::vga9x16(0xBA)[0], glyphs::vga9x16(0xBA)[15]);

    // '╔' continues into the cell on its right and the one below it.
    const std::uint8_t* corner = glyphs::bios8x8(0xC9);
    int rightEdge = 0;
    // Bit 0 is the rightmost column, the one that touches the next cell.
    for (int y = 0; y < 8; ++y) rightEdge += corner[y] & 1;
    EXPECT_GT(rightEdge, 0);
    EXPECT_NE(corner[7], 0);
}

TEST(Glyphs, VgaLineDrawingReachesIntoTheNinthColumn) {
    EXPECT_EQ(litPixels9(glyphs::vga9x16(0xC4)), 9);  // '─' spans all nine columns
    // In 0xC0..0xDF the ninth column repeats the eighth; elsewhere it stays dark.
    for (int code = 0; code < 256; ++code) {
        const std::uint16_t* rows = glyphs::vga9x16(static_cast<unsigned char>(code));
        for (int y = 0; y < 16; ++y) {
            // Bit 1 is the eighth column and bit 0 the ninth. A full row is therefore 0x1FF inside
            // the line-drawing range, and at most 0x1FE outside it.
            const bool eighth = rows[y] & 2;
            const bool ninth = rows[y] & 1;
            if (code >= 0xC0 && code <= 0xDF)
                ASSERT_EQ(ninth, eighth) << code << " row " << y;
            else
                ASSERT_FALSE(ninth) << code << " row " << y;
        }
    }
}

}  // namespace
