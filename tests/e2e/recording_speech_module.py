#!/usr/bin/env python3
"""An output module for the test's speech server that sounds nothing: it
appends every message it is asked to say to a file, as one line of JSON (the
message's lines, its markup taken out), and reports it said at once.

    recording_speech_module.py CONFIG_FILE      (started by the server)

The file is named in SPOKEN_FILE, which the server passes on from the
environment it was started in. The module talks to the server on its
standard input and output, a command a line, answers ending with a line
whose code is followed by a blank; a block of lines ends with a lone '.'.
"""

import html
import json
import os
import re
import sys

MARKUP = re.compile(r"<[^>]*>")


def answer(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def block():
    """The lines up to the lone '.', a leading '..' read as '.'."""
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            return lines
        lines.append(line[1:] if line.startswith("..") else line)
    sys.exit(0)


def record(lines):
    text = html.unescape(MARKUP.sub("", "\n".join(lines)))
    with open(os.environ["SPOKEN_FILE"], "a", encoding="utf-8") as spoken:
        spoken.write(json.dumps(text.split("\n"), ensure_ascii=False) + "\n")


def main():
    for command in sys.stdin:
        command = command.rstrip("\n")
        if command == "INIT":
            answer("299-Recording what is said.", "299 OK LOADED SUCCESSFULLY")
        elif command in ("AUDIO", "LOGLEVEL"):
            answer(f"207 OK RECEIVING {command} SETTINGS")
            block()
            answer("203 OK SETTINGS SET")
        elif command == "SET":
            answer("203 OK RECEIVING SETTINGS")
            block()
            answer("203 OK SETTINGS RECEIVED")
        elif command == "LIST VOICES":
            answer("200-recorder\ten\tnone", "200 OK VOICE LIST SENT")
        elif command in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
            answer("202 OK RECEIVING MESSAGE")
            lines = block()
            answer("200 OK SPEAKING")
            if command == "SPEAK":
                record(lines)
            answer("701 BEGIN", "702 END")
        elif command in ("STOP", "PAUSE"):
            pass  # every message has ended as soon as it began
        elif command == "QUIT":
            answer("210 OK QUIT")
            return
        else:
            answer("300 ERR UNKNOWN COMMAND")


if __name__ == "__main__":
    main()
