#!/usr/bin/env python3
"""Measures the real window on a virtual X server, each figure beside a bare
SDL window on the same path, in one run:

    tools/measure_window.py [BUILD_DIR]      (default: build)

- the first map frame against the bare window's first present (5 runs each);
- idle CPU and wake-ups (voluntary context switches of all threads) over 10 s
  at the map and in the first battle's command loop, against the bare window
  waiting in its event queue;
- peak memory (VmHWM) at the map against the bare window's;
- the CPU of one present, the program and the X server together, while
  FireWall's flames burn in the game's window, against one present of the
  bare window clearing and presenting the same window 60 times a second; at
  each window size up to 3840 x 2880, in interleaved rounds (the ratio's
  minimum, median and maximum over the rounds), with the presents each gives
  in a second;
- the CPU of the credits roll, from its key to its last present.

CPU is the time the kernel counts on a processor for every thread of the
program and of the X server (schedstat, in nanoseconds); while idle, in the
clock ticks of /proc/PID/stat, beside the wake-ups. Presents are counted
from outside both programs by build/dusk-present-counter.so, the same way for
both, over exactly the stretch measured. The figures are printed and written
as JSON to BUILD_DIR/window.json.
"""

import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

from window_driver import Failure, Game, Session, Skip, end_process, find_window  # noqa: E402
import run_e2e  # noqa: E402

IDLE_SECONDS = 10
RUNS = 5
ROUNDS = int(os.environ.get("MEASURE_ROUNDS", "5"))
PRESENT_SECONDS = float(os.environ.get("MEASURE_PRESENT_SECONDS", "3"))
SETTLE_SECONDS = 1.0
SIZES = ((1280, 960), (1920, 1440), (2560, 1920), (3840, 2880))
SCREEN = "3840x2880x24"
HZ = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime and stime, all threads


def cpu_ns(pid):
    """Nanoseconds on a processor, summed over every thread of the process."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total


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


def presents(counter):
    return counts(counter)[0]


def counts(counter):
    """The presents counted so far, and the window rows they showed."""
    with open(counter, "rb") as f:
        data = f.read(16)
    return struct.unpack("<QQ", data) if len(data) == 16 else (0, 0)


def measure_idle(pid, x_pid, seconds=IDLE_SECONDS):
    """CPU ticks of the process and of the X server, and the process's
    wake-ups, over `seconds`."""
    time.sleep(1)  # past whatever the last key started
    before = cpu_ticks(pid), cpu_ticks(x_pid), wake_ups(pid)
    time.sleep(seconds)
    after = cpu_ticks(pid), cpu_ticks(x_pid), wake_ups(pid)
    ticks, x_ticks, wakes = (b - a for a, b in zip(before, after))
    return {"ticks": ticks, "x_ticks": x_ticks, "wake_ups": wakes,
            "percent": 100.0 * (ticks + x_ticks) / (HZ * seconds)}


def measure_presents(pid, x_pid, counter, seconds=PRESENT_SECONDS):
    """CPU of the program and the X server per present, and presents a
    second, over `seconds` of steady presenting."""
    before = cpu_ns(pid), cpu_ns(x_pid), *counts(counter), time.monotonic()
    time.sleep(seconds)
    after = cpu_ns(pid), cpu_ns(x_pid), *counts(counter), time.monotonic()
    ns, x_ns, count, rows, took = (b - a for a, b in zip(before, after))
    return {"ms": ns / 1e6, "x_ms": x_ns / 1e6, "presents": count, "seconds": took,
            "per_second": count / took,
            "rows_per_present": rows / count if count else 0.0,
            "ms_per_present": (ns + x_ns) / 1e6 / count if count else float("inf")}


class Counted:
    """A program in its window, its presents counted into a file of its own."""

    def __init__(self, session, program, *args, game=False):
        self.counter = tempfile.NamedTemporaryFile(prefix="dusk-presents-", delete=False).name
        env = dict(os.environ, DISPLAY=session.display(), DUSK_PRESENT_COUNT_FILE=self.counter,
                   LD_PRELOAD=os.path.join(os.path.dirname(program), "dusk-present-counter.so"))
        if game:
            self.game = session.start_game(env=env)
        else:
            self.game = Game(session, program, os.path.dirname(program), env, args)
        self.pid = self.game.pid

    def resize(self, width, height):
        window = self.game.window()
        if window:
            self.game.run_tool(["xdotool", "windowsize", window, str(width), str(height)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        self.game.stop()
        os.unlink(self.counter)


def start(session, program, *args):
    env = dict(os.environ, DISPLAY=session.display())
    return Game(session, program, os.path.dirname(program), env, args)


def first_frame(screen_tool, program, expected, env, cwd, exit_within=10):
    """Seconds from launching `program` (in `env`, from `cwd`) to its first map
    frame (or, with "-", to its first present), as the screen tool times it;
    then Escape to its window, and its end awaited for `exit_within` s."""
    tool = subprocess.Popen([screen_tool, "start-up", expected, program], env=env,
                            cwd=cwd, stdout=subprocess.PIPE, text=True)
    fields = {}
    for line in tool.stdout:
        key, _, value = line.partition(" ")
        fields[key] = value.strip()
        if key == "map":
            break
    if float(fields.get("map", -1)) < 0:
        end_process(tool, grace=5)
        raise Failure(f"{os.path.basename(program)} showed no first frame")
    window = find_window(env, int(fields["pid"]))
    if window:
        subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        tool.wait(exit_within)
    except subprocess.TimeoutExpired:
        end_process(tool, grace=5)
    return float(fields["map"])


def first_frames(session, screen_tool, program, expected):
    """first_frame's seconds, one start after another."""
    env = dict(os.environ, DISPLAY=session.display())
    return [first_frame(screen_tool, program, expected, env, os.path.dirname(program))
            for _ in range(RUNS)]


