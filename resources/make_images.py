#!/usr/bin/env python3
"""Draws the library's two icons and its cursor and writes them as .ico/.cur files.

vy16.ico: 16x16, 16 colours; vy24.ico: 24x24, 24-bit; vyhand.cur: 32x32, 16 colours.
Run from this folder: python3 make_images.py
"""
import struct

# The 16-colour palette of the classic VGA set, as (b, g, r).
PALETTE16 = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
    (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
    (255, 0, 255), (255, 255, 0), (255, 255, 255),
]


def mask_rows(width, height, opaque):
    """AND mask: 1 bit a pixel, rows padded to 32 bits, bottom-up; 1 = transparent."""
    stride = ((width + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if not opaque(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    return bytes(data)


def dib_4bpp(width, height, pixel, opaque):
    stride = ((width * 4 + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (b, g, r) in PALETTE16)
    xor = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            index = pixel(x, y) if opaque(x, y) else 0
            row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += row
    return header + palette + bytes(xor) + mask_rows(width, height, opaque)


def dib_24bpp(width, height, pixel, opaque):
    stride = ((width * 24 + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            b, g, r = pixel(x, y) if opaque(x, y) else (0, 0, 0)
            row[x * 3:x * 3 + 3] = bytes((b, g, r))
        xor += row
    return header + bytes(xor) + mask_rows(width, height, opaque)


def icon_file(kind, width, height, colours, dib, hotspot=(0, 0)):
    """kind 1 = icon, 2 = cursor; a cursor's planes/bits fields hold its hot spot."""
    if kind == 1:
        field1, field2 = 1, (4 if colours == 16 else 24)
    else:
        field1, field2 = hotspot
    entry = struct.pack('<BBBBHHII', width, height, colours if colours == 16 else 0, 0,
                        field1, field2, len(dib), 6 + 16)
    return struct.pack('<HHH', 0, kind, 1) + entry + dib


def letter_v(x, y, size):
    """A bold V across the square, its two strokes meeting at the bottom."""
    t = y / (size - 1)
    centre = (size - 1) / 2
    half = centre * (1 - t)
    thickness = max(1.5, size / 7)
    return abs(abs(x - centre) - half) <= thickness / 2 + 0.25 * (1 - t)


def icon16():
    def opaque(x, y):
        return 1 <= x <= 14 and 1 <= y <= 14

    def pixel(x, y):
        if x in (1, 14) or y in (1, 14):
            return 1
        return 15 if letter_v(x - 2, y - 2, 12) else 9
    return icon_file(1, 16, 16, 16, dib_4bpp(16, 16, pixel, opaque))


def icon24():
    def opaque(x, y):
        return (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 11.6 ** 2

    def pixel(x, y):
        if letter_v(x - 4, y - 4, 16) and 4 <= x < 20 and 4 <= y < 20:
            return (255, 255, 255)
        shade = int(120 + 100 * (1 - y / 23))
        return (shade, shade // 3, 20)
    return icon_file(1, 24, 24, 0, dib_24bpp(24, 24, pixel, opaque))


def cursor32():
    """A pointing hand: finger up from a fist, black outline, white fill; hot spot at the tip."""
    shape = [
        "......XX........",
        ".....X..X.......",
        ".....X..X.......",
        ".....X..X.......",
        ".....X..XXX.....",
        ".....X..X..XXX..",
        ".XX..X..X..X..XX",
        "X..X.X..X..X..X.X",
        "X...XX........X.X",
        ".X..............X",
        "..X.............X",
        "..X............X.",
        "...X...........X.",
        "....X.........X..",
        ".....X........X..",
        ".....XXXXXXXXXX..",
    ]
    grid = {}
    for y, line in enumerate(shape):
        for x, ch in enumerate(line):
            if ch == 'X':
                grid[(x, y)] = 0
    inside = set()
    for y, line in enumerate(shape):
        xs = [x for x, ch in enumerate(line) if ch == 'X']
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if (x, y) not in grid:
                    inside.add((x, y))

    def cell(x, y):
        return (x // 2, y // 2)

    def opaque(x, y):
        c = cell(x, y)
        return c in grid or c in inside

    def pixel(x, y):
        return 0 if cell(x, y) in grid else 15
    return icon_file(2, 32, 32, 16, dib_4bpp(32, 32, pixel, opaque), hotspot=(13, 0))


if __name__ == '__main__':
    for name, data in (('vy16.ico', icon16()), ('vy24.ico', icon24()), ('vyhand.cur', cursor32())):
        with open(name, 'wb') as f:
            f.write(data)
