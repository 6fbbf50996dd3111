"""A speech server of the test's own, to hear what the game says.

The real speech-dispatcher, on a socket in the test's work directory (the
game finds it through SPEECHD_ADDRESS), with settings of the test's (never
the machine's or the user's) and one output module: a script of the test's
(recording_speech_module.py) that sounds nothing and appends each message it
is asked to say to a file. No audio at all. The server ends on its own a
while after its last client has gone, or when the test ends it.

Not the server's generic module with a recording command: that module, in
the version Debian ships, now and then refuses a message ("301 ERROR CANT
SPEAK", "Speaking when requested to write") while it is idle, and the whole
message is lost, which made the test fail one run in a few.

    server = SpeechServer(work_dir)
    env = dict(os.environ, **server.client_env())
    ... start the game with env and --speak ...
    server.await_said(lambda lines: "Speech on." in lines, 10)
    server.stop()
"""

import json
import os
import shutil
import subprocess
import sys
import time

from window_driver import Failure, Skip, _start, end_process

SERVER = "speech-dispatcher"
MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recording_speech_module.py")


class SpeechServer:
    def __init__(self, work_dir, idle_seconds=60):
        if shutil.which(SERVER) is None:
            raise Skip(f"'{SERVER}' is not installed "
                       "(tools/install-deps.sh test installs speech-dispatcher)")
        self.folder = os.path.join(work_dir, "speech")
        config = os.path.join(self.folder, "config")
        os.makedirs(config)
        self.socket = os.path.join(self.folder, "speechd.sock")
        self.spoken = os.path.join(self.folder, "spoken.jsonl")
        self.log_dir = os.path.join(self.folder, "log")
        os.makedirs(self.log_dir)
        # The module is run with the Python that runs the test.
        launcher = os.path.join(self.folder, "recorder")
        with open(launcher, "w") as script:
            script.write(f"#!/bin/sh\nexec '{sys.executable}' -B '{MODULE}' \"$@\"\n")
        os.chmod(launcher, 0o755)
        open(os.path.join(config, "recorder.conf"), "w").close()
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(f'LogLevel 3\nLogDir "{self.log_dir}"\n'
                       f'AddModule "recorder" "{launcher}" "recorder.conf"\n'
                       'DefaultModule recorder\n')
        self.output = open(os.path.join(self.folder, "server.log"), "wb")
        self.process = _start(
            [SERVER, "--run-single", "--timeout", str(idle_seconds), "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", self.socket,
             "--pid-file", os.path.join(self.folder, "pid"), "--log-dir", self.log_dir],
            env=dict(os.environ, SPOKEN_FILE=self.spoken),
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
        with open(self.spoken, encoding="utf-8") as spoken:
            return [json.loads(line) for line in spoken if line.endswith("\n")]

    def lines(self):
        """Every line said so far, in order, blank ones left out."""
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
                raise Failure(f"not said within {within} s; said since: {lines}")
            time.sleep(0.1)

    def log(self):
        parts = []
        for name in ("server.log", "log/speech-dispatcher.log"):
            path = os.path.join(self.folder, name)
            if os.path.exists(path):
                with open(path, errors="replace") as log:
                    parts.append(f"--- {name}\n" + log.read()[-3000:])
        return "\n".join(parts)

    def stop(self):
        end_process(self.process)
        self.output.close()
