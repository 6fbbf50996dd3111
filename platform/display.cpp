// Display modes, clearing, the cursor and the text colour.
#include "platform/display.h"

#include <algorithm>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"

namespace platform {
namespace {

int defaultTextColour(int mode) {
    switch (mode) {
        case 13: return 15;
        case 10: return 3;
        default: return 7;
    }
}

void blankTextRows(DisplayState& d, int firstRow, int lastRow) {
    const auto begin = static_cast<std::size_t>((firstRow - 1) * textColumns);
    const auto end = static_cast<std::size_t>(lastRow * textColumns);
    std::fill(d.cellChars.begin() + begin, d.cellChars.begin() + end, std::uint8_t{' '});
    std::fill(d.cellAttributes.begin() + begin, d.cellAttributes.begin() + end, blankAttribute);
    std::fill(d.cellPictured.begin() + begin, d.cellPictured.begin() + end, std::uint8_t{0});
}

}  // namespace

void setScreenMode(int mode) {
    countCall();
    if (mode != 0 && mode != 10 && mode != 13) fatalError("Illegal function call");
    DisplayState& d = core().display;
    if (mode == d.mode) return;  // the same mode keeps picture, palette and cursor

    d.mode = mode;
    d.width = modeGeometry(mode).columns();
    d.rows = modeGeometry(mode).rows();
    d.windowTop = 1;
    d.windowBottom = textRows - 1;
    d.cursorRow = 1;
    d.cursorCol = 1;
    d.textColour = defaultTextColour(mode);
    d.drawColour = d.textColour;

    // Every buffer is cleared, the unseen tail of the frame buffer too, so that
    // whatever mode comes next starts from black.
    d.video.fill(0);
    d.levels.fill(0);
    blankTextRows(d, 1, textRows);
    d.palette = defaultPalette();
    // What was said about the old screen is not true of the new one.
    core().description.text.clear();
    markTextRowsChanged(d, 0, textRows - 1);
    ++d.version;
}

void cls() {
    countCall();
    DisplayState& d = core().display;
    switch (d.mode) {
        case 13:
            std::fill_n(d.video.begin(), videoShown, std::uint8_t{0});
            blankTextRows(d, 1, textRows);
            break;
        case 10:
            d.levels.fill(0);
            blankTextRows(d, 1, textRows);
            break;
        default: blankTextRows(d, d.windowTop, d.windowBottom); break;  // row 25 stays
    }
    d.cursorRow = 1;
    d.cursorCol = 1;
    d.drawColour = d.textColour;
    markTextRowsChanged(d, 0, textRows - 1);
    ++d.version;
}

void locate(int row, int column) {
    countCall();
    DisplayState& d = core().display;
    if (row < 1 || row > d.rows || column < 1 || column > d.width)
        fatalError("Illegal function call");
    d.cursorRow = row;
    d.cursorCol = column;
}

void setColor(int colour) {
    countCall();
    core().display.textColour = colour;
}

}  // namespace platform
