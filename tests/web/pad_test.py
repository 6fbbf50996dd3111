#!/usr/bin/env python3
"""The game's page played with a game pad: headless Chromium has none, so
each page gets a scripted one before its own script runs (navigator.getGamepads
answers with the test's pads, and connecting one fires gamepadconnected),
whose buttons and stick the test sets. The picture is read back as
browser_test.py reads it.

    pad_test.py CASE --web-build DIR --frames dusk-web-frames --expected DIR

CASE is one of pad_play, pad_on_a_phone, pad_idle. Exit code 0 passed, 1
failed, 77 skipped (Chromium is not installed)."""
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
import touch_test as tt  # noqa: E402
from browser_test import check  # noqa: E402
from screen_predicates import (MAGIC_PROMPT, MAP_MODE, battle_waits,  # noqa: E402
                               battle_waits_with_mp, hero_at, hero_on_map,
                               magic_menu_of_level_1, victory)

# The buttons of the standard layout, by their index in Gamepad.buttons.
A, B, X, Y, BACK, START, UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3, 8, 9, 12, 13, 14, 15
STEP_BUTTONS = {"Up": UP, "Down": DOWN, "Left": LEFT, "Right": RIGHT}

# Before the page's own script: the test's pads in place of the browser's.
# testPads.connect() plugs one in (announced by its event, or not, as after a
# reload where the pad was there before the page); set() and stick() move
# its buttons and stick and note when (the page's clock) in testPads.setAt.
SCRIPTED_PADS = """
(() => {
  const slots = [];
  Object.defineProperty(navigator, "getGamepads", {configurable: true, value: () => slots.slice()});
  function announce(name, pad) {
    const event = new Event(name);
    Object.defineProperty(event, "gamepad", {value: pad});
    window.dispatchEvent(event);
  }
  window.testPads = {
    setAt: null,
    connect(index, mapping = "standard", announced = true) {
      slots[index] = {index, id: "Test pad " + index, mapping, connected: true,
                      timestamp: performance.now(), axes: [0, 0, 0, 0],
                      buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
      if (announced) announce("gamepadconnected", slots[index]);
    },
    disconnect(index) {
      const pad = slots[index];
      pad.connected = false;
      slots[index] = null;
      announce("gamepaddisconnected", pad);
    },
    set(index, button, down) {
      const b = slots[index].buttons[button];
      b.pressed = b.touched = down;
      b.value = down ? 1 : 0;
      slots[index].timestamp = this.setAt = performance.now();
      return this.setAt;
    },
    stick(index, x, y) {
      slots[index].axes[0] = x;
      slots[index].axes[1] = y;
      slots[index].timestamp = this.setAt = performance.now();
      return this.setAt;
    },
  };
})();
"""
# The same, with pad 0 already connected when the page loads, unannounced.
PAD_AT_LOAD = SCRIPTED_PADS + "testPads.connect(0, 'standard', false);"
# Notes in duskPadsAskedEarly whether the page listened for the pads or read
# them before its first picture was put: the browser's start of its own
# reading of the pads would hold the picture back. After the scripted pads.
PADS_AFTER_THE_FIRST_PICTURE = """
(() => {
  let put = false;
  window.duskPadsAskedEarly = false;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === "screen") put = true;
    return putImageData.apply(this, args);
  };
  const listen = window.addEventListener;
  window.addEventListener = function (name, ...rest) {
    if (name.startsWith("gamepad") && !put) window.duskPadsAskedEarly = true;
    return listen.call(this, name, ...rest);
  };
  const read = navigator.getGamepads;
  Object.defineProperty(navigator, "getGamepads", {configurable: true, value: () => {
    if (!put) window.duskPadsAskedEarly = true;
    return read.call(navigator);
  }});
})();
"""
# The timers and animation frames asked for, apart; the test's own go
# through duskUncounted.
COUNT_BY_KIND = """
(() => {
  const counts = window.duskAsked = {setTimeout: 0, setInterval: 0, requestAnimationFrame: 0};
  window.duskUncounted = {};
  for (const name of Object.keys(counts)) {
    const original = window.duskUncounted[name] = window[name].bind(window);
    window[name] = function (...args) { counts[name] += 1; return original(...args); };
  }
})();
"""
# What the pad's input costs: the animation frames and timers asked for, the
# waits of the host begun, the frames shown, the key events queued.
COSTS = """
const a = window.duskAsked, s = window.duskKeepers;
return {frames: a.requestAnimationFrame, timers: a.setTimeout + a.setInterval, sleeps: s.sleeps,
        presents: s.presents};
"""
QUEUED_AT = "return window.duskKeepers.inputAt"


