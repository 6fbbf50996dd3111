// Reads the text of any of the three screens back from a screenshot of the
// real window: the help page (mode 0), the map and the quit question (mode
// 10), and the battle and the credits (mode 13).
//
//   dusk-e2e-side-screens decode MODE SHOT.ppm X Y W H
//       Prints the 25 text rows (UTF-8, trailing blanks dropped) of the
//       picture inside the window at X, Y of size W x H in the screenshot,
//       read as display mode MODE: 0 (80 x 25 cells of 9 x 16 on 720 x 400),
//       10 (80 x 25 cells of 8 x 14 on 640 x 350) or 13 (40 x 25 cells of
//       8 x 8 on 320 x 200).
//
// Like the map's reader, it knows nothing of the program's drawing code: it
// finds the 4:3 area in the window, samples the centre of each source pixel,
// and matches each cell against the ROM glyphs. A cell that is no glyph (a
// picture, a half-drawn frame) reads as U+FFFD.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/glyphs.h"

namespace {

constexpr int textRows = 25;
constexpr int litLevel = 0x40;  // any channel above this is a lit pixel

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The text grid of one display mode.
struct Mode {
    int sourceWidth, sourceHeight;
    int columns;
    int cellWidth, cellHeight;
};

constexpr Mode textMode{720, 400, 80, 9, 16};
constexpr Mode mapMode{640, 350, 80, 8, 14};
constexpr Mode battleMode{320, 200, 40, 8, 8};

// One cell's rows of lit pixels, leftmost pixel in the highest used bit.
using CellBits = std::array<std::uint16_t, 16>;

bool lit(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > litLevel || ((rgb >> 8) & 0xFF) > litLevel ||
           (rgb & 0xFF) > litLevel;
}

bool readPpm(const char* path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    if (!in || magic != "P6" || (maxValue != 255 && maxValue != 65535) || picture.width <= 0 ||
        picture.height <= 0)
        return false;
    in.get();  // the one whitespace byte before the samples
    // Screenshots may come with 16-bit samples, most significant byte first.
    const std::size_t bytesPerSample = maxValue == 255 ? 1 : 2;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<unsigned char> bytes(count * 3 * bytesPerSample);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    auto sample = [&](std::size_t i) { return std::uint32_t{bytes[i * bytesPerSample]}; };
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = (sample(3 * i) << 16) | (sample(3 * i + 1) << 8) | sample(3 * i + 2);
    return true;
}

// The largest 4:3 rectangle centred in the window, where every mode is shown.
Rect fourByThree(const Rect& window) {
    Rect area = window;
    if (window.width * 3 >= window.height * 4) {
        area.width = (window.height * 4 + 1) / 3;
        area.x += (window.width - area.width) / 2;
    } else {
        area.height = (window.width * 3 + 2) / 4;
        area.y += (window.height - area.height) / 2;
    }
    return area;
}

CellBits glyphBits(int mode, int code) {
    CellBits bits{};
    const auto c = static_cast<unsigned char>(code);
    if (mode == 0) {
        const std::uint16_t* rows = platform::glyphs::vga9x16(c);
        for (int y = 0; y < 16; ++y) bits[static_cast<std::size_t>(y)] = rows[y] & 0x1FF;
    } else if (mode == 10) {
        const std::uint8_t* rows = platform::glyphs::ega8x14(c);
        for (int y = 0; y < 14; ++y) bits[static_cast<std::size_t>(y)] = rows[y];
    } else {
        const std::uint8_t* rows = platform::glyphs::bios8x8(c);
        for (int y = 0; y < 8; ++y) bits[static_cast<std::size_t>(y)] = rows[y];
    }
    return bits;
}

// Glyph shapes to codes; where two codes look alike the printable one wins.
std::map<CellBits, int> glyphCodes(int mode) {
    std::map<CellBits, int> codes;
    for (int i = 0; i < 256; ++i) {
        const int code = (i + 32) % 256;  // 32..255 first, then 0..31
        codes.emplace(glyphBits(mode, code), code);
    }
    return codes;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string decodeText(const Picture& picture, const Rect& window, int modeNumber) {
    const Mode& mode = modeNumber == 0 ? textMode : modeNumber == 10 ? mapMode : battleMode;
    const Rect area = fourByThree(window);
    auto sourceLit = [&](int sx, int sy) {
        const int x = area.x + static_cast<int>((sx + 0.5) * area.width / mode.sourceWidth);
        const int y = area.y + static_cast<int>((sy + 0.5) * area.height / mode.sourceHeight);
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
        return lit(picture.at(x, y));
    };
    const std::map<CellBits, int> codes = glyphCodes(modeNumber);
    const int highBit = 1 << (mode.cellWidth - 1);
    std::string text;
    for (int row = 0; row < textRows; ++row) {
        std::string line;
        for (int col = 0; col < mode.columns; ++col) {
            CellBits bits{};
            for (int y = 0; y < mode.cellHeight; ++y)
                for (int x = 0; x < mode.cellWidth; ++x)
                    if (sourceLit(col * mode.cellWidth + x, row * mode.cellHeight + y))
                        bits[static_cast<std::size_t>(y)] |=
                            static_cast<std::uint16_t>(highBit >> x);
            const auto found = codes.find(bits);
            char32_t u = U'\uFFFD';
            if (found != codes.end())
                u = found->second == 0
                        ? U' '
                        : platform::cp437ToUnicode[static_cast<std::size_t>(found->second)];
            appendUtf8(line, u);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line;
        text += '\n';
    }
    return text;
}

int usage() {
    std::cerr << "usage: dusk-e2e-side-screens decode 0|10|13 SHOT.ppm X Y W H\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8 || std::string(argv[1]) != "decode") return usage();
    const std::string mode = argv[2];
    if (mode != "0" && mode != "10" && mode != "13") return usage();
    Picture shot;
    if (!readPpm(argv[3], shot)) {
        std::cerr << "cannot read the screenshot " << argv[3] << "\n";
        return 2;
    }
    const Rect window{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                      std::atoi(argv[7])};
    std::cout << decodeText(shot, window, std::atoi(mode.c_str()));
    return 0;
}
