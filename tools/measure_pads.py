#!/usr/bin/env python3
"""Measures what a game pad costs and how soon its step shows, on the Linux
window and on the Windows program under Wine, each beside the keyboard or
no pad in the same run:

    tools/measure_pads.py [BUILD [WINDOWS_BUILD]]   (default: build, build-windows)

- the window: the pads' test program (tests/e2e/window_pads_check.cpp) on a
  virtual X server of its own, with the window library's virtual pad: the
  wake-ups and CPU ticks of 10 s of a key wait with no pad, a pad focused and
  a pad unfocused; and the time from a D-pad press, or an X server's Right
  arrow, to the present of its step, taken in turn (STEPS each);
- the real program at its map, no pad (none can be plugged into it here):
  wake-ups and CPU ticks over 10 s, as tools/measure_window.py takes them;
- the Windows program: a new game at its map under Wine with the tests'
  XInput stand-in, the hero stepping right and left, STEPS times by the pad's
  D-pad (from writing the stand-in's state) and STEPS times by the Right and
  Left arrows (from the X server's key press), taken in turn, each to the
  first change of the hero's text row in the window's pixels; a step that
  meets a battle is left out, and the battle fled. Its idle figures are the
  Wine scenario idle_with_pads (ctest -R wine.idle_with_pads -V).

Each latency is printed as its median (min-max) in milliseconds.
"""

import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
sys.dont_write_bytecode = True

from screen_predicates import hero_at, hero_on_map  # noqa: E402
from window_driver import Failure, Session, Skip  # noqa: E402
import measure_window  # noqa: E402  (beside this file: the Linux window's measuring)
from wine_driver import WineSession, make_prefix, wine_environment  # noqa: E402
from wine_pads import StandInPads  # noqa: E402

STEPS = int(os.environ.get("MEASURE_PAD_STEPS", "20"))
HERO_ROW = 1  # the hero's text row on the first map, counted from 0
HERO_AT = {"Right": 3, "Left": 2}  # his column, as hero_at counts it, after each step
BUTTON = {"Right": "right", "Left": "left"}


def spread(seconds):
    return (f"{statistics.median(seconds) * 1000:.2f} ms "
            f"({min(seconds) * 1000:.2f}-{max(seconds) * 1000:.2f}), {len(seconds)} steps")


def window(build):
    check = os.path.join(build, "tests", "e2e", "window_pads_check")
    env = dict(os.environ, PAD_IDLE_SECONDS="10", PAD_LATENCY_STEPS=str(STEPS),
               GTEST_FILTER="*NotReadWhileTheWindowIsAway*:*FromAButtonOrAKey*")
    run = subprocess.run([sys.executable, os.path.join(REPO, "tests", "e2e", "run_window_pads.py"),
                          check], env=env, capture_output=True, text=True, timeout=300)
    for line in run.stdout.splitlines():
        if line.startswith(("in 10 s", "from the input")):
            print("window:", line)
    if run.returncode != 0:
        raise Failure("the window's pads program failed:\n" + run.stdout[-2000:])


def real_window(build):
    program = os.path.join(build, "dusk-keepers")
    screen_tool = os.path.join(build, "tests", "e2e", "dusk-e2e-screen")
    with Session(program, screen_tool, os.path.join(REPO, "tests", "e2e")) as session:
        session.display()
        game = session.start_game()
        game.expect_screen("new_game_map.txt", 10)
        idle = measure_window.measure_idle(game.pid, session.display_process().pid)
        print(f"window: the real program at its map over {measure_window.IDLE_SECONDS} s, no pad: "
              f"{idle['wake_ups']} wake-ups, {idle['ticks']} CPU ticks "
              f"(the X server {idle['x_ticks']})")
        game.press("Escape")
        game.expect_exit(10, "Escape")


def back_to_the_map(game):
    """Flees whatever battle the last step met, until the map shows again."""
    if game.await_shot(3, hero_on_map, between=lambda _: game.press("Down")) is None:
        raise Failure("the map did not come back after a battle")


def windows(build, windows_build):
    (release_zip,) = glob.glob(os.path.join(windows_build, "dusk-keepers-*-windows-x64.zip"))
    screen_tool = os.path.join(build, "tests", "e2e", "dusk-e2e-screen")
    prefix = tempfile.mkdtemp(prefix="dusk-wine-prefix-")
    try:
        make_prefix(prefix)
        with WineSession(release_zip, screen_tool, os.path.join(REPO, "tests", "e2e"),
                         prefix) as session:
            pads = StandInPads(session, os.path.join(build, "tests", "e2e", "wine-pads"))
            pads.connect(0)
            game = session.start_game(env=pads.environment())
            game.expect_screen("new_game_map.txt", 10)
            window_id = game.window()
            game.run_tool(["xdotool", "windowfocus", "--sync", window_id])
            watch = subprocess.Popen([screen_tool, "watch", window_id, str(HERO_ROW)],
                                     env=dict(os.environ, DISPLAY=session.display()),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

            def ask(line):
                watch.stdin.write(line + "\n")
                watch.stdin.flush()
                return watch.stdout.readline().strip()

            by_pad, by_key, left_out = [], [], 0
            for step in range(4 * STEPS):
                if len(by_pad) >= STEPS and len(by_key) >= STEPS:
                    break
                direction = "Right" if step % 2 == 0 else "Left"
                time.sleep(0.1 + 0.007 * (step % 11))  # anywhere between two reads of the pad
                if step % 4 < 2:
                    if ask("change") != "ready":
                        raise Failure("the watch did not start")
                    pressed = time.monotonic()
                    pads.hold(0, BUTTON[direction])
                    answer = watch.stdout.readline().strip()
                    time.sleep(0.07)
                    pads.hold(0)
                    seconds, into = (None if answer == "none" else float(answer) - pressed), by_pad
                else:
                    answer = ask("key " + direction)
                    seconds, into = (None if answer == "none" else float(answer)), by_key
                if game.await_shot(2, hero_at(2, HERO_AT[direction])) is None:
                    left_out += 1  # a battle, or a step that did not show: not timed
                    # The step was taken before the battle's roll: the hero
                    # stands where it took him, unless a Down that fled came
                    # late enough to walk him down a row.
                    back_to_the_map(game)
                    if game.await_shot(1, hero_at(3, HERO_AT[direction])) is not None:
                        game.press("Up")
                    if game.await_shot(3, hero_at(2, HERO_AT[direction])) is None:
                        raise Failure("the hero is lost after a battle; run again")
                    continue
                if seconds is None:
                    raise Failure(f"step {step} showed, but its row did not change in 2 s")
                if len(into) < STEPS:
                    into.append(seconds)
            watch.stdin.close()
            watch.wait(timeout=5)
            print(f"windows: from the input to the first change of the hero's row "
                  f"(median (min-max)): the pad {spread(by_pad)}, the key {spread(by_key)}; "
                  f"steps left out: {left_out}")
            game.press("Escape")
            game.expect_exit(20, "Escape")
    finally:
        subprocess.run(["wineserver", "--kill"], env=wine_environment(prefix),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build"))
    windows_build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                                    os.path.join(REPO, "build-windows"))
    try:
        if os.environ.get("MEASURE_PADS_ONLY") != "windows":
            window(build)
            real_window(build)
        if os.environ.get("MEASURE_PADS_ONLY") != "window":
            windows(build, windows_build)
    except Skip as skip:
        print(f"skipped: {skip}")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
