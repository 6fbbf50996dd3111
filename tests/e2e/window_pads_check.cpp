// Pads in the real window, on a virtual X server: virtual pads of the window
// library drive the whole path from a button to inkey (each button, a held
// direction's repeat, a number typed for the menus, a second pad plugged in,
// a pad pulled out mid-hold), and the window's wake-ups with a pad connected,
// focused and not. Run by run_window_pads.py beside it, which gives it the
// display.
#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/window_device_watch.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_pads.h"
#include "platform/input_number.h"
#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "tests/e2e/window_focus.h"

namespace {

namespace key = platform::key;
using Keys = std::vector<std::string>;

Keys keys(std::initializer_list<std::string_view> strings) {
    return Keys(strings.begin(), strings.end());
}

double now() {
    return platform::core().host.monotonicSeconds();
}

// Lets the window run its waits for `seconds`, and gives the keys they brought.
Keys pass(double seconds) {
    const double until = now() + seconds;
    while (now() < until) platform::pumpEvents(until, platform::WaitKind::timed);
    // Only what is in the buffer: a second empty inkey in a row would wait for a key.
    Keys got;
    while (platform::core().keyboard.count > 0) got.push_back(platform::inkey());
    return got;
}

// Voluntary context switches of every thread of this process.
long wakeUps() {
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + task->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
    closedir(tasks);
    return total;
}

// Clock ticks on a processor, every thread of this process.
long cpuTicks() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stol(field);  // user and system time
    return ticks;
}

struct IdleCost {
    long wakeUps = 0;
    long cpuTicks = 0;
};

// What `seconds` of a key wait cost, as the map waits for its next key.
IdleCost whileWaiting(double seconds) {
    const std::uint64_t keyDowns = platform::core().keyboard.keyDowns;
    const IdleCost before{wakeUps(), cpuTicks()};
    platform::idleUntil(now() + seconds, platform::WaitKind::forKey, keyDowns);
    return {wakeUps() - before.wakeUps, cpuTicks() - before.cpuTicks};
}

// A pad of the window library's own, whose buttons and stick the test sets.
struct VirtualPad {
    SDL_Joystick* joystick = nullptr;

    VirtualPad() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    void set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    // Pulled out. The window library takes the others with it when it closes.
    void unplug() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
        joystick = nullptr;
    }
};

// The window of a run, with the focus given to it or taken away.
class PadWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        // Virtual pads need the joysticks before the window opens its pads.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override {
        session.reset();  // closes the window library, and the virtual pads with it
    }

    void open() {
        session.emplace();
        ASSERT_TRUE(test::findGameWindow());
        focus();
    }
    void focus() {
        test::focusGameWindow();
        pass(0.5);
    }
    void unfocus() {
        test::takeFocusAway();
        pass(0.5);
    }

    // A button pressed and let go, each held long enough for two readings.
    Keys tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.set(button, true);
        Keys got = pass(0.1);
        pad.set(button, false);
        for (const std::string& k : pass(0.1)) got.push_back(k);
        return got;
    }

    std::optional<hosts::window::Session> session;
};

TEST_F(PadWindow, EachButtonAndTheStickReachInkey) {
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    open();
    struct Case {
        SDL_GameControllerButton button;
        Keys expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, keys({key::enter})},
        {SDL_CONTROLLER_BUTTON_B, keys({key::escape})},
        {SDL_CONTROLLER_BUTTON_X, keys({"y"})},
        {SDL_CONTROLLER_BUTTON_Y, keys({"n"})},
        {SDL_CONTROLLER_BUTTON_BACK, keys({key::escape})},
        {SDL_CONTROLLER_BUTTON_START, keys({key::f1})},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, keys({key::up})},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys({key::down})},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys({key::left})},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys({key::right})},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tap(pad, c.button), c.expected) << c.button;

    pad.stick(32767, 0);
    EXPECT_EQ(pass(0.1), keys({key::right})) << "the stick pushed right";
    pad.stick(0, 0);
    pad.stick(0, -32768);
    EXPECT_EQ(pass(0.1), keys({key::up})) << "and up";
    pad.stick(6000, 6000);
    EXPECT_EQ(pass(0.1), Keys{}) << "a stick near its rest";
}

