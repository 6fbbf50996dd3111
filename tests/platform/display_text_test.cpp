// Modes, the cursor rules of printed items and the scroll of the text window.
#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "platform/seam/palette.h"
#include "tests/support/fatal_message.h"
#include "tests/support/screen_reader.h"

using namespace platform;

namespace {

class DisplayText : public ::testing::Test {
protected:
    // GoogleTest runs this before every test and every parameter case, so no mode, cursor or
    // picture carries over from one to the next. Loops that need a new start between rounds call
    // freshCore again themselves.
    void SetUp() override { test::freshCore(); }
    DisplayState& display() { return core().display; }
    // Row first, then column, both counted from 1. The column may be one past the width (41 in
    // mode 13, 81 in mode 0) while a full row waits for its next character or line end.
    std::pair<int, int> cursor() { return {display().cursorRow, display().cursorCol}; }
};

using test::fatalMessageOf;

std::string repeated(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// No mode is set here, so these values are the start state itself. Colour 7 at row 25, column 80
// checks the last cell of the grid.
TEST_F(DisplayText, StartsInTheTextModeWithBlankCells) {
    EXPECT_EQ(display().mode, 0);
    EXPECT_EQ(display().width, 80);
    EXPECT_EQ(display().textColour, 7);
    EXPECT_EQ(rowText(1), repeated(' ', 80));
    EXPECT_EQ(cellColour(25, 80), 7);
}

struct ItemCase {
    const char* name;
    int mode;
    int row, col;  // where the cursor stands before the item
    std::string text;
    bool endLine;
    int firstRow, firstCol;  // where the item's first character lands
    // Where the cursor stands after the item and, with endLine, after its line end. The column may
    // be width + 1.
    int cursorRow, cursorCol;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages in
// place of the struct's raw contents.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintedItems : public DisplayText, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(PrintedItems, LandWhereTheCursorRulesSay) {
    const ItemCase& c = GetParam();
    setScreenMode(c.mode);
    locate(c.row, c.col);
    c.endLine ? printLine(c.text) : printText(c.text);

    EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorCol));
    // An empty item may move the cursor but must write nothing, so the whole screen has to be
    // blank. The case's first cell is not read.
    if (c.text.empty()) {
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), repeated(' ', display().width));
        return;
    }
    // The characters run on from the first cell, wrapping at the row's end.
    int row = c.firstRow;
    // The expected cell is worked out beside the text. The wrap is tested before the read, so
    // column width + 1 is never looked up. With 45 characters from column 1 of row 3 in mode 13,
    // 40 are expected on row 3 and 5 on row 4, which leaves the cursor at column 6.
    int col = c.firstCol;
    for (char ch : c.text) {
        if (col > display().width) {
            ++row;
            col = 1;
        }
        // The cast keeps characters above 127 from comparing as negative numbers where char is
        // signed.
        EXPECT_EQ(glyphAt(row, col), static_cast<unsigned char>(ch)) << "at " << row << "," << col;
        ++col;
    }
    // The cell to the left must still be blank, so an item that starts too early is caught. An
    // item that begins in column 1 has no such cell.
    if (c.firstCol > 1) {
        EXPECT_EQ(glyphAt(c.firstRow, c.firstCol - 1), ' ');
    }
}

