#!/usr/bin/env python3
"""The Debian package, built and played.

    package_test.py SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR

Builds the package from the build with packaging/build_deb.sh, checks it with
lintian (every tag it reports, notes included, must be listed in the README),
checks its dependencies, builds it a second time from the same tree with
other file times and requires the same bytes, unpacks it into a scratch root
with dpkg -x and compares every path in it with Debian's paths for games,
checks every key of the desktop entry and the man page's date, validates the
desktop entry and the AppStream metadata, then starts the
unpacked launcher on a virtual X server from an unrelated directory: the map
must appear, a battle must begin (so the picture files were found in
/usr/share/games), and Escape on the map must end the game with 0. The game
is driven with the real-window tests' driver (e2e/window_driver.py).

Exit code 0 passed, 1 failed, 77 skipped (a tool is not installed).
"""

import filecmp
import os
import re
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
from man_page_heading import expected_man_page_heading  # noqa: E402
from run_e2e import Flight, check, hero_at, into_the_first_battle  # noqa: E402
from window_driver import (FAILED, Failure, Session, require_tools,  # noqa: E402
                           stop_signals_raise, verdict)

EXPECTED_FILES = """\
usr/games/dusk-keepers
usr/libexec/dusk-keepers/dusk-keepers
usr/share/applications/dusk-keepers.desktop
usr/share/doc/dusk-keepers/changelog.Debian.gz
usr/share/doc/dusk-keepers/copyright
usr/share/games/dusk-keepers/magic.gfx
usr/share/games/dusk-keepers/sheild.gfx
usr/share/games/dusk-keepers/sword.gfx
usr/share/icons/hicolor/128x128/apps/dusk-keepers.png
usr/share/icons/hicolor/64x64/apps/dusk-keepers.png
usr/share/man/man6/dusk-keepers.6.gz
usr/share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml""".split("\n")


def run(*command):
    """A command's standard output and error together; Failure if it fails."""
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stdout}{done.stderr}")
    return done.stdout + done.stderr


def lintian_tags_in_readme(source):
    """The (level, tag) pairs of the README's table of lintian's tags."""
    with open(os.path.join(source, "README.md"), encoding="utf-8") as readme:
        return set(re.findall(r"^\| ([EWIPX]): `([a-z0-9-]+)` \|", readme.read(), re.MULTILINE))


def check_lintian(source, deb):
    """lintian with its notes, pedantic and experimental tags: no error, and
    every tag it reports is one that the README lists and explains."""
    verdict = subprocess.run(["lintian", "--display-info", "--pedantic", "--display-experimental",
                              "--fail-on", "error", deb], capture_output=True, text=True)
    print(verdict.stdout, end="")
    check(verdict.returncode == 0, f"lintian reports errors: {verdict.stdout}{verdict.stderr}")
    reported = set(re.findall(r"^([EWIPX]): dusk-keepers[^:]*: ([a-z0-9-]+)", verdict.stdout,
                              re.MULTILINE))
    listed = lintian_tags_in_readme(source)
    check(listed, "the README lists no lintian tags")
    unlisted = sorted(f"{level}: {tag}" for level, tag in reported - listed)
    check(not unlisted, f"lintian reports tags that the README does not list: {unlisted}")


def build_package(source, build, work):
    deb = run(os.path.join(source, "packaging", "build_deb.sh"), build, work).strip()
    version = run("dpkg-parsechangelog", "-l", os.path.join(source, "packaging", "changelog"),
                  "-S", "Version").strip()
    arch = run("dpkg", "--print-architecture").strip()
    check(deb == os.path.join(work, f"dusk-keepers_{version}_{arch}.deb"),
          f"the package is named {deb}")
    check_lintian(source, deb)
    depends = run("dpkg-deb", "-f", deb, "Depends")
    for library in ("libc6 ", "libsdl2-2.0-0 ", "libstdc++6 "):
        check(library in depends, f"the package does not depend on {library}: {depends}")
    return deb


def check_reproducible(source, build, work, deb):
    """The same tree packed again, its files given other times (as a fresh
    clone of the same commit would have them): the same bytes."""
    again = os.path.join(work, "again")
    os.mkdir(again)
    packaging = os.path.join(source, "packaging")
    # What the package takes as it is: the build's man page and changelog,
    # which it compresses, and the sources installed without a build step.
    inputs = [os.path.join(build, "packaging", name) for name in ("dusk-keepers.6",
                                                                  "changelog.Debian")]
    inputs += [os.path.join(packaging, name) for name in
               ("copyright", "dusk-keepers.desktop", os.path.basename(EXPECTED_FILES[-1]))]
    times = {path: os.stat(path) for path in inputs}
    later = time.time() + 3600
    try:
        for path in times:
            os.utime(path, (later, later))
        second = run(os.path.join(packaging, "build_deb.sh"), build, again).strip()
    finally:
        for path, stat in times.items():
            os.utime(path, ns=(stat.st_atime_ns, stat.st_mtime_ns))
    check(filecmp.cmp(deb, second, shallow=False),
          "two builds of the package from the same tree differ")


