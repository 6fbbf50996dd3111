// Pixels, lines, boxes, turtle strokes, images, the frame buffer and the
// palette entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"
#include "tests/support/fatal_message.h"
#include "tests/support/screen_reader.h"

using namespace platform;

namespace {

// Each test starts on a fresh core in mode 13, with 320 x 200 pixels of colour 0. The display is
// looked up through core() at each call, so a test may call freshCore again midway and still read
// the current state. The parameterised suites below derive from this class to get the same start.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshCore();
        setScreenMode(13);
    }
    DisplayState& display() { return core().display; }
};

using test::fatalMessageOf;

// The pixels of colour `colour` in the rectangle, as a count.
int countColour(int x1, int y1, int x2, int y2, int colour) {
    // Both corners belong to the rectangle, so 0, 0, 319, 199 covers all 64000 pixels of mode 13.
    // Each comparison adds 0 or 1.
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) == colour;
    return n;
}

// An Image record of w x h pixels with the given pixel values.
std::vector<std::uint8_t> imageOf(int w, int h, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> image(4 + pixels.size());
    // The first word is the width in bits, low byte first: 16 pixels give 128 (bytes 128, 0), 40
    // pixels give 320 (bytes 64, 1). The height follows as a plain count of rows. The record's
    // size comes from the pixels passed, not from w and h, so the caller must pass w * h of them.
    image[0] = static_cast<std::uint8_t>((8 * w) & 0xFF);
    image[1] = static_cast<std::uint8_t>((8 * w) >> 8);
    image[2] = static_cast<std::uint8_t>(h & 0xFF);
    image[3] = static_cast<std::uint8_t>(h >> 8);
    std::copy(pixels.begin(), pixels.end(), image.begin() + 4);
    return image;
}

std::vector<std::uint8_t> filledImage(int w, int h, std::uint8_t value) {
    return imageOf(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), value));
}

// A screen of distinct values, so that any moved or missed pixel shows.
void paintPattern() {
    // A step right adds 7 and a step down adds 13, modulo 256, so an image shifted by one pixel
    // cannot match. The mask keeps each value within the 0 to 255 that pokeVideo accepts.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pokeVideo(320 * y + x, (x * 7 + y * 13) & 0xFF);
}

TEST_F(Graphics, PsetDrawsOnTheScreenAndIgnoresPointsOffIt) {
    pset(319, 199, 7);
    pset(0, 0, 8);
    pset(320, 10, 9);
    pset(10, 200, 9);
    pset(-1, 10, 9);
    pset(10, -1, 9);
    EXPECT_EQ(pixelAt(319, 199), 7);
    EXPECT_EQ(pixelAt(0, 0), 8);
    // An unchecked offset of 320 * y + x would put (320, 10) at (0, 11) and (-1, 10) at (319, 9),
    // so the whole screen is searched for the colour.
    EXPECT_EQ(countColour(0, 0, 319, 199, 9), 0);
    EXPECT_EQ(display().lastX, 10);  // the last point is set even off the screen
    EXPECT_EQ(display().lastY, -1);
    EXPECT_EQ(display().drawColour, 9);
}

TEST_F(Graphics, AFilledBoxIsCutOffAtTheScreenEdge) {
    drawLine(1, 1, 320, 50, 4, Shape::filledBox);
    // Column 320 is one past the edge: columns 1 to 319 remain, 319 of them over 50 rows. The last
    // point below still keeps the 320 that was asked for.
    EXPECT_EQ(countColour(1, 1, 319, 50, 4), 319 * 50);
    EXPECT_EQ(countColour(0, 0, 319, 0, 0), 320);  // the row above
    EXPECT_EQ(countColour(0, 0, 0, 199, 0), 200);  // the column left of it
    EXPECT_EQ(countColour(0, 51, 319, 51, 0), 320);
    EXPECT_EQ(display().lastX, 320);
    EXPECT_EQ(display().lastY, 50);
}

