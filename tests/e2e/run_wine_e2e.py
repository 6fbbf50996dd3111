#!/usr/bin/env python3
"""The Windows program's end-to-end scenarios: dusk-keepers.exe from the zip
for Windows players, run by Wine in a real window on a virtual X server,
driven with real key presses and read back from screenshots by the same
driver as the Linux window.

    run_wine_e2e.py make-prefix PREFIX
    run_wine_e2e.py SCENARIO ZIP SCREEN_TOOL EXPECTED_DIR PREFIX [PAD_STAND_INS [VOICE]]
    run_wine_e2e.py --list

make-prefix makes the Wine prefix that every scenario copies (once per test
run, the fixture wine.prefix); --list names the scenarios, one a line, for
the build to declare a test for each. PAD_STAND_INS is the folder of the
test's XInput stand-in that the pads' scenarios take, VOICE the recording
voice that the speech scenarios register. Exit code 0 passed, 1 failed, 77 skipped (Wine,
Xvfb or the X tools are not installed). The scenarios that the Linux window
has as well are run_e2e.py's own, run here on the Windows program.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy of the driver left in the source tree
import run_e2e  # noqa: E402
from run_e2e import (Flight, check, expect_filled, full_screen_and_back,  # noqa: E402
                     game_at_the_map, into_a_battle, into_the_first_battle, lit_in_4_3,
                     window_property)
from screen_predicates import (FIRST_BATTLE_ROLL, attack_over, battle_waits,  # noqa: E402
                               battle_waits_with_mp, battle_waits_with_new_game_box, key_groups,
                               magic_menu_of_level_1, strike_plays)
from screen_predicates import hero_at as hero_on_the_map_at  # noqa: E402
from window_driver import (FAILED, PASSED, SKIPPED, Skip, find_window,  # noqa: E402
                           require_tools, stop_signals_raise, verdict)
from wine_pads import PadPlayer, StandInPads  # noqa: E402
from wine_voice import (IS_NOT_XML, PURGE_BEFORE_SPEAK, SPEAK_ASYNC,  # noqa: E402
                        RecordingVoice, unregister_the_voice)
from wine_driver import (PLAYER_FOLDER, WineSession, make_prefix,  # noqa: E402
                         message_box_texts, wine_environment)

SCENARIOS = {}
# The virtual screen of a scenario that needs another than the usual 1280 x 1024.
SCREEN_SIZES = {"fits_a_small_screen": "1024x768x24", "scaled_screen": "2400x2000x24",
                "full_screen_over_the_work_area": "1600x1200x24"}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


# The Linux window's scenarios, unchanged.
for name in ("new_game_map", "right_arrow_moves", "escape_ends", "window_close_ends", "help_page",
             "quit_yes", "battle", "magic_and_arts"):
    SCENARIOS[name] = getattr(run_e2e, name)


@scenario
def alt_f4_ends(session):
    game = game_at_the_map(session)
    game.press("alt+F4")
    game.expect_exit(10, "Alt+F4")


def window_icons(game, window):
    """{(width, height): [0xAARRGGBB...]} of the window's _NET_WM_ICON."""
    numbers = window_property(game, window, "_NET_WM_ICON")
    icons = {}
    while len(numbers) >= 2:
        width, height = numbers[:2]
        icons[(width, height)] = numbers[2:2 + width * height]
        numbers = numbers[2 + width * height:]
    return icons


@scenario
def window_icon(session):
    # The window carries the program's icon, the hero's Ω as the build
    # rendered it: the 32 x 32 picture, pixel for pixel.
    require_tools("xprop")
    sys.path.insert(0, os.path.join(session.expected_dir, "..", "..", "hosts", "win32"))
    from make_icon import read_rgba_png
    width, height, rows, _ = read_rgba_png(os.path.join(session.build_dir, "icon-32.png"))
    rendered = [int.from_bytes(bytes((row[4 * x + 3], row[4 * x], row[4 * x + 1], row[4 * x + 2])),
                               "big") for row in rows for x in range(width)]
    game = game_at_the_map(session)
    icons = window_icons(game, game.window())
    print(f"the window's icons: {sorted(icons)}")
    check((32, 32) in icons, "the window has no 32 x 32 icon")
    check(icons[(32, 32)] == rendered, "the window's 32 x 32 icon is not the rendered Ω")
    check(any(pixel & 0xFFFFFF for pixel in rendered), "the rendered icon is all black")


@scenario
def held_key_repeats(session):
    # Right held down for 1.5 s: the X server repeats it, Windows sends the
    # repeats as key-downs, and each one is a step. The map's first rolls
    # start no battle, so the hero walks on to the wall at column 10.
    game = game_at_the_map(session)
    game.run_tool(["xdotool", "windowfocus", "--sync", game.window()])
    game.run_tool(["xdotool", "keydown", "Right"])
    time.sleep(1.5)
    game.run_tool(["xdotool", "keyup", "Right"])
    check(game.await_shot(10, hero_on_the_map_at(2, 9)),
          f"the hero is not at the wall after Right was held: {game.last_shot.row(10, 2)!r}")


