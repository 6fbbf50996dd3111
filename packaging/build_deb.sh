#!/usr/bin/env bash
# Builds the Debian package from a finished build: installs the build's
# "debian" component below /usr into a staging root (the program stripped),
# compresses the man page, the changelog and the README as Debian does,
# computes the dependencies from the program's shared libraries with
# dpkg-shlibdeps, and packs it all with dpkg-deb, owned by root. The build is
# only read: any user may pack it, with any umask, and the same build gives
# the same bytes.
#
#   build_deb.sh BUILD_DIR OUTPUT_DIR
#
# Prints the path of the package it wrote:
# OUTPUT_DIR/dusk-keepers_<version>_<arch>.deb. The version and the
# maintainer come from packaging/changelog.
set -euo pipefail

build=$(realpath -- "$1")
output=$(realpath -- "$2")
packaging=$(dirname -- "$(realpath -- "$0")")

version=$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)
# Every file's time no later than the changelog's entry: the same sources
# give the same package.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$packaging/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
maintainer=$(dpkg-parsechangelog -l "$packaging/changelog" -S Maintainer)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# The changelog's upstream version is the project's.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if [ "${version%-*}" != "$project_version" ]; then
  echo "build_deb.sh: packaging/changelog is at $version, the project at $project_version" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# The component's rules are all in packaging/. Its install script, run on
# its own, only reads the build (cmake --install writes its list of what it
# installed into the build), so one who may not write the build can pack it.
DESTDIR=$root cmake -DCMAKE_INSTALL_COMPONENT=debian -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_DO_STRIP=1 -P "$build/packaging/cmake_install.cmake" >/dev/null
# Also without the sections that only the compiler's version or notes fill.
program=$root/usr/libexec/dusk-keepers/dusk-keepers
strip --remove-section=.comment --remove-section=.note "$program"
gzip -9n "$root/usr/share/man/man6/dusk-keepers.6" "$root/usr/share/doc/dusk-keepers/changelog.Debian" \
  "$root/usr/share/doc/dusk-keepers/README.md"

# dpkg-shlibdeps reads the package's name from a debian/control of the
# directory it runs in.
mkdir -p "$work/debian"
printf 'Source: dusk-keepers\n\nPackage: dusk-keepers\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "${program#"$work/"}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "build_deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# In KiB as dpkg-gencontrol counts it: each file's size rounded up, and one
# for each folder; not what the staging file system allocates, which differs
# from one file system to another.
installed_size=$(find "$root" \( -type f -printf '%s\n' \) -o \( -type d -printf 'folder\n' \) |
  awk '{ total += $1 == "folder" ? 1 : int(($1 + 1023) / 1024) } END { print total }')

mkdir "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: dusk-keepers
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Section: games
Priority: optional
Description: small role-playing game in a dungeon room drawn in text
 The hero walks a dungeon room drawn in text characters: he opens doors,
 passes one-way doors that use up keys, may find a chest of gold and a key,
 and looks for the exit. Every step may start a battle, shown as a 320 by
 200 picture in 256 colours: the hero attacks, casts magic, uses
 martial-arts combos or flees. Victories pay gold and experience, and
 experience brings new levels.
 .
 Every run is a new game, played with the keyboard in a window of its own.
CONTROL

# The usual modes, whatever the builder's umask was, the control files'
# included (dpkg-deb refuses a control folder that others cannot read); the
# owner is root whoever builds (--root-owner-group).
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/games/dusk-keepers" "$program"

deb=$output/dusk-keepers_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
