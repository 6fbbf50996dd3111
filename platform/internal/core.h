// The one platform state of the run: display, keyboard buffer, generator,
// picture buffer and the host they are shown on. Plain data, so that tests can
// read back every cell, pixel and key; the operations of platform.h work on it,
// and the header brings them along for the platform's own files and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/modes.h"
#include "platform/platform.h"
#include "platform/seam/contrast.h"
#include "platform/seam/host.h"
#include "platform/seam/palette.h"

namespace platform {

inline constexpr int videoBytes = 65536;            // the mode-13 frame buffer window
inline constexpr int videoShown = mode13.pixels();  // the part of it that is the picture
inline constexpr int mode10Width = mode10.width;
inline constexpr int mode10Height = mode10.height;
inline constexpr int textColumns = textMode.columns();
inline constexpr int textRows = textMode.rows();
// What a cleared or scrolled-in text cell holds besides its blank: grey on black.
inline constexpr std::uint8_t blankAttribute = 7;
// The pixel rows of the tallest mode's picture.
inline constexpr int tallestPicture = textMode.height;
static_assert(mode10.height <= tallestPicture && mode13.height <= tallestPicture);
static_assert(mode10.rows() == textRows && mode13.rows() == textRows &&
                  mode13.columns() <= textColumns && mode10.columns() <= textColumns,
              "every mode's cells lie in the text mode's grid");

// A number no display made before in this process had, for each new one (a
// new run builds its display anew in the same memory).
std::uint64_t newDisplayIdentity();

// Mode 13's palette as the high-contrast look shows it, for the palette it
// was worked out from: a search per colour, so the renderer keeps the last
// one and works it out again only when the palette has changed.
struct LookedColours {
    bool valid = false;
    std::array<Rgb6, 256> palette{};
    std::array<std::uint32_t, 256> colours{};  // 0x00RRGGBB
};

struct DisplayState {
    int mode = 0;  // the text mode the machine was in when the program started
    int width = 80;
    int rows = 25;
    int windowTop = 1;
    int windowBottom = 24;
    int cursorRow = 1;
    int cursorCol = 1;
    int textColour = 7;
    int drawColour = 7;
    int lastX = 0;
    int lastY = 0;

    std::array<std::uint8_t, videoBytes> video{};                   // mode 13
    std::array<std::uint8_t, mode10Width * mode10Height> levels{};  // mode 10, 0..3
    // The text on the screen, in every mode, rows of 80 cells of which the
    // mode's `width` are used. Mode 0 shows these cells; in the graphics modes
    // the pixels show the text and the cells keep what was printed: the
    // printing calls fill them, clearing and scrolling clear and move them.
    // A pixel drawn over a cell leaves its character as it was: the text is
    // what the game printed there, and the picture is what describe tells.
    // In the graphics modes a cell's attribute is the colour it was printed in.
    std::array<std::uint8_t, textColumns * textRows> cellChars{};
    std::array<std::uint8_t, textColumns * textRows> cellAttributes{};
    // 1 where a drawing (a pixel, a line, an image, a poke, the flames) has
    // reached a graphics cell since it was last printed or cleared: its pixels
    // may no longer show its character.
    std::array<std::uint8_t, textColumns * textRows> cellPictured{};
    std::array<Rgb6, 256> palette{};  // mode 13
    // How indices become pixels: as they are, or in the high-contrast look.
    Look look = Look::plain;
    // Kept by the renderer of this display, whichever thread converts it.
    mutable LookedColours highContrastColours;

    // Grows with every change that a viewer could see; presenting compares it.
    std::uint64_t version = 0;
    // For each cell of the mode's grid of text cells (in a graphics mode the
    // pixels of a character's place), the display's version when its memory
    // last changed, plus one: every writer of the memory marks the cells it
    // changes, so a host's copy of the display (platform/seam/shown_display.h)
    // compares only the cells marked since it was taken, not the whole memory
    // of the mode (224 KB on the map, for the two cells a step changes and the
    // few that the map's redrawing overwrites and writes back).
    std::array<std::uint64_t, textColumns * textRows> cellChangedAt{};
    std::uint64_t identity = newDisplayIdentity();
};

// The cell at `row`, `column` (0-based) changes, or may: marking a cell that
// stays as it was costs a comparison, leaving out one that changes would keep
// it from the screen.
inline void markCellChanged(DisplayState& d, int row, int column) {
    d.cellChangedAt[static_cast<std::size_t>(row * textColumns + column)] = d.version + 1;
}

// Every cell of the text rows `first` to `last` (0-based, both included).
inline void markTextRowsChanged(DisplayState& d, int first, int last) {
    first = first < 0 ? 0 : first;
    last = last >= textRows ? textRows - 1 : last;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < textColumns; ++column) markCellChanged(d, row, column);
}

