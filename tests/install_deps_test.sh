#!/usr/bin/env bash
# tools/install-deps.sh against stand-ins for dpkg-query, id, sudo and
# apt-get, in a PATH that holds nothing else: which packages it finds missing,
# how it installs them as root and through sudo, and how it stops with
# neither.
#
#   install_deps_test.sh SOURCE_DIR
set -uo pipefail

script=$1/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Stand-ins: dpkg-query knows every package but those in $MISSING; sudo and
# apt-get write their calls to calls.log, apt-get with its DEBIAN_FRONTEND.
mkdir "$work/bin" "$work/bin-no-sudo"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/bash
# dpkg-query -W -f=FORMAT NAME...: the format with the fields of an installed
# package filled in; a name in $MISSING is unknown, like one never installed.
format= rc=0
for arg in "$@"; do
  case $arg in
    -f=*) format=${arg#-f=} ;;
    -*) ;;
    *)
      if [[ " $MISSING " == *" $arg "* ]]; then
        echo "dpkg-query: no packages found matching $arg" >&2
        rc=1
        continue
      fi
      line=${format//'${Package}'/$arg}
      line=${line//'${binary:Package}'/$arg:amd64}
      line=${line//'${Status}'/install ok installed}
      line=${line//'${db:Status-Status}'/installed}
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

# run NAME PATH_DIR UID MISSING EXPECTED_RC EXPECTED_CALLS EXPECTED_STDERR [PURPOSE...]
# The calls and the standard error are compared whole; "" means none.
run() {
  local name=$1 path=$2 uid=$3 missing=$4 expected_rc=$5 expected_calls=$6 expected_stderr=$7
  shift 7
  : >"$work/calls.log"
  # DEBIAN_FRONTEND is set here to make sure the script does not rely on it.
  env -i PATH="$work/$path" UID_SEEN="$uid" MISSING="$missing" CALLS="$work/calls.log" \
    DEBIAN_FRONTEND=readline /bin/bash "$script" "$@" >"$work/stdout" 2>"$work/stderr"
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
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line xdotool lintian" ""
run "a user with sudo passes the frontend on sudo's command line" bin 1000 "cmake" 0 \
  "sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
sudo DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 $install_line cmake
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line cmake" ""
run "neither root nor sudo: one line naming the packages, and a failure" bin-no-sudo 1000 \
  "xvfb appstream" 1 "" \
  "install-deps.sh: not root and no sudo; install these Debian packages, then run make again: xvfb appstream"
windows_and_wine="g++-mingw-w64-x86-64 wine wine64"
run "playing needs neither the cross compiler nor Wine" bin 0 "$windows_and_wine" 0 "" ""
run "windows adds the cross compiler only" bin 0 "$windows_and_wine" 0 \
  "apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line g++-mingw-w64-x86-64" \
  "" windows
run "test adds the cross compiler and Wine" bin 0 "$windows_and_wine" 0 \
  "apt-get[DEBIAN_FRONTEND=noninteractive] update -qq
apt-get[DEBIAN_FRONTEND=noninteractive] -o DPkg::Lock::Timeout=600 $install_line $windows_and_wine" \
  "" test
run "an unknown purpose stops before anything is installed" bin 0 "$windows_and_wine" 2 "" \
  "install-deps.sh: unknown purpose 'windos' (windows, test)" windos
[ "$(wc -l <"$work/stdout")" = 0 ] || { echo "FAILED: the last run printed on standard output"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "PASSED: install-deps.sh" || exit 1
