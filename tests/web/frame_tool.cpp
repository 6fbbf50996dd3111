// The desktop build's side of the page's tests.
//
//   dusk-web-frames play [--high-contrast] OUT.ppm [KEY ...]
//       Plays a new game (in the high-contrast look, if asked) with the
//       desktop build's platform core on a host
//       with a virtual clock: each KEY (a browser key value: ArrowRight, F1,
//       Enter, Escape, x, 1, ...) is pressed when the game next waits for a
//       key. When it waits for one after the last, the frame it shows is
//       written to OUT.ppm at the mode's own resolution, and the virtual
//       seconds from the last key to then are printed. The time of day
//       stands still at noon, as the page's does in the test that compares
//       (battles are seeded from it); a screen that waits for the time of day
//       to move (the credits) never comes to rest, and is reported.
//   dusk-web-frames listen [KEY ...]
//       Plays the keys as `play` does, and prints what a screen reader finds
//       on the page at each rest, as JSON: a list with, at the start and
//       after each key, the 25 text rows and the live region's lines, every
//       host's words since the game last took a key. The listener's keys
//       (F5, F6) are taken as the page takes them, never given to the game.
//   dusk-web-frames decode MODE FRAME.ppm
//       Prints the 25 text rows (UTF-8, trailing blanks dropped) of a frame
//       at the resolution of display mode MODE (0, 10 or 13), each cell
//       matched against the glyphs the game draws with; a cell that is no
//       glyph reads as U+FFFD.
//   dusk-web-frames scale WIDTH HEIGHT FRAME.ppm OUT.ppm
//       Writes what the desktop window shows of a frame in a window of
//       WIDTH x HEIGHT pixels, drawn by the processor: the frame enlarged by
//       the window's one-pass scaler into the 4:3 area, the bars black.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/shared/listener.h"
#include "hosts/shared/listener_keys.h"
#include "hosts/shared/picture_scaler.h"
#include "hosts/virtual/virtual_host.h"
#include "hosts/web/web_keys.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/seam/contrast.h"
#include "program/run_game.h"
#include "tests/support/screen_text.h"

namespace {

constexpr double noon = 43200.0;

// ---- Playing ----

// The page's tests press a key only when the game waits for one: so does the
// player here, at every key wait of the virtual host, one key at a time.
struct KeysAtEveryWait {
    std::deque<std::string> keys;
    double lastKeyAt = 0.0;
    platform::RgbFrame shown;

    void attach(test::VirtualHost& host) {
        host.onPresent = [this](const platform::DisplayView& view, double) { view.writeTo(shown); };
        host.onWait = [this, &host](double deadline, platform::WaitKind kind) {
            if (kind != platform::WaitKind::forKey || !(deadline > host.now()) || keys.empty())
                return;
            host.keyAt(host.now(), keys.front());
            keys.pop_front();
            lastKeyAt = host.now();
        };
    }
};

bool writePpm(const char* path, const platform::RgbFrame& frame) {
    // (0x00RRGGBB, as the frames are.)
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
    for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                             static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

int play(const char* output, int keyCount, char** keyValues, bool highContrast) {
    // The clock stands at noon, as in the page's tests: every run rolls alike.
    const auto host = test::freshCore({.startTimeOfDay = noon, .clockStandsStill = true});
    if (highContrast) platform::setLook(platform::Look::highContrast);
    KeysAtEveryWait player;
    for (int k = 0; k < keyCount; ++k)
        player.keys.push_back(hosts::web::keyStringOfPageKey(keyValues[k], false));
    player.attach(*host);
    try {
        const int exitCode = game::runGame();
        std::cerr << "dusk-web-frames: the game ended (exit code " << exitCode << ") with "
                  << player.keys.size() << " keys left\n";
        return 1;
    } catch (const test::VirtualHost::Idle&) {
        // At rest: waiting for a key, and none is left.
    } catch (const test::VirtualHost::Runaway&) {
        std::cerr << "dusk-web-frames: the game did not come to rest\n";
        return 1;
    }
    if (player.shown.width == 0) {
        std::cerr << "dusk-web-frames: nothing was shown\n";
        return 1;
    }
    // How long the last key's screens took to come to rest, for timing checks.
    std::cout << "seconds from the last key to rest: " << host->now() - player.lastKeyAt << "\n";
    return writePpm(output, player.shown) ? 0 : 1;
}

// ---- Listening ----

// The virtual host, with the listener's side of the page around it: the
// words said at each wait, kept from the game's last key on, as the page's
// live region keeps them.
struct Listening final : platform::Host {
    test::VirtualHost& inner;
    hosts::Listener listener{true};
    std::vector<std::string> live;
    bool appending = false;  // the words since the game's last key

    explicit Listening(test::VirtualHost& host) : inner(host) {}
    double monotonicSeconds() override { return inner.monotonicSeconds(); }
    double secondsSinceMidnight() override { return inner.secondsSinceMidnight(); }
    double refreshRate() override { return inner.refreshRate(); }
    void present(const platform::DisplayView& view) override { inner.present(view); }
    void waitEvents(double deadline, platform::WaitKind kind, const platform::Reading& reading,
                    std::vector<platform::HostEvent>& events) override {
        const std::vector<std::string> said = listener.at(reading, kind, deadline - inner.now());
        if (!said.empty()) {
            if (!appending) live.clear();
            live.insert(live.end(), said.begin(), said.end());
            appending = true;
        }
        const std::size_t before = events.size();
        inner.waitEvents(deadline, kind, reading, events);
        if (events.size() > before) appending = false;
    }
    // A listener's key, as the page takes it: its answer, when it has one,
    // in place of what the live region held.
    void take(const std::string& keyString, const platform::Reading& reading) {
        std::vector<platform::HostEvent> events{{platform::HostEvent::Kind::keyDown, keyString}};
        const hosts::Said said = listener.takeKeys(events, 0, reading);
        if (said.lines.empty()) return;
        live = said.lines;
        appending = false;
    }
};

std::string json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? ", " : "") + json(lines[i]);
    return out + "]";
}

