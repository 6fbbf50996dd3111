#!/usr/bin/env bash
# One end-to-end case: starts a virtual X server on a free display, the game
# in it (with its own directory as the current one), drives it with real key
# presses and reads the window back from screenshots.
#
#   run_e2e.sh CASE GAME SCREEN_TOOL EXPECTED_DIR
#
# Exit code 0 passed, 1 failed, 77 skipped (a tool is not installed).
set -uo pipefail

case_name=$1
game=$2
screen_tool=$3
expected_dir=$4

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed (tools/install-deps.sh installs xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid_file=$work/game.pid
game_rc_file=$work/game.rc

cleanup() {
  if [ -s "$game_pid_file" ] && [ ! -e "$game_rc_file" ]; then kill -KILL "$(cat "$game_pid_file")" 2>/dev/null; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  if [ -s "$work/game.log" ]; then echo "--- the game's output:"; cat "$work/game.log"; fi
  exit 1
}

# Waits until a file exists, up to $2 seconds.
wait_for_file() {
  local deadline=$((SECONDS + $2))
  while [ ! -s "$1" ]; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

# ---- A virtual X server on a display number it picks itself ----
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
wait_for_file "$work/display" 30 || fail "the X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# ---- The game, from its own directory; its exit code lands in a file ----
(
  cd "$(dirname "$game")" || exit 1
  "$game" >"$work/game.log" 2>&1 &
  echo $! >"$game_pid_file"
  wait $!
  echo $? >"$game_rc_file"
) &
wait_for_file "$game_pid_file" 10 || fail "the game did not start"
game_pid=$(cat "$game_pid_file")

# The game's window. Looked up anew each time: while the program sets up its
# renderer, the first window it opens may be replaced by another.
game_window() {
  timeout 30 xdotool search --sync --all --onlyvisible --pid "$game_pid" --name '^Dusk\.Keepers$' |
    tail -n1
}
[ -n "$(game_window)" ] || fail "no window titled Dusk.Keepers appeared"

# The text the window shows now, one line per text row.
screen_text() {
  local geometry window
  window=$(game_window)
  geometry=$(xdotool getwindowgeometry --shell "$window") || return 1
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$geometry"
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || return 1
  "$screen_tool" decode "$work/shot.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Waits until the window shows the screen of the expected file.
expect_screen() {
  local expected=$expected_dir/$1 deadline=$((SECONDS + 30))
  while :; do
    screen_text >"$work/seen.txt" 2>/dev/null
    cmp -s "$work/seen.txt" "$expected" && return 0
    if [ $SECONDS -ge $deadline ]; then
      echo "--- expected ($1) against what the window shows:"
      diff "$expected" "$work/seen.txt"
      fail "the window does not show $1"
    fi
    sleep 0.2
  done
}

# Waits for the game to end and checks its exit code and how long it took.
expect_exit() {
  local within=$1 started=$EPOCHREALTIME
  wait_for_file "$game_rc_file" "$within" || fail "the game was still running ${within} s after $2"
  local rc
  rc=$(cat "$game_rc_file")
  [ "$rc" = 0 ] || fail "the game ended with exit code $rc after $2, not 0"
  awk -v a="$started" -v b="$EPOCHREALTIME" -v what="$2" \
    'BEGIN {printf "the game ended with exit code 0, %.2f s after %s\n", b - a, what}'
}

expect_screen new_game_map.txt
window=$(game_window)
case $case_name in
  new_game_map)
    ;;
  right_arrow_moves)
    xdotool key --window "$window" Right
    expect_screen after_right_arrow.txt
    ;;
  escape_ends)
    # The game ends on the key-down, so the key-up may find no window.
    xdotool key --window "$window" Escape 2>/dev/null
    expect_exit 10 "Escape"
    ;;
  window_close_ends)
    "$screen_tool" close "$window" || fail "could not ask the window to close"
    expect_exit 10 "the window was closed"
    ;;
  sigterm_ends)
    kill -TERM "$game_pid"
    expect_exit 5 "SIGTERM"
    ;;
  sigint_ends)
    kill -INT "$game_pid"
    expect_exit 5 "SIGINT"
    ;;
  *)
    fail "no such case: $case_name"
    ;;
esac
echo "PASSED: $case_name"
