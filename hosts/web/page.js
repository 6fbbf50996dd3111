//# allFunctionsCalledOnLoad
// (The line above asks the browser to compile every function of this
// element's script, the page's and the game's runtime, with the script
// itself: most of them run before the first picture, and each one compiled
// apart at its first call, as the browser would otherwise do, costs more.)

// The page's side of the web host (hosts/web/web_host.cpp): the canvas the
// frames are drawn on, the queue of key-downs, full screen, the sleep that a
// wait of the game awaits, and on a touch device the keys on the screen and
// the layout around the picture, and the game pads. Nothing here runs while
// the game waits for a key: no timer, no animation callback, only the event
// listeners (a held key on the screen repeats, or for a key that ends the game
// fills, by a timer while it is held), unless a game pad is connected: the
// pads are read once every animation frame while one is. For a screen
// reader, the screen's text stands in a mirror of its rows and the last
// announcement in a live region, both unseen and written only at the game's
// waits; a control beside the picture turns the high-contrast look on and off.

// The page's script and the game's share one element, and emscripten's part
// is not written for strict mode: each part of this file is strict on its own.

// Base64 to bytes: the browser's own decoder where it has one, which is many
// times faster than a loop over atob's string.
function bytesOfBase64(text) {
  "use strict";
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The game's WebAssembly, which stands in the page as base64, is compiled and
// instantiated at once, and the game's script that follows in the same
// element starts the game in the same task: the first picture is put before
// the browser draws the page once without it or goes back to its event loop
// (the browser compiles each function at its first call, so compiling the
// module is little more than reading it). A browser that compiles a module
// of this size only off the page's thread (RangeError) gets it
// asynchronously. The game's script asks for it through emscripten's
// Module.instantiateWasm.
var Module = (() => {
  "use strict";
  const element = document.getElementById("game-code");
  // The first read of the page's local storage (the player's settings, read
  // at the game's first wait) waits for the browser to open it, which on a
  // browser just started takes milliseconds: asked for now, it opens while
  // the game starts. (A script of its own before the page's markup would
  // open it sooner, but costs the page more than it saves.) The page may not
  // keep anything here; the game then reads no settings.
  try {
    void window.localStorage;
  } catch (error) {
    // as if none were kept
  }

  const bytes = bytesOfBase64(element.textContent);
  element.remove();
  let module = null, compiled = null;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    compiled = WebAssembly.compile(bytes);
  }
  return {
    instantiateWasm(imports, receiveInstance) {
      if (module !== null) {
        receiveInstance(new WebAssembly.Instance(module, imports), module);
        return {};
      }
      compiled
        .then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receiveInstance(instance, module)))
        .catch((error) => console.error(`The game could not start: ${error}`));
      return {};
    },
  };
})();

