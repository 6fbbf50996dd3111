#!/usr/bin/env python3
"""The game's page on phones and tablets: headless Chromium with the DevTools
protocol's mobile emulation, played by touches on the keys the page shows
(never a key press, except where a tap is timed beside a key), the picture
read back as browser_test.py reads it.

    touch_test.py CASE --web-build DIR --frames dusk-web-frames --expected DIR

CASE is one of touch_play, touch_layouts, touch_held_keys, touch_questions,
touch_listened_play. Exit code 0
passed, 1 failed, 77 skipped (Chromium is not installed)."""
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
from browser_test import Failure, check  # noqa: E402
from screen_predicates import (FIRST_BATTLE_ROLL, MAGIC_PROMPT, MAP_MODE,  # noqa: E402
                               battle_waits, battle_waits_with_mp, hero_at, hero_on_map,
                               key_groups, magic_menu_of_level_1, victory)


def phone(width, height, scale=3):
    return {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if height > width else
                                  "landscapePrimary", "angle": 0 if height > width else 90}}


PORTRAIT = phone(390, 844)
LANDSCAPE = phone(844, 390)
TABLET = phone(820, 1180, 2)
TABLET_LANDSCAPE = phone(1180, 820, 2)
# Each with the size its keys take at least: a fingertip (44 CSS px) on a
# phone; on a tablet, whose picture leaves room, the largest (72 px). The
# small phone is the narrowest that three keys of 44 px fit across half of.
DEVICES = [("portrait phone", PORTRAIT, 44), ("landscape phone", LANDSCAPE, 44),
           ("tablet", TABLET, 72), ("landscape tablet", TABLET_LANDSCAPE, 72),
           ("wide tablet on its side", phone(1280, 800, 2), 72),
           ("small phone", phone(320, 568, 2), 44),
           ("small phone on its side", phone(568, 320, 2), 44)]
KEY_SPACING = 6  # CSS px at least between two keys, so that a thumb hits one
SMALLEST_LABEL = 12  # CSS px: the font size of every word and sign on a key

# What each question of the game shows: its keys by name (aria-label), each
# with what it says it does there.
QUESTION_KEYS = {
    "map": {"Up": "↑", "Down": "↓", "Left": "←", "Right": "→", "F1": "F1 help",
            "Space": "␣ pass", "Escape": "Esc quit"},
    "battle": {"Up": "↑ Magic", "Down": "↓ Flee", "Left": "← Arts", "Right": "→ Attack",
               "Escape": "Esc quit?"},
    "number": {**{str(d): str(d) for d in range(10)}, "Backspace": "⌫", "Enter": "Enter"},
    "quit": {"n": "n back", "y": "y quit", "Enter": "↵ credits"},
    "any key": {"Enter": "↵ go on"},
}
# The keys that end the game at once: they stand apart from the others and
# are sent only when held.
ENDING_KEYS = {"map": {"Escape"}, "quit": {"y", "Enter"}}
APART = 44  # CSS px at least between an ending key and any other: a fingertip
HOLD_SECONDS = 0.6  # how long an ending key must be held
SENDS = {"Up": "ArrowUp", "Down": "ArrowDown", "Left": "ArrowLeft", "Right": "ArrowRight",
         "Space": " "}  # the key value of each key whose name is not its value

KEYS_ON_THE_MAP = set(QUESTION_KEYS["map"])
KEYS_IN_A_BATTLE = set(QUESTION_KEYS["battle"])
KEYS_FOR_A_NUMBER = set(QUESTION_KEYS["number"])
KEYS_ON_A_TEXT_PAGE = set(QUESTION_KEYS["any key"])

