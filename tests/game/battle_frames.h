// Frame by frame through the battle animations: the screens run on the test
// thread on the virtual host, whose present hook keeps a copy of every
// picture it is shown. The strikes, the enemy's turn and the melt never wait
// for a key, so only their presented frames tell what the player saw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/next.h"
#include "game/start_up.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "program/run_game.h"
#include "tests/support/random_oracle.h"

namespace battle_frames {

struct Frame {
    double time = 0.0;  // virtual seconds when it was presented
    int mode = 0;
    std::vector<std::uint8_t> picture;  // mode 13: the 64000 bytes shown

    int pixel(int x, int y) const { return picture[static_cast<std::size_t>(320 * y + x)]; }
};

// The recorder of a run: the virtual host it runs on (a key wait with no key
// coming stops the run there) and a copy of every picture presented.
class FrameRecorder {
public:
    explicit FrameRecorder(double startTimeOfDay = 43200.0, double refreshRate = 60.0,
                           bool clockStandsStill = false)
        : options_{startTimeOfDay, refreshRate, test::VirtualHost::WhenIdle::throwIdle,
                   clockStandsStill} {}

    // A key-down at virtual time `time`; from the run's `prepare` on.
    void keyAt(double time, std::string keyString) { host().keyAt(time, std::move(keyString)); }
    double now() const { return host_->now(); }
    test::VirtualHost& host() { return *host_; }

    std::vector<Frame> frames;

    // A new core on a new host for the run of runScreens.
    void start() {
        host_ = test::freshCore(options_);
        host_->onPresent = [this](const platform::DisplayView&, double time) {
            const platform::DisplayState& d = platform::core().display;
            Frame frame{time, d.mode, {}};
            if (d.mode == 13) frame.picture.assign(d.video.begin(), d.video.begin() + 64000);
            frames.push_back(std::move(frame));
        };
    }

private:
    test::VirtualHost::Options options_;
    std::shared_ptr<test::VirtualHost> host_;
};

struct RunEnd {
    bool idle = false;  // stopped waiting for a key that never came
    int exitCode = -1;  // the program ended with this code
};

// A new game's start-up on the recorder's host, then `prepare` (which may
// start a battle, set a fixture and schedule keys), then the chain of screens
// from `entry` until the game waits for a key that is not coming or the
// program ends.
inline RunEnd runScreens(FrameRecorder& recorder, game::Next entry,
                         const std::function<void()>& prepare) {
    recorder.start();
    game::state = game::GameState{};
    RunEnd end;
    try {
        end.exitCode = game::runGame(entry, prepare);
    } catch (const test::VirtualHost::Idle&) {
        end.idle = true;
    }
    recorder.host().onPresent = nullptr;  // the recorder may go before its host
    return end;
}

// Puts a recorded mode-13 picture back on the display, so that the screen
// reader can read its text cells and pixels.
inline void showFrame(const Frame& frame) {
    platform::DisplayState& d = platform::core().display;
    if (d.mode != 13) platform::setScreenMode(13);
    std::copy(frame.picture.begin(), frame.picture.end(), d.video.begin());
}

// The roll that the generator's next number gives: INT(rnd() * k).
inline int nextRoll(int k) {
    return test::oracle::nextRoll(platform::core().random.x, k);
}

// Whether the coloured pixels of the table stand in the frame as they are,
// the image drawn at (x, y) onto black: those of the rows above `belowY` and
// of the first `columns` columns, so that a test can leave out where another
// image overlaps it.
template <typename Table>
bool shows(const Frame& frame, const Table& table, int x, int y, int belowY = 97,
           int columns = 1000) {
    for (int j = 0; j < table.height && y + 1 + j < belowY; ++j) {
        for (int i = 0; i < table.width && i < columns; ++i) {
            const int value = table.values[static_cast<std::size_t>(j * table.width + i)];
            if (value != 0 && frame.pixel(x + 1 + i, y + 1 + j) != value) return false;
        }
    }
    return true;
}

}  // namespace battle_frames
