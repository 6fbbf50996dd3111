#!/usr/bin/env python3
"""The Debian package, built and played.

    package_test.py SOURCE_DIR BUILD_DIR SCREEN_TOOL EXPECTED_DIR

Builds the package from the build with packaging/build_deb.sh, checks it with
lintian (every tag it reports, notes included, must be listed in the README),
checks its dependencies, builds it a second time from the same tree as
another builder would (other file times, umask 077, the staging root on
another file system, so that its folders list their files in another order,
and, when the test runs as root, another user) and requires the same bytes,
every file owned by root with mode 0644 or 0755 and the md5sums sorted,
unpacks it into a scratch root
with dpkg -x and compares every path in it with Debian's paths for games,
checks every key of the desktop entry, the README installed compressed, the
man page's date and that every path it names is in the package (its NOTES
send the reader to the README there), validates the
desktop entry and the AppStream metadata, then starts the
unpacked launcher on a virtual X server from an unrelated directory: the map
must appear, a battle must begin (so the picture files were found in
/usr/share/games), and Escape on the map must end the game with 0. The game
is driven with the real-window tests' driver (e2e/window_driver.py).

Exit code 0 passed, 1 failed, 77 skipped (a tool is not installed).
"""

import filecmp
import gzip
import hashlib
import io
import os
import re
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import time

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from man_page_heading import expected_man_page_heading  # noqa: E402
from run_e2e import Flight, check, hero_at, into_the_first_battle  # noqa: E402
from window_driver import (FAILED, Failure, Session, require_tools,  # noqa: E402
                           stop_signals_raise, verdict)

EXPECTED_FILES = """\
usr/games/dusk-keepers
usr/libexec/dusk-keepers/dusk-keepers
usr/share/applications/dusk-keepers.desktop
usr/share/doc/dusk-keepers/README.md.gz
usr/share/doc/dusk-keepers/changelog.Debian.gz
usr/share/doc/dusk-keepers/copyright
usr/share/games/dusk-keepers/magic.gfx
usr/share/games/dusk-keepers/sheild.gfx
usr/share/games/dusk-keepers/sword.gfx
usr/share/icons/hicolor/128x128/apps/dusk-keepers.png
usr/share/icons/hicolor/64x64/apps/dusk-keepers.png
usr/share/man/man6/dusk-keepers.6.gz
usr/share/metainfo/org.duskkeepers.duskkeepers.metainfo.xml""".split("\n")


EXECUTABLES = {"usr/games/dusk-keepers", "usr/libexec/dusk-keepers/dusk-keepers"}
# The second build's user and group, when the test runs as root: none that
# the system knows, as a builder's own account would be to the package.
OTHER_BUILDER = 64123
README_IN_PACKAGE = "/usr/share/doc/dusk-keepers/README.md.gz"


def run(*command, **options):
    """A command's standard output and error together; Failure if it fails."""
    done = subprocess.run(command, capture_output=True, text=True, **options)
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


def other_file_system():
    """A folder for the second build's staging root where a folder lists its
    files in another order than in the first's: tmpfs lists the newest
    first, a disk's file system by the names' hashes. None if there is none."""
    first = tempfile.gettempdir()
    for folder in ("/dev/shm", "/run/shm", "/var/tmp"):
        if os.path.isdir(folder) and os.access(folder, os.W_OK | os.X_OK) and \
                os.stat(folder).st_dev != os.stat(first).st_dev and \
                listing_order(folder) != listing_order(first):
            return folder
    return None


def listing_order(parent):
    """The order in which a folder made in parent lists twelve files made in
    alphabetical order."""
    with tempfile.TemporaryDirectory(dir=parent) as probe:
        for name in "abcdefghijkl":
            open(os.path.join(probe, name), "w").close()
        return os.listdir(probe)


def build_as_another_builder(source, build):
    """build_deb.sh with umask 077, its staging root on another file system
    and, when the test runs as root, as another user; its package's path."""
    staging = other_file_system()
    print("the second build stages on " + (staging or tempfile.gettempdir() +
                                            " (no other file system lists files in another order)"))
    # Beside the staging root, where another user may make folders.
    output = tempfile.mkdtemp(prefix="dusk-package-again-", dir=staging or tempfile.gettempdir())
    command = [os.path.join(source, "packaging", "build_deb.sh"), build, output]
    as_user = []
    if os.geteuid() != 0:
        print("the second build runs as this user: only root can build as another")
    elif not shutil.which("setpriv"):
        print("the second build runs as root: setpriv is not installed")
    else:
        as_user = ["setpriv", f"--reuid={OTHER_BUILDER}", f"--regid={OTHER_BUILDER}",
                   "--clear-groups", "--"]
        os.chown(output, OTHER_BUILDER, OTHER_BUILDER)
        print(f"the second build runs as user and group {OTHER_BUILDER}")
    environment = dict(os.environ, TMPDIR=staging or tempfile.gettempdir())
    try:
        return run(*as_user, "sh", "-c", 'umask 077 && exec "$0" "$@"', *command,
                   env=environment).strip(), output
    except Failure:
        shutil.rmtree(output, ignore_errors=True)
        raise


