#!/usr/bin/env bash
# `make play` builds only what playing needs: `make game` (what `make play`
# runs before starting the game) in a fresh build directory, with a stand-in
# for the dependency installer. It must ask the installer for the purpose
# play, configure without looking for the test library, and build the game and
# its picture files but no test, benchmark or measurement tool.
#
#   make_play_test.sh SOURCE_DIR
set -uo pipefail

source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build

cat >"$work/install-deps" <<'STUB'
#!/bin/bash
echo "$*" >>"${0%/*}/purposes"
STUB
chmod +x "$work/install-deps"

fail() {
  echo "FAILED: $*"
  exit 1
}

# Run by ctest, itself maybe under make: the inner make starts afresh.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source" game BUILD="$build" \
  DEPS_SCRIPT="$work/install-deps" >"$work/make.log" 2>&1 ||
  fail "make game failed: $(cat "$work/make.log")"

[ "$(cat "$work/purposes")" = play ] ||
  fail "the installer was asked for '$(cat "$work/purposes" | tr '\n' ' ')', not play alone"
grep -qx 'DUSK_TESTS:BOOL=OFF' "$build/CMakeCache.txt" || fail "the build was configured with the tests"
grep -q '^GTEST_' "$build/CMakeCache.txt" && fail "configuring looked for the test library"
for file in dusk-keepers sword.gfx sheild.gfx magic.gfx; do
  [ -f "$build/$file" ] || fail "no $file in the build"
done
built=$(grep -o 'Linking CXX executable [^ ]*' "$work/make.log" | sed 's/.* //' | sort | tr '\n' ' ')
# The game, and the two tools its build runs: the glyphs' rasterizer and the
# picture files' encoder.
[ "$built" = "dusk-keepers gfx-tool rasterize-glyphs " ] || fail "the build linked $built"
echo "PASSED: make game asked for play and built the game, its picture files and their tools alone"
