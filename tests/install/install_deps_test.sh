#!/usr/bin/env bash
# tools/install-deps.sh against stand-ins for dpkg-query, id, sudo and
# apt-get, in a PATH that holds nothing else: which packages each purpose
# asks for, which of them it finds missing, how it installs them as root and
# through sudo, and how it stops with neither.
#
#   install_deps_test.sh SOURCE_DIR
set -uo pipefail

script=$1/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Stand-ins: dpkg-query knows every package but those in $MISSING (all of
# them for "*"), each installed but those that $STATES gives another state
# ("name=config-files ..."); sudo and apt-get write their calls to calls.log,
# apt-get with its DEBIAN_FRONTEND.
mkdir "$work/bin" "$work/bin-no-sudo"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/bash
# dpkg-query -W -f=FORMAT NAME...: the format with the fields of each package
# filled in as dpkg keeps them; a name in $MISSING is unknown, like one never
# installed.
format= rc=0
for arg in "$@"; do
  case $arg in
    -f=*) format=${arg#-f=} ;;
    -*) ;;
    *)
      if [ "$MISSING" = "*" ] || [[ " $MISSING " == *" $arg "* ]]; then
        echo "dpkg-query: no packages found matching $arg" >&2
        rc=1
        continue
      fi
      state=installed
      for entry in ${STATES:-}; do [ "${entry%%=*}" = "$arg" ] && state=${entry#*=}; done
      # What dpkg shows beside each state: the selection and the short form.
      case $state in
        installed) want=install abbrev='ii ' ;;
        config-files) want=deinstall abbrev='rc ' ;;
        not-installed) want=unknown abbrev='un ' ;;
        unpacked) want=install abbrev='iU ' ;;
        half-configured) want=install abbrev='iF ' ;;
        half-installed) want=install abbrev='iH ' ;;
      esac
      line=${format//'${Package}'/$arg}
      line=${line//'${binary:Package}'/$arg:amd64}
      line=${line//'${Status}'/$want ok $state}
      line=${line//'${db:Status-Status}'/$state}
      line=${line//'${db:Status-Want}'/$want}
      line=${line//'${db:Status-Abbrev}'/$abbrev}
      printf '%b' "$line"
      ;;
  esac
done
exit $rc
STUB
cat >"$work/bin/id" <<'STUB'
#!/bin/bash
echo "$UID_SEEN"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/bash
echo "sudo $*" >>"$CALLS"
# Like sudo's env_reset: only what its command line sets reaches the command.
exec /usr/bin/env -i PATH="$PATH" CALLS="$CALLS" "$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get[DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}] $*" >>"$CALLS"
STUB
chmod +x "$work"/bin/*
for tool in dpkg-query id apt-get; do ln -s "$work/bin/$tool" "$work/bin-no-sudo/$tool"; done
# A few ordinary tools, so that only the stand-ins make a difference.
for tool in env grep; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
  ln -s "$(command -v "$tool")" "$work/bin-no-sudo/$tool"
done

# install_deps PURPOSE PATH_DIR UID MISSING: runs the script; its calls in
# calls.log, its output in stdout and stderr.
install_deps() {
  : >"$work/calls.log"
  # DEBIAN_FRONTEND is set here to make sure the script does not rely on it.
  env -i PATH="$work/$2" UID_SEEN="$3" MISSING="$4" STATES="${STATES:-}" CALLS="$work/calls.log" \
    DEBIAN_FRONTEND=readline /bin/bash "$script" $1 >"$work/stdout" 2>"$work/stderr"
}

# run NAME PATH_DIR UID MISSING EXPECTED_RC EXPECTED_CALLS EXPECTED_STDERR
# With the purpose test. The calls and the standard error are compared whole;
# "" means none.
run() {
  local name=$1 path=$2 uid=$3 missing=$4 expected_rc=$5 expected_calls=$6 expected_stderr=$7
  install_deps test "$path" "$uid" "$missing"
  local rc=$?
  local calls stderr
  calls=$(cat "$work/calls.log")
  stderr=$(cat "$work/stderr")
  if [ "$rc" != "$expected_rc" ] || [ "$calls" != "$expected_calls" ] ||
    [ "$stderr" != "$expected_stderr" ]; then
    echo "FAILED: $name"
    echo "  exit code $rc, expected $expected_rc"
    echo "  calls:    ${calls//$'\n'/ | }"
    echo "  expected: ${expected_calls//$'\n'/ | }"
    echo "  stderr:   $stderr"
    echo "  expected: $expected_stderr"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

install_line='install -y -qq --no-install-recommends'
run "everything installed: nothing runs, nothing is printed" bin 1000 "" 0 "" ""
run "root installs only what is missing, non-interactively" bin 0 "xdotool lintian" 0 \
  "apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line lintian xdotool" ""
# Known to dpkg is not installed: removed with its configuration kept (rc),
# never installed, or stopped half way; only "installed" counts.
STATES="xdotool=config-files lintian=not-installed cmake=unpacked xvfb=half-configured \
  wine=half-installed clang=installed" run \
  "a package left with its configuration (rc), unknown to dpkg, or half installed is installed anew" \
  bin 0 "" 0 \
  "apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line cmake lintian xvfb xdotool wine" ""
run "a user with sudo passes the frontend on sudo's command line" bin 1000 "cmake" 0 \
  "sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
sudo DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 $install_line cmake
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line cmake" ""
run "neither root nor sudo: one line naming the packages, and a failure" bin-no-sudo 1000 \
  "xvfb appstream" 1 "" \
  "install-deps.sh: not root and no sudo; install these Debian packages, then run make again: xvfb appstream"
[ "$(wc -l <"$work/stdout")" = 0 ] || { echo "FAILED: the last run printed on standard output"; failures=$((failures + 1)); }

# ---- What each purpose asks for, every package missing ----
# asked_for PURPOSE: the packages it asks apt-get for, one a line, in order.
asked_for() {
  install_deps "$1" bin 0 "*"
  sed -n "s/^apt-get.* $install_line //p" "$work/calls.log" | tr ' ' '\n'
}
# expect_packages NAME ACTUAL EXPECTED...: the same names, each once.
expect_packages() {
  local name=$1 actual=$2
  shift 2
  local expected
  expected=$(printf '%s\n' "$@" | sort)
  if [ "$(sort <<<"$actual")" != "$expected" ]; then
    echo "FAILED: $name"
    echo "  asked for: $(echo $actual)"
    echo "  expected:  $(echo $expected)"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
play_needs=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libwayland-dev libspeechd-dev
  libfreetype-dev libpng-dev fonts-pc fonts-pc-extra)
expect_packages "play: the compiler, the build, SDL2, the speech client, FreeType, PNG and the fonts, nothing else" \
  "$(asked_for play)" "${play_needs[@]}"
expect_packages "web: what playing needs, and emscripten, its optimizer and Python" \
  "$(asked_for web)" "${play_needs[@]}" emscripten node-acorn python3
expect_packages "windows: what playing needs, and the cross compiler and Python" \
  "$(asked_for windows)" "${play_needs[@]}" g++-mingw-w64-x86-64 python3
expect_packages "package: what playing needs, and dpkg's tools and lintian" \
  "$(asked_for package)" "${play_needs[@]}" dpkg-dev lintian

# The tests need every other purpose's packages and their own; none asked twice.
before=$failures
test_asks=$(asked_for test)
duplicates=$(sort <<<"$test_asks" | uniq -d)
[ -z "$duplicates" ] || { echo "FAILED: test asks twice for $(echo $duplicates)"; failures=$((failures + 1)); }
for other in play web windows package; do
  absent=$(comm -23 <(asked_for $other | sort) <(sort <<<"$test_asks"))
  [ -z "$absent" ] || { echo "FAILED: test lacks $other's $(echo $absent)"; failures=$((failures + 1)); }
done
absent=$(comm -23 <(printf '%s\n' libgtest-dev libbenchmark-dev xvfb xdotool openbox clang \
  chromium chromium-driver python3-selenium desktop-file-utils appstream wine wine64 weston speech-dispatcher | sort) <(sort <<<"$test_asks"))
[ -z "$absent" ] || { echo "FAILED: test lacks $(echo $absent)"; failures=$((failures + 1)); }
[ $failures = "$before" ] && echo "ok: test asks for everything, each package once"

for purpose in "" everything; do
  install_deps "$purpose" bin 0 "*"
  rc=$?
  if [ $rc != 2 ] || [ -s "$work/calls.log" ] ||
    [ "$(cat "$work/stderr")" != "usage: install-deps.sh play|web|windows|package|test" ]; then
    echo "FAILED: purpose '$purpose' gave exit code $rc, calls $(cat "$work/calls.log"), $(cat "$work/stderr")"
    failures=$((failures + 1))
  else
    echo "ok: purpose '$purpose' is refused with the usage, nothing installed"
  fi
done

[ $failures -eq 0 ] && echo "PASSED: install-deps.sh" || exit 1