# The canvas's box, the picture's 4:3 area in it and the page's scrolling.
LAYOUT = """
const c = document.getElementById("screen");
const r = c.getBoundingClientRect();
const e = document.scrollingElement;
return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, pixels: [c.width, c.height],
        ratio: devicePixelRatio, view: [innerWidth, innerHeight],
        scroll: [e.scrollWidth, e.scrollHeight, scrollX, scrollY]};
"""
# How much of the visible canvas is lit: 0 when the frame was not drawn.
LIT_PIXELS = """
const c = document.getElementById("screen");
const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
let lit = 0;
for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) ++lit;
return lit;
"""
TIMES = "const s = window.duskKeepers; return [s.inputAt, s.presentedAt, s.keysTaken];"
# The labels of the keys that show: for each, its text's smallest font size and
# whether all its text lies inside the key.
KEY_LABELS = """
const labels = [];
for (const b of document.querySelectorAll("#controls button")) {
  const box = b.getBoundingClientRect();
  if (box.width === 0 || box.height === 0) continue;
  let smallest = Infinity, inside = true;
  const texts = document.createTreeWalker(b, NodeFilter.SHOW_TEXT);
  for (let t = texts.nextNode(); t !== null; t = texts.nextNode()) {
    const range = document.createRange();
    range.selectNodeContents(t);
    const r = range.getBoundingClientRect();
    if (r.width === 0 || t.textContent.trim() === "") continue;
    smallest = Math.min(smallest, parseFloat(getComputedStyle(t.parentElement).fontSize));
    inside = inside && r.left >= box.left && r.right <= box.right && r.top >= box.top &&
             r.bottom <= box.bottom;
  }
  labels.push({label: b.getAttribute("aria-label"), smallest, inside});
}
return labels;
"""
SENT = "const s = window.duskKeepers; return [s.inputAt, s.lastKey];"
# How far the fill of the shown key named arguments[0] has come, in percent.
FILL = """
for (const b of document.querySelectorAll("button")) {
  const r = b.getBoundingClientRect();
  if (r.width > 0 && b.getAttribute("aria-label") === arguments[0])
    return parseFloat(getComputedStyle(b).backgroundSize);
}
return null;
"""


