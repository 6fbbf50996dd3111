"""Plays the real game in a real window on a virtual X server.

Shared by the end-to-end tests (run_e2e.py) and by the tools that take pictures
of the game. A Session owns everything it starts and ends it all when it
closes:

    sys.path.insert(0, "tests/e2e")   # from the top of the source tree
    sys.dont_write_bytecode = True    # no compiled copy left in the tree
    from window_driver import Session, stop_signals_raise

    with stop_signals_raise(), Session("build/dusk-keepers",
                                       "build/tests/e2e/dusk-e2e-screen",
                                       "tests/e2e") as session:
        game = session.start_game()
        game.expect_screen("new_game_map.txt", 10)
        game.press("Right")
        shot = game.await_shot(10, lambda shot: shot.at(10, 2, 3, "Ω"))
        shot.save_png("map.png")
        game.press("Escape")
        game.expect_exit(5, "Escape")

What the window shows is read back with dusk-e2e-screen (screen_tool.cpp),
which turns a screenshot into the 25 text rows of a display mode: 0 (the help
page), 10 (the map, the quit question) or 13 (battles, the credits). Positions
are counted from 1, as on the game's own screen.

Only the standard library; the outside tools are Xvfb, xdotool and
ImageMagick's import, and weston for the game on Wayland. Failure is raised by every check that does not hold,
Skip when a tool is not installed; run_scenario() turns them into the exit
codes 1 and 77.
"""

import collections
import contextlib
import ctypes
import hashlib
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from x_text_recorder import TextRecorder

PASSED, FAILED, SKIPPED = 0, 1, 77
WINDOW_TITLE = "Dusk.Keepers"
REQUIRED_TOOLS = ("Xvfb", "xdotool", "import")


Finished = collections.namedtuple("Finished", "code stdout stderr seconds")


class Failure(Exception):
    """A check that did not hold; the message says which."""


class Skip(Exception):
    """A tool the run needs is not installed."""


class Stopped(Exception):
    """The driver itself was asked to stop (SIGTERM, SIGINT, SIGHUP)."""


def require_tools(*tools):
    for tool in tools or REQUIRED_TOOLS:
        if shutil.which(tool) is None:
            raise Skip(f"'{tool}' is not installed (tools/install-deps.sh installs "
                       "xvfb, xdotool and imagemagick)")


def _die_with_the_driver():
    # Run in the child before it starts: the kernel kills it when the driver
    # dies, even by SIGKILL (a test run's timeout), so that no X server or game
    # is left behind.
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        pr_set_pdeathsig = 1
        libc.prctl(pr_set_pdeathsig, signal.SIGKILL)
    except (OSError, AttributeError):
        pass


def _start(command, **options):
    return subprocess.Popen(command, preexec_fn=_die_with_the_driver, **options)


# Far longer than any X tool takes on a busy machine; a tool that waits for an
# answer the server never gives is ended there and counts as failed, so that
# the loop that called it looks again instead of the whole test hanging.
X_TOOL_SECONDS = 30


def _run_x_tool(command, env, **options):
    try:
        return subprocess.run(command, env=env, timeout=X_TOOL_SECONDS, **options)
    except subprocess.TimeoutExpired as expired:
        print(f"WARNING: {command[0]} did not finish within {X_TOOL_SECONDS} s")
        empty = "" if options.get("text") else b""
        captured = options.get("capture_output") or options.get("stdout") == subprocess.PIPE
        return subprocess.CompletedProcess(command, -signal.SIGKILL,
                                           empty if captured else None,
                                           empty if options.get("capture_output") else None)


