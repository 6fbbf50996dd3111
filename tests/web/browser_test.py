#!/usr/bin/env python3
"""The game's page in a real browser: headless Chromium (Debian's package)
driven through its WebDriver, key presses sent as the browser's own input
events, and the page's canvas read back at the mode's own resolution and
decoded with the same glyphs the game draws with.

    browser_test.py CASE --web-build DIR --frames dusk-web-frames --expected DIR

CASE is one of play_from_file, play_from_server, checked_waits, compiled_asynchronously,
same_frames, missing_picture, bad_input, quit_to_credits, measured_load_stages, listened_play,
high_contrast. Exit code 0
passed, 1 failed, 77 skipped (Chromium is not installed)."""
import argparse
import base64
import contextlib
import functools
import http.server
import io
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_predicates import (BATTLE_MODE, FIRST_BATTLE_ROLL, MAP_MODE, at,  # noqa: E402
                               battle_waits, battle_waits_with_mp, hero_at, hero_on_map,
                               key_groups, magic_menu_of_level_1, victory)

# Debian's places; the build passes its own (DUSK_CHROMIUM, DUSK_CHROMEDRIVER).
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# What the browser's key event carries for each key value the tests press:
# the physical key's code and its Windows virtual key code.
NAMED_KEYS = {
    "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40),
    "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39),
    "F1": ("F1", 112), "F5": ("F5", 116), "F6": ("F6", 117), "Escape": ("Escape", 27), "Enter": ("Enter", 13),
    "Backspace": ("Backspace", 8), "Tab": ("Tab", 9), "Shift": ("ShiftLeft", 16),
}

# The page's last frame at the mode's own size as base64 RGBA, with the
# page's own state.
READ_FRAME = """
const s = window.duskKeepers;
if (!s || s.frame.width === 0) return null;
const f = s.frame;
const data = f.rgba();
let binary = "";
for (let i = 0; i < data.length; i += 0x8000)
  binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return {width: f.width, height: f.height, rgba: btoa(binary), presents: s.presents,
        waiting: s.waitingForKey, ended: s.ended, exitCode: s.exitCode};
"""
# The whole visible canvas as base64 RGBA.
READ_CANVAS = """
const c = document.getElementById("screen");
const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
let binary = "";
for (let i = 0; i < data.length; i += 0x8000)
  binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return {width: c.width, height: c.height, rgba: btoa(binary)};
"""
READ_STATE = """
const s = window.duskKeepers;
return s ? {presents: s.presents, waiting: s.waitingForKey, ended: s.ended,
            exitCode: s.exitCode} : null;
"""
# The keys on the screen that show, with their boxes in CSS pixels.
VISIBLE_KEYS = """
const shown = [];
for (const b of document.querySelectorAll("button")) {
  const r = b.getBoundingClientRect();
  if (r.width > 0 && r.height > 0 && getComputedStyle(b).visibility !== "hidden")
    shown.push({label: b.getAttribute("aria-label"), text: b.innerText.replace(/\\s+/g, " ").trim(),
                ends: b.classList.contains("ends"),
                left: r.left, top: r.top, right: r.right, bottom: r.bottom});
}
return shown;
"""
MODE_OF_SIZE = {(720, 400): 0, (640, 350): 10, (320, 200): 13}

