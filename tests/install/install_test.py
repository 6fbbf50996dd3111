#!/usr/bin/env python3
"""The installed game, played from anywhere.

    install_test.py SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR

Installs the build with `make install` into a fresh prefix with blanks in its
name, checks that every file is where a desktop expects it and that the
program is stripped, then starts the installed game through a link to its
launcher from an unrelated directory on a virtual X server: the map must
appear cell for cell, the game must run in the folder of its picture files,
and Escape must end it with exit code 0. The game is driven with the
real-window tests' driver (e2e/window_driver.py), as the package test is.

Exit code 0 passed, 1 failed, 77 skipped (a tool is not installed).
"""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from man_page_heading import expected_man_page_heading  # noqa: E402
from window_driver import (FAILED, Failure, Session, require_tools,  # noqa: E402
                           stop_signals_raise, verdict)

LICENCES = ("License: Expat", "License: CC-BY-SA-4.0", "fonts-pc and fonts-pc-extra", "VileR")
ICON_SIZES = (64, 128)


def check(holds, failure):
    if not holds:
        raise Failure(failure)


def run(*command, **options):
    """A command's standard output and error together; Failure if it fails."""
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stdout}{done.stderr}")
    return done.stdout + done.stderr


def install(source, build, prefix):
    # Run by ctest, itself maybe under make: the inner make starts afresh.
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    run("make", "-C", source, "install", f"BUILD={build}", f"PREFIX={prefix}", env=env)


def picture_names(source):
    """The picture files' names as the game reads them (game/picture_files.h)."""
    with open(os.path.join(source, "game", "picture_files.h"), encoding="utf-8") as header:
        return re.findall(r'pic[A-Za-z]+File = "([A-Za-z0-9_]+\.gfx)";', header.read())


def check_installed(source, build, prefix):
    program = os.path.join(prefix, "libexec/dusk-keepers/dusk-keepers")
    check(os.access(os.path.join(prefix, "bin/dusk-keepers"), os.X_OK), "no launcher at bin/dusk-keepers")
    check(os.path.isfile(program) and os.access(program, os.X_OK),
          "no program at libexec/dusk-keepers/dusk-keepers")
    sections = run("readelf", "-S", "--wide", program)
    check(" .symtab " not in sections and " .debug_" not in sections,
          "the installed program is not stripped")
    with open(os.path.join(prefix, "share/doc/dusk-keepers/copyright"), errors="replace") as f:
        copyright = f.read()
    for licence in LICENCES:
        check(licence in copyright, f"share/doc/dusk-keepers/copyright does not say '{licence}'")
    readme = os.path.join(prefix, "share/doc/dusk-keepers/README.md")
    check(os.path.isfile(readme) and
          filecmp.cmp(readme, os.path.join(source, "README.md"), shallow=False),
          "share/doc/dusk-keepers/README.md, which the man page names, is missing or not the README")
    pictures = picture_names(source)
    check(len(pictures) == 3, f"game/picture_files.h names {pictures}")
    for picture in pictures:
        installed = os.path.join(prefix, "share/dusk-keepers", picture)
        check(os.path.isfile(installed) and
              filecmp.cmp(installed, os.path.join(build, picture), shallow=False),
              f"share/dusk-keepers/{picture} is missing or differs from the build's")
    desktop = os.path.join(prefix, "share/applications/dusk-keepers.desktop")
    entry_check = subprocess.run(
        [sys.executable, "-B", os.path.join(source, "tests", "install", "desktop_entry_check.py"), desktop],
        capture_output=True, text=True)
    check(entry_check.returncode == 0,
          f"the desktop entry is not the game's: {entry_check.stdout}{entry_check.stderr}")
    if shutil.which("desktop-file-validate"):
        run("desktop-file-validate", desktop)
    metainfo = os.path.join(prefix, "share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml")
    check(os.path.isfile(metainfo), "no AppStream metadata in share/metainfo")
    if shutil.which("appstreamcli"):
        verdict = run("appstreamcli", "validate", "--no-net", metainfo)
        check(not any(line[:3] in ("E: ", "W: ") for line in verdict.splitlines()),
              f"the AppStream metadata has errors or warnings: {verdict}")
    for size in ICON_SIZES:
        icon = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/dusk-keepers.png")
        check(os.path.isfile(icon), f"no {size}x{size} icon")
        with open(icon, "rb") as f:
            header = f.read(24)
        check(header[:8] == b"\x89PNG\r\n\x1a\n", f"the {size}x{size} icon is no PNG")
        check(header[16:24] == size.to_bytes(4, "big") * 2, f"the {size}x{size} icon has another size")
    man_page = os.path.join(prefix, "share/man/man6/dusk-keepers.6")
    check(os.path.isfile(man_page), "no man page in share/man/man6")
    check_man_page_date(source, man_page)
    if shutil.which("groff"):
        warnings = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", man_page],
                                  capture_output=True, text=True).stderr
        check(not warnings, f"the man page does not format cleanly: {warnings}")


def check_man_page_date(source, man_page):
    with open(man_page, encoding="utf-8") as f:
        heading = f.readline().rstrip("\n")
    expected = expected_man_page_heading(source)
    check(heading == expected, f"the man page's heading is {heading!r}, not {expected!r}")


def play_installed(session, prefix):
    """The installed game through a link to its launcher, from a directory of its own."""
    elsewhere = os.path.join(session.work_dir, "elsewhere")
    os.mkdir(elsewhere)
    game = session.start_game(cwd=elsewhere)
    # The launcher has become the game itself, in the folder of the pictures.
    program = os.path.join(prefix, "libexec/dusk-keepers/dusk-keepers")
    check(os.readlink(f"/proc/{game.pid}/exe") == os.path.realpath(program),
          f"the running program is {os.readlink(f'/proc/{game.pid}/exe')}, not the installed one")
    check(os.readlink(f"/proc/{game.pid}/cwd") == os.path.realpath(
        os.path.join(prefix, "share/dusk-keepers")),
        f"the game runs in {os.readlink(f'/proc/{game.pid}/cwd')}, not in share/dusk-keepers")
    game.expect_screen("new_game_map.txt", 10)
    game.press("Escape")
    game.expect_exit(10, "Escape on the map")
    # The launcher passes the game's options on (the desktop entry's action
    # starts it with --speak): --help prints the usage, and no window.
    usage = subprocess.run([session.program, "--help"], cwd=elsewhere, capture_output=True,
                           text=True, timeout=30)
    check(usage.returncode == 0 and "--speak" in usage.stdout,
          f"the launcher's --help ended with {usage.returncode} and printed {usage.stdout!r}")


def main():
    if len(sys.argv) != 5:
        print("usage: install_test.py SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR")
        return FAILED
    source, build, screen_tool, expected_dir = (os.path.abspath(arg) for arg in sys.argv[1:])
    sys.stdout.reconfigure(line_buffering=True)
    with stop_signals_raise(), tempfile.TemporaryDirectory(prefix="dusk-install-") as work:
        prefix = os.path.join(work, "games prefix", "with blanks")
        link = os.path.join(work, "links", "dusk-keepers")
        with Session(link, screen_tool, expected_dir) as session:
            def checks():
                require_tools()
                require_tools("make", "readelf")
                install(source, build, prefix)
                check_installed(source, build, prefix)
                os.makedirs(os.path.dirname(link))
                os.symlink(os.path.join(prefix, "bin/dusk-keepers"), link)
                play_installed(session, prefix)
            return verdict(session, checks,
                           f"installed into '{prefix}', started from elsewhere, ended with 0")


if __name__ == "__main__":
    sys.exit(main())
