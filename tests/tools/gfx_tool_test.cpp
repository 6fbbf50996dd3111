// gfx-tool and the picture files it makes: the text sources, the memory-image
// files the game loads, the PNGs it writes back, and the three pictures that
// come with the game.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/pixel_tables.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"
#include "tools/gfx_file.h"

namespace {

namespace fs = std::filesystem;

// Shared by the parser, encoder and tool tests, which all expect the indices 0 15 0 over 40 15 40.
// The comment, the blank line and the legend entry after it must not disturb the pixels.
const char* const twoColours =
    "# a comment\n"
    "colour . 0\n"
    "colour W 15\n"
    "\n"
    "colour r 40\n"
    "pixels\n"
    ".W.\n"
    "rWr\n";

TEST(PictureText, GivesThePixelsOfTheLegendRowByRow) {
    const gfx::Picture p = gfx::parsePictureText(twoColours);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{0, 15, 0, 40, 15, 40}));
}

// A carriage return taken for a pixel would widen the rows or be refused as an unknown colour.
// Index 255 is the highest allowed; the bad sources below try 256.
TEST(PictureText, AcceptsWindowsLineEndsAndTrailingBlankLines) {
    const gfx::Picture p =
        gfx::parsePictureText("colour a 1\r\ncolour b 255\r\npixels\r\nab\r\nba\r\n\r\n\n");
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{1, 255, 255, 1}));
}

// One pixel more than the 320 of a screen row. BadSource keeps only a pointer into this string, so
// it has to outlive the test cases.
const std::string wideSource = "colour . 0\npixels\n" + std::string(321, '.') + "\n";

struct BadSource {
    const char* name;
    const char* text;
    const char* line;  // the line the message names
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const BadSource& c, std::ostream* os) {
    *os << c.name;
}

class BadSources : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadSources, AreRefusedWithTheLineAtFault) {
    try {
        gfx::parsePictureText(GetParam().text);
        FAIL() << "accepted";
    } catch (const gfx::FormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().line, 0), 0u) << error.what();
    }
}

// Where something is absent, the line named is the last one that counts: the legend line when
// there is no pixels line, the pixels line when no rows follow. A blank line among rows is itself
// at fault, not the row after it. The lambda makes each case's name part of its test name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSources,
    ::testing::Values(BadSource{"PixelWithoutColour", "colour . 0\npixels\n..\n.x\n", "line 4:"},
                      BadSource{"RaggedRow", "colour . 0\npixels\n...\n..\n", "line 4:"},
                      BadSource{"ColourTwice", "colour . 0\ncolour . 1\npixels\n.\n", "line 2:"},
                      BadSource{"IndexBeyond255", "colour . 256\npixels\n.\n", "line 1:"},
                      BadSource{"IndexNotANumber", "colour . -1\npixels\n.\n", "line 1:"},
                      BadSource{"UnknownLine", "color . 0\npixels\n.\n", "line 1:"},
                      BadSource{"NoPixelsLine", "colour . 0\n", "line 1:"},
                      BadSource{"NoRows", "colour . 0\npixels\n\n", "line 2:"},
                      BadSource{"BlankLineAmongRows", "colour . 0\npixels\n.\n\n.\n", "line 4:"},
                      BadSource{"WiderThanTheScreen", wideSource.c_str(), "line 3:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryImage, HoldsTheHeaderThenOneImageRecord) {
    const std::vector<std::uint8_t> file =
        gfx::encodeMemoryImage(gfx::parsePictureText(twoColours));
    // Numbers of two bytes are stored low byte first. The length 10 is the 4 bytes of width and
    // rows plus 3 x 2 pixels; the 7 bytes before the record are not counted.
    const std::vector<std::uint8_t> expected = {0xFD, 0,  0, 0,  0,  10,
                                                0,               // tag, segment, offset, length
                                                24,   0,  2, 0,  // 8 x 3 bits, 2 rows
                                                0,    15, 0, 40, 15, 40};
    EXPECT_EQ(file, expected);
    const gfx::Picture back = gfx::decodeMemoryImage(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, (std::vector<std::uint8_t>{0, 15, 0, 40, 15, 40}));
}

// Every pixel gets the same index, since the tests that use this depend on the size alone.
gfx::Picture filled(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 9)};
}

TEST(MemoryImage, FitsItsSlotOfTheGamesPictureBuffer) {
    // 4 + 100 x 100 bytes fill the 10004 of a slot exactly; one row more does not fit.
    EXPECT_EQ(gfx::encodeMemoryImage(filled(100, 100)).size(), 7u + 10004u);
    // 4 + 100 x 101 makes 10104 bytes, 100 over the slot. A picture without width is refused as
    // well.
    EXPECT_THROW(gfx::encodeMemoryImage(filled(100, 101)), gfx::FormatError);
    EXPECT_THROW(gfx::encodeMemoryImage(filled(0, 5)), gfx::FormatError);
}

