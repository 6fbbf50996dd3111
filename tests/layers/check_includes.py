#!/usr/bin/env python3
"""The layers' include rules, proved on the build's own include paths.

    check_includes.py COMPILER LAYER=DIR[:DIR...] ...

For each case below, compiles a one-line file that includes a header, with
exactly the include folders that the build gives the layer's target, and
checks that it compiles where the layer may include the header and fails where
it may not because that very header is not found: a header found whose own
includes are missing does not hold the rule, since the layer sees it. And that
the platform's public face names none of the host's side of the waits. A rule
broken either way fails the test: a layer that sees too much, or one that no
longer sees what it is written in. Beside
them, no file under hosts/ includes platform/internal/core.h or calls core().
"""
import os
import re
import subprocess
import sys
import tempfile

# (layer, header, may include it)
CASES = [
    # The game sees the platform's public face and the game's folders only.
    ("game", "platform/platform.h", True),
    ("game", "platform/waits.h", True),
    ("game", "battle/spells.h", True),
    ("game", "screens/help_screen.h", True),
    ("game", "platform/seam/host.h", False),
    ("game", "platform/internal/host_waits.h", False),
    ("game", "platform/internal/core.h", False),
    ("game", "platform/internal/render.h", False),
    # The game describes what it draws; the text the screen holds and the
    # look it is shown in are the hosts' to ask for.
    ("game", "platform/describe.h", True),
    ("game", "platform/internal/text_rows.h", False),
    ("game", "platform/seam/contrast.h", False),
    # The flames' pass is a service; its loops and the generator's step are not.
    ("game", "platform/flame_rows.h", True),
    ("game", "platform/internal/flame_kernels.h", False),
    ("game", "platform/internal/generator_step.h", False),
    ("game", "hosts/window/window_host.h", False),
    ("game", "hosts/web/web_host.h", False),
    ("game", "hosts/shared/picture_layout.h", False),
    ("game", "program/run_game.h", False),
    # The program's loop stands above the screens and starts the hosts.
    ("program", "screens/credits_roll.h", True),
    ("program", "hosts/window/window_host.h", True),
    ("program", "hosts/window/window_presenter.h", False),
    ("program", "hosts/web/web_host.h", True),
    ("program", "hosts/win32/win32_host.h", True),
    ("program", "hosts/win32/win32_keys.h", False),
    ("program", "platform/internal/core.h", False),
    # Each host's headers that need nothing the program lacks: only the rule
    # keeps them out of the program's reach.
    ("program", "hosts/web/web_keys.h", False),
    ("program", "hosts/win32/win32_paths.h", False),
    ("program", "hosts/window/window_messages.h", False),
    # A host sees the platform's public face, the seam and what the hosts
    # share, never the platform's own state or the game.
    ("window", "platform/internal/core.h", False),
    ("window", "platform/internal/render.h", False),
    ("window", "platform/seam/host.h", True),
    ("window", "platform/keys.h", True),
    ("window", "hosts/shared/picture_scaler.h", True),
    ("window", "screens/help_screen.h", False),
    ("window", "battle/battle_drawing.h", False),
    ("window", "game/game_state.h", False),
    ("window", "program/run_game.h", False),
    ("window", "hosts/web/web_host.h", False),
    ("window", "hosts/window/window_messages.h", True),
    ("web", "hosts/web/web_keys.h", True),
    ("web", "screens/death_screen.h", False),
    ("web", "hosts/window/window_keys.h", False),
    ("win32", "hosts/win32/win32_keys.h", True),
    ("win32", "hosts/win32/win32_paths.h", True),
    ("win32", "hosts/shared/picture_scaler.h", True),
    ("win32", "platform/internal/core.h", False),
    ("win32", "screens/help_screen.h", False),
    ("win32", "hosts/window/window_keys.h", False),
    ("host_shared", "platform/seam/host.h", True),
    ("host_shared", "platform/internal/core.h", False),
    ("web", "platform/internal/core.h", False),
    ("host_shared", "hosts/window/window_host.h", False),
    # The platform sees itself alone.
    ("platform", "platform/internal/core.h", True),
    ("platform", "game/game_state.h", False),
    ("platform", "hosts/shared/picture_layout.h", False),
]