@scenario
def log_off_ends(session):
    # Wine's end of the session asks every window as logging off does
    # (WM_QUERYENDSESSION, then WM_ENDSESSION): the game lets it go on and
    # ends as when its window is closed.
    game = game_at_the_map(session)
    ended = subprocess.run(["wineboot", "--end-session"], env=game.env, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(ended.returncode == 0, f"the end of the session failed ({ended.returncode})")
    game.expect_exit(10, "the end of the session")


@scenario
def missing_picture_file(session):
    # The zip unzipped without sword.gfx: a warning at once, the game as
    # always, at the first battle the error screen; once a key has ended it,
    # the message box that a player without a console sees, holding the same
    # lines as sentences, then exit code 1. Wine logs each message box's text (msgbox).
    folder = session.game_copy_without(PLAYER_FOLDER + " 2", "sword.gfx")
    game = session.start_game(folder=folder, wine_debug="-all,+msgbox")
    game.expect_screen("new_game_map.txt", 10)
    into_the_first_battle(game, arrived=lambda shot: (
        shot.row(13, 1) == "File not found in Dusk.Keepers" and
        shot.row(13, 3) == "Hit any key to return to system"))
    where = "(in Z:" + folder.replace("/", "\\") + ")"
    warning = (f"dusk-keepers: warning: the picture file sword.gfx is missing {where}; battles "
               "will stop on \"File not found\" (put them beside dusk-keepers.exe, as they come "
               "in its zip)")
    error_line = f"dusk-keepers: File not found: sword.gfx {where}"
    lines = game.output().splitlines()
    check(lines == [warning, error_line], f"standard error after the error screen: {lines!r}")
    time.sleep(0.5)  # past the screen's pause, in which keys do not answer it
    game.press("x")
    # The window goes, and the message box comes under the same title.
    deadline = time.monotonic() + 20
    first_window = game.window(0)
    while True:
        box = find_window(game.env, game.pid, 0)
        if box and box != first_window:
            break
        check(not game.ended(), f"the game ended (exit code {game.process.returncode}) "
                                "without a message box")
        check(time.monotonic() < deadline, "no message box after the error screen")
        time.sleep(0.1)
    print(f"the message box: window {box}, {game.window_area(box)}")
    # The two lines as sentences for a player, in two paragraphs that the box
    # wraps itself. Wine's log cuts a long text short; what it shows must be
    # their beginning, the folder's letters among it.
    shown = (f"The picture file sword.gfx is missing {where}. Battles will stop on \"File not "
             f"found\" (put them beside dusk-keepers.exe, as they come in its zip).\n\n"
             f"File not found: sword.gfx {where}.")
    boxes = message_box_texts(game.output())
    check(len(boxes) == 1 and (boxes[0][0] == shown if boxes[0][1] else
                               shown.startswith(boxes[0][0]) and len(boxes[0][0]) > 120),
          f"the message box does not show the two lines as sentences: {boxes!r}")
    check(game.process.poll() is None, "the game ended before the message box was answered")
    game.run_tool(["xdotool", "key", "--window", box, "Return"])
    game.expect_exit(10, "Enter in the message box", code=1)


@scenario
def unreadable_picture_file(session):
    # magic.gfx a folder: there, but not readable. The warning at start-up
    # gives Windows' reason as the Linux game words it; the game plays on.
    folder = session.game_copy_without(PLAYER_FOLDER + " 3", "magic.gfx")
    os.mkdir(os.path.join(folder, "magic.gfx"))
    game = session.start_game(folder=folder)
    game.expect_screen("new_game_map.txt", 10)
    where = "(in Z:" + folder.replace("/", "\\") + ")"
    expected = [f"dusk-keepers: warning: the picture file magic.gfx {where}: Is a directory; "
                "battles will stop on \"File not found\""]
    check(game.output().splitlines() == expected,
          f"standard error at the map: {game.output().splitlines()!r}")
    game.press("Escape")
    game.expect_exit(10, "Escape")


def lit_within_4_3(shot, size):
    """The window has `size`, and its lit pixels span the 4:3 area centred in
    it, from its first cell to its last column, and nothing lies outside."""
    return tuple(shot.area[2:]) == size and lit_in_4_3(shot)


@scenario
def resize_keeps_4_3(session):
    game = game_at_the_map(session)
    expect_filled(game, "at the start")
    window = game.window()
    game.run_tool(["xdotool", "windowmove", window, "0", "0"])  # all of it on the screen
    # Taller than 4:3: bars above and below, and the text read cell for cell
    # (the width holds the text mode's 640 pixels twice).
    game.run_tool(["xdotool", "windowsize", window, "1280", "1000"])
    expect_filled(game, "resized to 1280x1000", (1280, 1000))
    # Wider than 4:3: bars beside it.
    game.run_tool(["xdotool", "windowsize", window, "1200", "600"])
    shot = game.await_shot(15, lambda shot: lit_within_4_3(shot, (1200, 600)))
    check(shot, f"resized to 1200x600, the picture is not in the 4:3 middle "
                f"(lit {game.last_shot.lit_bounds() if game.last_shot else None})")
    print(f"resized to 1200x600: picture {shot.lit_bounds()}")
    game.press("Right")
    game.run_tool(["xdotool", "windowsize", window, "1280", "1000"])
    game.expect_screen("after_right_arrow.txt", 10)


SMALL_SCREEN = (1024, 768)


@scenario
def fits_a_small_screen(session):
    # On a 1024 x 768 screen the 1280 x 960 window does not fit: it opens as
    # the largest 4:3 window the work area holds with its frame, all of it on
    # the screen, the picture filling it.
    game = session.start_game()
    shot = game.await_shot(15, lambda shot: shot.lit_bounds() is not None)
    check(shot, "the window shows nothing")
    x, y, width, height = shot.area
    print(f"the opening window on a {SMALL_SCREEN[0]}x{SMALL_SCREEN[1]} screen: "
          f"{width}x{height} at {x}, {y}")
    check(x >= 0 and y >= 0 and x + width <= SMALL_SCREEN[0] and y + height <= SMALL_SCREEN[1],
          "the window reaches past the screen")
    check(abs(width * 3 - height * 4) <= 4, f"{width}x{height} is not 4:3")
    check(width >= SMALL_SCREEN[0] - 64, f"{width} pixels wide leaves much of the screen unused")
    check(game.await_shot(15, lambda shot: lit_within_4_3(shot, (width, height))),
          "the picture does not fill the window")


@scenario
def scaled_screen(session):
    # A screen scaled to 150 % (144 dots per inch, Wine's LogPixels): the
    # program draws every pixel itself, so its window opens 1.5 times as
    # large, 1920 x 1440 inside, and the picture fills it; the keys as ever.
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", "144", "/f"],
                   env=wine_environment(session.prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120, check=True)
    subprocess.run(["wineserver", "--wait"], env=wine_environment(session.prefix), timeout=120)
    game = session.start_game()
    shot = game.await_shot(15, lambda shot: lit_within_4_3(shot, (1920, 1440)))
    check(shot, f"the window did not open at 1920x1440 with the picture filling it "
                f"({game.last_shot.area if game.last_shot else None})")
    print(f"the opening window at 150 %: {shot.area}")
    game.press("Escape")
    game.expect_exit(10, "Escape")


@scenario
def full_screen(session):
    # Alt+Enter: borderless over the whole 1280 x 1024 screen, the picture in
    # its 4:3 middle; a second Alt+Enter brings the window back as it was.
    game = game_at_the_map(session)
    opening = tuple(expect_filled(game, "at the start").area[2:])
    full_screen_and_back(game, opening)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


@scenario
def full_screen_under_a_window_manager(session):
    # The same under Openbox, which draws the window's frame and is asked to
    # make it full screen: the whole screen, and back to the framed window.
    session.start_window_manager()
    game = game_at_the_map(session)
    opening = tuple(expect_filled(game, "at the start").area[2:])
    full_screen_and_back(game, opening)
    game.press("Escape")
    game.expect_exit(10, "Escape")


# A bar along the screen's top, as a taskbar there takes: the work area is
# the 1600 x 1200 screen but its first 100 rows, which still holds the
# 1280 x 960 window with its frame.
WORK_AREA_SCREEN = (1600, 1200)
WORK_AREA = (0, 100, 1600, 1100)  # left, top, width, height


@scenario
def full_screen_over_the_work_area(session):
    # The desktop's work area (_NET_WORKAREA, which Wine takes as the
    # monitor's) smaller than the screen: the window opens within it, and
    # Alt+Enter still covers the whole screen, the bar's rows too.
    env = dict(os.environ, DISPLAY=session.display())
    subprocess.run(["xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                    ",".join(map(str, WORK_AREA))], env=env, timeout=10, check=True)
    game = game_at_the_map(session)
    shot = expect_filled(game, "at the start")
    x, y, width, height = WORK_AREA
    print(f"the opening window in the work area {WORK_AREA}: {shot.area}")
    left, top, shown_width, shown_height = shot.area
    check(top > y and top + shown_height <= y + height,
          f"the opening window {shot.area} is not within the work area {WORK_AREA}")
    # Centred in the work area, its frame counted: the inside lies lower by
    # half the title bar, which is far less than the 50 rows that centring
    # on the whole screen would put it higher.
    below_the_middle = (top + shown_height / 2) - (y + height / 2)
    check(left * 2 + shown_width == x * 2 + width and 0 <= below_the_middle <= 20,
          f"the opening window {shot.area} is not centred in the work area {WORK_AREA}")
    full_screen_and_back(game, (shown_width, shown_height), WORK_AREA_SCREEN)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


def cpu_seconds(pids):
    """User and system time so far of the processes `pids` (those still there)."""
    ticks = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return ticks / os.sysconf("SC_CLK_TCK")


def processes_of_prefix(prefix):
    """The game and every Wine process of the prefix (its server among them)."""
    marker = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if marker in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
    return found


IDLE_SECONDS = 10
# A game that only waits costs a few wake-ups; one that polls or redraws in a
# loop costs a whole processor, 10 s here. Wine's own processes and the X
# server take about 0.2 s in 10 s with a bare window as well
# (tools/measure_windows.py): they get room beside the game's own limit.
GAME_CPU_LIMIT = 0.1
ALL_CPU_LIMIT = 0.6


def idle_cpu_seconds(session, pid, seconds):
    """Processor seconds over `seconds`, after one more for the last work to
    end: the process `pid`'s own, and those of the prefix's other processes
    and the X server together; and how many those others are."""
    time.sleep(1)
    others = [other for other in processes_of_prefix(session.prefix) if other != pid]
    others.append(session.display_process().pid)
    before = cpu_seconds([pid]), cpu_seconds(others)
    time.sleep(seconds)
    return cpu_seconds([pid]) - before[0], cpu_seconds(others) - before[1], len(others)


def voluntary_switches(pid):
    """How often the process `pid`'s threads have gone to sleep so far: each
    one a wake-up later."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


@scenario
def idle_at_the_map(session):
    game = game_at_the_map(session)
    switches = voluntary_switches(game.pid)
    spent, beside, processes = idle_cpu_seconds(session, game.pid, IDLE_SECONDS)
    print(f"CPU at the map over {IDLE_SECONDS} s: the game {spent:.2f} s "
          f"({voluntary_switches(game.pid) - switches} wake-ups over {IDLE_SECONDS + 1} s); "
          f"Wine's server and helpers and the X server ({processes} processes) {beside:.2f} s")
    check(spent <= GAME_CPU_LIMIT,
          f"the game at its idle map took {spent:.2f} s of processor time in {IDLE_SECONDS} s")
    check(spent + beside <= ALL_CPU_LIMIT,
          f"the idle map cost {spent + beside:.2f} s of processor time in {IDLE_SECONDS} s")
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


# ---- Pads, through the test's stand-in for XInput ----

def game_with_pads(session, connected=(0,), folder=None):
    """The stand-in in the prefix with the pads `connected` plugged in, and a
    new game at its first map with the keyboard's focus."""
    pads = StandInPads(session, session.pad_stand_ins)
    for slot in connected:
        pads.connect(slot)
    game = session.start_game(env=pads.environment(), folder=folder)
    game.expect_screen("new_game_map.txt", 10)
    game.run_tool(["xdotool", "windowfocus", "--sync", game.window()])
    return game, pads


def pass_turns_by_pad(player, count, button_key):
    """`count` presses of a button that moves nothing on the map, in groups
    that the game's key buffer takes whole."""
    for group in key_groups(count, 12):
        player.press(*[button_key] * group)
        time.sleep(0.5)


@scenario
def pad_battle(session):
    # The whole way by pad: a step each with the D-pad and the stick, X (the
    # key y, which moves nothing on the map) into the first battle, Up into
    # the magic menu, where Up types 1 and A sends it (Heal), the D-pad's
    # Right to attack, Down to flee.
    game, pads = game_with_pads(session)
    player = PadPlayer(game, pads)
    player.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    pads.stick(0, -30000, 2000)  # left, a little down: within the dead zone's lead
    check(game.await_shot(10, hero_on_the_map_at(2, 2)), "the stick did not step left")
    pads.stick(0, 0, 0)
    pass_turns_by_pad(player, FIRST_BATTLE_ROLL - 2, "y")
    check(game.await_shot(30, battle_waits_with_new_game_box), "no battle after the pad's keys")

    player.press("Up")
    check(game.await_shot(20, magic_menu_of_level_1), "Up did not open the magic menu")
    player.press("Up", "Return")
    check(game.await_shot(60, battle_waits_with_mp(3)), "Up and A in the magic menu did not Heal")

    player.press("Right")
    check(game.await_shot(20, strike_plays), "the D-pad's Right did not start the attack")
    shot = game.await_shot(90, attack_over)
    check(shot, "the attack did not end in the battle or its victory")
    flight = Flight(player)
    if not battle_waits(shot):
        print("the attack won the battle")
        player.press("Return")  # leaves the victory screen
        check(flight.await_shot(30, hero_on_the_map_at(2, 2)), "no map after the victory")
        shot = into_a_battle(player)
    flight.flee(shot)
    check(flight.await_shot(30, hero_on_the_map_at(2, 2)), "Down by pad did not flee to the map")
    print(f"fled from {flight.battles} battles by pad; reads of the pads: {pads.reads()}")


@scenario
def pad_quit_question(session):
    # Start opens the help page and the D-pad closes it; A (Enter) passes the
    # map's turns into the first battle; B (Escape) asks the quit question, Y
    # (n) goes back to the battle, and X (y) quits.
    game, pads = game_with_pads(session)
    player = PadPlayer(game, pads)
    player.press("F1")
    game.expect_screen("help_page.txt", 0)
    player.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    pass_turns_by_pad(player, FIRST_BATTLE_ROLL - 1, "Return")
    check(game.await_shot(30, battle_waits), "no battle after the pad's A presses")
    player.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    player.press("n")
    check(game.await_shot(10, battle_waits), "Y at the quit question did not go back")
    player.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    player.press("y")
    game.expect_exit(5, "X at the quit question")


@scenario
def pads_come_and_go(session):
    # No pad at the start: none is read, not even one plugged in, until
    # Windows says that the devices changed; then it plays, and a second one
    # beside it. The first, pulled out while it holds a direction, ends only
    # its own hold, and the second plays on.
    game, pads = game_with_pads(session, connected=())
    time.sleep(1)
    before = pads.reads()
    pads.connect(1)
    time.sleep(1)
    check(pads.reads() == before, f"with no pad the pads were read: {before}, then {pads.reads()}")
    pads.devices_changed()
    first, second = PadPlayer(game, pads, 1), PadPlayer(game, pads, 3)
    first.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    pads.connect(3, tell=True)
    second.press("Left")
    check(game.await_shot(10, hero_on_the_map_at(2, 2)), "the second pad did not step left")
    # Held down, pulled out before its repeats begin (at 0.5 s).
    pads.hold(1, "down")
    time.sleep(0.15)
    pads.disconnect(1)
    check(game.await_shot(10, hero_on_the_map_at(3, 2)), "the first pad's Down did not step")
    time.sleep(1)
    check(game.await_shot(1, hero_on_the_map_at(3, 2)), "a pad pulled out went on repeating")
    second.press("Up")
    check(game.await_shot(10, hero_on_the_map_at(2, 2)), "the pad left in did not step up")
    pads.press(3, "back")
    game.expect_exit(10, "Back by pad on the map")


@scenario
def pad_library_beside_the_program_not_loaded(session):
    # XInput's names beside the program, where a program that searched its own
    # folder first would take them: the game takes the system folder's.
    pads = StandInPads(session, session.pad_stand_ins)
    pads.plant_beside(session.game_folder)
    pads.connect(0)
    game = session.start_game(env=pads.environment())
    game.expect_screen("new_game_map.txt", 10)
    game.run_tool(["xdotool", "windowfocus", "--sync", game.window()])
    PadPlayer(game, pads).press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    check(pads.loaded() == [pads.system_copy],
          f"the game loaded {pads.loaded()}, not the system folder's {pads.system_copy} alone")


def idle_figures(session, game, pads):
    """Over IDLE_SECONDS at the map, after one more for the last work to end:
    the game's processor seconds and those of Wine's other processes and the
    X server together, the game's wake-ups (each time one of its threads
    went to sleep: Wine's threads sleep a few times for each wait of the
    game) and its reads of the pads."""
    time.sleep(1)
    others = [other for other in processes_of_prefix(session.prefix) if other != game.pid]
    others.append(session.display_process().pid)
    before = (cpu_seconds([game.pid]), cpu_seconds(others), voluntary_switches(game.pid),
              sum(pads.reads()))
    time.sleep(IDLE_SECONDS)
    after = (cpu_seconds([game.pid]), cpu_seconds(others), voluntary_switches(game.pid),
             sum(pads.reads()))
    return tuple(later - earlier for later, earlier in zip(after, before))


# A pad read 60 times a second wakes the game 60 times a second: a little
# processor time, well below a poll's or a redraw's loop.
PAD_CPU_LIMIT = 0.3


@scenario
def idle_with_pads(session):
    # At the map over 10 s: with the stand-in but no pad, nothing is read;
    # with a pad and the window unfocused (another window has the keys),
    # nothing either; focused, at most 60 reads a second.
    require_tools("xmessage")
    session.start_window_manager()  # which gives the focus back as a desktop does
    game, pads = game_with_pads(session, connected=())
    game.run_tool(["xdotool", "windowactivate", "--sync", game.window()])
    figures = {"no pad": idle_figures(session, game, pads)}
    pads.connect(0, tell=True)
    session.start_client(["xmessage", "-name", "other", "-geometry", "+0+0", "another window"])
    window = session.run_tool(["xdotool", "search", "--sync", "--onlyvisible", "--classname",
                               "^other$"], capture_output=True, text=True).stdout.split()
    check(window, "the other window did not open")
    window = window[0]
    game.run_tool(["xdotool", "windowactivate", "--sync", window])
    figures["a pad, unfocused"] = idle_figures(session, game, pads)
    game.run_tool(["xdotool", "windowactivate", "--sync", game.window()])
    figures["a pad, focused"] = idle_figures(session, game, pads)
    for what, (spent, beside, wakeups, reads) in figures.items():
        print(f"at the map over {IDLE_SECONDS} s, {what}: the game {spent:.2f} s of CPU, "
              f"{wakeups} wake-ups, {reads} pad reads; Wine and X beside it {beside:.2f} s")
    check(figures["no pad"][3] == 0, "with no pad the pads were read")
    check(figures["a pad, unfocused"][3] == 0, "the pad was read while the window had no focus")
    focused_reads = figures["a pad, focused"][3]
    check(0 < focused_reads <= 61 * IDLE_SECONDS,
          f"the focused pad was read {focused_reads} times in {IDLE_SECONDS} s, not up to 60 a second")
    check(figures["no pad"][0] <= GAME_CPU_LIMIT and figures["a pad, unfocused"][0] <= GAME_CPU_LIMIT,
          "the game took processor time at the map without a pad to read")
    check(figures["a pad, focused"][0] <= PAD_CPU_LIMIT,
          f"reading the pad took {figures['a pad, focused'][0]:.2f} s in {IDLE_SECONDS} s")
    PadPlayer(game, pads).press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


# ---- Speech, through the test's recording voice ----

# Every call of the voice: asynchronous (the game never waits for it),
# purging what is still being said, and never read as markup.
SPOKEN = SPEAK_ASYNC | PURGE_BEFORE_SPEAK | IS_NOT_XML
FIRST_MAP_WORDS = "Up: Wall. Down: Floor. Left: Wall. Right: Floor."
AFTER_RIGHT_WORDS = "Up: Wall. Down: Floor. Left: Floor. Right: Floor."


def spoken_row(row):
    """A row as the listener hears it: a run of four or more of one sign that
    is neither a letter, a digit nor a blank said once, blanks folded; with a
    full stop behind it unless it ends with a sign that closes a clause."""
    said, at = [], 0
    while at < len(row):
        run = 1
        while at + run < len(row) and row[at + run] == row[at]:
            run += 1
        sign = row[at]
        if sign == " ":
            said.append(" ")
        else:
            drawing = not (sign.isascii() and sign.isalnum())
            said.append(sign * (1 if drawing and run > 3 else run))
        at += run
    text = " ".join("".join(said).split())
    return text if not text or text[-1] in ".!?:;," else text + "."


def screen_as_said(shot, mode):
    """Every row of the screen's text that is not blank, as spoken_row says
    it; rows where the reading meets a picture's pixels rather than text
    (read as U+FFFD) are left out."""
    return [spoken_row(row) for row in shot.rows(mode) if row.strip() and "\ufffd" not in row]


def speaking_game(session, args=("--speak",), voice=None):
    """The recording voice in the prefix, and a new game at its first map."""
    voice = voice or RecordingVoice(session, session.voice)
    game = session.start_game(env=voice.environment(), args=args)
    game.expect_screen("new_game_map.txt", 10)
    return game, voice


def expect_said(voice, what, holds, seconds=10):
    """The calls that come until holds(calls) is true; fails after `seconds`."""
    calls = voice.await_calls(seconds, holds)
    check(calls is not None, f"{what}: the voice heard {voice.calls()[voice.read:]!r}")
    print(f"{what}: {calls!r}")
    return calls


def expect_silence(voice, what, seconds=1.5):
    time.sleep(seconds)
    check(not voice.since(), f"{what}: the voice was asked to speak")


def check_every_call(voice):
    calls = voice.calls()
    check(calls, "the voice heard nothing")
    wrong = [call for call in calls if call.flags != SPOKEN]
    check(not wrong, f"calls without the flags {SPOKEN:#x} (asynchronous, purging, not "
                     f"markup): {wrong!r}")
    check(not voice.unexpected(), f"the game called the voice's methods {voice.unexpected()}")


def settings_files(session):
    import glob
    return glob.glob(os.path.join(session.prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                  "Dusk.Keepers", "settings"))


def settings_text(session):
    files = settings_files(session)
    if not files:
        return None
    with open(files[0], encoding="utf-8") as settings:
        return settings.read()


@scenario
def speech_at_each_step(session):
    # Each screen is one call, its words first, then its rows; each key that
    # answers the listener is taken by the window and never reaches the game.
    game, voice = speaking_game(session)
    first, = expect_said(voice, "the first map", lambda calls: calls)
    check(first.lines[0] == FIRST_MAP_WORDS, f"the first map's words: {first.lines[:1]!r}")
    shot = game.take_shot()
    check(first.lines[1:] == screen_as_said(shot, 10),
          f"the first map's rows as said: {first.lines[1:]!r}")

    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    step, = expect_said(voice, "a step", lambda calls: calls)
    check(step.lines == [AFTER_RIGHT_WORDS, spoken_row(game.last_shot.row(10, 2))],
          f"a step says the words and the hero's row: {step.lines!r}")

    into_the_first_battle(game)
    calls = expect_said(voice, "into the first battle",
                        lambda calls: any(call.text.startswith("A battle!") for call in calls),
                        seconds=30)
    start = calls[-1]
    check(start.lines[0].startswith("A battle!") and "Right arrow: attack" in start.lines[0],
          f"the battle's start: {start.lines[:1]!r}")

    game.press("Right")
    check(game.await_shot(20, strike_plays), "the right arrow did not start the attack")
    shot = game.await_shot(90, attack_over)
    check(shot, "the attack did not end in the battle or its victory")
    # The damage is shown in a pause of its own, which a listener hears as
    # a wait for a key.
    expect_said(voice, "the attack", lambda calls: any(
        re.fullmatch(r"[0-9]+ Damage\.", line) for call in calls for line in call.lines),
        seconds=20)
    if not battle_waits(shot):
        game.press("Return")  # from the victory to the map, and into a battle again
        shot = into_a_battle(game)
        expect_said(voice, "the next battle", lambda calls: any(
            call.text.startswith("A battle!") for call in calls), seconds=30)

    game.press("F5")
    repeat, = expect_said(voice, "the repeat key", lambda calls: calls)
    shot = game.take_shot()
    check(repeat.lines[0].startswith("A battle!") and
          repeat.lines[1:] == screen_as_said(shot, 13),
          f"the repeat key does not say the words and the whole screen: {repeat.lines!r}, "
          f"not {screen_as_said(shot, 13)!r}")

    game.press("F6")
    off, = expect_said(voice, "speech turned off", lambda calls: calls)
    check(off.lines == ["Speech off."], f"the speech key: {off.lines!r}")
    game.press("F5")
    expect_silence(voice, "the repeat key with speech off")
    game.press("F6")
    on, = expect_said(voice, "speech turned on", lambda calls: calls)
    check(on.lines == ["Speech on."], f"the speech key: {on.lines!r}")
    check(game.await_shot(5, battle_waits), "the listener's keys reached the game")

    game.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    quit_question, = expect_said(voice, "the quit question", lambda calls: calls)
    check(quit_question.lines == ["DO YOU REALLY WANT TO QUIT?", "(y) OR (n)."],
          f"the quit question: {quit_question.lines!r}")
    game.press("y")
    game.expect_exit(5, "y at the quit question")
    check_every_call(voice)
    check(game.output() == "", f"standard error: {game.output()!r}")
    check(settings_text(session) == "speech=on\nhigh-contrast=off\n",
          f"the speech key's choice kept: {settings_text(session)!r}")


@scenario
def speech_off_unless_asked(session):
    # Without --speak nothing is said and the voice is not even made; the
    # speech key turns speech on, and the choice is kept for the next run,
    # until the key turns it off again.
    voice = RecordingVoice(session, session.voice)
    game, _ = speaking_game(session, args=(), voice=voice)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    game.press("F5")
    expect_silence(voice, "a game without --speak")
    check(not voice.records(), f"the voice was made: {voice.records()!r}")
    check(settings_text(session) is None, "a settings file without the speech key")
    game.press("F6")
    on, = expect_said(voice, "speech turned on", lambda calls: calls)
    check(on.lines == ["Speech on."], f"the speech key: {on.lines!r}")
    game.press("Left")
    step, = expect_said(voice, "a step with speech on", lambda calls: calls)
    check(step.lines[0] == FIRST_MAP_WORDS, f"the step's words: {step.lines!r}")
    game.press("Escape")
    game.expect_exit(5, "Escape on the map")
    check(settings_text(session) == "speech=on\nhigh-contrast=off\n",
          f"the settings after speech was turned on: {settings_text(session)!r}")

    game, _ = speaking_game(session, args=(), voice=voice)
    again, = expect_said(voice, "the next run, remembered", lambda calls: calls)
    check(again.lines[0] == FIRST_MAP_WORDS, f"the next run's first words: {again.lines[:1]!r}")
    game.press("F6")
    expect_said(voice, "speech turned off", lambda calls: calls)
    game.press("Escape")
    game.expect_exit(5, "Escape on the map")
    check(settings_text(session) == "speech=off\nhigh-contrast=off\n",
          f"the settings after speech was turned off: {settings_text(session)!r}")

    game, _ = speaking_game(session, args=(), voice=voice)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    expect_silence(voice, "the run after speech was turned off")
    game.press("Escape")
    game.expect_exit(5, "Escape on the map")
    check_every_call(voice)


@scenario
def speech_without_a_voice(session):
    # Windows without a voice: one warning line says why, the first time
    # speech is wanted and never again; the game plays on.
    unregister_the_voice(session)
    game = session.start_game(args=("--speak",))
    game.expect_screen("new_game_map.txt", 10)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)
    game.press("F5", "F6", "F6", "Left")
    check(game.await_shot(10, hero_on_the_map_at(2, 2)), "the game did not play on")
    lines = game.output().splitlines()
    print(f"standard error: {lines!r}")
    check(len(lines) == 1 and lines[0].startswith("dusk-keepers: warning: no speech: ") and
          lines[0].endswith("; the game plays on without it"),
          f"not one warning line that says why there is no speech: {lines!r}")
    game.press("Escape")
    game.expect_exit(5, "Escape on the map")


@scenario
def play_with_speech(session):
    # The zip's "Play with speech.exe" starts the game beside it with speech
    # on, and ends; the game's window plays on its own.
    voice = RecordingVoice(session, session.voice)
    env = voice.environment(wine_environment(session.prefix))
    env["DISPLAY"] = session.display()
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    started = subprocess.run(["wine", os.path.join(session.game_folder, "Play with speech.exe")],
                             cwd=session.started_from, env=env, timeout=60,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(started.returncode == 0, f"Play with speech.exe ended with {started.returncode}")
    first, = expect_said(voice, "the game it started", lambda calls: calls, seconds=20)
    check(first.lines[0] == FIRST_MAP_WORDS, f"the first words: {first.lines[:1]!r}")
    check_every_call(voice)


@scenario
def unreadable_settings(session):
    # A settings file that makes no sense, or a folder in its place: one
    # warning line each, and the game starts as without one, speech off.
    folder = os.path.join(session.prefix, "drive_c", "users", os.environ.get("USER", "root"),
                          "AppData", "Roaming", "Dusk.Keepers")
    os.makedirs(folder, exist_ok=True)
    file = os.path.join(folder, "settings")
    where = "C:\\users\\" + os.environ.get("USER", "root") + \
        "\\AppData\\Roaming\\Dusk.Keepers\\settings"
    voice = RecordingVoice(session, session.voice)
    cases = [("speech=yes\n", "line 1 is not name=on or name=off"), (None, "it cannot be read")]
    for text, why in cases:
        if text is None:
            os.unlink(file)
            os.mkdir(file)
        else:
            with open(file, "w") as settings:
                settings.write(text)
        game, _ = speaking_game(session, args=(), voice=voice)
        game.press("Right")
        game.expect_screen("after_right_arrow.txt", 10)
        lines = game.output().splitlines()
        check(lines == [f"dusk-keepers: ignoring the settings file {where}: {why}"],
              f"standard error with the settings {text!r}: {lines!r}")
        expect_silence(voice, f"the settings {text!r}", seconds=0.5)
        game.press("Escape")
        game.expect_exit(5, "Escape on the map")


def battle_colours(shot):
    """The colours of the picture's pixels in the window, as 0xRRGGBB."""
    from window_driver import read_ppm
    width, height, rgb = read_ppm(shot.path)
    x0, y0, w, h = shot.area
    colours = set()
    for y in range(max(0, y0), min(height, y0 + h), 3):
        row = rgb[(y * width + x0) * 3:(y * width + x0 + w) * 3]
        colours.update(int.from_bytes(row[i:i + 3], "big") for i in range(0, len(row), 9))
    return colours


HOODED_RED = 0xAA0000


@scenario
def high_contrast(session):
    # --high-contrast shows the battle's hooded enemy, dark red on black in
    # the machine's colours, in one that stands out; the plain game keeps it.
    for args, shown in (((), True), (("--high-contrast",), False)):
        game = session.start_game(args=args)
        game.expect_screen("new_game_map.txt", 10)
        shot = into_the_first_battle(game)
        colours = battle_colours(shot)
        check((HOODED_RED in colours) == shown,
              f"with {args or 'no options'} the enemy's {HOODED_RED:#08x} is "
              f"{'not ' if shown else ''}shown")
        game.press("Escape")
        game.expect_screen("quit_question.txt", 10)
        game.press("y")
        game.expect_exit(5, "y at the quit question")


@scenario
def idle_at_the_map_speaking(session):
    # Speech costs nothing while the game waits: the same figures at the map
    # with speech on as with it turned off.
    game, voice = speaking_game(session)
    expect_said(voice, "the first map", lambda calls: calls)
    figures = {}
    for what in ("speech on", "speech off"):
        switches = voluntary_switches(game.pid)
        spent, beside, _ = idle_cpu_seconds(session, game.pid, IDLE_SECONDS)
        figures[what] = (spent, beside, voluntary_switches(game.pid) - switches)
        print(f"at the map over {IDLE_SECONDS} s, {what}: the game {spent:.2f} s of CPU, "
              f"{figures[what][2]} wake-ups over {IDLE_SECONDS + 1} s; Wine and X beside it "
              f"{beside:.2f} s")
        check(spent <= GAME_CPU_LIMIT and spent + beside <= ALL_CPU_LIMIT,
              f"the idle map with {what} cost {spent:.2f} s, and {beside:.2f} s beside it")
        if what == "speech on":
            game.press("F6")
            expect_said(voice, "speech turned off", lambda calls: calls)
    game.press("Right")
    game.expect_screen("after_right_arrow.txt", 10)


def main(argv):
    sys.stdout.reconfigure(line_buffering=True)
    if argv == ["--list"]:
        print("\n".join(SCENARIOS))
        return PASSED
    if len(argv) == 2 and argv[0] == "make-prefix":
        try:
            started = time.monotonic()
            make_prefix(os.path.abspath(argv[1]))
            print(f"the Wine prefix took {time.monotonic() - started:.1f} s")
            return PASSED
        except Skip as skip:
            print(f"SKIPPED: {skip}")
            return SKIPPED
    if len(argv) not in (5, 6, 7) or argv[0] not in SCENARIOS:
        print(f"usage: {os.path.basename(sys.argv[0])} make-prefix PREFIX\n"
              f"       {os.path.basename(sys.argv[0])} SCENARIO ZIP SCREEN_TOOL EXPECTED_DIR PREFIX "
              "[PAD_STAND_INS [VOICE]]")
        print("scenarios: " + " ".join(SCENARIOS))
        return FAILED
    name, release_zip, screen_tool, expected_dir, prefix = argv[:5]
    pad_stand_ins = argv[5] if len(argv) >= 6 else None
    voice = argv[6] if len(argv) == 7 else None
    if not os.path.isfile(release_zip):
        print(f"SKIPPED: no {release_zip} (make windows builds it)")
        return SKIPPED
    with stop_signals_raise():
        try:
            with WineSession(release_zip, screen_tool, expected_dir, prefix,
                             SCREEN_SIZES.get(name, "1280x1024x24")) as session:
                session.pad_stand_ins = pad_stand_ins
                session.voice = voice
                return verdict(session, lambda: SCENARIOS[name](session), name)
        except Skip as skip:
            print(f"SKIPPED: {skip}")
            return SKIPPED


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