// An item fits if column + length - 1 is within the width. In mode 13, "abc" at column 38 ends on
// 40 and stays; at 39 it would end on 41, so it moves whole to the next row. From column 1 there
// is nothing to gain by moving, so a longer text wraps. A full row leaves the cursor at width + 1,
// and a line end from there goes down one row, not two.
INSTANTIATE_TEST_SUITE_P(
    Cursor, PrintedItems,
    ::testing::Values(
        ItemCase{"StaysBehindTheItem", 13, 3, 5, "abc", false, 3, 5, 3, 8},
        ItemCase{"EndLineGoesToColumnOne", 13, 3, 5, "abc", true, 3, 5, 4, 1},
        ItemCase{"FitsExactlyAtTheRowEnd", 13, 3, 38, "abc", false, 3, 38, 3, 41},
        ItemCase{"TooLongMovesToTheNextRow", 13, 3, 39, "abc", false, 4, 1, 4, 4},
        ItemCase{"TooLongFromColumnOneWraps", 13, 3, 1, repeated('w', 45), false, 3, 1, 4, 6},
        ItemCase{"FullRowWithEndLineIsOneRowDownMode0", 0, 5, 1, repeated('x', 80), true, 5, 1, 6,
                 1},
        ItemCase{"FullRowWithEndLineIsOneRowDownMode10", 10, 5, 1, repeated('x', 80), true, 5, 1, 6,
                 1},
        ItemCase{"FullRowWithoutEndLineWaitsAtWidthPlusOne", 0, 5, 1, repeated('y', 80), false, 5,
                 1, 5, 81},
        ItemCase{"EmptyTextOnlyEndsTheLine", 13, 7, 10, "", true, 7, 10, 8, 1},
        ItemCase{"EmptyTextWithoutEndLineDoesNothing", 10, 7, 10, "", false, 7, 10, 7, 10},
        ItemCase{"TooLongInTheTextModeMovesOn", 0, 2, 79, "abc", false, 3, 1, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayText, TheCharacterAfterAFullRowWrapsToTheNextRow) {
    setScreenMode(13);
    locate(2, 1);
    printText(repeated('a', 40));
    EXPECT_EQ(cursor(), std::make_pair(2, 41));
    printText("b");  // one character always fits in column 1 of the next row
    EXPECT_EQ(glyphAt(3, 1), 'b');
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
}

// The cursor waits at (2, 41) after the full row. The line end must use up that pending wrap: (3,
// 1) is right, and (4, 1) would mean that both the wrap and the line end had moved it.
TEST_F(DisplayText, EmptyTextAtWidthPlusOneEndsTheLineOnce) {
    setScreenMode(13);
    locate(2, 1);
    printText(repeated('a', 40));
    printLine("");
    EXPECT_EQ(cursor(), std::make_pair(3, 1));
}

struct NumberCase {
    int value;
    // The item as printed from column 1: a minus sign or a blank, the digits, and the trailing
    // blank that belongs to it.
    const char* item;
};

class NumberItems : public DisplayText, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberItems, AreSignDigitsAndABlank) {
    setScreenMode(13);
    locate(4, 1);
    printNumber(GetParam().value);
    const std::string item = GetParam().item;
    // One column more than the item is compared, and it must be blank, so extra characters behind
    // the item fail too. For 5 the item is three characters long and the cursor ends in column 4.
    EXPECT_EQ(rowText(4).substr(0, item.size() + 1), item + " ");
    EXPECT_EQ(cursor(), std::make_pair(4, static_cast<int>(item.size()) + 1));
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberItems,
                         ::testing::Values(NumberCase{5, " 5 "}, NumberCase{0, " 0 "},
                                           NumberCase{-12, "-12 "}, NumberCase{100, " 100 "},
                                           NumberCase{32767, " 32767 "},
                                           NumberCase{-32768, "-32768 "}));

// The item " 7 " takes three columns. From 38 it ends exactly on 40 and stays. From 39 the digit
// would still fit on column 40 but the trailing blank would not, so the whole item moves to row 6
// and the line end then goes to row 7.
TEST_F(DisplayText, ANumberIsFitTestedWithItsTrailingBlank) {
    setScreenMode(13);
    locate(1, 38);
    printNumber(7);
    EXPECT_EQ(rowText(1).substr(37), " 7 ");
    EXPECT_EQ(cursor(), std::make_pair(1, 41));

    locate(5, 39);
    printNumberLine(7);
    EXPECT_EQ(rowText(5), repeated(' ', 40));
    EXPECT_EQ(rowText(6).substr(0, 4), " 7  ");
    EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

// Ending a line on rows 23, 24 and 25 in each mode: marks on rows 2, 24 and
// 25 (text, and a pixel in the graphics modes) show what moved.
struct EndLineCase {
    int mode;
    int row;
    bool scrolls;
};

class EndingALine : public DisplayText, public ::testing::WithParamInterface<EndLineCase> {};

TEST_P(EndingALine, ScrollsOnlyFromTheLastWindowRowOrBelow) {
    const EndLineCase& c = GetParam();
    // The height of a text row in pixels, which turns text rows into pixel rows below. The text
    // mode does not use it.
    const int cellHeight = c.mode == 13 ? 8 : 14;
    setScreenMode(c.mode);
    // An attribute other than the default 7, so that a moved cell can be told from a newly blanked
    // one.
    if (c.mode == 0) setColor(0x1E);
    locate(2, 1);
    printText("M");
    locate(24, 2);
    printText("N");
    locate(25, 3);
    printText("Z");
    // Mode 10 has just the levels 0 to 3, so its mark must be a small number.
    const int picturedColour = c.mode == 13 ? 9 : 2;
    if (c.mode != 0) {
        // Rows count from 1, so row 6 has five cells above it: y is 43 in mode 13 and 73 in mode
        // 10. After a scroll the mark is expected one cell higher, at 35 or 59.
        pset(100, 5 * cellHeight + 3, picturedColour);   // inside row 6
        pset(101, 24 * cellHeight + 2, picturedColour);  // inside row 25
    }

    locate(c.row, 5);
    printLine("");

    // After a scroll the cursor is on row 24 even when the line ended on row 25; without one it
    // simply goes down a row.
    EXPECT_EQ(cursor(), std::make_pair(c.scrolls ? 24 : c.row + 1, 1));
    const int up = c.scrolls ? 1 : 0;
    EXPECT_EQ(glyphAt(2 - up, 1), 'M');
    EXPECT_EQ(glyphAt(24 - up, 2), 'N');
    EXPECT_EQ(glyphAt(25, 3), 'Z');  // row 25 is never moved
    if (c.scrolls) {
        EXPECT_EQ(rowText(24), repeated(' ', display().width));
        // The mark must have left its old row, not merely been copied upwards.
        EXPECT_EQ(glyphAt(2, 1), ' ');
    }
    if (c.mode == 0) {
        EXPECT_EQ(cellColour(24 - up, 2), 0x1E);
        if (c.scrolls) {  // the new row is blank grey on black
            EXPECT_EQ(cellColour(24, 2), 7);
        }
        EXPECT_EQ(cellColour(25, 3), 0x1E);
    } else {
        EXPECT_EQ(pixelAt(100, (5 - up) * cellHeight + 3), picturedColour);
        if (c.scrolls) {
            EXPECT_EQ(pixelAt(100, 5 * cellHeight + 3), 0);
        }
        EXPECT_EQ(pixelAt(101, 24 * cellHeight + 2), picturedColour);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EndingALine,
                         ::testing::Values(EndLineCase{13, 23, false}, EndLineCase{13, 24, true},
                                           EndLineCase{13, 25, true}, EndLineCase{10, 23, false},
                                           EndLineCase{10, 24, true}, EndLineCase{10, 25, true},
                                           EndLineCase{0, 23, false}, EndLineCase{0, 24, true},
                                           EndLineCase{0, 25, true}),
                         [](const auto& info) {
                             return "Mode" + std::to_string(info.param.mode) + "Row" +
                                    std::to_string(info.param.row);
                         });

// Pixel row y is drawn in colour y + 1, so no row has the blank colour 0 and each colour names its
// origin. After one scroll of 8 pixels, row y holds what was row y + 8, hence y + 9. Rows 184 to
// 191 are the blanked text row 24, and 192 to 199 are text row 25, which stays.
TEST_F(DisplayText, ScrollMovesEveryPixelRowOfTheWindowAndBlanksItsLastRow) {
    setScreenMode(13);
    for (int y = 0; y < 200; ++y) drawLine(0, y, 319, y, y + 1, Shape::line);
    locate(24, 1);
    printLine("");
    for (int y = 0; y < 184; ++y) ASSERT_EQ(pixelAt(7, y), y + 9) << "y " << y;
    for (int y = 184; y < 192; ++y) ASSERT_EQ(pixelAt(318, y), 0) << "y " << y;
    for (int y = 192; y < 200; ++y) ASSERT_EQ(pixelAt(0, y), y + 1) << "y " << y;
}

TEST_F(DisplayText, AStatsBoxPrintedOnRows20To24EndsOnRows19To23) {
    setScreenMode(13);
    pset(10, 10, 5);
    locate(25, 1);
    printText("footer");
    const std::string_view box[5] = {"╔═════╗"_cp437, "║HP 12║"_cp437, "║MP  3║"_cp437,
                                     "║TP  7║"_cp437, "╚═════╝"_cp437};
    locate(20, 1);
    // The line ends on rows 20 to 23 just move the cursor down. The fifth, on row 24, scrolls
    // once, which lifts the finished box by one row and leaves row 24 blank.
    for (std::string_view line : box) printLine(line);

    for (int i = 0; i < 5; ++i) EXPECT_EQ(rowText(19 + i).substr(0, 7), box[i]) << "line " << i;
    EXPECT_EQ(rowText(24), repeated(' ', 40));
    EXPECT_EQ(rowText(25).substr(0, 6), "footer");
    EXPECT_EQ(pixelAt(10, 2), 5);  // the picture above moved up by one cell
    EXPECT_EQ(pixelAt(10, 10), 0);
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(DisplayText, TextOverwritesItsWholeCell) {
    for (int mode : {13, 10}) {
        SCOPED_TRACE(mode);
        setScreenMode(mode);
        const int cellHeight = mode == 13 ? 8 : 14;
        const int colour = mode == 13 ? 12 : 1;
        drawLine(0, 0, 319, 199, colour, Shape::filledBox);
        locate(3, 3);
        // The blank goes to columns 16 to 23 of the picture, in text row 3. Over the filled box it
        // must write background pixels, not leave the old ones showing.
        printText(" ");
        for (int y = 2 * cellHeight; y < 3 * cellHeight; ++y)
            for (int x = 16; x < 24; ++x) ASSERT_EQ(pixelAt(x, y), 0) << x << "," << y;
        EXPECT_EQ(pixelAt(15, 2 * cellHeight), colour);  // the neighbours keep their pixels
        EXPECT_EQ(pixelAt(24, 3 * cellHeight - 1), colour);

        // A colour other than the box's, so pixels left from the box cannot pass for the letter's.
        // The cursor is now at column 4, which is still filled.
        setColor(mode == 13 ? 14 : 2);
        printText("A");
        EXPECT_EQ(glyphAt(3, 4), 'A');  // no stray pixels left in the cell
        EXPECT_EQ(cellColour(3, 4), mode == 13 ? 14 : 2);
        setScreenMode(0);
    }
}

struct ModeCase {
    int from;
    int to;
    int width;
    int colour;
};

class ModeSwitches : public DisplayText, public ::testing::WithParamInterface<ModeCase> {};

// The old mode is first given text, a colour, a palette entry and a video byte of its own, so that
// a piece of state the switch leaves behind shows up as a difference.
TEST_P(ModeSwitches, ToAnotherModeClearEverything) {
    const ModeCase& c = GetParam();
    setScreenMode(c.from);
    setColor(c.from == 0 ? 0x4F : 1);
    locate(5, 6);
    printText("old");
    if (c.from != 0) drawLine(0, 0, 50, 50, 1, Shape::filledBox);
    setPaletteEntry(1, 1, 2, 3);
    // The 320 x 200 picture ends at byte 64000, so this byte lies behind the visible part. The
    // loop over videoBytes below finds it if only the picture is cleared.
    pokeVideo(64100, 9);

    setScreenMode(c.to);

    const DisplayState& d = display();
    EXPECT_EQ(d.mode, c.to);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.textColour, c.colour);
    EXPECT_EQ(d.drawColour, c.colour);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(d.windowTop, 1);
    EXPECT_EQ(d.windowBottom, 24);
    EXPECT_EQ(d.palette[1].red, defaultPalette()[1].red);
    EXPECT_EQ(d.palette[1].blue, defaultPalette()[1].blue);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), repeated(' ', c.width));
    // Mode 13 draws in video and mode 10 in levels. Both must be zero whichever mode was left or
    // entered.
    for (int i = 0; i < videoBytes; ++i) ASSERT_EQ(d.video[static_cast<std::size_t>(i)], 0) << i;
    for (std::uint8_t level : d.levels) ASSERT_EQ(level, 0);
    if (c.to == 0) {
        EXPECT_EQ(cellColour(5, 6), 7);
    }
}

// The three modes in all six ordered pairs, with the width and the starting colour of the mode
// entered.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSwitches,
                         ::testing::Values(ModeCase{0, 13, 40, 15}, ModeCase{10, 13, 40, 15},
                                           ModeCase{13, 10, 80, 3}, ModeCase{0, 10, 80, 3},
                                           ModeCase{13, 0, 80, 7}, ModeCase{10, 0, 80, 7}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.from) + "To" +
                                    std::to_string(info.param.to);
                         });