# Names of the host's side that the platform's public face must not bring
# along: game code that includes platform/platform.h cannot name them.
HIDDEN_FROM_THE_GAME = [
    "platform::Host* probe = nullptr;",
    "auto probe = &platform::pumpEvents;",
    "auto probe = &platform::idleUntil;",
    "auto probe = &platform::presentIfChanged;",
    "auto probe = &platform::presentIfDue;",
    "auto probe = &platform::core;",
]


SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The file a failed include names as missing, as GCC and Clang spell it.
MISSING = re.compile(
    r"fatal error: (?:'([^']+)' file not found|([^:\s]+): No such file or directory)")


def missing_files(errors):
    return [quoted or plain for quoted, plain in MISSING.findall(errors)]


# The hosts meet the platform at the seam alone (platform/seam/host.h): none of
# their files reaches for the run's state. Their include roots make that a
# compile error (the cases above); the scan of the sources covers as well the
# operating-system parts that live in a host's folder but are built with the
# platform's own layer (hosts/web/web_system.cpp, hosts/win32/win32_system.cpp).
HOSTS_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "hosts")
RUN_STATE = re.compile(r'#\s*include\s*"platform/(?:internal/)?core\.h"|\bcore\(\)')


def hosts_reaching_the_run_state():
    found = []
    for folder, _, names in os.walk(HOSTS_FOLDER):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    if RUN_STATE.search(line):
                        found.append(f"{os.path.relpath(path, HOSTS_FOLDER)}:{number}: {line.strip()}")
    return found


def compiles(compiler, folders, header, work, line=""):
    source = os.path.join(work, "probe.cpp")
    with open(source, "w") as out:
        out.write(f'#include "{header}"\n{line}\n')
    command = [compiler, "-std=c++20", "-fsyntax-only", source]
    command += ["-I" + folder for folder in folders]
    result = subprocess.run(command, capture_output=True, text=True, cwd=work)
    return result.returncode == 0, result.stderr


def main():
    compiler = sys.argv[1]
    layers = {}
    for argument in sys.argv[2:]:
        name, _, folders = argument.partition("=")
        layers[name] = [folder for folder in folders.split(":") if folder]
    failures = []
    with tempfile.TemporaryDirectory(prefix="dusk-layers-") as work:
        for layer, header, allowed in CASES:
            if not os.path.isfile(os.path.join(SOURCE_ROOT, header)):
                failures.append(f"{header} is not in the source tree: its rule proves nothing")
                continue
            ok, errors = compiles(compiler, layers[layer], header, work)
            if ok and not allowed:
                failures.append(f"{layer} may not include {header}, but it compiles")
            elif not ok and allowed:
                failures.append(f"{layer} must include {header}, but it fails:\n{errors}")
            elif not ok and missing_files(errors) != [header]:
                failures.append(
                    f"{layer} including {header} must fail because {header} is not found, "
                    f"but it fails for another reason:\n{errors}")
        for line in HIDDEN_FROM_THE_GAME:
            ok, errors = compiles(compiler, layers["game"], "platform/platform.h", work, line)
            if ok:
                failures.append(f"the game sees the host's side through platform/platform.h: {line}")
            elif "No such file" in errors:
                failures.append(f"the game does not find platform/platform.h:\n{errors}")
    reaching = hosts_reaching_the_run_state()
    if reaching:
        failures.append("hosts reach the run's state past the seam:\n  hosts/" +
                        "\n  hosts/".join(reaching))
    for failure in failures:
        print("FAILED:", failure)
    rules = len(CASES) + len(HIDDEN_FROM_THE_GAME) + 1
    print(f"{rules - len(failures)} of {rules} include rules hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
