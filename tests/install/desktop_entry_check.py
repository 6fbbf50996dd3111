#!/usr/bin/env python3
"""Every key of an installed desktop entry and of its actions, each with what
it must say.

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
    # The menu's "Play with speech" beside the plain start.
    "Actions": "speak;",
}
# Each action's group, its keys and what they must say.
EXPECTED_ACTIONS = {
    "[Desktop Action speak]": {
        "Name": "Play with speech",
        "Exec": "dusk-keepers --speak",
    },
}


def entry_groups(path):
    """The keys of each group, and the lines that are not keys of a group."""
    groups, strays, group = {}, [], None
    with open(path, encoding="utf-8") as entry:
        for line in entry.read().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                if group in groups:
                    strays.append(f"{group} given twice")
                groups.setdefault(group, {})
            elif group is not None and "=" in line:
                key, value = line.split("=", 1)
                if key in groups[group]:
                    strays.append(f"{key} given twice in {group}")
                groups[group][key] = value
            else:
                strays.append(f"a line outside a group: {line}")
    return groups, strays


def differences(group, keys, expected):
    problems = []
    for key, value in expected.items():
        if key not in keys:
            problems.append(f"no {key}= in {group} (expected {key}={value})")
        elif keys[key] != value:
            problems.append(f"{key}={keys[key]} in {group}, expected {key}={value}")
    problems += [f"a key besides in {group}: {key}={keys[key]}"
                 for key in keys if key not in expected]
    return problems


def main():
    if len(sys.argv) != 2:
        print("usage: desktop_entry_check.py FILE")
        return 1
    groups, problems = entry_groups(sys.argv[1])
    expected = {"[Desktop Entry]": EXPECTED, **EXPECTED_ACTIONS}
    for group, keys in expected.items():
        problems += differences(group, groups.get(group, {}), keys)
    problems += [f"a group besides: {group}" for group in groups if group not in expected]
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
