// How the program ends: quietly with endProgram, or through the fatal-error
// screen that the player reads before pressing a key.
#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/seam/operating_system.h"

namespace platform {

namespace {

constexpr int startMode = 0;  // the text mode the machine was in at start
constexpr double pauseBeforeKeyWait = 0.3;

// Set while the fatal-error screen runs: an error raised by the screen itself
// must end the program instead of starting the screen again.
bool fatalScreenShowing = false;

std::FILE* errorLineStream = nullptr;  // nullptr: the system's place for them (standard error)
std::string& linesWritten() {
    static std::string lines;
    return lines;
}

struct FatalScreenGuard {
    FatalScreenGuard() { fatalScreenShowing = true; }
    ~FatalScreenGuard() { fatalScreenShowing = false; }
    FatalScreenGuard(const FatalScreenGuard&) = delete;
    FatalScreenGuard& operator=(const FatalScreenGuard&) = delete;
};

void clearKeyboardBuffer(KeyboardState& keyboard) {
    for (std::string& keyString : keyboard.ring) keyString.clear();
    keyboard.head = 0;
    keyboard.count = 0;
}

// Gives the player time to read the screen, then waits for a fresh key.
void awaitAcknowledgement(Host& host) {
    presentIfChanged();
    const double pauseEnd = host.monotonicSeconds() + pauseBeforeKeyWait;
    while (host.monotonicSeconds() < pauseEnd) pumpEvents(pauseEnd, WaitKind::timed);
    // Keys typed before the error are not taken as the answer.
    clearKeyboardBuffer(core().keyboard);
    asking(Question::anyKey);
    sleepFor(0);
    printLine("");
}

}  // namespace

void endProgram() {
    countCall();
    setScreenMode(startMode);
    throw ProgramEnd{0};
}

void writeErrorLine(std::string_view line) {
    const std::string text = "dusk-keepers: " + std::string(line) + "\n";
    if (errorLineStream == nullptr) {
        linesWritten() += text;
        writeErrorText(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), errorLineStream);
    std::fflush(errorLineStream);
}

std::string_view errorLinesWritten() {
    return linesWritten();
}

void sendErrorLinesTo(std::FILE* stream) {
    errorLineStream = stream;
}

void internalError(std::string_view what) {
    writeErrorLine(std::string("internal error: ") + std::string(what));
    std::abort();
}

void fatalError(std::string_view message, std::string_view detail) {
    countCall();
    // The screen keeps to the message alone; the line on standard error also
    // says which file, for a player who started the game in the wrong folder.
    writeErrorLine(detail.empty() ? std::string(message)
                                  : std::string(message) + ": " + std::string(detail));
    if (fatalScreenShowing) throw ProgramEnd{1};
    FatalScreenGuard guard;
    Core& c = core();
    c.fatalMessage = std::string(message);

    if (c.display.cursorCol != 1) printLine("");
    printLine(std::string(message) + " in Dusk.Keepers");
    printLine("");
    printText("Hit any key to return to system");
    try {
        awaitAcknowledgement(c.host);
    } catch (const ProgramEnd&) {
        // Closing the window during the wait still ends the run as a failure.
    }
    setScreenMode(startMode);
    throw ProgramEnd{1};
}

}  // namespace platform