TEST_F(PadWindow, AHeldDirectionRepeatsUntilLetGo) {
    VirtualPad pad;
    open();
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(pass(0.3), keys({key::down})) << "no repeat before half a second";
    // Drained every tenth of a second, within the keyboard buffer's room.
    std::size_t repeats = 0;
    for (int slice = 0; slice < 5; ++slice) repeats += pass(0.1).size();
    EXPECT_GE(repeats, 5u) << "repeating at about 30 a second from 0.5 s";
    EXPECT_LE(repeats, 12u);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    pass(0.1);
    EXPECT_EQ(pass(0.6), Keys{}) << "none after the release";
}

TEST_F(PadWindow, EveryNumberTheMenusTakeIsTypedByPad) {
    VirtualPad pad;
    open();
    using Step = SDL_GameControllerButton;
    const Step up = SDL_CONTROLLER_BUTTON_DPAD_UP, right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
               enter = SDL_CONTROLLER_BUTTON_A;
    struct Case {
        int number;
        std::vector<Step> presses;
    };
    const Case cases[] = {
        {0, {enter}},
        {1, {up, enter}},
        {2, {up, up, enter}},
        {3, {up, up, up, enter}},
        {253, {up, up, right, up, up, up, up, up, right, up, up, up, enter}},
    };
    for (const Case& c : cases) {
        // The presses come from another thread while the game reads its answer.
        std::thread player([&] {
            for (Step step : c.presses) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pad.set(step, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pad.set(step, false);
            }
        });
        const std::int16_t answer = platform::inputNumber("Please enter numbers 0-5");
        player.join();
        EXPECT_EQ(answer, c.number);
    }
}

TEST_F(PadWindow, PadsPluggedInAndPulledOutMidHold) {
    VirtualPad first;
    open();
    first.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(pass(0.1), keys({key::right}));

    VirtualPad second;  // plugged in while the first holds its direction
    pass(0.1);
    EXPECT_EQ(tap(second, SDL_CONTROLLER_BUTTON_A), keys({key::enter}));
    EXPECT_FALSE(pass(0.4).empty()) << "the first pad's hold goes on";

    first.unplug();
    pass(0.1);  // a repeat may have been on its way
    EXPECT_EQ(pass(0.6), Keys{}) << "no stuck repeat from a pad that is gone";
    EXPECT_EQ(tap(second, SDL_CONTROLLER_BUTTON_B), keys({key::escape}));
}

TEST_F(PadWindow, NotReadWhileTheWindowIsAwayAndAt60ASecondAtMostWhenFocused) {
    // 2 s in the test run; PAD_IDLE_SECONDS=10 gives the figures of the map's idle measurement.
    const char* asked = std::getenv("PAD_IDLE_SECONDS");
    const double seconds = asked != nullptr ? std::atof(asked) : 2.0;
    const IdleCost withoutPad = [&] {
        open();
        return whileWaiting(seconds);
    }();
    session.reset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();

    VirtualPad pad;
    open();
    const IdleCost focused = whileWaiting(seconds);
    unfocus();
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    const IdleCost away = whileWaiting(seconds);
    EXPECT_EQ(pass(0.1), Keys{}) << "a press while the window is away is not read";
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    focus();
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), keys({key::enter})) << "back in focus";

    std::printf(
        "in %.0f s of a key wait, wake-ups (CPU ticks): no pad %ld (%ld), a pad with the focus "
        "%ld (%ld), a pad without it %ld (%ld)\n",
        seconds, withoutPad.wakeUps, withoutPad.cpuTicks, focused.wakeUps, focused.cpuTicks,
        away.wakeUps, away.cpuTicks);
    EXPECT_LE(withoutPad.wakeUps, 5);
    EXPECT_LE(away.wakeUps, 5) << "nothing reads the pads while the window is away";
    EXPECT_LE(focused.wakeUps, seconds * hosts::window::padReadsPerSecond + 15)
        << "at most 60 readings a second";
}

