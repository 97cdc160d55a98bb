#!/usr/bin/env python3
"""Writes a sample company logo as a 24-bit Windows BMP file: a dark ring around a bar chart.

  make_logo.py OUTPUT [WIDTH HEIGHT]   (default 240 x 120 pixels)
"""
import struct
import sys


def logo_pixels(width, height):
    cx, cy, outer, inner = height // 2, height // 2, height // 2 - 4, height // 2 - 16
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            ink = inner * inner <= d2 <= outer * outer
            # Three bars of rising height to the right of the ring.
            for k, top in enumerate((0.55, 0.35, 0.15)):
                left = height + 10 + k * (width - height - 20) // 3
                right = left + (width - height - 20) // 3 - 8
                if left <= x < right and height * top <= y < height - 8:
                    ink = True
            row.append((0x20, 0x20, 0x20) if ink else (0xFF, 0xFF, 0xFF))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 7874, 7874, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def main():
    width, height = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (240, 120)
    write_bmp(sys.argv[1], logo_pixels(width, height))


if __name__ == "__main__":
    main()
