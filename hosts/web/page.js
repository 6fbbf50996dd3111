// The page's side of the web host (hosts/web/web_host.cpp): the canvas the
// frames are drawn on, the queue of key-downs, full screen, and the sleep that
// a wait of the game awaits. Nothing here runs while the game waits for a key:
// no timer, no animation callback, only the event listeners.
"use strict";

// Base64 to bytes: the browser's own decoder where it has one, which is many
// times faster than a loop over atob's string.
function bytesOfBase64(text) {
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The game's WebAssembly, which stands in the page as base64, is compiled off
// the page's thread from here on, while the browser parses the game's script;
// that script then only instantiates it (emscripten's Module.instantiateWasm).
var Module = (() => {
  const element = document.getElementById("game-code");
  const compiled = WebAssembly.compile(bytesOfBase64(element.textContent));
  element.remove();
  return {
    instantiateWasm(imports, receiveInstance) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receiveInstance(instance, module)))
        .catch((error) => console.error(`The game could not start: ${error}`));
      return {};
    },
  };
})();

const DuskPage = (() => {
  const keyQueueCapacity = 64;  // the game's own buffer holds 16; the rest is dropped there
  const screen = document.getElementById("screen");
  const endLine = document.getElementById("ended");
  // Opaque: the canvas starts black, and black again at every change of size.
  const context = screen.getContext("2d", { alpha: false });

  const keys = [];
  let redraw = false;  // the canvas changed size or lost its pixels: the picture is put again
  let wake = null;  // ends the sleep in progress
  let refreshRate = 60;

  // What a test or a measurement reads: never used by the game. `frame` is
  // the last frame at the mode's own size ({width, height, rgba()}).
  const state = { presents: 0, sleeps: 0, waitingForKey: false, ended: false, exitCode: null,
                  firstFrameAt: null, lastConversionMs: 0, refreshRateMeasured: false,
                  frame: { width: 0, height: 0, rgba: () => new Uint8Array(0) } };
  window.duskKeepers = state;

  function wakeUp() {
    if (wake !== null) wake();
  }

  // The canvas covers the window in device pixels, so the picture is as
  // sharp as the display allows.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(window.innerWidth * ratio));
    const height = Math.max(1, Math.round(window.innerHeight * ratio));
    if (screen.width === width && screen.height === height) return;
    screen.width = width;
    screen.height = height;
    redraw = true;
    wakeUp();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  window.addEventListener("keydown", (event) => {
    // The system's own shortcuts (Command on a Mac) stay the system's.
    if (event.metaKey || event.isComposing || event.key === "Process") return;
    // Every other key is the game's: F1, arrows, Backspace, Tab and the rest
    // must not scroll, go back or open the browser's help.
    event.preventDefault();
    if (event.altKey && event.key === "Enter") {
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (keys.length < keyQueueCapacity)
      keys.push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey, repeat: event.repeat });
    wakeUp();
  }, true);
  // A tab that comes back is drawn again; a canvas whose pixels the browser
  // dropped (its graphics memory was reset) gets the frame anew.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) return;
    redraw = true;
    wakeUp();
  });
  screen.addEventListener("contextrestored", () => {
    redraw = true;
    wakeUp();
  });
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  screen.addEventListener("dblclick", toggleFullScreen);
  screen.addEventListener("mousedown", () => screen.focus());
  window.addEventListener("load", () => screen.focus());
  screen.focus();
  fitCanvas();
  redraw = false;

  // The display's refresh rate from a few animation frames after the first
  // picture (before it, they would only make the browser draw frames while
  // the page loads); the callbacks stop after that.
  function measureRefreshRate() {
    const stamps = [];
    function tick(time) {
      stamps.push(time);
      if (stamps.length < 12) {
        requestAnimationFrame(tick);
        return;
      }
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
      const median = gaps[gaps.length >> 1];
      if (median > 2 && median < 100) refreshRate = 1000 / median;
      state.refreshRateMeasured = true;
    }
    requestAnimationFrame(tick);
  }

  return {
    takeKey() {
      return keys.length > 0 ? keys.shift() : null;
    },
    // 1: the picture must be put again, 0: nothing to do.
    takeRedraw() {
      const what = redraw ? 1 : 0;
      redraw = false;
      return what;
    },
    sleep(ms, forKey) {
      if (keys.length > 0 || redraw) return Promise.resolve();
      state.sleeps += 1;
      state.waitingForKey = forKey;
      return new Promise((resolve) => {
        let timer = null;
        wake = () => {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          state.waitingForKey = false;
          resolve();
        };
        // setTimeout takes at most 2^31 - 1 ms and fires at once beyond that;
        // a later deadline wakes early and the host simply sleeps again.
        if (ms >= 0) timer = setTimeout(wake, Math.min(ms, 0x7fffffff));
      });
    },
    // The picture, enlarged to the 4:3 area by the host, in one call: the
    // rest of the canvas is black.
    // `frame`: the new frame, or null when the last one is drawn again.
    putArea(image, x, y, frame) {
      state.lastConversionMs = frame === null ? 0 : frame.convertedMs;
      context.putImageData(image, x, y);
      if (frame === null) return;
      state.frame = frame;
      state.presents += 1;
      if (state.firstFrameAt === null) {
        state.firstFrameAt = performance.now();
        measureRefreshRate();
      }
    },
    outputWidth() { return screen.width; },
    outputHeight() { return screen.height; },
    secondsSinceMidnight() {
      const now = new Date();
      const seconds = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
                      now.getMilliseconds() / 1000;
      return Math.min(seconds, 86399.999);
    },
    refreshRate() { return refreshRate; },
    showEndLine(shown, exitCode) {
      state.ended = shown;
      state.exitCode = exitCode;
      endLine.style.display = shown ? "flex" : "none";
      screen.style.visibility = shown ? "hidden" : "visible";
    },
    pictures() {
      const files = [];
      for (const element of document.querySelectorAll("script[type='application/x-dusk-picture']"))
        files.push({ name: element.dataset.name, bytes: bytesOfBase64(element.textContent.trim()) });
      return files;
    },
  };
})();
