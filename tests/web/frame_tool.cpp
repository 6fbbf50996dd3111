// The desktop build's side of the page's tests.
//
//   dusk-web-frames play OUT.ppm [KEY ...]
//       Plays a new game with the desktop build's platform core on a host
//       with a virtual clock: each KEY (a browser key value: ArrowRight, F1,
//       Enter, Escape, x, 1, ...) is pressed when the game next waits for a
//       key. When it waits for one after the last, the frame it shows is
//       written to OUT.ppm at the mode's own resolution, and the virtual
//       seconds from the last key to then are printed. The time of day
//       stands still at noon, as the page's does in the test that compares
//       (battles are seeded from it); a screen that waits for the time of day
//       to move (the credits) never comes to rest, and is reported.
//   dusk-web-frames decode MODE FRAME.ppm
//       Prints the 25 text rows (UTF-8, trailing blanks dropped) of a frame
//       at the resolution of display mode MODE (0, 10 or 13), each cell
//       matched against the glyphs the game draws with; a cell that is no
//       glyph reads as U+FFFD.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "platform/core.h"
#include "platform/cp437.h"
#include "platform/glyphs.h"
#include "platform/render.h"
#include "platform/web_keys.h"
#include "tests/support/virtual_host.h"

namespace {

constexpr double noon = 43200.0;
constexpr int textRows = 25;
constexpr int litLevel = 0x40;  // any channel above this is a lit pixel

// ---- Playing ----

// The page's tests press a key only when the game waits for one: so does the
// player here, at every key wait of the virtual host, one key at a time.
struct KeysAtEveryWait {
    std::deque<std::string> keys;
    double lastKeyAt = 0.0;
    platform::RgbFrame shown;

    void attach(test::VirtualHost& host) {
        host.onPresent = [this](const platform::DisplayView& view, double) { view.writeTo(shown); };
        host.onWait = [this, &host](double deadline, platform::WaitKind kind) {
            if (kind != platform::WaitKind::forKey || !(deadline > host.now()) || keys.empty())
                return;
            host.keyAt(host.now(), keys.front());
            keys.pop_front();
            lastKeyAt = host.now();
        };
    }
};

bool writePpm(const char* path, const platform::RgbFrame& frame) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
    for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                             static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

int play(const char* output, int keyCount, char** keyValues) {
    // The clock stands at noon, as in the page's tests: every run rolls alike.
    const auto host = test::freshCore({.startTimeOfDay = noon, .clockStandsStill = true});
    KeysAtEveryWait player;
    for (int k = 0; k < keyCount; ++k)
        player.keys.push_back(platform::keyStringOfPageKey(keyValues[k], false));
    player.attach(*host);
    try {
        const int exitCode = game::runGame();
        std::cerr << "dusk-web-frames: the game ended (exit code " << exitCode << ") with "
                  << player.keys.size() << " keys left\n";
        return 1;
    } catch (const test::VirtualHost::Idle&) {
        // At rest: waiting for a key, and none is left.
    } catch (const test::VirtualHost::Runaway&) {
        std::cerr << "dusk-web-frames: the game did not come to rest\n";
        return 1;
    }
    if (player.shown.width == 0) {
        std::cerr << "dusk-web-frames: nothing was shown\n";
        return 1;
    }
    // How long the last key's screens took to come to rest, for timing checks.
    std::cout << "seconds from the last key to rest: " << host->now() - player.lastKeyAt << "\n";
    return writePpm(output, player.shown) ? 0 : 1;
}

// ---- Decoding ----

struct Mode {
    int number;
    int width, height;
    int columns;
    int cellWidth, cellHeight;
};

constexpr std::array<Mode, 3> modes{{
    {0, 720, 400, 80, 9, 16},
    {10, 640, 350, 80, 8, 14},
    {13, 320, 200, 40, 8, 8},
}};

using CellBits = std::array<std::uint16_t, 16>;

CellBits glyphBits(const Mode& mode, int code) {
    CellBits bits{};
    const auto c = static_cast<unsigned char>(code);
    for (int y = 0; y < mode.cellHeight; ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (mode.number == 0)
            bits[row] = platform::glyphs::vga9x16(c)[y] & 0x1FF;
        else if (mode.number == 10)
            bits[row] = platform::glyphs::ega8x14(c)[y];
        else
            bits[row] = platform::glyphs::bios8x8(c)[y];
    }
    return bits;
}

// Shapes to codes; where codes look alike (the blanks 0, 32, 255) the
// printable one wins.
std::map<CellBits, int> glyphCodes(const Mode& mode) {
    std::map<CellBits, int> codes;
    for (int i = 0; i < 256; ++i) {
        const int code = (i + 32) % 256;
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

bool readPpm(const char* path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
    in.get();
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(in);
}

int decode(const std::string& modeNumber, const char* path) {
    const Mode* mode = nullptr;
    for (const Mode& m : modes)
        if (modeNumber == std::to_string(m.number)) mode = &m;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    if (mode == nullptr || !readPpm(path, width, height, rgb) || width != mode->width ||
        height != mode->height) {
        std::cerr << "dusk-web-frames: " << path << " is no frame of display mode " << modeNumber
                  << "\n";
        return 1;
    }
    auto lit = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               3;
        return rgb[at] > litLevel || rgb[at + 1] > litLevel || rgb[at + 2] > litLevel;
    };
    const std::map<CellBits, int> codes = glyphCodes(*mode);
    const int highBit = 1 << (mode->cellWidth - 1);
    for (int row = 0; row < textRows; ++row) {
        std::string line;
        for (int col = 0; col < mode->columns; ++col) {
            CellBits bits{};
            for (int y = 0; y < mode->cellHeight; ++y)
                for (int x = 0; x < mode->cellWidth; ++x)
                    if (lit(col * mode->cellWidth + x, row * mode->cellHeight + y))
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
        std::cout << line << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "play" && argc >= 3) return play(argv[2], argc - 3, argv + 3);
    if (command == "decode" && argc == 4) return decode(argv[2], argv[3]);
    std::cerr << "usage: dusk-web-frames play OUT.ppm [KEY ...]\n"
                 "       dusk-web-frames decode MODE FRAME.ppm\n";
    return 2;
}
