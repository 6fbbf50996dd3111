#!/usr/bin/env python3
"""Measures the web page in headless Chromium and prints the figures, each
beside a floor measured in the same run, over several runs interleaved (the
page, then its floor, then the page again...), as min / median / max:

- the page's size, and gzipped;
- load: from navigation to the first map frame in the visible canvas,
  against two floors, all timed by the same hook on the canvas: the blob
  floor, a bare page with the same full-view canvas that carries the page's
  own WebAssembly as base64 in an element before its script, reads, decodes
  and compiles it as the page does and then puts its first full-view
  picture; and the plain bare page, the same without the WebAssembly. And
  where each load goes: when its script starts, its WebAssembly's compile
  and instance, the start-up and the first frame's conversion and scaling,
  and the put;
- the present of a frame that a key changes, in a 1280 x 1024 view, two
  ways: a step of the hero on the map (right and left in turn: one text row
  changes, and the page puts only the canvas rows it reaches), and the help
  page and back (F1 and a key in turn: every row changes, and the mode). The
  page and its floors open at once, their keys in turns of five. The page's
  thread per present (the host's conversion, comparison and scaling, and the
  canvas calls until the canvas has its pixels), against the put floor: one
  putImageData per animation frame, as the page puts, into a visible canvas
  of the 4:3 area's size, of the whole area and of a band the size of what
  the page put; beside it, named as such, the batched put (puts in a row
  into a canvas kept off the screen, cheaper than any put the page can
  make); the slowest present of all; and the whole browser's CPU per present
  (every process and thread of it), against a bare full-view page that puts
  one new full-view picture per key, and a bare page that puts a new band of
  the same size per key; and that CPU again over the keys after the first
  ten, when the browser has optimised the page's code (once per load);
- CPU of the page's renderer process, the browser's own busy time and the
  CPU of the whole browser, while the game waits at the map for 10 s,
  against a bare page on the same path;
  and the wake-ups in that time: frames shown, waits begun, timers and
  animation frames asked for and run.

    tools/measure_web.py [--runs N] [--cpus 0-3] [--page PAGE.html] [--load-only]
                         [--against PAGE.html] [--phone] [WEB_BUILD_DIR]

--load-only measures the load alone (quicker, so more runs fit: 20 by
default), and --against adds another page's load to each turn, for a page
before and after a change in the same run; --phone loads and plays every
page, floors too, in a 390 x 844 phone's view at 3x pixels with touch and
its processor slowed 4 times. (Defaults: 5 runs, the first four
processors this process may use, the page WEB_BUILD_DIR/dusk-keepers.html,
WEB_BUILD_DIR build-web). Chromium and everything
it starts run on the --cpus processors only, so that the other work of a
shared machine disturbs the page and its floor alike. Run with Debian's
python3 (it has Debian's Selenium)."""
import argparse
import gzip
import os
import re
import statistics
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
import browser_test  # noqa: E402  (the page driver of the browser tests)

IDLE_SECONDS = 10
# Map keys per load: each rolls once for an enemy (F1 too, after the help
# page), and a new game's first battle comes at the 36th roll.
KEYS_PER_LOAD = 30
KEYS_PER_TURN = 5
# The browser optimises the page's hottest code during its first keys after
# the load, on threads of its own, once per load: the whole browser's CPU is
# given over every key and, beside it, over the keys after these.
KEYS_SETTLING = 10
VIEW = {"width": 1280, "height": 1024, "deviceScaleFactor": 1, "mobile": False}
PUT_BATCH = 20

# The floor of the page: the same full-view canvas, and on every key a new
# full-view picture (two pictures made beforehand, in turn) put into it; or,
# after useBand(width, height, y), a new band of that size at row y. The
# slots are filled by floor_page.
FLOOR_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title>
<link rel="icon" href="data:,"><style>
html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
#screen { position: fixed; left: 0; top: 0; width: @BOX_WIDTH@; height: @BOX_HEIGHT@; display: block; }
</style></head><body><canvas id="screen"></canvas>@BLOB_ELEMENT@<script>
"use strict";
@BLOB_CODE@const c = document.getElementById("screen");
const context = c.getContext("2d", { alpha: false });
const state = window.duskKeepers = { presents: 0, waitingForKey: true, ended: false,
                                     exitCode: null, lastConversionMs: 0,
                                     refreshRateMeasured: true };