int listen(int keyCount, char** keyValues) {
    const auto host = test::freshCore({.startTimeOfDay = noon, .clockStandsStill = true});
    Listening listening(*host);
    platform::startRun(listening);
    std::deque<std::string> keys;
    for (int k = 0; k < keyCount; ++k)
        keys.push_back(hosts::web::keyStringOfPageKey(keyValues[k], false));
    std::vector<std::string> rests;
    const auto rest = [&] {
        const platform::Reading& reading = host->readingAtKeyWait();
        const std::vector<std::string> none;
        rests.push_back("{\"rows\": " + json(reading.textRows ? *reading.textRows : none) +
                        ", \"said\": " + json(listening.live) + "}");
    };
    host->onWait = [&](double deadline, platform::WaitKind kind) {
        if (kind != platform::WaitKind::forKey || !(deadline > host->now())) return;
        while (!keys.empty()) {
            rest();
            if (hosts::listenerKeyOf(keys.front()) == hosts::ListenerKey::none) break;
            listening.take(keys.front(), host->readingAtKeyWait());
            keys.pop_front();
        }
        if (keys.empty()) return;
        host->keyAt(host->now(), keys.front());
        keys.pop_front();
    };
    try {
        const int exitCode = game::runGame();
        std::cerr << "dusk-web-frames: the game ended (exit code " << exitCode << ") with "
                  << keys.size() << " keys left\n";
        return 1;
    } catch (const test::VirtualHost::Idle&) {
    } catch (const test::VirtualHost::Runaway&) {
        std::cerr << "dusk-web-frames: the game did not come to rest\n";
        return 1;
    }
    rest();
    std::cout << "[\n";
    for (std::size_t i = 0; i < rests.size(); ++i)
        std::cout << rests[i] << (i + 1 < rests.size() ? ",\n" : "\n");
    std::cout << "]\n";
    return 0;
}

// ---- Decoding ----

int decode(const std::string& modeNumber, const char* path) {
    const test::TextMode* mode = test::textModeNamed(modeNumber);
    test::Picture frame;
    if (mode == nullptr || !test::readPpm(path, frame) || frame.width != mode->width ||
        frame.height != mode->height) {
        std::cerr << "dusk-web-frames: " << path << " is no frame of display mode " << modeNumber
                  << "\n";
        return 1;
    }
    std::cout << test::readCells(*mode, [&](int x, int y) { return test::isLit(frame.at(x, y)); });
    return 0;
}

// ---- Scaling ----

int scale(const std::string& width, const std::string& height, const char* path,
          const char* output) {
    test::Picture frame;
    platform::RgbFrame window;
    window.width = std::atoi(width.c_str());
    window.height = std::atoi(height.c_str());
    if (!test::readPpm(path, frame) || window.width <= 0 || window.height <= 0) {
        std::cerr << "dusk-web-frames: cannot scale " << path << " to " << width << " x " << height
                  << "\n";
        return 1;
    }
    window.pixels.resize(static_cast<std::size_t>(window.width) * window.height);
    hosts::PictureScaler().scale(
        frame.pixels.data(), frame.width, frame.height,
        {window.pixels.data(), window.width * 4, window.width, window.height}, true);
    return writePpm(output, window) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const bool high = argc > 2 && std::string(argv[2]) == "--high-contrast";
    if (command == "play" && argc >= 3 + high)
        return play(argv[2 + high], argc - 3 - high, argv + 3 + high, high);
    if (command == "listen") return listen(argc - 2, argv + 2);
    if (command == "decode" && argc == 4) return decode(argv[2], argv[3]);
    if (command == "scale" && argc == 6) return scale(argv[2], argv[3], argv[4], argv[5]);
    std::cerr << "usage: dusk-web-frames play [--high-contrast] OUT.ppm [KEY ...]\n"
                 "       dusk-web-frames listen [KEY ...]\n"
                 "       dusk-web-frames decode MODE FRAME.ppm\n"
                 "       dusk-web-frames scale WIDTH HEIGHT FRAME.ppm OUT.ppm\n";
    return 2;
}