# Put into every page before its own script: counts the timers and animation
# frames the page asks for and the callbacks of them that run, so a test can
# see that a page waiting for a key schedules no work at all.
CALLBACK_COUNTER = """
(() => {
  const counts = window.duskCallbacks = {scheduled: 0, ran: 0};
  for (const name of ["setTimeout", "setInterval", "requestAnimationFrame"]) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      counts.scheduled += 1;
      const counted = typeof callback === "function"
          ? function (...args) { counts.ran += 1; return callback.apply(this, args); }
          : callback;
      return original.call(window, counted, ...rest);
    };
  }
})();
"""
# Put into the pages whose puts a test looks at: counts the putImageData
# calls into the visible canvas and keeps the rows the last one put.
PUT_RECORDER = """
(() => {
  const puts = window.duskPuts = {count: 0, lastRows: 0};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    if (this.canvas.id === "screen") {
      puts.count += 1;
      puts.lastRows = rest.length >= 6 ? rest[5] : image.height;
    }
    return put.call(this, image, ...rest);
  };
})();
"""
READ_PUTS = "return window.duskPuts ? [window.duskPuts.count, window.duskPuts.lastRows] : null"
READ_CALLBACKS = """
return {asked: window.duskCallbacks.scheduled, ran: window.duskCallbacks.ran,
        sleeps: window.duskKeepers ? window.duskKeepers.sleeps : 0};
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Frame:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @property
    def mode(self):
        return MODE_OF_SIZE.get((self.width, self.height))

    def ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb


def rgb_frame(got):
    rgba = base64.b64decode(got["rgba"])
    rgb = bytearray(len(rgba) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return Frame(got["width"], got["height"], bytes(rgb))


class Page:
    """One Chromium with the page loaded; keys in, frames and text out."""

    def __init__(self, url, frames_tool, work, before_load=None, device=None, cpu_throttle=None):
        """`before_load`: a script, or a list of them, run in the page before
        its own. `device`: the DevTools protocol's device metrics to load the
        page under (a phone or a tablet), with touch; None for the desktop.
        `cpu_throttle`: how many times slower the page's processor runs."""
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.frames_tool = frames_tool
        self.work = work
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--window-size=1280,1024",
                         "--user-data-dir=" + tempfile.mkdtemp(dir=work)]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to run as root without it
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)
        if isinstance(before_load, str):
            before_load = [before_load]
        for script in [CALLBACK_COUNTER] + (before_load or []):
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": script})
        if device is not None:
            self.emulate(device)
        if cpu_throttle is not None:
            self.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu_throttle})
        self.driver.get(url)

    def emulate(self, device):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", device)
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": True, "maxTouchPoints": 5})

    def close(self):
        self.driver.quit()

    # ---- Keys ----

    def key_event(self, kind, key, modifiers=0, repeat=False):
        if key in NAMED_KEYS:
            code, virtual = NAMED_KEYS[key]
            text = "\r" if key == "Enter" else ""
        else:
            upper = key.upper()
            code = ("Key" + upper) if upper.isalpha() else ("Digit" + key if key.isdigit() else "")
            virtual = ord(upper) if upper.isalnum() else 0
            text = key
        event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                 "nativeVirtualKeyCode": virtual, "modifiers": modifiers, "autoRepeat": repeat}
        if kind == "keyDown" and text:
            event["text"] = event["unmodifiedText"] = text
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)

    def press(self, *keys):
        for key in keys:
            self.key_event("keyDown", key)
            self.key_event("keyUp", key)

    # ---- What the page shows ----

    def state(self):
        return self.driver.execute_script(READ_STATE)

    def await_start_up(self, timeout=10):
        """Waits until the page has measured the display's refresh rate: the
        only animation frames it asks for."""
        deadline = time.monotonic() + timeout
        while not self.driver.execute_script(
                "const s = window.duskKeepers; return !(s && s.refreshRateMeasured === false)"):
            check(time.monotonic() < deadline, f"the page did not measure the refresh rate "
                  f"within {timeout} s")
            time.sleep(0.05)

    def callbacks(self):
        """Timers and animation frames asked for, callbacks of them run and
        waits the host began, so far."""
        return self.driver.execute_script(READ_CALLBACKS)

    def puts(self):
        """The putImageData calls into the visible canvas so far and the rows
        the last one put (with PUT_RECORDER loaded)."""
        return self.driver.execute_script(READ_PUTS)

    def frame(self):
        got = self.driver.execute_script(READ_FRAME)
        return None if got is None else rgb_frame(got)

    def canvas(self):
        """What the visible canvas shows, bars and all."""
        return rgb_frame(self.driver.execute_script(READ_CANVAS))

    def text(self, frame=None):
        """The 25 text rows the frame shows, read in its mode ([] if none)."""
        frame = frame or self.frame()
        if frame is None or frame.mode is None:
            return []
        path = os.path.join(self.work, "frame.ppm")
        with open(path, "wb") as f:
            f.write(frame.ppm())
        out = subprocess.run([self.frames_tool, "decode", str(frame.mode), path],
                             capture_output=True, check=True, text=True).stdout
        return out.split("\n")[:25]

    def settle(self, timeout=30):
        """Waits until the game waits for a key with nothing new shown for 0.2 s."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            state = self.state()
            if state is not None and (state["waiting"] or state["ended"]):
                if last is not None and state == last:
                    return state
                last = state
            else:
                last = None
            time.sleep(0.1)
        raise Failure(f"the page did not come to rest within {timeout} s (state {self.state()})")

    def await_fitted(self, timeout=30):
        """Waits until the canvas has taken the view's size (after the view
        changed) and the page is at rest again, so that the redraw that
        follows is over before the next key: a busy machine may deliver the
        resize late."""
        deadline = time.monotonic() + timeout
        fitted = ("const c = document.getElementById('screen'), r = window.devicePixelRatio || 1;"
                  "return c.width === Math.max(1, Math.round(innerWidth * r)) &&"
                  " c.height === Math.max(1, Math.round(innerHeight * r))")
        while not self.driver.execute_script(fitted):
            if time.monotonic() > deadline:
                raise Failure(f"the canvas did not take the view's size within {timeout} s")
            time.sleep(0.05)
        self.settle()

    def await_text(self, what, test, timeout=30):
        deadline = time.monotonic() + timeout
        rows = []
        while time.monotonic() < deadline:
            rows = self.text()
            if test(rows):
                return rows
            time.sleep(0.05)
        raise Failure(f"the page did not show {what} within {timeout} s; it shows:\n" +
                      "\n".join(rows))


# ---- What a screen reader finds ----

def collapsed(text):
    """Text as the accessibility tree gives it: runs of blanks one space."""
    return " ".join(text.split())


def reads_as_canvas(text, canvas_row, graphics):
    """Whether a row's text (collapsed) is what the canvas's row reads, where
    cells that are no glyph (a picture drawn over them) may hold anything, and
    in the graphics mode also cells a picture lights whole (they read as a
    full block)."""
    pictures = "[\ufffd\u2588]+" if graphics else "\ufffd+"
    parts = [re.escape(collapsed(part)) for part in re.split(pictures, canvas_row)]
    return re.fullmatch(r"\s*" + ".*".join(parts) + r"\s*", collapsed(text)) is not None


class Listener:
    """A game played one key at a time on a page, and what a screen reader
    finds there at each rest, from the DevTools protocol's accessibility
    tree: the canvas an image with a name, the mirror's rows, which must be
    the rows read from the canvas, and the polite live region's lines, which
    must be what the desktop build's core says at the same rests with the
    same keys (dusk-web-frames listen)."""

    def __init__(self, page):
        self.page = page
        self.keys = []  # the key values given so far
        self.rests = []  # at each rest: (what led there, the rows on the canvas, the live region)
        self.elements = None
        self.look("the start")

    def backend_ids(self, selector):
        driver = self.page.driver
        root = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        found = driver.execute_cdp_cmd("DOM.querySelectorAll", {"nodeId": root, "selector": selector})
        return [driver.execute_cdp_cmd("DOM.describeNode", {"nodeId": n})["node"]["backendNodeId"]
                for n in found["nodeIds"]]

    def tree(self):
        """The canvas's node, the mirror's rows' texts and the live region's
        node with its lines; checks on the way that the tree holds them as a
        screen reader should find them."""
        if self.elements is None:
            said = self.backend_ids("#said")
            check(len(said) == 1, "the page has no live region #said")
            self.elements = (self.backend_ids("#screen")[0], self.backend_ids("#screen-text > div"),
                             said[0], self.backend_ids("#screen-text")[0])
        canvas, rows, said, mirror = self.elements
        nodes = self.page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        by_element = {n["backendDOMNodeId"]: n for n in nodes if "backendDOMNodeId" in n}

        def texts(node):
            if node is None:
                return []
            if node.get("role", {}).get("value") == "StaticText":
                return [node.get("name", {}).get("value", "")]
            return [t for c in node.get("childIds", []) for t in texts(by_id.get(c))]

        def text(node):
            return collapsed(" ".join(texts(node)))

        region = by_element.get(said)
        lines = [text(by_id.get(c)) for c in region.get("childIds", [])] if region else None
        self.check_as_read(nodes, by_id, [by_element.get(e) for e in [canvas, mirror, said]],
                           [t for r in rows for t in texts(by_element.get(r))] +
                           texts(region))
        return by_element.get(canvas), [text(by_element.get(r)) for r in rows], region, lines

    def check_as_read(self, nodes, by_id, placed, words):
        """What a reader gets of the unseen text: its blanks as a browser lays
        them out (runs of one, none at either end); no text of blanks alone;
        the mirror and the live region beside the picture, in no group or
        graphic of their own that a reader would announce. And the browser
        never lays them out nor draws them: a whole new screen of their text
        would cost it more than the picture's put."""
        loose = [w for w in words if w != collapsed(w)]
        check(not loose, f"the unseen text reads with blanks a browser would collapse: {loose[:3]}")
        blank = [n for n in nodes if n.get("role", {}).get("value") == "StaticText" and
                 not n.get("ignored") and not n.get("name", {}).get("value", "").strip()]
        check(not blank, f"the tree holds text of blanks alone: {blank[:2]}")
        parent = {c: n["nodeId"] for n in nodes for c in n.get("childIds", [])}

        def shown_parent(node):
            at = by_id.get(parent.get(node["nodeId"]))
            while at is not None and at.get("ignored"):
                at = by_id.get(parent.get(at["nodeId"]))
            return at and at["nodeId"]

        check(None not in placed and len({shown_parent(n) for n in placed}) == 1,
              "the mirror and the live region do not stand beside the picture: "
              f"{[shown_parent(n) and by_id[shown_parent(n)].get('role') for n in placed if n]}")
        laid_out = self.page.driver.execute_script(
            "return [...document.querySelectorAll('#screen-text, #screen-text *, #said, #said *')]"
            ".filter((e) => e.getClientRects().length > 0).map((e) => e.id || e.textContent)")
        check(not laid_out, f"the browser lays out the unseen text: {laid_out[:3]}")

    def look(self, what):
        canvas, mirror, region, lines = self.tree()
        frame = self.page.frame()
        shown = self.page.text(frame)
        graphics = frame.mode == BATTLE_MODE
        check(canvas is not None and canvas["role"]["value"] == "image" and
              canvas.get("name", {}).get("value") == "Dusk.Keepers",
              f"{what}: the canvas is not an image named Dusk.Keepers: {canvas}")
        check(len(mirror) == 25, f"{what}: the mirror has {len(mirror)} rows, not 25")
        wrong = [(i, m, collapsed(r)) for i, (m, r) in enumerate(zip(mirror, shown))
                 if not reads_as_canvas(m, r, graphics)]
        check(not wrong, f"{what}: the mirror's rows differ from the canvas's (row, mirror, "
              f"canvas): {wrong[:3]}")
        polite = region and any(p["name"] == "live" and p["value"]["value"] == "polite"
                                for p in region.get("properties", []))
        check(polite, f"{what}: the live region is not polite: {region}")
        self.rests.append((what, shown, graphics, mirror, lines))

    def press(self, key, send=None):
        """Gives the game `key` (by `send`, a tap, or as a key press) and
        looks again once the page has taken it and come to rest."""
        taken = self.page.driver.execute_script("return window.duskKeepers.keysTaken")
        (send or (lambda: self.page.press(key)))()
        deadline = time.monotonic() + 10
        while self.page.driver.execute_script("return window.duskKeepers.keysTaken") == taken:
            check(time.monotonic() < deadline, f"the page did not take {key}")
            time.sleep(0.02)
        self.page.settle()
        self.keys.append(key)
        self.look(f"after {len(self.keys)} keys ({' '.join(self.keys[-3:])})")
        return self.rests[-1][1]

    def said(self):
        return self.rests[-1][4]

    def check_unseen(self):
        """The mirror and the live region show nothing: the page looks the
        same to the pixel without them."""
        driver = self.page.driver
        shown = driver.get_screenshot_as_png()
        hide = ("const unseen = document.querySelectorAll('.unseen');"
                "for (const e of unseen) e.style.display = ")
        check(driver.execute_script(hide + "'none'; return unseen.length") > 0,
              "the page has nothing unseen")
        try:
            check(driver.get_screenshot_as_png() == shown,
                  "the mirror or the live region changes what the page shows")
        finally:
            driver.execute_script(hide + "''")

    def check_against_the_desktop(self):
        listened = subprocess.run([self.page.frames_tool, "listen", *self.keys],
                                  capture_output=True, text=True)
        check(listened.returncode == 0, f"the desktop build did not play the keys: "
                                        f"{listened.stderr.strip()}")
        desktop = json.loads(listened.stdout)
        check(len(desktop) == len(self.rests), f"{len(self.rests)} rests on the page, "
              f"{len(desktop)} in the desktop build")
        for (what, rows, graphics, mirror, lines), rest in zip(self.rests, desktop):
            check(len(rest["rows"]) == 25 and
                  all(reads_as_canvas(d, r, graphics) for d, r in zip(rest["rows"], rows)),
                  f"{what}: the page shows other rows than the desktop build:\n" +
                  "\n".join(rows) + "\n---\n" + "\n".join(rest["rows"]))
            # Where pictures hide cells from the canvas, the desktop's kept text says them.
            check(mirror == [collapsed(r) for r in rest["rows"]],
                  f"{what}: the mirror's rows are not the desktop build's text: {mirror}")
            expected = [collapsed(line) for line in rest["said"]]
            check(lines == expected, f"{what}: the live region holds {lines}, the desktop build "
                  f"says {expected}")
        print(f"{len(self.rests)} rests of {len(self.keys)} keys: the mirror is the canvas's text, "
              "the live region what the desktop build says")


