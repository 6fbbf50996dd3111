#!/usr/bin/env bash
# One end-to-end case of the side screens: the help page, the quit question
# and the credits roll, in the real program in a real window on a virtual X
# server, driven with real key presses and read back from screenshots.
#
#   run_side_e2e.sh CASE GAME SCREEN_TOOL EXPECTED_DIR
#
# SCREEN_TOOL is dusk-e2e-side-screens. Exit code 0 passed, 1 failed, 77
# skipped (a tool is not installed).
set -uo pipefail
export LC_ALL=C.UTF-8  # the decoded rows are UTF-8; ${line:i:1} counts characters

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

# ---- The game, from its own directory (the picture files are there) ----
(
  cd "$(dirname "$game")" || exit 1
  "$game" >"$work/game.log" 2>&1 &
  echo $! >"$game_pid_file"
  wait $!
  echo $? >"$game_rc_file"
) &
wait_for_file "$game_pid_file" 10 || fail "the game did not start"

window=$(timeout 30 xdotool search --sync --name '^Dusk\.Keepers$' | head -n1)
[ -n "$window" ] || fail "no window titled Dusk.Keepers appeared"

# The last key of a run ends the game, and xdotool may then find the window gone.
press() { xdotool key --window "$window" "$1" 2>/dev/null; }

# One screenshot, kept in $work/shot.ppm for the readers below.
take_shot() {
  local geometry X Y WIDTH HEIGHT SCREEN WINDOW
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
  eval "$geometry"
  shot_area="$X $Y $WIDTH $HEIGHT"
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
}

# The text of the last screenshot read as display mode $1 (0, 10 or 13).
shot_text() {
  # shellcheck disable=SC2086
  "$screen_tool" decode "$1" "$work/shot.ppm" $shot_area
}

# Waits until the window shows the screen of the expected file in mode $2.
expect_screen() {
  local expected=$expected_dir/$1 deadline=$((SECONDS + 40))
  while :; do
    take_shot && shot_text "$2" >"$work/seen.txt" 2>/dev/null
    cmp -s "$work/seen.txt" "$expected" && return 0
    if [ $SECONDS -ge $deadline ]; then
      echo "--- expected ($1) against what the window shows:"
      diff "$expected" "$work/seen.txt"
      fail "the window does not show $1"
    fi
    sleep 0.2
  done
}

expect_exit() {
  local within=$1 started=$SECONDS
  wait_for_file "$game_rc_file" "$within" || fail "the game was still running ${within} s after $2"
  local rc
  rc=$(cat "$game_rc_file")
  [ "$rc" = 0 ] || fail "the game ended with exit code $rc after $2, not 0"
  echo "the game ended with exit code 0 within $((SECONDS - started)) s after $2"
}

# A battle waits for its command with the stats boxes on the screen.
shows_battle() { shot_text 13 | grep -q '║HP'; }

# Whether the map shows the hero Ω at row $1, column $2.
shows_hero_at() {
  local line
  line=$(shot_text 10 | sed -n "${1}p")
  [ "${line:$(($2 - 1)):1}" = "Ω" ]
}

battles_fled=0
# Flight with the down arrow. The key is only sent again once the picture has
# changed, or after long enough that an unchanged one must be a new battle.
flee() {
  local before
  before=$(md5sum <"$work/shot.ppm")
  press Down
  battles_fled=$((battles_fled + 1))
  local deadline=$((SECONDS + 2))
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.1
    take_shot || continue
    [ "$(md5sum <"$work/shot.ppm")" != "$before" ] && return 0
  done
}

# Presses a map key and waits until the hero stands at row $2, column $3,
# fleeing from every battle that the key brings.
step() {
  press "$1"
  local deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    if take_shot; then
      shows_hero_at "$2" "$3" && return 0
      shows_battle && flee && continue
    fi
    sleep 0.05
  done
  shot_text 10 >"$work/seen.txt"
  cat "$work/seen.txt"
  fail "the hero did not reach row $2, column $3 after $1"
}

# The map's rolls before the first battle are the same in every run: keys
# that move nothing pass turns until the 36th roll starts a battle. Keys that
# arrive once the battle stands are no commands there and change nothing.
into_the_first_battle() {
  local i
  for i in $(seq 36); do
    press x
    sleep 0.05
  done
  local deadline=$((SECONDS + 30))
  while :; do
    take_shot && shows_battle && return 0
    [ $SECONDS -ge $deadline ] && fail "no battle began after the first 36 rolls"
    press x
    sleep 0.3
  done
}

expect_screen new_game_map.txt 10
case $case_name in
  help_page)
    press F1
    expect_screen help_page.txt 0
    press Right  # closes the page, and the map takes it as its next key
    expect_screen after_right_arrow.txt 10
    press Escape
    expect_exit 5 "Escape on the map"
    ;;
  quit_yes)
    into_the_first_battle
    press Escape
    expect_screen quit_question.txt 10
    press y
    expect_exit 5 "y at the quit question"
    ;;
  quit_credits)
    into_the_first_battle
    press Escape
    expect_screen quit_question.txt 10
    press Y
    expect_screen credits_end.txt 13
    sleep 1  # past the last frame's tenth of a second, into the closing wait
    take_shot && shot_text 13 >"$work/seen.txt"
    cmp -s "$work/seen.txt" "$expected_dir/credits_end.txt" || fail "the credits did not stay"
    press space
    expect_exit 5 "a key after the credits"
    ;;
  walk_to_the_end)
    # Down the west room to the door, through it and the one-way door at
    # column 32, along row 12 to the exit at column 65.
    row=2
    col=2
    while [ $row -lt 12 ]; do row=$((row + 1)); step Down $row $col; done
    while [ $col -lt 64 ]; do col=$((col + 1)); step Right $row $col; done
    press Right
    deadline=$((SECONDS + 60))
    while :; do
      take_shot && shot_text 13 >"$work/seen.txt"
      cmp -s "$work/seen.txt" "$expected_dir/credits_end.txt" && break
      shows_battle && flee && continue
      [ $SECONDS -ge $deadline ] && { diff "$expected_dir/credits_end.txt" "$work/seen.txt"; fail "no credits after the exit"; }
      sleep 0.2
    done
    echo "fled from $battles_fled battles on the way"
    # The last frame shows the final picture for a tenth of a second before
    # the closing wait begins; a key inside that tenth belongs to the roll.
    sleep 1
    press Return
    expect_exit 5 "a key after the credits"
    ;;
  *)
    fail "no such case: $case_name"
    ;;
esac
echo "PASSED: $case_name"
