#!/usr/bin/env bash
# `make bench`: every benchmark in one run of dusk-bench, then a table of each
# figure beside the memset of the same bytes (the least that producing those
# bytes can cost), then the real window measured on a virtual X server.
#
#   bench/run_benchmarks.sh [BUILD_DIR]      (default: build)
#
# Benchmarks give their baseline as the counters memsetNs (the memset, in ns)
# and timesMemset (their own time over it); those that draw a frame aim to
# stay within 3 times memset.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
bench=$build/bench/dusk-bench
[ -x "$bench" ] || { echo "no $bench: install libbenchmark-dev (tools/install-deps.sh) and build"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Benchmarks (dusk-bench) =="
"$bench" --benchmark_out="$work/bench.json" --benchmark_out_format=json

echo
echo "== Each figure beside its memset baseline =="
python3 - "$work/bench.json" <<'EOF'
import json
import sys

aim = 3.0
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") != "aggregate"]


def ns(b):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def shown(value):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if value >= size:
            return f"{value / size:.3g} {unit}"
    return f"{value:.3g} ns"


# A figure without counters is set against the memset benchmark that follows
# it in the run: each file registers its baseline after its own figures.
def following_memset(index):
    for later in runs[index + 1:]:
        if "Memset" in later["name"]:
            return later
    return None


print(f"{'figure':<34} {'time':>10} {'memset':>10} {'ratio':>9}")
over = []
paired = False
for index, b in enumerate(runs):
    name = b["name"]
    if "Memset" in name and "timesMemset" not in b:
        print(f"{name:<34} {shown(ns(b)):>10} {'(baseline)':>10}")
        continue
    if "timesMemset" in b:
        ratio = b["timesMemset"]
        baseline = shown(b["memsetNs"]) if "memsetNs" in b else "-"
        note = " "
    else:
        base = following_memset(index)
        if base is None:
            print(f"{name:<34} {shown(ns(b)):>10} {'-':>10} {'-':>9}")
            continue
        ratio = ns(b) / ns(base)
        baseline = shown(ns(base))
        note = "*"
        paired = True
    if ratio > aim:
        over.append(name)
    mark = "  over 3x" if ratio > aim else ""
    print(f"{name:<34} {shown(ns(b)):>10} {baseline:>10} {ratio:>7.2f}x{note}{mark}")
print()
if paired:
    print("* no counters of its own: set against the memset row that follows it")
print(f"{len(over)} figure(s) over {aim:g}x memset" + (": " + ", ".join(over) if over else ""))
EOF

echo
echo "== The real window (tools/measure_window.sh) =="
if [ -x "$repo/tools/measure_window.sh" ] || [ -f "$repo/tools/measure_window.sh" ]; then
  bash "$repo/tools/measure_window.sh" "$build"
else
  echo "tools/measure_window.sh is not there yet"
fi
