#!/usr/bin/env python3
"""Draws one picture per piece of equipment into data/Sprites/Icons/<equipment id>.png: a tinted tile with
a flat pictogram, 160 x 160, shown at its own size in the room window's list and equipment panel.
Standard library only; the interface's panels and buttons come from tools/make_sprites.py.

  tools/make_icons.py            writes every icon
  tools/make_icons.py --check    exits 1 when a committed icon differs from what this draws, or when the
                                 equipment table has an id that no icon is drawn for
"""
import json
import math
import pathlib
import struct
import sys
import zlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
ROOT = DATA / "Sprites" / "Icons"
TABLE = DATA / "Resources" / "Rooms" / "Room_Equipment.json"
SIZE = 160


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, dist, color):
        """Blends `color` over the picture where the signed distance dist(x, y) is negative, with a
        one-pixel soft edge (pixel centres, y down)."""
        r, g, b, a = color
        for y in range(self.h):
            row = y * self.w
            for x in range(self.w):
                cover = max(0.0, min(1.0, 0.5 - dist(x + 0.5, y + 0.5)))
                if cover <= 0.0:
                    continue
                sa = a * cover
                p = self.px[row + x]
                da = p[3]
                oa = sa + da * (1.0 - sa)
                for i, s in enumerate((r, g, b)):
                    p[i] = (s * sa + p[i] * da * (1.0 - sa)) / oa
                p[3] = oa

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw += bytes(max(0, min(255, round(v * 255))) for v in p)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def rgb(hex_color, alpha=1.0):
    h = hex_color.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


# Shapes as signed distances, negative inside.
def round_rect(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = float("inf"), False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[(i + 1) % len(points)]
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, outer, inner, n=5):
    return polygon([(cx + (outer if i % 2 == 0 else inner) * math.cos(-math.pi / 2 + i * math.pi / n),
                     cy + (outer if i % 2 == 0 else inner) * math.sin(-math.pi / 2 + i * math.pi / n))
                    for i in range(n * 2)])


INK, WHITE, STEEL, WOOD, DARK, SKIN = "#3B2F4A", "#FFFFFF", "#8E9AAF", "#B5835A", "#4A4E69", "#FFD6A5"

