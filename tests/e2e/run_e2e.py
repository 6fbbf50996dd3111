#!/usr/bin/env python3
"""The end-to-end scenarios: the real program in a real window on a virtual X
server, driven with real key presses and read back from screenshots.

    run_e2e.py SCENARIO GAME SCREEN_TOOL EXPECTED_DIR

One function per scenario, registered by name with @scenario; ctest runs each
one as e2e.NAME (tests/e2e/CMakeLists.txt). Exit code 0 passed, 1 failed, 77
skipped (Xvfb, xdotool or ImageMagick's import is not installed). The helpers
that start, press, read and wait are in window_driver.py.
"""

import contextlib
import os
import re
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy of the driver left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_predicates import (FIRST_BATTLE_ROLL, WON_TEXT, arts_menu_with,  # noqa: E402
                               attack_over, battle_waits, battle_waits_with_mp,
                               battle_waits_with_new_game_box, box_value, hero_at, key_groups,
                               magic_menu_of_level_1, strike_plays, text_at)
from window_driver import (WINDOW_TITLE, Failure, Session, read_ppm, require_tools,  # noqa: E402
                           run_scenario)

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def game_at_the_map(session):
    """A new game, started from its own directory, showing its first map."""
    game = session.start_game()
    game.expect_screen("new_game_map.txt", 10)
    return game


@contextlib.contextmanager
def desktop_of(session, size):
    """A session of its own on an X screen of `size` ("WxH"), whose games'
    output is reported when a check fails inside it."""
    with Session(session.program, session.screen_tool, session.expected_dir,
                 f"{size}x24") as desktop:
        try:
            yield desktop
        except Failure:
            desktop.report()
            raise


def check(holds, failure):
    if not holds:
        raise Failure(failure)


# ---- Battles on the way ----

class Flight:
    """Flees with the down arrow from every battle that comes in the way. A
    battle screen is fled once; if it still stands 5 s later, or has changed,
    a new battle has begun (flight makes a roll at once) and it is fled too."""

    def __init__(self, game):
        self.game = game
        self.battles = 0
        self.fled_from = None
        self.fled_at = 0.0

    def flee(self, shot):
        self.fled_from = shot.fingerprint()
        self.fled_at = time.monotonic()
        self.battles += 1
        self.game.press("Down")

    def flee_if_a_new_battle(self, shot):
        if battle_waits(shot) and (shot.fingerprint() != self.fled_from or
                                   time.monotonic() >= self.fled_at + 5):
            self.flee(shot)

    def await_shot(self, seconds, check):
        """Like Game.await_shot, fleeing from every battle that comes first."""
        return self.game.await_shot(seconds, check, between=self.flee_if_a_new_battle)

    def step(self, key, row, column):
        """Presses a map key and waits until the hero stands at `row`, `column`."""
        self.game.press(key)
        check(self.await_shot(60, hero_at(row, column)),
              f"the hero did not reach row {row}, column {column} after {key}")


def into_the_first_battle(game, arrived=battle_waits):
    """The map's rolls before the first battle are the same in every run: keys
    that move nothing pass turns, and the 36th roll starts a battle. They are
    sent in groups that the game's 16-key buffer takes whole even when the game
    is slow to draw. Returns the first shot for which arrived(shot) holds."""
    for group in key_groups(FIRST_BATTLE_ROLL, 12):
        game.press(*["x"] * group)
        time.sleep(1)
    shot = game.await_shot(30, arrived)
    if shot:
        return shot
    # A key lost on the way (a full buffer drops it) or a first battle that
    # comes late brings us here: the next keys go one at a time, and the
    # warning tells how many it took.
    for extra in range(1, 11):
        game.press("x")
        shot = game.await_shot(2, arrived)
        if shot:
            print(f"WARNING: the first battle began only after {FIRST_BATTLE_ROLL + extra} keys")
            return shot
    raise Failure("no battle began after the first 36 rolls")


def into_a_battle(game):
    """From the map, keys that move nothing until a roll starts a battle. One
    each half second: a key still unread when a battle begins only has the
    battle drawn again."""
    for _ in range(200):
        game.press("x")
        shot = game.await_shot(0.5, battle_waits)
        if shot:
            return shot
    raise Failure("no battle began in 200 rolls")


# ---- The scenarios ----

@scenario
def new_game_map(session):
    game_at_the_map(session)


@scenario
def right_arrow_moves(session):
    game = game_at_the_map(session)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


@scenario
def escape_ends(session):
    game = game_at_the_map(session)
    # The game ends on the key-down, so the key-up may find no window.
    game.press("Escape")
    game.expect_exit(10, "Escape")


@scenario
def window_close_ends(session):
    game = game_at_the_map(session)
    game.close_window()
    game.expect_exit(10, "the window was closed")