def check_reproducible(source, build, deb):
    """The same tree packed again by another builder, its files given other
    times (as a fresh clone of the same commit would have them): the same
    bytes."""
    packaging = os.path.join(source, "packaging")
    # What the package takes as it is: the build's man page and changelog,
    # which it compresses, and the sources installed without a build step.
    inputs = [os.path.join(build, "packaging", name) for name in ("dusk-keepers.6",
                                                                  "changelog.Debian")]
    inputs += [os.path.join(packaging, name) for name in
               ("copyright", "dusk-keepers.desktop", os.path.basename(EXPECTED_FILES[-1]))]
    inputs.append(os.path.join(source, "README.md"))
    times = {path: os.stat(path) for path in inputs}
    later = time.time() + 3600
    output = None
    try:
        for path in times:
            os.utime(path, (later, later))
        second, output = build_as_another_builder(source, build)
        for package in (deb, second):
            check_owners_modes_and_sums(package)
        check(filecmp.cmp(deb, second, shallow=False),
              "two builds of the package from the same tree differ")
    finally:
        for path, stat_before in times.items():
            os.utime(path, ns=(stat_before.st_atime_ns, stat_before.st_mtime_ns))
        if output:
            shutil.rmtree(output, ignore_errors=True)


def tar_members(deb, part):
    """The members of the package's file or control archive."""
    data = subprocess.run(["dpkg-deb", part, deb], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        members = archive.getmembers()
        contents = {member.name: archive.extractfile(member).read()
                    for member in members if member.isfile()}
    return members, contents


def check_owners_modes_and_sums(deb):
    """Every member owned by root, folders and programs 0755, all else 0644,
    whoever built it with whatever umask; the md5sums sorted by path, one for
    each file and right."""
    files, contents = tar_members(deb, "--fsys-tarfile")
    control, control_contents = tar_members(deb, "--ctrl-tarfile")
    wrong = []
    for member in files + control:
        name = member.name.removeprefix("./")
        expected = 0o755 if member.isdir() or name in EXECUTABLES else 0o644
        if (member.uid, member.gid, member.uname, member.gname) != (0, 0, "root", "root"):
            wrong.append(f"{name} owned by {member.uname or member.uid}:"
                         f"{member.gname or member.gid}")
        if not (member.isdir() or member.isfile()):
            wrong.append(f"{name} is neither a folder nor a file")
        elif stat.S_IMODE(member.mode) != expected:
            wrong.append(f"{name} has mode {stat.S_IMODE(member.mode):04o}, not {expected:04o}")
    check(not wrong, f"{len(wrong)} of the package's files are wrong: {wrong[:6]}")
    sums = control_contents["./md5sums"].decode().splitlines()
    paths = [line.split("  ", 1)[1] for line in sums]
    check(paths == sorted(paths), f"the md5sums are not sorted by path: {paths}")
    expected_sums = sorted(f"{hashlib.md5(data).hexdigest()}  {name.removeprefix('./')}"
                           for name, data in contents.items())
    check(sorted(sums) == expected_sums, "the md5sums do not list each file's sum: "
                                         f"{sorted(set(sums) ^ set(expected_sums))}")


def check_unpacked(source, root, build):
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
    with gzip.open(os.path.join(root, README_IN_PACKAGE.lstrip("/")), "rb") as readme, \
            open(os.path.join(source, "README.md"), "rb") as original:
        check(readme.read() == original.read(), f"{README_IN_PACKAGE} is not the README")
    desktop = os.path.join(root, "usr/share/applications/dusk-keepers.desktop")
    run("desktop-file-validate", desktop)
    run(sys.executable, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                           "desktop_entry_check.py"), desktop)
    verdict = run("appstreamcli", "validate", "--no-net", os.path.join(root, EXPECTED_FILES[-1]))
    check(not any(line[:3] in ("E: ", "W: ") for line in verdict.splitlines()),
          f"the AppStream metadata has errors or warnings: {verdict}")


def check_man_page(source, root):
    """The packaged man page is dated by the changelog's latest entry, every
    path it names is in the package, and its NOTES send the reader to the
    README there."""
    page = run("gzip", "-dc", os.path.join(root, "usr/share/man/man6/dusk-keepers.6.gz"))
    heading = page.splitlines()[0]
    expected = expected_man_page_heading(source)
    check(heading == expected, f"the man page's heading is {heading!r}, not {expected!r}")
    named = set(re.findall(r"/usr/[\w./-]*[\w/]", page))
    check(named, "the man page names no path in the package")
    absent = sorted(path for path in named if not os.path.exists(os.path.join(root, path[1:])))
    check(not absent, f"the man page names paths that the package lacks: {absent}")
    notes = page.split(".SH NOTES", 1)[-1].split("\n.SH ", 1)[0]
    check(README_IN_PACKAGE in notes, f"the man page's NOTES do not name {README_IN_PACKAGE}")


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
                check_reproducible(source, build, deb)
                run("dpkg", "-x", deb, root)
                check_unpacked(source, root, build)
                check_man_page(source, root)
                play_unpacked(session, root)
            return verdict(session, checks, "the package built, passed lintian, unpacked, "
                                            "and its game ran from elsewhere")


if __name__ == "__main__":
    sys.exit(main())
