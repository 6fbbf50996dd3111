#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs:
#
#   install-deps.sh play      building the game and playing it (make play, make install)
#   install-deps.sh web       and the web page (make web)
#   install-deps.sh windows   and the Windows program (make windows)
#   install-deps.sh package   and the Debian package (make package)
#   install-deps.sh test      everything: every test, the fuzzers, the benchmarks (make test)
#
# `make` runs it before every build: one dpkg-query finds whether each package
# is installed, and when all are it ends at once.
set -euo pipefail

# One package a line, each with what needs it.
play=(
  build-essential # the compiler
  cmake           # the build
  ninja-build     # the build
  pkg-config      # the build finds SDL2 with it
  libsdl2-dev     # the window
  libx11-dev      # the window host asks the X server what it offers
  libwayland-dev  # the window host asks whether the Wayland compositor is still there
  libspeechd-dev  # the window speaks through the desktop's speech server
  libfreetype-dev # the glyphs, rasterized when the game is built
  libpng-dev      # gfx-tool, which makes the picture files
  fonts-pc        # the glyphs: the PC ROM fonts
  fonts-pc-extra  # the glyphs: the PC ROM fonts
)
web=(
  emscripten # the page's compiler
  node-acorn # emscripten's JavaScript optimizer
  python3    # the page is put together by hosts/web/make_page.py
)
windows=(
  g++-mingw-w64-x86-64 # make windows: the MinGW-w64 cross compiler, its runtime and windres
  python3              # make windows: the icon is packed by hosts/win32/make_icon.py
)
package=(
  dpkg-dev # build_deb.sh: dpkg-parsechangelog, dpkg-shlibdeps, dpkg-architecture
  lintian  # make package checks the package with it
)
test=(
  clang-format       # make format, and the layout the tests keep
  libgtest-dev       # the unit and scenario tests
  libgmock-dev       # the unit and scenario tests
  libbenchmark-dev   # make bench
  xvfb               # the real-window tests' X server
  xdotool            # the real-window tests press keys with it
  x11-apps           # xwd, to look at a virtual X server by hand
  x11-utils          # the real-window tests: xwininfo
  libxtst-dev        # tools/measure_pads.py: keys through the X server's test extension, timed
  imagemagick        # the real-window tests and make screenshots: import
  openbox            # the real-window test of a granted full screen
  weston             # the real-window test on Wayland: weston in the test's own X server
  clang              # make fuzz
  libclang-rt-14-dev # make fuzz: libFuzzer
  desktop-file-utils # the install and package tests validate the desktop entry
  groff-base         # the install test formats the man page
  appstream          # the install and package tests validate the metadata
  optipng            # make screenshots
  chromium           # the browser tests
  chromium-driver    # the browser tests
  python3-selenium   # the browser tests
  wine               # the Windows program's tests run it under Wine
  wine64             # the Windows program's tests: Wine's 64-bit loader
  speech-dispatcher  # the spoken window's test: a speech server of the test's own
)

purpose=${1:-}
case $purpose in
  play) packages=("${play[@]}") ;;
  web) packages=("${play[@]}" "${web[@]}") ;;
  windows) packages=("${play[@]}" "${windows[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  test) packages=("${play[@]}" "${web[@]}" "${windows[@]}" "${package[@]}" "${test[@]}") ;;
  *)
    echo "usage: install-deps.sh play|web|windows|package|test" >&2
    exit 2
    ;;
esac

# Each package once, though two purposes of one list name it.
declare -A listed=()
unique=()
for p in "${packages[@]}"; do
  [ -n "${listed[$p]:-}" ] || unique+=("$p")
  listed[$p]=1
done
packages=("${unique[@]}")

# One line "name state" for each package dpkg knows; an unknown one prints
# nothing. Only "installed" counts: a package removed with its configuration
# kept (config-files, "rc") or stopped half way is installed again.
declare -A installed=()
while read -r name state; do
  [ "$state" = installed ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops exported variables (env_reset), so there the frontend goes on
# its command line.
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  echo "install-deps.sh: not root and no sudo; install these Debian packages, then run make again: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