let pictures = [];
function picture(grey) {
  const image = new ImageData(c.width, c.height);
  new Uint32Array(image.data.buffer).fill(0xFF000000 | grey * 0x10101);
  return image;
}
function show(image) {
  context.putImageData(image, 0, 0);
  state.presents += 1;
}
// The first picture is made and put; the second, for the keys, only after.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  c.width = Math.max(1, Math.round(c.clientWidth * ratio));
  c.height = Math.max(1, Math.round(c.clientHeight * ratio));
  const first = picture(0x40);
  show(first);
  pictures = [first, picture(0x80)];
}
@FIRST_FIT@
window.addEventListener("resize", fit);
let band = null;
window.useBand = (width, height, y) => {
  const make = (grey) => {
    const image = new ImageData(width, height);
    new Uint32Array(image.data.buffer).fill(0xFF000000 | grey * 0x10101);
    return image;
  };
  band = { y, pictures: [make(0xA0), make(0x60)] };
};
window.addEventListener("keydown", (event) => {
  event.preventDefault();
  if (band === null) {
    show(pictures[state.presents & 1]);
  } else {
    context.putImageData(band.pictures[state.presents & 1], 0, band.y);
    state.presents += 1;
  }
}, true);
</script></body></html>
"""

# The load's floor with the game's WebAssembly: before the bare page's first
# picture, the module the page carries (its base64 in an element of its own
# before the script, as the page has it) is read, decoded by the browser's
# own decoder where it has one and compiled, as the page's script does it; a
# browser that compiles a module of that size only off the page's thread
# compiles it asynchronously, and the first picture waits for it. The
# module is not instantiated: that needs the game's own runtime.
BLOB_CODE = """const element = document.getElementById("game-code");
const text = element.textContent;
let bytes;
if (typeof Uint8Array.fromBase64 === "function") {
  bytes = Uint8Array.fromBase64(text);
} else {
  const binary = atob(text);
  bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
}
element.remove();
let compiled = null;
try {
  new WebAssembly.Module(bytes);
} catch (error) {
  if (!(error instanceof RangeError)) throw error;
  compiled = WebAssembly.compile(bytes);
}
"""


def floor_page(wasm_base64=None, box=None):
    """The bare page; with `wasm_base64`, the same page carrying that
    WebAssembly and compiling it before its first picture (the blob floor).
    Its canvas covers the view, as the page's does on a desktop, or with
    `box` (width, height in CSS pixels) that box at the view's top left, as
    the page's canvas is the picture's own box on a touch screen."""
    page = (FLOOR_PAGE.replace("@BOX_WIDTH@", "100vw" if box is None else f"{box[0]}px")
            .replace("@BOX_HEIGHT@", "100vh" if box is None else f"{box[1]}px"))
    if wasm_base64 is None:
        return (page.replace("@BLOB_ELEMENT@", "").replace("@BLOB_CODE@", "")
                .replace("@FIRST_FIT@", "fit();"))
    return (page
            .replace("@BLOB_ELEMENT@", '\n<script type="application/x-dusk-wasm" id="game-code">'
                     + wasm_base64 + "</script>\n")
            .replace("@BLOB_CODE@", BLOB_CODE)
            .replace("@FIRST_FIT@", "if (compiled === null) fit(); else compiled.then(fit);"))


BARE_PAGE = floor_page()


def wasm_of(page_path):
    """The base64 of the WebAssembly that the page at `page_path` carries."""
    with open(page_path, encoding="utf-8") as f:
        found = re.search(r'<script type="application/x-dusk-wasm" id="game-code">([^<]*)</script>',
                          f.read())
    if found is None:
        raise SystemExit(f"{page_path} carries no WebAssembly in an element #game-code")
    return found.group(1)


# Put into both pages before their own scripts. Stamps the end of the first
# picture drawn into the visible canvas (`firstPictureAt`, from navigation),
# and on the way there (`stages`, from navigation): the first look for an
# element by its id, which is the first thing either page's script does
# (`script`); the WebAssembly decoded and compiled (`compiled`) and instantiated
# (`instantiated`), whichever way the page asks for them; and of the first
# present, the host's conversion and scaling (`converting`, a duration) and
# when its canvas call began (`putting`). It also times every present: from
# the first canvas call after the host's conversion until a one-pixel read of
# the visible canvas has made the browser finish drawing. `presentDone()`
# resolves after the next present; `putRows` and `putTops` hold the rows each
# present put and where.
PRESENT_TIMER = """
(() => {
  const proto = CanvasRenderingContext2D.prototype;
  const put = proto.putImageData, draw = proto.drawImage, read = proto.getImageData;
  const t = window.duskTiming = { firstPictureAt: null, presents: [], putRows: [],
                                  putTops: [], started: null, waiters: [], put, read,
                                  stages: {} };
  const stage = (name) => { if (!(name in t.stages)) t.stages[name] = performance.now(); };
  const byId = Document.prototype.getElementById;
  Document.prototype.getElementById = function (...args) {
    stage("script");
    return byId.apply(this, args);
  };
  const W = WebAssembly, NativeModule = W.Module, NativeInstance = W.Instance;
  const compile = W.compile, instantiate = W.instantiate;
  W.Module = function Module(...args) {
    const made = new NativeModule(...args);
    stage("compiled");
    return made;
  };
  W.Module.prototype = NativeModule.prototype;
  Object.setPrototypeOf(W.Module, NativeModule);
  W.Instance = function Instance(...args) {
    const made = new NativeInstance(...args);
    stage("instantiated");
    return made;
  };
  W.Instance.prototype = NativeInstance.prototype;
  W.compile = (...args) => compile.apply(W, args).then((m) => { stage("compiled"); return m; });
  W.instantiate = (...args) => instantiate.apply(W, args).then((r) => {
    if (r instanceof NativeInstance) {
      stage("instantiated");
    } else {  // from bytes: the module and its instance at once
      stage("compiled");
      stage("instantiated");
    }
    return r;
  });
  window.presentDone = () => new Promise((resolve) => t.waiters.push(resolve));
  function wrap(original) {
    return function (...args) {
      if (t.started === null) t.started = performance.now();
      const result = original.apply(this, args);
      if (this.canvas.id === "screen") {
        read.call(this, 0, 0, 1, 1);
        const end = performance.now();
        const s = window.duskKeepers;
        if (t.firstPictureAt === null) {
          t.firstPictureAt = end;
          t.stages.putting = t.started;
          t.stages.converting = (s && s.lastConversionMs) || 0;
        }
        t.presents.push(end - t.started + ((s && s.lastConversionMs) || 0));
        t.putRows.push(args.length >= 7 ? args[6] : args[0].height);
        t.putTops.push(args.length >= 7 ? args[2] + args[4] : args[2]);
        t.started = null;
        for (const w of t.waiters.splice(0)) w();
      }
      return result;
    };
  }
  proto.putImageData = wrap(put);
  proto.drawImage = wrap(draw);
})();
"""

# The put floor, as the page puts: one putImageData per animation frame into
# a visible canvas of the 4:3 area's size, laid over the bare page's own
# canvas where the page has its area, each read back as a present is and
# timed from the put's start as a present is (and, as the presents' times,
# averaged: the page's clock is coarse): `samples` of the whole area
# and as many of a band of `rows` rows at row `top`, new pictures in turn
# (two of each made beforehand), the kinds alternating from frame to frame;
# and as many of the whole area written anew (filled with one grey) just
# before its put, timed from the fill's start: the least a present whose
# every row changes can do, as it writes the area's pixels and puts them.
PUT_PER_FRAME = """
const [x, y, width, height, rows, top, samples, done] = arguments;
const canvas = document.createElement("canvas");
canvas.width = width;
canvas.height = height;
const ratio = window.devicePixelRatio || 1;
canvas.style.cssText = `position: fixed; display: block; left: ${x / ratio}px; ` +
  `top: ${y / ratio}px; width: ${width / ratio}px; height: ${height / ratio}px`;