@scenario
def sigterm_ends(session):
    game = game_at_the_map(session)
    game.send_signal(signal.SIGTERM)
    game.expect_exit(5, "SIGTERM")


@scenario
def sigint_ends(session):
    game = game_at_the_map(session)
    game.send_signal(signal.SIGINT)
    game.expect_exit(5, "SIGINT")


@scenario
def sighup_ends(session):
    # The terminal the game was started from is closed: the same quit.
    game = game_at_the_map(session)
    game.send_signal(signal.SIGHUP)
    game.expect_exit(5, "SIGHUP")


def stop_with_the_server_stopped(session, game, number, what):
    """Stops the X server, sends the signal and expects the game's end
    within a second (plus the time a busy machine takes to run it at all)."""
    server = session.display_process()
    server.send_signal(signal.SIGSTOP)
    try:
        started = time.monotonic()
        game.send_signal(number)
        game.expect_exit(5, f"{signal.Signals(number).name} {what} with the X server stopped")
        took = time.monotonic() - started
        check(took < 1.5, f"the game took {took:.2f} s to end, not about a second at most")
    finally:
        server.send_signal(signal.SIGCONT)


@scenario
def sigterm_ends_with_the_server_stopped(session):
    # The game waits for a key on the map; the wake-up its signal handler
    # sends could reach it only through the stopped server.
    game = game_at_the_map(session)
    stop_with_the_server_stopped(session, game, signal.SIGTERM, "at the map")


@scenario
def sigint_ends_an_animation_with_the_server_stopped(session):
    # A strike is being drawn: the game is inside a present, or about to be.
    game = game_at_the_map(session)
    into_the_first_battle(game)
    game.press("Right")
    check(game.await_shot(20, strike_plays), "the right arrow did not start the attack")
    stop_with_the_server_stopped(session, game, signal.SIGINT, "in a strike")


@scenario
def help_page(session):
    game = game_at_the_map(session)
    game.press("F1")
    game.expect_screen("help_page.txt", 0)
    game.press("Right")  # closes the page, and the map takes it as its next key
    game.expect_screen("after_right_arrow.txt", 10)
    game.press("Escape")
    game.expect_exit(5, "Escape on the map")


@scenario
def quit_yes(session):
    game = game_at_the_map(session)
    into_the_first_battle(game)
    game.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    game.press("y")
    game.expect_exit(5, "y at the quit question")


@scenario
def quit_credits(session):
    game = game_at_the_map(session)
    into_the_first_battle(game)
    game.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    game.press("Y")
    game.expect_screen("credits_end.txt", 13)
    time.sleep(1)  # past the last frame's tenth of a second, into the closing wait
    shot = game.take_shot()
    check(shot and shot.shows(game.expected("credits_end.txt"), 13), "the credits did not stay")
    game.press("space")
    game.expect_exit(5, "a key after the credits")


@scenario
def walk_to_the_end(session):
    game = game_at_the_map(session)
    flight = Flight(game)
    # Down the west room to the door, through it and the one-way door at
    # column 32, along row 12 to the exit at column 65.
    row, column = 2, 2
    while row < 12:
        row += 1
        flight.step("Down", row, column)
    while column < 64:
        column += 1
        flight.step("Right", row, column)
    game.press("Right")
    if not flight.await_shot(60, lambda shot: shot.shows(game.expected("credits_end.txt"), 13)):
        game.show_difference("credits_end.txt", 13)
        raise Failure("no credits after the exit")
    print(f"fled from {flight.battles} battles on the way")
    # The last frame shows the final picture for a tenth of a second before
    # the closing wait begins; a key inside that tenth belongs to the roll.
    time.sleep(1)
    game.press("Return")
    game.expect_exit(5, "a key after the credits")


def flee_back_to_the_map(flight, shot):
    """The down arrow in the battle of `shot`: the map comes back, after any
    battle that the flight's own roll starts has been fled as well."""
    flight.flee(shot)
    check(flight.await_shot(30, hero_at(2, 2)), "the map did not come back after the down arrow")
    print(f"the map is back after fleeing from {flight.battles} battles")