// Every cell of the text rows that the picture's pixel rows `first` up to (not
// including) `end` lie in.
inline void markRowsChanged(DisplayState& d, int first, int end) {
    if (first >= end) return;
    const int cellHeight = modeGeometry(d.mode).cellHeight;
    markTextRowsChanged(d, first / cellHeight, (end - 1) / cellHeight);
}

inline constexpr int keyBufferCapacity = 16;

struct KeyboardState {
    std::array<std::string, keyBufferCapacity> ring{};
    int head = 0;
    int count = 0;
    std::uint64_t keyDowns = 0;  // every key-down event so far, modifiers and repeats included
};

struct RandomState {
    std::uint32_t x = 327680;  // 24 bits
};

struct PresentState {
    double lastPresentAt = -std::numeric_limits<double>::infinity();
    std::uint64_t presentedVersion = std::numeric_limits<std::uint64_t>::max();
    double pacingStart = 0.0;  // when the paced loop of paceSteps began
};

inline constexpr std::uint64_t noCall = std::numeric_limits<std::uint64_t>::max();

// Every platform service the game calls is counted, so that a key poll or a
// clock reading can tell whether the game did anything at all since the one
// before. Only then may it sleep: the game could not tell the difference.
struct CallHistory {
    std::uint64_t calls = 0;
    std::uint64_t emptyInkey = noCall;  // the number of the last inkey that found no key
    std::uint64_t clockRead = noCall;   // the number of the last clock reading
    std::int64_t clockTick = -1;        // the tick of the day that reading gave
};

// What the game says about what it only draws (describe): the latest words,
// and how many have been given, so that a host can tell a new one from the
// one it has already passed on.
struct DescriptionState {
    std::string text;  // UTF-8; empty once the mode changes
    std::uint64_t sequence = 0;
};

struct Core {
    explicit Core(Host& shownOn) : host(shownOn) {}

    DisplayState display;
    KeyboardState keyboard;
    RandomState random;
    std::array<std::uint8_t, pictureBufferBytes> pictureBuffer{};
    // The file each slot was last loaded from, with its folder ("sword.gfx
    // (in /home/player/games)"), for the line on standard error when a
    // picture's content makes a drawing call fail.
    std::array<std::string, pictureSlotCount> pictureSources{};
    PresentState present;
    DescriptionState description;
    // The screen's text as the last wait handed it to the host, and the
    // display's version it was read at.
    std::vector<std::string> textRows;
    std::uint64_t textRowsVersion = std::numeric_limits<std::uint64_t>::max();
    CallHistory history;
    std::vector<HostEvent> events;        // scratch for the host's deliveries
    Question asking = Question::nothing;  // what the game reads, handed to the host at every wait
    Host& host;                           // a host of hosts/, or the tests' virtual host
    std::string fatalMessage;             // the text of the fatal error that ended the run, if any
};

namespace detail {
// Set by startRun (platform/seam/host.h). Reached through core(), inline because
// every pixel that pset, peekVideo and pokeVideo touch asks for it more than
// once.
extern Core* currentCore;
[[noreturn]] void coreUsedBeforeReset();
}  // namespace detail

// The run's state; startRun must have given it its host first.
inline Core& core() {
    if (detail::currentCore == nullptr) [[unlikely]]
        detail::coreUsedBeforeReset();
    return *detail::currentCore;
}

// Counts one call of a platform service; returns its number.
inline std::uint64_t countCall() {
    return ++core().history.calls;
}

// Sends the error lines of writeErrorLine to `stream` instead of standard
// error (nullptr: back to standard error). The picture fuzzer refuses
// thousands of files a second; its log must hold only its progress and what
// it finds.
void sendErrorLinesTo(std::FILE* stream);

}  // namespace platform