TEST_F(Graphics, ABoxIsItsFourEdges) {
    drawLine(20, 15, 10, 10, 3, Shape::box);  // corners in either order
    EXPECT_EQ(countColour(10, 10, 20, 10, 3), 11);
    EXPECT_EQ(countColour(10, 15, 20, 15, 3), 11);
    EXPECT_EQ(countColour(10, 10, 10, 15, 3), 6);
    EXPECT_EQ(countColour(20, 10, 20, 15, 3), 6);
    EXPECT_EQ(countColour(11, 11, 19, 14, 0), 9 * 4);  // hollow
    // The corners belong to two edges but count once: two rows of 11 and, between them, two
    // columns of 4 make 30 pixels.
    EXPECT_EQ(countColour(0, 0, 319, 199, 3), 2 * 11 + 2 * 4);

    drawLine(-5, -5, 5, 5, 6, Shape::box);  // half off the screen
    EXPECT_EQ(countColour(0, 5, 5, 5, 6), 6);
    EXPECT_EQ(countColour(5, 0, 5, 5, 6), 6);
    // The right and bottom edges are the visible ones, 6 pixels each with the corner (5, 5) in
    // common, hence 11.
    EXPECT_EQ(countColour(0, 0, 319, 199, 6), 11);
}

// The list need not name every pixel of the line; the total catches any that are missing or too
// many.
struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> lit;  // every pixel the line must colour
    int total;                             // and how many it colours in all
};

// GoogleTest finds this function through the namespace of LineCase, so the two must stay together;
// otherwise a failing case would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// Graphics is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would bring a second Test base.
class Lines : public Graphics, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, IncludeBothEndsAndAreCutOffAtTheEdge) {
    const LineCase& c = GetParam();
    drawLine(c.x1, c.y1, c.x2, c.y2, 11, Shape::line);
    for (auto [x, y] : c.lit) EXPECT_EQ(pixelAt(x, y), 11) << x << "," << y;
    EXPECT_EQ(countColour(0, 0, 319, 199, 11), c.total);
    // The last point is the end that was asked for, not the last pixel drawn: the line along the
    // bottom edge leaves it at x = 400.
    EXPECT_EQ(display().lastX, c.x2);
    EXPECT_EQ(display().lastY, c.y2);
}

std::vector<std::pair<int, int>> diagonal(int from, int to) {
    std::vector<std::pair<int, int>> points;
    for (int i = from; i <= to; ++i) points.emplace_back(i, i);
    return points;
}

