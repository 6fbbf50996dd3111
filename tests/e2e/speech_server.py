"""A speech server of the test's own, to hear what the game says.

speech-dispatcher with one output module, its generic one, whose command is a
tiny script that appends each message it is given to a file instead of
sounding it: no audio at all. It listens on a socket in the test's work
directory (the game finds it through SPEECHD_ADDRESS), reads its settings
from a folder of the test's (never the machine's or the user's), and ends on
its own a while after its last client has gone, or when the test ends it.

    server = SpeechServer(work_dir)
    env = dict(os.environ, **server.client_env())
    ... start the game with env and --speak ...
    server.await_said(lambda said: "Speech on." in said, 10)
    server.stop()

Each message is said() as a list of its lines: the window says one message
for each moment of the game, a line each.
"""

import os
import shutil
import subprocess
import time

from window_driver import Failure, Skip, _start, end_process

SERVER = "speech-dispatcher"
# The generic module, which runs a command for every message.
GENERIC_MODULE = "sd_generic"
# What stands between messages in the file: a line of its own that no
# message of the game's holds.
MESSAGE_END = "\x1e"
# Stripped and split on by the generic module unless told otherwise; DEL is
# a byte the game's UTF-8 rows never hold (its own ⌂ comes as U+2302).
NEVER_SAID = "\x7f"


def _module_folders():
    return [folder for folder in ("/usr/lib/speech-dispatcher-modules",
                                  "/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules",
                                  "/usr/libexec/speech-dispatcher-modules")
            if os.path.exists(os.path.join(folder, GENERIC_MODULE))]


class SpeechServer:
    def __init__(self, work_dir, idle_seconds=60):
        if shutil.which(SERVER) is None or not _module_folders():
            raise Skip(f"'{SERVER}' and its generic module are not installed "
                       "(tools/install-deps.sh test installs speech-dispatcher)")
        self.folder = os.path.join(work_dir, "speech")
        config = os.path.join(self.folder, "config")
        os.makedirs(os.path.join(config, "modules"))
        self.socket = os.path.join(self.folder, "speechd.sock")
        self.spoken = os.path.join(self.folder, "spoken.txt")
        self.log_dir = os.path.join(self.folder, "log")
        os.makedirs(self.log_dir)
        recorder = os.path.join(self.folder, "record-message")
        with open(recorder, "w") as script:
            script.write("#!/bin/sh\n"
                         "# Appends the message it is given, and the mark that ends it.\n"
                         f"printf '%s\\n{MESSAGE_END}\\n' \"$1\" >> '{self.spoken}'\n")
        os.chmod(recorder, 0o755)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(f'LogLevel 3\nLogDir "{self.log_dir}"\n'
                       'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       f'AddModule "recorder" "{GENERIC_MODULE}" "recorder.conf"\n'
                       'DefaultModule recorder\n')
        with open(os.path.join(config, "modules", "recorder.conf"), "w") as conf:
            # The module fills $DATA in with the message, its single quotes
            # made safe; nothing stripped or split, UTF-8 kept.
            conf.write(f"GenericExecuteSynth \"{recorder} \\'$DATA\\'\"\n"
                       f'GenericStripPunctChars "{NEVER_SAID}"\n'
                       f'GenericDelimiters "{NEVER_SAID}"\n'
                       "GenericMaxChunkLength 1000000\n"
                       'GenericLanguage "en" "en" "utf-8"\n'
                       'AddVoice "en" "MALE1" "en"\n')
        self.output = open(os.path.join(self.folder, "server.log"), "wb")
        self.process = _start(
            [SERVER, "--run-single", "--timeout", str(idle_seconds), "--config-dir", config,
             "--module-dir", _module_folders()[0], "--communication-method", "unix_socket",
             "--socket-path", self.socket, "--pid-file", os.path.join(self.folder, "pid"),
             "--log-dir", self.log_dir],
            stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() >= deadline:
                raise Failure(f"the speech server did not start: {self.log()}")
            time.sleep(0.05)

    def client_env(self):
        """What a client needs to find this server and only this one."""
        return {"SPEECHD_ADDRESS": f"unix_socket:{self.socket}"}

    def said(self):
        """Every message said so far, each a list of its lines."""
        if not os.path.exists(self.spoken):
            return []
        with open(self.spoken, encoding="utf-8", errors="replace") as spoken:
            text = spoken.read()
        messages = text.split(f"\n{MESSAGE_END}\n")
        return [message.split("\n") for message in messages[:-1]]

    def lines(self):
        """Every line said so far, in order."""
        return [line for message in self.said() for line in message if line]

    def await_said(self, check, within, after=0):
        """The lines said since the first `after` lines, once check(lines)
        holds; waits up to `within` seconds, then raises Failure."""
        deadline = time.monotonic() + within
        while True:
            lines = self.lines()[after:]
            if check(lines):
                return lines
            if time.monotonic() >= deadline:
                raise Failure("not said within {} s; said since: {}".format(within, lines))
            time.sleep(0.1)

    def log(self):
        parts = []
        for name in ("server.log", "log/speech-dispatcher.log", "log/recorder.log"):
            path = os.path.join(self.folder, name)
            if os.path.exists(path):
                with open(path, errors="replace") as log:
                    parts.append(f"--- {name}\n" + log.read()[-3000:])
        return "\n".join(parts)

    def stop(self):
        end_process(self.process)
        self.output.close()
