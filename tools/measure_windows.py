#!/usr/bin/env python3
"""Measures the Windows program under Wine on a virtual X server, each figure
beside a bare Win32 window (dusk-bare-window.exe) in the same run:

    tools/measure_windows.py [WINDOWS_BUILD [BUILD]]   (default: build-windows, build)

- the zip's size;
- seconds from starting the program under Wine to its first map frame,
  against the bare window's first paint (runs taken in turn, min/median/max);
- processor time at the map over 10 s, of every process of the Wine prefix
  (the game, Wine's server and helpers) and the X server, against the bare
  window waiting in its message queue.

The game is the zip's, unzipped into a folder with letters outside ASCII, in
a Wine prefix made for the run. The figures are printed and written as JSON to
WINDOWS_BUILD/windows.json.
"""

import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.dont_write_bytecode = True

from window_driver import Failure, Game, Skip  # noqa: E402
from wine_driver import WineSession, make_prefix, wine_environment  # noqa: E402
import measure_window  # noqa: E402  (beside this file: the Linux window's measuring)
import run_e2e  # noqa: E402
from run_wine_e2e import idle_cpu_seconds  # noqa: E402

SECONDS = 10
RUNS = 7


def launcher(session, program):
    """A script that starts `program` under Wine with the session's prefix, so
    that the screen tool can time it (it starts a program without arguments;
    exec keeps the process, whose window Wine marks with its pid)."""
    path = os.path.join(session.work_dir, os.path.basename(program) + ".sh")
    with open(path, "w") as script:
        script.write(f"#!/bin/sh\nexec wine '{program}'\n")
    os.chmod(path, 0o755)
    return path


def first_frame(session, screen_tool, script, expected):
    """Seconds from launch to the first map frame (or, with "-", to the first
    paint that is not black)."""
    env = wine_environment(session.prefix)
    env["DISPLAY"] = session.display()
    return measure_window.first_frame(screen_tool, script, expected, env, session.started_from,
                                      exit_within=20)


def idle_cpu(session, pid_of_window):
    """Processor seconds over SECONDS: the window's own process, and it with
    every process of the prefix and the X server."""
    own, beside, _ = idle_cpu_seconds(session, pid_of_window, SECONDS)
    return {"own": own, "all": own + beside}


def spread(values):
    return {"min": min(values), "median": statistics.median(values), "max": max(values),
            "runs": values}


def run(windows_build, build):
    (release_zip,) = glob.glob(os.path.join(windows_build, "dusk-keepers-*-windows-x64.zip"))
    bare = os.path.join(windows_build, "dusk-bare-window.exe")
    screen_tool = os.path.join(build, "tests", "e2e", "dusk-e2e-screen")
    expected = os.path.join(REPO, "tests", "e2e", "new_game_map.txt")
    results = {"zip_bytes": os.path.getsize(release_zip)}
    prefix = tempfile.mkdtemp(prefix="dusk-wine-prefix-")
    try:
        make_prefix(prefix)
        with WineSession(release_zip, screen_tool, os.path.dirname(expected), prefix) as session:
            results["exe_bytes"] = os.path.getsize(session.program)
            shutil.copy2(bare, session.game_folder)
            game_script = launcher(session, session.program)
            bare_script = launcher(session, os.path.join(session.game_folder, os.path.basename(bare)))
            first_frame(session, screen_tool, bare_script, "-")  # Wine's first start in the prefix
            game_times, bare_times = [], []
            for _ in range(RUNS):
                game_times.append(first_frame(session, screen_tool, game_script, expected))
                bare_times.append(first_frame(session, screen_tool, bare_script, "-"))
            results["first_frame_game"] = spread(game_times)
            results["first_paint_bare"] = spread(bare_times)

            env = wine_environment(session.prefix)
            env["DISPLAY"] = session.display()
            bare_game = Game(session, shutil.which("wine"), session.started_from, env,
                             (os.path.join(session.game_folder, os.path.basename(bare)),))
            results["idle_bare_cpu_s"] = idle_cpu(session, bare_game.pid)
            bare_game.press("Escape")
            bare_game.expect_exit(20, "Escape")
            game = run_e2e.game_at_the_map(session)
            results["idle_map_cpu_s"] = idle_cpu(session, game.pid)
            game.press("Escape")
            game.expect_exit(20, "Escape")
    finally:
        subprocess.run(["wineserver", "--kill"], env=wine_environment(prefix),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)
    return results


def report(r):
    def ms(s):
        return f"{s['min'] * 1000:.0f} / {s['median'] * 1000:.0f} / {s['max'] * 1000:.0f} ms"
    game, bare = r["first_frame_game"], r["first_paint_bare"]
    print(f"Zip: {r['zip_bytes']} bytes ({r['zip_bytes'] / 1024:.0f} KiB); "
          f"program {r['exe_bytes']} bytes ({r['exe_bytes'] / 1024:.0f} KiB)")
    print(f"Start under Wine to the first map frame (min / median / max of {RUNS}): {ms(game)}")
    print(f"Start under Wine to the bare window's first paint:              {ms(bare)}")
    print(f"  median ratio {game['median'] / bare['median']:.2f}x")
    game, bare = r["idle_map_cpu_s"], r["idle_bare_cpu_s"]
    print(f"CPU over {SECONDS} s idle, its own process: map {game['own']:.2f} s, bare window "
          f"{bare['own']:.2f} s; with Wine's processes and the X server: map {game['all']:.2f} s, "
          f"bare window {bare['all']:.2f} s")


def main():
    windows_build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                    os.path.join(REPO, "build-windows"))
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "build"))
    try:
        results = run(windows_build, build)
    except Skip as skip:
        print(f"skipped: {skip}")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    report(results)
    with open(os.path.join(windows_build, "windows.json"), "w") as out:
        json.dump(results, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