class PadPage(tt.TouchPage):
    def pads(self, script, *args):
        return self.driver.execute_script("return testPads." + script, *args)

    def await_queued(self, before, what):
        """Waits until the page has read the pad since `before` (its last
        queued input's time): a change it did not read would not count."""
        deadline = time.monotonic() + 5
        while self.driver.execute_script(QUEUED_AT) == before:
            check(time.monotonic() < deadline, f"the page did not read the pad after {what}")
            time.sleep(0.005)

    def hold_button(self, button, pad=0):
        """The button down, until the page has read it; when it went down
        (the page's clock) in pressed_at."""
        before = self.driver.execute_script(QUEUED_AT)
        self.pressed_at = self.pads("set(arguments[0], arguments[1], true)", pad, button)
        self.await_queued(before, f"button {button} went down")

    def release_button(self, button, pad=0):
        before = self.driver.execute_script(QUEUED_AT)
        self.pads("set(arguments[0], arguments[1], false)", pad, button)
        self.await_queued(before, f"button {button} went up")

    def button(self, *buttons, pad=0):
        """Each button pressed and let go, each state read by the page."""
        for b in buttons:
            self.hold_button(b, pad)
            self.release_button(b, pad)

    def stick(self, x, y, pad=0):
        before = self.driver.execute_script(QUEUED_AT)
        self.pads("stick(arguments[0], arguments[1], arguments[2])", pad, x, y)
        self.await_queued(before, f"the stick went to {x}, {y}")

    def costs(self):
        return self.driver.execute_script(COSTS)


class PadGame(tt.TouchGame):
    """The touch game's walks, with the pad's buttons."""
    LEFT, RIGHT, DOWN = LEFT, RIGHT, DOWN  # the module's buttons of those names
    PRESSED_BY = "button"

    def press(self, *buttons):
        self.page.button(*buttons)

    def map_button(self, button):
        """One button on the map, and the step it shows."""
        self.map_step_by(lambda: self.page.button(button), f"button {button}")


def new_pad_page(args, work, before_load, device=None):
    page = PadPage("file://" + os.path.join(args.web_build, "dusk-keepers.html"), args.frames,
                   work, before_load=[COUNT_BY_KIND] + before_load, device=device)
    page.device = device
    return page


def type_by_pad(page, digits):
    """A number typed with the D-pad: Up turns the last digit up (an empty
    answer counts as 0), Right adds a 0."""
    for i, digit in enumerate(digits):
        if i > 0:
            page.button(RIGHT)
        page.button(*[UP] * int(digit))


# ---- The cases ----

