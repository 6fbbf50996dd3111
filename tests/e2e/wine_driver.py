"""The Windows program under Wine, driven like the Linux window.

Shared by the Wine scenarios (run_wine_e2e.py) and the measurements. A
WineSession is window_driver's Session with three differences: the game is
the dusk-keepers.exe of the zip for Windows players, unzipped as a player
would, started by Wine in a Wine prefix of the session's own; it lies in a
folder whose name has letters outside ASCII, and it is started from another
folder, so every battle shows that it reads its picture files from its own
folder by their wide-character names.

The first start of Wine in a new prefix takes seconds (wineboot fills it);
make_prefix() does that once per test run, and each session copies that
prefix as hard links, which takes milliseconds: Wine writes its registry
files anew rather than in place, and the rest it only reads.
"""

import os
import shutil
import subprocess
import zipfile

from window_driver import Game, Session, Skip, require_tools

# Quiet, and without the offers to install Wine's .NET and HTML engines that
# a new prefix would make.
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
# A folder a player might unzip into, with letters of three scripts.
PLAYER_FOLDER = "Spiele für Ω – ダスク"
PROGRAM = "dusk-keepers.exe"
WINE_TOOLS = ("wine", "wineboot", "wineserver")


def require_wine():
    for tool in WINE_TOOLS:
        if shutil.which(tool) is None:
            raise Skip(f"'{tool}' is not installed (tools/install-deps.sh test installs wine)")


def wine_environment(prefix, base=None):
    env = dict(os.environ if base is None else base, **WINE_ENV)
    env["WINEPREFIX"] = prefix
    return env


def message_box_texts(output):
    """The texts of the message boxes that Wine's log of its msgbox channel
    (WINEDEBUG=+msgbox) shows in `output`, unescaped: each as (text, whole),
    `whole` false where the log cut a long text short."""
    texts = []
    for line in output.splitlines():
        _, found, quoted = line.partition(":trace:msgbox:MSGBOX_OnInit L\"")
        if not found:
            continue
        # Wine writes a backslash, a quote and the line ends escaped, and every
        # character outside ASCII as a backslash and four hexadecimal digits.
        text, at = [], 0
        while at < len(quoted) and quoted[at] != '"':
            if quoted[at] != "\\":
                text.append(quoted[at])
                at += 1
            elif quoted[at + 1] in "nrt\\\"":
                text.append({"n": "\n", "r": "\r", "t": "\t"}.get(quoted[at + 1], quoted[at + 1]))
                at += 2
            else:
                text.append(chr(int(quoted[at + 1:at + 5], 16)))
                at += 5
        texts.append(("".join(text), not quoted[at + 1:].startswith("...")))
    return texts


def make_prefix(prefix):
    """A new Wine prefix at `prefix`, made without a display."""
    require_wine()
    env = wine_environment(prefix)
    env.pop("DISPLAY", None)
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600, check=True)
    # wineboot returns before the server has written the prefix out.
    subprocess.run(["wineserver", "--wait"], env=env, timeout=600)


def copy_prefix(template, prefix):
    """The template prefix as hard links, the registry files as copies."""
    if not os.path.isfile(os.path.join(template, "system.reg")):
        raise Skip(f"no Wine prefix at {template}: the wine.prefix test makes it")
    shutil.copytree(template, prefix, symlinks=True, copy_function=os.link)
    for name in os.listdir(prefix):
        if name.endswith(".reg"):
            path = os.path.join(prefix, name)
            os.unlink(path)
            shutil.copy2(os.path.join(template, name), path)


class WineSession(Session):
    def __init__(self, release_zip, screen_tool, expected_dir, template_prefix,
                 screen_size="1280x1024x24"):
        super().__init__(release_zip, screen_tool, expected_dir, screen_size)
        self.build_dir = os.path.dirname(os.path.abspath(release_zip))
        require_wine()
        self.prefix = os.path.join(self.work_dir, "prefix")
        copy_prefix(template_prefix, self.prefix)
        self.game_folder = self.unzip(release_zip, PLAYER_FOLDER)
        self.program = os.path.join(self.game_folder, PROGRAM)
        self.started_from = os.path.join(self.work_dir, "elsewhere")
        os.mkdir(self.started_from)
        # Wine's DLL overrides the games are started with, beside WINE_ENV's
        # ("xinput1_4=n": the DLL of that name in the system folder, not Wine's own).
        self.dll_overrides = []

    def unzip(self, release_zip, name):
        """The zip's one folder unzipped into the work directory as `name`."""
        unpacked = os.path.join(self.work_dir, "unzipped")
        with zipfile.ZipFile(release_zip) as archive:
            archive.extractall(unpacked)
        (top,) = os.listdir(unpacked)
        folder = os.path.join(self.work_dir, name)
        os.rename(os.path.join(unpacked, top), folder)
        os.rmdir(unpacked)
        # zipfile leaves out the permissions; Wine runs only executable files.
        os.chmod(os.path.join(folder, PROGRAM), 0o755)
        return folder

    def game_copy_without(self, name, left_out):
        """A second folder `name` with the game but the file `left_out`."""
        folder = os.path.join(self.work_dir, name)
        shutil.copytree(self.game_folder, folder)
        os.unlink(os.path.join(folder, left_out))
        return folder

    def start_game(self, cwd=None, env=None, args=(), folder=None, wine_debug=None):
        """Starts dusk-keepers.exe of `folder` (by default the one with the
        picture files) under Wine on the session's display, from another
        folder, and waits for its window. `wine_debug` names the channels of
        Wine's own log to write on the game's standard error (WINEDEBUG)."""
        require_tools()
        environment = wine_environment(self.prefix, env)
        if wine_debug is not None:
            environment["WINEDEBUG"] = wine_debug
        environment["WINEDLLOVERRIDES"] = ";".join([WINE_ENV["WINEDLLOVERRIDES"],
                                                    *self.dll_overrides])
        environment["DISPLAY"] = self.display()
        program = os.path.join(folder or self.game_folder, PROGRAM)
        return Game(self, shutil.which("wine"), cwd or self.started_from, environment,
                    (program, *args))

    def close(self):
        for game in self.games:
            game.stop()
        # The prefix's server, and the programs Wine started beside the game.
        subprocess.run(["wineserver", "--kill"], env=wine_environment(self.prefix),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        super().close()