const DuskPage = (() => {
  "use strict";
  const keyQueueCapacity = 64;  // the game's own buffer holds 16; the rest is dropped there
  const screen = document.getElementById("screen");
  const endLine = document.getElementById("ended");
  // Opaque: the canvas starts black, and black again at every change of size.
  const context = screen.getContext("2d", { alpha: false });

  const keys = [];
  const padQueueCapacity = 64;
  const padStates = [];  // the pads' states that changed, for the host to take at its wait
  let pictureTexts = null;  // each picture file's base64, by name, from the first look
  const pictureBytes = new Map();  // the picture files decoded so far, by name
  let redraw = false;  // the canvas changed size or lost its pixels: the picture is put again
  let wake = null;  // ends the sleep in progress
  let refreshRate = 60;
  let lookAsked = -1;  // the look the control asked for, for the host to take: 1 high, 0 plain

  // What a test or a measurement reads: never used by the game. `frame` is
  // the last frame at the mode's own size ({width, height, rgba()});
  // inputAt: the time stamp of the last key or tap queued, lastKey its key
  // value; presentedAt: when the last frame arrived.
  const state = { presents: 0, sleeps: 0, waitingForKey: false, ended: false, exitCode: null,
                  firstFrameAt: null, lastConversionMs: 0, refreshRateMeasured: false,
                  frame: { width: 0, height: 0, rgba: () => new Uint8Array(0) },
                  keysTaken: 0, inputAt: null, lastKey: null, presentedAt: null };
  window.duskKeepers = state;

  // The base64 of the page's picture file `name`, or null when it has none.
  function pictureText(name) {
    if (pictureTexts === null) {
      pictureTexts = new Map();
      for (const e of document.querySelectorAll("script[type='application/x-dusk-picture']"))
        pictureTexts.set(e.dataset.name, e.textContent.trim());
    }
    return pictureTexts.has(name) ? pictureTexts.get(name) : null;
  }

  function wakeUp() {
    if (wake !== null) wake();
  }

  // A key-down for the game, from the keyboard or a key on the screen.
  function queueKey(key, ctrl, alt, repeat, at) {
    if (keys.length < keyQueueCapacity) keys.push({ key, ctrl, alt, repeat });
    state.inputAt = at;
    state.lastKey = key;
    wakeUp();
  }

  // The canvas covers its box (the window, or on a touch device the
  // picture's place) in device pixels, so the picture is as sharp as the
  // display allows.
  function fitCanvas() {
    const box = layOut();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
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

  // ---- Keys on the screen, and the layout around the picture ----
  // On a touch device (and after the first touch on any other) the page
  // shows buttons that send the same key values as the keyboard, into the
  // same queue; the game cannot tell them from keys. Which of them show, and
  // what they say they do, follows the question the host says the game asks.
  // The picture then gets a box of its own, exactly its 4:3 area, with the
  // buttons beside or below it.
  const controls = document.getElementById("controls");
  const leftPad = document.getElementById("left-pad");
  const rightPad = document.getElementById("right-pad");
  const again = document.getElementById("again");
  const touchDevice = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  let touchShown = false;
  // What the game asks now (see showQuestion): written into the keys' markup
  // only once they are shown, since a style change in them, even hidden,
  // costs the browser a look at the page's style at every new question.
  let question = controls.dataset.question;
  let padInUse = false;  // a pad gave keys since the last touch: the keys on the screen hide
  // A held arrow repeats as a held key does: after a delay, at a keyboard's pace.
  const repeatDelayMs = 500;
  const repeatEveryMs = 33;
  // A key that ends the game at once (class "ends") goes only when held this
  // long: a tap in passing sends nothing.
  const endingHoldMs = 600;
  // Buttons at least a fingertip wide (44 CSS px), at most a comfortable size.
  const keyMin = 44, keyMax = 72, keyGap = 8, padMargin = 6;
  // The size the keys are given room for, an eleventh of the screen's short
  // side: a phone's picture needs all the room it has beside fingertip keys,
  // and gets it, while a tablet's, which is large beside keys of any size,
  // leaves its keys the largest size.
  const keyShareOfShortSide = 1 / 11;
  // The pads' grids: the left one 3 x 4 (arrows, digits) sets the room they
  // need; the right one, 2 x 3, fits wherever it does.
  const leftColumns = 3, padRows = 4;
  const padWidth = (columns, key) => columns * key + (columns - 1) * keyGap + 2 * padMargin;
  const padHeight = (key) => padRows * key + (padRows - 1) * keyGap + 2 * padMargin;
  const holds = new Map();  // pointer id -> the held button and its repeat timer
  const contrast = document.getElementById("contrast");
  const contrastSize = 24, contrastMargin = 4;  // CSS px, with the keyboard

  function place(element, x, y, width, height) {
    element.style.left = x + "px";
    element.style.top = y + "px";
    element.style.width = width + "px";
    element.style.height = height + "px";
  }

  // Lays out the picture's box and the pads for the window as it is now;
  // returns the canvas's box in CSS pixels. Without touch the canvas is
  // the whole window, as the stylesheet has it.
  function layOut() {
    const width = window.innerWidth, height = window.innerHeight;
    if (!touchShown || padInUse) {
      // Played with the keyboard or a pad: the picture has the whole window,
      // and the look's control a small corner of it, in the bars beside or
      // above the picture whenever the window is not 4:3.
      controls.className = state.ended ? "ended" : "";
      for (const side of ["left", "top", "width", "height"]) screen.style[side] = "";
      place(contrast, width - contrastSize - contrastMargin, contrastMargin, contrastSize,
            contrastSize);
      return { width, height };
    }
    // Pads below the picture (portrait) or beside it (landscape), with room
    // for keys of the wanted size: whichever leaves the larger picture.
    const share = Math.floor(Math.min(width, height) * keyShareOfShortSide);
    const wanted = Math.max(keyMin, Math.min(keyMax, share));
    const belowWidth = Math.min(width, Math.floor((height - padHeight(wanted)) * 4 / 3));
    const besideWidth = Math.min(width - 2 * padWidth(leftColumns, wanted),
                                 Math.floor(height * 4 / 3));
    const below = belowWidth >= besideWidth;
    const pictureWidth = Math.max(4, below ? belowWidth : besideWidth);
    const pictureHeight = Math.floor(pictureWidth * 3 / 4);
    const x = Math.floor((width - pictureWidth) / 2);
    const y = below ? 0 : Math.floor((height - pictureHeight) / 2);
    let key;
    if (below) {
      const half = Math.floor(width / 2);
      const room = height - pictureHeight;
      place(leftPad, 0, pictureHeight, half, room);
      place(rightPad, half, pictureHeight, width - half, room);
      key = Math.min((half - 2 * padMargin - (leftColumns - 1) * keyGap) / leftColumns,
                     (room - 2 * padMargin - (padRows - 1) * keyGap) / padRows);
    } else {
      const side = x;
      place(leftPad, 0, 0, side, height);
      place(rightPad, x + pictureWidth, 0, width - x - pictureWidth, height);
      key = Math.min((side - 2 * padMargin - (leftColumns - 1) * keyGap) / leftColumns,
                     (height - 2 * padMargin - (padRows - 1) * keyGap) / padRows);
    }
    key = Math.floor(Math.max(keyMin, Math.min(keyMax, key)));
    // The look's control, a key's size, in the left pad's bottom corner: a
    // place no key of any question takes (the arrows leave their bottom
    // row's corners free, the digits their fourth row's).
    place(contrast, padMargin, height - padMargin - key, key, key);
    controls.className = "shown " + (below ? "below" : "beside") + (state.ended ? " ended" : "");
    controls.style.setProperty("--key", key + "px");
    controls.style.setProperty("--gap", keyGap + "px");
    controls.style.setProperty("--margin", padMargin + "px");
    controls.style.setProperty("--hold", endingHoldMs + "ms");
    place(screen, x, y, pictureWidth, pictureHeight);
    return { width: pictureWidth, height: pictureHeight };
  }

  function showTouchControls() {
    if (touchShown) return;
    touchShown = true;
    controls.dataset.question = question;
    again.textContent = "Tap to play again";
    document.addEventListener("contextmenu", (event) => event.preventDefault());
    listenToKeysOnTheScreen();
  }

  function release(pointerId) {
    const hold = holds.get(pointerId);
    if (!hold) return;
    clearTimeout(hold.timer);
    hold.button.classList.remove("held");
    holds.delete(pointerId);
  }

  function releaseAll() {
    for (const id of [...holds.keys()]) release(id);
  }

  function press(button, event) {
    const key = button.dataset.key;
    button.classList.add("held");
    const hold = { button, timer: null };
    holds.set(event.pointerId, hold);
    if (button.classList.contains("ends")) {
      // Sent once the hold is full; a release before that cancels it.
      hold.timer = setTimeout(() => {
        hold.timer = null;
        queueKey(key, false, false, false, performance.now());
      }, endingHoldMs);
      return;
    }
    queueKey(key, false, false, false, event.timeStamp);
    if (button.dataset.repeats !== undefined) {
      const repeat = () => {
        queueKey(key, false, false, true, performance.now());
        hold.timer = setTimeout(repeat, repeatEveryMs);
      };
      hold.timer = setTimeout(repeat, repeatDelayMs);
    }
  }

  // The buttons listen from when they are first shown: hidden, none of them
  // can be pressed, and a page without touch never sets them up.
  function listenToKeysOnTheScreen() {
    for (const button of controls.querySelectorAll("button")) {
      button.addEventListener("pointerdown", (event) => {
        // No focus taken from the canvas, no mouse events after the touch.
        event.preventDefault();
        release(event.pointerId);
        // Held, the button keeps the pointer even if the finger slides off it.
        if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
        press(button, event);
      });
      for (const name of ["pointerup", "pointercancel", "lostpointercapture"])
        button.addEventListener(name, (event) => release(event.pointerId));
    }
    // A page hidden, left or out of focus hears no more of the finger: its
    // hold ends there, or it would repeat into the game unseen.
    window.addEventListener("blur", releaseAll);
    window.addEventListener("pagehide", releaseAll);
  }

  // The first touch anywhere shows the keys; at the end line a tap is the
  // key that starts a new game.
  window.addEventListener("pointerdown", (event) => {
    // The first touch after a pad was in use brings the keys back.
    if (event.pointerType === "touch" && (!touchShown || padInUse)) {
      padInUse = false;
      showTouchControls();
      fitCanvas();
    }
    if (touchShown && state.ended) {
      event.preventDefault();
      queueKey("Enter", false, false, false, event.timeStamp);
    }
  }, true);

  window.addEventListener("keydown", (event) => {
    // The system's own shortcuts (Command on a Mac) stay the system's.
    if (event.metaKey || event.isComposing || event.key === "Process") return;
    // Every other key is the game's: F1, arrows, Backspace, Tab and the rest
    // must not scroll, go back or open the browser's help.
    // A screen reader's user on the look's control switches it with Space.
    if (event.target === contrast && event.key === " ") return;
    event.preventDefault();
    if (event.altKey && event.key === "Enter") {
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (event.altKey && event.code === "KeyC") {
      if (!event.repeat) contrast.click();
      return;
    }
    queueKey(event.key, event.ctrlKey, event.altKey, event.repeat, event.timeStamp);
  }, true);
  // A tab put away ends the keys held on the screen; one that comes back is
  // drawn again; a canvas whose pixels the browser dropped (its graphics
  // memory was reset) gets the frame anew.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      releaseAll();
      return;
    }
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
  // The canvas takes the keyboard's focus once the first picture is drawn
  // (see putArea), or at the page's load if that comes before the first
  // picture: focusing lays the page out, work the first picture does not
  // wait for. Keys reach the game from the window's listener with or
  // without it.
  window.addEventListener("load", () => {
    if (state.firstFrameAt === null) screen.focus();
  });
  // The look's control: the host takes the look asked for at its wait, and
  // the keys go back to the picture.
  contrast.addEventListener("change", () => {
    lookAsked = contrast.checked ? 1 : 0;
    wakeUp();
    screen.focus();
  });
  const screenText = document.getElementById("screen-text");
  const said = document.getElementById("said");
  // The browser lays out no fallback content, which the mirror and the live
  // region are (page.html): their text's blanks are collapsed here as the
  // layout of seen text collapses them, so that a reader gets the words as
  // from any text of a page.
  const asLaidOut = (text) => text.replace(/ {2,}/g, " ").replace(/^ | $/g, "");
  // A row's text is written into its text node, so that the row a reader
  // stands on stays the same node. A blank row is hidden, text and all: where
  // no layout drops it, it would be a line of nothing to a reader.
  function writeRow(element, text) {
    const node = element.firstChild;
    element.hidden = text === "";
    if (text === "") element.replaceChildren();
    else if (node === null) element.append(text);
    else node.data = text;
  }
  const textRows = [];
  for (let row = 0; row < 25; ++row) {
    const element = screenText.appendChild(document.createElement("div"));
    element.hidden = true;  // blank, as the host's rows start
    textRows.push(element);
  }
  const settingsName = "dusk-keepers.settings";
  let storeWarned = false;
  if (touchDevice) showTouchControls();
  fitCanvas();
  redraw = false;

  // ---- Game pads ----
  // The pads of the standard layout (what the buttons mean is the host's:
  // hosts/web/web_pads.cpp). While one is connected and the page is seen and
  // has the focus, they are read once every animation frame; otherwise no
  // frame is asked for at all. A pad's buttons (a bit for each pressed one,
  // by its index) and left stick are queued when they change, and the host
  // takes them at its wait as it takes the keys, woken as a key wakes it.
  const padsQueued = new Map();  // each pad's last state queued, by its index
  const atRest = { buttons: 0, x: 0, y: 0 };
  let padFrame = null;  // the animation frame asked for while the pads are read

  function connectedPads() {
    let pads = [];
    try {
      if (typeof navigator.getGamepads === "function") pads = Array.from(navigator.getGamepads());
    } catch (error) {
      return [];  // the page may not read pads here (a permissions policy)
    }
    return pads.filter((pad) => pad && pad.connected && pad.mapping === "standard");
  }

  function queuePad(entry) {
    // Full (the game is busy for long): the state is queued at a later read;
    // one at rest always goes in, so that no hold outlasts its release.
    const atRestNow = entry.buttons === 0 && entry.x === 0 && entry.y === 0;
    if (padStates.length >= padQueueCapacity && !atRestNow) return false;
    padStates.push(entry);
    padsQueued.set(entry.pad, entry);
    state.inputAt = entry.at;
    wakeUp();
    return true;
  }

  // Queues what changed on each pad since its last state queued, and the
  // pads gone; whether any pad is connected.
  function readPads() {
    const at = performance.now();
    const present = new Set();
    for (const pad of connectedPads()) {
      present.add(pad.index);
      let buttons = 0;
      for (let i = 0; i < pad.buttons.length && i < 32; ++i)
        if (pad.buttons[i].pressed) buttons |= 1 << i;
      buttons >>>= 0;
      const x = pad.axes.length > 1 ? pad.axes[0] : 0, y = pad.axes.length > 1 ? pad.axes[1] : 0;
      // A pad not queued before is at rest to the host: one untouched wakes nothing.
      const last = padsQueued.get(pad.index) || atRest;
      if (last.buttons !== buttons || last.x !== x || last.y !== y)
        queuePad({ pad: pad.index, buttons, pressed: (buttons & ~last.buttons) >>> 0, x, y, at,
                   gone: false });
    }
    for (const index of [...padsQueued.keys()]) {
      if (present.has(index)) continue;
      queuePad({ pad: index, buttons: 0, pressed: 0, x: 0, y: 0, at, gone: true });
      padsQueued.delete(index);
    }
    return present.size > 0;
  }

  const padsReadable = () => !document.hidden && document.hasFocus();

  function readPadsEveryFrame() {
    padFrame = null;
    if (padsReadable() && readPads()) padFrame = requestAnimationFrame(readPadsEveryFrame);
  }

  // A pad arrived or went, or the page came back: read them, and on every
  // frame while one is connected.
  function watchPads() {
    if (padFrame === null) readPadsEveryFrame();
  }

  // A page hidden, left or out of focus reads no pads: what they hold is let
  // go, or a held direction would repeat into the game unseen. Read again,
  // a button still held is pressed anew.
  function stopReadingPads() {
    if (padFrame !== null) cancelAnimationFrame(padFrame);
    padFrame = null;
    const at = performance.now();
    for (const [index, last] of padsQueued)
      if (last.buttons !== 0 || last.x !== 0 || last.y !== 0)
        queuePad({ pad: index, buttons: 0, pressed: 0, x: 0, y: 0, at, gone: false });
  }

  // The first listener for the pads makes the browser start its own reading
  // of them, a few milliseconds on the page's thread: the pads are watched
  // from when the first frame is on the screen (no key or pad is read
  // before the map's first wait in any case).
  function startWatchingPads() {
    window.addEventListener("gamepadconnected", watchPads);
    window.addEventListener("gamepaddisconnected", watchPads);
    window.addEventListener("focus", watchPads);
    window.addEventListener("blur", stopReadingPads);
    window.addEventListener("pagehide", stopReadingPads);
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) stopReadingPads(); else watchPads();
    });
    // A pad already connected (the page reloaded) is read without waiting
    // for its event, where the browser shows it before a button is pressed.
    watchPads();
  }

  // Runs `work` once the browser has drawn the frame that is coming: the
  // animation frame's callbacks run just before it is drawn, and a task they
  // post runs after.
  function afterFirstFrameShown(work) {
    requestAnimationFrame(() => setTimeout(work, 0));
  }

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
    // The next pad state queued ({pad, buttons, pressed, x, y, at, gone}), or null.
    takePadState() {
      return padStates.length === 0 ? null : padStates.shift();
    },
    // A pad gave the game keys: the keys on the screen give way to the
    // whole picture until the next touch.
    padUsed() {
      if (padInUse) return;
      padInUse = true;
      if (!touchShown) return;
      releaseAll();
      fitCanvas();
    },
    takeKey() {
      if (keys.length === 0) return null;
      state.keysTaken += 1;
      return keys.shift();
    },
    // 1: the picture must be put again, 0: nothing to do.
    takeRedraw() {
      const what = redraw ? 1 : 0;
      redraw = false;
      return what;
    },
    sleep(ms, forKey) {
      if (keys.length > 0 || padStates.length > 0 || redraw || lookAsked >= 0)
        return Promise.resolve();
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
    // The picture, enlarged to the 4:3 area by the host, put at (x, y): of
    // `image`, the area, only the `bandRows` rows from `bandTop` that changed
    // since the last present, in one call (none for a frame like the last);
    // the rest of the canvas is black.
    // `frame`: the new frame, or null when the last one is drawn again.
    putArea(image, x, y, bandTop, bandRows, frame) {
      state.lastConversionMs = frame === null ? 0 : frame.convertedMs;
      if (bandRows > 0 && bandRows < image.height)
        context.putImageData(image, x, y, 0, bandTop, image.width, bandRows);
      else if (bandRows > 0)
        context.putImageData(image, x, y);
      if (frame === null) return;
      state.presentedAt = performance.now();
      state.frame = frame;
      state.presents += 1;
      if (state.firstFrameAt === null) {
        state.firstFrameAt = performance.now();
        measureRefreshRate();
        afterFirstFrameShown(() => {
          screen.focus();
          startWatchingPads();
        });
      }
    },
    outputWidth() { return screen.width; },
    outputHeight() { return screen.height; },
    secondsSinceMidnight() {
      const now = new Date();
      return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
             now.getMilliseconds() / 1000;
    },
    refreshRate() { return refreshRate; },
    // ---- For a screen reader and a low-vision player ----
    // The mirror's rows that changed, a line each: the row's number, a
    // blank, its text.
    mirrorRows(changes) {
      for (const change of changes.split("\n")) {
        const blank = change.indexOf(" ");
        const row = Number(change.slice(0, blank));
        if (row < textRows.length) writeRow(textRows[row], asLaidOut(change.slice(blank + 1)));
      }
    },
    // The live region's announcement, a line each, in place of what it
    // held or `after` it: new nodes, which a screen reader says even when
    // they read as the last ones did.
    announce(text, after) {
      const lines = text.split("\n").map((line) => {
        const element = document.createElement("div");
        element.textContent = asLaidOut(line);
        return element;
      });
      if (after) said.append(...lines); else said.replaceChildren(...lines);
    },
    // The player's settings as kept (settings' text), or null: none kept, or
    // the page may not keep any here.
    storedSettings() {
      try {
        return localStorage.getItem(settingsName);
      } catch (error) {
        return null;
      }
    },
    // One item, replaced whole: a reader never sees half of it.
    storeSettings(text) {
      try {
        localStorage.setItem(settingsName, text);
      } catch (error) {
        if (!storeWarned) console.warn(`Dusk.Keepers: the settings could not be kept: ${error}`);
        storeWarned = true;
      }
    },
    showLook(high) {
      contrast.checked = high;
    },
    takeLook() {
      const asked = lookAsked;
      lookAsked = -1;
      return asked;
    },
    showEndLine(shown, exitCode) {
      state.ended = shown;
      state.exitCode = exitCode;
      endLine.style.display = shown ? "flex" : "none";
      screen.style.visibility = shown ? "hidden" : "visible";
      controls.classList.toggle("ended", shown);
      releaseAll();
    },
    // What the game asks now, by its name in page.html (map, battle,
    // number, quit, any, nothing): the keys on the screen follow it.
    showQuestion(name) {
      question = name;
      if (touchShown) controls.dataset.question = name;
    },
    // The size of the page's picture file `name` in bytes, or -1 when it has
    // none, worked out from its base64 without decoding it: start-up asks
    // for every file's, and reads none of them.
    pictureSize(name) {
      const text = pictureText(name);
      if (text === null) return -1;
      const padding = text.endsWith("==") ? 2 : text.endsWith("=") ? 1 : 0;
      return (text.length / 4) * 3 - padding;
    },
    // The bytes of the page's picture file `name`, or null when it has none;
    // each is decoded the first time the game reads it.
    picture(name) {
      if (!pictureBytes.has(name)) {
        const text = pictureText(name);
        pictureBytes.set(name, text === null ? null : bytesOfBase64(text));
      }
      return pictureBytes.get(name);
    },
  };
})();
