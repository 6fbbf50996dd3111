// The screen-and-input services every screen of the game is written in:
// display modes and text, pixels and images, picture files, the frame buffer
// and palette, the keyboard, waits, the clock, random numbers and typed
// numbers. Screens call these as plain functions, in the order their tables
// give; none of them knows which host shows the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/numbers.h"

namespace platform {

// ---- Display modes and text (all positions 1-based cells) ----

void setScreenMode(int mode);  // 0, 10 or 13
void cls();
void locate(int row, int column);
void setColor(int colour);
// Text items leave the cursor behind them; the *Line forms then end the line
// (on row 24 or 25 that scrolls the text window up by one row).
void printText(std::string_view codePage437);
void printLine(std::string_view codePage437);
void printNumber(int value);  // " 5 ", "-12 ", " 0 "
void printNumberLine(int value);

// ---- Pixel graphics and images (mode 13 and 10; 0-based pixels) ----

enum class Shape { line, box, filledBox };

// How putImage combines an image pixel p with the screen pixel s.
enum class PutAction : int {
    orPixels = 0,      // s OR p
    andPixels = 1,     // s AND p
    presetPixels = 2,  // NOT p
    psetPixels = 3,    // p
    xorPixels = 4,     // s XOR p
};

void pset(int x, int y, int colour);
void drawLine(int x1, int y1, int x2, int y2, int colour, Shape shape);
void drawTurtle(std::string_view commands);  // "u1" and "u2"

// An Image record: widthBits and height as 16-bit little-endian words, then
// one palette index per pixel, row by row. `destination` must hold at least
// 4 + w x h bytes, else "Illegal function call".
void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> destination);
// The whole image must lie on the screen: no clipping, "Illegal function call".
void putImage(int x, int y, std::span<const std::uint8_t> image, PutAction action);

// The picture buffer: three slots of 10004 bytes at byte offsets 0, 10004, 20008.
inline constexpr int pictureSlotBytes = 10004;
inline constexpr int pictureBufferBytes = 3 * pictureSlotBytes;
void loadPictureFile(std::string_view fileName, int byteOffset);
// The picture buffer from `byteOffset` to its end, for putImage.
std::span<const std::uint8_t> pictureAt(int byteOffset);

int peekVideo(int offset);  // 0..65535
void pokeVideo(int offset, int value);
void setPaletteEntry(int index, int red, int green, int blue);  // 6 bits each kept

// Shows what has been drawn now and keeps it on the screen for one display
// refresh: for drawings that must be seen although the game does not wait.
void holdFrame();
// Spreads a loop of `steps` drawing steps over about `seconds` on any display:
// called after each step (step 1 starts its clock), it shows the picture and
// lets a refresh pass whenever the loop runs ahead of its time. The picture of
// the last step is shown and stays for at least one refresh.
void paceStep(int step, int steps, double seconds);

// ---- Keyboard, waits, clock and numbers ----

std::string inkey();         // never waits; empty when no key is waiting
void sleepFor(int seconds);  // 0: until a key goes down; consumes nothing
float timerSeconds();        // seconds since midnight, to hundredths
void randomize(double seed);
float rnd();             // [0, 1), multiples of 2^-24
int randomBelow(int k);  // INT(rnd() x k), in double precision: 0 .. k - 1
std::int16_t inputNumber(std::string_view prompt);

// Ends the program with exit code 0, restoring the display it started in.
[[noreturn]] void endProgram();
// The fatal-error screen ("File not found", "Illegal function call"), then exit code 1.
[[noreturn]] void fatalError(std::string_view message);

// Thrown by endProgram and by the fatal-error screen once it is done; caught
// where the game is run, so the window is closed in one place.
struct ProgramEnd {
    int exitCode = 0;
};

}  // namespace platform