TEST_F(DisplayText, SwitchingToTheSameModeKeepsEverything) {
    setScreenMode(13);
    setColor(4);
    locate(5, 6);
    printText("kept");
    pset(200, 150, 33);
    setPaletteEntry(19, 1, 2, 3);
    // Taken after the preparations, which may count as changes themselves, so that the comparison
    // at the end covers the repeated setScreenMode alone.
    const std::uint64_t version = display().version;

    setScreenMode(13);

    EXPECT_EQ(rowText(5).substr(5, 4), "kept");
    EXPECT_EQ(cellColour(5, 6), 4);
    EXPECT_EQ(pixelAt(200, 150), 33);
    EXPECT_EQ(display().palette[19].green, 2);
    EXPECT_EQ(display().textColour, 4);
    EXPECT_EQ(cursor(), std::make_pair(5, 10));
    EXPECT_EQ(display().version, version);
}

TEST_F(DisplayText, OnlyModes0And10And13Exist) {
    for (int mode : {1, 2, 7, 9, 12, 14, -1}) {
        SCOPED_TRACE(mode);
        test::freshCore();
        EXPECT_EQ(fatalMessageOf([&] { setScreenMode(mode); }), "Illegal function call");
    }
}

TEST_F(DisplayText, ClsKeepsRow25OnlyInTheTextMode) {
    for (int mode : {0, 10, 13}) {
        SCOPED_TRACE(mode);
        test::freshCore();
        setScreenMode(mode);
        locate(1, 1);
        printText("top");
        locate(24, 1);
        printText("window");
        locate(25, 1);
        printText("status");
        cls();
        EXPECT_EQ(rowText(1).substr(0, 3), "   ");
        EXPECT_EQ(rowText(24).substr(0, 6), "      ");
        // In the text mode cls stops at row 24, the bottom of the window; in the graphics modes it
        // clears the whole picture, row 25 included.
        EXPECT_EQ(rowText(25).substr(0, 6), mode == 0 ? "status" : "      ");
        EXPECT_EQ(cursor(), std::make_pair(1, 1));
    }
}