def pad_play(args, work):
    """A whole game by pad alone on a desktop page, the pad connected before
    the page loaded (found without its event, as after a reload, and only
    once the first picture is shown): steps on
    the map by D-pad and stick, a held direction's repeats, help by Start,
    the first battle with Heal and a search for new arts typed by pad, its
    quit question (Back) answered n (Y), a flight, the next battle won by
    attacks, B on the map to the end line, A for a new game and its quit
    question answered y (X). Pad presses and key presses are timed to their
    frames."""
    page = new_pad_page(args, work, [bt.CLOCK_AT_NOON, PAD_AT_LOAD, PADS_AFTER_THE_FIRST_PICTURE])
    try:
        game = PadGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check(page.keys() == [], "a desktop without touch shows keys on the screen")
        check(page.driver.execute_script("return window.duskPadsAskedEarly") is False,
              "the page asked for the pads before its first picture")

        # A step right, then a bump into the wall above: the hero stays put.
        game.map_button(RIGHT)
        game.expect_screen("after_right_arrow.txt")
        game.map_button(UP)
        game.expect_screen("after_right_arrow.txt")
        # The stick: a step left past its dead zone, and back right.
        for x, column in [(-0.9, 2), (0.8, 3)]:
            before = page.state()["presents"]
            page.stick(x, 0.05)
            page.stick(0, 0)
            game.map_keys += 1
            page.settle()
            check(page.state()["presents"] > before and hero_at(2, column)(page.text()),
                  f"the stick at {x} did not step to column {column}")
        # Pad presses and key presses one after the other, each timed from
        # the button's change (the pad is read at the next animation frame)
        # or the key's event to its frame's arrival on the page.
        buttons, presses = [], []
        for i in range(8):
            step = "Right" if i % 4 < 2 else "Left"
            if i % 2 == 0:
                game.map_button(STEP_BUTTONS[step])
                presented_at = page.driver.execute_script(tt.TIMES)[1]
                buttons.append(presented_at - page.pressed_at)
            else:
                game.map_key("Arrow" + step)
                event_at, presented_at, _ = page.driver.execute_script(tt.TIMES)
                presses.append(presented_at - event_at)
        for name, times in [("pad button", buttons), ("key press", presses)]:
            print(f"{name} to frame: min {min(times):.2f} ms, median "
                  f"{statistics.median(times):.2f} ms, max {max(times):.2f} ms")
        check(hero_at(2, 3)(page.text()), "the pad's and the keys' steps did not end at column 3")

        # Down held: a step at once, repeats after the delay, none after the release.
        page.hold_button(DOWN)
        time.sleep(0.65)
        page.release_button(DOWN)
        page.settle()
        row = next((r for r in range(2, 18) if hero_at(r, 3)(page.text())), None)
        check(row is not None and row >= 4, f"Down held for 0.65 s walked to row {row}, not on")
        time.sleep(0.5)
        check(hero_at(row, 3)(page.text()), "Down repeated after it was let go")
        game.map_keys += row - 2
        for _ in range(row - 2):
            page.button(UP)
        game.map_keys += row - 2
        page.settle()
        check(hero_at(2, 3)(page.text()), "Up did not walk back to row 2")

        # Start: the help page; A closes it (and passes a turn on the map).
        page.button(START)
        game.expect_screen("help_page.txt")
        page.button(A)
        game.map_keys += 2
        page.settle()
        if battle_waits(page.text()):
            game.flee_to_the_map()

        game.walk_into_the_first_battle()
        # Magic by Up, Heal's number typed by pad: 2 MP spent.
        page.button(UP)
        page.await_text("the magic menu of level 1", magic_menu_of_level_1)
        type_by_pad(page, "1")
        page.await_text("the 1 typed by pad", lambda r: r[23] == MAGIC_PROMPT + " 1")
        page.button(A)
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)
        # The arts menu: 0 looks for new arts, whose guess 3 is typed too.
        page.button(LEFT)
        page.await_text("the arts menu's question",
                        lambda r: r[20].startswith("║or press (0) to find new arts?"))
        page.button(RIGHT)
        page.await_text("the 0 typed by pad", lambda r: "arts? 0" in r[20])
        page.button(A)
        page.await_text("the search for new arts", lambda r: "Please enter numbers 0-5?" in r[21])
        type_by_pad(page, "3")
        page.await_text("the 3 typed by pad", lambda r: "0-5? 3" in r[21])
        page.button(A)
        page.await_text("the battle after the search", battle_waits_with_mp(3), 60)

        # The quit question by Back and its n by Y, a flight.
        page.button(BACK)
        game.expect_screen("quit_question.txt")
        page.settle()
        page.button(Y)
        page.await_text("the battle after n", battle_waits_with_mp(3))
        rows = game.flee_to_the_map()
        check(hero_at(2, 2)(rows) or hero_at(2, 3)(rows), "the flight did not come back to the map")

        # The next battle, attacked until it is won (the clock at noon makes
        # it the same battle every time), and A through the victory's pages.
        game.walk_into_a_battle()
        for _ in range(10):
            presents = page.state()["presents"]
            page.button(RIGHT)
            page.await_text("the battle after an attack", lambda r: victory(r) or (
                page.state()["presents"] > presents + 2 and battle_waits(r)), 60)
            page.settle()
            if victory(page.text()):
                break
        check(victory(page.text()), "ten attacks did not win the battle")
        for _ in range(5):
            page.button(A)
            page.settle()
            if page.frame().mode == MAP_MODE:
                break
        check(hero_on_map(page.text()), "the victory did not come back to the map")

        # B on the map ends the game; A starts the next.
        page.button(B)
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"B on the map did not end the game: {state}")
        page.button(A)
        game = PadGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        check(not page.state()["ended"], "A at the end line did not start a new game")

        # The quit question answered y by X.
        game.walk_into_the_first_battle()
        page.button(B)
        game.expect_screen("quit_question.txt")
        page.settle()
        page.button(X)
        page.settle()
        state = page.state()
        check(state["ended"] and state["exitCode"] == 0, f"X at the quit question did not end the "
              f"game: {state}")
        tt.check_no_errors(page)
    finally:
        page.close()