@scenario
def battle(session):
    game = game_at_the_map(session)
    flight = Flight(game)
    # The first battle, which the map's fixed rolls bring, so that the test
    # waits for no random one: both boxes on rows 19 to 23 with the new game's
    # values, row 24 blank.
    into_the_first_battle(game)
    shot = game.await_shot(10, battle_waits_with_new_game_box)
    check(shot, "the first battle does not show the new game's box")

    enemy_before = box_value(shot, 30, "HP")
    check(enemy_before is not None, "no enemy hit points in the battle")
    started = time.monotonic()
    game.press("Right")
    check(game.await_shot(20, strike_plays), "the right arrow did not start the attack")
    shot = game.await_shot(90, attack_over)
    check(shot, "the attack did not end in the battle or its victory")
    print(f"the attack took {time.monotonic() - started:.0f} s; "
          f"the enemy had {enemy_before} hit points")
    if battle_waits(shot):
        enemy_after = box_value(shot, 30, "HP")
        hit = enemy_before - enemy_after
        check(enemy_after > 0 and 1 <= hit <= 6,
              f"the enemy went from {enemy_before} to {enemy_after} hit points, not 1 to 6 fewer")
        check(shot.at(13, 21, 1, "║MP 5  ║") and shot.at(13, 22, 1, "║TP 5  ║"),
              "the attack changed MP or TP")
        print(f"the attack did {hit} damage and the enemy struck back: {shot.row(13, 20)}")
        # Flight from the battle the attack left standing.
        flee_back_to_the_map(flight, shot)
        return
    check(enemy_before <= 6, f"an attack of at most 6 beat an enemy of {enemy_before}")
    check(shot.row(13, 1) == WON_TEXT, "the victory screen's first row")
    found = re.fullmatch(r" ([0-9]+) \*Gold was won\*", shot.row(13, 3))
    check(found, "no gold won on row 3")
    gold = int(found.group(1))
    check(10 <= gold <= 24, f"{gold} gold won, not 10 to 24")
    check(shot.row(13, 4) == f"    *You now have {gold} gold*", "row 4 does not sum up the gold")
    found = re.fullmatch(r" ([2-9])  \*Exp\. was won\*", shot.row(13, 6))
    check(found, "no 2 to 9 Exp. won on row 6")
    exp = int(found.group(1))
    check(shot.row(13, 7) == f"    *You have {exp} Exp.*", "row 7 does not sum up the Exp.")
    check(shot.row(13, 8) == f" {10 - exp} *Is needed to reach the next level*",
          "row 8 does not count down to the next level")
    game.press("x")  # leaves the victory screen; the map then takes it as a key that moves nothing
    shot = flight.await_shot(30, hero_at(2, 2))
    check(shot, "the map did not come back after the victory")
    check(shot.at(10, 7, 68, f"Gold {gold} ") and shot.at(10, 13, 68, f"Ex {exp} ") and
          shot.at(10, 14, 68, f"Next L {10 - exp} "),
          f"the status panel does not show the {gold} gold and {exp} Exp. won")
    print(f"the attack won the battle: {gold} gold and {exp} Exp.")
    # Flight needs a battle still standing: the next one that comes (its
    # rolls follow the clock, so how many keys it takes varies).
    flee_back_to_the_map(flight, into_a_battle(game))


@scenario
def magic_and_arts(session):
    game = game_at_the_map(session)
    into_the_first_battle(game)
    game.press("Up")
    check(game.await_shot(20, magic_menu_of_level_1),
          "the up arrow did not open the magic menu of level 1")
    started = time.monotonic()
    game.press("1", "Return")
    # Heal's four poses take 5 s; then the battle again, 2 MP spent.
    shot = game.await_shot(60, battle_waits_with_mp(3))
    check(shot, "no MP 3 after Heal")
    took = time.monotonic() - started
    check(took >= 4, f"Heal took {took:.1f} s, not its 5 s of poses")
    check(shot.at(13, 20, 1, "║HP 10 ║"), "Heal at full hit points changed them")

    game.press("Left")
    check(game.await_shot(20, arts_menu_with("2) ??????Combo  ")),
          "the left arrow did not open the arts menu")
    game.press("0", "Return")
    check(game.await_shot(20, text_at(22, 1, "║Please enter numbers 0-5?          ║")),
          "0 did not ask for new arts")
    game.press("2", "5", "3", "Return")
    # The message stands for one second only.
    check(game.await_shot(5, text_at(12, 10, "*New Art was found*")),
          "253 did not find the new art")
    check(game.await_shot(30, battle_waits_with_mp(3)), "no battle after the new art")
    game.press("Left")
    check(game.await_shot(20, arts_menu_with("2) PP.KK. Combo ")),
          "the arts menu does not offer the new art")


# The hooded enemy's red, which on black nearly vanishes for low vision.
HOODED_RED = (0xAA, 0x00, 0x00)


def window_colours(shot):
    """The colours of the window's pixels in `shot`."""
    width, _height, rgb = read_ppm(shot.path)
    x0, y0, w, h = shot.area
    colours = set()
    for y in range(y0, y0 + h):
        row = rgb[(y * width + x0) * 3:(y * width + x0 + w) * 3]
        colours.update(zip(row[0::3], row[1::3], row[2::3]))
    return colours


def first_battle_colours(session, args=(), env=None):
    game = session.start_game(args=args, env=env)
    game.expect_screen("new_game_map.txt", 10)
    shot = into_the_first_battle(game, battle_waits_with_new_game_box)
    colours = window_colours(shot)
    game.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    game.press("y")
    game.expect_exit(5, "y at the quit question")
    return colours