// Seconds from a step's input to the return of the present that shows it, as
// the map steps: the wait for a key ends, the step is drawn, the picture is
// presented. Each step waits a while of its own before, so that its press
// falls anywhere between two readings of the pads.
double toThePresentOfItsStep(const std::function<void(bool)>& press, int step) {
    pass(0.03 + 0.003 * (step % 17));
    const std::uint64_t keyDowns = platform::core().keyboard.keyDowns;
    const double pressed = now();
    press(true);
    platform::idleUntil(pressed + 1.0, platform::WaitKind::forKey, keyDowns);
    const std::string got = platform::inkey();
    platform::locate(12, 2 + step % 70);
    platform::printText(got == key::right ? ">" : "?");
    platform::presentIfChanged();
    const double shown = now();
    press(false);
    return got == key::right ? shown - pressed : -1.0;
}

std::string medianAndRange(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    char text[80];
    std::snprintf(text, sizeof text, "%.2f ms (%.2f-%.2f)", 1000 * seconds[seconds.size() / 2],
                  1000 * seconds.front(), 1000 * seconds.back());
    return text;
}

// Not a check: what PAD_LATENCY_STEPS steps each of a pad's D-pad and of the
// keyboard's Right arrow take to their present, taken in turn in one run
// (tools/measure_pads.py). Skipped without the variable.
TEST_F(PadWindow, FromAButtonOrAKeyToThePresentOfItsStep) {
    const char* asked = std::getenv("PAD_LATENCY_STEPS");
    if (asked == nullptr) GTEST_SKIP() << "PAD_LATENCY_STEPS gives the number of steps to time";
    const int steps = std::atoi(asked);
    VirtualPad pad;
    open();
    const auto button = [&](bool down) { pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, down); };
    std::vector<double> byPad, byKey;
    for (int step = 0; step < 2 * steps; ++step) {
        const double seconds = step % 2 == 0 ? toThePresentOfItsStep(button, step)
                                             : toThePresentOfItsStep(test::pressRightArrow, step);
        ASSERT_GE(seconds, 0.0) << "step " << step << " brought no Right arrow";
        (step % 2 == 0 ? byPad : byKey).push_back(seconds);
    }
    std::printf(
        "from the input to the present of its step, median (min-max) of %d: "
        "the pad %s, the key %s\n",
        steps, medianAndRange(byPad).c_str(), medianAndRange(byKey).c_str());
}

// The device watch, on a folder of the test's own: a device made there, or
// the folder itself made after the watch began, is posted; nothing else is.
TEST(DeviceWatch, PostsWhenADeviceAppears) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const Uint32 type = SDL_RegisterEvents(1);
    char base[] = "/tmp/dusk-device-watch-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string folder = std::string(base) + "/input";
    auto posted = [&](double seconds) {
        SDL_Event event;
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < seconds * 1000)
            if (SDL_WaitEventTimeout(&event, 50) && event.type == type) return true;
        return false;
    };
    {
        hosts::window::DeviceWatch watch(folder, type);
        ASSERT_TRUE(watch.watching());
        std::ofstream(std::string(base) + "/unrelated");
        EXPECT_FALSE(posted(0.3)) << "another entry of the parent";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        EXPECT_TRUE(posted(2.0)) << "the folder appeared";
        std::ofstream(folder + "/event7");
        EXPECT_TRUE(posted(2.0)) << "a device in it";
        EXPECT_FALSE(posted(0.3)) << "once";
    }
    std::filesystem::remove_all(base);
    SDL_Quit();
}

}  // namespace