// Steep has one pixel in each of its 7 rows and pins just the ends and the exact middle (1, 3),
// leaving the rounding between them open. AlongTheBottomPastTheEdge keeps columns 300 to 319,
// which is 20 pixels. FromOffTheScreen keeps the 11 points from (0, 0) on.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Lines,
    ::testing::Values(LineCase{"Horizontal", 5, 9, 1, 9, {{1, 9}, {3, 9}, {5, 9}}, 5},
                      LineCase{"Vertical", 7, 2, 7, 4, {{7, 2}, {7, 3}, {7, 4}}, 3},
                      LineCase{"OnePoint", 30, 30, 30, 30, {{30, 30}}, 1},
                      LineCase{"Diagonal", 0, 0, 10, 10, diagonal(0, 10), 11},
                      LineCase{"DiagonalBackwards", 10, 10, 0, 0, diagonal(0, 10), 11},
                      LineCase{"FromOffTheScreen", -10, -10, 10, 10, diagonal(0, 10), 11},
                      LineCase{"Steep", 0, 0, 2, 6, {{0, 0}, {1, 3}, {2, 6}}, 7},
                      LineCase{"AlongTheBottomPastTheEdge", 300, 199, 400, 199, {{319, 199}}, 20},
                      LineCase{"WhollyOffTheScreen", -50, -5, 400, -5, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TurtleCase {
    const char* commands;
    int top;  // the stroke colours (50, top) .. (50, 99)
    int lastY;
};

class TurtleStrokes : public Graphics, public ::testing::WithParamInterface<TurtleCase> {};

TEST_P(TurtleStrokes, GoUpFromTheLastPointInTheDrawColour) {
    const TurtleCase& c = GetParam();
    // This point gives the stroke both its start and its colour.
    pset(50, 99, 10);
    drawTurtle(c.commands);
    for (int y = c.top; y <= 99; ++y) EXPECT_EQ(pixelAt(50, y), 10) << y;
    EXPECT_EQ(pixelAt(50, c.top - 1), 0);
    // The starting pixel counts as part of the stroke: u2 colours rows 97, 98 and 99, which is 100
    // - 97 = 3 pixels.
    EXPECT_EQ(countColour(0, 0, 319, 199, 10), 100 - c.top);
    EXPECT_EQ(display().lastX, 50);
    EXPECT_EQ(display().lastY, c.lastY);
}

// U2 shows that the case of the letter does not matter. In u2u1 the second stroke starts where the
// first ended, so the last row is 99 - 2 - 1 = 96.
INSTANTIATE_TEST_SUITE_P(Strokes, TurtleStrokes,
                         ::testing::Values(TurtleCase{"u2", 97, 97}, TurtleCase{"u1", 98, 98},
                                           TurtleCase{"U2", 97, 97}, TurtleCase{"u2u1", 96, 96}));

TEST_F(Graphics, TurtleStrokesFollowEachOtherAndStopAtTheEdge) {
    pset(50, 99, 10);
    drawTurtle("u2");
    drawTurtle("u1");
    // The second stroke begins on row 97, already coloured by the first, so the two cover 4 rows,
    // not 5.
    EXPECT_EQ(countColour(50, 96, 50, 99, 10), 4);
    EXPECT_EQ(display().lastY, 96);

    pset(5, 1, 12);
    drawTurtle("u5");
    EXPECT_EQ(pixelAt(5, 0), 12);
    EXPECT_EQ(pixelAt(5, 1), 12);
    // Five up from row 1 is row -4. The pixels stop at row 0, but the last point moves the full
    // distance.
    EXPECT_EQ(display().lastY, -4);

    drawLine(200, 20, 100, 150, 3, Shape::line);  // lines set the draw colour and last point
    drawTurtle("u2");
    // The line ended at (100, 150) in colour 3, so the stroke takes up that colour and covers rows
    // 150 to 148.
    EXPECT_EQ(countColour(100, 148, 100, 150, 3), 3);
    EXPECT_EQ(pixelAt(100, 147), 0);
}

TEST_F(Graphics, PixelsInMode10AreLevels) {
    setScreenMode(10);
    pset(639, 349, 3);
    drawLine(0, 0, 700, 0, 2, Shape::line);
    EXPECT_EQ(pixelAt(639, 349), 3);
    // Mode 10 is 640 pixels wide, so the line asked to run to x = 700 is cut after column 639.
    EXPECT_EQ(countColour(0, 0, 639, 0, 2), 640);
}

TEST_F(Graphics, DrawingInTheTextModeIsAnError) {
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"pset", [] { pset(1, 1, 1); }},
        {"line", [] { drawLine(0, 0, 5, 5, 1, Shape::line); }},
        {"box", [] { drawLine(0, 0, 5, 5, 1, Shape::filledBox); }},
        {"turtle", [] { drawTurtle("u1"); }},
        {"getImage",
         [] {
             // 64 bytes are more than the 4 + 4 that a 2 x 2 image needs, so the mode is left as
             // the reason for the refusal.
             std::vector<std::uint8_t> store(64);
             getImage(0, 0, 1, 1, store);
         }},
        {"putImage", [] { putImage(0, 0, filledImage(1, 1, 1), PutAction::xorPixels); }},
    };
    for (const auto& [name, operation] : operations) {
        // The fixture has set mode 13; a fresh core goes back to the text mode. Each operation
        // needs its own, because the error before it ended the program.
        test::freshCore();
        EXPECT_EQ(fatalMessageOf(operation), "Illegal function call") << name;
    }
}

// ---- Images ----