document.body.appendChild(canvas);
const context = canvas.getContext("2d", { alpha: false });
const make = (w, h, grey) => {
  const image = new ImageData(w, h);
  new Uint32Array(image.data.buffer).fill(0xFF000000 | grey * 0x10101);
  return image;
};
const whole = [make(width, height, 0x50), make(width, height, 0x90)];
const band = [make(width, rows, 0xA0), make(width, rows, 0x60)];
const { put, read } = window.duskTiming;  // not the timed ones
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
(async () => {
  const times = { whole: [], band: [], written: [] };
  const written = make(width, height, 0x30);
  const writtenPixels = new Uint32Array(written.data.buffer);
  put.call(context, whole[1], 0, 0);
  await frame();
  await frame();
  for (let s = 0; s < samples; ++s) {
    for (const [name, images, at] of [["whole", whole, 0], ["band", band, top],
                                      ["written", null, 0]]) {
      await frame();
      const started = performance.now();
      if (images === null) writtenPixels.fill(0xFF000000 | (s & 1 ? 0x303030 : 0x707070));
      put.call(context, images === null ? written : images[s & 1], 0, at);
      read.call(context, 0, 0, 1, 1);
      times[name].push(performance.now() - started);
    }
  }
  canvas.remove();
  return times;
})().then(done);
"""

# The batched put: `width` x `height` into a canvas of the 4:3 area's size
# (`areaWidth` x `areaHeight`) kept off the screen from one sample to the
# next, `batch` in a row per sample, each read back as the present is. The
# caches are hot and no frame comes between the puts: cheaper than any put
# the page makes, and kept beside the floor above only for comparison.
PUT_FLOOR = """
const [areaWidth, areaHeight, width, height, batch, samples] = arguments;
const canvas = document.createElement("canvas");
canvas.width = areaWidth; canvas.height = areaHeight;
const context = canvas.getContext("2d", { alpha: false });
const image = new ImageData(width, height);
new Uint32Array(image.data.buffer).fill(0xFF808080);
const { put, read } = window.duskTiming;  // not the timed ones
put.call(context, image, 0, 0);
const times = [];
for (let s = 0; s < samples; ++s) {
  const started = performance.now();
  for (let i = 0; i < batch; ++i) {
    put.call(context, image, 0, 0);
    read.call(context, 0, 0, 1, 1);
  }
  times.push((performance.now() - started) / batch);
}
return times;
"""


# `count` keys, the i-th of them keys[(offset + i) % keys.length], each sent
# once the picture of the one before has been drawn and two animation frames
# have passed, so that every picture is a frame of its own. Sent from the
# page's own script, so that the driver's own work does not swamp what is
# measured.
KEYS = """
const [count, keys, offset, done] = arguments;
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
(async () => {
  for (let i = 0; i < count; ++i) {
    const shown = window.presentDone();
    const key = keys[(offset + i) % keys.length];
    window.dispatchEvent(new KeyboardEvent("keydown", { key }));
    await shown;
    await frame();
    await frame();
  }
})().then(done);
"""


def browser_threads(driver_pid):
    """Every process started under the driver (the browser, its renderer, its
    GPU and utility processes), with their command lines."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(name))
        except OSError:
            continue
    found, stack = [], list(children.get(driver_pid, []))
    while stack:
        pid = stack.pop()
        found.append(pid)
        stack.extend(children.get(pid, []))
    return found