def find_window(env, pid, within=30, ended=lambda: False):
    """The id of the visible window titled WINDOW_TITLE of process `pid` on
    the display of `env`, waited for up to `within` seconds; None when it did
    not come or ended() holds. While a program sets up its renderer, the first
    window it opens may be replaced by another, and a search that meets the
    old one going away fails: so each call searches anew."""
    deadline = time.monotonic() + within
    title = "^" + WINDOW_TITLE.replace(".", r"\.") + "$"
    while True:
        found = _run_x_tool(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", title],
            env, capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        if ended() or time.monotonic() >= deadline:
            return None
        time.sleep(0.05)


def end_process(process, grace=2.0):
    """Ends a child politely, then for sure, and collects it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class VirtualDisplay:
    """An X server of its own on a display number it picks itself.

    Started with -noreset. Servers that pick their own number take the lowest
    free one, so a test's server often takes the number of one that is just
    ending, and the old server's last act, removing its socket file, then
    removes the new server's. The new one is still reached through its
    abstract socket, which clients try first, until it resets (as it does
    whenever its last client leaves, e.g. each xdotool search before the game
    has connected): it then makes the socket file anew, and connections that
    come during and after that are refused or never answered. Without resets
    the server keeps the sockets it started with."""

    def __init__(self, work_dir, size="1280x1024x24"):
        require_tools("Xvfb")
        read_end, write_end = os.pipe()
        log = open(os.path.join(work_dir, "xvfb.log"), "wb")
        try:
            self.process = _start(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
        finally:
            os.close(write_end)
            log.close()
        try:
            number = b""
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    break
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_end)
        if not number.strip():
            self.stop()
            with open(os.path.join(work_dir, "xvfb.log"), errors="replace") as log:
                raise Failure(f"the X server did not start: {log.read()}")
        self.name = ":" + number.decode().strip()

    def stop(self):
        end_process(self.process)


class Shot:
    """One screenshot of the whole virtual screen and where the game's window
    is on it. Its text in each display mode is read once, when first asked."""

    def __init__(self, path, area, screen_tool):
        self.path = path
        self.area = area  # x, y, width, height of the window
        self._screen_tool = screen_tool
        self._texts = {}

    def text(self, mode):
        """The 25 text rows (trailing blanks dropped) of the window read as
        display mode 0, 10 or 13; a cell that is no glyph reads as U+FFFD."""
        if mode not in self._texts:
            done = subprocess.run(
                [self._screen_tool, "decode", str(mode), self.path, *map(str, self.area)],
                capture_output=True)
            self._texts[mode] = done.stdout.decode("utf-8", errors="replace")
        return self._texts[mode]

    def rows(self, mode):
        """The 25 text rows read as display mode `mode` (the screen predicates'
        reading, tests/support/screen_predicates.py)."""
        return self.text(mode).split("\n")[:25]

    def row(self, mode, row):
        rows = self.rows(mode)
        return rows[row - 1] if 0 < row <= len(rows) else ""

    def at(self, mode, row, column, text):
        """Whether `text` stands at `row`, from `column` on."""
        return self.row(mode, row)[column - 1:column - 1 + len(text)] == text

    def shows(self, expected_path, mode):
        """Whether the window shows exactly the screen in the file."""
        with open(expected_path, encoding="utf-8") as expected:
            return self.text(mode) == expected.read()

    def lit_bounds(self):
        """Left, top, right and bottom (exclusive) of the lit pixels inside the
        window, in window pixels; None when all of it is black."""
        width, height, rgb = read_ppm(self.path)
        x0, y0, w, h = self.area
        left, top, right, bottom = w, h, 0, 0
        for y in range(max(0, -y0), min(h, height - y0)):
            start = ((y0 + y) * width + x0) * 3
            row = rgb[start:start + w * 3]
            lit = [x for x in range(0, len(row) // 3) if max(row[3 * x:3 * x + 3]) > 0x40]
            if lit:
                left, right = min(left, lit[0]), max(right, lit[-1] + 1)
                top, bottom = min(top, y), y + 1
        return (left, top, right, bottom) if right > 0 else None

    def fingerprint(self):
        with open(self.path, "rb") as picture:
            return hashlib.md5(picture.read()).hexdigest()

    def readings(self):
        """The texts read so far, by display mode."""
        return dict(self._texts)

    def save_png(self, path):
        """The window's part of the screenshot as a PNG file."""
        width, height, rgb = read_ppm(self.path)
        x, y, w, h = self.area
        x, y = max(0, x), max(0, y)
        w, h = min(w, width - x), min(h, height - y)
        rows = b"".join(b"\0" + rgb[((y + r) * width + x) * 3:((y + r) * width + x + w) * 3]
                        for r in range(h))
        _write_png(path, w, h, rows)


def read_ppm(path):
    """Width, height and the RGB bytes of an 8-bit binary PPM picture."""
    with open(path, "rb") as picture:
        data = picture.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"{path} is not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def _write_png(path, width, height, filtered_rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", zlib.compress(filtered_rows, 9)))
        png.write(chunk(b"IEND", b""))


