// Printing text and numbers at the cursor: one cell per byte, the fit test
// that moves an item which does not fit to the next line, and the scroll of
// the text window when a line ends on its last row or below it.
#include "platform/text.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/glyphs.h"

namespace platform {
namespace {

// Eight pixels of a glyph row at once: each bit of the row widened to a byte
// of 0xFF, so a row is painted with one mask and one 8-byte store.
struct RowMasks {
    std::uint64_t mask[256];
    constexpr RowMasks() : mask{} {
        for (unsigned bits = 0; bits < 256; ++bits) {
            std::uint64_t m = 0;
            for (unsigned x = 0; x < 8; ++x)
                if (bits & (0x80u >> x))
                    m |= std::uint64_t{0xFF} << (8 * x);  // x = byte x in memory
            mask[bits] = m;
        }
    }
};
constexpr RowMasks rowMasks;
static_assert(std::endian::native == std::endian::little, "row masks are laid out byte by byte");

// Copies one glyph into a graphics cell: its pixels in `colour`, the rest of
// the cell black, so text erases whatever was drawn under it. Whether any
// pixel changed: the map is printed whole before every key, and only the
// cells whose pixels a print changes are compared at the next present.
template <typename Row>
bool paintCell(std::uint8_t* topLeft, int stride, const Row* glyph, int cellHeight,
               std::uint8_t colour) {
    const std::uint64_t fill = colour * std::uint64_t{0x0101010101010101};
    std::uint64_t changed = 0;
    for (int y = 0; y < cellHeight; ++y) {
        const std::uint64_t pixels = rowMasks.mask[glyph[y] & 0xFFu] & fill;
        std::uint64_t before;
        std::memcpy(&before, topLeft + y * stride, sizeof before);
        changed |= before ^ pixels;
        std::memcpy(topLeft + y * stride, &pixels, sizeof pixels);
    }
    return changed != 0;
}

// Moves the text window's rows up by one text row; its last row becomes
// blank. Pictures and images drawn in the window move with the text, and so
// do the cells that keep it.
void scrollWindow(DisplayState& d) {
    const int top = d.windowTop - 1;  // 0-based text rows
    const int bottom = d.windowBottom - 1;
    const int moved = bottom - top;  // rows that survive
    markTextRowsChanged(d, top, bottom);
    if (d.mode == 13 || d.mode == 10) {
        std::uint8_t* pixels = d.mode == 13 ? d.video.data() : d.levels.data();
        const ModeGeometry& geometry = modeGeometry(d.mode);
        const int rowBytes = geometry.width * geometry.cellHeight;
        std::memmove(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                     static_cast<std::size_t>(moved * rowBytes));
        std::memset(pixels + bottom * rowBytes, 0, static_cast<std::size_t>(rowBytes));
    }
    const auto rowCells = static_cast<std::size_t>(textColumns);
    const auto count = static_cast<std::size_t>(moved) * rowCells;
    std::memmove(d.cellChars.data() + top * textColumns,
                 d.cellChars.data() + (top + 1) * textColumns, count);
    std::memmove(d.cellAttributes.data() + top * textColumns,
                 d.cellAttributes.data() + (top + 1) * textColumns, count);
    std::memmove(d.cellPictured.data() + top * textColumns,
                 d.cellPictured.data() + (top + 1) * textColumns, count);
    std::memset(d.cellChars.data() + bottom * textColumns, ' ', rowCells);
    std::memset(d.cellAttributes.data() + bottom * textColumns, blankAttribute, rowCells);
    std::memset(d.cellPictured.data() + bottom * textColumns, 0, rowCells);
    ++d.version;
}

void endLine(DisplayState& d) {
    d.cursorCol = 1;
    if (d.cursorRow < d.windowBottom) {
        ++d.cursorRow;
        return;
    }
    // On the window's last row, or on row 25 below it: scroll once and stay
    // on the last row of the window.
    scrollWindow(d);
    d.cursorRow = d.windowBottom;
}

// Draws as many of `text`'s bytes as fit on the cursor's row, from the cursor
// on, in one pass over the row's cells; returns how many it drew. Exactly as
// drawing them one by one, without deciding the mode for every character.
std::size_t drawRun(DisplayState& d, std::string_view text) {
    if (d.cursorCol > d.width) endLine(d);
    const auto room = static_cast<std::size_t>(d.width - d.cursorCol + 1);
    const std::size_t count = text.size() < room ? text.size() : room;
    const int row = d.cursorRow - 1;
    const int col = d.cursorCol - 1;
    if (d.mode == 13 || d.mode == 10) {
        const bool mode13 = d.mode == 13;
        const ModeGeometry& geometry = modeGeometry(d.mode);
        const int stride = geometry.width;
        const int cellHeight = geometry.cellHeight;
        std::uint8_t* cell = (mode13 ? d.video.data() : d.levels.data()) +
                             row * cellHeight * stride + col * geometry.cellWidth;
        const auto colour = static_cast<std::uint8_t>(mode13 ? d.textColour : d.textColour & 3);
        for (std::size_t i = 0; i < count; ++i, cell += geometry.cellWidth) {
            const auto code = static_cast<unsigned char>(text[i]);
            if (paintCell(cell, stride, mode13 ? glyphs::bios8x8(code) : glyphs::ega8x14(code),
                          cellHeight, colour))
                markCellChanged(d, row, col + static_cast<int>(i));
        }
    }
    // Every mode keeps the characters in its cells: mode 0 shows them, the
    // graphics modes keep them for whoever reads the screen without seeing it.
    const auto first = static_cast<std::size_t>(row * textColumns + col);
    if (d.mode != 13 && d.mode != 10) {
        const auto attribute = static_cast<std::uint8_t>(d.textColour);
        for (std::size_t i = 0; i < count; ++i)
            if (d.cellChars[first + i] != static_cast<std::uint8_t>(text[i]) ||
                d.cellAttributes[first + i] != attribute)
                markCellChanged(d, row, col + static_cast<int>(i));
    }
    std::memcpy(d.cellChars.data() + first, text.data(), count);
    std::memset(d.cellAttributes.data() + first, static_cast<std::uint8_t>(d.textColour), count);
    std::memset(d.cellPictured.data() + first, 0, count);  // printing paints the whole cell
    d.cursorCol += static_cast<int>(count);
    ++d.version;
    return count;
}

}  // namespace

void printText(std::string_view codePage437) {
    countCall();
    DisplayState& d = core().display;
    const auto remaining = static_cast<std::size_t>(d.width - d.cursorCol + 1);
    if (codePage437.size() > remaining && d.cursorCol != 1) endLine(d);
    while (!codePage437.empty()) codePage437.remove_prefix(drawRun(d, codePage437));
}

// The wrappers below are counted by the printText they end in.
void printLine(std::string_view codePage437) {
    printText(codePage437);
    endLine(core().display);
}

namespace {

// A sign position, the digits, one trailing blank: " 5 ", "-12 ".
std::string_view numberItem(int value, char (&item)[16]) {
    item[0] = value < 0 ? '-' : ' ';
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    char* end = std::to_chars(item + 1, item + sizeof item - 1, magnitude).ptr;
    *end++ = ' ';
    return std::string_view(item, static_cast<std::size_t>(end - item));
}

}  // namespace

void printNumber(int value) {
    char item[16];
    printText(numberItem(value, item));
}

void printNumberLine(int value) {
    char item[16];
    printLine(numberItem(value, item));
}

}  // namespace platform