@scenario
def high_contrast(session):
    plain = first_battle_colours(session)
    check(HOODED_RED in plain, "the plain look has no hooded red to compare with")
    with desktop_of(session, "1280x1024") as desktop:
        asked = first_battle_colours(desktop, args=["--high-contrast"])
    check(HOODED_RED not in asked and asked != plain,
          "--high-contrast shows the battle in the plain colours")
    # The same look from the settings file, without the option.
    config = os.path.join(session.work_dir, "config")
    os.makedirs(os.path.join(config, "dusk-keepers"))
    with open(os.path.join(config, "dusk-keepers", "settings"), "w") as settings:
        settings.write("speech=off\nhigh-contrast=on\n")
    with desktop_of(session, "1280x1024") as desktop:
        kept = first_battle_colours(desktop, env=dict(os.environ, XDG_CONFIG_HOME=config))
    check(kept == asked, "high-contrast=on in the settings file is not the look --high-contrast shows")
    print(f"the first battle: {len(plain)} colours plain, {len(asked)} in high contrast")


def message_box(game, within=20):
    """The message box that follows the game's window, under the same title;
    None when the game ended without one. Its process is a child of the game
    that names no process of its own, and its title is of a type that
    xdotool does not read: it is the window of that title on the root while
    the window that the game named as its own is gone."""
    deadline = time.monotonic() + within
    while not game.ended() and time.monotonic() < deadline:
        tree = game.run_tool(["xwininfo", "-root", "-children"], capture_output=True,
                             text=True).stdout
        found = re.findall(r"^\s+(0x[0-9a-f]+) \"" + re.escape(WINDOW_TITLE) + "\"", tree,
                           re.MULTILINE)
        if found and not game.window(0):
            return str(int(found[-1], 16))
        time.sleep(0.1)
    return None


@scenario
def wrong_folder(session):
    # Started from a folder without the picture files: a warning at once, the
    # game as always, and at the first battle the error screen, with the file
    # and the folder named on standard error. Started from the desktop, with
    # no terminal to show standard error, the same follows in a message box
    # once the screen's key has ended the game, in sentences a player reads;
    # from a terminal, the game ends at once.
    folder = os.path.join(session.work_dir, "elsewhere")
    os.mkdir(folder)
    where = f"(in {os.path.realpath(folder)})"
    warning = (f"dusk-keepers: warning: the picture files sword.gfx, sheild.gfx and magic.gfx "
               f"are missing {where}; battles will stop on \"File not found\" (start the game "
               f"in the folder that holds its picture files)")
    error_line = f"dusk-keepers: File not found: sword.gfx {where}"
    in_the_box = (f"The picture files sword.gfx, sheild.gfx and magic.gfx are missing {where}. "
                  f"Battles will stop on \"File not found\" (start the game in the folder that "
                  f"holds its picture files). File not found: sword.gfx {where}.")
    for case, terminal in (("from the desktop", False), ("from a terminal", True)):
        recorder = session.text_recorder()
        game = session.start_game(cwd=folder, through_recorder=True, terminal=terminal)
        game.expect_screen("new_game_map.txt", 10)
        check(game.output().splitlines() == [warning],
              f"{case}: standard error at the map is not the one warning line: "
              f"{game.output()!r}")
        into_the_first_battle(game, arrived=lambda shot: (
            shot.row(13, 1) == "File not found in Dusk.Keepers" and
            shot.row(13, 3) == "Hit any key to return to system"))
        check(game.output().splitlines() == [warning, error_line],
              f"{case}: standard error after the error screen: {game.output()!r}")
        time.sleep(0.5)  # past the screen's pause, in which keys do not answer it
        drawn_before = len(recorder.drawn)
        game.press("x")
        if terminal:
            game.expect_exit(5, f"a key on the error screen ({case})", code=1)
            check(len(recorder.drawn) == drawn_before, f"{case}: a message box was drawn")
            continue
        box = message_box(game)
        check(box, f"{case}: no message box after the error screen (exit code "
                   f"{game.process.poll()})")
        lines = []
        for _ in range(100):  # until the box's text has come through
            lines = recorder.lines()
            if lines and lines[-1] == "OK":
                break
            time.sleep(0.05)
        print(f"{case}: the message box {box} reads:", *lines, sep="\n  ")
        check(lines[-1:] == ["OK"], f"{case}: the box has no OK button: {lines}")
        check(" ".join(lines[:-1]) == in_the_box,
              f"{case}: the box does not read {in_the_box!r}: {lines[:-1]}")
        check(len(lines) > 3 and all(len(line) <= 64 for line in lines),
              f"{case}: the box's lines are not wrapped at 64 characters: {lines}")
        check(not game.ended(), f"{case}: the game ended before the box was answered")
        game.run_tool(["xdotool", "key", "--window", box, "Return"])
        game.expect_exit(10, f"Enter in the message box ({case})", code=1)


# ---- Without a display ----