TEST_F(Graphics, GetImageCapturesTheRectangleRowByRow) {
    paintPattern();
    std::vector<std::uint8_t> store(4 + 16 * 16);
    getImage(0, 0, 15, 15, store);
    // The width word is in bits: 16 pixels of 8 bits are 128. The height word counts rows.
    EXPECT_EQ(store[0] | (store[1] << 8), 128);
    EXPECT_EQ(store[2] | (store[3] << 8), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(store[static_cast<std::size_t>(4 + 16 * y + x)], pixelAt(x, y));

    std::vector<std::uint8_t> reversed(store.size());
    getImage(15, 15, 0, 0, reversed);  // corners in either order
    EXPECT_EQ(reversed, store);

    // With 3 columns and 2 rows, a record stored column by column would differ from the one
    // expected here.
    std::vector<std::uint8_t> strip(4 + 3 * 2);
    getImage(100, 50, 102, 51, strip);
    EXPECT_EQ(strip, imageOf(3, 2,
                             {static_cast<std::uint8_t>(pixelAt(100, 50)),
                              static_cast<std::uint8_t>(pixelAt(101, 50)),
                              static_cast<std::uint8_t>(pixelAt(102, 50)),
                              static_cast<std::uint8_t>(pixelAt(100, 51)),
                              static_cast<std::uint8_t>(pixelAt(101, 51)),
                              static_cast<std::uint8_t>(pixelAt(102, 51))}));
}

TEST_F(Graphics, PuttingAnImageTwiceWithXorRestoresTheScreen) {
    paintPattern();
    // A copy of the whole buffer, the part below the picture included, so that the last comparison
    // covers that too.
    std::vector<std::uint8_t> before(display().video.begin(), display().video.end());
    std::vector<std::uint8_t> store(4 + 256);
    getImage(0, 0, 15, 15, store);

    putImage(0, 0, store, PutAction::xorPixels);
    // The image goes back over its own source, and any value XORed with itself is 0, so all 256
    // pixels must be dark.
    EXPECT_EQ(countColour(0, 0, 15, 15, 0), 256);
    EXPECT_EQ(pixelAt(16, 0), before[16]);  // nothing beside it changes
    EXPECT_EQ(pixelAt(0, 16), before[320 * 16]);

    putImage(0, 0, store, PutAction::xorPixels);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), display().video.begin()));
}

struct ActionCase {
    PutAction action;
    std::uint8_t result;      // of screen 0xCA with image 0x5C
    std::uint8_t zeroResult;  // of screen 0xCA with image 0
};

class PutActions : public Graphics, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PutActions, CombineEachPixelWithTheScreen) {
    const ActionCase& c = GetParam();
    drawLine(0, 0, 319, 199, 0xCA, Shape::filledBox);
    putImage(40, 30, imageOf(2, 1, {0x5C, 0x00}), c.action);
    EXPECT_EQ(pixelAt(40, 30), c.result);
    EXPECT_EQ(pixelAt(41, 30), c.zeroResult);
    // The two pixels under the image leave 63998 of the filled 64000. Where an image pixel of 0
    // keeps the screen's value, as with OR and XOR, the second one still counts and the total is
    // 63999.
    EXPECT_EQ(countColour(0, 0, 319, 199, 0xCA), 64000 - 2 + (c.zeroResult == 0xCA));
}

// In bits, 0xCA is 11001010 and 0x5C is 01011100. OR gives 11011110 (0xDE), AND 01001000 (0x48),
// XOR 10010110 (0x96). Preset ignores the screen and stores NOT 0x5C, which is 0xA3, and turns 0
// into 0xFF.
INSTANTIATE_TEST_SUITE_P(Actions, PutActions,
                         ::testing::Values(ActionCase{PutAction::orPixels, 0xDE, 0xCA},
                                           ActionCase{PutAction::andPixels, 0x48, 0x00},
                                           ActionCase{PutAction::presetPixels, 0xA3, 0xFF},
                                           ActionCase{PutAction::psetPixels, 0x5C, 0x00},
                                           ActionCase{PutAction::xorPixels, 0x96, 0xCA}),
                         [](const auto& info) {
                             return "Action" + std::to_string(static_cast<int>(info.param.action));
                         });

struct PlacementCase {
    int x, y;
    bool fits;
};

class ImagePlacement : public Graphics, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ImagePlacement, IsNeverClipped) {
    const PlacementCase& c = GetParam();
    const auto image = filledImage(16, 16, 9);
    if (c.fits) {
        putImage(c.x, c.y, image, PutAction::psetPixels);
        EXPECT_EQ(countColour(c.x, c.y, c.x + 15, c.y + 15, 9), 256);
        // The same count over the whole screen shows that no pixel landed outside the square.
        EXPECT_EQ(countColour(0, 0, 319, 199, 9), 256);
    } else {
        EXPECT_EQ(fatalMessageOf([&] { putImage(c.x, c.y, image, PutAction::psetPixels); }),
                  "Illegal function call");
    }
}

// A 16 x 16 image at (304, 184) ends exactly at (319, 199). One step further right or down would
// reach column 320 or row 200, and the whole image is refused, not just the part outside.
INSTANTIATE_TEST_SUITE_P(Positions, ImagePlacement,
                         ::testing::Values(PlacementCase{304, 184, true}, PlacementCase{0, 0, true},
                                           PlacementCase{305, 184, false},
                                           PlacementCase{304, 185, false},
                                           PlacementCase{-1, 0, false}, PlacementCase{0, -1, false},
                                           PlacementCase{-20, -20, false},
                                           PlacementCase{400, 10, false}));

