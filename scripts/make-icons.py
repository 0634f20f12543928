#!/usr/bin/env python3
"""Draws Vantrel's pictures into data/icons/ with nothing but the standard library.

  vantrel.svg      the program icon, scalable
  vantrel-32.png   the same icon, 32 x 32, a 16-colour palette
  otvori.png       the "Otvori" menu picture, 20 x 18, 24-bit colour (an open folder)
  izlaz.png        the "Izlaz" menu picture, 16 x 18, 24-bit colour (a door and an arrow)

The icon is a 4 x 4 grid of byte cells on a rounded tile, one cell lit as the cursor. The SVG and the
32 x 32 picture come from the same geometry. The menu pictures are drawn pixel by pixel from the maps
below; their background colour is marked transparent (a tRNS chunk), so they stay 24-bit colour and
still sit on any menu colour. The output is byte-for-byte the same at every run.

Usage: scripts/make-icons.py [output folder]   (default: data/icons next to this script's folder)
"""

import pathlib
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------------
# The icon's geometry, in pixels of the 32 x 32 picture (and units of the SVG's 32 x 32 view box).

ICON_SIZE = 32
TILE_RADIUS = 4           # the tile's rounded corners
CELL_ORIGIN = 3           # left and top edge of the first cell
CELL_SIZE = 5
CELL_STEP = 7             # cell plus gap
GRID = 4                  # cells a side
LIT_CELL = (2, 1)         # column, row of the cursor cell

TILE = (0x27, 0x3A, 0x5E)         # dark blue
TILE_EDGE = (0x1A, 0x28, 0x44)    # its one-pixel rim
CELL = (0xE4, 0xEA, 0xF3)         # a byte cell
CELL_SHADE = (0xA9, 0xB6, 0xCB)   # its lower and right edge
LIT = (0xF5, 0x9E, 0x2A)          # the cursor cell
LIT_SHADE = (0xC4, 0x6E, 0x10)


def in_rounded_square(x, y, size, radius):
    """Whether the centre of pixel (x, y) lies inside a size x size square with rounded corners."""
    cx, cy = x + 0.5, y + 0.5
    nx = min(max(cx, radius), size - radius)
    ny = min(max(cy, radius), size - radius)
    return (cx - nx) ** 2 + (cy - ny) ** 2 <= radius ** 2


def icon_pixels():
    """The 32 x 32 icon as rows of colours, None where it is transparent."""
    rows = []
    for y in range(ICON_SIZE):
        row = []
        for x in range(ICON_SIZE):
            if not in_rounded_square(x, y, ICON_SIZE, TILE_RADIUS):
                row.append(None)
                continue
            inner = in_rounded_square(x - 1, y - 1, ICON_SIZE - 2, TILE_RADIUS - 1) \
                and 0 < x < ICON_SIZE - 1 and 0 < y < ICON_SIZE - 1
            row.append(TILE if inner else TILE_EDGE)
        rows.append(row)
    for r in range(GRID):
        for c in range(GRID):
            face, shade = (LIT, LIT_SHADE) if (c, r) == LIT_CELL else (CELL, CELL_SHADE)
            x0, y0 = CELL_ORIGIN + c * CELL_STEP, CELL_ORIGIN + r * CELL_STEP
            for y in range(y0, y0 + CELL_SIZE):
                for x in range(x0, x0 + CELL_SIZE):
                    edge = x == x0 + CELL_SIZE - 1 or y == y0 + CELL_SIZE - 1
                    rows[y][x] = shade if edge else face
    return rows


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def icon_svg():
    """The same icon as an SVG: shapes only, no text, so no font is needed."""
    s = ICON_SIZE
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">',
        '  <title>Vantrel</title>',
        f'  <rect x="0.5" y="0.5" width="{s - 1}" height="{s - 1}" rx="{TILE_RADIUS - 0.5}" '
        f'fill="{hex_colour(TILE)}" stroke="{hex_colour(TILE_EDGE)}" stroke-width="1"/>',
    ]
    for r in range(GRID):
        for c in range(GRID):
            face, shade = (LIT, LIT_SHADE) if (c, r) == LIT_CELL else (CELL, CELL_SHADE)
            x, y = CELL_ORIGIN + c * CELL_STEP, CELL_ORIGIN + r * CELL_STEP
            parts.append(f'  <rect x="{x}" y="{y}" width="{CELL_SIZE}" height="{CELL_SIZE}" '
                         f'rx="0.6" fill="{hex_colour(shade)}" stroke="none"/>')
            parts.append(f'  <rect x="{x}" y="{y}" width="{CELL_SIZE - 1}" height="{CELL_SIZE - 1}" '
                         f'rx="0.5" fill="{hex_colour(face)}" stroke="none"/>')
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


# ---------------------------------------------------------------------------------------------------
# The menu pictures: one character a pixel; '.' is the transparent background.