# ---- What the screens look like ----

def expected_rows(expected_dir, name):
    with open(os.path.join(expected_dir, name), encoding="utf-8") as f:
        return f.read().split("\n")[:25]


def is_screen(expected):
    return lambda rows: rows == expected


def desktop_seconds_to_rest(frames_tool, work, keys):
    """How long the desktop build's screens take from the last of `keys` to rest."""
    played = subprocess.run([frames_tool, "play", os.path.join(work, "timed.ppm"), *keys],
                            capture_output=True, text=True)
    check(played.returncode == 0, f"the desktop build did not play the keys: {played.stderr}")
    return float(played.stdout.rsplit(":", 1)[1])


class Game:
    """The steps a player takes, on top of a Page."""

    def __init__(self, page, expected_dir):
        self.page = page
        self.expected_dir = expected_dir
        self.map_keys = 0  # keys pressed on the map in this game: each makes a roll

    def expect_screen(self, name, timeout=30):
        self.page.await_text(name, is_screen(expected_rows(self.expected_dir, name)), timeout)

    def map_key(self, key):
        before = self.page.state()["presents"]
        self.page.press(key)
        self.map_keys += 1
        deadline = time.monotonic() + 10
        while self.page.state()["presents"] == before:
            check(time.monotonic() < deadline, f"nothing new was shown after {key}")
            time.sleep(0.02)
        self.page.settle()

    def into_the_first_battle(self):
        """Keys that move nothing until the 36th roll of the game, which
        starts the first battle; in groups the 16-key buffer takes whole."""
        for group in key_groups(FIRST_BATTLE_ROLL - 1 - self.map_keys):
            self.page.press(*["x"] * group)
            self.map_keys += group
            self.page.settle()
            check(not battle_waits(self.page.text()) and self.page.frame().mode == MAP_MODE,
                  f"a battle began before the 36th roll ({self.map_keys} keys)")
        self.page.press("x")
        self.map_keys += 1
        self.page.await_text("the first battle at the 36th roll", battle_waits)

    def back_to_the_map(self):
        """Flees with the down arrow from every battle until the map waits."""
        for _ in range(20):
            self.page.press("ArrowDown")
            self.page.settle()
            rows = self.page.text()
            if self.page.frame().mode == 10 and any("Ω" in r for r in rows):
                return rows
            check(battle_waits(rows), "neither the map nor a battle after the down arrow")
        raise Failure("still in battles after 20 flights")


