#!/usr/bin/env bash
# Runs each fuzz target for a bounded time and sums up what it did:
#
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS_EACH
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and from what
# earlier runs found (BUILD_DIR/fuzz-work/<target>/corpus, kept between runs);
# the seeds in the repository are never written. An input that breaks a
# property is kept in BUILD_DIR/fuzz-work/<target>/crashes/; copy it to
# tests/regressions/<target>/ once the fault is mended, so that `make test`
# replays it. Exit code 1 when any target found something.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
found=0

printf '%-14s %8s %12s %10s %8s %8s\n' target seconds executions "per second" coverage crashes
for target in picture_load input_number; do
  work=$build/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/crashes"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$work/crashes/")
  [ -f "$repo/fuzz/$target.dict" ] && options+=(-dict="$repo/fuzz/$target.dict")
  before=$(find "$work/crashes" -type f | wc -l)
  "$build/fuzz/${target}_fuzz" "${options[@]}" "$work/corpus" "$repo/fuzz/corpus/$target" \
    >"$work/log" 2>&1
  status=$?
  stat() { sed -n "s/^stat::$1: *//p" "$work/log"; }
  coverage=$(grep -Eo 'cov: [0-9]+' "$work/log" | tail -n1 | cut -d' ' -f2)
  crashes=$(($(find "$work/crashes" -type f | wc -l) - before))
  printf '%-14s %8s %12s %10s %8s %8s\n' "$target" "$seconds" "$(stat number_of_executed_units)" \
    "$(stat average_exec_per_sec)" "${coverage:-?}" "$crashes"
  if [ "$status" -ne 0 ] || [ "$crashes" -gt 0 ]; then
    found=1
    echo "  $target stopped with exit code $status; its log: $work/log"
    grep -E '^(==[0-9]+==|SUMMARY|the |a |an )' "$work/log" | head -n 5 | sed 's/^/  /'
    ls -t "$work/crashes" | head -n "$((crashes > 0 ? crashes : 1))" | sed "s|^|  input: $work/crashes/|"
  fi
done
exit "$found"
