#!/usr/bin/env bash
# Measures the real window on a virtual X server beside a bare SDL window on
# the same path (see tools/measure_window.py, which does the work):
#
#   tools/measure_window.sh [BUILD_DIR]      (default: build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
exec python3 "$repo/tools/measure_window.py" "${1:-$repo/build}"
