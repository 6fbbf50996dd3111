// The game in a browser page: the host that shows the frames on the page's
// canvas, delivers the page's keys and tells the time. The only C++ code that
// knows the browser; hosts/web/page.js is the page's side of it (the canvas,
// the key queue, full screen, the keys on a touch screen). A wait suspends the
// program (the build's ASYNCIFY) until a key, a redraw the page asks for or
// its deadline wakes it, so a page that waits for a key does no work at all.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/shared/frame_painter.h"
#include "hosts/shared/listener_keys.h"
#include "hosts/shared/picture_layout.h"
#include "hosts/shared/time_of_day.h"
#include "hosts/web/web_keys.h"
#include "hosts/web/web_pads.h"
#include "hosts/web/web_reader.h"
#include "platform/seam/host.h"

namespace {

constexpr int keyValueCapacity = 64;         // the longest key value is far shorter
constexpr int ctrlFlag = 1, repeatFlag = 4;  // and 2, Alt: the page itself acts on Alt+Enter

// The question's name in page.html, whose keys are marked with the names they
// answer.
const char* pageNameOf(platform::Question question) {
    using platform::Question;
    switch (question) {
        case Question::nothing: return "nothing";
        case Question::mapKeys: return "map";
        case Question::battleCommand: return "battle";
        case Question::number: return "number";
        case Question::quitQuestion: return "quit";
        case Question::anyKey: return "any";
    }
    return "nothing";
}

}  // namespace

// ---- The page's side, in web/page.js (the object DuskPage) ----
// The bodies are JavaScript, which the formatter would break.
// clang-format off

// The next queued key-down: its key value into `into`, its modifiers as the
// result; -1 when the queue is empty.
EM_JS(int, duskTakeKey, (char* into, int capacity), {
    const key = DuskPage.takeKey();
    if (key === null) return -1;
    stringToUTF8(key.key, into, capacity);
    return (key.ctrl ? 1 : 0) | (key.alt ? 2 : 0) | (key.repeat ? 4 : 0);
});

// Sleeps until a key-down or a redraw request arrives, or `ms` have passed (never
// when `ms` is negative). Resolves at once when one is already waiting.
EM_ASYNC_JS(void, duskSleep, (double ms, int forKey), { await DuskPage.sleep(ms, forKey !== 0); });

// Whether the page asks for the picture again since the last call: the
// canvas changed size, the tab came back or the canvas lost its pixels.
EM_JS(int, duskTakeRedraw, (), { return DuskPage.takeRedraw(); });

// The 4:3 area's pixels, already in the canvas's byte order, for the visible
// canvas at (x, y): of them the `bandRows` rows from `bandTop` are put, in one
// call (none when nothing changed). For a new frame (not the same one drawn
// again) `frame` is that frame at the mode's own size in the same order,
// which the page keeps for its tests to read, and `convertedMs` how long it
// took to become the area's bytes, for the page's measurements.
EM_JS(void, duskPutArea, (const std::uint8_t* area, int x, int y, int width, int height,
                          int bandTop, int bandRows, const std::uint8_t* frame, int frameWidth,
                          int frameHeight, double convertedMs), {
    // The area's image over the module's memory, made anew only when the
    // area moves, changes size or the memory grows: no object per present.
    const cached = Module.duskAreaImage;
    const same = cached && cached.buffer === HEAPU8.buffer && cached.area === area &&
                 cached.image.width === width && cached.image.height === height;
    if (bandRows > 0 && !same) {
        Module.duskAreaImage = { buffer: HEAPU8.buffer, area, image: new ImageData(
            new Uint8ClampedArray(HEAPU8.buffer, area, width * height * 4), width, height) };
    }
    const image = bandRows > 0 ? Module.duskAreaImage.image : null;
    DuskPage.putArea(image, x, y, bandTop, bandRows, frame === 0 ? null : {
        width: frameWidth, height: frameHeight, convertedMs,
        rgba: () => HEAPU8.slice(frame, frame + frameWidth * frameHeight * 4) });
});

EM_JS(int, duskOutputWidth, (), { return DuskPage.outputWidth(); });
EM_JS(int, duskOutputHeight, (), { return DuskPage.outputHeight(); });
EM_JS(double, duskSecondsSinceMidnight, (), { return DuskPage.secondsSinceMidnight(); });
EM_JS(double, duskRefreshRate, (), { return DuskPage.refreshRate(); });
// What the game asks now, by the name page.html gives its keys for it
// (data-question): the page offers exactly those.
EM_JS(void, duskShowQuestion, (const char* name), { DuskPage.showQuestion(UTF8ToString(name)); });
EM_JS(void, duskShowEndLine, (int shown, int exitCode),
      { DuskPage.showEndLine(shown !== 0, exitCode); });

// clang-format on

namespace hosts::web {

using platform::DisplayView;
using platform::HostEvent;
using platform::Question;
using platform::Reading;
using platform::waitForever;
using platform::WaitKind;

namespace {

// Pixels that are all written before they are read: never cleared first,
// which at the first present would cost more than the present itself.
class PixelBuffer {
public:
    std::uint32_t* fit(std::size_t count) {
        if (count > capacity) {
            pixels.reset(new std::uint32_t[count]);
            capacity = count;
        }
        used = count;
        return pixels.get();
    }
    std::uint32_t* data() const { return pixels.get(); }
    std::size_t size() const { return used; }

private:
    std::unique_ptr<std::uint32_t[]> pixels;
    std::size_t capacity = 0;
    std::size_t used = 0;
};

struct PageHost final : platform::Host {
    // The last frame in the canvas's byte order, and what `area` holds of it.
    hosts::FramePainter painter{hosts::PixelOrder::canvas};
    PixelBuffer area;                     // the frame's enlargement, the canvas's 4:3 area
    const char* shownQuestion = nullptr;  // what the page was last told the game asks
    PagePads pads;
    PageReader reader;  // the screen's text and the listener's words for a screen reader