class TouchPage(bt.Page):
    def keys(self):
        return self.driver.execute_script(bt.VISIBLE_KEYS)

    def labels(self):
        return {k["label"] for k in self.keys()}

    def touch(self, kind, x=0, y=0):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def key_box(self, label):
        for k in self.keys():
            if k["label"] == label:
                return k
        raise Failure(f"no key {label!r} on the screen; it shows {sorted(self.labels())}")

    def tap(self, *labels):
        for label in labels:
            k = self.key_box(label)
            x, y = (k["left"] + k["right"]) / 2, (k["top"] + k["bottom"]) / 2
            self.touch("touchStart", x, y)
            self.touch("touchEnd")

    def hold(self, label, seconds):
        """A finger on the key for `seconds`; returns the key's fill halfway."""
        k = self.key_box(label)
        self.touch("touchStart", (k["left"] + k["right"]) / 2, (k["top"] + k["bottom"]) / 2)
        time.sleep(seconds / 2)
        fill = self.driver.execute_script(FILL, label)
        time.sleep(seconds / 2)
        self.touch("touchEnd")
        return fill

    def sent(self):
        """When the last key went into the page's queue, and its key value."""
        return self.driver.execute_script(SENT)

    def tap_at(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd")

    def await_keys(self, what, expected, timeout=10):
        deadline = time.monotonic() + timeout
        while self.labels() != expected:
            check(time.monotonic() < deadline, f"{what}: the screen shows the keys "
                  f"{sorted(self.labels())}, not {sorted(expected)}")
            time.sleep(0.05)

    def layout(self):
        return self.driver.execute_script(LAYOUT)

    def rotate(self, device):
        """The screen turned or resized to `device`; returns once the page
        has had its resize event and laid itself out."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", device)
        self.device = device
        deadline = time.monotonic() + 5
        while self.driver.execute_script("return [innerWidth, innerHeight]") != \
                [device["width"], device["height"]]:
            check(time.monotonic() < deadline, f"the page did not take the size {device}")
            time.sleep(0.02)
        self.driver.execute_async_script("requestAnimationFrame(() => arguments[0]())")


class TouchGame(bt.Game):
    """A game played by the keys on the screen; a game by pad (pad_test.py)
    is the same walk with the pad's buttons in place of the taps."""
    LEFT, RIGHT, DOWN = "Left", "Right", "Down"
    PRESSED_BY = "a tap on"

    def press(self, *keys):
        self.page.tap(*keys)

    def map_tap(self, label):
        """One tap on the map, and the step it shows."""
        self.map_step_by(lambda: self.page.tap(label), f"a tap on {label}")

    def map_step_by(self, act, what):
        before = self.page.state()["presents"]
        act()
        self.map_keys += 1
        deadline = time.monotonic() + 10
        while self.page.state()["presents"] == before:
            check(time.monotonic() < deadline, f"nothing new was shown after {what}")
            time.sleep(0.02)
        self.page.settle()

    def walk_into_the_first_battle(self):
        """Walks left and right on the first row, between columns 2 and 3,
        until the 36th roll of the game starts the first battle; in groups the
        16-key buffer takes whole."""
        for group in key_groups(FIRST_BATTLE_ROLL - 1 - self.map_keys):
            steps = [self.LEFT if (self.map_keys + i) % 2 == 0 else self.RIGHT
                     for i in range(group)]
            self.press(*steps)
            self.map_keys += group
            self.page.settle()
            rows = self.page.text()
            check(not battle_waits(rows) and self.page.frame().mode == MAP_MODE,
                  f"a battle began before the 36th roll ({self.map_keys} keys)")
            column = 2 if steps[-1] == self.LEFT else 3
            check(hero_at(2, column)(rows), f"the walk did not end on row 2, column {column}")
        self.press(self.LEFT)
        self.map_keys += 1
        self.page.await_text("the first battle at the 36th roll", battle_waits)

    def walk_into_a_battle(self):
        """Steps right and left on the first row until a roll starts a battle."""
        for i in range(100):
            self.press(self.RIGHT if i % 2 == 0 else self.LEFT)
            self.page.settle()
            if self.page.frame().mode != MAP_MODE:
                self.page.await_text("a battle", battle_waits)
                return
        raise Failure("no battle in 100 steps")

    def flee_to_the_map(self):
        for _ in range(20):
            self.press(self.DOWN)
            self.page.settle()
            rows = self.page.text()
            if self.page.frame().mode == MAP_MODE and hero_on_map(rows):
                return rows
            check(battle_waits(rows), f"neither the map nor a battle after {self.PRESSED_BY} "
                  f"{self.DOWN}")
        raise Failure("still in battles after 20 flights")


def overlaps(a, b, margin=0):
    """Whether the boxes overlap, or come closer than `margin`."""
    return a["left"] < b["right"] + margin and b["left"] < a["right"] + margin and \
        a["top"] < b["bottom"] + margin and b["top"] < a["bottom"] + margin


def check_layout(page, name, smallest_key=44):
    """Every key `smallest_key` CSS px wide or more, its labels readable and
    inside it, off the picture, the canvas the picture's own 4:3 box in
    device pixels, the page without scrolling. Returns the picture's size in
    CSS pixels and the keys' short side."""
    # Laid out by the page's resize handler, which may come a moment after
    # the new size.
    deadline = time.monotonic() + 5
    while True:
        layout = page.layout()
        width, height = layout["right"] - layout["left"], layout["bottom"] - layout["top"]
        fitted = layout["pixels"] == [round(width * layout["ratio"]), round(height * layout["ratio"])]
        if fitted and layout["view"] == [page.device["width"], page.device["height"]]:
            break
        check(time.monotonic() < deadline, f"{name}: the canvas was not fitted to its box: {layout}")
        time.sleep(0.05)
    check(abs(width * 3 - height * 4) <= 4, f"{name}: the canvas is not the picture's 4:3 box: {layout}")
    view_width, view_height = layout["view"]
    check(layout["left"] >= 0 and layout["top"] >= 0 and layout["right"] <= view_width and
          layout["bottom"] <= view_height, f"{name}: the picture is not all on the screen: {layout}")
    scroll_width, scroll_height, x, y = layout["scroll"]
    check(scroll_width <= view_width and scroll_height <= view_height and x == 0 and y == 0,
          f"{name}: the page scrolls: {layout}")
    keys = page.keys()
    check(keys, f"{name}: no keys on the screen")
    for k in keys:
        short_side = min(k["right"] - k["left"], k["bottom"] - k["top"])
        check(short_side >= smallest_key,
              f"{name}: the key {k['label']} is {short_side} px on its short side, not "
              f"{smallest_key}")
        check(not overlaps(k, layout), f"{name}: the key {k['label']} covers the picture: {k}, {layout}")
        check(k["left"] >= 0 and k["top"] >= 0 and k["right"] <= view_width and
              k["bottom"] <= view_height, f"{name}: the key {k['label']} is off the screen: {k}")
        for other in keys:
            if other is not k:
                check(not overlaps(k, other, KEY_SPACING), f"{name}: the keys {k['label']} "
                      f"and {other['label']} are closer than {KEY_SPACING} px")
    # The high-contrast look's control: a key's size, on the screen, off the
    # picture and apart from every key.
    control = page.driver.execute_script(bt.CONTRAST_CONTROL)
    check(min(control["right"] - control["left"], control["bottom"] - control["top"]) >=
          smallest_key, f"{name}: the look's control is smaller than a key: {control}")
    check(not overlaps(control, layout), f"{name}: the look's control covers the picture: {control}")
    check(control["left"] >= 0 and control["top"] >= 0 and control["right"] <= view_width and
          control["bottom"] <= view_height, f"{name}: the look's control is off the screen: {control}")
    for k in keys:
        check(not overlaps(control, k, KEY_SPACING),
              f"{name}: the look's control is closer than {KEY_SPACING} px to {k['label']}")
    for label in page.driver.execute_script(KEY_LABELS):
        check(label["smallest"] >= SMALLEST_LABEL, f"{name}: the key {label['label']} has a "
              f"label of {label['smallest']} px, below {SMALLEST_LABEL}")
        check(label["inside"], f"{name}: the label of the key {label['label']} runs over its edge")
    return width, height, min(min(k["right"] - k["left"], k["bottom"] - k["top"]) for k in keys)


def gap(a, b):
    """The room between two boxes: the larger of the gaps across and down."""
    return max(b["left"] - a["right"], a["left"] - b["right"], b["top"] - a["bottom"],
               a["top"] - b["bottom"])


def check_question(page, question):
    """The screen shows exactly the question's keys, each saying what it does
    there; the keys that end the game stand apart from the others."""
    expected = QUESTION_KEYS[question]
    page.await_keys(f"at the {question} question", set(expected))
    keys = {k["label"]: k for k in page.keys()}
    ending = ENDING_KEYS.get(question, set())
    for label, text in expected.items():
        check(keys[label]["text"] == text,
              f"at the {question} question, {label} says {keys[label]['text']!r}, not {text!r}")
        check(keys[label]["ends"] == (label in ending), f"at the {question} question, {label} "
              f"{'does not need' if label in ending else 'needs'} a hold")
    for label in ending:
        for other in keys.values():
            if other["label"] not in ending:
                check(gap(keys[label], other) >= APART, f"at the {question} question, {label} "
                      f"stands {gap(keys[label], other):.0f} px from {other['label']}")


def check_sends(page, label):
    """A tap on the key sends its key value."""
    before = page.sent()[0]
    page.tap(label)
    deadline = time.monotonic() + 5
    while page.sent()[0] == before:
        check(time.monotonic() < deadline, f"a tap on {label} sent nothing")
        time.sleep(0.02)
    value = page.sent()[1]
    check(value == SENDS.get(label, label), f"a tap on {label} sent {value!r}")


def check_short_tap_sends_nothing(page, label):
    before = page.sent()
    page.tap(label)
    time.sleep(HOLD_SECONDS + 0.3)
    check(page.sent() == before, f"a short tap on {label} sent {page.sent()[1]!r}")


def check_hold_needed(page, label):
    """A tap on an ending key sends nothing; held, it fills and sends its key."""
    check_short_tap_sends_nothing(page, label)
    before = page.sent()
    fill = page.hold(label, HOLD_SECONDS + 0.3)
    check(fill is not None and fill > 0, f"{label} showed no fill while held: {fill}")
    deadline = time.monotonic() + 5
    while page.sent() == before:
        check(time.monotonic() < deadline, f"{label} held for {HOLD_SECONDS + 0.3} s sent nothing")
        time.sleep(0.02)
    check(page.sent()[1] == SENDS.get(label, label), f"{label} held sent {page.sent()[1]!r}")


def new_touch_page(args, work, device, before_load=None):
    page = TouchPage("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args.frames,
                     work, before_load=before_load, device=device)
    page.device = device
    return page


# ---- The cases ----

def touch_play(args, work):
    """A whole game by touch alone on a portrait phone. The clock stands at
    noon, so that the first battle goes the same way every time."""
    page = new_touch_page(args, work, PORTRAIT, before_load=bt.CLOCK_AT_NOON)
    try:
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        page.await_keys("on the map", KEYS_ON_THE_MAP)
        icon = page.driver.execute_async_script("""
            const done = arguments[0], image = new Image();
            image.onload = () => done([image.naturalWidth, image.naturalHeight]);
            image.onerror = () => done(null);
            image.src = document.querySelector("link[rel=apple-touch-icon]").href;""")
        check(icon == [192, 192], f"the home-screen icon is not a 192 x 192 picture: {icon}")
        check(page.driver.execute_script(
            "return document.querySelector('meta[name=theme-color]') !== null"),
            "the page has no theme colour")

        # A step right, then a bump into the wall above: the hero stays put.
        game.map_tap("Right")
        game.expect_screen("after_right_arrow.txt")
        game.map_tap("Up")
        game.expect_screen("after_right_arrow.txt")

        game.walk_into_the_first_battle()
        page.await_keys("in the battle", KEYS_IN_A_BATTLE)
        shown = {k["label"]: k["text"] for k in page.keys()}
        for label, does in [("Right", "Attack"), ("Up", "Magic"), ("Left", "Arts"), ("Down", "Flee")]:
            check(does in shown[label], f"in the battle, {label} does not say {does}: {shown[label]!r}")

        # Heal by the magic menu and the digit pad: 2 MP spent.
        page.tap("Up")
        page.await_text("the magic menu of level 1", magic_menu_of_level_1)
        page.await_keys("at the magic menu's question", KEYS_FOR_A_NUMBER)
        page.tap("2", "Backspace", "1")
        page.await_text("the typed 1", lambda r: r[23] == MAGIC_PROMPT + " 1")
        page.tap("Enter")
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
        page.await_keys("back in the battle", KEYS_IN_A_BATTLE)

        # The arts menu: 0 looks for a new art, whose guess is a number too.
        page.tap("Left")
        page.await_text("the arts menu's question",
                        lambda r: r[20].startswith("║or press (0) to find new arts?"))
        page.tap("0", "Enter")
        page.await_text("the search for new arts", lambda r: "Please enter numbers 0-5?" in r[21])
        page.await_keys("at the search's question", KEYS_FOR_A_NUMBER)
        page.tap("3", "Enter")
        page.await_text("the battle after the search", battle_waits_with_mp(3), 60)

        # The quit question, answered n: the battle again.
        page.tap("Escape")
        game.expect_screen("quit_question.txt")
        page.settle()
        page.tap("n")
        page.await_text("the battle after n", battle_waits_with_mp(3))

        # A flight, a walk into the next battle and attacks until it is won
        # (the clock at noon makes it the same battle every time).
        rows = game.flee_to_the_map()
        check(hero_at(2, 2)(rows) or hero_at(2, 3)(rows), "the flight did not come back to the map")
        page.await_keys("on the map after the flight", KEYS_ON_THE_MAP)
        game.walk_into_a_battle()
        for _ in range(10):
            presents = page.state()["presents"]
            page.tap("Right")
            rows = page.await_text("the battle after an attack", lambda r: victory(r) or (
                page.state()["presents"] > presents + 2 and battle_waits(r)), 60)
            page.settle()
            if victory(page.text()):
                break
        check(victory(page.text()), "ten attacks did not win the battle")
        page.await_keys("on the victory screen", KEYS_ON_A_TEXT_PAGE)
        for _ in range(5):
            page.tap("Enter")
            page.settle()
            if page.frame().mode == MAP_MODE:
                break
        check(hero_on_map(page.text()), "the victory did not come back to the map")
        page.await_keys("on the map after the victory", KEYS_ON_THE_MAP)

        # Help and back, and Escape to the end.
        page.tap("F1")
        game.expect_screen("help_page.txt")
        page.await_keys("on the help page", KEYS_ON_A_TEXT_PAGE)
        page.tap("Enter")
        deadline = time.monotonic() + 10
        while page.frame().mode == 0:
            check(time.monotonic() < deadline, "Enter did not close the help page")
            time.sleep(0.05)
        page.settle()
        if battle_waits(page.text()):
            game.flee_to_the_map()
        page.await_keys("on the map after the help", KEYS_ON_THE_MAP)
        page.hold("Escape", HOLD_SECONDS + 0.3)
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"Escape on the map did not end the game: {state}")
        check(page.keys() == [], f"keys are shown over the end line: {page.labels()}")
        line = page.driver.execute_script("return document.getElementById('ended').innerText")
        check("The game has ended" in line and "Tap to play again" in line,
              f"the end line does not say to tap: {line!r}")

        # A tap anywhere: a new game.
        page.tap_at(200, 600)
        game.expect_screen("new_game_map.txt")
        check(not page.state()["ended"], "the end line stays after the new game began")
        page.await_keys("on the map of the new game", KEYS_ON_THE_MAP)
        check_no_errors(page)
    finally:
        page.close()


