#!/usr/bin/env bash
# One end-to-end case: starts a virtual X server on a free display, the game
# in it (with its own directory as the current one, where the picture files
# are), drives it with real key presses and reads the window back from
# screenshots in the display mode that the screen is shown in.
#
#   run_e2e.sh CASE GAME SCREEN_TOOL EXPECTED_DIR
#
# SCREEN_TOOL is dusk-e2e-screen. Exit code 0 passed, 1 failed, 77 skipped (a
# tool is not installed).

# A check && another check || fail: fail runs when any of them does not hold.
# shellcheck disable=SC2015
set -uo pipefail
export LC_ALL=C.UTF-8  # the decoded rows are UTF-8; ${line:i:n} counts characters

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

# Shows what the last screenshot was read as, and the game's output.
fail() {
  echo "FAILED: $*"
  local reading
  for reading in "$work"/seen.*.txt; do
    [ -s "$reading" ] || continue
    reading=${reading##*/seen.}
    echo "--- the last screenshot read as display mode ${reading%.txt}:"
    cat "$work/seen.$reading"
  done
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
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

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

# The game's window, waited for up to 30 s. Looked up anew each time: while
# the program sets up its renderer, the first window it opens may be replaced
# by another, and a search that meets the old one going away fails.
game_window() {
  local deadline=$((SECONDS + 30)) found
  while :; do
    found=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Dusk\.Keepers$' 2>/dev/null |
      tail -n1)
    [ -n "$found" ] && echo "$found" && return 0
    [ $SECONDS -ge $deadline ] || [ -e "$game_rc_file" ] && return 1
    sleep 0.05
  done
}
[ -n "$(game_window)" ] || fail "no window titled Dusk.Keepers appeared"

# Real key presses, one after another. The last key of a run ends the game,
# and xdotool may then find the window gone.
press() { xdotool key --window "$(game_window)" --delay 40 "$@" 2>/dev/null; }

# ---- Screenshots and what they show ----

# One screenshot, kept in $work/shot.ppm. Its text in each display mode is
# read once, when a check first asks for it.
take_shot() {
  [ -e "$game_rc_file" ] && fail "the game ended with exit code $(cat "$game_rc_file") too soon"
  rm -f "$work"/seen.*.txt
  # shellcheck disable=SC2034  # all that the geometry sets stays local
  local geometry X Y WIDTH HEIGHT SCREEN WINDOW
  geometry=$(xdotool getwindowgeometry --shell "$(game_window)" 2>/dev/null) || return 1
  eval "$geometry"
  shot_area="$X $Y $WIDTH $HEIGHT"
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
}

# The text of the last screenshot read as display mode $1 (0, 10 or 13).
seen() {
  local reading=$work/seen.$1.txt
  # shellcheck disable=SC2086
  [ -e "$reading" ] || "$screen_tool" decode "$1" "$work/shot.ppm" $shot_area >"$reading" 2>/dev/null
  cat "$reading"
}

# Text row $2 of the last screenshot read as display mode $1.
row() { seen "$1" | sed -n "${2}p"; }

# Whether the last screenshot, read as mode $1, shows the text $4 from row $2,
# column $3 on.
at() {
  local line
  line=$(row "$1" "$2")
  [ "${line:$(($3 - 1)):${#4}}" = "$4" ]
}

# Whether the last screenshot, read as mode $2, is the screen of the file $1.
shows() { seen "$2" | cmp -s - "$expected_dir/$1"; }

# Whether the map shows the hero Ω at row $1, column $2.
hero_at() { at 10 "$1" "$2" "Ω"; }

# Whether a battle waits for its command: both stats boxes stand on rows 19
# to 23, the player's from column 1 and the enemy's from column 30.
battle_waits() {
  local column
  for column in 1 30; do
    at 13 19 "$column" "╔══════╗" && at 13 20 "$column" "║HP" && at 13 23 "$column" "╚══════╝" ||
      return 1
  done
}

# The hit points in the box from column $1 (1 the player's, 30 the enemy's).
box_hp() {
  local line
  line=$(row 13 20)
  [[ ${line:$(($1 - 1))} =~ ^║HP\ *(-?[0-9]+)\  ]] && echo "${BASH_REMATCH[1]}"
}

# Whether the battle waits for its command with the player's MP at $1 (one digit).
battle_waits_with_mp() { battle_waits && at 13 21 1 "║MP $1  ║"; }

# Whether the battle waits with the values of a new game in the player's box
# and row 24 blank, as on the first battle screen.
battle_waits_with_new_game_box() {
  battle_waits && at 13 20 1 "║HP 10 ║" && at 13 21 1 "║MP 5  ║" && at 13 22 1 "║TP 5  ║" &&
    [ -z "$(row 13 24)" ]
}

# Whether a strike is playing: its frames show no stats boxes at rest.
strike_plays() { ! battle_waits; }

won_text="        *You've won the battle*"
# Whether the plain attack is over: back in the command loop once the enemy
# has struck back (the boxes again, the hero with 1 to 3 hit points fewer),
# or, when the enemy is beaten, on the victory screen.
attack_over() {
  { battle_waits && [[ $(row 13 20) =~ ^║HP\ [789]\ ║ ]]; } || at 13 1 1 "$won_text"
}

# Whether the magic menu of level 1 waits for the spell's number: its frame
# on rows 15 to 23 over the scrolled battle, Heal and the hidden second spell
# in the left half, the prompt on row 24.
magic_menu_of_level_1() {
  at 13 15 1 "╔═════════════════╦═════════════════╗" &&
    at 13 16 1 "║1) Heal      MP 2║                 ║" &&
    at 13 17 1 "║2) ????      MP 7║                 ║" &&
    at 13 18 1 "║                 ║                 ║" &&
    at 13 23 1 "╚═════════════════╩═════════════════╝" &&
    at 13 24 1 "Please choose a magic?"
}

# Whether the arts menu waits for the combo's number, with the second entry
# $1 (16 cells): two compartments over one, the prompt on row 21.
arts_menu_with() {
  at 13 15 1 "╔════════════════╦══════════════════╗" &&
    at 13 16 1 "║1) P.K. Combo   ║                  ║" &&
    at 13 17 1 "║$1║                  ║" &&
    at 13 19 1 "╠════════════════╩══════════════════╣" &&
    at 13 20 1 "║Combo Number,                      ║" &&
    at 13 21 1 "║or press (0) to find new arts?     ║" &&
    at 13 23 1 "╚═══════════════════════════════════╝"
}

# Polls screenshots until the check (a command and its arguments) holds, for
# up to $1 seconds; fails only by its result.
await() {
  local deadline=$((SECONDS + $1))
  shift
  while :; do
    take_shot && "$@" && return 0
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

# Waits until the window shows the screen of the file $1 in display mode $2.
expect_screen() {
  if ! await 60 shows "$1" "$2"; then
    echo "--- expected ($1) against what the window shows:"
    seen "$2" | diff "$expected_dir/$1" -
    fail "the window does not show $1"
  fi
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

# ---- Battles ----

battles_fled=0
fled_from=
fled_at=0
# Flight with the down arrow from the battle of the last screenshot.
flee() {
  fled_from=$(md5sum <"$work/shot.ppm")
  fled_at=$SECONDS
  battles_fled=$((battles_fled + 1))
  press Down
}

# Like await, but flees from every battle that comes first. A battle screen
# is fled once; if it still stands 5 s later, or has changed, a new battle
# has begun (flight makes a roll at once) and it is fled too.
await_fleeing() {
  local deadline=$((SECONDS + $1))
  shift
  while :; do
    if take_shot; then
      "$@" && return 0
      if battle_waits; then
        if [ "$(md5sum <"$work/shot.ppm")" != "$fled_from" ] || [ $SECONDS -ge $((fled_at + 5)) ]; then
          flee
        fi
      fi
    fi
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

# Presses a map key and waits until the hero stands at row $2, column $3,
# fleeing from every battle that the key brings.
step() {
  press "$1"
  await_fleeing 60 hero_at "$2" "$3" || fail "the hero did not reach row $2, column $3 after $1"
}

# The map's rolls before the first battle are the same in every run: keys
# that move nothing pass turns, and the 36th roll starts a battle. They are
# sent in groups that the game's 16-key buffer takes whole even when the game
# is slow to draw.
into_the_first_battle() {
  local _
  for _ in 1 2 3; do
    press x x x x x x x x x x x x
    sleep 1
  done
  await 30 battle_waits && return 0
  # A key lost on the way (a full buffer drops it) or a first battle that
  # comes late brings us here: the next keys go one at a time, and the
  # warning tells how many it took.
  local extra
  for extra in $(seq 10); do
    press x
    if await 2 battle_waits; then
      echo "WARNING: the first battle began only after $((36 + extra)) keys"
      return 0
    fi
  done
  fail "no battle began after the first 36 rolls"
}

# From the map, keys that move nothing until a roll starts a battle.
into_a_battle() {
  local _
  for _ in $(seq 200); do
    press x
    await 1 battle_waits && return 0
  done
  fail "no battle began in 200 rolls"
}

# ---- The cases ----

expect_screen new_game_map.txt 10
case $case_name in
  new_game_map)
    ;;
  right_arrow_moves)
    press Right
    expect_screen after_right_arrow.txt 10
    ;;
  escape_ends)
    # The game ends on the key-down, so the key-up may find no window.
    press Escape
    expect_exit 10 "Escape"
    ;;
  window_close_ends)
    "$screen_tool" close "$(game_window)" || fail "could not ask the window to close"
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
    take_shot && shows credits_end.txt 13 || fail "the credits did not stay"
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
    if ! await_fleeing 60 shows credits_end.txt 13; then
      seen 13 | diff "$expected_dir/credits_end.txt" -
      fail "no credits after the exit"
    fi
    echo "fled from $battles_fled battles on the way"
    # The last frame shows the final picture for a tenth of a second before
    # the closing wait begins; a key inside that tenth belongs to the roll.
    sleep 1
    press Return
    expect_exit 5 "a key after the credits"
    ;;
  battle)
    # The first battle: both boxes on rows 19 to 23 with the new game's
    # values, row 24 blank.
    into_the_first_battle
    await 10 battle_waits_with_new_game_box || fail "the first battle does not show the new game's box"
    flee
    await_fleeing 30 hero_at 2 2 || fail "the map did not come back after the down arrow"
    echo "the map is back after fleeing from $battles_fled battles"

    into_a_battle
    enemy_before=$(box_hp 30) || fail "no enemy hit points in the battle"
    started=$SECONDS
    press Right
    await 20 strike_plays || fail "the right arrow did not start the attack"
    await 90 attack_over || fail "the attack did not end in the battle or its victory"
    echo "the attack took $((SECONDS - started)) s; the enemy had $enemy_before hit points"
    if battle_waits; then
      enemy_after=$(box_hp 30)
      hit=$((enemy_before - enemy_after))
      [ "$enemy_after" -gt 0 ] && [ $hit -ge 1 ] && [ $hit -le 6 ] ||
        fail "the enemy went from $enemy_before to $enemy_after hit points, not 1 to 6 fewer"
      at 13 21 1 "║MP 5  ║" && at 13 22 1 "║TP 5  ║" || fail "the attack changed MP or TP"
      echo "the attack did $hit damage and the enemy struck back: $(row 13 20)"
    else
      [ "$enemy_before" -le 6 ] || fail "an attack of at most 6 beat an enemy of $enemy_before"
      [ "$(row 13 1)" = "$won_text" ] || fail "the victory screen's first row"
      [[ $(row 13 3) =~ ^\ ([0-9]+)\ \*Gold\ was\ won\*$ ]] || fail "no gold won on row 3"
      gold=${BASH_REMATCH[1]}
      [ "$gold" -ge 10 ] && [ "$gold" -le 24 ] || fail "$gold gold won, not 10 to 24"
      [ "$(row 13 4)" = "    *You now have $gold gold*" ] || fail "row 4 does not sum up the gold"
      [[ $(row 13 6) =~ ^\ ([2-9])\ \ \*Exp\.\ was\ won\*$ ]] || fail "no 2 to 9 Exp. won on row 6"
      exp=${BASH_REMATCH[1]}
      [ "$(row 13 7)" = "    *You have $exp Exp.*" ] || fail "row 7 does not sum up the Exp."
      [ "$(row 13 8)" = " $((10 - exp)) *Is needed to reach the next level*" ] ||
        fail "row 8 does not count down to the next level"
      press x  # leaves the victory screen; the map then takes it as a key that moves nothing
      await_fleeing 30 hero_at 2 2 || fail "the map did not come back after the victory"
      at 10 7 68 "Gold $gold " && at 10 13 68 "Ex $exp " && at 10 14 68 "Next L $((10 - exp)) " ||
        fail "the status panel does not show the $gold gold and $exp Exp. won"
      echo "the attack won the battle: $gold gold and $exp Exp."
    fi
    ;;
  magic_and_arts)
    into_the_first_battle
    press Up
    await 20 magic_menu_of_level_1 || fail "the up arrow did not open the magic menu of level 1"
    started=$SECONDS
    press 1 Return
    # Heal's four poses take 5 s; then the battle again, 2 MP spent.
    await 60 battle_waits_with_mp 3 || fail "no MP 3 after Heal"
    [ $((SECONDS - started)) -ge 4 ] || fail "Heal took $((SECONDS - started)) s, not its 5 s of poses"
    at 13 20 1 "║HP 10 ║" || fail "Heal at full hit points changed them"

    press Left
    await 20 arts_menu_with "2) ??????Combo  " || fail "the left arrow did not open the arts menu"
    press 0 Return
    await 20 at 13 22 1 "║Please enter numbers 0-5?          ║" || fail "0 did not ask for new arts"
    press 2 5 3 Return
    # The message stands for one second only.
    await 5 at 13 12 10 "*New Art was found*" || fail "253 did not find the new art"
    await 30 battle_waits_with_mp 3 || fail "no battle after the new art"
    press Left
    await 20 arts_menu_with "2) PP.KK. Combo " || fail "the arts menu does not offer the new art"
    ;;
  *)
    fail "no such case: $case_name"
    ;;
esac
echo "PASSED: $case_name"
