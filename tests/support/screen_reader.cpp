/*
 * Reads the core's current display back as character codes, colours and pixels. In the graphics
 * modes a cell's lit pixels are packed into a key and looked up in a table from glyph shapes to
 * codes; mode 0 answers straight from its cell arrays. Cells count from 1 and pixels from 0, and a
 * position outside the screen gives -1.
 */
#include "tests/support/screen_reader.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/internal/core.h"
#include "platform/seam/glyphs.h"

namespace {

using platform::DisplayState;

struct CellGeometry {
    const std::uint8_t* pixels;
    int stride;
    int height;
};

// Every mode but 13 is taken as mode 10 here, so callers must deal with mode 0 first.
CellGeometry geometry(const DisplayState& d) {
    if (d.mode == 13) return {d.video.data(), 320, 8};
    return {d.levels.data(), platform::mode10Width, 14};
}

// A cell's lit pixels as one key: one byte per pixel row, leftmost pixel highest.
std::string cellKey(const DisplayState& d, int row, int col) {
    const CellGeometry g = geometry(d);
    std::string key(static_cast<std::size_t>(g.height), '\0');
    // Row 2, column 3 in mode 13 starts at 1 * 8 * 320 + 2 * 8 = 2576. Nothing here checks the
    // range; glyphAt does so beforehand.
    const std::uint8_t* topLeft = g.pixels + (row - 1) * g.height * g.stride + (col - 1) * 8;
    for (int y = 0; y < g.height; ++y) {
        // Any non-zero pixel counts as lit, whatever its colour: lit pixels at x 0 and 7 give
        // 0x81.
        unsigned bits = 0;
        for (int x = 0; x < 8; ++x)
            if (topLeft[y * g.stride + x] != 0) bits |= 0x80u >> x;
        key[static_cast<std::size_t>(y)] = static_cast<char>(bits);
    }
    return key;
}

// Glyph shapes to codes. Where two codes look alike the one the game prints
// wins: the blank over code 0 and 0xFF, the printable codes over the controls.
std::unordered_map<std::string, int> buildTable(int mode) {
    std::unordered_map<std::string, int> table;
    const int height = mode == 13 ? 8 : 14;
    auto add = [&](int code) {
        const std::uint8_t* rows =
            mode == 13 ? platform::glyphs::bios8x8(static_cast<unsigned char>(code))
                       : platform::glyphs::ega8x14(static_cast<unsigned char>(code));
        // emplace keeps the first code stored for a shape, so the order of the calls below settles
        // which lookalike wins. The explicit length keeps the zero bytes of a glyph's empty rows.
        table.emplace(
            std::string(reinterpret_cast<const char*>(rows), static_cast<std::size_t>(height)),
            code);
    };
    add(0x20);
    add(0xDB);
    for (int code = 32; code < 256; ++code) add(code);
    for (int code = 0; code < 32; ++code) add(code);
    return table;
}

const std::unordered_map<std::string, int>& tableFor(int mode) {
    // Both tables are built once, on the first call, and live to the program's end, so the
    // returned reference stays valid.
    static const auto mode13 = buildTable(13);
    static const auto mode10 = buildTable(10);
    return mode == 13 ? mode13 : mode10;
}

bool insideGrid(const DisplayState& d, int row, int col) {
    return row >= 1 && row <= d.rows && col >= 1 && col <= d.width;
}

}  // namespace

int glyphAt(int row, int col) {
    const DisplayState& d = platform::core().display;
    if (!insideGrid(d, row, col)) return -1;
    if (d.mode == 0)
        return d.cellChars[static_cast<std::size_t>((row - 1) * platform::textColumns + col - 1)];
    const auto& table = tableFor(d.mode);
    const auto found = table.find(cellKey(d, row, col));
    return found == table.end() ? -1 : found->second;
}

std::string rowText(int row) {
    const DisplayState& d = platform::core().display;
    std::string text;
    for (int col = 1; col <= d.width; ++col) {
        const int code = glyphAt(row, col);
        // One byte per column, so column col is at index col - 1; '?' also stands for a cell that
        // matches no glyph.
        text.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    return text;
}

int pixelAt(int x, int y) {
    const DisplayState& d = platform::core().display;
    if (d.mode == 13 && x >= 0 && x < 320 && y >= 0 && y < 200)
        return d.video[static_cast<std::size_t>(y * 320 + x)];
    if (d.mode == 10 && x >= 0 && x < platform::mode10Width && y >= 0 && y < platform::mode10Height)
        return d.levels[static_cast<std::size_t>(y * platform::mode10Width + x)];
    return -1;
}

// In a graphics mode this is the first lit pixel, scanning rows from the top and each from the
// left, or 0 for a blank cell; mode 0 gives the whole attribute byte.
int cellColour(int row, int col) {
    const DisplayState& d = platform::core().display;
    if (!insideGrid(d, row, col)) return -1;
    if (d.mode == 0)
        return d
            .cellAttributes[static_cast<std::size_t>((row - 1) * platform::textColumns + col - 1)];
    const CellGeometry g = geometry(d);
    const std::uint8_t* topLeft = g.pixels + (row - 1) * g.height * g.stride + (col - 1) * 8;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < 8; ++x)
            if (topLeft[y * g.stride + x] != 0) return topLeft[y * g.stride + x];
    return 0;
}