def pad_on_a_phone(args, work):
    """A phone's page shows its keys until a pad connected after the load
    is used: then the keys hide and the picture has the whole screen, and the
    next touch brings them back; a pad gone mid-battle leaves the touch keys
    and the battle as they were."""
    page = new_pad_page(args, work, [bt.CLOCK_AT_NOON, SCRIPTED_PADS], device=tt.PORTRAIT)
    try:
        game = PadGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        page.await_keys("on the map", tt.KEYS_ON_THE_MAP)
        page.pads("connect(0)")
        page.settle()
        check(page.labels() == tt.KEYS_ON_THE_MAP, "a pad connected, not yet used, hid the keys")

        game.map_button(RIGHT)
        game.expect_screen("after_right_arrow.txt")
        page.await_keys("with the pad in use", set())
        width, height = page.device["width"], page.device["height"]
        deadline = time.monotonic() + 5
        while True:
            layout = page.layout()
            if [layout["left"], layout["top"], layout["right"], layout["bottom"]] == \
                    [0, 0, width, height] and layout["pixels"] == [width * 3, height * 3]:
                break
            check(time.monotonic() < deadline, f"the picture does not have the whole screen "
                  f"while the pad is in use: {layout}")
            time.sleep(0.05)
        check(page.driver.execute_script(tt.LIT_PIXELS) > 0, "the picture was not drawn again")

        # A touch on the picture: the keys again, laid out as before, and no key sent.
        sent = page.sent()
        page.tap_at(200, 200)
        page.await_keys("at the next touch", tt.KEYS_ON_THE_MAP)
        tt.check_layout(page, "the keys back after the pad")
        page.settle()
        check(page.sent() == sent, f"the touch that brought the keys back sent {page.sent()[1]!r}")
        game.map_tap("Left")
        check(hero_at(2, 2)(page.text()), "a tap on Left after the pad did not step left")

        # Into the battle by pad (the keys hide again), the magic menu by touch.
        game.walk_into_the_first_battle()
        page.await_keys("in the battle with the pad in use", set())
        page.tap_at(200, 200)
        page.await_keys("in the battle at the next touch", tt.KEYS_IN_A_BATTLE)
        page.tap("Up")
        page.await_text("the magic menu of level 1", magic_menu_of_level_1)
        page.await_keys("at the magic menu's question", tt.KEYS_FOR_A_NUMBER)
        # Typed by pad, sent by touch: both go into the one answer.
        type_by_pad(page, "1")
        page.await_keys("with the pad typing the number", set())
        page.await_text("the 1 typed by pad", lambda r: r[23] == MAGIC_PROMPT + " 1")
        page.tap_at(200, 200)
        page.await_keys("at the number's next touch", tt.KEYS_FOR_A_NUMBER)
        page.tap("Enter")
        page.await_text("the battle with MP 3 after Heal", battle_waits_with_mp(3), 60)

        # The pad goes while Left is held: no arts menu repeats, nothing lost.
        page.hold_button(LEFT)
        page.await_text("the arts menu's question",
                        lambda r: r[20].startswith("║or press (0) to find new arts?"))
        page.pads("disconnect(0)")
        time.sleep(0.8)
        page.settle()
        typed = page.text()[20].split("arts?", 1)[1]
        check(not any(c.isdigit() for c in typed),
              f"the pad gone while Left was held typed into the arts menu: {page.text()[20]!r}")
        page.tap_at(200, 200)
        page.await_keys("at the arts menu's question", tt.KEYS_FOR_A_NUMBER)
        page.tap("0", "Enter")
        page.await_text("the search for new arts", lambda r: "Please enter numbers 0-5?" in r[21])
        # Another pad arrives and answers.
        page.pads("connect(1)")
        page.button(UP, UP, UP, A, pad=1)
        page.await_text("the battle after the search", battle_waits_with_mp(3), 60)
        page.await_keys("with the second pad in use", set())
        tt.check_no_errors(page)
    finally:
        page.close()


