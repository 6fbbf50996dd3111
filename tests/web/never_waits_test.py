#!/usr/bin/env python3
"""The page's list of functions that never wait, against the functions the
page is built from.

    never_waits_test.py NEVER_WAITS.txt WEB_BUILD_DIR

The page suspends the game inside a wait by rewriting every function that may
be on the stack then; the list (hosts/web/CMakeLists.txt, NEVER_WAITS) names
the functions that never are, so that the hot ones (the present, the scaler)
stay as written. A name in it that no longer names a function (a rename, a
namespace moved) is not an error to the linker: the function it meant is
quietly rewritten and slowed. So each of the list's names of the game's own
code (platform::, hosts::, game::) must match a function defined in the
page's objects, as the page's linker matches them (demangled, * for anything).
Exit code 0 passed, 1 failed, 77 skipped (the page is not built)."""
import fnmatch
import os
import subprocess
import sys

OWN = ("platform::", "hosts::", "game::")


def defined_functions(web_build):
    objects = []
    for folder, _, names in os.walk(os.path.join(web_build, "CMakeFiles")):
        objects += [os.path.join(folder, n) for n in names if n.endswith(".o")]
    listing = subprocess.run(["emnm", "-C", "--defined-only", *objects], capture_output=True,
                             text=True, check=True).stdout
    functions = set()
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("t", "T", "W", "w"):
            functions.add(parts[2])
    return functions


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 1
    never_waits, web_build = sys.argv[1:]
    if not os.path.exists(never_waits):
        print(f"skipped: {never_waits} is not built")
        return 77
    with open(never_waits) as f:
        patterns = [line.strip() for line in f if line.strip().startswith(OWN)]
    functions = defined_functions(web_build)
    unmatched = [p for p in patterns if not any(fnmatch.fnmatchcase(f, p) for f in functions)]
    for pattern in patterns:
        print(("FAILED: names no function: " if pattern in unmatched else "ok: ") + pattern)
    if not patterns or unmatched:
        return 1
    print(f"PASSED: the {len(patterns)} names of the game's own code each name a function")
    return 0


if __name__ == "__main__":
    sys.exit(main())
