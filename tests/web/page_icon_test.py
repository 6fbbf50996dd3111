#!/usr/bin/env python3
"""The page's icon is the one every other way of playing shows: the pixels of
the icon renderer (render-icon, which also draws the window's, the desktop
entry's and the Windows program's icons), read out of the built page.

    page_icon_test.py PAGE RENDER_ICON

Both of the page's icon links (the browser's and the home screen's) must
carry a 192 x 192 picture whose every pixel is the renderer's at that size.
Exit code 0 passed, 1 failed."""

import base64
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

SIZE = 192


def png_pixels(data, what):
    """Width, height and the pixels (R, G, B, A tuples, row by row) of an
    8-bit truecolour PNG with or without alpha, not interlaced."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"FAIL: {what} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"FAIL: {what} is not an 8-bit truecolour PNG without interlacing")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    pixels, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                near = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[x] = (row[x] + near) & 0xFF
        for x in range(width):
            p = row[x * channels:(x + 1) * channels]
            pixels.append(tuple(p) if channels == 4 else (*p, 0xFF))
        previous = row
    return width, height, pixels


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: page_icon_test.py PAGE RENDER_ICON")
    page_path, render_icon = argv[1:]
    with open(page_path, encoding="utf-8") as f:
        head = f.read().partition("</head>")[0]

    with tempfile.TemporaryDirectory() as folder:
        rendered = os.path.join(folder, f"icon-{SIZE}.png")
        subprocess.run([render_icon, str(SIZE), rendered], check=True)
        with open(rendered, "rb") as f:
            expected = png_pixels(f.read(), "the renderer's icon")

    failures = []
    for rel in ("icon", "apple-touch-icon"):
        link = re.search(rf'<link rel="{rel}"[^>]*href="data:image/png;base64,([^"]+)"', head)
        if not link:
            failures.append(f'the page has no <link rel="{rel}"> with an inline PNG')
            continue
        width, height, pixels = png_pixels(base64.b64decode(link.group(1)), f"the {rel} link's")
        if (width, height) != (SIZE, SIZE):
            failures.append(f"the {rel} link's icon is {width} x {height}, not {SIZE} x {SIZE}")
            continue
        differing = [i for i, (a, b) in enumerate(zip(pixels, expected[2])) if a != b]
        if differing:
            first = differing[0]
            failures.append(
                f"the {rel} link's icon differs from the renderer's in {len(differing)} pixels,"
                f" first at ({first % SIZE}, {first // SIZE}):"
                f" {pixels[first]} against {expected[2][first]}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("ok: both of the page's icons are the renderer's pixels")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