// Each broken file is a copy of one that decodes, with a single thing changed, so a refusal can be
// put down to that change.
TEST(MemoryImage, BrokenFilesAreRefusedWhenDecoded) {
    std::vector<std::uint8_t> good = gfx::encodeMemoryImage(filled(4, 3));
    // Only a FormatError counts as a refusal; an exception of another type leaves the lambda and
    // fails the test.
    auto refused = [](std::vector<std::uint8_t> bytes) {
        try {
            gfx::decodeMemoryImage(bytes);
        } catch (const gfx::FormatError&) {
            return true;
        }
        return false;
    };
    EXPECT_FALSE(refused(good));
    EXPECT_TRUE(refused({0xFD, 0, 0}));  // shorter than its header

    std::vector<std::uint8_t> shortData = good;
    shortData.pop_back();  // the header promises one byte more
    EXPECT_TRUE(refused(shortData));

    std::vector<std::uint8_t> oddWidth = good;
    // Byte 7 is the low byte of the width in bits, the first after the header. Four pixels make
    // 32; 25 does not divide by 8.
    oddWidth[7] = 25;  // not a whole number of pixels
    EXPECT_TRUE(refused(oddWidth));

    std::vector<std::uint8_t> tooFewPixels = good;
    // Byte 9 is the low byte of the row count. Four rows of four need 16 pixel bytes, and the file
    // has 12.
    tooFewPixels[9] = 4;  // four rows claimed, three given
    EXPECT_TRUE(refused(tooFewPixels));
}

// ---- The tool itself, as the build runs it ----

class GfxTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The tool stands beside the test executables in the build directory.
        tool_ = fs::read_symlink("/proc/self/exe").parent_path() / "gfx-tool";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep directories apart when several tests run at the
        // same time.
        dir_ = fs::temp_directory_path() /
               ("dusk-gfx-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool through the shell and returns its exit status, or -1 if it did not exit
    // normally. Paths in `arguments` must come quoted, as path() gives them. Standard error goes
    // to the file "errors" in dir_, which each run overwrites.
    int runTool(const std::string& arguments) {
        const std::string command =
            "'" + tool_.string() + "' " + arguments + " 2>'" + (dir_ / "errors").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The quotes are for the shell; code that opens the file itself uses dir_ / name instead.
    std::string path(const std::string& name) { return "'" + (dir_ / name).string() + "'"; }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    fs::path tool_;
    fs::path dir_;
};

// The palette stays empty for a PNG that is not indexed, which the decode test notices by its
// size.
struct PngImage {
    int width = 0, height = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices;
};

// Gives an empty image, 0 x 0, when the file cannot be opened or libpng reports an error, so the
// caller's size checks fail.
PngImage readPng(const fs::path& file) {
    PngImage out;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // `out` may be half filled by that time, so a fresh image is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return PngImage{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        // The entries belong to `info`, so they are copied before it is destroyed.
        out.palette.assign(colours, colours + count);
    }
    out.indices.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, out.indices.data() + static_cast<std::size_t>(y * out.width), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

TEST_F(GfxTool, EncodesASourceThatTheGameLoadsAndDraws) {
    write("dot.txt", twoColours);
    ASSERT_EQ(runTool("encode " + path("dot.txt") + " " + path("dot.gfx")), 0);

    test::freshCore();
    platform::setScreenMode(13);
    // The offset is chosen here, not taken from the file, whose header says 0. pictureAt() below
    // must be given the same one.
    platform::loadPictureFile((dir_ / "dot.gfx").string(), 10004);
    platform::putImage(7, 9, platform::pictureAt(10004), platform::PutAction::xorPixels);
    // With its corner at (7, 9), the picture's pixel (1, 0) lands on (8, 9) and (0, 1) on (7, 10).
    // XOR onto index 0 leaves the picture's own index. Column 10 is the first to the right of the
    // three drawn, so it must still be 0.
    EXPECT_EQ(platform::peekVideo(9 * 320 + 8), 15);
    EXPECT_EQ(platform::peekVideo(10 * 320 + 7), 40);
    EXPECT_EQ(platform::peekVideo(10 * 320 + 10), 0);
}

TEST_F(GfxTool, DecodesAPictureFileIntoAnIndexedPngOfTheDefaultPalette) {
    write("dot.txt", twoColours);
    ASSERT_EQ(runTool("encode " + path("dot.txt") + " " + path("dot.gfx")), 0);
    ASSERT_EQ(runTool("decode " + path("dot.gfx") + " " + path("dot.png")), 0);
    const PngImage png = readPng(dir_ / "dot.png");
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.indices, (std::vector<std::uint8_t>{0, 15, 0, 40, 15, 40}));
    // Fatal if it fails, because the lines below index up to entry 160.
    ASSERT_EQ(png.palette.size(), 256u);
    // Index 40 is bright red, 63 0 0 on the palette's scale: 255 0 0.
    EXPECT_EQ(png.palette[40].red, 255);
    EXPECT_EQ(png.palette[40].green, 0);
    const auto& colour160 = platform::defaultPalette()[160];
    // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that 63 becomes 252 + 3 =
    // 255 and 0 stays 0; a plain shift would stop at 252.
    EXPECT_EQ(png.palette[160].red, (colour160.red << 2) | (colour160.red >> 4));
}