def touch_layouts(args, work):
    """Phones and tablets, upright and on their side: the map's keys, a
    battle's and the digit pad, each laid out again at every size; keys
    tapped between turns of the phone are all taken, and a turn during Heal's
    poses draws the frame at once in the new box."""
    page = new_touch_page(args, work, PORTRAIT)
    try:
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check(os.path.getsize(os.path.join(args.web_build, "dusk-keepers.html")) < 350 * 1024,
              "the page is 350 KiB or more")
        sizes = {}
        for expected_keys in [KEYS_ON_THE_MAP, KEYS_IN_A_BATTLE, KEYS_FOR_A_NUMBER]:
            for name, device, smallest_key in DEVICES:
                page.rotate(device)
                page.await_keys(name, expected_keys)
                sizes[name] = check_layout(page, f"{name}, {sorted(expected_keys)}", smallest_key)
                check(page.driver.execute_script(LIT_PIXELS) > 0,
                      f"{name}: the picture was not drawn again")
            if expected_keys is KEYS_ON_THE_MAP:
                # Five steps down, a turn of the phone between each: all five taken.
                page.rotate(PORTRAIT)
                taken = page.driver.execute_script(TIMES)[2]
                for i in range(5):
                    page.tap("Down")
                    page.rotate([LANDSCAPE, PORTRAIT][i % 2])
                page.settle()
                check(page.driver.execute_script(TIMES)[2] == taken + 5,
                      "a key tapped while the phone turned was lost")
                check(hero_at(7, 2)(page.text()), "five taps on Down did not walk five rows down")
                game.map_keys += 5
                page.rotate(PORTRAIT)
                for _ in range(5):
                    game.map_tap("Up")
                game.walk_into_the_first_battle()
            elif expected_keys is KEYS_IN_A_BATTLE:
                page.rotate(PORTRAIT)
                page.tap("Up")
                page.await_text("the magic menu of level 1", magic_menu_of_level_1)
        # A long press and a double tap on the screen: no selection, no menu,
        # no zoom, and both taps of the double tap taken as keys.
        page.driver.execute_script(
            "window.menus = []; window.addEventListener('contextmenu', "
            "(e) => window.menus.push(e.defaultPrevented))")
        k = page.key_box("5")
        for x, y in [((k["left"] + k["right"]) / 2, (k["top"] + k["bottom"]) / 2), (100, 100)]:
            page.touch("touchStart", x, y)
            time.sleep(1.2)
            page.touch("touchEnd")
        taken = page.driver.execute_script(TIMES)[2]
        page.tap("Backspace", "Backspace")
        page.settle()
        pressed = page.driver.execute_script(
            "return {selected: getSelection().toString(), menus: window.menus, "
            "scale: visualViewport.scale, scroll: [scrollX, scrollY]}")
        check(pressed["selected"] == "" and all(pressed["menus"]) and pressed["scale"] == 1 and
              pressed["scroll"] == [0, 0], f"a long press or a double tap acted on the page: {pressed}")
        check(page.driver.execute_script(TIMES)[2] == taken + 2, "a double tap was not two keys")
        check(page.text()[23] == MAGIC_PROMPT,
              "the long press on 5 was not one 5, taken back by Backspace")

        for name, (width, height, key) in sizes.items():
            print(f"{name}: the picture is {width:.0f} x {height:.0f} CSS px, the keys {key:.0f} px")

        # Turns during Heal's poses: each one drawn at once, none ends a pose.
        page.rotate(PORTRAIT)
        page.tap("1", "Enter")
        for device in [LANDSCAPE, PORTRAIT, TABLET, PORTRAIT]:
            page.rotate(device)
            time.sleep(0.3)
            check(page.driver.execute_script(LIT_PIXELS) > 0, "a turn during Heal left the picture black")
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
        check_no_errors(page)
    finally:
        page.close()


