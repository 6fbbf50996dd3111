"""A display of its own in front of a virtual X server, passing everything
through and noting the text its clients draw with the server's fonts.

The window library draws its message box's lines as text requests, which
no screenshot can read back as letters; this reads them on their way:

    with TextRecorder(":5") as recorder:       # the X server behind it
        start the program with DISPLAY=recorder.name
        recorder.lines(window)                 # what it wrote into `window`

Only the requests from the clients are read, and of them only the four that
draw text (PolyText8 and 16, ImageText8 and 16); the rest passes unread.
"""

import os
import socket
import struct
import threading

X_SOCKET_DIR = "/tmp/.X11-unix"
POLY_TEXT_8, POLY_TEXT_16, IMAGE_TEXT_8, IMAGE_TEXT_16 = 74, 75, 76, 77


def _padded(length):
    return (length + 3) & ~3


class _ClientStream:
    """The requests of one client connection, read as they pass."""

    def __init__(self, note):
        self.note = note
        self.buffer = b""
        self.skip = 0  # bytes still to come of a request that is passed unread
        self.order = None  # "<" or ">", from the connection's first byte
        self.set_up = False

    def feed(self, data):
        if self.skip:
            skipped = min(self.skip, len(data))
            self.skip -= skipped
            data = data[skipped:]
        self.buffer += data
        while self._next():
            pass

    def _next(self):
        if not self.set_up:
            if len(self.buffer) < 12:
                return False
            self.order = "<" if self.buffer[0:1] == b"l" else ">"
            name, data = struct.unpack(self.order + "HH", self.buffer[6:10])
            size = 12 + _padded(name) + _padded(data)
            if len(self.buffer) < size:
                return False
            self.buffer = self.buffer[size:]
            self.set_up = True
            return True
        if len(self.buffer) < 4:
            return False
        opcode = self.buffer[0]
        length = struct.unpack(self.order + "H", self.buffer[2:4])[0]
        header = 4
        if length == 0:  # a big request: its length follows
            if len(self.buffer) < 8:
                return False
            length = struct.unpack(self.order + "I", self.buffer[4:8])[0]
            header = 8
        size = length * 4
        text = opcode in (POLY_TEXT_8, POLY_TEXT_16, IMAGE_TEXT_8, IMAGE_TEXT_16)
        if len(self.buffer) < size:
            if not text:  # a picture's pixels, perhaps megabytes: not kept
                self.skip = size - len(self.buffer)
                self.buffer = b""
            return False
        request, self.buffer = self.buffer[:size], self.buffer[size:]
        if text:
            self._text(opcode, request if header == 4 else request[:4] + request[8:])
        return True

    def _text(self, opcode, request):
        drawable, _gc, x, y = struct.unpack(self.order + "IIhh", request[4:16])
        body = request[16:]
        wide = opcode in (POLY_TEXT_16, IMAGE_TEXT_16)
        if opcode in (IMAGE_TEXT_8, IMAGE_TEXT_16):
            count = request[1]
            self.note(drawable, x, y, _decode(body[:count * (2 if wide else 1)], wide))
            return
        # Text items: a length and a shift, then the characters; a length of
        # 255 changes the font instead.
        text, at = "", 0
        while at + 2 <= len(body):
            count = body[at]
            if count == 255:
                at += 5
                continue
            size = count * (2 if wide else 1)
            text += _decode(body[at + 2:at + 2 + size], wide)
            at += 2 + size
        if text:
            self.note(drawable, x, y, text)


def _decode(data, wide):
    if not wide:
        return data.decode("latin-1")
    return "".join(chr((data[i] << 8) | data[i + 1]) for i in range(0, len(data) - 1, 2))


class TextRecorder:
    """Listens as display :N, a number free for it, and passes each
    connection on to the X server of `display`."""

    def __init__(self, display, first_number=700):
        self.server_path = os.path.join(X_SOCKET_DIR, "X" + display.lstrip(":"))
        self.drawn = []  # (drawable, x, y, text), in the order drawn
        self.lock = threading.Lock()
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for number in range(first_number, first_number + 100):
            path = os.path.join(X_SOCKET_DIR, f"X{number}")
            if os.path.exists(path) or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            try:
                self.listener.bind(path)
            except OSError:
                continue
            self.path, self.name = path, f":{number}"
            break
        else:
            raise OSError("no free display number for the text recorder")
        self.listener.listen(16)
        self.open = True
        threading.Thread(target=self._accept, daemon=True).start()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self.open = False
        self.listener.close()
        try:
            os.unlink(self.path)
        except FileNotFoundError:
            pass

    def lines(self, drawables=None):
        """The lines of text drawn into any of `drawables` (ids, as xdotool
        gives them; None: into any), top to bottom: the texts drawn on the
        same baseline, left to right, the last drawing of each place."""
        with self.lock:
            at = {(y, x): text for drawable, x, y, text in self.drawn
                  if drawables is None or drawable in {int(d) for d in drawables}}
        rows = {}
        for y, x in sorted(at):
            rows[y] = rows.get(y, "") + at[(y, x)]
        return [rows[y] for y in sorted(rows)]

    def drawables(self):
        """The ids that text was drawn into, in the order first drawn."""
        with self.lock:
            return list(dict.fromkeys(drawable for drawable, _, _, _ in self.drawn))

    def _note(self, drawable, x, y, text):
        with self.lock:
            self.drawn.append((drawable, x, y, text))

    def _accept(self):
        while self.open:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                server.connect(self.server_path)
            except OSError:
                client.close()
                continue
            stream = _ClientStream(self._note)
            threading.Thread(target=self._pass, args=(client, server, stream), daemon=True).start()
            threading.Thread(target=self._pass, args=(server, client, None), daemon=True).start()

    @staticmethod
    def _pass(source, target, stream):
        try:
            while True:
                data = source.recv(1 << 16)
                if not data:
                    break
                if stream is not None:
                    stream.feed(data)
                target.sendall(data)
        except OSError:
            pass
        finally:
            for end in (source, target):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
