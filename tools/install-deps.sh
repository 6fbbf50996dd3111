#!/usr/bin/env bash
# Installs the Debian packages that building, playing, testing and packaging
# the game need. `make` runs it before every build: one dpkg-query finds
# whether each package is installed, and when all are it ends at once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libfreetype-dev libpng-dev fonts-pc fonts-pc-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xdotool x11-apps x11-utils imagemagick python3 openbox
  clang libclang-rt-14-dev desktop-file-utils groff-base
  dpkg-dev lintian appstream optipng
  emscripten node-acorn chromium chromium-driver python3-selenium
  # The real-window test on Wayland: weston in the test's own X server.
  weston
)

# One line "name state" for each package dpkg knows; an unknown one prints nothing.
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
