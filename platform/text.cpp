// Printing text and numbers at the cursor: one cell per byte, the fit test
// that moves an item which does not fit to the next line, and the scroll of
// the text window when a line ends on its last row or below it.
#include <charconv>
#include <cstring>

#include "platform/core.h"
#include "platform/glyphs.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::uint8_t blankAttribute = 7;

// Copies one glyph into a graphics cell: its pixels in `colour`, the rest of
// the cell black, so text erases whatever was drawn under it.
template <typename Row>
void paintCell(std::uint8_t* topLeft, int stride, const Row* glyph, int cellHeight,
               std::uint8_t colour) {
    for (int y = 0; y < cellHeight; ++y) {
        std::uint8_t* pixel = topLeft + y * stride;
        const unsigned bits = glyph[y];
        for (int x = 0; x < 8; ++x) pixel[x] = (bits & (0x80u >> x)) ? colour : 0;
    }
}

void drawCell(DisplayState& d, unsigned char code) {
    const int row = d.cursorRow - 1;
    const int col = d.cursorCol - 1;
    switch (d.mode) {
        case 13:
            paintCell(d.video.data() + (row * 8) * 320 + col * 8, 320, glyphs::bios8x8(code), 8,
                      static_cast<std::uint8_t>(d.textColour));
            break;
        case 10:
            paintCell(d.levels.data() + (row * 14) * mode10Width + col * 8, mode10Width,
                      glyphs::ega8x14(code), 14, static_cast<std::uint8_t>(d.textColour & 3));
            break;
        default: {
            const auto cell = static_cast<std::size_t>(row * textColumns + col);
            d.cellChars[cell] = code;
            d.cellAttributes[cell] = static_cast<std::uint8_t>(d.textColour);
            break;
        }
    }
}

// Moves the text window's rows up by one text row; its last row becomes
// blank. Pictures and images drawn in the window move with the text.
void scrollWindow(DisplayState& d) {
    const int top = d.windowTop - 1;  // 0-based text rows
    const int bottom = d.windowBottom - 1;
    const int moved = bottom - top;  // rows that survive
    switch (d.mode) {
        case 13:
        case 10: {
            std::uint8_t* pixels = d.mode == 13 ? d.video.data() : d.levels.data();
            const int rowBytes = (d.mode == 13 ? 320 : mode10Width) * (d.mode == 13 ? 8 : 14);
            std::memmove(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         static_cast<std::size_t>(moved * rowBytes));
            std::memset(pixels + bottom * rowBytes, 0, static_cast<std::size_t>(rowBytes));
            break;
        }
        default: {
            const auto rowCells = static_cast<std::size_t>(textColumns);
            const auto count = static_cast<std::size_t>(moved) * rowCells;
            std::memmove(d.cellChars.data() + top * textColumns,
                         d.cellChars.data() + (top + 1) * textColumns, count);
            std::memmove(d.cellAttributes.data() + top * textColumns,
                         d.cellAttributes.data() + (top + 1) * textColumns, count);
            std::memset(d.cellChars.data() + bottom * textColumns, ' ', rowCells);
            std::memset(d.cellAttributes.data() + bottom * textColumns, blankAttribute, rowCells);
            break;
        }
    }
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

void drawCharacter(DisplayState& d, unsigned char code) {
    if (d.cursorCol > d.width) endLine(d);  // the wrap deferred from the last character
    drawCell(d, code);
    ++d.cursorCol;
    ++d.version;
}

}  // namespace

void printText(std::string_view codePage437, bool endLineAfter) {
    DisplayState& d = core().display;
    const auto remaining = static_cast<std::size_t>(d.width - d.cursorCol + 1);
    if (codePage437.size() > remaining && d.cursorCol != 1) endLine(d);
    for (char c : codePage437) drawCharacter(d, static_cast<unsigned char>(c));
    if (endLineAfter) endLine(d);
}

void printNumber(int value, bool endLineAfter) {
    // A sign position, the digits, one trailing blank: " 5 ", "-12 ".
    char item[16];
    item[0] = value < 0 ? '-' : ' ';
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    char* end = std::to_chars(item + 1, item + sizeof item - 1, magnitude).ptr;
    *end++ = ' ';
    printText(std::string_view(item, static_cast<std::size_t>(end - item)), endLineAfter);
}

}  // namespace platform
