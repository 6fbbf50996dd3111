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
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy left in the tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "hosts", "win32"))
from make_icon import decode_rgba_png  # noqa: E402  (the PNGs render-icon writes)

SIZE = 192


def png_pixels(data, what):
    """Width, height and the pixels (R, G, B, A tuples, row by row) of the
    8-bit RGBA PNG `data`, read as the Windows icon's packer reads them."""
    width, height, rows = decode_rgba_png(data, what)
    pixels = [tuple(row[x * 4:x * 4 + 4]) for row in rows for x in range(width)]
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
