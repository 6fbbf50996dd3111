// The seam between the deterministic platform core and whatever shows the
// picture and delivers the keys: the desktop window, the page, the Windows
// program, or the scripted host of the tests with its virtual clock. A host
// starts a run on itself; the core asks it for the time, waits for events
// until a deadline (telling it what the game reads meanwhile), and hands over
// the picture to show. Nothing else crosses.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/questions.h"
#include "platform/seam/shown_display.h"

namespace platform {

struct HostEvent {
    enum class Kind {
        keyDown,  // a key went down (auto-repeats included); keyString may be empty (Shift alone)
        quit,     // the window was closed or the process was asked to stop
    };
    Kind kind = Kind::keyDown;
    std::string keyString;  // the key string of the buffer: empty, one byte, or NUL + scan code
};

// A finished picture in 32-bit pixels, 0x00RRGGBB, at the mode's own resolution
// (320 x 200, 640 x 350 or 720 x 400).
struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct DisplayState;

// How a pixel's four bytes lie in memory: the word 0x00RRGGBB (a window
// surface, a DIB, a texture), or red, green, blue and an opaque alpha in that
// order (a canvas's image data).
enum class PixelBytes { xrgb, rgba };

// The picture to show, not yet in pixels: the host has it written straight
// into the memory that shows it (a texture, a window surface, a frame of its
// own), so no copy is made on the way.
struct DisplayView {
    const DisplayState* display = nullptr;
    int width = 0;  // the mode's resolution
    int height = 0;

    // Writes the width x height pixels, 0x00RRGGBB, rows `pitch` bytes apart.
    void writePixels(std::uint32_t* pixels, int pitch) const;
    // Only the rows `first` up to (not including) `end` of the same pixels, in
    // `bytes`' order: `pixels` is still the first row's memory, and the other
    // rows keep what they hold.
    void writeRows(std::uint32_t* pixels, int pitch, int first, int end,
                   PixelBytes bytes = PixelBytes::xrgb) const;
    // The same into a frame of its own, sized to the picture.
    void writeTo(RgbFrame& frame) const;
    // The rows of this picture that may differ from the one `shown` last
    // took (every row the first time, for another display, and after a
    // change of mode, of look or of the palette it is drawn through), and
    // remembers this one in their place. Of the rest, only rows that the
    // platform's writers marked as changed are compared.
    PixelRows takeChangedRows(ShownDisplay& shown) const;
};

// Why the core waits: a timed pause lets time pass up to its deadline; a key
// wait only ends with an event (its deadline bounds how long a real host
// sleeps before the core looks again). The scripted host uses the difference
// to know when the game is idle and the test may act.
enum class WaitKind { timed, forKey };

inline constexpr double waitForever = std::numeric_limits<double>::infinity();

// What the game reads during a wait, for a front end that offers the keys (a
// touch screen or a pad) or tells the player (a voice, a screen reader). The
// question is named by the game before its key waits, and the same until it
// names another; timed waits in between carry the last word, since a key
// pressed in them is read next. Valid during the wait only.
struct Reading {
    int mode = 0;                         // the display mode shown
    Question asking = Question::nothing;  // Question::number while a number is typed
    // The screen's text, its 25 rows top to bottom in UTF-8 without their
    // trailing blanks (in the graphics modes the characters printed there);
    // none before the first wait.
    const std::vector<std::string>* textRows = nullptr;
    // The game's words for what the screen only draws (the battle's scene,
    // the dungeon around the hero), and a count that grows with every new
    // description, so a front end can tell a new one from the same one again.
    std::string_view description;
    std::uint64_t descriptionSequence = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Seconds on a clock that never goes back; drives timed waits and pacing.
    virtual double monotonicSeconds() = 0;

    // Local time of day in seconds since midnight (0 <= t < 86400).
    virtual double secondsSinceMidnight() = 0;

    // Appends the events that arrive until `deadline` (monotonic seconds) to
    // `events`; returns as soon as at least one event has arrived, or when the
    // deadline has passed. A deadline in the past only collects what is there.
    // `reading` is what the game reads meanwhile.
    virtual void waitEvents(double deadline, WaitKind kind, const Reading& reading,
                            std::vector<HostEvent>& events) = 0;

    // Shows the picture. Called at most once per display refresh; the view
    // is only valid during the call.
    virtual void present(const DisplayView& view) = 0;

    // How often the display refreshes, in frames per second.
    virtual double refreshRate() = 0;
};

// A new run on `host`: every part of the platform as at program start, shown
// on it. The host must outlive every use of the platform that follows.
void startRun(Host& host);

// One line on standard error with the program's name in front
// ("dusk-keepers: <line>"): a host says so why it could not start.
void writeErrorLine(std::string_view line);

// Everything writeErrorLine has written on standard error during the run,
// line ends and all, for a host that also shows it where no terminal shows
// standard error.
std::string_view errorLinesWritten();

}  // namespace platform