# How the visible canvas shows a frame enlarged twice across: the rows outside
# the 4:3 area (`height` rows from `top`) black, every pair of columns inside
# alike (nearest neighbour), and colours between the frame's own ones where
# the remaining fraction down is smoothed.
CANVAS_LOOK = """
const [top, height] = arguments;
const c = document.getElementById("screen");
const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
let litBars = 0, unevenPairs = 0;
const colours = new Set();
for (let y = 0; y < c.height; ++y) {
  const inside = y >= top && y < top + height;
  for (let x = 0; x < c.width; ++x) {
    const i = (y * c.width + x) * 4;
    const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    if (!inside) { if (rgb !== 0) ++litBars; continue; }
    colours.add(rgb);
    if ((x & 1) === 1) {
      const j = i - 4;
      if (data[i] !== data[j] || data[i + 1] !== data[j + 1] || data[i + 2] !== data[j + 2])
        ++unevenPairs;
    }
  }
}
return {width: c.width, height: c.height, litBars, unevenPairs, colours: colours.size};
"""


def area_of(width, height):
    """The 4:3 area of a canvas, as x, y, width, height (the hosts' layout)."""
    if width * 3 >= height * 4:
        area_width, area_height = min(width, max(1, (height * 4 + 1) // 3)), height
    else:
        area_width, area_height = width, min(height, max(1, (width * 3 + 2) // 4))
    return (width - area_width) // 2, (height - area_height) // 2, area_width, area_height


def check_scaling(page):
    """The map (640 x 350) in a 1280 x 1024 view: the area is 1280 x 960 from
    row 32; 2 x 2 whole, then 960 / 700 smoothed down only."""
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 1280, "height": 1024, "deviceScaleFactor": 1,
                                 "mobile": False})
    try:
        page.await_fitted()
        look = page.driver.execute_script(CANVAS_LOOK, 32, 960)
    finally:
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        page.await_fitted()
    print("canvas look:", look)
    check(look["width"] == 1280 and look["height"] == 1024, f"the canvas is not the view: {look}")
    check(look["litBars"] == 0, f"the bars above and below the picture are not black: {look}")
    check(look["unevenPairs"] == 0, f"the columns are not doubled crisply: {look}")
    check(look["colours"] > 4, f"the rows show no smoothing of the remaining fraction: {look}")


def check_idle(page, seconds=3):
    """At the map's key wait the page does nothing: no frame, no wait begun
    again, no timer or animation frame asked for, none run."""
    page.await_start_up()
    before = page.settle(), page.callbacks()
    time.sleep(seconds)
    after = page.state(), page.callbacks()
    check(after == before, f"the page did work while it waited {seconds} s for a key: "
          f"{before} before, {after} after")


# ---- The cases ----

def play(page, expected_dir):
    game = Game(page, expected_dir)
    check(page.driver.title == "Dusk.Keepers", f"the title is {page.driver.title!r}")
    game.expect_screen("new_game_map.txt")
    check_idle(page)
    check(page.driver.execute_script(VISIBLE_KEYS) == [],
          f"a desktop without touch shows keys on the screen: {page.driver.execute_script(VISIBLE_KEYS)}")
    check(page.driver.execute_script("return document.activeElement.id") == "screen",
          "the page's canvas does not have the keyboard focus")
    page.driver.execute_script("document.activeElement.blur()")
    page.driver.find_element("id", "screen").click()
    check(page.driver.execute_script("return document.activeElement.id") == "screen",
          "a click on the picture does not give it the keyboard focus")
    check_scaling(page)

    # A step right, then a bump into the wall above: the hero stays put. The
    # step changes one text row, and only the canvas rows it reaches are put;
    # the bump's frame is the one before, presented but put not at all.
    game.map_key("ArrowRight")
    game.expect_screen("after_right_arrow.txt")
    puts, rows = page.puts()
    check(0 < rows < 100, f"the step put {rows} rows of the canvas, not only the changed band")
    presents = page.state()["presents"]
    game.map_key("ArrowUp")
    game.expect_screen("after_right_arrow.txt")
    check(page.state()["presents"] == presents + 1 and page.puts()[0] == puts,
          f"the bump's unchanged frame was put again ({page.puts()[0] - puts} puts) or not "
          "presented")

    game.into_the_first_battle()
    rows = page.text()
    check(at(rows, BATTLE_MODE, 20, 1, "║HP 10 ║") and at(rows, BATTLE_MODE, 21, 1, "║MP 5  ║") and
          at(rows, BATTLE_MODE, 22, 1, "║TP 5  ║") and rows[23] == "",
          "the first battle's box does not show the new game's values:\n" + "\n".join(rows))

    # Magic: the menu, Heal by its number, its poses, 2 MP spent.
    page.press("ArrowUp")
    page.await_text("the magic menu of level 1", magic_menu_of_level_1)
    started = time.monotonic()
    presents_before = page.state()["presents"]
    page.press("1", "Enter")
    page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
    took = time.monotonic() - started
    desktop = desktop_seconds_to_rest(page.frames_tool, page.work, ["x"] * 36 + ["ArrowUp", "1", "Enter"])
    print(f"Heal took {took:.2f} s in the page, {desktop:.2f} s in the desktop build")
    # Measured from before the key is sent to the first look that finds the
    # battle again, so the page's time can only come out longer than its
    # poses: by the key's way in and the time between looks, which a busy
    # machine stretches. Shorter means poses cut short.
    check(desktop - 0.2 < took < desktop + 1.5,
          f"Heal took {took:.2f} s, the desktop build's {desktop:.2f} s")
    check(at(page.text(), BATTLE_MODE, 20, 1, "║HP 10 ║"), "Heal at full hit points changed them")
    shown = page.state()["presents"] - presents_before
    check(shown <= took * 61, f"{shown} frames in {took:.1f} s: more than one per refresh")

    rows = game.back_to_the_map()
    check(hero_at(2, 3)(rows), "the hero is not where he was before the battle")

    # Help, and back: the key that closes it is the map's next key.
    page.press("F1")
    game.expect_screen("help_page.txt")
    page.press("x")
    page.settle()
    if battle_waits(page.text()):
        game.back_to_the_map()

    page.press("Escape")
    page.settle()
    state = page.state()
    check(state["ended"] and state["exitCode"] == 0, f"Escape on the map did not end the game: {state}")
    line = page.driver.execute_script(
        "const e = document.getElementById('ended');"
        "return getComputedStyle(e).display !== 'none' ? e.textContent : null")
    check(line is not None and "The game has ended" in line and "Press any key" in line,
          f"the end line is not shown (it reads {line!r})")

    page.press("Enter")
    game.expect_screen("new_game_map.txt")
    check(not page.state()["ended"], "the end line stays after the new game began")


def play_from_file(args, work):
    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, play)


def checked_waits(args, work):
    """The same play on the page whose game checks its waits: a wait that
    would pass through a function built without ASYNCIFY's unwinding code
    (the build's list of functions that never wait) stops that page with an
    error, where the real page would go on with a corrupted stack."""
    run_page("file://" + os.path.join(args.web_build, "test-pages", "checked-waits.html"), args,
             work, play)


def play_from_server(args, work):
    handler = functools.partial(QuietHandler, directory=args.web_build)
    with socketserver.TCPServer(("127.0.0.1", 0), handler) as server:
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            port = server.server_address[1]
            run_page(f"http://127.0.0.1:{port}/dusk-keepers.html", args, work, play)
        finally:
            server.shutdown()
    check(QuietHandler.requested == ["/dusk-keepers.html"],
          f"the page fetched more than itself: {QuietHandler.requested}")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requested = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.requested.append(self.path)
        super().do_GET()


# The keys of each compared screen, pressed in the page and given to the
# desktop build; each group is typed whole once the game waits.
# The last of them is `whole` when the canvas got the frame in one put of the
# whole area, a band when only the rows that changed were put over the frame
# before: the canvas must be the new frame's enlargement all the same.
COMPARED_SCREENS = [
    ("the start map (mode 10)", [], "whole"),
    ("the help page (mode 0)", [["F1"]], "whole"),
    ("the map after a step right (mode 10)", [["ArrowRight"]], "band"),
    ("the map after a step right and back (mode 10)", [["ArrowRight"], ["ArrowLeft"]], "band"),
    # The battle's start draws the sword, shield and magic from the picture
    # files the page carries: the frame holds their bytes as the files have them.
    ("the first battle with its pictures (mode 13)", [["x"] * 16, ["x"] * 16, ["x"] * 4], "whole"),
    ("the magic menu of the first battle (mode 13)",
     [["x"] * 16, ["x"] * 16, ["x"] * 4, ["ArrowUp"]], "band"),
]


# Battles are seeded from the time of day, so the page whose frames are
# compared gets a clock that stands at noon, like the desktop build's in
# dusk-web-frames; the page's own timing runs on its monotonic clock.
CLOCK_AT_NOON = """
(() => {
  const RealDate = Date;
  const noon = new RealDate();
  noon.setHours(12, 0, 0, 0);
  const fixed = noon.getTime();
  window.Date = class extends RealDate {
    constructor(...args) { if (args.length === 0) super(fixed); else super(...args); }
    static now() { return fixed; }
  };
})();
"""


# The views the canvas is compared in: the browser's window as it opens
# (1280 x 881, no whole factor across: every column blended), and a
# 1280 x 1024 view, whose 1280 x 960 area takes mode 10 twice and mode 13
# four times across (every column a copy of its pixel).
COMPARED_VIEWS = [None, {"width": 1280, "height": 1024, "deviceScaleFactor": 1, "mobile": False}]


def same_frames(args, work):
    for (screen, groups, put), view in [(s, v) for v in COMPARED_VIEWS for s in COMPARED_SCREENS]:
        name = f"{screen}, in the view as the browser opens" if view is None else \
            f"{screen}, in a {view['width']} x {view['height']} view"
        keys = [k for g in groups for k in g]
        desktop_ppm = os.path.join(work, "desktop.ppm")
        played = subprocess.run([args.frames, "play", desktop_ppm, *keys], capture_output=True,
                                text=True)
        check(played.returncode == 0, f"{name}: the desktop build did not play the keys: "
                                      f"{played.stderr.strip()}")
        with open(desktop_ppm, "rb") as f:
            desktop = f.read()
        page = Page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args.frames, work,
                    before_load=[CLOCK_AT_NOON, PUT_RECORDER])
        try:
            if view is not None:
                page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", view)
                page.await_fitted()
            page.settle()
            for group in groups:
                page.press(*group)
                page.settle()
            shown = page.frame()
            canvas = page.canvas()
            _, rows = page.puts()
        finally:
            page.close()
        check(shown is not None, f"{name}: the page shows no frame")
        area_rows = area_of(canvas.width, canvas.height)[3]
        check(0 < rows <= area_rows and (rows == area_rows) == (put == "whole"),
              f"{name}: the last present put {rows} of the area's {area_rows} rows, "
              f"expected {put}")
        if shown.ppm() != desktop:
            with open(os.path.join(work, "page.ppm"), "wb") as f:
                f.write(shown.ppm())
            if os.environ.get("DUSK_KEEP_FRAMES"):
                shutil.copy(os.path.join(work, "page.ppm"), os.environ["DUSK_KEEP_FRAMES"] + ".page.ppm")
                shutil.copy(desktop_ppm, os.environ["DUSK_KEEP_FRAMES"] + ".desktop.ppm")
            differing = sum(1 for a, b in zip(shown.ppm(), desktop) if a != b)
            raise Failure(f"{name}: the page's frame ({shown.width} x {shown.height}) differs from "
                          f"the desktop build's in {differing} bytes")
        print(f"{name}: {shown.width} x {shown.height}, identical to the desktop build's frame")
        # The picture the player sees: the frame enlarged by the page's build
        # of the shared scaler, the same to the pixel as the desktop's.
        page_ppm, window_ppm = os.path.join(work, "canvas.ppm"), os.path.join(work, "window.ppm")
        with open(page_ppm, "wb") as f:
            f.write(shown.ppm())
        scaled = subprocess.run([args.frames, "scale", str(canvas.width), str(canvas.height),
                                 page_ppm, window_ppm], capture_output=True, text=True)
        check(scaled.returncode == 0, f"{name}: the desktop's scaler failed: {scaled.stderr}")
        with open(window_ppm, "rb") as f:
            window = f.read()
        if canvas.ppm() != window:
            differing = sum(1 for a, b in zip(canvas.ppm(), window) if a != b)
            raise Failure(f"{name}: the page's canvas ({canvas.width} x {canvas.height}) differs "
                          f"from the desktop window's picture in {differing} bytes")
        print(f"{name}: the canvas, {canvas.width} x {canvas.height}, is the desktop window's "
              f"picture to the pixel ({put}: the last present put {rows} rows)")