def cpu_seconds(pids, only_renderer=False):
    """CPU time of the processes' threads, from the scheduler's nanosecond
    counts (the clock ticks of /proc/PID/stat are 10 ms)."""
    total = 0
    for pid in pids:
        try:
            if only_renderer:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"--type=renderer" not in f.read():
                        continue
            for tid in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            continue
    return total / 1e9


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


# With --phone: the phone's view, touch and its slower processor, from before
# each page's load.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
PHONE_THROTTLE = 4
emulation = {"device": None, "throttle": None}


def open_page(url, work, before_load=()):
    return browser_test.Page(url, None, work, before_load=[PRESENT_TIMER, *before_load],
                             device=emulation["device"], cpu_throttle=emulation["throttle"])


def load_ms(url, work, stages=None, before_load=()):
    """From navigation to the first picture in the visible canvas; with
    `stages`, a dict of lists, the stages on the way there appended to it.
    `before_load`: scripts run in the page after the timer, before its own."""
    page = open_page(url, work, before_load)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            at = page.driver.execute_script("return window.duskTiming.firstPictureAt")
            if at is not None:
                if stages is not None:
                    marks = page.driver.execute_script("return window.duskTiming.stages")
                    for name, value in marks.items():
                        stages.setdefault(name, []).append(value)
                    stages.setdefault("picture", []).append(at)
                return at
            time.sleep(0.01)
        raise SystemExit(f"no picture from {url} within 30 s")
    finally:
        page.close()


def canvas_box(url, work):
    """The CSS size of the page's canvas once it has laid itself out."""
    page = open_page(url, work)
    try:
        page.settle()
        return page.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.width, r.height]")
    finally:
        page.close()


