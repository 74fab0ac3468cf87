#!/usr/bin/env python3
"""Draws the exam set-up and completion pictures (our own) as SVG and turns them into the
app's PNG and animated GIF with ffmpeg (librsvg):

    python3 assets/Images/src/exam_pictures.py   # writes assets/Images/icons8-approval-64.png
                                                 # and assets/Images/exam_complete.gif
The approval seal's SVG stays beside this script as its source.
"""

import math
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.dirname(HERE)


def seal_svg(size=64):
    """A green rosette seal with a white check mark."""
    c = size / 2
    points = []
    bumps = 16
    for i in range(bumps * 2):
        r = (c - 1) if i % 2 == 0 else (c - 5)
        a = math.pi * i / bumps
        points.append(f"{c + r * math.cos(a):.2f},{c + r * math.sin(a):.2f}")
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <polygon points="{' '.join(points)}" fill="#2E9E4F"/>
  <circle cx="{c}" cy="{c}" r="{c - 10}" fill="#43C463"/>
  <circle cx="{c}" cy="{c}" r="{c - 10}" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="2"/>
  <path d="M {c - 11} {c + 1} L {c - 3} {c + 9} L {c + 12} {c - 8}" fill="none" stroke="#FFFFFF"
        stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


def clipboard_frame(frame, frames, size=240):
    """One frame of the completion picture: a clipboard whose three rows are ticked one
    after the other, then a burst of confetti, then a short rest."""
    rows = [92, 132, 172]
    tick_at = [3, 7, 11]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 240 240">',
             '<rect width="240" height="240" fill="#FFFFFF"/>',
             '<circle cx="120" cy="128" r="100" fill="#F3E5F5"/>',
             '<rect x="62" y="42" width="116" height="160" rx="14" fill="#9C27B0"/>',
             '<rect x="72" y="56" width="96" height="138" rx="8" fill="#FFFFFF"/>',
             '<rect x="96" y="34" width="48" height="20" rx="8" fill="#6A1B9A"/>']
    for row, start in zip(rows, tick_at):
        parts.append(f'<rect x="84" y="{row - 10}" width="20" height="20" rx="5" fill="none" stroke="#BDBDBD" '
                     'stroke-width="3"/>')
        parts.append(f'<rect x="112" y="{row - 4}" width="44" height="8" rx="4" fill="#E1BEE7"/>')
        if frame >= start:
            grow = min(1.0, (frame - start + 1) / 2)
            x1, y1, x2, y2, x3, y3 = 87, row, 93, row + 6, 107, row - 10
            mx, my = x2 + (x3 - x2) * grow, y2 + (y3 - y2) * grow
            parts.append(f'<path d="M {x1} {y1} L {x2} {y2} L {mx:.1f} {my:.1f}" fill="none" stroke="#43A047" '
                         'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    burst = frame - 13
    if 0 <= burst < 8:
        colours = ["#FFC107", "#448AFF", "#E53935", "#43A047", "#9C27B0", "#FF9800"]
        for i in range(14):
            a = 2 * math.pi * i / 14
            r = 30 + burst * 14
            x, y = 120 + r * math.cos(a), 120 + r * math.sin(a)
            opacity = max(0.0, 1 - burst / 8)
            parts.append(f'<rect x="{x - 4:.1f}" y="{y - 4:.1f}" width="8" height="8" rx="2" '
                         f'fill="{colours[i % len(colours)]}" fill-opacity="{opacity:.2f}" '
                         f'transform="rotate({(i * 37 + burst * 40) % 360} {x:.1f} {y:.1f})"/>')
    parts.append("</svg>")
    return "\n".join(parts)


def ffmpeg(*arguments):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *arguments], check=True)


def main():
    seal = os.path.join(HERE, "icons8-approval-64.svg")
    with open(seal, "w") as out:
        out.write(seal_svg())
    ffmpeg("-i", seal, "-frames:v", "1", os.path.join(IMAGES, "icons8-approval-64.png"))

    frames = 24
    folder = tempfile.mkdtemp(prefix="exam-pictures-")
    try:
        for frame in range(frames):
            with open(os.path.join(folder, f"f{frame:02d}.svg"), "w") as out:
                out.write(clipboard_frame(frame, frames))
        ffmpeg("-framerate", "8", "-i", os.path.join(folder, "f%02d.svg"),
               "-vf", "split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse=dither=none",
               "-loop", "0", os.path.join(IMAGES, "exam_complete.gif"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
