"""Speech for the Windows program under Wine: the test's recording voice
(wine_voice/recording_voice.cpp), registered in the session's Wine prefix as
the system's voice, and what the game asked it to say, read back.

    voice = RecordingVoice(session, dll)
    game = session.start_game(env=voice.environment(), args=("--speak",))
    voice.await_said(10, lambda said: ...)
"""

import os
import subprocess
import time

from window_driver import Skip
from wine_driver import wine_environment

VOICE_CLASS = r"HKCR\CLSID\{96749377-3391-11D2-9EE3-00C04F797396}"
# The flags of the voice's Speak that the game gives every call.
SPEAK_ASYNC, PURGE_BEFORE_SPEAK, IS_NOT_XML = 0x1, 0x2, 0x10


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unescaped(text):
    out, at = [], 0
    while at < len(text):
        if text[at] == "\\" and at + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "\\": "\\"}[text[at + 1]])
            at += 2
        else:
            out.append(text[at])
            at += 1
    return "".join(out)


def registry(session, *arguments):
    subprocess.run(["wine", "reg", *arguments], env=wine_environment(session.prefix),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)


def unregister_the_voice(session):
    """The prefix without any voice: Windows without speech."""
    registry(session, "delete", VOICE_CLASS, "/f")
    subprocess.run(["wineserver", "--wait"], env=wine_environment(session.prefix), timeout=120)


class Call:
    """One Speak: its flags, and its text as lines."""

    def __init__(self, flags, text):
        self.flags = flags
        self.text = text
        self.lines = text.split("\n") if text else []

    def __repr__(self):
        return f"Call({self.flags:#x}, {self.text!r})"


class RecordingVoice:
    def __init__(self, session, dll):
        if not dll or not os.path.isfile(dll):
            raise Skip(f"no recording voice at {dll} (the build makes it)")
        self.session = session
        self.log_file = os.path.join(session.work_dir, "said.log")
        open(self.log_file, "w").close()
        registry(session, "add", VOICE_CLASS + r"\InprocServer32", "/ve", "/d",
                 windows_path(dll), "/f")
        registry(session, "add", VOICE_CLASS + r"\InprocServer32", "/v", "ThreadingModel",
                 "/d", "Both", "/f")
        subprocess.run(["wineserver", "--wait"], env=wine_environment(session.prefix), timeout=120)
        self.read = 0  # the calls looked at so far, for since()

    def environment(self, base=None):
        """The environment a game is started with to find the voice's record."""
        return dict(os.environ if base is None else base,
                    DUSK_TEST_VOICE=windows_path(self.log_file))

    def records(self):
        """Every line of the record: ("speak", Call) or ("unexpected", method)."""
        with open(self.log_file, encoding="utf-8") as log:
            lines = log.read().splitlines()
        found = []
        for line in lines:
            kind, _, rest = line.partition(" ")
            if kind == "speak":
                flags, _, text = rest.partition(" ")
                found.append(("speak", Call(int(flags, 16), unescaped(text))))
            else:
                found.append((kind, rest))
        return found

    def calls(self):
        return [call for kind, call in self.records() if kind == "speak"]

    def unexpected(self):
        return [method for kind, method in self.records() if kind != "speak"]

    def since(self):
        """The calls since the last since(), and marks them read."""
        calls = self.calls()
        new, self.read = calls[self.read:], len(calls)
        return new

    def await_calls(self, seconds, holds):
        """Waits up to `seconds` until holds(calls since the last since()) is
        true, then a moment more for any call right behind, and returns them
        (marked read); None when it never held."""
        deadline = time.monotonic() + seconds
        while True:
            new = self.calls()[self.read:]
            if holds(new):
                time.sleep(0.3)
                return self.since()
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.05)