def check_unpacked(root, build):
    files = sorted(os.path.relpath(os.path.join(folder, name), root)
                   for folder, _, names in os.walk(root) for name in names)
    missing = sorted(set(EXPECTED_FILES) - set(files))
    extra = sorted(set(files) - set(EXPECTED_FILES))
    check(not missing and not extra, f"the package lacks {missing} and has besides {extra}")
    sections = run("readelf", "-S", "--wide", os.path.join(root, EXPECTED_FILES[1]))
    check(" .symtab " not in sections and " .debug_" not in sections, "the program is not stripped")
    for picture in ("sword", "sheild", "magic"):
        check(filecmp.cmp(os.path.join(root, "usr/share/games/dusk-keepers", picture + ".gfx"),
                          os.path.join(build, picture + ".gfx"), shallow=False),
              f"{picture}.gfx differs from the build's")
    run("gzip", "-t", os.path.join(root, "usr/share/man/man6/dusk-keepers.6.gz"),
        os.path.join(root, "usr/share/doc/dusk-keepers/changelog.Debian.gz"))
    desktop = os.path.join(root, "usr/share/applications/dusk-keepers.desktop")
    run("desktop-file-validate", desktop)
    run(sys.executable, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                           "desktop_entry_check.py"), desktop)
    verdict = run("appstreamcli", "validate", "--no-net", os.path.join(root, EXPECTED_FILES[-1]))
    check(not any(line[:3] in ("E: ", "W: ") for line in verdict.splitlines()),
          f"the AppStream metadata has errors or warnings: {verdict}")


def check_man_page(source, root):
    """The packaged man page is dated by the changelog's latest entry."""
    page = run("gzip", "-dc", os.path.join(root, "usr/share/man/man6/dusk-keepers.6.gz"))
    heading = page.splitlines()[0]
    expected = expected_man_page_heading(source)
    check(heading == expected, f"the man page's heading is {heading!r}, not {expected!r}")


def play_unpacked(session, root):
    elsewhere = os.path.join(session.work_dir, "elsewhere")
    os.mkdir(elsewhere)
    game = session.start_game(cwd=elsewhere)
    # The launcher has become the game itself, in the folder of the pictures.
    check(os.readlink(f"/proc/{game.pid}/exe") == os.path.realpath(
        os.path.join(root, EXPECTED_FILES[1])), "the running program is not the unpacked one")
    check(os.readlink(f"/proc/{game.pid}/cwd") == os.path.realpath(
        os.path.join(root, "usr/share/games/dusk-keepers")),
        "the game does not run in /usr/share/games/dusk-keepers")
    game.expect_screen("new_game_map.txt", 10)
    flight = Flight(game)
    flight.flee(into_the_first_battle(game))
    check(flight.await_shot(30, hero_at(2, 2)), "the map did not come back after fleeing")
    game.press("Escape")
    game.expect_exit(10, "Escape on the map")


def main():
    if len(sys.argv) != 5:
        print("usage: package_test.py SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR")
        return FAILED
    source, build, screen_tool, expected_dir = (os.path.abspath(arg) for arg in sys.argv[1:])
    sys.stdout.reconfigure(line_buffering=True)
    with stop_signals_raise(), tempfile.TemporaryDirectory(prefix="dusk-package-") as work:
        root = os.path.join(work, "root")
        with Session(os.path.join(root, EXPECTED_FILES[0]), screen_tool, expected_dir) as session:
            def checks():
                require_tools("dpkg-deb", "dpkg-shlibdeps", "lintian", "appstreamcli",
                              "desktop-file-validate", "readelf")
                deb = build_package(source, build, work)
                check_reproducible(source, build, work, deb)
                run("dpkg", "-x", deb, root)
                check_unpacked(root, build)
                check_man_page(source, root)
                play_unpacked(session, root)
            return verdict(session, checks, "the package built, passed lintian, unpacked, "
                                            "and its game ran from elsewhere")


if __name__ == "__main__":
    sys.exit(main())
