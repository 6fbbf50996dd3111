// The screen's text in UTF-8, row by row, from the cells every mode keeps.
#include "platform/internal/text_rows.h"

#include "platform/cp437.h"

namespace platform {

// Turns the display's character cells into one UTF-8 string per text row, cutting each row after
// its last non-blank cell and passing the remaining codes through the code page table to the
// encoder.
void appendCp437AsUtf8(std::string& out, unsigned char code) {
    appendUtf8(out, code == 0 ? U' ' : cp437ToUnicode[code]);
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Three bytes carry sixteen bits, so `u` must stay below 0x10000; U+2588 becomes E2 96 88.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::vector<std::string> screenTextRows(const DisplayState& display) {
    std::vector<std::string> rows;
    writeScreenTextRows(display, rows);
    return rows;
}

void writeScreenTextRows(const DisplayState& display, std::vector<std::string>& rows) {
    rows.resize(static_cast<std::size_t>(display.rows));
    for (int row = 0; row < display.rows; ++row) {
        // Rows lie `textColumns` cells apart, whatever the display's width.
        const std::uint8_t* cells = display.cellChars.data() + row * textColumns;
        // Code 0 is trimmed like a space because it is written as one; a blank row ends up empty.
        int used = display.width;
        while (used > 0 && (cells[used - 1] == ' ' || cells[used - 1] == 0)) --used;
        std::string& text = rows[static_cast<std::size_t>(row)];
        // The caller's strings are reused, so old text must go before appending.
        text.clear();
        for (int col = 0; col < used; ++col) appendCp437AsUtf8(text, cells[col]);
    }
}

}  // namespace platform