def minimise(page):
    page.window = page.driver.get_window_rect()
    page.driver.minimize_window()
    check(page.driver.execute_script("return document.visibilityState") == "hidden",
          "the minimised page is not hidden")


def restore(page):
    page.driver.set_window_rect(**page.window)


def faked_visibility(hidden):
    """The page's visibility told as `hidden`, with its event, keeping the
    focus: as a phone's browser may hide a page."""
    state = ("for (const [name, value] of [['hidden', true], ['visibilityState', 'hidden']])"
             "  Object.defineProperty(document, name, {value, configurable: true});"
             if hidden else "delete document.hidden; delete document.visibilityState;")
    return lambda page: page.driver.execute_script(
        state + "document.dispatchEvent(new Event('visibilitychange'))")


def window_event(kind, name):
    return lambda page: page.driver.execute_script(
        f"window.dispatchEvent(new {kind}('{name}'))")


# The ways a page stops being the player's while a key on it is held, and
# back: minimised for real (which blurs and hides it), and each event of its
# own, as other systems send them alone.
HIDINGS = [
    ("the window was minimised", minimise, restore),
    ("the window lost the focus", window_event("FocusEvent", "blur"),
     window_event("FocusEvent", "focus")),
    ("the page was hidden", faked_visibility(True), faked_visibility(False)),
    ("the page was left", window_event("PageTransitionEvent", "pagehide"),
     window_event("PageTransitionEvent", "pageshow")),
]


