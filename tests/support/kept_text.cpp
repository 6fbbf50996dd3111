#include "tests/support/kept_text.h"

#include <sstream>

#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/internal/text_rows.h"
#include "tests/support/screen_reader.h"
#include "tests/support/screen_text.h"

namespace test {

namespace {

constexpr unsigned char noGlyph = 0;  // marks a picture cell in the codes below

// The codes a row's cells read as from the pixels, noGlyph for a picture.
std::vector<unsigned char> pixelCodes(int row, int width) {
    std::vector<unsigned char> codes;
    for (int col = 1; col <= width; ++col) {
        const int code = glyphAt(row, col);
        codes.push_back(code < 0 ? noGlyph : static_cast<unsigned char>(code == 0 ? ' ' : code));
    }
    return codes;
}

std::string utf8Of(const std::vector<unsigned char>& codes) {
    std::size_t used = codes.size();
    while (used > 0 && codes[used - 1] == ' ') --used;
    std::string text;
    for (std::size_t i = 0; i < used; ++i) {
        if (codes[i] == noGlyph)
            text += "\xEF\xBF\xBD";
        else
            platform::appendCp437AsUtf8(text, codes[i]);
    }
    return text;
}

// Mode 0 has no pixels of its own to read: its cells are drawn into a frame,
// and the frame is read back as the screenshots of the real window are.
std::vector<std::string> textModeRowsFromFrame(const platform::DisplayState& d) {
    platform::RgbFrame frame;
    platform::renderFrame(d, frame);
    const std::string text = readCells(textModes[0], [&](int x, int y) {
        return isLit(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
    });
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

}  // namespace

std::vector<std::string> textReadFromPixels() {
    const platform::DisplayState& d = platform::core().display;
    if (d.mode == 0) return textModeRowsFromFrame(d);
    std::vector<std::string> rows;
    for (int row = 1; row <= d.rows; ++row) rows.push_back(utf8Of(pixelCodes(row, d.width)));
    return rows;
}

std::string keptTextDisagreement() {
    const platform::DisplayState& d = platform::core().display;
    const std::vector<std::string> kept = platform::screenTextRows(d);
    const std::vector<std::string> frameRows =
        d.mode == 0 ? textModeRowsFromFrame(d) : std::vector<std::string>{};
    std::string message;
    for (int row = 1; row <= d.rows; ++row) {
        const std::string& said = kept[static_cast<std::size_t>(row - 1)];
        std::string read;
        if (d.mode == 0) {
            read = frameRows.at(static_cast<std::size_t>(row - 1));
        } else {
            std::vector<unsigned char> shown = pixelCodes(row, d.width);
            // A cell that a picture has been drawn over is not compared.
            const std::size_t first = static_cast<std::size_t>((row - 1) * platform::textColumns);
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (d.cellPictured[first + i] != 0)
                    shown[i] = d.cellChars[first + i] == 0 ? ' ' : d.cellChars[first + i];
            read = utf8Of(shown);
        }
        if (read != said)
            message += "mode " + std::to_string(d.mode) + " row " + std::to_string(row) +
                       ":\n  kept  |" + said + "|\n  shown |" + read + "|\n";
    }
    return message;
}

}  // namespace test
