#!/usr/bin/env python3
"""Draws the demo shop's logo, examples/shop/mylogo.bmp: a 150 x 60 shop sign (a striped awning
over the words DEMO SHOP) as an 8-bit uncompressed bitmap with a 40-byte information header, a
full 256-entry colour table and bottom-up rows padded to four bytes, the kind TALLYWICK loads.

    python3 scripts/make-demo-logo.py [output.bmp]
"""

import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 150, 60

WHITE, RED, NAVY, GOLD = 0, 1, 2, 3
COLOURS = [(255, 255, 255), (200, 30, 30), (20, 30, 110), (230, 180, 40)]

# 5 x 7 capitals, one string per row, "#" for ink.
GLYPHS = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    " ": ["....."] * 7,
}


def draw():
    """The picture as rows of palette indexes, top row first."""
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    # The awning: red and white stripes, each red one ending in a point.
    for y in range(16):
        for x in range(WIDTH):
            stripe = (x // 10) % 2 == 0
            point = y < 12 or abs((x % 10) - 4.5) <= (16 - y) * 1.2
            if stripe and point:
                pixels[y][x] = RED
    # A gold frame around the board below the awning.
    for y in range(18, HEIGHT):
        for x in range(WIDTH):
            if y < 20 or y >= HEIGHT - 2 or x < 2 or x >= WIDTH - 2:
                pixels[y][x] = GOLD
    # The words, each font dot 2 x 2 pixels, centred on the board.
    words, scale = "DEMO SHOP", 2
    text_width = len(words) * 6 * scale - scale
    left, top = (WIDTH - text_width) // 2, 39 - 7 * scale // 2 - 1
    for index, letter in enumerate(words):
        for row, line in enumerate(GLYPHS[letter]):
            for column, dot in enumerate(line):
                if dot == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            x = left + (index * 6 + column) * scale + dx
                            pixels[top + row * scale + dy][x] = NAVY
    return pixels


def encode(pixels):
    stride = (WIDTH + 3) // 4 * 4
    palette = bytearray()
    for index in range(256):
        red, green, blue = COLOURS[index] if index < len(COLOURS) else (index, index, index)
        palette += bytes((blue, green, red, 0))
    rows = bytearray()
    for row in reversed(pixels):  # bottom-up
        rows += bytes(row) + bytes(stride - WIDTH)
    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows),
                              3780, 3780, 256, 0)
    return file_header + info_header + bytes(palette) + bytes(rows)


def main():
    default = Path(__file__).resolve().parent.parent / "examples" / "shop" / "mylogo.bmp"
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    output.write_bytes(encode(draw()))
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