def hero_row(rows):
    return next((r for r in range(2, 20) if hero_at(r, 2)(rows)), None)


def at_the_magic_menu_with_digits(game):
    """The first battle's magic menu, with 16 digits typed at its question."""
    game.map_keys = game.page.driver.execute_script(TIMES)[2]  # all of them on the map, each a roll
    game.into_the_first_battle()
    game.page.tap("Up")
    game.page.await_keys("at the magic menu's question", KEYS_FOR_A_NUMBER)
    game.page.tap(*["1"] * 16)
    game.page.await_text("16 digits typed", lambda r: r[23] == MAGIC_PROMPT + " " + "1" * 16)
    game.page.settle()


# The keys on the screen that repeat when held: where each is held, and what
# each of its keys does, counted on the screen.
HELD_KEYS = [
    # A walk down the corridor, well short of its end on row 17 and of the
    # 36th roll.
    ("Down", "on the map", lambda game: None, hero_row),
    # Each Backspace takes back one digit.
    ("Backspace", "at the magic menu's question", at_the_magic_menu_with_digits,
     lambda rows: -sum(c.isdigit() for c in rows[23])),
]


def touch_held_keys(args, work):
    """A desktop page that gets a first touch shows the keys; taps and key
    presses are timed to their frames; a held key ends where the page is
    hidden or loses the focus; a held Down walks down the corridor, a held
    Backspace takes back the digits typed."""
    page = TouchPage("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args.frames,
                     work)
    try:
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check(page.keys() == [], "the desktop shows keys before a touch")
        page.emulate({"width": 844, "height": 390, "deviceScaleFactor": 1, "mobile": False})
        page.device = {"width": 844, "height": 390}
        page.tap_at(400, 200)
        page.await_keys("after the first touch", KEYS_ON_THE_MAP)
        check_layout(page, "the desktop after a touch")

        # Taps and keys, one after the other, each timed from its event to
        # its frame's arrival on the page.
        taps, presses = [], []
        for i in range(12):
            step = "Right" if i % 4 < 2 else "Left"
            before = page.driver.execute_script(TIMES)[1]
            if i % 2 == 0:
                game.map_tap(step)
            else:
                game.map_key("Arrow" + step)
            event_at, presented_at, _ = page.driver.execute_script(TIMES)
            check(presented_at != before and presented_at >= event_at, "no frame after the input")
            (taps if i % 2 == 0 else presses).append(presented_at - event_at)
        for name, times in [("tap", taps), ("key press", presses)]:
            print(f"{name} to frame: min {min(times):.2f} ms, median "
                  f"{statistics.median(times):.2f} ms, max {max(times):.2f} ms")
        check(hero_at(2, 2)(page.text()), "the taps and keys did not end where they began")

        # A key held while the page stops being the player's: the hold ends
        # there, as on lifting the finger, and nothing repeats meanwhile.
        for i, (how, hide, show) in enumerate(HIDINGS):
            step, back = ("Down", 3) if i % 2 == 0 else ("Up", 2)
            taken = page.driver.execute_script(TIMES)[2]
            k = page.key_box(step)
            page.touch("touchStart", (k["left"] + k["right"]) / 2, (k["top"] + k["bottom"]) / 2)
            time.sleep(0.1)
            hide(page)
            time.sleep(1.0)
            show(page)
            # Back, the finger still down: a hold not ended would repeat now.
            time.sleep(0.3)
            page.touch("touchEnd")
            page.settle()
            took = page.driver.execute_script(TIMES)[2] - taken
            check(took == 1, f"{step}, held while {how}, gave {took} keys, not the one press")
            check(hero_at(back, 2)(page.text()), f"{step}, held while {how}, did not take one step")

        # Held: the first key at once, repeats after the delay, until released.
        for label, where, prepare, count in HELD_KEYS:
            prepare(game)
            before = count(page.text())
            taken = page.driver.execute_script(TIMES)[2]
            k = page.key_box(label)
            page.touch("touchStart", (k["left"] + k["right"]) / 2, (k["top"] + k["bottom"]) / 2)
            # 0.7 s: the first key, then some 6 repeats.
            time.sleep(0.7)
            page.touch("touchEnd")
            page.settle()
            took = page.driver.execute_script(TIMES)[2] - taken
            done = count(page.text()) - before
            check(took >= 3 and done == took, f"{label} held {where} for 0.7 s gave {took} keys "
                  f"and did {done}, not several:\n" + "\n".join(page.text()))
            # Released, nothing repeats: the page is as idle as before the touch.
            bt.check_idle(page)
            check(count(page.text()) - before == done, f"{label} repeated after it was released")
            print(f"{label} held {where} for 0.7 s: {took} keys")
        check_no_errors(page)
    finally:
        page.close()