def expect_no_display_error(session, env, case):
    """The game, unable to open any display, says so in one line on standard
    error and ends with exit code 1 at once, instead of waiting for keys."""
    finished = session.run_to_the_end(env, within=10)
    print(f"{case}: exit code {finished.code} after {finished.seconds:.2f} s: {finished.stderr}",
          end="")
    check(finished.code == 1, f"{case}: exit code {finished.code}, not 1")
    lines = finished.stderr.splitlines()
    check(len(lines) == 1, f"{case}: {len(lines)} lines on standard error, not 1")
    check(lines[0].startswith("dusk-keepers: no display could be opened"),
          f"{case}: the line does not say that no display could be opened")
    check("graphical session" in lines[0] and "DISPLAY" in lines[0] and
          "WAYLAND_DISPLAY" in lines[0],
          f"{case}: the line does not say how to play (a graphical session, DISPLAY, "
          f"WAYLAND_DISPLAY)")
    check(finished.stdout == "", f"{case}: wrote to standard output: {finished.stdout!r}")
    return lines[0]


def environment_without_a_display(**settings):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER",
                           "XDG_RUNTIME_DIR")}
    env.update(settings)
    return env


@scenario
def no_display(session):
    runtime_dir = os.path.join(session.work_dir, "runtime")  # a session's, with no compositor
    os.mkdir(runtime_dir, 0o700)
    neither = "(DISPLAY is not set, WAYLAND_DISPLAY is not set)"
    for case, env, says in (
            ("DISPLAY unset", environment_without_a_display(), neither),
            ("DISPLAY unset, no compositor", environment_without_a_display(
                XDG_RUNTIME_DIR=runtime_dir), neither),
            ("DISPLAY empty", environment_without_a_display(DISPLAY=""), neither),
            # A compositor's socket named, but no runtime folder to find it in.
            ("WAYLAND_DISPLAY without XDG_RUNTIME_DIR", environment_without_a_display(
                WAYLAND_DISPLAY="nothere"),
             "(DISPLAY is not set, WAYLAND_DISPLAY=nothere): XDG_RUNTIME_DIR is not set, so "
             "the runtime folder that holds the Wayland compositor's socket nothere is unknown")):
        line = expect_no_display_error(session, env, case)
        check(says in line, f"{case}: the line does not say {says!r}")


@scenario
def dead_display(session):
    # A display number where no X server runs, as after one has ended: far
    # above the numbers that the virtual servers of the other tests take, so
    # that none of them can start there meanwhile.
    number = next(n for n in range(500, 600)
                  if not os.path.exists(f"/tmp/.X11-unix/X{n}") and
                  not os.path.exists(f"/tmp/.X{n}-lock"))
    name = f":{number}"
    line = expect_no_display_error(session, environment_without_a_display(DISPLAY=name),
                                   f"DISPLAY={name} with no server")
    check(f"DISPLAY={name}" in line, f"the line does not name DISPLAY={name}")


# ---- Full screen, granted or not ----

