#!/usr/bin/env python3
"""Writes the one self-contained page: the page template with the page's
script, the game's script, its WebAssembly, the picture files (these two
base64-encoded) and the page's icon put in.

    make_page.py ICON_PNG TEMPLATE PAGE_SCRIPT GAME_SCRIPT GAME_WASM OUTPUT [PICTURE_FILE ...]

A picture file is named in the page by its file name, which is the name the
game opens it by. The WebAssembly stands in an element of its own before the
script, and the page's script and the game's share one element, so that the
game starts and puts its first picture within the one task that runs them
(two elements would let the browser draw the page once between them). The
icon is the PNG that the native build's render-icon writes, the same pixels
as the window's, the desktop entry's and the Windows program's icons."""
import base64
import os
import sys


def icon(path):
    """The icon as the page names it: its PNG file, inline."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make_page.py: the icon {path} is not a PNG")
    return "data:image/png;base64," + base64.b64encode(data).decode("ascii")


def inline_script(text, what):
    # Inside <script>, only "</script" ends the element early.
    if "</script" in text.lower():
        sys.exit(f"make_page.py: {what} contains </script and cannot be inlined")
    return text


def main():
    icon_png, template, page_script, game_script, game_wasm, output, *pictures = sys.argv[1:]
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
    page = page.replace("@ICON@", icon(icon_png))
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
