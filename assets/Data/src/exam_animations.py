#!/usr/bin/env python3
"""Writes the exam result animations (our own drawings) as Lottie JSON in the older
Bodymovin keyframe form that Qt Lottie 6.4 plays: every keyframe carries "s" and "e",
the last one only {"t": N}.

    python3 assets/Data/src/exam_animations.py   # writes assets/Data/*.json
"""

import json
import math
import os

FR = 60
OP = 120
W = H = 300
EASE = {"i": {"x": [0.42], "y": [1]}, "o": {"x": [0.58], "y": [0]}}


def static(value):
    return {"a": 0, "k": value}


def animated(times_values):
    """Keyframes from (time, value) pairs; the value holds from one time to the next."""
    frames = []
    for (t, v), (_, nxt) in zip(times_values, times_values[1:]):
        v = v if isinstance(v, list) else [v]
        nxt = nxt if isinstance(nxt, list) else [nxt]
        ease = {"i": {"x": [0.42] * len(v), "y": [1] * len(v)}, "o": {"x": [0.58] * len(v), "y": [0] * len(v)}}
        frames.append({"t": t, "s": v, "e": nxt, **ease})
    frames.append({"t": times_values[-1][0]})
    return {"a": 1, "k": frames}


def colour(hex_text, alpha=1):
    hex_text = hex_text.lstrip("#")
    return [round(int(hex_text[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


def transform():
    return {"ty": "tr", "p": static([0, 0]), "a": static([0, 0]), "s": static([100, 100]), "r": static(0),
            "o": static(100), "sk": static(0), "sa": static(0), "nm": "Transform"}


def fill(hex_text, opacity=100):
    return {"ty": "fl", "nm": "Fill", "c": static(colour(hex_text)), "o": static(opacity), "r": 1}


def stroke(hex_text, width, opacity=100):
    return {"ty": "st", "nm": "Stroke", "c": static(colour(hex_text)), "o": static(opacity), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4}


def ellipse(x, y, w, h=None):
    return {"ty": "el", "nm": "Ellipse", "d": 1, "p": static([x, y]), "s": static([w, h if h is not None else w])}


def rect(x, y, w, h, r=0):
    return {"ty": "rc", "nm": "Rect", "d": 1, "p": static([x, y]), "s": static([w, h]), "r": static(r)}


def path(points, closed=True):
    zero = [[0, 0] for _ in points]
    return {"ty": "sh", "nm": "Path", "d": 1, "ks": static({"i": zero, "o": zero, "v": points, "c": closed})}


def group(name, *items):
    return {"ty": "gr", "nm": name, "it": list(items) + [transform()], "np": len(items)}


def star_points(outer, inner, count=5, rotation=-90):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180 / count)
        points.append([round(radius * math.cos(angle), 2), round(radius * math.sin(angle), 2)])
    return points


def layer(index, name, shapes, position, rotation=None, scale=None, opacity=None, anchor=(0, 0)):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1,
            "ks": {"o": opacity or static(100), "r": rotation or static(0), "p": static(list(position) + [0]),
                   "a": static(list(anchor) + [0]), "s": scale or static([100, 100, 100])},
            "ao": 0, "shapes": shapes, "ip": 0, "op": OP, "st": 0, "bm": 0}


def sparkle(index, x, y, size, delay, hex_text):
    scale = animated([(0, [0, 0, 100]), (delay, [0, 0, 100]), (delay + 20, [100, 100, 100]),
                      (delay + 40, [0, 0, 100]), (OP, [0, 0, 100])])
    return layer(index, f"Sparkle {index}", [group("Star", path(star_points(size, size * 0.3, 4, -90)),
                                                   fill(hex_text))], (x, y), scale=scale)


def animation(name, layers):
    # Bodymovin draws the first layer on top: list the front first.
    return {"v": "5.5.2", "fr": FR, "ip": 0, "op": OP, "w": W, "h": H, "nm": name, "ddd": 0, "assets": [],
            "layers": layers, "markers": []}


def gold_medal():
    """A gold medal on its ribbon, swinging gently, with a shine and sparkles."""
    swing = animated([(0, -8), (OP // 2, 8), (OP, -8)])
    pulse = animated([(0, [100, 100, 100]), (OP // 4, [106, 106, 100]), (OP // 2, [100, 100, 100]),
                      (3 * OP // 4, [106, 106, 100]), (OP, [100, 100, 100])])
    shine = animated([(0, 0), (OP // 2, 70), (OP, 0)])
    # The medal hangs from the top of its ribbon (the anchor), so rotation swings it.
    medal = layer(5, "Medal", [
        group("Star", path(star_points(30, 13)), fill("#FFF3B0")),
        group("Inner ring", ellipse(0, 110, 74), stroke("#E0A800", 5)),
        group("Disc", ellipse(0, 110, 96), fill("#FFC107"), stroke("#C78A00", 5)),
        group("Ribbon left", path([[-34, -10], [-8, -10], [10, 72], [-16, 72]]), fill("#3F51B5")),
        group("Ribbon right", path([[8, -10], [34, -10], [16, 72], [-10, 72]]), fill("#E53935")),
    ], (150, 40), rotation=swing, scale=pulse)
    # The star moves with the medal: same anchor, same swing, plus a shine.
    for item in medal["shapes"][:1]:
        item["it"][0]["ks"]["k"]["v"] = [[x, y + 110] for x, y in item["it"][0]["ks"]["k"]["v"]]
    glow = layer(6, "Glow", [group("Glow", ellipse(0, 0, 190), fill("#FFE082"))], (150, 150), opacity=shine)
    return animation("Kestrune gold medal", [
        sparkle(1, 62, 70, 12, 0, "#FFC107"),
        sparkle(2, 240, 92, 10, 30, "#FFB300"),
        sparkle(3, 70, 228, 9, 60, "#FFD54F"),
        sparkle(4, 232, 232, 12, 80, "#FFC107"),
        medal, glow,
        layer(7, "Backdrop", [group("Disc", ellipse(0, 0, 230), fill("#FFF8E1"))], (150, 150)),
    ])


def exam_sheet():
    """An answer sheet being filled in: a pencil writes along the lines, ticks pop up."""
    pencil_path = animated([(0, [-40, -62]), (30, [40, -62]), (31, [-40, -22]), (60, [40, -22]),
                            (61, [-40, 18]), (90, [40, 18]), (OP, [-40, -62])])
    pencil = {"ddd": 0, "ind": 1, "ty": 4, "nm": "Pencil", "sr": 1,
              "ks": {"o": static(100), "r": static(35), "p": pencil_path, "a": static([0, 0, 0]),
                     "s": static([100, 100, 100])},
              "ao": 0, "ip": 0, "op": OP, "st": 0, "bm": 0, "parent": 9,
              "shapes": [
                  group("Tip", path([[-5, 0], [5, 0], [0, 12]]), fill("#424242")),
                  group("Wood", path([[-7, -10], [7, -10], [5, 0], [-5, 0]]), fill("#FFCC80")),
                  group("Body", rect(0, -38, 14, 56, 2), fill("#FFB300")),
                  group("Eraser", rect(0, -70, 14, 10, 3), fill("#EF9A9A")),
              ]}
    pencil["ks"]["p"] = {"a": 1, "k": [dict(k, s=k["s"] + [0], e=k["e"] + [0]) if "s" in k else k
                                      for k in pencil_path["k"]]}
    for k in pencil["ks"]["p"]["k"]:
        if "s" in k:
            k["i"] = {"x": [0.42, 0.42, 0.42], "y": [1, 1, 1]}
            k["o"] = {"x": [0.58, 0.58, 0.58], "y": [0, 0, 0]}
    # Pencil coordinates are relative to its parent, the sheet (layer 9).
    ticks = []
    for n, (y, t) in enumerate([(-62, 30), (-22, 60), (18, 90)]):
        pop = animated([(0, [0, 0, 100]), (t, [0, 0, 100]), (t + 8, [120, 120, 100]), (t + 14, [100, 100, 100]),
                        (OP - 6, [100, 100, 100]), (OP, [0, 0, 100])])
        ticks.append(layer(2 + n, f"Tick {n + 1}", [
            group("Tick", path([[-9, 0], [-3, 7], [10, -8]], closed=False), stroke("#43A047", 5)),
        ], (150 + 62, 150 + y), scale=pop))
    bob = animated([(0, [100, 100, 100]), (OP // 2, [103, 103, 100]), (OP, [100, 100, 100])])
    lines = [group(f"Line {n + 1}", path([[-48, y], [48, y]], closed=False), stroke("#C5CAE9", 4))
             for n, y in enumerate([-62, -22, 18])]
    sheet = layer(9, "Sheet", lines + [
        group("Header", rect(0, -98, 70, 12, 6), fill("#9C27B0")),
        group("Paper", rect(0, -10, 150, 200, 14), fill("#FFFFFF"), stroke("#9575CD", 4)),
    ], (150, 150), scale=bob)
    return animation("Kestrune exam sheet", [pencil] + ticks + [
        sparkle(5, 58, 80, 10, 20, "#9C27B0"),
        sparkle(6, 246, 210, 9, 70, "#448AFF"),
        sheet,
        layer(10, "Backdrop", [group("Disc", ellipse(0, 0, 230), fill("#EDE7F6"))], (150, 150)),
    ])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.dirname(here)
    for name, data in (("gold-medal-lottie.json", gold_medal()), ("exam.json", exam_sheet())):
        with open(os.path.join(target, name), "w") as out:
            json.dump(data, out, separators=(",", ":"))


if __name__ == "__main__":
    main()
