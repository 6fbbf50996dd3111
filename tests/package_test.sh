#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, unpacks it into a
# scratch root with dpkg -x and checks every path in it, then starts the
# unpacked launcher under a virtual X server from an unrelated directory: the
# map must appear, a battle must begin (so the picture files were found in
# /usr/share/games), and Escape on the map must end the game with 0.
#
#   package_test.sh SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR
#
# SCREEN_TOOL is dusk-e2e-screen, EXPECTED_DIR holds the screens it is
# compared with. Exit code 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail
export LC_ALL=C.UTF-8  # the decoded rows are UTF-8; ${line:i:n} counts characters

source=$1
build=$2
screen_tool=$3
expected_dir=$4

for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -s "$work/seen.txt" ] && { echo "--- the last screenshot read as:"; cat "$work/seen.txt"; }
  [ -s "$work/game.log" ] && { echo "--- the game's output:"; cat "$work/game.log"; }
  exit 1
}

# ---- The package and lintian's verdict ----
deb=$("$source/packaging/build_deb.sh" "$build" "$work" 2>"$work/build.log") ||
  fail "the package was not built: $(cat "$work/build.log")"
version=$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)
[ "$deb" = "$work/dusk-keepers_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $deb"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors: $(cat "$work/lintian.log")"
grep '^[EW]: ' "$work/lintian.log"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libstdc++6; do
  [[ $depends == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done

# ---- Every path in it, and nothing else ----
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack the package"
expected_files="usr/games/dusk-keepers
usr/lib/games/dusk-keepers/dusk-keepers
usr/share/applications/dusk-keepers.desktop
usr/share/doc/dusk-keepers/changelog.Debian.gz
usr/share/doc/dusk-keepers/copyright
usr/share/games/dusk-keepers/magic.gfx
usr/share/games/dusk-keepers/sheild.gfx
usr/share/games/dusk-keepers/sword.gfx
usr/share/icons/hicolor/128x128/apps/dusk-keepers.png
usr/share/icons/hicolor/64x64/apps/dusk-keepers.png
usr/share/man/man6/dusk-keepers.6.gz
usr/share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml"
files=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
[ "$files" = "$expected_files" ] ||
  fail "the package's files differ from the expected ones:
$(diff <(echo "$expected_files") <(echo "$files"))"
program=$root/usr/lib/games/dusk-keepers/dusk-keepers
sections=$(readelf -S --wide "$program") || fail "the program is no ELF file"
[[ $sections == *" .symtab "* || $sections == *" .debug_"* ]] && fail "the program is not stripped"
for picture in sword sheild magic; do
  cmp -s "$root/usr/share/games/dusk-keepers/$picture.gfx" "$build/$picture.gfx" ||
    fail "$picture.gfx differs from the build's"
done
gzip -t "$root/usr/share/man/man6/dusk-keepers.6.gz" "$root/usr/share/doc/dusk-keepers/changelog.Debian.gz" ||
  fail "the man page or the changelog is not compressed"
desktop-file-validate "$root/usr/share/applications/dusk-keepers.desktop" ||
  fail "the desktop entry is not valid"
metainfo=$root/usr/share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "the AppStream metadata is not valid: $(cat "$work/appstream.log")"
grep -q '^[EW]: ' "$work/appstream.log" &&
  fail "the AppStream metadata has errors or warnings: $(cat "$work/appstream.log")"

# ---- A virtual X server on a display number it picks itself ----
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# ---- The unpacked launcher, from a directory of its own ----
mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "cannot enter a directory of its own"
"$root/usr/games/dusk-keepers" >"$work/game.log" 2>&1 &
game_pid=$!

game_window() {
  local _ found
  for _ in $(seq 600); do
    found=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Dusk\.Keepers$' 2>/dev/null |
      tail -n1)
    [ -n "$found" ] && echo "$found" && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
[ -n "$(game_window)" ] || fail "no window titled Dusk.Keepers appeared"
[ "$(readlink "/proc/$game_pid/exe")" = "$(readlink -f "$program")" ] ||
  fail "the running program is $(readlink "/proc/$game_pid/exe"), not the unpacked one"
[ "$(readlink "/proc/$game_pid/cwd")" = "$(readlink -f "$root/usr/share/games/dusk-keepers")" ] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in /usr/share/games/dusk-keepers"

press() { xdotool key --window "$(game_window)" --delay 40 "$@" 2>/dev/null; }

# The window's text read as display mode $1, into $work/seen.txt.
read_screen() {
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended too soon"
  # shellcheck disable=SC2034  # all that the geometry sets stays local
  local geometry X Y WIDTH HEIGHT SCREEN WINDOW
  geometry=$(xdotool getwindowgeometry --shell "$(game_window)" 2>/dev/null) || return 1
  eval "$geometry"
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
    "$screen_tool" decode "$1" "$work/shot.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/seen.txt" 2>/dev/null
}

# Polls the screen, read as mode $2, for up to $1 seconds until the check
# (a command and its arguments, reading $work/seen.txt) holds.
await() {
  local deadline=$((SECONDS + $1)) mode=$2
  shift 2
  while :; do
    read_screen "$mode" && "$@" && return 0
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}
shows() { cmp -s "$work/seen.txt" "$expected_dir/$1"; }
# Both stats boxes of a battle waiting for its command, on rows 19 to 23.
battle_waits() {
  local top bottom
  top=$(sed -n 19p "$work/seen.txt")
  bottom=$(sed -n 23p "$work/seen.txt")
  [ "${top:0:8}" = "╔══════╗" ] && [ "${top:29:8}" = "╔══════╗" ] &&
    [ "${bottom:0:8}" = "╚══════╝" ] && [ "${bottom:29:8}" = "╚══════╝" ]
}
hero_at_start() {
  local line
  line=$(sed -n 2p "$work/seen.txt")
  [ "${line:1:1}" = "Ω" ]
}

await 60 10 shows new_game_map.txt || fail "the map of a new game did not appear"
# The map's first 36 rolls bring no battle and the 36th starts one: keys that
# move nothing pass turns.
for _ in 1 2 3; do
  press x x x x x x x x x x x x
  sleep 1
done
for extra in $(seq 0 10); do
  await 2 13 battle_waits && break
  [ "$extra" = 10 ] && fail "no battle began after the first 36 rolls"
  press x
done
press Down
await 30 10 hero_at_start || fail "the map did not come back after fleeing"
press Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game was still running 10 s after Escape"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "the game ended with exit code $rc after Escape, not 0"
echo "PASSED: $(basename "$deb") unpacked, started from elsewhere, a battle reached, ended with 0"
