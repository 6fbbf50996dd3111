#!/usr/bin/env python3
"""Measures the real window on a virtual X server, each figure beside a bare
SDL window of the same size on the same path, in one run:

    tools/measure_window.py [BUILD_DIR]      (default: build)

- the first map frame against the bare window's first present (5 runs each);
- idle CPU and wake-ups (voluntary context switches of all threads) over 10 s
  at the map and in the first battle's command loop, against the bare window
  waiting in its event queue;
- peak memory (VmHWM) at the map against the bare window's;
- CPU, the game's process and the X server together, while FireWall's flames
  burn for 10 s (60 presents a second) against the bare window clearing and
  presenting 60 times a second: the ratio is that of the CPU per present;
- CPU during 10 s of the credits roll.

CPU is counted in the kernel's clock ticks (1/100 s), of the process and all
its threads. The figures are printed and written as JSON to BUILD_DIR/window.json.
"""

import json
import os
import statistics
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

from window_driver import Failure, Game, Session, Skip, end_process, find_window  # noqa: E402
import run_e2e  # noqa: E402

SECONDS = 10
RUNS = 5
HZ = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime and stime, all threads


def wake_ups(pid):
    """Voluntary context switches of every thread of the process."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return 0


def measure(pid, x_pid, seconds=SECONDS):
    """CPU ticks of the process and of the X server, and the process's
    wake-ups, over `seconds`."""
    time.sleep(1)  # past whatever the last key started
    before = cpu_ticks(pid), cpu_ticks(x_pid), wake_ups(pid)
    time.sleep(seconds)
    after = cpu_ticks(pid), cpu_ticks(x_pid), wake_ups(pid)
    ticks, x_ticks, wakes = (b - a for a, b in zip(before, after))
    return {"ticks": ticks, "x_ticks": x_ticks, "wake_ups": wakes,
            "percent": 100.0 * (ticks + x_ticks) / (HZ * seconds)}


def start(session, program, *args):
    """`program` in its window on the session's display, as the game's driver
    starts the game: ended with the session, its window waited for."""
    env = dict(os.environ, DISPLAY=session.display())
    return Game(session, program, os.path.dirname(program), env, args)


def press(session, pid, key):
    """A key press to the window of process `pid` (one that the screen tool
    started)."""
    env = dict(os.environ, DISPLAY=session.display())
    window = find_window(env, pid)
    if window:
        subprocess.run(["xdotool", "key", "--window", window, key], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def first_frames(session, screen_tool, program, expected):
    """Seconds from launch to the first map frame (or, with "-", to the first
    present), one start after another."""
    env = dict(os.environ, DISPLAY=session.display())
    times = []
    for _ in range(RUNS):
        tool = subprocess.Popen([screen_tool, "start-up", expected, program], env=env,
                                cwd=os.path.dirname(program), stdout=subprocess.PIPE, text=True)
        fields = {}
        for line in tool.stdout:
            key, _, value = line.partition(" ")
            fields[key] = value.strip()
            if key == "map":
                break
        if float(fields.get("map", -1)) < 0:
            end_process(tool, grace=5)
            raise Failure(f"{os.path.basename(program)} showed no first frame")
        times.append(float(fields["map"]))
        press(session, int(fields["pid"]), "Escape")
        try:
            tool.wait(10)
        except subprocess.TimeoutExpired:
            end_process(tool, grace=5)
    return times


def run(build):
    game_program = os.path.join(build, "dusk-keepers")
    bare_program = os.path.join(build, "dusk-bare-window")
    scene_program = os.path.join(build, "dusk-window-scene")
    screen_tool = os.path.join(build, "tests", "e2e", "dusk-e2e-screen")
    expected_dir = os.path.join(REPO, "tests", "e2e")
    for program in (game_program, bare_program, scene_program, screen_tool):
        if not os.access(program, os.X_OK):
            raise Failure(f"build {program} first")
    results = {}
    with Session(game_program, screen_tool, expected_dir) as session:
        session.display()
        x_pid = session._display.process.pid

        game_times = first_frames(session, screen_tool, game_program,
                                  os.path.join(expected_dir, "new_game_map.txt"))
        bare_times = first_frames(session, screen_tool, bare_program, "-")
        results["first_frame"] = {"game": statistics.median(game_times),
                                  "bare": statistics.median(bare_times),
                                  "game_runs": game_times, "bare_runs": bare_times}

        bare = start(session, bare_program, "idle")
        results["idle_bare"] = measure(bare.pid, x_pid)
        results["memory_bare_kb"] = status_field(bare.pid, "VmHWM")
        bare.stop()

        game = session.start_game()
        game.expect_screen("new_game_map.txt", 10)
        results["idle_map"] = measure(game.pid, x_pid)
        results["memory_map_kb"] = status_field(game.pid, "VmHWM")
        results["threads"] = status_field(game.pid, "Threads")
        run_e2e.into_the_first_battle(game)
        results["idle_battle"] = measure(game.pid, x_pid)
        game.press("Escape")
        game.expect_screen("quit_question.txt", 10)
        game.press("Y")
        results["credits"] = measure(game.pid, x_pid, seconds=SECONDS)
        game.stop()

        bare = start(session, bare_program, "present")
        results["presenting_bare"] = measure(bare.pid, x_pid)
        bare.stop()

        scene = start(session, scene_program, "flames")
        results["flames"] = measure(scene.pid, x_pid)
        scene.stop()
    return results


def report(r):
    def ratio(a, b):
        return a / b if b else float("inf")

    def cpu(m):
        return (f"{m['percent']:5.1f} % of a core (game {m['ticks']} + X server {m['x_ticks']} "
                f"ticks), {m['wake_ups']} wake-ups")

    ff = r["first_frame"]
    print(f"First map frame: {ff['game'] * 1000:.0f} ms; bare window's first present "
          f"{ff['bare'] * 1000:.0f} ms: {ratio(ff['game'], ff['bare']):.2f}x (goal 1.3x)")
    print(f"Idle, bare window in its event queue: {cpu(r['idle_bare'])} in {SECONDS} s")
    print(f"Idle at the map:                      {cpu(r['idle_map'])} in {SECONDS} s")
    print(f"Idle in the battle's command loop:    {cpu(r['idle_battle'])} in {SECONDS} s")
    print(f"Peak memory at the map: {r['memory_map_kb'] / 1024:.1f} MB; bare window "
          f"{r['memory_bare_kb'] / 1024:.1f} MB: "
          f"{ratio(r['memory_map_kb'], r['memory_bare_kb']):.2f}x (goal 1.5x); "
          f"{r['threads']} threads")
    print(f"Bare window, 60 presents a second:    {cpu(r['presenting_bare'])}")
    print(f"FireWall's flames, 60 presents a second: {cpu(r['flames'])}")
    print(f"  CPU per present against the bare window's: "
          f"{ratio(r['flames']['percent'], r['presenting_bare']['percent']):.2f}x (goal 2x); "
          f"flames {r['flames']['percent']:.1f} % of a core (goal 10 %)")
    print(f"Credits roll, {SECONDS} s: {cpu(r['credits'])} (goal 2 %)")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build"))
    try:
        results = run(build)
    except Skip as skip:
        print(f"skipped: {skip}")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    report(results)
    with open(os.path.join(build, "window.json"), "w") as out:
        json.dump(results, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