OTVORI_KEY = {
    ".": None,
    "k": (0x5A, 0x42, 0x0E),   # outline
    "b": (0xC8, 0x92, 0x1E),   # back of the folder
    "d": (0xA8, 0x76, 0x12),   # shadow inside the folder
    "p": (0xFF, 0xFF, 0xFF),   # paper
    "g": (0xB8, 0xB8, 0xB8),   # paper's ruled lines
    "f": (0xF8, 0xCC, 0x46),   # front flap
    "h": (0xFF, 0xE8, 0x98),   # flap's lit edge
}
OTVORI = [
    "....................",
    "....................",
    ".kkkkk..............",
    "kbbbbbk.............",
    "kbbbbbbkkkkkkkkk....",
    "kbbbbbbbbbbbbbbbk...",
    "kbbkkkkkkkkkkkbbk...",
    "kbbkpppppppppkbbk...",
    "kbbkpgggggggpkbbk...",
    "kbkkkkkkkkkkkkkkkkkk",
    "kbkhhhhhhhhhhhhhhhfk",
    "kbkfffffffffffffffk.",
    "kdkffffffffffffffk..",
    "kkfffffffffffffffk..",
    "kkffffffffffffffk...",
    "kfffffffffffffffk...",
    "kkkkkkkkkkkkkkkk....",
    "....................",
]

IZLAZ_KEY = {
    ".": None,
    "k": (0x3C, 0x2A, 0x1A),   # frame outline
    "w": (0x9A, 0x6A, 0x3C),   # wall of the door frame
    "o": (0x1E, 0x1E, 0x1E),   # the dark doorway
    "d": (0xB8, 0x7A, 0x40),   # the open door leaf
    "l": (0xD8, 0xA0, 0x60),   # its lit edge
    "n": (0xF0, 0xD0, 0x40),   # the knob
    "a": (0x1F, 0x9E, 0x3A),   # the arrow
    "A": (0x10, 0x6A, 0x22),   # its outline
}
IZLAZ = [
    "................",
    "kkkkkkkkk.......",
    "kwwwwwwwk.......",
    "kwoodllk........",
    "kwoodddk...A....",
    "kwoodddk...AA...",
    "kwoodddkAAAAaA..",
    "kwoodndkaaaaaaA.",
    "kwoodndkaaaaaaaA",
    "kwoodddkaaaaaaA.",
    "kwoodddkAAAAaA..",
    "kwoodddk...AA...",
    "kwoodddk...A....",
    "kwoodddk........",
    "kwooddlk........",
    "kwwwwwwwk.......",
    "kkkkkkkkk.......",
    "................",
]

# The colour written under the transparent pixels of a 24-bit picture; used by no pixel of either map.
MENU_BACKGROUND = (0xFF, 0x00, 0xFF)


def map_pixels(rows, key, width, height):
    """Turns a character map into rows of colours, checking its size and its characters."""
    if len(rows) != height or any(len(row) != width for row in rows):
        raise SystemExit(f"picture map is not {width} x {height}")
    return [[key[ch] for ch in row] for row in rows]


# ---------------------------------------------------------------------------------------------------
# PNG writing.

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, bit_depth, scanlines, extra_chunks=()):
    """A PNG from filter-free scanlines (each already packed to bytes)."""
    raw = b"".join(b"\x00" + line for line in scanlines)
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + b"".join(png_chunk(kind, data) for kind, data in extra_chunks)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def palette_png(pixels):
    """A 4-bit palette PNG (at most 16 colours); palette entry 0 is the transparent one."""
    height, width = len(pixels), len(pixels[0])
    palette = [None]
    for row in pixels:
        for colour in row:
            if colour not in palette:
                palette.append(colour)
    if len(palette) > 16:
        raise SystemExit(f"the icon uses {len(palette)} colours, more than 16")
    lines = []
    for row in pixels:
        indices = [palette.index(colour) for colour in row] + [0]  # pad odd widths
        lines.append(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, width, 2)))
    plte = b"".join(bytes(colour) if colour else b"\x00\x00\x00" for colour in palette)
    return png(width, height, 3, 4, lines, [(b"PLTE", plte), (b"tRNS", b"\x00")])


def rgb_png(pixels, background):
    """A 24-bit RGB PNG whose transparent pixels hold background, marked transparent by tRNS."""
    height, width = len(pixels), len(pixels[0])
    if any(colour == background for row in pixels for colour in row):
        raise SystemExit("a pixel uses the transparent background colour")
    lines = [b"".join(bytes(colour or background) for colour in row) for row in pixels]
    trns = struct.pack(">HHH", *background)
    return png(width, height, 2, 8, lines, [(b"tRNS", trns)])


def main():
    here = pathlib.Path(__file__).resolve().parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "data" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    (out / "vantrel.svg").write_text(icon_svg(), encoding="utf-8")
    (out / "vantrel-32.png").write_bytes(palette_png(icon_pixels()))
    (out / "otvori.png").write_bytes(rgb_png(map_pixels(OTVORI, OTVORI_KEY, 20, 18), MENU_BACKGROUND))
    (out / "izlaz.png").write_bytes(rgb_png(map_pixels(IZLAZ, IZLAZ_KEY, 16, 18), MENU_BACKGROUND))


if __name__ == "__main__":
    main()