TEST_F(Graphics, ImageStorageMustHoldTheWholeRecord) {
    // Columns 10 to 15 and rows 10 to 14 are 6 x 5 pixels, so the record takes 4 + 30 = 34 bytes;
    // the store further down has 33.
    std::vector<std::uint8_t> exact(4 + 6 * 5);
    getImage(10, 10, 15, 14, exact);  // 6 x 5 fits exactly
    EXPECT_EQ(exact[0], 48);

    std::vector<std::uint8_t> small(4 + 6 * 5 - 1);
    EXPECT_EQ(fatalMessageOf([&] { getImage(10, 10, 15, 14, small); }), "Illegal function call");

    test::freshCore();
    // The mode must be set again after freshCore: in the text mode putImage fails with the same
    // message, and the check would pass without testing the length.
    setScreenMode(13);
    auto truncated = filledImage(4, 4, 1);
    truncated.pop_back();  // the header promises one pixel more than there is
    EXPECT_EQ(fatalMessageOf([&] { putImage(0, 0, truncated, PutAction::xorPixels); }),
              "Illegal function call");

    test::freshCore();
    setScreenMode(13);
    // Two bytes hold the width but no height, so the length must be checked before the header is
    // read.
    const std::vector<std::uint8_t> headerOnly = {8, 0};
    EXPECT_EQ(fatalMessageOf([&] { putImage(0, 0, headerOnly, PutAction::xorPixels); }),
              "Illegal function call");
}

TEST_F(Graphics, GetImageOfARectangleOffTheScreenIsAnError) {
    // The larger rectangle below has 11 x 10 pixels and needs 114 bytes, so these 404 are enough
    // and the position alone causes the error.
    std::vector<std::uint8_t> store(4 + 400);
    EXPECT_EQ(fatalMessageOf([&] { getImage(310, 190, 320, 199, store); }),
              "Illegal function call");
    test::freshCore();
    setScreenMode(13);
    EXPECT_EQ(fatalMessageOf([&] { getImage(-1, 0, 5, 5, store); }), "Illegal function call");
}

TEST_F(Graphics, ImagesInMode10CarryLevels) {
    setScreenMode(10);
    drawLine(600, 300, 639, 349, 2, Shape::filledBox);
    std::vector<std::uint8_t> store(4 + 40 * 50);
    getImage(600, 300, 639, 349, store);
    // A level also takes a whole byte in the record: 40 columns of 8 bits are 320.
    EXPECT_EQ(store[0] | (store[1] << 8), 320);
    // NOT of level 2 within two bits is 1; without the limit it would be 253. The XOR that follows
    // combines this 1 with the image's 2 and gives 3.
    putImage(0, 0, store, PutAction::presetPixels);  // NOT of a level stays a level
    EXPECT_EQ(countColour(0, 0, 39, 49, 1), 40 * 50);
    putImage(0, 0, store, PutAction::xorPixels);
    EXPECT_EQ(countColour(0, 0, 39, 49, 3), 40 * 50);
    // From x = 601 the 40 columns would end at 640, one past the edge of mode 10.
    EXPECT_EQ(fatalMessageOf([&] { putImage(601, 300, store, PutAction::xorPixels); }),
              "Illegal function call");
}

// ---- Frame buffer and palette ----

TEST_F(Graphics, PokeAndPeekAddressThePixelsRowByRow) {
    pokeVideo(320 * 7 + 5, 200);
    EXPECT_EQ(pixelAt(5, 7), 200);
    EXPECT_EQ(peekVideo(320 * 7 + 5), 200);
    pset(319, 199, 77);
    // 63999 is 320 * 199 + 319, the bottom right pixel.
    EXPECT_EQ(peekVideo(63999), 77);
    // The window has 65536 bytes and the picture fills the first 64000; the bytes after it still
    // keep what is written to them.
    pokeVideo(65535, 3);
    EXPECT_EQ(peekVideo(65535), 3);
}

TEST_F(Graphics, PokingTheUnseenTailChangesNothingOnTheScreen) {
    const std::uint64_t before = display().version;
    // 64000 is the first offset below the picture and 63999 the last one in it, so the two pokes
    // stand on either side of the limit for counting a change.
    pokeVideo(64000, 5);
    EXPECT_EQ(display().version, before);
    pokeVideo(63999, 5);
    EXPECT_GT(display().version, before);
}