class KeyedPage:
    """A page at the map in a view of VIEW, ready for stretches of `keys` (in
    turn, from one stretch to the next; a bare page takes any key alike); the
    whole browser's CPU, the page thread's busy time and the presents are
    summed over every stretch."""

    def __init__(self, url, work, keys=("x",)):
        self.url = url
        self.key_values = list(keys)
        self.page = open_page(url, work)
        try:
            driver = self.page.driver
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", VIEW)
            self.page.await_start_up()
            if emulation["device"] is None:
                self.page.await_fitted()
            else:  # the page was loaded in the phone's view; the keys' layout sets the canvas
                self.page.settle()
            driver.execute_cdp_cmd("Performance.enable", {})
            self.pids = browser_threads(driver.service.process.pid)
            driver.execute_script("window.duskTiming.presents.length = 0;"
                                  "window.duskTiming.putRows.length = 0;"
                                  "window.duskTiming.putTops.length = 0")
        except BaseException:
            self.page.close()
            raise
        self.cpu = self.task = 0.0
        self.settled_cpu = 0.0  # over the keys after the first KEYS_SETTLING
        self.keys = 0

    def stretch(self, keys):
        driver = self.page.driver
        shown0 = self.page.state()["presents"]
        cpu0, task0 = cpu_seconds(self.pids), task_seconds(driver)
        driver.execute_async_script(KEYS, keys, self.key_values, self.keys)
        cpu1, task1 = cpu_seconds(self.pids), task_seconds(driver)
        shown = self.page.state()["presents"] - shown0
        if shown != keys:
            raise SystemExit(f"{self.url}: {shown} presents for {keys} keys")
        self.cpu += cpu1 - cpu0
        self.task += task1 - task0
        if self.keys >= KEYS_SETTLING:
            self.settled_cpu += cpu1 - cpu0
        self.keys += keys

    def put_rows(self):
        """The rows that each present so far put into the visible canvas."""
        return self.page.driver.execute_script("return window.duskTiming.putRows")

    def figures(self):
        """Per present, in ms: the whole browser's CPU, the page thread's busy
        time, the present's own time on that thread (mean, and the slowest),
        and the whole browser's CPU over the keys after the first
        KEYS_SETTLING."""
        times = self.page.driver.execute_script("return window.duskTiming.presents")
        if len(times) != self.keys:
            raise SystemExit(f"{self.url}: {len(times)} puts for {self.keys} keys: "
                             "a key left the picture as it was")
        return (self.cpu / self.keys * 1000, self.task / self.keys * 1000,
                statistics.mean(times), (max(times), times.index(max(times)) + 1),
                self.settled_cpu / (self.keys - KEYS_SETTLING) * 1000)

    def close(self):
        self.page.close()


def put_floor(page, area, width, height):
    """A band's batches are longer by as many times as the area is higher
    than the band: each sample then puts the bytes of PUT_BATCH whole areas,
    well above the coarse clock of the page."""
    batch = PUT_BATCH * max(1, round(area[3] / height))
    times = page.driver.execute_script(PUT_FLOOR, area[2], area[3], width, height, batch, 5)
    return statistics.median(times)


# The two presents measured: keys in turn that change the picture, and
# whether a band of rows is all that changes.
STEPS = {"name": "a step on the map (right and left in turn)",
         "keys": ["ArrowRight", "ArrowLeft"], "band": True}
WHOLE = {"name": "the help page and back (F1 and x in turn: every row changes, and the mode)",
         "keys": ["F1", "x"], "band": False}