TEST_F(GfxTool, FailsWithoutLeavingAFileBehind) {
    write("bad.txt", "colour . 0\npixels\n.?\n");
    EXPECT_EQ(runTool("encode " + path("bad.txt") + " " + path("bad.gfx")), 1);
    EXPECT_FALSE(fs::exists(dir_ / "bad.gfx"));
    // Read before the next runTool(), which would overwrite the message.
    std::ifstream errors(dir_ / "errors");
    const std::string message{std::istreambuf_iterator<char>(errors), {}};
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;

    // Status 1 means the input was refused or is missing, 2 that the command line itself is wrong.
    EXPECT_EQ(runTool("decode " + path("missing.gfx") + " " + path("out.png")), 1);
    EXPECT_EQ(runTool("encode only-one-argument"), 2);
}

// ---- The three pictures that come with the game ----

struct Shipped {
    const char* file;
    int x, y;  // where the battle scene draws it
};

class ShippedPictures : public ::testing::TestWithParam<Shipped> {
protected:
    // Looks beside the test executable, so the result does not depend on the working directory.
    // The checks are EXPECTs because GoogleTest's fatal ones need a function returning void.
    gfx::Picture load(const std::string& name) {
        const fs::path file = fs::read_symlink("/proc/self/exe").parent_path() / name;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(bytes.empty()) << file << " is built beside the game";
        EXPECT_LE(bytes.size(), 7u + gfx::maxDataBytes);
        return gfx::decodeMemoryImage(bytes);
    }
};

// The order matters to the overlap test, which uses a picture's index here as its owner number.
const Shipped shipped[] = {{"magic.gfx", 150, 30}, {"sword.gfx", 163, 43}, {"sheild.gfx", 135, 45}};

TEST_P(ShippedPictures, FitTheScreenAtTheirPlaceAndEightPixelsHigher) {
    const Shipped& c = GetParam();
    const gfx::Picture p = load(c.file);
    EXPECT_LE(c.x + p.width, 320);
    EXPECT_LE(c.y + p.height, 200);
    EXPECT_GE(c.y - 8, 0) << "the first battle screen lifts it by 8 pixels";
    int coloured = 0;
    // Adds one for each pixel that is not index 0. A 100 x 100 picture would need more than 2000
    // of them to pass.
    for (std::uint8_t v : p.pixels) coloured += v != 0;
    EXPECT_GT(coloured, p.width * p.height / 5) << "a picture, not an empty frame";
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedPictures, ::testing::ValuesIn(shipped));

// XOR would mix the colours where two of them met: the emblem keeps each
// picture and the enemy apart.
TEST(ShippedEmblem, PicturesAndTheEnemyDoNotOverlap) {
    // One entry for each screen pixel: -1 while free, then 0 to 2 for a shipped picture or 3 for
    // the enemy.
    std::vector<int> owner(320 * 200, -1);
    auto claim = [&](int who, int x, int y, int w, int h, auto colourAt) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // XOR with 0 changes nothing on the screen, so such pixels claim no place and the
                // rectangles themselves may overlap.
                if (colourAt(i, j) == 0) continue;
                int& o = owner[static_cast<std::size_t>((y + j) * 320 + x + i)];
                EXPECT_EQ(o, -1) << "pixel (" << x + i << ", " << y + j << ") of " << who
                                 << " is already taken by " << o;
                // The later claimant takes the pixel even after a clash, so a third one there
                // would be reported against the second.
                o = who;
            }
    };
    for (int k = 0; k < 3; ++k) {
        const fs::path file = fs::read_symlink("/proc/self/exe").parent_path() / shipped[k].file;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty());
        const gfx::Picture p = gfx::decodeMemoryImage(bytes);
        claim(k, shipped[k].x, shipped[k].y, p.width, p.height,
              [&](int i, int j) { return p.pixels[static_cast<std::size_t>(j * p.width + i)]; });
    }
    const game::PixelTable& enemy = game::enemyTable;
    // Claimed last, so a clash with the enemy is reported as pixel of 3 and names the picture it
    // meets.
    claim(3, 151, 83, enemy.width, enemy.height, [&](int i, int j) {
        return enemy.values[static_cast<std::size_t>(j * enemy.width + i)];
    });
}

}  // namespace
