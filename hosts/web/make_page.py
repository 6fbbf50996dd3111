#!/usr/bin/env python3
"""Writes the one self-contained page: the page template with the page's
script, the game's script, its WebAssembly, the picture files (these two
base64-encoded) and the page's icon put in.

    make_page.py GLYPH_TABLES TEMPLATE PAGE_SCRIPT GAME_SCRIPT GAME_WASM OUTPUT [PICTURE_FILE ...]

A picture file is named in the page by its file name, which is the name the
game opens it by. The WebAssembly stands in an element of its own before the
script, and the page's script and the game's share one element, so that the
game starts and puts its first picture within the one task that runs them
(two elements would let the browser draw the page once between them). The
icon is the hero's Ω in the game's own
8 x 8 glyph, read from the generated glyph tables."""
import base64
import os
import re
import struct
import sys
import zlib

ICON_CODE = 234  # the Ω of code page 437: the hero on the map
ICON_SIZE = 192  # what a phone's home screen takes without scaling up
ICON_SCALE = 20  # glyph pixels to icon pixels: 160 of the 192, a border around
ICON_INK = (0xFF, 0xFF, 0x55)  # the text screen's yellow
ICON_PAPER = (0, 0, 0)


def glyph_rows(tables, code):
    """The 8 rows of `code` in the 8 x 8 table of the generated glyph tables."""
    with open(tables, encoding="utf-8") as f:
        text = f.read()
    table = text.partition("bios8x8Rows")[2].partition("};")[0]
    for line in table.splitlines():
        row = re.match(r"\s*\{([^}]*)\},\s*//\s*(\d+)\s*$", line)
        if row and int(row.group(2)) == code:
            return [int(v, 16) for v in row.group(1).split(",")]
    sys.exit(f"make_page.py: no glyph {code} in the 8 x 8 table of {tables}")


def png(width, height, rows):
    """A truecolour PNG of `rows` (bytes of R, G, B per pixel)."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(tables):
    glyph = glyph_rows(tables, ICON_CODE)
    border = (ICON_SIZE - 8 * ICON_SCALE) // 2
    rows = []
    for y in range(ICON_SIZE):
        gy = (y - border) // ICON_SCALE
        row = bytearray()
        for x in range(ICON_SIZE):
            gx = (x - border) // ICON_SCALE
            lit = 0 <= gx < 8 and 0 <= gy < 8 and glyph[gy] & (0x80 >> gx)
            row += bytes(ICON_INK if lit else ICON_PAPER)
        rows.append(bytes(row))
    return "data:image/png;base64," + base64.b64encode(png(ICON_SIZE, ICON_SIZE, rows)).decode()


def inline_script(text, what):
    # Inside <script>, only "</script" ends the element early.
    if "</script" in text.lower():
        sys.exit(f"make_page.py: {what} contains </script and cannot be inlined")
    return text


def main():
    glyph_tables, template, page_script, game_script, game_wasm, output, *pictures = sys.argv[1:]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(page_script, encoding="utf-8") as f:
        page_js = inline_script(f.read(), page_script)
    with open(game_script, encoding="utf-8") as f:
        game_js = inline_script(f.read(), game_script)
    with open(game_wasm, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    blocks = [f'<script type="application/x-dusk-wasm" id="game-code">{wasm}</script>']
    for path in pictures:
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        name = os.path.basename(path)
        blocks.append(f'<script type="application/x-dusk-picture" data-name="{name}">{data}</script>')
    # The game's script last: it is large, and the one replace must not look
    # into it for the other markers.
    page = page.replace("@ICON@", icon(glyph_tables))
    page = page.replace("@PICTURES@", "\n".join(blocks))
    page = page.replace("@PAGE_SCRIPT@", page_js)
    head, marker, tail = page.partition("@GAME_SCRIPT@")
    if not marker:
        sys.exit("make_page.py: the template has no @GAME_SCRIPT@")
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(head + game_js + tail)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