TEST_F(DisplayText, ClsSetsTheDrawColourToTheTextColour) {
    setScreenMode(13);
    setColor(4);
    pset(5, 5, 9);  // the draw colour is now 9
    cls();
    // The line runs from (5, 5) up to (5, 4), so cls must also have kept the last point that pset
    // set, although it cleared the pixel there.
    drawTurtle("u1");  // from the last point, in the draw colour
    EXPECT_EQ(pixelAt(5, 4), 4);
    EXPECT_EQ(pixelAt(5, 5), 4);
    EXPECT_EQ(display().textColour, 4);
}

struct LocateCase {
    int mode;
    int row, col;
    bool valid;
};

class Locating : public DisplayText, public ::testing::WithParamInterface<LocateCase> {};

// Rows 1 to 25 and columns 1 to the mode's width are accepted. Column width + 1, where printing
// may leave the cursor, cannot be asked for: 41 in mode 13 and 81 in mode 0 are refused.
TEST_P(Locating, AcceptsOnlyCellsOfTheGrid) {
    const LocateCase& c = GetParam();
    setScreenMode(c.mode);
    if (c.valid) {
        locate(c.row, c.col);
        EXPECT_EQ(cursor(), std::make_pair(c.row, c.col));
    } else {
        EXPECT_EQ(fatalMessageOf([&] { locate(c.row, c.col); }), "Illegal function call");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Locating,
    ::testing::Values(LocateCase{13, 25, 40, true}, LocateCase{13, 1, 1, true},
                      LocateCase{13, 1, 41, false}, LocateCase{13, 0, 1, false},
                      LocateCase{13, 26, 1, false}, LocateCase{13, 1, 0, false},
                      LocateCase{0, 25, 80, true}, LocateCase{0, 1, 81, false},
                      LocateCase{10, 25, 80, true}, LocateCase{10, -3, 5, false}));

TEST_F(DisplayText, EveryVisibleChangeIsCounted) {
    setScreenMode(13);
    const std::pair<const char*, void (*)()> changes[] = {
        {"printText", [] { printText("a"); }},
        {"printNumber", [] { printNumber(3); }},
        {"cls", [] { cls(); }},
        {"setScreenMode", [] { setScreenMode(10); }},
        {"scroll",
         [] {
             locate(24, 1);
             printLine("");
         }},
    };
    // The changes run in order on one core, and the order matters: the switch to mode 10 counts
    // because the mode is still 13, as repeating a mode leaves the version alone. The scroll then
    // happens in mode 10.
    for (const auto& [name, change] : changes) {
        const std::uint64_t before = display().version;
        change();
        // The version has to grow, by whatever amount, since one call may count more than one
        // change.
        EXPECT_GT(display().version, before) << name;
    }
}

}  // namespace
