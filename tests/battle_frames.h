// Frame by frame through the battle animations: the screens run on the test
// thread against a host with a virtual clock that keeps a copy of every
// picture it is shown. The strikes, the enemy's turn and the melt never wait
// for a key, so only their presented frames tell what the player saw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/next.h"
#include "game/run_game.h"
#include "game/start_up.h"
#include "platform/core.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/random_oracle.h"

namespace battle_frames {

struct Frame {
    double time = 0.0;  // virtual seconds when it was presented
    int mode = 0;
    std::vector<std::uint8_t> picture;  // mode 13: the 64000 bytes shown

    int pixel(int x, int y) const { return picture[static_cast<std::size_t>(320 * y + x)]; }
};

// Thrown from a key wait for which no key is coming: the run stops there.
struct Idle {};

class FrameRecorder final : public platform::Host {
public:
    explicit FrameRecorder(double startTimeOfDay = 43200.0, double refreshRate = 60.0)
        : startTimeOfDay_(startTimeOfDay), refreshRate_(refreshRate) {}

    // A key-down at virtual time `time`.
    void keyAt(double time, std::string keyString) {
        keys_.push_back({time, std::move(keyString)});
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    double monotonicSeconds() override { return now; }
    // Reading the clock takes no time, as on a real machine: the melt's
    // 3000 readings must not stretch its pacing.
    double secondsSinceMidnight() override { return std::fmod(startTimeOfDay_ + now, 86400.0); }
    void waitEvents(double deadline, platform::WaitKind kind,
                    std::vector<platform::HostEvent>& events) override {
        if (!keys_.empty() &&
            (keys_.front().first <= deadline || kind == platform::WaitKind::forKey)) {
            now = std::max(now, keys_.front().first);
            events.push_back({platform::HostEvent::Kind::keyDown, keys_.front().second});
            keys_.pop_front();
            return;
        }
        if (kind == platform::WaitKind::timed && std::isfinite(deadline)) {
            now = std::max(now, deadline);
            return;
        }
        throw Idle{};
    }
    void present(const platform::RgbFrame&) override {
        const platform::DisplayState& d = platform::core().display;
        Frame frame{now, d.mode, {}};
        if (d.mode == 13) frame.picture.assign(d.video.begin(), d.video.begin() + 64000);
        frames.push_back(std::move(frame));
    }
    double refreshRate() override { return refreshRate_; }

    double now = 0.0;
    std::vector<Frame> frames;

private:
    double startTimeOfDay_;
    double refreshRate_;
    std::deque<std::pair<double, std::string>> keys_;
};

struct RunEnd {
    bool idle = false;  // stopped waiting for a key that never came
    int exitCode = -1;  // the program ended with this code
};

// A new game's start-up on `host`, then `prepare` (which may start a battle,
// set a fixture and schedule keys), then the chain of screens from `entry`
// until the game waits for a key that is not coming or the program ends.
inline RunEnd runScreens(FrameRecorder& host, game::Next entry,
                         const std::function<void()>& prepare) {
    platform::resetCore(&host);
    game::state = game::GameState{};
    RunEnd end;
    try {
        game::startUp();
        prepare();
        for (game::Next next = entry;;) next = game::run(next);
    } catch (const Idle&) {
        end.idle = true;
    } catch (const platform::ProgramEnd& programEnd) {
        end.exitCode = programEnd.exitCode;
    }
    platform::core().host = nullptr;  // the recorder lives no longer than the test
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
