#include "hosts/window/window_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace hosts::window {

namespace {

// A signal handler may only do async-signal-safe things: it sets a flag,
// writes a byte into a pipe and starts the deadline's timer. A watcher thread
// reads the pipe and posts the event that wakes the window's event wait.
volatile std::sig_atomic_t stopSeen = 0;
int signalPipe[2] = {-1, -1};
constexpr char wakeByte = 1;
constexpr char shutDownByte = 0;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The window library's wake-up travels through the X server, and so does the
// window's teardown: a server that does not answer holds both. The stop then
// ends the run by itself this long after the signal.
constexpr long stopDeadlineNs = 500'000'000;
timer_t deadlineTimer{};
bool deadlineTimerMade = false;

extern "C" void onStopSignal(int) {
    const int savedErrno = errno;
    if (!stopSeen && deadlineTimerMade) {
        itimerspec once{};
        once.it_value.tv_nsec = stopDeadlineNs;
        timer_settime(deadlineTimer, 0, &once, nullptr);
    }
    stopSeen = 1;
    const char byte = wakeByte;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// The deadline passed with the normal end still blocked. Exit code 0, as the
// normal end after a stop signal gives.
extern "C" void onStopDeadline(int) {
    _exit(0);
}

void setHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

void makeDeadlineTimer() {
    setHandler(SIGALRM, onStopDeadline);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    deadlineTimerMade = timer_create(CLOCK_MONOTONIC, &event, &deadlineTimer) == 0;
}

}  // namespace

StopSignals::StopSignals(Uint32 wakeEventType) {
    if (pipe2(signalPipe, O_CLOEXEC) != 0) return;
    // A burst of signals must never block the handler on a full pipe.
    fcntl(signalPipe[1], F_SETFL, fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    watcher = std::thread([wakeEventType] {
        char byte = 0;
        for (;;) {
            const ssize_t got = read(signalPipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == shutDownByte) return;
            SDL_Event wake{};
            wake.type = wakeEventType;
            SDL_PushEvent(&wake);
        }
    });
    // One timer for the process: a later window session keeps it.
    if (!deadlineTimerMade) makeDeadlineTimer();
    for (int number : stopSignals) setHandler(number, onStopSignal);
}

StopSignals::~StopSignals() {
    if (!watcher.joinable()) return;
    for (int number : stopSignals) setHandler(number, SIG_DFL);
    // The deadline's timer and its handler stay: a stop that came keeps its
    // deadline through the rest of the teardown.
    const char byte = shutDownByte;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    watcher.join();
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool StopSignals::requested() {
    return stopSeen != 0;
}

}  // namespace hosts::window
