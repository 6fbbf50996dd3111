#!/usr/bin/env bash
# `make bench`: every benchmark in one run of dusk-bench, a table of each
# figure beside the floor it is measured against in the same run, the real
# window beside a bare SDL window on the same path (tools/measure_window.py),
# and a bar chart of all the ratios against their goals.
#
#   bench/run_benchmarks.sh [BUILD_DIR]      (default: build)
#
# Every benchmark runs BENCH_REPETITIONS times (5); the table gives the
# median ratio and its range. A benchmark gives its floor as the counters memsetNs and timesMemset (memset
# of the bytes it writes) or floorNs and timesFloor (the flames: the
# generator's cost times the draws of the passes). The table, the window's
# figures and the chart go to BUILD_DIR/bench.txt, window.json and
# performance.png.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
bench=$build/bench/dusk-bench
[ -x "$bench" ] || { echo "no $bench: install libbenchmark-dev (tools/install-deps.sh) and build"; exit 1; }

echo "== Benchmarks (dusk-bench) =="
"$bench" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_out="$build/bench.json" \
    --benchmark_out_format=json

echo
echo "== The real window (tools/measure_window.py) =="
python3 "$repo/tools/measure_window.py" "$build" || echo "(the window was not measured)"

echo
echo "== Each figure beside its floor, measured in the same run =="
python3 "$repo/bench/ratios.py" "$build" | tee "$build/bench.txt"
