#!/usr/bin/env bash
# Measures the real window on a virtual X server and prints the figures:
# start-up time to the first frame and to the map screen, idle CPU at the map
# and in a battle's command loop over ten seconds each, and peak memory. Run by
# hand after a build:
#
#   tools/measure_window.sh [BUILD_DIR]      (default: build)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
game=$build/dusk-keepers
screen_tool=$build/tests/e2e/dusk-e2e-screen
expected=$repo/tests/e2e/new_game_map.txt
runs=5
idle_seconds=10

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "'$tool' is not installed (tools/install-deps.sh)"; exit 1; }
done
[ -x "$game" ] && [ -x "$screen_tool" ] || { echo "build $game and $screen_tool first"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

field() { awk -v k="$1" '$1 == k {print $2}' "$2"; }

# Ends the game through Escape and waits for the start-up tool to report its exit.
end_game() {
  local window
  window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Dusk\.Keepers$' | tail -n1 || true)
  # The key-up may find the window already gone: the game ends on the key-down.
  [ -n "$window" ] && xdotool key --window "$window" Escape 2>/dev/null || true
  wait "$tool_pid" || true
  echo "  exit code after Escape: $(field exit "$work/start-up.txt")"
  game_pid=
}

cd "$build"
echo "Start-up, seconds from launch ($runs runs): window appears / first frame / map screen"
for run in $(seq "$runs"); do
  : >"$work/start-up.txt"
  "$screen_tool" start-up "$expected" "$game" >"$work/start-up.txt" &
  tool_pid=$!
  for _ in $(seq 600); do [ -n "$(field map "$work/start-up.txt")" ] && break; sleep 0.1; done
  game_pid=$(field pid "$work/start-up.txt")
  printf '  run %d: %s / %s / %s\n' "$run" "$(field window "$work/start-up.txt")" \
    "$(field first_light "$work/start-up.txt")" "$(field map "$work/start-up.txt")"
  [ "$run" = "$runs" ] || end_game
done

# The game now waits for a key at the map.
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
switches() { awk '$1 ~ /ctxt_switches/ {s += $2} END {print s}' "/proc/$game_pid/status"; }
# CPU and context switches of the waiting game over idle_seconds, as `where`.
measure_idle() {
  local where=$1 ticks_before switches_before ticks_after switches_after
  sleep 1
  ticks_before=$(cpu_ticks)
  switches_before=$(switches)
  sleep "$idle_seconds"
  ticks_after=$(cpu_ticks)
  switches_after=$(switches)
  awk -v t=$((ticks_after - ticks_before)) -v hz="$ticks_per_second" -v s="$idle_seconds" -v w="$where" \
    'BEGIN {printf "Idle %s over %d s: %.2f %% of one core (%d clock ticks of 1/%d s)\n", w, s, 100 * t / (hz * s), t, hz}'
  echo "  context switches of all its threads: $((switches_after - switches_before)) in $idle_seconds s"
}
measure_idle "at the map"

# A new game's first battle comes with the 36th map key: the generator is not
# seeded before it. Keys that match nothing keep the hero where he is.
window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Dusk\.Keepers$' | tail -n1)
for _ in $(seq 3); do
  for _ in $(seq 12); do xdotool key --window "$window" x 2>/dev/null || true; done
  sleep 1
done
sleep 2
measure_idle "in the battle's command loop"
echo "Peak memory (VmHWM): $(field VmHWM: "/proc/$game_pid/status") kB," \
  "threads: $(field Threads: "/proc/$game_pid/status")"
end_game
