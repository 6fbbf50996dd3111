// The page's side of the web host (hosts/web/web_host.cpp): the canvas the
// frames are drawn on, the queue of key-downs, full screen, and the sleep that
// a wait of the game awaits. Nothing here runs while the game waits for a key:
// no timer, no animation callback, only the event listeners.
"use strict";

const DuskPage = (() => {
  const keyQueueCapacity = 64;  // the game's own buffer holds 16; the rest is dropped there
  const screen = document.getElementById("screen");
  const endLine = document.getElementById("ended");
  const context = screen.getContext("2d", { alpha: false });
  // The frame at the mode's own size, and its whole-factor enlargement.
  const frame = document.createElement("canvas");
  const frameContext = frame.getContext("2d", { alpha: false });
  const scaled = document.createElement("canvas");
  const scaledContext = scaled.getContext("2d", { alpha: false });

  const keys = [];
  let resized = false;     // the canvas changed size: the frame is drawn again
  let framesLost = false;  // the browser dropped the canvases' pixels: the frame is sent again
  let wake = null;  // ends the sleep in progress
  let refreshRate = 60;

  // What a test or a measurement reads: never used by the game.
  const state = { presents: 0, sleeps: 0, waitingForKey: false, ended: false, exitCode: null,
                  firstFrameAt: null, lastConversionMs: 0, refreshRateMeasured: false, frame };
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
    context.fillStyle = "#000";
    context.fillRect(0, 0, width, height);
    resized = true;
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
    resized = true;
    wakeUp();
  });
  for (const canvas of [screen, frame, scaled]) {
    canvas.addEventListener("contextrestored", () => {
      framesLost = true;
      wakeUp();
    });
  }
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  screen.addEventListener("dblclick", toggleFullScreen);
  screen.addEventListener("mousedown", () => screen.focus());
  window.addEventListener("load", () => screen.focus());
  screen.focus();
  fitCanvas();
  resized = false;

  // The display's refresh rate from a few animation frames at start; the
  // callbacks stop after that.
  (function measureRefreshRate() {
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
  })();

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  return {
    takeKey() {
      return keys.length > 0 ? keys.shift() : null;
    },
    // 2: the frame must be sent again, 1: drawn again, 0: nothing to do.
    takeRedraw() {
      const what = framesLost ? 2 : resized ? 1 : 0;
      framesLost = resized = false;
      return what;
    },
    sleep(ms, forKey) {
      if (keys.length > 0 || resized || framesLost) return Promise.resolve();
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
    showFrame(image, convertedMs) {
      state.lastConversionMs = convertedMs;
      if (frame.width !== image.width || frame.height !== image.height) {
        frame.width = image.width;
        frame.height = image.height;
      }
      frameContext.putImageData(image, 0, 0);
      state.presents += 1;
      if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
    },
    // Whole-factor nearest neighbour into `scaled`, then only the remaining
    // fraction smoothed into the 4:3 area; the rest of the canvas is black.
    draw(x, y, width, height, scaledWidth, scaledHeight) {
      if (scaled.width !== scaledWidth || scaled.height !== scaledHeight) {
        scaled.width = scaledWidth;
        scaled.height = scaledHeight;
      }
      scaledContext.imageSmoothingEnabled = false;
      scaledContext.drawImage(frame, 0, 0, scaledWidth, scaledHeight);
      context.fillStyle = "#000";
      context.fillRect(0, 0, screen.width, screen.height);
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = "low";
      context.drawImage(scaled, x, y, width, height);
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
        files.push({ name: element.dataset.name, bytes: decodeBase64(element.textContent.trim()) });
      return files;
    },
  };
})();
