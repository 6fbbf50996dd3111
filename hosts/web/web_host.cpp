// The game in a browser page: the host that shows the frames on the page's
// canvas, delivers the page's keys and tells the time. The only C++ code that
// knows the browser; web/page.js is the page's side of it (the canvas, the key
// queue, full screen). A wait suspends the program (the build's ASYNCIFY)
// until a key, a redraw the page asks for or its deadline wakes it, so a page
// that waits for a key does no work at all.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hosts/shared/picture_layout.h"
#include "hosts/web/web_keys.h"
#include "platform/core.h"

namespace {

constexpr int keyValueCapacity = 64;         // the longest key value is far shorter
constexpr int ctrlFlag = 1, repeatFlag = 4;  // and 2, Alt: the page itself acts on Alt+Enter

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

// What the page asks of the picture since the last call: 0 nothing, 1 a
// redraw (resized, or the tab came back), 2 the frame again (pixels lost).
EM_JS(int, duskTakeRedraw, (), { return DuskPage.takeRedraw(); });

// `convertedMs`: how long the picture took to become these bytes (0 when the
// frame is only sent again), for the page's measurements.
EM_JS(void, duskShowFrame, (const std::uint8_t* rgba, int width, int height, double convertedMs), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    DuskPage.showFrame(new ImageData(bytes, width, height), convertedMs);
});

EM_JS(void, duskDraw, (int x, int y, int width, int height, int scaledWidth, int scaledHeight),
      { DuskPage.draw(x, y, width, height, scaledWidth, scaledHeight); });

EM_JS(int, duskOutputWidth, (), { return DuskPage.outputWidth(); });
EM_JS(int, duskOutputHeight, (), { return DuskPage.outputHeight(); });
EM_JS(double, duskSecondsSinceMidnight, (), { return DuskPage.secondsSinceMidnight(); });
EM_JS(double, duskRefreshRate, (), { return DuskPage.refreshRate(); });
EM_JS(void, duskShowEndLine, (int shown, int exitCode),
      { DuskPage.showEndLine(shown !== 0, exitCode); });

// The picture files embedded in the page, written where the game opens them.
EM_JS(void, duskWritePictures, (), {
    for (const file of DuskPage.pictures()) FS.writeFile(file.name, file.bytes);
});

// clang-format on

namespace platform {

namespace {

struct PageHost final : Host {
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<std::uint32_t> rgba;  // the last frame in the canvas's byte order

    double monotonicSeconds() override { return emscripten_get_now() / 1000.0; }

    double secondsSinceMidnight() override { return duskSecondsSinceMidnight(); }

    double refreshRate() override { return duskRefreshRate(); }

    void waitEvents(double deadline, WaitKind kind, std::vector<HostEvent>& events) override {
        const std::size_t before = events.size();
        for (;;) {
            takeKeys(events);
            if (events.size() > before) return;
            const double now = monotonicSeconds();
            if (now >= deadline) return;
            // Rounded up, so that a wait never ends a hair before its deadline.
            const double ms = deadline == waitForever ? -1.0 : std::ceil((deadline - now) * 1000.0);
            duskSleep(ms, kind == WaitKind::forKey ? 1 : 0);
        }
    }

    void present(const DisplayView& view) override {
        if (view.width <= 0 || view.height <= 0) return;
        const double started = emscripten_get_now();
        frameWidth = view.width;
        frameHeight = view.height;
        // resize keeps the storage once it is large enough: no allocation per present
        rgba.resize(static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight));
        // Straight into the bytes the canvas is given, then each 0x00RRGGBB
        // word in place to the canvas's R, G, B, A bytes, opaque.
        view.writePixels(rgba.data(), frameWidth * static_cast<int>(sizeof(std::uint32_t)));
        for (std::uint32_t& p : rgba)
            p = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        showLastFrame(emscripten_get_now() - started);
    }

    // The last frame into the page's frame canvas, and drawn.
    void showLastFrame(double convertedMs = 0.0) {
        if (frameWidth <= 0) return;
        duskShowFrame(reinterpret_cast<const std::uint8_t*>(rgba.data()), frameWidth, frameHeight,
                      convertedMs);
        redraw();
    }

    void answerRedraw() {
        const int asked = duskTakeRedraw();
        if (asked == 2)
            showLastFrame();
        else if (asked == 1)
            redraw();
    }

    // The queued key-downs as the game's key events, after what the page
    // asked of the picture.
    void takeKeys(std::vector<HostEvent>& events) {
        answerRedraw();
        char keyValue[keyValueCapacity];
        for (int flags; (flags = duskTakeKey(keyValue, keyValueCapacity)) >= 0;)
            events.push_back(
                {HostEvent::Kind::keyDown, keyStringOfPageKey(keyValue, flags & ctrlFlag)});
    }

    // The last frame fitted to the canvas as it is now.
    void redraw() {
        if (frameWidth <= 0) return;
        const FrameLayout layout =
            layoutFrame(duskOutputWidth(), duskOutputHeight(), frameWidth, frameHeight);
        duskDraw(layout.area.x, layout.area.y, layout.area.width, layout.area.height,
                 layout.scaledWidth, layout.scaledHeight);
    }

    // Waits for a fresh key-down: held keys repeating and keys typed before
    // the end do not start the next game.
    void awaitFreshKey() {
        char keyValue[keyValueCapacity];
        for (;;) {
            answerRedraw();
            for (int flags; (flags = duskTakeKey(keyValue, keyValueCapacity)) >= 0;)
                if ((flags & repeatFlag) == 0) return;
            duskSleep(-1.0, 1);
        }
    }
};

PageHost pageHost;

}  // namespace

WebPage::WebPage() {
    duskWritePictures();
}

void WebPage::startRun() {
    resetCore(pageHost);
}

void WebPage::awaitNewGame(int exitCode) {
    char keyValue[keyValueCapacity];
    while (duskTakeKey(keyValue, keyValueCapacity) >= 0) {
    }
    duskShowEndLine(1, exitCode);
    pageHost.awaitFreshKey();
    duskShowEndLine(0, exitCode);
}

}  // namespace platform