    double monotonicSeconds() override { return emscripten_get_now() / 1000.0; }

    double secondsSinceMidnight() override {
        return hosts::timeWithinTheDay(duskSecondsSinceMidnight());
    }

    double refreshRate() override { return duskRefreshRate(); }

    void waitEvents(double deadline, WaitKind kind, const Reading& reading,
                    std::vector<HostEvent>& events) override {
        const std::size_t before = events.size();
        tellQuestion(reading.asking);
        reader.at(reading, kind, deadline - monotonicSeconds());
        for (;;) {
            takeKeys(events);
            pads.take(monotonicSeconds(), reading.asking, events);
            reader.takeListenerKeys(events, before, reading);
            if (events.size() > before) {
                reader.keysTaken();
                return;
            }
            // A new look is shown at once: the core presents the picture again.
            if (reader.takeLookChange()) return;
            const double now = monotonicSeconds();
            if (now >= deadline) return;
            // Woken for a held direction's repeat, or the deadline; rounded
            // up, so that a wait never ends a hair before its deadline.
            const double until = std::min(deadline, pads.nextRepeatAt());
            const double ms = until == waitForever ? -1.0 : std::ceil((until - now) * 1000.0);
            duskSleep(ms, kind == WaitKind::forKey ? 1 : 0);
        }
    }

    // Most frames differ from the last in a few rows (a step on the map, a
    // menu line, a number): only those rows are turned into pixels, only the
    // window rows they reach are scaled and put, and a frame equal to the
    // last is neither. The display's memory tells which rows changed.
    void present(const DisplayView& view) override {
        if (view.width <= 0 || view.height <= 0) return;
        const double started = emscripten_get_now();
        painter.take(view);
        // A redraw asked for meanwhile is answered by this frame, put whole.
        if (duskTakeRedraw() != 0) painter.forgetTarget();
        draw(started);
    }

    // Tells the page what the game asks, when that has changed: once per
    // change, not at every wait.
    void tellQuestion(Question question) {
        const char* name = pageNameOf(question);
        if (name == shownQuestion) return;
        shownQuestion = name;
        duskShowQuestion(name);
    }

    void answerRedraw() {
        if (duskTakeRedraw() == 0) return;
        painter.forgetTarget();
        draw(-1.0);
    }

    // The frame enlarged into the 4:3 area of the canvas as it is now, by the
    // shared scaler, and put there; the bars stay black from when the
    // canvas last changed size. `started`: when the new frame's conversion
    // began, or below 0 for the last frame drawn again. Only the window rows
    // that sample the rows changed since are scaled and put while the canvas
    // shows the frame before at the same place; otherwise all. The canvas
    // changes size, and so place, only with a redraw request, which forgets
    // what it held.
    void draw(double started) {
        if (!painter.hasPicture()) return;
        const PixelRect at = displayArea(duskOutputWidth(), duskOutputHeight());
        if (at.width <= 0 || at.height <= 0) return;
        const PixelTarget target{
            area.fit(static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height)),
            at.width * 4, at.width, at.height};
        const RowSpan band = painter.paint(target);
        const bool fresh = started >= 0.0;
        duskPutArea(reinterpret_cast<const std::uint8_t*>(area.data()), at.x, at.y, at.width,
                    at.height, band.first, band.count,
                    fresh ? reinterpret_cast<const std::uint8_t*>(painter.frame()) : nullptr,
                    painter.width(), painter.height(),
                    fresh ? emscripten_get_now() - started : 0.0);
    }

    // The queued key-downs as the game's key events, after what the page
    // asked of the picture; a listener's key held down says its words once,
    // not again at every repeat.
    void takeKeys(std::vector<HostEvent>& events) {
        answerRedraw();
        char keyValue[keyValueCapacity];
        for (int flags; (flags = duskTakeKey(keyValue, keyValueCapacity)) >= 0;) {
            std::string keyString = keyStringOfPageKey(keyValue, flags & ctrlFlag);
            const bool listeners = hosts::listenerKeyOf(keyString) != hosts::ListenerKey::none;
            if (listeners && (flags & repeatFlag) != 0) continue;
            events.push_back({HostEvent::Kind::keyDown, std::move(keyString)});
        }
    }

    // Waits for a fresh key-down: held keys repeating and keys typed before
    // the end do not start the next game.
    void awaitFreshKey() {
        char keyValue[keyValueCapacity];
        for (;;) {
            answerRedraw();
            reader.takeLookChange();  // shown from the next run on
            for (int flags; (flags = duskTakeKey(keyValue, keyValueCapacity)) >= 0;)
                if ((flags & repeatFlag) == 0) return;
            if (pads.takeFreshPress(monotonicSeconds())) return;
            duskSleep(-1.0, 1);
        }
    }
};

PageHost pageHost;

}  // namespace

Session::Session() {
    platform::startRun(pageHost);
    pageHost.reader.startRun();
}

int Session::play(int (*game)()) {
    for (;;) {
        const int exitCode = game();
        // After a run has ended: the end line until a fresh key, then a new
        // run with every part of the platform state as at start.
        char keyValue[keyValueCapacity];
        while (duskTakeKey(keyValue, keyValueCapacity) >= 0) {
        }
        pageHost.pads.takeFreshPress(pageHost.monotonicSeconds());
        duskShowEndLine(1, exitCode);
        pageHost.awaitFreshKey();
        duskShowEndLine(0, exitCode);
        platform::startRun(pageHost);
        pageHost.reader.startRun();
    }
}

}  // namespace hosts::web
