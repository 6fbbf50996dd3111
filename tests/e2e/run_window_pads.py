#!/usr/bin/env python3
"""The pads in the real window: runs the window_pads_check program on a
virtual X server of its own.

    run_window_pads.py CHECK_PROGRAM

Exit code 0 passed, 1 failed, 77 skipped (Xvfb is not installed)."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no compiled copy of the driver left in the source tree
from window_driver import Session, Skip  # noqa: E402

SKIPPED = 77


def main():
    program = os.path.abspath(sys.argv[1])
    with Session(program, program, os.path.dirname(program)) as session:
        try:
            display = session.display()
        except Skip as skip:
            print(f"SKIPPED: {skip}")
            return SKIPPED
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        return 0 if subprocess.run([program], env=env, timeout=240).returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