def _copy_terminal(terminal, path):
    """What a program writes on the terminal `terminal`, into the file at
    `path` (without the terminal's carriage returns), until it ends."""
    with open(path, "wb") as log:
        while True:
            try:
                data = os.read(terminal, 4096)
            except OSError:
                break
            if not data:
                break
            log.write(data.replace(b"\r\n", b"\n"))
            log.flush()
    os.close(terminal)


class Game:
    """The game running in its window on the session's display."""

    def __init__(self, session, program, cwd, env, args, tool_env=None, terminal=False):
        self.session = session
        self.screen_tool = session.screen_tool
        self.expected_dir = session.expected_dir
        self.log_path = os.path.join(session.work_dir, "game.log")
        self.shot_path = os.path.join(session.work_dir, "shot.ppm")
        self.last_shot = None
        # The X tools' environment: the game's own, with its DISPLAY, unless
        # the game shows its window elsewhere (a Wayland compositor).
        self.env = tool_env or env
        session.games.append(self)
        if terminal:
            # Its output on a terminal of its own, as when started from one,
            # copied into the log as it comes.
            ours, its = pty.openpty()
            self.process = _start([program, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                  stdout=its, stderr=its)
            os.close(its)
            threading.Thread(target=_copy_terminal, args=(ours, self.log_path),
                             daemon=True).start()
        else:
            with open(self.log_path, "wb") as log:
                self.process = _start([program, *args], cwd=cwd, env=env,
                                      stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        if not self.window():
            # What the program said, when it ended before showing a window,
            # is the only trace of why.
            ended = (f"; it ended with {self.process.returncode}, saying: "
                     f"{self.output()[-2000:]!r}" if self.ended() else "")
            raise Failure(f"no window titled {WINDOW_TITLE} appeared{ended}")

    # ---- The process ----

    def ended(self):
        return self.process.poll() is not None

    def output(self):
        """What the game wrote to standard output and standard error."""
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def send_signal(self, number):
        self.process.send_signal(number)

    def expect_exit(self, within, after, code=0):
        """Waits up to `within` seconds for the game to end with `code`;
        `after` says what should have ended it."""
        started = time.monotonic()
        try:
            rc = self.process.wait(within)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game was still running {within} s after {after}") from None
        if rc != code:
            raise Failure(f"the game ended with exit code {rc} after {after}, not {code}")
        took = time.monotonic() - started
        print(f"the game ended with exit code {rc}, {took:.2f} s after {after}")

    # ---- The window ----

    def run_tool(self, command, **options):
        """Runs an X tool on the game's display."""
        return _run_x_tool(command, self.env, **options)

    def window(self, within=30):
        """The game's window id, waited for up to `within` seconds; None when
        it did not come or the game has ended. Looked up anew each time (see
        find_window)."""
        return find_window(self.env, self.pid, within, self.ended)

    def press(self, *keys):
        """Real key presses, one after another (xdotool's key names). The last
        key of a run ends the game, and xdotool may then find the window gone."""
        window = self.window()
        if window:
            self.run_tool(["xdotool", "key", "--window", window, "--delay", "40", *keys],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close_window(self):
        """Asks the window to close, as a window manager's close button does."""
        window = self.window()
        if not window or self.run_tool([self.screen_tool, "close", window]).returncode != 0:
            raise Failure("could not ask the window to close")

    def window_area(self, window):
        """x, y, width and height of the window's inside on the screen. Under
        a window manager that puts a frame around it, xdotool's position is
        off by the frame; xwininfo's absolute corner is not."""
        info = (self.run_tool(["xwininfo", "-id", window], capture_output=True, text=True)
                if shutil.which("xwininfo") else None)
        if info is not None and info.returncode == 0:
            values = dict(line.strip().rsplit(":", 1) for line in info.stdout.splitlines()
                          if ":" in line)
            try:
                return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                       "Width", "Height"))
            except (KeyError, ValueError):
                pass
        geometry = self.run_tool(["xdotool", "getwindowgeometry", "--shell", window],
                                 capture_output=True, text=True)
        if geometry.returncode != 0:
            return None
        values = dict(line.split("=", 1) for line in geometry.stdout.split() if "=" in line)
        try:
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except (KeyError, ValueError):
            return None

    # ---- What it shows ----

    def take_shot(self):
        """A screenshot, kept as last_shot; None when the window could not be
        found or grabbed this time."""
        if self.ended():
            raise Failure(f"the game ended with exit code {self.process.returncode} too soon")
        self.last_shot = None
        window = self.window()
        if not window:
            return None
        area = self.window_area(window)
        if area is None:
            return None
        if self.run_tool(["import", "-window", "root", "-depth", "8", "ppm:" + self.shot_path],
                         stderr=subprocess.DEVNULL).returncode != 0:
            return None
        self.last_shot = Shot(self.shot_path, area, self.screen_tool)
        return self.last_shot

    def await_shot(self, seconds, check, between=None):
        """Takes screenshots until check(shot) holds, for up to `seconds`;
        returns that shot, or None. between(shot), when given, is called with
        every shot that does not pass (to answer a screen on the way)."""
        deadline = time.monotonic() + seconds
        while True:
            shot = self.take_shot()
            if shot is not None:
                if check(shot):
                    return shot
                if between is not None:
                    between(shot)
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.05)

    def expected(self, name):
        return os.path.join(self.expected_dir, name)

    def expect_screen(self, name, mode, within=60):
        """Waits until the window shows the screen of the file `name` (in the
        directory of expected screens) in display mode `mode`."""
        shot = self.await_shot(within, lambda shot: shot.shows(self.expected(name), mode))
        if shot is None:
            self.show_difference(name, mode)
            raise Failure(f"the window does not show {name}")
        return shot

    def show_difference(self, name, mode):
        """Prints the expected screen against what the last screenshot shows."""
        if self.last_shot is None:
            return
        with open(self.expected(name), encoding="utf-8") as expected:
            want = expected.read().split("\n")
        seen = self.last_shot.text(mode).split("\n")
        print(f"--- expected ({name}) against what the window shows:")
        for number in range(max(len(want), len(seen))):
            a = want[number] if number < len(want) else ""
            b = seen[number] if number < len(seen) else ""
            if a != b:
                print(f"row {number + 1}:\n  - {a}\n  + {b}")

    def report(self):
        """What the last screenshot was read as, and the game's output."""
        if self.last_shot is not None:
            for mode, text in sorted(self.last_shot.readings().items()):
                print(f"--- the last screenshot read as display mode {mode}:")
                print(text, end="")
        output = self.output()
        if output:
            print("--- the game's output:")
            print(output, end="" if output.endswith("\n") else "\n")

    def stop(self):
        end_process(self.process)


