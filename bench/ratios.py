#!/usr/bin/env python3
"""Each figure of `make bench` beside its floor, against its goal, as a table
and as a bar chart (BUILD_DIR/performance.png, drawn with ImageMagick):

    bench/ratios.py BUILD_DIR

Reads BUILD_DIR/bench.json (dusk-bench) and, when it is there,
BUILD_DIR/window.json (tools/measure_window.py)."""

import json
import os
import shutil
import subprocess
import sys

# Goals by benchmark name prefix: the most each may cost over its floor.
GOALS = (("BM_FlameCast", 2.0), ("BM_MeltPass", 2.0), ("BM_WholeMelt", 2.0),
         ("BM_Render", 3.0))
FONT = "/usr/share/fonts/pc/Px_IBM_VGA9.ttf"


def shown(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def bench_rows(path):
    """One row per benchmark: with repetitions, the repetition of the median
    ratio, and the ratio's minimum and maximum over them."""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        ns = b["real_time"] * scale[b.get("time_unit", "ns")]
        if "passNs" in b:  # a whole cast of flames: the time of one of its passes
            ns = b["passNs"]
        if "timesFloor" in b:
            ratio, floor, what = b["timesFloor"], b["floorNs"], "generator x draws"
        elif "timesMemset" in b:
            ratio, floor, what = b["timesMemset"], b["memsetNs"], "memset"
        else:
            continue
        runs.setdefault(name, []).append((ratio, ns, floor, what))
    rows = []
    for name, results in runs.items():
        results.sort()
        ratio, ns, floor, what = results[(len(results) - 1) // 2]
        goal = next((g for prefix, g in GOALS if name.startswith(prefix)), None)
        rows.append({"name": name[3:], "time": shown(ns), "floor": f"{shown(floor)} {what}",
                     "ratio": ratio, "goal": goal,
                     "range": (results[0][0], results[-1][0])})
    return rows


def window_rows(path):
    w = json.load(open(path))
    ff = w["first_frame"]
    rows = []
    notes = []
    for size, s in w["summary"].items():
        ratio = s["ratio"]
        rows.append({"name": f"Window {size}: CPU per present",
                     "time": f"{s['flames_ms']['median']:.2f} ms",
                     "floor": f"{s['bare_ms']['median']:.2f} ms bare window",
                     "ratio": ratio["median"], "goal": 1.2, "range": (ratio["min"], ratio["max"])})
        band = s.get("band_ratio")
        if band:  # the stricter floor: a bare window that shows as many rows a present
            rows.append({"name": f"Window {size}: the same, as many rows",
                         "time": f"{s['flames_ms']['median']:.2f} ms",
                         "floor": f"{s['band_ms']['median']:.2f} ms bare window, "
                                  f"{s['band_rows']['median']:.0f} rows",
                         "ratio": band["median"], "goal": None,
                         "range": (band["min"], band["max"])})
        notes.append(f"Window {size}: CPU per present {ratio['min']:.2f} / {ratio['median']:.2f} / "
                     f"{ratio['max']:.2f}x a bare window's (min / median / max of "
                     f"{len(w['presenting'])} rounds); the flames present "
                     f"{s['flames_per_second']['median']:.1f} times a second, the bare window "
                     f"{s['bare_per_second']['median']:.1f}")
    rows += [
        {"name": "Window: first map frame", "time": f"{ff['game'] * 1000:.0f} ms",
         "floor": f"{ff['bare'] * 1000:.0f} ms bare window", "ratio": ff["game"] / ff["bare"],
         "goal": 1.3},
        {"name": "Window: peak memory", "time": f"{w['memory_map_kb'] / 1024:.1f} MB",
         "floor": f"{w['memory_bare_kb'] / 1024:.1f} MB bare window",
         "ratio": w["memory_map_kb"] / w["memory_bare_kb"], "goal": 1.5},
    ]
    c = w["credits"]
    notes += [
        f"Credits roll: {c['percent']:.2f} % of a core, game and X server, over the roll's "
        f"{c['seconds']:.2f} s from its key to its last present (goal 2 %)",
        f"Idle at the map: {w['idle_map']['ticks'] + w['idle_map']['x_ticks']} ticks, "
        f"{w['idle_map']['wake_ups']} wake-ups in 10 s; in a battle's command loop "
        f"{w['idle_battle']['ticks'] + w['idle_battle']['x_ticks']} ticks, "
        f"{w['idle_battle']['wake_ups']} wake-ups; bare window "
        f"{w['idle_bare']['ticks'] + w['idle_bare']['x_ticks']} ticks, "
        f"{w['idle_bare']['wake_ups']} wake-ups (goal 0 and 0)",
    ]
    return rows, notes


def chart(rows, path):
    """Horizontal bars of the ratios, a tick at each goal; green within it,
    red over it, grey without one."""
    if shutil.which("convert") is None:
        return False
    label_w, bar_w, row_h, top = 330, 420, 22, 34
    width, height = label_w + bar_w + 90, top + row_h * len(rows) + 30
    most = max(4.0, max(min(r["ratio"], 16.0) for r in rows))
    x_of = lambda ratio: label_w + int(bar_w * min(ratio, most) / most)  # noqa: E731
    draw = [f"text 10,20 'Each figure over its floor (x), against its goal (|)'"]
    for tick in range(1, int(most) + 1):
        draw.append(f"fill #dddddd rectangle {x_of(tick)},{top - 6} {x_of(tick)},{height - 24}")
        draw.append(f"fill #666666 text {x_of(tick) - 6},{height - 8} '{tick}x'")
    for i, r in enumerate(rows):
        y = top + i * row_h
        colour = "#888888" if r["goal"] is None else ("#2e8b57" if r["ratio"] <= r["goal"] else "#c0392b")
        name = r["name"].replace("'", "")
        draw.append(f"fill black text 10,{y + 14} '{name}'")
        draw.append(f"fill {colour} rectangle {label_w},{y + 3} {x_of(r['ratio'])},{y + row_h - 5}")
        right = max(x_of(r["ratio"]), x_of(r["goal"]) if r["goal"] is not None else 0)
        draw.append(f"fill black text {right + 8},{y + 14} '{r['ratio']:.2f}x'")
        if r["goal"] is not None:
            gx = x_of(r["goal"])
            draw.append(f"fill black rectangle {gx - 1},{y} {gx + 1},{y + row_h - 2}")
    command = ["convert", "-size", f"{width}x{height}", "xc:white"]
    if os.path.exists(FONT):
        command += ["-font", FONT]
    command += ["-pointsize", "14"]
    for item in draw:
        command += ["-draw", item]
    command.append(path)
    return subprocess.run(command).returncode == 0


def main():
    build = sys.argv[1]
    rows = bench_rows(os.path.join(build, "bench.json"))
    notes = []
    window = os.path.join(build, "window.json")
    if os.path.exists(window):
        more, notes = window_rows(window)
        rows += more
    print(f"{'figure':<36} {'time':>10}  {'floor':<32} {'ratio':>7}  goal  (min to max)")
    missed = []
    for r in rows:
        goal = "-" if r["goal"] is None else f"{r['goal']:g}x"
        mark = "" if r["goal"] is None or r["ratio"] <= r["goal"] else "  missed"
        if mark:
            missed.append(r["name"])
        spread = f"  ({r['range'][0]:.2f} to {r['range'][1]:.2f})" if "range" in r else ""
        print(f"{r['name']:<36} {r['time']:>10}  {r['floor']:<32} {r['ratio']:6.2f}x  {goal}{mark}"
              f"{spread}")
    for note in notes:
        print(note)
    print(f"{len(missed)} figure(s) over their goal" + (": " + ", ".join(missed) if missed else ""))
    png = os.path.join(build, "performance.png")
    if chart(rows, png):
        print(f"chart: {png}")


if __name__ == "__main__":
    main()