def credits_roll(game, x_pid):
    """From the key that starts the roll to its last present: the program's
    and the X server's CPU, and how long the roll took. The roll has ended
    when no present has come for a second (its lines come every 0.1 s)."""
    counter = game.counter
    start = time.monotonic(), cpu_ns(game.pid), cpu_ns(x_pid), presents(counter)
    game.game.press("Y")
    last = start
    while time.monotonic() - last[0] < 1.0 and time.monotonic() - start[0] < 30:
        time.sleep(0.02)
        now = time.monotonic(), cpu_ns(game.pid), cpu_ns(x_pid), presents(counter)
        if now[3] != last[3]:
            last = now
    took, ns, x_ns, count = (b - a for a, b in zip(start, last))
    return {"seconds": took, "ms": ns / 1e6, "x_ms": x_ns / 1e6, "presents": count,
            "percent": 100.0 * (ns + x_ns) / 1e9 / took if took > 0 else 0.0}


def present_rounds(session, x_pid, bare_program, scene_program):
    """Interleaved rounds: the bare window through every size, then the
    flames through the same sizes, then at each size a bare window that
    shows as many rows a present as the flames just did (the game shows only
    the rows a picture changed)."""
    rounds = []
    for _ in range(ROUNDS):
        this = {}
        for name, program, arg in (("bare", bare_program, "present"),
                                   ("flames", scene_program, "flames")):
            counted = Counted(session, program, arg)
            for width, height in SIZES:
                counted.resize(width, height)
                time.sleep(SETTLE_SECONDS)
                this.setdefault(f"{width}x{height}", {})[name] = measure_presents(
                    counted.pid, x_pid, counted.counter)
            counted.stop()
        for width, height in SIZES:
            at = this[f"{width}x{height}"]
            share = at["flames"]["rows_per_present"] / height
            counted = Counted(session, bare_program, "band", f"{share:.4f}")
            counted.resize(width, height)
            time.sleep(SETTLE_SECONDS)
            at["band"] = measure_presents(counted.pid, x_pid, counted.counter)
            counted.stop()
        rounds.append(this)
    return rounds


def run(build):
    game_program = os.path.join(build, "dusk-keepers")
    bare_program = os.path.join(build, "dusk-bare-window")
    scene_program = os.path.join(build, "dusk-window-scene")
    screen_tool = os.path.join(build, "tests", "e2e", "dusk-e2e-screen")
    counter_library = os.path.join(build, "dusk-present-counter.so")
    expected_dir = os.path.join(REPO, "tests", "e2e")
    for program in (game_program, bare_program, scene_program, screen_tool, counter_library):
        if not os.path.exists(program):
            raise Failure(f"build {program} first")
    results = {}
    with Session(game_program, screen_tool, expected_dir, screen_size=SCREEN) as session:
        session.display()
        x_pid = session.display_process().pid

        game_times = first_frames(session, screen_tool, game_program,
                                  os.path.join(expected_dir, "new_game_map.txt"))
        bare_times = first_frames(session, screen_tool, bare_program, "-")
        results["first_frame"] = {"game": statistics.median(game_times),
                                  "bare": statistics.median(bare_times),
                                  "game_runs": game_times, "bare_runs": bare_times}

        bare = start(session, bare_program, "idle")
        results["idle_bare"] = measure_idle(bare.pid, x_pid)
        results["memory_bare_kb"] = status_field(bare.pid, "VmHWM")
        bare.stop()

        game = Counted(session, game_program, game=True)
        game.game.expect_screen("new_game_map.txt", 10)
        results["idle_map"] = measure_idle(game.pid, x_pid)
        results["memory_map_kb"] = status_field(game.pid, "VmHWM")
        results["threads"] = status_field(game.pid, "Threads")
        run_e2e.into_the_first_battle(game.game)
        results["idle_battle"] = measure_idle(game.pid, x_pid)
        game.game.press("Escape")
        game.game.expect_screen("quit_question.txt", 10)
        results["credits"] = credits_roll(game, x_pid)
        game.stop()

        results["presenting"] = present_rounds(session, x_pid, bare_program, scene_program)
    return results