# Run before the page's own script: a browser whose WebAssembly.Module throws
# a RangeError for a module of the game's size, as older ones did above 4 KB
# on the page's thread.
REFUSE_SYNCHRONOUS_COMPILE = (
    "WebAssembly.Module = function () {"
    " throw new RangeError('WebAssembly.Module is disallowed on the main thread'); };")


def compiled_asynchronously(args, work):
    """A browser that compiles a module of the game's size only off the
    page's thread still starts the game, compiled asynchronously."""
    refuse = REFUSE_SYNCHRONOUS_COMPILE

    def body(page, expected_dir):
        game = Game(page, expected_dir)
        game.expect_screen("new_game_map.txt")
        game.map_key("ArrowRight")
        game.expect_screen("after_right_arrow.txt")

    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, body,
             before_load=refuse)


def missing_picture(args, work):
    url = "file://" + os.path.join(args.web_build, "test-pages", "without-magic-gfx.html")

    def body(page, expected_dir):
        game = Game(page, expected_dir)
        game.expect_screen("new_game_map.txt")
        page.press(*["x"] * 16)
        page.settle()
        page.press(*["x"] * 16)
        page.settle()
        page.press(*["x"] * 4)
        rows = page.await_text("the fatal-error screen",
                               lambda r: any("File not found in Dusk.Keepers" in x for x in r))
        check(any("Hit any key to return to system" in r for r in rows),
              "the fatal-error screen does not ask for a key")
        page.settle()
        page.press("x")
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 1,
              f"the key after the error did not end the game as a failure: {state}")
        page.press("x")
        game.expect_screen("new_game_map.txt")

    run_page(url, args, work, body)