def keyed_round(url, bare, work, kind):
    """KEYS_PER_LOAD of the kind's keys in a new game, beside a bare page that
    puts a new full-view picture per key and one that puts a new band of the
    size and place of what the game put, the three pages' keys in turns of
    KEYS_PER_TURN, so that the machine's changing load falls on all alike.
    Figures per present, in ms."""
    pages = []
    try:
        game = KeyedPage(url, work, kind["keys"])
        pages.append(game)
        full = KeyedPage(bare, work)
        pages.append(full)
        band = KeyedPage(bare, work)
        pages.append(band)
        area = browser_test.area_of(*game.page.driver.execute_script(
            "const c = document.getElementById('screen'); return [c.width, c.height]"))
        for turn in range(KEYS_PER_LOAD // KEYS_PER_TURN):
            game.stretch(KEYS_PER_TURN)
            if turn == 0:
                top = game.page.driver.execute_script("return window.duskTiming.putTops[0]")
                rows = statistics.median_high(game.put_rows())
                band.page.driver.execute_script("useBand(...arguments)", area[2], rows, top)
            full.stretch(KEYS_PER_TURN)
            band.stretch(KEYS_PER_TURN)
        # A page may put a band where the frame changes in a few rows (a page
        # before that put the whole area for every frame is measured alike);
        # where every row changes, it must put them all.
        put_rows = game.put_rows()
        if not kind["band"] and not all(r == area[3] for r in put_rows):
            raise SystemExit(f"{kind['name']}: the page put {put_rows} rows, not the whole area")
        mode_width = game.page.driver.execute_script("return window.duskKeepers.frame.width")
        if mode_width not in (640, 720):
            raise SystemExit(f"{kind['name']}: a battle began within {game.keys} keys")
        per_frame = full.page.driver.execute_async_script(
            PUT_PER_FRAME, area[0], area[1], area[2], area[3], rows, top, KEYS_PER_LOAD)
        figures = {"area": area, "rows": rows,
                   # means, as the presents' own times: the page's clock
                   # is coarse (0.1 ms, with jitter), a band's put shorter
                   "frame_area": statistics.mean(per_frame["whole"]),
                   "frame_band": statistics.mean(per_frame["band"]),
                   "frame_written": statistics.mean(per_frame["written"]),
                   "floor_area": put_floor(game.page, area, area[2], area[3]),
                   "floor_band": put_floor(game.page, area, area[2], rows)}
        for name, page in [("game", game), ("full", full), ("band", band)]:
            cpu, task, present, slowest, settled = page.figures()
            figures[name] = {"cpu": cpu, "task": task, "present": present, "slowest": slowest,
                             "settled_cpu": settled}
        figures["slowest"] = figures["game"]["slowest"]  # ms, and which present
        return figures
    finally:
        for page in pages:
            page.close()


def idle(url, work):
    page = open_page(url, work)
    try:
        page.await_start_up()
        page.settle()
        page.driver.execute_cdp_cmd("Performance.enable", {})
        pids = browser_threads(page.driver.service.process.pid)
        cpu0, task0, wall0 = (cpu_seconds(pids, only_renderer=True), task_seconds(page.driver),
                              time.monotonic())
        browser0 = cpu_seconds(pids)
        count = ("const c = window.duskCallbacks; return [window.duskKeepers.presents, "
                 "window.duskKeepers.sleeps || 0, c.scheduled, c.ran]")
        counts0 = page.driver.execute_script(count)
        time.sleep(IDLE_SECONDS)
        cpu1, task1, wall1 = (cpu_seconds(pids, only_renderer=True), task_seconds(page.driver),
                              time.monotonic())
        browser1 = cpu_seconds(pids)
        counts1 = page.driver.execute_script(count)
        return ((cpu1 - cpu0) / (wall1 - wall0), (task1 - task0) / (wall1 - wall0),
                [b - a for a, b in zip(counts0, counts1)],
                (browser1 - browser0) / (wall1 - wall0))
    finally:
        page.close()


def report_presents(kind, measured):
    """The figures of one kind of present over the rounds of keyed_round."""
    def of(page, figure):
        return [r[page][figure] for r in measured]

    def ratios(values, floors):
        return spread([v / f for v, f in zip(values, floors)], " x")

    area, rows = measured[0]["area"], sorted(r["rows"] for r in measured)
    presents = of("game", "present")
    frame_area = [r["frame_area"] for r in measured]
    frame_band = [r["frame_band"] for r in measured]
    floor_area = [r["floor_area"] for r in measured]
    floor_band = [r["floor_band"] for r in measured]
    print(f"present of {kind['name']} into a {VIEW['width']} x {VIEW['height']} view, "
          f"page's thread: {spread(presents, ' ms')}, putting {rows[0]} to {rows[-1]} rows "
          f"of the area; the slowest of all {max(r['slowest'] for r in measured)[0]:.2f} ms "
          f"(the slowest of each round, and which of its presents: "
          f"{', '.join(f'{ms:.2f} ms, {n}.' for ms, n in (r['slowest'] for r in measured))})")
    print(f"  against the put floor, one putImageData per animation frame into a visible "
          f"canvas of the 4:3 area's size, {area[2]} x {area[3]}: of the whole area "
          f"{spread(frame_area, ' ms', 3)}: ratio {ratios(presents, frame_area)}; of a band of "
          f"the same size, {area[2]} x {rows[-1]}, {spread(frame_band, ' ms', 3)}: "
          f"ratio {ratios(presents, frame_band)}")
    if not kind["band"]:
        written = [r["frame_written"] for r in measured]
        print(f"  against the whole area written anew and put, once per animation frame into that "
              f"visible canvas: {spread(written, ' ms', 3)}: ratio {ratios(presents, written)}")
    print(f"  against the batched put, {PUT_BATCH} in a row into a canvas of the area's size "
          f"kept off the screen: of the whole area {spread(floor_area, ' ms', 3)}: "
          f"ratio {ratios(presents, floor_area)}; of the band (batches as long in bytes) "
          f"{spread(floor_band, ' ms', 4)}: ratio {ratios(presents, floor_band)}")
    print(f"  against the bare pages' own putImageData into their visible canvas, per key: "
          f"full view {spread(of('full', 'present'), ' ms', 3)} "
          f"(ratio {ratios(presents, of('full', 'present'))}); "
          f"the band {spread(of('band', 'present'), ' ms', 3)} "
          f"(ratio {ratios(presents, of('band', 'present'))})")
    cpu = of("game", "cpu")
    print(f"  whole browser's CPU per present: {spread(cpu, ' ms')}; bare page putting a new "
          f"full-view picture per key {spread(of('full', 'cpu'), ' ms')}: "
          f"ratio {ratios(cpu, of('full', 'cpu'))}; bare page putting a new band of the same "
          f"size per key {spread(of('band', 'cpu'), ' ms')}: "
          f"ratio {ratios(cpu, of('band', 'cpu'))}")
    settled = of("game", "settled_cpu")
    print(f"  the same over the keys after the first {KEYS_SETTLING}, when the browser has "
          f"optimised the page's code: {spread(settled, ' ms')}; bare page, a new full-view "
          f"picture per key {spread(of('full', 'settled_cpu'), ' ms')}: "
          f"ratio {ratios(settled, of('full', 'settled_cpu'))}; a new band "
          f"{spread(of('band', 'settled_cpu'), ' ms')}: "
          f"ratio {ratios(settled, of('band', 'settled_cpu'))}")
    print(f"  page's thread busy per present (TaskDuration): {spread(of('game', 'task'), ' ms')}; "
          f"bare pages {spread(of('full', 'task'), ' ms')} (full view), "
          f"{spread(of('band', 'task'), ' ms')} (band)")


def spread(values, unit="", digits=2):
    values = sorted(values)
    f = f"{{:.{digits}f}}"
    return (f"{f.format(statistics.median(values))}{unit} "
            f"({f.format(values[0])} to {f.format(values[-1])})")


def cpu_list(text):
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


class Loads:
    """The loads of `floors` and `pages` (label, url each), taken in turns,
    the floors first: each one's times, each page's ratios to each floor of
    the same turn, and the stages of every load."""

    def __init__(self, floors, pages):
        self.floors, self.pages = floors, pages
        self.times = {label: [] for label, _ in floors + pages}
        self.ratios = {(label, floor): [] for label, _ in pages for floor, _ in floors}
        self.stages = {label: {} for label, _ in floors + pages}

    def turn(self, work):
        """One load of each floor, then of each page."""
        floor_ms = {}
        for label, url in self.floors + self.pages:
            ms = load_ms(url, work, self.stages[label])
            self.times[label].append(ms)
            if label in dict(self.floors):
                floor_ms[label] = ms
            else:
                for floor, at in floor_ms.items():
                    self.ratios[(label, floor)].append(ms / at)

    def report(self):
        for label, _ in self.pages:
            against = "; ".join(f"ratio to the {floor} {spread(self.ratios[(label, floor)], ' x')}"
                                for floor, _ in self.floors)
            print(f"load to the first map frame, {label}: {spread(self.times[label], ' ms', 1)}; "
                  f"{against}")
        for label, _ in self.floors:
            print(f"{label}: {spread(self.times[label], ' ms', 1)}")
        report_load_stages(self.floors + self.pages, self.stages)


def measure_loads(floors, pages, runs, work):
    """The load of each page of `pages` beside each of `floors` (label, url
    each), interleaved, `runs` times; each ratio against the floor of its turn."""
    loads = Loads(floors, pages)
    for _ in range(runs):
        loads.turn(work)
    loads.report()


def report_load_stages(pages, stages):
    """Where each page's load goes, from the stages that load_ms gathered:
    medians in ms, from navigation or from the stage before."""
    def median(marks, name):
        return statistics.median(marks[name]) if name in marks else None

    for label, _ in pages:
        marks = stages[label]
        script, picture = median(marks, "script"), median(marks, "picture")
        if script is None or picture is None:
            continue
        line = f"  where the load goes, {label} (medians): its script starts at {script:.1f} ms"
        compiled, instantiated = median(marks, "compiled"), median(marks, "instantiated")
        putting, converting = median(marks, "putting"), median(marks, "converting")
        if compiled is not None and instantiated is None:
            line += (f", its WebAssembly is decoded and compiled {compiled - script:.1f} ms "
                     f"later, and it makes its first picture {putting - compiled:.1f} ms after that")
        elif compiled is not None:
            line += (f", its WebAssembly is decoded and compiled {compiled - script:.1f} ms "
                     f"later and instantiated {instantiated - compiled:.1f} ms after that; from the "
                     f"instance to the first present's canvas call {putting - instantiated:.1f} "
                     f"ms: start-up {putting - converting - instantiated:.1f} ms, the first "
                     f"frame's conversion and scaling {converting:.1f} ms")
        else:
            line += f", and makes its first picture in {putting - script:.1f} ms"
        line += f"; the put until the canvas has its pixels {picture - putting:.1f} ms"
        print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("web_build", nargs="?", default=os.path.join(REPO, "build-web"))
    parser.add_argument("--runs", type=int, default=None)
    parser.add_argument("--cpus", help="processors for Chromium, as 0-3 or 0,2,4,6")
    parser.add_argument("--page", help="another page to measure in place of the built one")
    parser.add_argument("--load-only", action="store_true", help="measure the load alone")
    parser.add_argument("--against", help="with --load-only: a second page, loaded in turn")
    parser.add_argument("--phone", action="store_true",
                        help=f"every page in a {PHONE['width']} x {PHONE['height']} phone's view "
                        f"at {PHONE['deviceScaleFactor']}x pixels, with touch, its processor "
                        f"{PHONE_THROTTLE}x slower")
    args = parser.parse_args()
    if args.phone:
        global VIEW
        VIEW = PHONE
        emulation.update(device=PHONE, throttle=PHONE_THROTTLE)
    if args.against and not args.load_only:
        parser.error("--against goes with --load-only")
    page_path = os.path.abspath(args.page or os.path.join(args.web_build, "dusk-keepers.html"))
    allowed = sorted(os.sched_getaffinity(0))
    cpus = cpu_list(args.cpus) if args.cpus else set(allowed[:4])
    os.sched_setaffinity(0, cpus)  # inherited by the driver and every browser process
    work = tempfile.mkdtemp(prefix="dusk-web-measure-")
    # On a touch screen the page's canvas is the picture's box, not the view:
    # the floors take the box the page lays out.
    box = canvas_box("file://" + page_path, work) if args.phone else None
    bare_path, blob_path = os.path.join(work, "bare.html"), os.path.join(work, "blob.html")
    with open(bare_path, "w") as f:
        f.write(floor_page(None, box))
    with open(blob_path, "w") as f:
        f.write(floor_page(wasm_of(page_path), box))
    url, bare, blob = "file://" + page_path, "file://" + bare_path, "file://" + blob_path
    runs = args.runs or (20 if args.load_only else 5)
    print(f"{page_path}, {runs} runs on processors {sorted(cpus)}")

    with open(page_path, "rb") as f:
        data = f.read()
    packed = len(gzip.compress(data, 9))
    print(f"page size: {len(data)} bytes ({len(data) / 1024:.0f} KiB), "
          f"gzipped {packed} bytes ({packed / 1024:.0f} KiB)")

    floors = [("blob floor (the bare page carrying, decoding and compiling the page's "
               "WebAssembly)", blob), ("plain bare page with the same canvas", bare)]
    pages = [("the page", url)]
    if args.load_only:
        if args.against:
            pages.append((os.path.basename(args.against),
                          "file://" + os.path.abspath(args.against)))
        measure_loads(floors, pages, runs, work)
        return

    loads = Loads(floors, pages)
    rounds = {"steps": [], "whole": []}
    for _ in range(runs):
        loads.turn(work)
        rounds["steps"].append(keyed_round(url, bare, work, STEPS))
        rounds["whole"].append(keyed_round(url, bare, work, WHOLE))

    loads.report()
    for kind, measured in [(STEPS, rounds["steps"]), (WHOLE, rounds["whole"])]:
        report_presents(kind, measured)

    cpu, task, (shown, sleeps, asked, ran), browser = idle(url, work)
    bare_cpu, bare_task, (_, _, bare_asked, bare_ran), bare_browser = idle(bare, work)
    print(f"idle at the map for {IDLE_SECONDS} s: renderer CPU {cpu * 100:.2f} % of a core, "
          f"busy main thread {task * 100:.2f} %; wake-ups: {shown} presents, {sleeps} waits "
          f"begun, {asked} timers or animation frames asked for, {ran} run; "
          f"bare page {bare_cpu * 100:.2f} % and {bare_task * 100:.2f} %, {bare_asked} asked "
          f"for, {bare_ran} run; the whole browser, every process: {browser * 100:.2f} % "
          f"of a core, bare page {bare_browser * 100:.2f} %")


if __name__ == "__main__":
    main()
