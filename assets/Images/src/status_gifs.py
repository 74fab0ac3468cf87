#!/usr/bin/env python3
"""Draws the three status pictures of the exam history as small animated GIFs:
like.gif (a pulsing heart, a passed exam), mortarboard.gif (a graduation cap with a
swinging tassel, a failed exam: keep studying) and line-chart.gif (a chart line drawing
itself, any other status). Standard library only: shapes are rasterised here and the GIF
is written with its own LZW encoder.

    python3 assets/Images/src/status_gifs.py assets/Images
"""

import math
import os
import struct
import sys

SIZE = 128
FRAMES = 12
DELAY_CS = 8  # per frame, in hundredths of a second

# Palette index 0 is the transparent background.
PALETTE = [
    (255, 255, 255),  # 0 transparent
    (76, 175, 80),    # 1 green
    (46, 125, 50),    # 2 dark green
    (255, 82, 82),    # 3 red accent
    (55, 71, 79),     # 4 slate
    (255, 193, 7),    # 5 amber
    (68, 138, 255),   # 6 blue
    (189, 189, 189),  # 7 light grey
]


def blank():
    return [[0] * SIZE for _ in range(SIZE)]


def paint(frame, inside, colour):
    """Sets every pixel whose centre `inside(x, y)` accepts (coordinates from -1 to 1)."""
    for row in range(SIZE):
        y = (row + 0.5) / SIZE * 2 - 1
        for col in range(SIZE):
            x = (col + 0.5) / SIZE * 2 - 1
            if inside(x, y):
                frame[row][col] = colour


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def segment(a, b, width):
    (ax, ay), (bx, by) = a, b

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (width / 2) ** 2
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def heart(scale):
    def inside(x, y):
        u, v = x / scale, -(y / scale) + 0.15
        u, v = u * 1.25, v * 1.25
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


def like_frames():
    frames = []
    for i in range(FRAMES):
        beat = 0.5 - 0.5 * math.cos(2 * math.pi * i / FRAMES)
        frame = blank()
        paint(frame, heart(0.66 + 0.12 * beat), 2)
        paint(frame, heart(0.58 + 0.12 * beat), 1)
        paint(frame, disc(-0.22 - 0.05 * beat, -0.22 - 0.05 * beat, 0.08), 0)  # highlight
        frames.append(frame)
    return frames


def mortarboard_frames():
    frames = []
    for i in range(FRAMES):
        swing = 0.35 * math.sin(2 * math.pi * i / FRAMES)
        frame = blank()
        paint(frame, polygon([(-0.5, -0.05), (0.5, -0.05), (0.42, 0.45), (-0.42, 0.45)]), 4)
        paint(frame, polygon([(0.0, -0.62), (0.9, -0.22), (0.0, 0.18), (-0.9, -0.22)]), 4)
        paint(frame, polygon([(0.0, -0.5), (0.7, -0.22), (0.0, 0.06), (-0.7, -0.22)]), 7)
        knot = (0.0, -0.22)
        anchor = (0.62, -0.1)
        end = (anchor[0] + 0.55 * math.sin(swing), anchor[1] + 0.55 * math.cos(swing))
        paint(frame, segment(knot, anchor, 0.06), 5)
        paint(frame, segment(anchor, end, 0.06), 5)
        paint(frame, disc(end[0], end[1], 0.09), 3)
        paint(frame, disc(*knot, 0.07), 5)
        frames.append(frame)
    return frames


def line_chart_frames():
    points = [(-0.65, 0.45), (-0.3, 0.1), (0.0, 0.28), (0.3, -0.2), (0.65, -0.5)]
    frames = []
    for i in range(FRAMES):
        progress = min(1.0, (i + 1) / (FRAMES - 3))
        frame = blank()
        paint(frame, segment((-0.8, -0.8), (-0.8, 0.75), 0.07), 4)
        paint(frame, segment((-0.8, 0.75), (0.85, 0.75), 0.07), 4)
        reach = progress * (len(points) - 1)
        for k in range(len(points) - 1):
            if reach <= k:
                break
            a, b = points[k], points[k + 1]
            t = min(1.0, reach - k)
            end = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            paint(frame, segment(a, end, 0.08), 6)
        for k, (x, y) in enumerate(points):
            if k <= reach + 1e-9:
                paint(frame, disc(x, y, 0.09), 3 if k == len(points) - 1 else 6)
        frames.append(frame)
    return frames


def lzw(indices, min_size):
    """The GIF flavour of LZW: variable code width, clear code when the table is full."""
    clear, stop = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    width = min_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = stop + 1
    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = stop + 1
            width = min_size + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(stop)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF2, 0, 0)  # global table of 8 colours
    for colour in PALETTE:
        data += bytes(colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        # Graphic control: dispose to background, transparent index 0.
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, DELAY_CS, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        data += bytes([3])
        encoded = lzw([index for row in frame for index in row], 3)
        for start in range(0, len(encoded), 255):
            block = encoded[start:start + 255]
            data += bytes([len(block)]) + block
        data += b"\x00"
    data += b"\x3B"
    with open(path, "wb") as file:
        file.write(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_gif(os.path.join(folder, "like.gif"), like_frames())
    write_gif(os.path.join(folder, "mortarboard.gif"), mortarboard_frames())
    write_gif(os.path.join(folder, "line-chart.gif"), line_chart_frames())


if __name__ == "__main__":
    main()