def bad_input(args, work):
    def body(page, expected_dir):
        game = Game(page, expected_dir)
        game.expect_screen("new_game_map.txt")
        game.into_the_first_battle()
        before = page.frame()

        # Resizing during the battle: the canvas follows, the battle stays.
        for width, height in [(800, 700), (1280, 1024)]:
            page.driver.set_window_size(width, height)
            page.settle()
            canvas = page.driver.execute_script(
                "const c = document.getElementById('screen');"
                "return [c.width, c.height, innerWidth, innerHeight, devicePixelRatio]")
            check(canvas[0] == round(canvas[2] * canvas[4]) and
                  canvas[1] == round(canvas[3] * canvas[4]),
                  f"the canvas {canvas[:2]} does not cover the window {canvas[2:4]}")
            check(page.frame().rgb == before.rgb, "resizing changed the battle's frame")

        page.press("ArrowUp")
        page.await_text("the magic menu", magic_menu_of_level_1)

        # Thirty keys in one burst, faster than the game reads them: the
        # buffer takes 16 and drops the rest, as on the desktop. (Sent from the
        # page's own script, the one way to make them arrive in one go.)
        page.driver.execute_script(
            "for (let i = 0; i < 30; ++i) window.dispatchEvent(new KeyboardEvent('keydown', {key: '1'}))")
        page.settle()
        prompt = "Please choose a magic? "
        check(page.text()[23] == prompt + "1" * 16,
              f"a burst of 30 keys was not cut to the buffer's 16: {page.text()[23]!r}")
        page.press(*["Backspace"] * 16)
        page.await_text("the prompt emptied again", lambda r: r[23] == prompt.rstrip())

        # Backspace and Tab are the game's, not the browser's: Tab is typed
        # (and refused as a digit), Backspace takes it back.
        page.press("2", "Backspace", "Tab", "Backspace", "1")
        page.await_text("the typed 1", lambda r: r[23] == "Please choose a magic? 1")
        # Full screen toggled during typed input: the typed digit stays.
        for full in [True, False]:
            page.key_event("keyDown", "Enter", modifiers=1)  # Alt
            page.key_event("keyUp", "Enter", modifiers=1)
            deadline = time.monotonic() + 5
            while (page.driver.execute_script("return document.fullscreenElement !== null") != full
                   and time.monotonic() < deadline):
                time.sleep(0.05)
            check(page.driver.execute_script("return document.fullscreenElement !== null") == full,
                  f"Alt+Enter did not {'enter' if full else 'leave'} full screen")
            page.settle()
            check(page.text()[23] == "Please choose a magic? 1",
                  "the typed input was lost by the full-screen toggle")
        page.press("Enter")

        # Holding Shift through Heal's poses: each repeat ends a pose early,
        # as a modifier alone does, so Heal is over well before its 5 s. The
        # repeats go in batches, and stop once the battle is back: on a busy
        # machine the browser takes its time over each one, and 200 of them
        # sent before looking could by themselves outlast the poses.
        started = time.monotonic()
        repeats = 0
        while True:
            for _ in range(10):
                page.key_event("rawKeyDown", "Shift", modifiers=8, repeat=True)
            repeats += 10
            if battle_waits_with_mp(3)(page.text()) or repeats >= 200:
                break
        page.key_event("keyUp", "Shift")
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
        took = time.monotonic() - started
        # Without the repeats the poses last 5 s by the page's timers, however
        # idle or busy the machine; with them, Heal ends after the first few.
        check(took < 4.5, f"Heal took {took:.1f} s with Shift held: the modifier did not end its poses")
        print(f"Heal was over {took:.2f} s after the first of {repeats} repeats of a held Shift")

        # A hundred repeats of a held letter: the battle ignores letters, the
        # page keeps up, and the next arrow is taken.
        for _ in range(100):
            page.key_event("keyDown", "x", repeat=True)
        page.key_event("keyUp", "x")
        page.settle()
        page.press("ArrowUp")
        page.await_text("the magic menu after the held key", magic_menu_of_level_1)

        # A tab put away (frozen: no timer, no event runs) that comes back
        # (last: Chromium's full screen no longer answers after a freeze).
        menu = page.frame()
        page.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(1)
        page.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        page.settle()
        check(page.frame().rgb == menu.rgb, "the menu changed while the tab was away")
        page.press("1", "Enter")
        page.await_text("the battle with MP 1 after the second Heal", battle_waits_with_mp(1), 60)

    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, body)


def quit_to_credits(args, work):
    """Escape in a battle asks; Y (neither y nor n) rolls the credits, which
    run on the page's time of day; their end and a key end the game."""
    def body(page, expected_dir):
        game = Game(page, expected_dir)
        game.expect_screen("new_game_map.txt")
        game.into_the_first_battle()
        page.press("Escape")
        game.expect_screen("quit_question.txt")
        page.press("Y")
        game.expect_screen("credits_end.txt", timeout=60)
        page.settle()
        check(not page.state()["ended"], "the game ended before a key after the credits")
        page.press("Enter")
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"the credits did not end the game: {state}")
        page.press("x")
        game.expect_screen("new_game_map.txt")

    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, body)