class WaylandGame(Game):
    """The game as a client of a Wayland compositor that shows its output in
    a window of the session's X display: the compositor's window is the
    game's (its kiosk shell gives the game the whole output), and keys sent
    to it reach the game through the compositor."""

    def __init__(self, session, compositor, env):
        self.compositor = compositor
        game_env = {name: value for name, value in env.items()
                    if name not in ("DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER")}
        game_env.update(WAYLAND_DISPLAY=compositor.socket, XDG_RUNTIME_DIR=compositor.runtime_dir)
        super().__init__(session, session.program, os.path.dirname(session.program), game_env,
                         (), tool_env=dict(env, DISPLAY=session.display()))

    def window(self, within=30):
        return None if self.ended() else self.compositor.window


class Weston:
    """Weston on the session's X display, its output one window there, its
    socket in a runtime directory of its own (mode 0700, as the session's
    is). The kiosk shell shows one client at a time over the whole output."""

    def __init__(self, session, width, height):
        require_tools("weston")
        self.runtime_dir = os.path.join(session.work_dir, "wayland-runtime")
        os.mkdir(self.runtime_dir, 0o700)
        self.socket = "dusk-wayland"
        env = dict(os.environ, DISPLAY=session.display(), XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("WAYLAND_DISPLAY", None)
        log = open(os.path.join(session.work_dir, "weston.log"), "wb")
        self.process = _start(["weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so",
                               f"--socket={self.socket}", f"--width={width}",
                               f"--height={height}"],
                              env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.window = None
        deadline = time.monotonic() + 30
        while self.window is None or not os.path.exists(os.path.join(self.runtime_dir,
                                                                     self.socket)):
            if self.process.poll() is not None or time.monotonic() >= deadline:
                raise Failure(f"weston did not start: {self.log()}")
            found = _run_x_tool(["xdotool", "search", "--class", "Weston"], env,
                                capture_output=True, text=True).stdout.split()
            self.window = found[-1] if found else None
            time.sleep(0.05)
        # Weston draws its own pointer over its output, from the middle until
        # the X pointer moves on its window: it goes to the last pixel, from
        # where the pointer's picture lies outside the output but for that
        # pixel, which an output a little wider than 4:3 puts into a bar.
        _run_x_tool(["xdotool", "mousemove", str(width - 1), str(height - 1)], env)

    def log(self):
        with open(os.path.join(os.path.dirname(self.runtime_dir), "weston.log"),
                  errors="replace") as log:
            return log.read()

    def stop(self):
        end_process(self.process)


class Session:
    """A work directory, a virtual display started when first needed, and the
    games started in it; closing the session ends them all."""

    def __init__(self, program, screen_tool, expected_dir, screen_size="1280x1024x24"):
        self.program = os.path.abspath(program)
        self.screen_tool = os.path.abspath(screen_tool)
        self.expected_dir = os.path.abspath(expected_dir)
        self.screen_size = screen_size
        self.work_dir = tempfile.mkdtemp(prefix="dusk-e2e-")
        self._display = None
        self._window_manager = None
        self._compositor = None
        self._clients = []
        self._recorder = None
        self.games = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def display(self):
        """The name of the session's X display (":N"), started on first use."""
        if self._display is None:
            require_tools()
            self._display = VirtualDisplay(self.work_dir, self.screen_size)
        return self._display.name

    def stop_display(self):
        """Ends the X server; its display name then names a dead server."""
        if self._display is not None:
            self._display.stop()

    def start_window_manager(self):
        """Openbox on the session's display, once it manages windows."""
        require_tools("openbox")
        env = dict(os.environ, DISPLAY=self.display())
        log = open(os.path.join(self.work_dir, "openbox.log"), "wb")
        self._window_manager = _start(["openbox"], env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        # The window with which Openbox tells clients that it runs.
        def running():
            return _run_x_tool(["xdotool", "search", "--class", "Openbox"], env,
                               capture_output=True, text=True).stdout.strip()
        deadline = time.monotonic() + 10
        while not running():
            if time.monotonic() >= deadline:
                raise Failure("the window manager did not start")
            time.sleep(0.05)

    def run_tool(self, command, **options):
        """Runs an X tool on the session's display."""
        return _run_x_tool(command, dict(os.environ, DISPLAY=self.display()), **options)

    def start_client(self, command):
        """Starts another X program on the session's display, ended with the
        session."""
        client = _start(command, env=dict(os.environ, DISPLAY=self.display()),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._clients.append(client)
        return client

    def window_manager_process(self):
        """The window manager's process (to stop and continue it)."""
        return self._window_manager

    def start_game(self, cwd=None, env=None, args=(), through_recorder=False, terminal=False):
        """Starts the game on the session's display, by default from its own
        directory (where the picture files are), and waits for its window.
        With `through_recorder`, the game reaches the display through the
        session's text recorder (text_recorder()); with `terminal`, its
        output goes to a terminal."""
        environment = dict(os.environ if env is None else env)
        environment["DISPLAY"] = self.display()
        tool_env = None
        if through_recorder:
            tool_env = dict(environment)
            environment["DISPLAY"] = self.text_recorder().name
        return Game(self, self.program, cwd or os.path.dirname(self.program), environment, args,
                    tool_env=tool_env, terminal=terminal)

    def text_recorder(self):
        """The session's TextRecorder (x_text_recorder.py), started on first
        use: a display in front of the session's that notes the text drawn."""
        if self._recorder is None:
            self._recorder = TextRecorder(self.display())
        return self._recorder

    def start_wayland_game(self, width=1296, height=960, env=None):
        """Starts weston on the session's display (once), then the game as its
        client with WAYLAND_DISPLAY set and no DISPLAY, and waits for weston's
        window."""
        if self._compositor is None:
            self._compositor = Weston(self, width, height)
        return WaylandGame(self, self._compositor, dict(os.environ if env is None else env))

    def display_process(self):
        """The session's X server process (to stop and continue it)."""
        self.display()
        return self._display.process

    def run_to_the_end(self, env, within=10, cwd=None):
        """Runs the game with exactly the environment `env` (no display of the
        session's) until it ends by itself, for up to `within` seconds."""
        started = time.monotonic()
        process = _start([self.program], cwd=cwd or os.path.dirname(self.program), env=env,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
        try:
            stdout, stderr = process.communicate(timeout=within)
        except subprocess.TimeoutExpired:
            end_process(process)
            raise Failure(f"the game was still running {within} s after it started") from None
        return Finished(process.returncode, stdout.decode(errors="replace"),
                        stderr.decode(errors="replace"), time.monotonic() - started)

    def report(self):
        for game in self.games:
            game.report()

    def close(self):
        # A server or window manager a test stopped must run again to end.
        for stopped in (self._display.process if self._display else None, self._window_manager):
            if stopped is not None:
                with contextlib.suppress(ProcessLookupError):
                    stopped.send_signal(signal.SIGCONT)
        for game in self.games:
            game.stop()
        if self._compositor is not None:
            self._compositor.stop()
        for client in self._clients:
            end_process(client)
        if self._recorder is not None:
            self._recorder.close()
        end_process(self._window_manager)
        if self._display is not None:
            self._display.stop()
        shutil.rmtree(self.work_dir, ignore_errors=True)


@contextlib.contextmanager
def stop_signals_raise():
    """SIGTERM, SIGINT and SIGHUP to the driver raise Stopped, so that every
    `finally` and `with` ends what it started."""
    def stop(number, _frame):
        raise Stopped(f"the driver got signal {signal.Signals(number).name}")
    previous = {number: signal.signal(number, stop)
                for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)}
    try:
        yield
    finally:
        for number, handler in previous.items():
            signal.signal(number, handler)


def run_scenario(scenarios, argv=None):
    """The command line of a scenario runner:

        RUNNER SCENARIO GAME SCREEN_TOOL EXPECTED_DIR
        RUNNER --list

    runs scenarios[SCENARIO](session) and returns the exit code: 0 passed,
    1 failed, 77 skipped. --list names the scenarios, one a line: the build
    declares a test for each."""
    argv = sys.argv[1:] if argv is None else argv
    if argv == ["--list"]:
        print("\n".join(scenarios))
        return PASSED
    if len(argv) != 4 or argv[0] not in scenarios:
        print(f"usage: {os.path.basename(sys.argv[0])} SCENARIO GAME SCREEN_TOOL EXPECTED_DIR")
        print("scenarios: " + " ".join(scenarios))
        return FAILED
    name, program, screen_tool, expected_dir = argv
    sys.stdout.reconfigure(line_buffering=True)
    with stop_signals_raise(), Session(program, screen_tool, expected_dir) as session:
        return verdict(session, lambda: scenarios[name](session), name)


def verdict(session, checks, passed):
    """Runs checks() and returns the runner's exit code, with its one line:
    PASSED and `passed`, SKIPPED and why, or FAILED and why followed by what
    the session saw last."""
    try:
        checks()
    except Skip as skip:
        print(f"SKIPPED: {skip}")
        return SKIPPED
    except (Failure, Stopped) as failure:
        print(f"FAILED: {failure}")
        session.report()
        return FAILED
    print(f"PASSED: {passed}")
    return PASSED
