#!/usr/bin/env python3
"""Every key of an installed desktop entry, each with what it must say.

    desktop_entry_check.py FILE

The install and package tests run it on the entry they installed or
unpacked. Exit code 0 when the entry has exactly these keys with these values,
1 with one line for each difference.
"""

import sys

EXPECTED = {
    "Type": "Application",
    "Name": "Dusk.Keepers",  # the window's title
    "GenericName": "Role-playing game",
    "Comment": "Walk the hero through a dungeon room and fight its keepers",
    # The launcher on the PATH; it finds the rest from where it lies.
    "Exec": "dusk-keepers",
    # The Ω icon under share/icons/hicolor.
    "Icon": "dusk-keepers",
    # The game opens a window of its own and writes only error lines: a
    # terminal would be an empty window beside it.
    "Terminal": "false",
    "Categories": "Game;RolePlaying;",
    "Keywords": "rpg;dungeon;retro;",
}


def entry_keys(path):
    """The keys of the [Desktop Entry] group, and the lines that are not keys."""
    keys, strays, group = {}, [], None
    with open(path, encoding="utf-8") as entry:
        for line in entry.read().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                if key in keys:
                    strays.append(f"{key} given twice")
                keys[key] = value
            else:
                strays.append(f"a line outside the [Desktop Entry] group: {line}")
    return keys, strays


def main():
    if len(sys.argv) != 2:
        print("usage: desktop_entry_check.py FILE")
        return 1
    keys, problems = entry_keys(sys.argv[1])
    for key, value in EXPECTED.items():
        if key not in keys:
            problems.append(f"no {key}= (expected {key}={value})")
        elif keys[key] != value:
            problems.append(f"{key}={keys[key]}, expected {key}={value}")
    problems += [f"a key besides: {key}={keys[key]}" for key in keys if key not in EXPECTED]
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