def idle_costs(page, seconds):
    """The page's costs over `seconds`, from a page at rest."""
    page.settle()
    before = page.costs()
    time.sleep(seconds)
    after = page.costs()
    return {k: after[k] - before[k] for k in before}


def pad_idle(args, work, seconds=3):
    """At the map's key wait: with no pad, and with a pad of another layout
    than the standard one, the page asks for no timer and no animation frame;
    with a standard pad connected but untouched it reads it once a frame and
    never wakes the game; a stick moved inside its dead zone wakes the game's
    wait at each read and gives no key; the pad gone, or the page out of
    focus, the frames stop."""
    page = new_pad_page(args, work, [SCRIPTED_PADS])
    try:
        game = PadGame(page, args.expected)
        game.expect_screen("new_game_map.txt")
        page.await_start_up()
        figures = []
        for what, act, expect_frames in [
                ("no pad", lambda: None, False),
                ("a pad of another layout", lambda: page.pads("connect(3, '')"), False),
                ("a pad connected, untouched", lambda: page.pads("connect(0)"), True)]:
            act()
            costs = idle_costs(page, seconds)
            figures.append((what, costs))
            check(costs["timers"] == 0 and costs["sleeps"] == 0 and costs["presents"] == 0,
                  f"{what}: the page did work at the map's key wait: {costs}")
            if expect_frames:
                check(0 < costs["frames"] <= seconds * 62, f"{what}: {costs['frames']} animation "
                      f"frames in {seconds} s, not one a refresh")
            else:
                check(costs["frames"] == 0, f"{what}: the page asked for {costs['frames']} "
                      f"animation frames")

        # The thumb on the stick, inside its dead zone, moving it a little at
        # every frame: each read wakes the game's wait, which takes no step.
        page.driver.execute_script("""
            let i = 0;
            window.jiggling = true;
            const jiggle = () => {
              testPads.stick(0, (i++ % 2) ? 0.2 : 0.1, 0);
              if (window.jiggling) duskUncounted.requestAnimationFrame(jiggle);
            };
            jiggle();""")
        time.sleep(0.2)
        before = page.costs()
        time.sleep(seconds)
        after = page.costs()
        page.driver.execute_script("window.jiggling = false; testPads.stick(0, 0, 0)")
        costs = {k: after[k] - before[k] for k in before}
        figures.append(("a stick moving inside its dead zone", costs))
        check(costs["presents"] == 0 and hero_at(2, 2)(page.text()),
              f"a stick inside its dead zone moved the hero or showed frames: {costs}")
        check(0 < costs["sleeps"] <= seconds * 62, f"the stick's moves woke the game's wait "
              f"{costs['sleeps']} times in {seconds} s, not at most once a frame")

        # Out of focus the pad is not read; back, it is again.
        page.driver.execute_script("window.dispatchEvent(new FocusEvent('blur'))")
        costs = idle_costs(page, 1)
        check(costs["frames"] <= 1, f"the page read the pad {costs['frames']} times out of focus")
        page.driver.execute_script("window.dispatchEvent(new FocusEvent('focus'))")
        game.map_button(RIGHT)
        check(hero_at(2, 3)(page.text()), "the pad did not step right once the focus was back")

        # The pad gone while Down is held: one step, no repeats, no frames.
        page.hold_button(DOWN)
        page.pads("disconnect(0)")
        page.pads("disconnect(3)")
        page.settle()
        row = next((r for r in range(2, 18) if hero_at(r, 3)(page.text())), None)
        check(row is not None and row >= 3, "Down held did not step down")
        time.sleep(0.8)
        costs = idle_costs(page, seconds)
        check(hero_at(row, 3)(page.text()), "the pad gone while Down was held walked on")
        check(costs == {"frames": 0, "timers": 0, "sleeps": 0, "presents": 0},
              f"the pads gone, the page still did work: {costs}")
        for what, costs in figures:
            print(f"{what}, {seconds} s at the map: {costs['frames']} animation frames, "
                  f"{costs['timers']} timers, {costs['sleeps']} waits of the game woken, "
                  f"{costs['presents']} frames shown")
        tt.check_no_errors(page)
    finally:
        page.close()


CASES = {f.__name__: f for f in [pad_play, pad_on_a_phone, pad_idle]}

if __name__ == "__main__":
    bt.CASES = CASES
    sys.exit(bt.main())