TEST_F(Graphics, TheRowBelowThePictureReadsAsZeroAfterAModeChange) {
    // The values run from 1 to 200 and are never 0, so a zero read back later must come from the
    // mode change.
    for (int x = 0; x < 320; ++x) pokeVideo(64000 + x, 1 + x % 200);
    setScreenMode(10);
    setScreenMode(13);
    for (int x = 0; x < 320; ++x) ASSERT_EQ(peekVideo(64000 + x), 0) << x;
}

TEST_F(Graphics, FrameBufferOffsetsOutsideTheWindowAreErrors) {
    for (int offset : {-1, 65536, 100000}) {
        // Each refused call ends the program, so the peek and the poke get a fresh core each.
        test::freshCore();
        setScreenMode(13);
        EXPECT_EQ(fatalMessageOf([&] { peekVideo(offset); }), "Illegal function call") << offset;
        test::freshCore();
        setScreenMode(13);
        EXPECT_EQ(fatalMessageOf([&] { pokeVideo(offset, 1); }), "Illegal function call") << offset;
    }
    test::freshCore();
    setScreenMode(13);
    // The offset is valid here; the value is refused because it does not fit a byte. It is not cut
    // down as palette components are.
    EXPECT_EQ(fatalMessageOf([&] { pokeVideo(0, 256); }), "Illegal function call");
}

struct PaletteCase {
    int red, green, blue;
    int keptRed, keptGreen, keptBlue;
};

class PaletteEntries : public Graphics, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteEntries, KeepTheLowSixBits) {
    const PaletteCase& c = GetParam();
    setPaletteEntry(19, c.red, c.green, c.blue);
    const Rgb6 entry = display().palette[19];
    EXPECT_EQ(entry.red, c.keptRed);
    EXPECT_EQ(entry.green, c.keptGreen);
    EXPECT_EQ(entry.blue, c.keptBlue);
    // Comparing with the default palette shows that the write did not spill into entries 18 and
    // 20.
    EXPECT_EQ(display().palette[18].red, defaultPalette()[18].red);  // its neighbours stay
    EXPECT_EQ(display().palette[20].red, defaultPalette()[20].red);
}

// Each component is taken modulo 64: 64 and 128 become 0, 70 becomes 6 and 127 becomes 63, while
// 61 and 63 stay as they are.
INSTANTIATE_TEST_SUITE_P(Components, PaletteEntries,
                         ::testing::Values(PaletteCase{64, 40, 7, 0, 40, 7},
                                           PaletteCase{70, 63, 0, 6, 63, 0},
                                           PaletteCase{61, 127, 128, 61, 63, 0}));

TEST_F(Graphics, PaletteIndicesOutsideTheTableAreErrors) {
    // The table has entries 0 to 255, so 256 is the first index past its end.
    EXPECT_EQ(fatalMessageOf([] { setPaletteEntry(256, 1, 1, 1); }), "Illegal function call");
    test::freshCore();
    EXPECT_EQ(fatalMessageOf([] { setPaletteEntry(-1, 1, 1, 1); }), "Illegal function call");
}

TEST_F(Graphics, EveryVisibleChangeIsCounted) {
    std::vector<std::uint8_t> store(4 + 4);
    // The order matters, since the steps share one screen. The line ends at (5, 5), which is where
    // the turtle stroke starts, and its pixels at (0, 0) and (1, 1) give the captured image
    // something to change when it is put with XOR.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"pset", [] { pset(1, 1, 1); }},
        {"line", [] { drawLine(0, 0, 5, 5, 1, Shape::line); }},
        {"turtle", [] { drawTurtle("u1"); }},
        {"putImage",
         [&] {
             getImage(0, 0, 1, 1, store);
             putImage(5, 5, store, PutAction::xorPixels);
         }},
        {"pokeVideo", [] { pokeVideo(100, 3); }},
        {"setPaletteEntry", [] { setPaletteEntry(3, 1, 2, 3); }},
    };
    for (const auto& [name, change] : changes) {
        // Taken anew before each change, so that an operation which fails to count cannot hide
        // behind the one before it.
        const std::uint64_t before = display().version;
        change();
        EXPECT_GT(display().version, before) << name;
    }
}

}  // namespace