# Equipment id: the tile's tint and the pictogram's shapes, back to front.
EQUIPMENT = {
    "podium": ("#E85D9C", [(round_rect(80, 110, 56, 16, 6), WHITE), (round_rect(80, 88, 40, 10, 5), "#FCE1EE"),
                           (star(80, 52, 26, 11), "#FFD23F")]),
    "spotlight": ("#4A4E69", [(polygon([(60, 58), (100, 58), (130, 140), (30, 140)]), "#FFF3B0"),
                              (round_rect(80, 44, 26, 20, 8), "#22223B"), (circle(80, 58, 12), "#FFD23F")]),
    "producer": ("#5E60CE", [(round_rect(80, 118, 58, 10, 4), WOOD), (circle(80, 58, 20), SKIN),
                             (round_rect(80, 96, 30, 16, 10), INK)]),
    "treadmill": ("#48BFE3", [(segment(30, 112, 130, 98, 16), DARK), (segment(112, 100, 118, 50, 8), DARK),
                              (segment(100, 50, 128, 50, 8), DARK), (circle(36, 112, 9), STEEL),
                              (circle(124, 98, 9), STEEL)]),
    "barbell": ("#F28482", [(segment(30, 80, 130, 80, 8), STEEL), (round_rect(42, 80, 9, 28, 4), DARK),
                            (round_rect(118, 80, 9, 28, 4), DARK), (round_rect(26, 80, 6, 18, 3), DARK),
                            (round_rect(134, 80, 6, 18, 3), DARK)]),
    "bench": ("#90BE6D", [(round_rect(80, 92, 50, 10, 5), DARK), (segment(50, 100, 50, 128, 8), STEEL),
                          (segment(110, 100, 110, 128, 8), STEEL), (segment(36, 56, 124, 56, 6), STEEL),
                          (round_rect(36, 56, 6, 16, 3), DARK), (round_rect(124, 56, 6, 16, 3), DARK)]),
    "stove": ("#F9844A", [(round_rect(80, 96, 46, 38, 6), WHITE), (round_rect(80, 104, 30, 18, 3), DARK),
                          (circle(62, 68, 8), DARK), (circle(98, 68, 8), DARK), (round_rect(80, 46, 30, 8, 4), STEEL)]),
    "fridge": ("#4CC9F0", [(round_rect(80, 82, 34, 56, 8), WHITE), (segment(46, 66, 114, 66, 3), STEEL),
                           (segment(56, 44, 56, 58, 5), STEEL), (segment(56, 78, 56, 100, 5), STEEL)]),
    "kitchen_table": ("#F9C74F", [(round_rect(80, 74, 56, 9, 4), WOOD), (segment(40, 80, 40, 126, 8), WOOD),
                                  (segment(120, 80, 120, 126, 8), WOOD), (circle(64, 60, 9), WHITE),
                                  (circle(96, 60, 9), WHITE)]),
    "bed": ("#B8C0FF", [(round_rect(80, 100, 56, 16, 5), WOOD), (round_rect(86, 86, 48, 12, 5), WHITE),
                        (round_rect(44, 80, 12, 8, 4), "#FFC8DD"), (segment(26, 64, 26, 122, 8), WOOD),
                        (segment(134, 90, 134, 122, 8), WOOD)]),
    "wardrobe": ("#CDB4DB", [(round_rect(80, 82, 40, 54, 6), WOOD), (segment(80, 32, 80, 132, 3), "#8B5E3C"),
                             (circle(72, 82, 4), "#FFD23F"), (circle(88, 82, 4), "#FFD23F")]),
    "dance_carpet": ("#9B5DE5", [(round_rect(80, 84, 54, 54, 6), DARK),
                                 (polygon([(80, 40), (92, 56), (68, 56)]), "#F15BB5"),
                                 (polygon([(80, 128), (92, 112), (68, 112)]), "#00BBF9"),
                                 (polygon([(36, 84), (52, 72), (52, 96)]), "#FEE440"),
                                 (polygon([(124, 84), (108, 72), (108, 96)]), "#00F5D4")]),
    "mirror": ("#00BBF9", [(round_rect(80, 76, 36, 50, 18), "#E0FBFC"), (ring(80, 76, 38, 6), WOOD),
                           (segment(66, 62, 82, 46, 5), WHITE), (segment(80, 126, 80, 140, 8), WOOD)]),
    "interview_table": ("#43AA8B", [(round_rect(80, 98, 58, 10, 4), WOOD), (round_rect(80, 120, 46, 14, 3), WOOD),
                                    (circle(58, 60, 14), SKIN), (circle(102, 60, 14), SKIN),
                                    (round_rect(58, 84, 16, 10, 6), INK), (round_rect(102, 84, 16, 10, 6), INK)]),
    "microphone": ("#F94144", [(round_rect(80, 54, 16, 26, 16), DARK), (ring(80, 64, 26, 6), STEEL),
                               (segment(80, 90, 80, 124, 6), STEEL), (segment(62, 126, 98, 126, 6), STEEL)]),
}


def icon(tile, shapes):
    pic = Picture(SIZE, SIZE)
    pic.draw(round_rect(80, 82, 76, 74, 26), rgb("#000000", 0.2))
    pic.draw(round_rect(80, 80, 76, 74, 26), rgb(tile))
    for shape, color in shapes:
        pic.draw(shape, rgb(color))
    return pic


def main():
    check = "--check" in sys.argv[1:]
    stale = 0
    for eid, (tile, shapes) in EQUIPMENT.items():
        path = ROOT / (eid + ".png")
        data = icon(tile, shapes).png()
        if check:
            if not path.exists() or path.read_bytes() != data:
                print(f"{path}: out of date; run tools/make_icons.py", file=sys.stderr)
                stale += 1
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if check:
        try:
            rows = json.loads(TABLE.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            print(f"{TABLE}: {e}", file=sys.stderr)
            return 1
        for row in rows if isinstance(rows, list) else []:
            if isinstance(row, dict) and row.get("id") not in EQUIPMENT:
                print(f"{TABLE}: equipment \"{row.get('id')}\" has no icon; draw one in tools/make_icons.py",
                      file=sys.stderr)
                stale += 1
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