def touch_questions(args, work):
    """Each question shows exactly the keys it takes, each saying what it
    does there; a tap on each sends its key; a key that ends the game at once
    stands apart and goes only when held. Three games: one ended by y at the
    quit question, one by Escape on the map, one by the credits."""
    page = new_touch_page(args, work, PORTRAIT, before_load=bt.CLOCK_AT_NOON)
    try:
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check_question(page, "map")
        # Right, left, down, up and a pass: back where the hero began.
        for label in ["Right", "Left", "Down", "Up", "Space"]:
            check_sends(page, label)
            game.map_keys += 1
            page.settle()
        check(hero_at(2, 2)(page.text()), "the taps on the map did not come back to row 2, column 2")
        check_short_tap_sends_nothing(page, "Escape")
        check(not page.state()["ended"], "a short tap on Escape ended the game")

        check_sends(page, "F1")
        game.expect_screen("help_page.txt")
        check_question(page, "any key")
        # The key that closes the help is the map's next key: a pass.
        check_sends(page, "Enter")
        game.map_keys += 2
        page.settle()
        check(hero_at(2, 2)(page.text()), "the help did not close to the map")
        check_question(page, "map")

        game.walk_into_the_first_battle()
        check_question(page, "battle")
        check_sends(page, "Up")
        page.await_text("the magic menu of level 1", magic_menu_of_level_1)
        check_question(page, "number")
        for label in "1234567890":
            check_sends(page, label)
        page.await_text("ten digits typed", lambda r: r[23] == MAGIC_PROMPT + " 1234567890")
        for _ in range(10):
            check_sends(page, "Backspace")
        page.await_text("the digits taken back", lambda r: r[23] == MAGIC_PROMPT)
        page.tap("1")
        check_sends(page, "Enter")
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
        check_question(page, "battle")

        check_sends(page, "Escape")
        game.expect_screen("quit_question.txt")
        check_question(page, "quit")
        check_short_tap_sends_nothing(page, "Enter")
        check_sends(page, "n")
        page.await_text("the battle after n", battle_waits_with_mp(3))
        page.tap("Escape")
        game.expect_screen("quit_question.txt")
        check_hold_needed(page, "y")
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"y held did not end the game: {state}")

        # The second game: Escape held on the map ends it.
        page.tap_at(200, 600)
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check_question(page, "map")
        check_hold_needed(page, "Escape")
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"Escape held did not end the game: {state}")

        # The third: the credits, held at the quit question; no keys while
        # they roll, and one that goes on at their end. They roll on the
        # page's time of day, which must run again.
        page.driver.execute_script("window.Date = Object.getPrototypeOf(window.Date)")
        page.tap_at(200, 600)
        game = TouchGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        game.walk_into_the_first_battle()
        page.tap("Escape")
        game.expect_screen("quit_question.txt")
        check_hold_needed(page, "Enter")
        page.await_keys("while the credits roll", set())
        game.expect_screen("credits_end.txt", timeout=60)
        check_question(page, "any key")
        check_sends(page, "Enter")
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"the credits did not end the game: {state}")
        check_no_errors(page)
    finally:
        page.close()