def four_by_three(width, height):
    """The 4:3 area of a window, as the game centres its picture in it."""
    if width * 3 >= height * 4:
        w = min(width, (height * 4 + 1) // 3)
        return (width - w) // 2, 0, w, height
    h = min(height, (width * 3 + 2) // 4)
    return 0, (height - h) // 2, width, h


def lit_in_4_3(shot, nothing_below=True):
    """The lit pixels of `shot` span the 4:3 area centred in its window: they
    start within the area's first cell (of 80 x 25) and end within its last
    column; with `nothing_below`, none lies below the area either."""
    x, y, w, h = four_by_three(shot.area[2], shot.area[3])
    bounds = shot.lit_bounds()
    if bounds is None:
        return False
    left, top, right, bottom = bounds
    cell_w, cell_h = w / 80, h / 25
    return (x <= left < x + cell_w and y <= top < y + cell_h and
            x + w - cell_w < right <= x + w and (not nothing_below or bottom <= y + h))


def fills_the_window(shot, expected):
    """The screen of `expected`, read in full, and drawn in the 4:3 area centred in the window
    as it really is, nothing outside it."""
    return shot.shows(expected, 10) and lit_in_4_3(shot)


def expect_filled(game, what, size=None):
    """Waits until the window (of `size`, when given) shows the map filling it."""
    expected = game.expected("new_game_map.txt")

    def holds(shot):
        return (size is None or tuple(shot.area[2:]) == size) and fills_the_window(shot, expected)
    shot = game.await_shot(15, holds)
    if shot is None:
        area = game.last_shot.area if game.last_shot else None
        bounds = game.last_shot.lit_bounds() if game.last_shot else None
        raise Failure(f"{what}: the picture does not fill the window (window {area}, "
                      f"lit {bounds}, wanted size {size})")
    print(f"{what}: window {shot.area[2]}x{shot.area[3]}, picture {shot.lit_bounds()}")
    return shot


def full_screen_and_back(game, opening, screen=(1280, 1024)):
    """Alt+Enter fills the whole screen with the window, the picture in its
    4:3 middle; a second Alt+Enter brings back the window `opening` was."""
    game.press("alt+Return")
    expect_filled(game, "full screen", screen)
    game.press("alt+Return")
    expect_filled(game, "restored", opening)


@scenario
def full_screen_not_granted(session):
    # No window manager: the request is never answered and the window keeps
    # its size; the picture must still fill it, centred, and a second
    # Alt+Enter leaves it as it was.
    game = game_at_the_map(session)
    opening = tuple(expect_filled(game, "at the start").area[2:])
    game.press("alt+Return")
    time.sleep(0.5)
    expect_filled(game, "after Alt+Enter", opening)
    # The window changes size while the game thinks it is full screen.
    window = game.window()
    game.run_tool(["xdotool", "windowmove", window, "0", "0"])
    game.run_tool(["xdotool", "windowsize", window, "1280", "1000"])
    expect_filled(game, "resized to 1280x1000", (1280, 1000))
    game.press("alt+Return")
    time.sleep(0.5)
    expect_filled(game, "after the second Alt+Enter", (1280, 1000))
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


@scenario
def texture_path(session):
    # The graphics card's way, forced here onto the software rasterizer that
    # the virtual X server has: the same picture, filling the window after a
    # full-screen request nobody answers.
    env = dict(os.environ, DUSK_KEEPERS_PRESENT="texture")
    game = session.start_game(env=env)
    game.expect_screen("new_game_map.txt", 10)
    opening = tuple(expect_filled(game, "at the start").area[2:])
    game.press("alt+Return")
    time.sleep(0.5)
    expect_filled(game, "after Alt+Enter", opening)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


@scenario
def full_screen_granted(session):
    # Openbox grants the request: the window takes the whole 1280 x 1024
    # screen, the picture its 4:3 middle; a second Alt+Enter restores it.
    session.start_window_manager()
    game = session.start_game()
    # Placed below its title bar, the opening window would reach past the
    # bottom of the screen, where no screenshot sees it.
    game.run_tool(["xdotool", "windowmove", game.window(), "0", "0"])
    opening = tuple(expect_filled(game, "at the start").area[2:])
    full_screen_and_back(game, opening)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


@scenario
def full_screen_answered_late(session):
    # The window manager grants full screen only after a while, as on a busy
    # machine: it is stopped when Alt+Enter comes and runs again a second
    # later. The window library then reports one size and never the real
    # one; the picture must fill the full screen all the same.
    session.start_window_manager()
    game = session.start_game()
    opening = tuple(expect_filled(game, "at the start").area[2:])
    manager = session.window_manager_process()
    manager.send_signal(signal.SIGSTOP)
    try:
        game.press("alt+Return")
        time.sleep(1)
    finally:
        manager.send_signal(signal.SIGCONT)
    expect_filled(game, "full screen", (1280, 1024))
    game.press("alt+Return")
    expect_filled(game, "restored", opening)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


# ---- The window on the desktop ----

def window_property(game, window, name):
    """The numbers of a 32-bit property of `window` (xprop's raw form); of the
    root window when `window` is None."""
    which = ["-root"] if window is None else ["-id", window]
    shown = game.run_tool(["xprop", "-notype", "-len", "1000000", "-f", name, "32c", " = $0+\n",
                           *which, name], capture_output=True, text=True).stdout
    values = shown.split("=", 1)[1] if "=" in shown else ""
    return [int(value) for value in re.findall(r"[0-9]+", values)]


def frame_extents(game, window):
    """Left, right, top and bottom of the window manager's frame."""
    extents = window_property(game, window, "_NET_FRAME_EXTENTS")
    return tuple(extents) if len(extents) == 4 else None


def picture_spans(shot):
    """The map's lit pixels reach from the first cell of the window's 4:3
    area to its last column: the picture fills the window."""
    return lit_in_4_3(shot, nothing_below=False)


def fits_the_desktop(size):
    def run(session):
        # The desktop of `size` with a window manager: the window, framed,
        # lies wholly on it, 4:3, as large as fits, never above 1280 x 960.
        screen_width, screen_height = map(int, size.split("x"))
        with desktop_of(session, size) as desktop:
            desktop.start_window_manager()
            game = desktop.start_game()
            window = game.window()
            # Placed by the window manager: the same place twice, half a
            # second apart.
            area = None
            for _ in range(40):
                time.sleep(0.5)
                now = game.window_area(window)
                if now == area:
                    break
                area = now
            frame = frame_extents(game, window)
            check(frame is not None, "the window manager gave the window no frame extents")
            left, right, top, bottom = frame
            x, y, width, height = area
            print(f"on {size}: the window is {width} x {height} at {x}, {y}; "
                  f"its frame {left}, {right}, {top}, {bottom} (left, right, top, bottom)")
            check(x - left >= 0 and y - top >= 0 and x + width + right <= screen_width and
                  y + height + bottom <= screen_height,
                  f"the framed window runs off the {size} desktop")
            # Centred on the usable area with its frame: as much room on the
            # left as on the right, above as below (a pixel apart at most,
            # where the room left over is odd).
            work = window_property(game, None, "_NET_WORKAREA")[:4] or [0, 0, screen_width,
                                                                        screen_height]
            gaps = (x - left - work[0], work[0] + work[2] - (x + width + right),
                    y - top - work[1], work[1] + work[3] - (y + height + bottom))
            print(f"room around the framed window: {gaps} (left, right, above, below)")
            check(abs(gaps[0] - gaps[1]) <= 1 and abs(gaps[2] - gaps[3]) <= 1,
                  f"the framed window is not centred on the usable area {work}: {gaps} "
                  "(left, right, above, below)")
            check(width * 3 == height * 4, f"{width} x {height} is not 4:3")
            check(width <= 1280 and height <= 960, f"{width} x {height} is above 1280 x 960")
            grown = (width + 4 + left + right > screen_width or
                     height + 3 + top + bottom > screen_height)
            check(width == 1280 or grown, f"{width} x {height} could be larger on {size}")
            if width == 1280:
                # Twice the map's pixels across: read cell for cell.
                game.expect_screen("new_game_map.txt", 10)
                game.press("Right")
                game.expect_screen("after_right_arrow.txt", 10)
                return
            # Smaller, the picture is smoothed by a fraction past its whole
            # factor, which the cell reader does not undo: the map is seen
            # filling the window, and a key changing it.
            shot = game.await_shot(15, picture_spans)
            check(shot, f"the picture does not fill the {width} x {height} window")
            before = shot.fingerprint()
            game.press("Right")
            check(game.await_shot(10, lambda shot: shot.fingerprint() != before),
                  "the right arrow changed nothing")
    run.__name__ = f"window_fits_{size}"
    return run


for desktop_size in ("1280x1024", "1366x768", "1920x1080"):
    scenario(fits_the_desktop(desktop_size))


@scenario
def window_manager_check_not_answered(session):
    # The root names a window as the window manager's, but that window does
    # not name itself back (no name at all, or another window's): a name left
    # behind, not a running window manager. Nothing frames the game's window
    # then, and it opens at once at its best, 1280 x 960, in the screen's
    # middle, as with no window manager (waiting for a frame nobody gives
    # would leave it at the size kept for an assumed frame).
    require_tools("xmessage", "xprop", "xwininfo")
    title = "not a window manager"
    session.start_client(["xmessage", "-title", title, "a window that is no window manager's"])
    found = None
    for _ in range(200):
        found = session.run_tool(["xdotool", "search", "--name", f"^{title}$"],
                                 capture_output=True, text=True).stdout.split()
        if found:
            break
        time.sleep(0.05)
    check(found, "the stand-in window did not appear")
    stand_in = found[0]
    root = re.search(r"Window id: (0x[0-9a-f]+)",
                     session.run_tool(["xwininfo", "-root"], capture_output=True,
                                      text=True).stdout)
    check(root, "xwininfo does not name the root window")
    check_name = "_NET_SUPPORTING_WM_CHECK"

    def name_on(window, target):
        where = ["-root"] if window is None else ["-id", window]
        session.run_tool(["xprop", *where, "-f", check_name, "32c", "-set", check_name,
                          str(target)], check=True)

    for case, own_name in (("the named window names nothing", None),
                           ("the named window names the root", int(root.group(1), 16)),
                           ("the named window names a window that is gone", 0x3f00001)):
        name_on(None, stand_in)
        if own_name is None:
            session.run_tool(["xprop", "-id", stand_in, "-remove", check_name], check=True)
        else:
            name_on(stand_in, own_name)
        game = session.start_game()
        area = None
        for _ in range(20):
            time.sleep(0.5)
            window = game.window()
            check(window, f"{case}: the game's window went (exit code {game.process.poll()})")
            now = game.window_area(window)
            if now == area:
                break
            area = now
        print(f"{case}: the window is {area}")
        check(area == (0, 32, 1280, 960),
              f"{case}: the window is {area}, not 1280 x 960 at 0, 32 as without a window "
              "manager")
        # Not with a key: the next game would take a key still held for its own.
        game.send_signal(signal.SIGTERM)
        game.expect_exit(10, f"SIGTERM ({case})")


@scenario
def window_icon(session):
    # The window's _NET_WM_ICON is the desktop entry's 64 x 64 icon, pixel
    # for pixel (ARGB numbers against the PNG's RGBA bytes).
    game = game_at_the_map(session)
    icon = window_property(game, game.window(), "_NET_WM_ICON")
    check(len(icon) >= 2, "the window has no _NET_WM_ICON")
    width, height = icon[0], icon[1]
    check((width, height) == (64, 64), f"the window's icon is {width} x {height}, not 64 x 64")
    png = os.path.join(os.path.dirname(session.program), "icons", "64x64", "dusk-keepers.png")
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    check(len(rgba) == 64 * 64 * 4, f"{png} is not 64 x 64")
    from_png = [(a << 24) | (r << 16) | (g << 8) | b
                for r, g, b, a in zip(*[iter(rgba)] * 4)]
    check(icon[2:2 + 64 * 64] == from_png, "the window's icon is not the desktop entry's")


# ---- On Wayland ----

def play_on_wayland(session, env, what):
    """The map on weston, a key, and Escape ending the game with 0; nothing
    of the game's own on standard error."""
    started = time.monotonic()
    with desktop_of(session, "1320x1024") as desktop:
        # Weston's output is 1296 x 960, on an X screen wider than that: the
        # picture's 4:3 area is then 1280 x 960 (the crisp factors of the
        # other scenarios), and the bars beside it take the corner where
        # weston's pointer is parked.
        game = desktop.start_wayland_game(1296, 960, env=env)
        game.expect_screen("new_game_map.txt", 10, within=30)
        print(f"{what}: the map {time.monotonic() - started:.1f} s after weston was started")
        game.press("Right")
        game.expect_screen("after_right_arrow.txt", 10)
        game.press("Escape")
        game.expect_exit(10, "Escape")
        own = [line for line in game.output().splitlines() if line.startswith("dusk-keepers")]
        check(not own, f"{what}: the game complained: {own}")
    print(f"{what}: the scenario took {time.monotonic() - started:.1f} s")


# ---- A display that goes away ----

def at_the_map(game):
    """Nothing more: the game waits for a key on the map."""


def in_a_strike(game):
    """The first battle, and the hero's strike being drawn."""
    into_the_first_battle(game)
    game.press("Right")
    check(game.await_shot(20, strike_plays), "the right arrow did not start the attack")


def expect_display_gone(game, what):
    """The game ends with exit code 1 and, as its own last word, one line
    that says the display went away."""
    game.expect_exit(10, what, code=1)
    lines = game.output().splitlines()
    own = [line for line in lines if line.startswith("dusk-keepers")]
    print(f"{what}: {lines}")
    check(len(own) == 1 and own[0].startswith("dusk-keepers: the display went away"),
          f"{what}: not one line of the game's own saying that the display went away: {own}")
    check(lines[-1] == own[0], f"{what}: the game's line is not the last: {lines}")
    return lines


@scenario
def x_server_dies(session):
    # The X server ends under the game (killed, or stopped for the machine's
    # shutdown): its client library says so in its own words, and the game
    # adds why it stopped.
    for number, where, when in ((signal.SIGKILL, "at the map", at_the_map),
                                (signal.SIGTERM, "in a strike", in_a_strike)):
        what = f"the X server got {signal.Signals(number).name} {where}"
        with desktop_of(session, "1280x1024") as desktop:
            game = game_at_the_map(desktop)
            when(game)
            desktop.display_process().send_signal(number)
            lines = expect_display_gone(game, what)
            check(any(line.startswith(("X connection to", "XIO:")) for line in lines[:-1]),
                  f"{what}: X's own line does not come first: {lines}")


@scenario
def wayland_compositor_dies(session):
    # Weston ends under the game, at the map or in a strike: not the player
    # quitting, but the display gone.
    for number, where, when in ((signal.SIGKILL, "at the map", at_the_map),
                                (signal.SIGTERM, "in a strike", in_a_strike)):
        what = f"weston got {signal.Signals(number).name} {where}"
        with desktop_of(session, "1320x1024") as desktop:
            game = desktop.start_wayland_game(1296, 960, env=dict(os.environ))
            game.expect_screen("new_game_map.txt", 10, within=30)
            when(game)
            game.compositor.process.send_signal(number)
            expect_display_gone(game, what)


@scenario
def wayland_surface_refused(session):
    # The window's surface forced, and refused: on Wayland the window
    # library makes it through a renderer of its own, which this setting
    # forbids. The game then draws through a renderer of its own.
    play_on_wayland(session, dict(os.environ, DUSK_KEEPERS_PRESENT="surface",
                                  SDL_FRAMEBUFFER_ACCELERATION="0"), "the surface refused")

@scenario
def wayland(session):
    # The game on weston, a Wayland compositor showing its output in a
    # window of the test's X server: WAYLAND_DISPLAY set, DISPLAY not, the
    # present path the game picks by itself. Keys go to weston's window.
    play_on_wayland(session, dict(os.environ), "on Wayland")


if __name__ == "__main__":
    sys.exit(run_scenario(SCENARIOS))