def spread(values):
    return {"min": min(values), "median": statistics.median(values), "max": max(values)}


def summary(r):
    """Per size: the ratio of CPU per present over the rounds, and each
    side's own figures as medians."""
    sizes = {}
    for size in r["presenting"][0]:
        per = [(round_[size]["flames"], round_[size]["bare"]) for round_ in r["presenting"]]
        bands = [(round_[size]["flames"], round_[size]["band"]) for round_ in r["presenting"]]
        sizes[size] = {
            "ratio": spread([f["ms_per_present"] / b["ms_per_present"] for f, b in per]),
            "band_ratio": spread([f["ms_per_present"] / b["ms_per_present"] for f, b in bands]),
            "band_ms": spread([b["ms_per_present"] for _, b in bands]),
            "flames_rows": spread([f["rows_per_present"] for f, _ in per]),
            "band_rows": spread([b["rows_per_present"] for _, b in bands]),
            "flames_ms": spread([f["ms_per_present"] for f, _ in per]),
            "bare_ms": spread([b["ms_per_present"] for _, b in per]),
            "flames_per_second": spread([f["per_second"] for f, _ in per]),
            "bare_per_second": spread([b["per_second"] for _, b in per]),
            "flames_percent": spread([f["ms_per_present"] * f["per_second"] / 10 for f, _ in per]),
        }
    return sizes


def report(r):
    def ratio(a, b):
        return a / b if b else float("inf")

    def cpu(m):
        return (f"{m['percent']:5.1f} % of a core (game {m['ticks']} + X server {m['x_ticks']} "
                f"ticks), {m['wake_ups']} wake-ups")

    def three(s, form="{:.2f}"):
        return "/".join(form.format(s[k]) for k in ("min", "median", "max"))

    ff = r["first_frame"]
    print(f"First map frame: {ff['game'] * 1000:.0f} ms; bare window's first present "
          f"{ff['bare'] * 1000:.0f} ms: {ratio(ff['game'], ff['bare']):.2f}x (goal 1.3x)")
    print(f"Idle, bare window in its event queue: {cpu(r['idle_bare'])} in {IDLE_SECONDS} s")
    print(f"Idle at the map:                      {cpu(r['idle_map'])} in {IDLE_SECONDS} s")
    print(f"Idle in the battle's command loop:    {cpu(r['idle_battle'])} in {IDLE_SECONDS} s")
    print(f"Peak memory at the map: {r['memory_map_kb'] / 1024:.1f} MB; bare window "
          f"{r['memory_bare_kb'] / 1024:.1f} MB: "
          f"{ratio(r['memory_map_kb'], r['memory_bare_kb']):.2f}x (goal 1.5x); "
          f"{r['threads']} threads")
    c = r["credits"]
    print(f"Credits roll, {c['seconds']:.2f} s from its key to its last present "
          f"({c['presents']} presents): game {c['ms']:.0f} ms + X server {c['x_ms']:.0f} ms, "
          f"{c['percent']:.2f} % of a core (goal 2 %)")
    print(f"CPU per present, game and X server, min/median/max over {len(r['presenting'])} rounds:")
    for size, s in summary(r).items():
        print(f"  {size:>9}: flames {three(s['flames_ms'])} ms at {three(s['flames_per_second'], '{:.1f}')}"
              f" a second; bare {three(s['bare_ms'])} ms at "
              f"{three(s['bare_per_second'], '{:.1f}')} a second; "
              f"ratio {three(s['ratio'])}x; flames {s['flames_percent']['median']:.1f} % of a core")
        print(f"  {'':>9}  rows shown a present: flames {three(s['flames_rows'], '{:.0f}')}; "
              f"bare window showing as many rows {three(s['band_ms'])} ms "
              f"({three(s['band_rows'], '{:.0f}')} rows); ratio {three(s['band_ratio'])}x")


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
    results["summary"] = summary(results)
    report(results)
    with open(os.path.join(build, "window.json"), "w") as out:
        json.dump(results, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