def listened_play(args, work):
    """A whole game by keys, one at a time, with what a screen reader finds
    looked at at every rest: map steps, the listener's keys, the help page,
    a battle with magic typed, the quit question answered n, flights and a
    victory. The clock stands at noon, so the desktop build plays the same
    battles."""
    def body(page, expected_dir):
        listener = Listener(page)
        check(listener.said()[:1] == ["Up: Wall. Down: Floor. Left: Wall. Right: Floor."],
              f"the new game's first words are not what lies around the hero: {listener.said()}")
        listener.press("ArrowRight")
        listener.check_unseen()
        listener.press("ArrowUp")  # a bump: the map and its words again
        listener.press("F5")
        check(len(listener.said()) > 20, f"F5 did not say the whole map: {listener.said()}")
        listener.press("F1")
        listener.press("x")
        for _ in range(FIRST_BATTLE_ROLL + 2):
            rows = listener.press("x")
            if battle_waits(rows):
                break
        check(battle_waits(rows), "no battle by the 36th roll")
        for key in ["ArrowUp", "2", "Backspace", "1", "Enter", "Escape", "n", "F5", "F6"]:
            rows = listener.press(key)
        check(listener.said() == ["Speech off."], f"F6 did not say speech is off: {listener.said()}")
        rows = listener.press("ArrowDown")
        check(listener.said() == ["Speech off."], f"the live region spoke while off: {listener.said()}")
        listener.press("F5")
        check(listener.said() == ["Speech off."], f"F5 spoke while off: {listener.said()}")
        listener.press("F6")
        check(listener.said() == ["Speech on."], f"F6 did not say speech is on: {listener.said()}")
        for _ in range(20):
            if page.frame().mode == MAP_MODE and hero_on_map(rows):
                break
            rows = listener.press("ArrowDown")
        for _ in range(100):
            if page.frame().mode != MAP_MODE:
                break
            rows = listener.press("x")
        for _ in range(20):
            if not battle_waits(rows):
                break
            rows = listener.press("ArrowRight")
        check(victory(rows), "the attacks did not win the battle:\n" + "\n".join(rows))
        for _ in range(5):
            if page.frame().mode == MAP_MODE:
                break
            rows = listener.press("Enter")
        check(hero_on_map(rows), "the victory did not come back to the map")
        listener.check_against_the_desktop()
        check_idle(page)

    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, body,
             before_load=CLOCK_AT_NOON)


SETTINGS = "return localStorage.getItem('dusk-keepers.settings')"
# The look's control: whether it is checked, and its box in CSS pixels.
# Whether the look's control was on when the page put its first picture.
LOOK_AT_FIRST_PUT = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === "screen" && !("duskLookAtFirstPut" in window))
      window.duskLookAtFirstPut = document.getElementById("contrast").checked;
    return put.apply(this, args);
  };
})();
"""
CONTRAST_CONTROL = """
const c = document.getElementById("contrast"), r = c.getBoundingClientRect();
return {checked: c.checked, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        view: [innerWidth, innerHeight]};
"""


def desktop_frame(frames_tool, work, keys, high_contrast):
    """The desktop build's frame at rest after `keys`, in the look asked for."""
    path = os.path.join(work, "look.ppm")
    played = subprocess.run([frames_tool, "play", *(["--high-contrast"] if high_contrast else []),
                             path, *keys], capture_output=True, text=True)
    check(played.returncode == 0, f"the desktop build did not play the keys: {played.stderr}")
    with open(path, "rb") as f:
        return f.read()


def toggled(page, toggle):
    """Toggles the look by `toggle` and waits for the picture it shows."""
    presents = page.state()["presents"]
    toggle()
    deadline = time.monotonic() + 10
    while page.state()["presents"] == presents:
        check(time.monotonic() < deadline, "the look was toggled, and no new picture was shown")
        time.sleep(0.02)
    page.settle()


def high_contrast(args, work):
    """The look's control, by the keyboard (Alt+C) and the mouse: the page
    shows each frame as the desktop build does in the same look, the battle's
    pictures in other colours than the plain look's; the choice is kept whole
    in the page's local storage and applied at the next load, and a kept
    value that makes no sense is passed over with one warning."""
    def body(page, expected_dir):
        game = Game(page, expected_dir)
        page.settle()
        control = page.driver.execute_script(CONTRAST_CONTROL)
        check(not control["checked"], f"a new page starts in the high-contrast look: {control}")
        x, y, width, height = area_of(*control["view"])
        check(control["left"] >= x + width or control["bottom"] <= y or control["right"] <= x or
              control["top"] >= y + height, f"the look's control covers the picture: {control}")
        plain_map = desktop_frame(page.frames_tool, work, [], False)
        check(page.frame().ppm() == plain_map, "the map is not the desktop build's")

        def is_desktop(keys, high, what):
            check(page.frame().ppm() == desktop_frame(page.frames_tool, work, keys, high),
                  f"{what}: the page's frame is not the desktop build's in the same look")

        toggled(page, lambda: (page.key_event("keyDown", "c", modifiers=1),
                               page.key_event("keyUp", "c", modifiers=1)))
        is_desktop([], True, "the map after Alt+C")
        check(page.driver.execute_script(CONTRAST_CONTROL)["checked"], "Alt+C left the control off")
        game.into_the_first_battle()
        page.settle()
        battle = ["x"] * FIRST_BATTLE_ROLL
        is_desktop(battle, True, "the first battle in the high-contrast look")
        check(page.frame().ppm() != desktop_frame(page.frames_tool, work, battle, False),
              "the battle's pictures show in the same colours in both looks")
        canvas = page.canvas().rgb
        control = page.driver.find_element("id", "contrast")
        toggled(page, control.click)
        is_desktop(battle, False, "the battle after a click on the control")
        check(page.canvas().rgb != canvas, "the visible canvas kept the high-contrast look")
        check(page.driver.execute_script("return document.activeElement.id") == "screen",
              "the keys do not go back to the picture after the click")
        toggled(page, control.click)
        is_desktop(battle, True, "the battle after a second click")
        check(page.driver.execute_script(SETTINGS) == "speech=on\nhigh-contrast=on\n",
              f"the settings kept: {page.driver.execute_script(SETTINGS)!r}")

        # The next load starts in the look kept, from its first picture on: the
        # control is on when it is put, and no picture in the plain look comes
        # before the map's; a kept value that makes no sense is passed over,
        # with one warning.
        page.driver.refresh()
        page.settle()
        check(page.driver.execute_script(CONTRAST_CONTROL)["checked"], "the reload left the look off")
        is_desktop([], True, "the map after the reload")
        check(page.driver.execute_script("return window.duskLookAtFirstPut") is True,
              "the reload put its first picture before it applied the look kept")
        check(page.state()["presents"] == 1,
              f"the reload showed {page.state()['presents']} pictures at the map, not one")
        page.driver.execute_script("localStorage.setItem('dusk-keepers.settings', 'high-contrast=perhaps')")
        page.driver.get_log("browser")
        page.driver.refresh()
        page.settle()
        check(page.frame().ppm() == plain_map, "a kept value that makes no sense changed the look")
        check(not page.driver.execute_script(CONTRAST_CONTROL)["checked"],
              "the control is on with no sensible settings kept")
        log = page.driver.get_log("browser")
        warnings = [e for e in log if "ignoring the settings" in e["message"]]
        check(len(warnings) == 1 and warnings[0]["level"] == "WARNING",
              f"not one warning for the settings that make no sense: {log}")
        check(not [e for e in log if e["level"] == "SEVERE"], f"the page reported errors: {log}")

    run_page("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args, work, body,
             before_load=CLOCK_AT_NOON + LOOK_AT_FIRST_PUT)


