// Typed-number entry: a question on a line of its own, read with echo and
// Backspace, asked again by itself until the answer is a 16-bit number.
#include "platform/input_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"

namespace platform {

namespace {

constexpr std::size_t longestAnswer = 255;
constexpr char enterCode = '\r';
constexpr char backspaceCode = '\b';

// Prints byte by byte: a character past the last column wraps, but the text as
// a whole never moves to the next line just because it does not fit.
void printCharacters(std::string_view text) {
    for (char ch : text) printText(std::string_view(&ch, 1));
}

void endLine() {
    printLine("");
}

// The next key of the buffer, waiting (and presenting) until one arrives.
std::string nextKey() {
    Core& c = core();
    while (c.keyboard.count == 0) idleUntil(waitForever, WaitKind::forKey, c.keyboard.keyDowns);
    return inkey();
}

// Takes the character before the cursor off the screen: back one cell (to the
// end of the row above after a wrap), a blank over it, and back again.
void eraseLastCharacter() {
    const DisplayState& d = core().display;
    int row = d.cursorRow;
    int column = d.cursorCol - 1;
    if (column < 1) {
        if (row <= 1) return;
        row -= 1;
        column = d.width;
    }
    locate(row, column);
    printText(" ");
    locate(row, column);
}

std::string readLine() {
    std::string line;
    for (;;) {
        const std::string keyString = nextKey();
        if (keyString.size() != 1) continue;  // extended keys take no part
        const char code = keyString[0];
        if (code == enterCode) return line;
        if (code == backspaceCode) {
            if (!line.empty()) {
                line.pop_back();
                eraseLastCharacter();
            }
            continue;
        }
        if (static_cast<unsigned char>(code) < 32) continue;  // other control keys
        if (line.size() >= longestAnswer) continue;
        line.push_back(code);
        printCharacters(keyString);
    }
}

enum class AnswerKind { number, notANumber, overflow };

struct Answer {
    AnswerKind kind = AnswerKind::notANumber;
    std::int16_t value = 0;
};

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads the line as one decimal number, the fraction rounded to the even
// neighbour on a tie. Works on the digits themselves, so that no answer is
// misread through binary fractions.
Answer readNumber(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {AnswerKind::number, 0};
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);

    bool negative = false;
    if (line.front() == '+' || line.front() == '-') {
        negative = line.front() == '-';
        line.remove_prefix(1);
    }
    const std::size_t point = line.find('.');
    const std::string_view whole = line.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : line.substr(point + 1);
    if (whole.empty() && fraction.empty()) return {};
    for (char ch : whole)
        if (!isDigit(ch)) return {};
    for (char ch : fraction)
        if (!isDigit(ch)) return {};

    // Far more than 16 bits: stop counting before the value could wrap.
    long long magnitude = 0;
    for (char ch : whole) {
        magnitude = magnitude * 10 + (ch - '0');
        if (magnitude > 100000) return {AnswerKind::overflow, 0};
    }
    if (!fraction.empty()) {
        const bool aboveHalf =
            fraction[0] > '5' || (fraction[0] == '5' && fraction.substr(1).find_first_not_of('0') !=
                                                            std::string_view::npos);
        const bool exactlyHalf = fraction[0] == '5' && !aboveHalf;
        if (aboveHalf || (exactlyHalf && magnitude % 2 == 1)) ++magnitude;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return {AnswerKind::overflow, 0};
    return {AnswerKind::number, static_cast<std::int16_t>(value)};
}

// Asks for a number for as long as inputNumber runs, however it is left;
// then the game's question before it again (the battle's command, whose keys
// a pause after the answer carries over).
struct AskingNumber {
    Question before = core().asking;
    AskingNumber() { asking(Question::number); }
    ~AskingNumber() { asking(before); }
    AskingNumber(const AskingNumber&) = delete;
    AskingNumber& operator=(const AskingNumber&) = delete;
};

}  // namespace

std::int16_t inputNumber(std::string_view prompt) {
    countCall();
    const AskingNumber askingNumber;
    for (;;) {
        printCharacters(prompt);
        printCharacters("? ");
        const std::string line = readLine();
        endLine();
        const Answer answer = readNumber(line);
        if (answer.kind == AnswerKind::number) return answer.value;
        endLine();
        if (answer.kind == AnswerKind::overflow) {
            printLine("Overflow");
        }
        printLine("Redo from start");
    }
}

}  // namespace platform