def touch_listened_play(args, work):
    """A game by taps on a portrait phone, one key at a time, with what a
    screen reader finds looked at at every rest (browser_test.py's
    listened_play): map steps, the help page, a battle with magic typed, the
    quit question answered n, flights; and the look's control tapped."""
    page = new_touch_page(args, work, PORTRAIT, before_load=bt.CLOCK_AT_NOON)
    try:
        page.settle()
        listener = bt.Listener(page)

        def tap(label):
            page.await_keys(f"the key {label}", page.labels() | {label})
            return listener.press(SENDS.get(label, label), lambda: page.tap(label))

        for label in ["Right", "Up", "F1", "Enter"]:
            rows = tap(label)
        listener.check_unseen()
        for i in range(FIRST_BATTLE_ROLL + 2):
            rows = tap("Left" if i % 2 == 0 else "Right")
            if battle_waits(rows):
                break
        check(battle_waits(rows), "no battle by the 36th roll")
        for label in ["Up", "2", "Backspace", "1", "Enter", "Escape", "n"]:
            rows = tap(label)
        check(battle_waits_with_mp(3)(rows), "Heal typed by taps did not spend 2 MP")
        for _ in range(20):
            rows = tap("Down")
            if page.frame().mode == MAP_MODE and hero_on_map(rows):
                break
        check(hero_on_map(rows), "the flights did not come back to the map")

        # The look's control, tapped: the map in the high-contrast look, as
        # the desktop build shows it, and back.
        for high in [True, False]:
            control = page.driver.execute_script(bt.CONTRAST_CONTROL)
            bt.toggled(page, lambda: page.tap_at((control["left"] + control["right"]) / 2,
                                                 (control["top"] + control["bottom"]) / 2))
            check(page.frame().ppm() == bt.desktop_frame(page.frames_tool, work, listener.keys, high),
                  f"a tap on the look's control did not show the desktop build's map "
                  f"({'high contrast' if high else 'plain'})")
        listener.check_against_the_desktop()
        check_no_errors(page)
    finally:
        page.close()


def check_no_errors(page):
    errors = [e for e in page.driver.get_log("browser") if e.get("level") == "SEVERE"]
    check(not errors, f"the page reported errors: {errors}")


CASES = {f.__name__: f for f in [touch_play, touch_layouts, touch_held_keys, touch_questions,
                                  touch_listened_play]}

if __name__ == "__main__":
    bt.CASES = CASES
    sys.exit(bt.main())
