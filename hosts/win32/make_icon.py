#!/usr/bin/env python3
"""Packs square PNG pictures (the icon rendered at several sizes) into one
Windows icon file:

    make_icon.py OUTPUT.ico PICTURE.png...

Pictures of 256 pixels go in as PNG, as Windows takes them at that size; the
smaller ones as the classic 32-bit bitmaps with their mask, which every
version reads. Only the standard library: the PNGs are the 8-bit RGBA ones
that render-icon writes."""

import struct
import sys
import zlib


def read_rgba_png(path):
    """Width, height and the rows of RGBA bytes of an 8-bit RGBA PNG, and
    the file's bytes."""
    with open(path, "rb") as picture:
        data = picture.read()
    return (*decode_rgba_png(data, path), data)


def decode_rgba_png(data, name):
    """Width, height and the rows of RGBA bytes of the 8-bit RGBA PNG `data`
    (`name` says which in a refusal)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{name}: not a PNG")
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
    if depth != 8 or colour != 6 or interlace != 0:
        raise SystemExit(f"{name}: not an 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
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
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def bitmap_entry(width, height, rows):
    """The icon's picture as a bottom-up 32-bit BGRA bitmap and its AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(b for x in range(width)
                            for b in (row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]))
                      for row in reversed(rows))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytes(mask_stride * height)  # all shown: the alpha channel decides
    return header + pixels + mask


def main(argv):
    if len(argv) < 3:
        raise SystemExit("usage: make_icon.py OUTPUT.ico PICTURE.png...")
    entries = []
    for path in argv[2:]:
        width, height, rows, png = read_rgba_png(path)
        body = png if width >= 256 else bitmap_entry(width, height, rows)
        entries.append((width, height, body))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for width, height, body in entries:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    out += b"".join(body for _, _, body in entries)
    with open(argv[1], "wb") as icon:
        icon.write(out)


if __name__ == "__main__":
    main(sys.argv)