def measured_load_stages(args, work):
    """The load's measurement (tools/measure_web.py) finds every stage of the
    page's load, in the order the load takes them, whichever way the page
    compiles its WebAssembly, and those of its floors: the bare page, and the
    bare page carrying the page's own WebAssembly, which it decodes and
    compiles before its first picture, the synchronous way or the
    asynchronous one."""
    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools")
    sys.path.insert(0, tools)
    import measure_web
    measure_web.browser_test.set_browser(CHROMIUM, CHROMEDRIVER)  # its own copy of this file

    page_path = os.path.join(args.web_build, "dusk-keepers.html")
    bare, blob = os.path.join(work, "bare.html"), os.path.join(work, "blob.html")
    with open(bare, "w") as f:
        f.write(measure_web.BARE_PAGE)
    wasm = measure_web.wasm_of(page_path)
    with open(blob, "w") as f:
        f.write(measure_web.floor_page(wasm))
    with open(os.path.join(args.web_build, "dusk-keepers-game.wasm"), "rb") as f:
        check(base64.b64decode(wasm) == f.read(),
              "the blob floor does not carry the page's own WebAssembly")
    game = "file://" + page_path
    game_order = ["script", "compiled", "instantiated", "putting", "picture"]
    blob_order = ["script", "compiled", "putting", "picture"]
    measured = []
    for what, url, before_load, order in [
            ("the page", game, (), game_order),
            ("the page compiled asynchronously", game, (REFUSE_SYNCHRONOUS_COMPILE,), game_order),
            ("the bare page", "file://" + bare, (), ["script", "putting", "picture"]),
            ("the blob floor", "file://" + blob, (), blob_order),
            ("the blob floor compiled asynchronously", "file://" + blob,
             (REFUSE_SYNCHRONOUS_COMPILE,), blob_order)]:
        stages = {}
        measure_web.load_ms(url, work, stages, before_load)
        times = [stages.get(name, [None])[0] for name in order]
        check(None not in times, f"{what}: stages missing from {stages}")
        check(times == sorted(times) and times[0] > 0,
              f"{what}: the stages {order} out of order: {times}")
        converting = stages["converting"][0]
        check((converting > 0) == ("instantiated" in order),
              f"{what}: the first frame's conversion took {converting} ms")
        check(stages["picture"][0] - stages["putting"][0] > 0, f"{what}: no put timed")
        measured.append((what, url, stages))
    # The report of them: a line for each page.
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        measure_web.report_load_stages([(what, url) for what, url, _ in measured],
                                       {what: stages for what, _, stages in measured})
    lines = out.getvalue().splitlines()
    check(len(lines) == len(measured) and all(what in line for (what, _, _), line
                                              in zip(measured, lines)),
          f"the report of the stages: {lines}")


def run_page(url, args, work, body, before_load=None):
    """`before_load`: a script run in the page before its own, beside the
    recorder of its puts."""
    page = Page(url, args.frames, work,
                before_load=[PUT_RECORDER] + ([before_load] if before_load else []))
    try:
        try:
            body(page, args.expected)
        except Failure as failure:
            # What the page reported says why it stopped (a trap of the
            # checked game, an uncaught error), beside what the test saw.
            errors = [e for e in page.driver.get_log("browser") if e.get("level") == "SEVERE"]
            raise Failure(f"{failure}\nthe page reported: {errors}" if errors else str(failure))
        errors = [e for e in page.driver.get_log("browser") if e.get("level") == "SEVERE"]
        check(not errors, f"the page reported errors: {errors}")
    finally:
        page.close()


CASES = {f.__name__: f for f in [play_from_file, play_from_server, checked_waits,
                                  compiled_asynchronously, same_frames, missing_picture, bad_input,
                                  quit_to_credits, measured_load_stages, listened_play,
                                  high_contrast]}


def set_browser(chromium, chromedriver):
    """The browser and driver that every Page of this run starts."""
    global CHROMIUM, CHROMEDRIVER
    CHROMIUM, CHROMEDRIVER = chromium, chromedriver


def main():
    # The cases, one a line: the build declares a test for each.
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--web-build", required=True)
    parser.add_argument("--frames", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("--chromium", default=CHROMIUM)
    parser.add_argument("--chromedriver", default=CHROMEDRIVER)
    args = parser.parse_args()
    set_browser(args.chromium, args.chromedriver)
    args.web_build = os.path.abspath(args.web_build)
    # Only a machine without the browser skips; the rest of the set-up must be there.
    if not os.access(CHROMIUM, os.X_OK):
        print(f"SKIPPED: {CHROMIUM} is not installed (tools/install-deps.sh installs chromium)")
        return 77
    if not os.access(CHROMEDRIVER, os.X_OK):
        print(f"FAILED: {CHROMEDRIVER} is missing beside Chromium (tools/install-deps.sh installs "
              "chromium-driver)")
        return 1
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("FAILED: Debian's Selenium is missing (tools/install-deps.sh installs python3-selenium)")
        return 1
    page = os.path.join(args.web_build, "dusk-keepers.html")
    if not os.path.exists(page):
        print(f"FAILED: no page at {page}: `make web` builds it")
        return 1
    work = tempfile.mkdtemp(prefix="dusk-web-")
    try:
        CASES[args.case](args, work)
    except Failure as failure:
        print(f"FAILED: {args.case}: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"PASSED: {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
