#!/usr/bin/env bash
# Installs the build with `make install` into a fresh prefix with blanks in
# its name, checks that every file is where a desktop expects it and that the
# program is stripped, then starts the installed
# game through a link to its launcher from an unrelated directory on a
# virtual X server: its window must appear, the game must run in the folder
# of its picture files, and Escape must end it with exit code 0.
#
#   install_test.sh SOURCE_DIR BUILD_DIR
#
# Exit code 0 passed, 1 failed, 77 skipped (a tool is not installed).
set -uo pipefail

source=$1
build=$2

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed (tools/install-deps.sh installs xvfb and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
prefix="$work/games prefix/with blanks"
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
  if [ -s "$work/game.log" ]; then echo "--- the game's output:"; cat "$work/game.log"; fi
  exit 1
}

# ---- The installed files ----
# Run by ctest, itself maybe under make: the inner make starts afresh.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source" install BUILD="$build" PREFIX="$prefix" \
  >"$work/install.log" 2>&1 || fail "make install failed: $(cat "$work/install.log")"

launcher="$prefix/bin/dusk-keepers"
program="$prefix/libexec/dusk-keepers/dusk-keepers"
data="$prefix/share/dusk-keepers"
[ -x "$launcher" ] || fail "no launcher at bin/dusk-keepers"
[ -x "$program" ] && [ -f "$program" ] || fail "no program at libexec/dusk-keepers/dusk-keepers"
sections=$(readelf -S --wide "$program") || fail "the installed program is no ELF file"
[[ $sections == *" .symtab "* || $sections == *" .debug_"* ]] && fail "the installed program is not stripped"
copyright="$prefix/share/doc/dusk-keepers/copyright"
for licence in "License: Expat" "License: CC-BY-SA-4.0" "fonts-pc and fonts-pc-extra" "VileR"; do
  grep -q "$licence" "$copyright" 2>/dev/null || fail "share/doc/dusk-keepers/copyright does not say '$licence'"
done
for picture in sword sheild magic; do
  cmp -s "$data/$picture.gfx" "$build/$picture.gfx" ||
    fail "share/dusk-keepers/$picture.gfx is missing or differs from the build's"
done
desktop="$prefix/share/applications/dusk-keepers.desktop"
problems=$(python3 -B "$source/tests/desktop_entry_check.py" "$desktop") ||
  fail "the desktop entry is not the game's: $problems"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi
metainfo="$prefix/share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata in share/metainfo"
if command -v appstreamcli >/dev/null 2>&1; then
  verdict=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
    fail "the AppStream metadata is not valid: $verdict"
  grep -q '^[EW]: ' <<<"$verdict" && fail "the AppStream metadata has errors or warnings: $verdict"
fi
for size in 64 128; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dusk-keepers.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG signature, then the IHDR chunk's width and height.
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  printf -v expected_size '%08x%08x' "$size" "$size"
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is no PNG"
  [ "${header:32:16}" = "$expected_size" ] || fail "the ${size}x${size} icon has another size"
done
man_page="$prefix/share/man/man6/dusk-keepers.6"
[ -f "$man_page" ] || fail "no man page in share/man/man6"
# Dated by the changelog's latest entry (its times are in UTC).
latest=$(sed -n 's/^ -- .*>  //p' "$source/packaging/changelog" | head -n1)
day=$(TZ=UTC date -d "$latest" +%F) || fail "no date in the changelog's line '$latest'"
version=$(sed -n 's/^project(dusk_keepers VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(head -n1 "$man_page")" = ".TH DUSK-KEEPERS 6 \"$day\" \"Dusk.Keepers $version\" \"Games\"" ] ||
  fail "the man page's heading is '$(head -n1 "$man_page")', not of $day and version $version"
if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$man_page" 2>&1)
  [ -z "$warnings" ] || fail "the man page does not format cleanly: $warnings"
fi

# ---- A virtual X server on a display number it picks itself ----
# -noreset: when it takes the number of a server that is just ending, the old
# one removes the new one's socket file as it goes, and a reset (whenever the
# last client leaves) would make that file anew in a way that leaves later
# connections unanswered. tests/e2e/window_driver.py says more.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# ---- The installed game, through a link, from a directory of its own ----
mkdir -p "$work/elsewhere" "$work/links"
ln -s "$launcher" "$work/links/dusk-keepers"
cd "$work/elsewhere" || fail "cannot enter a directory of its own"
"$work/links/dusk-keepers" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$game_pid" \
  --name '^Dusk\.Keepers$' | head -n1)
[ -n "$window" ] || fail "no window titled Dusk.Keepers appeared"

# The launcher has become the game itself, in the folder of the pictures.
[ "$(readlink "/proc/$game_pid/exe")" = "$(readlink -f "$program")" ] ||
  fail "the running program is $(readlink "/proc/$game_pid/exe"), not the installed one"
[ "$(readlink "/proc/$game_pid/cwd")" = "$(readlink -f "$data")" ] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in share/dusk-keepers"

# The game ends on the key-down, so the key-up may find no window.
timeout 30 xdotool key --window "$window" Escape 2>/dev/null
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game was still running 10 s after Escape"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "the installed game ended with exit code $rc after Escape, not 0"
echo "PASSED: installed into '$prefix', started from '$work/elsewhere', ended with 0"
