#!/usr/bin/env python3
"""Draws the interface's pictures into data/Sprites/UI/*.png (standard library only).

Every picture is drawn from shapes with soft edges (signed distances). Panels and buttons that stretch
get a border file beside them, UI/<Name>.json = {"border": [left, bottom, right, top]} in pixels: the
renderer keeps those edges at their size and stretches the middle, so corners stay round at any size.

  tools/make_sprites.py          writes every picture
  tools/make_sprites.py --check  exits 1 when a committed picture differs from what the script draws
"""
import json
import math
import pathlib
import struct
import sys
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "Sprites" / "UI"
CHECK = "--check" in sys.argv[1:]
STALE = []  # with --check: the files that differ from what is drawn


def hexrgba(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied, y down

    def paint(self, dist, color, box=None):
        """Lays a shape over the picture. dist(x, y) is the signed distance in pixels (negative inside);
        color is a tuple or a function of (x, y)."""
        x0, y0, x1, y1 = box or getattr(dist, "box", None) or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                cx, cy = x + 0.5, y + 0.5
                cover = min(1.0, max(0.0, 0.5 - dist(cx, cy)))
                if cover <= 0.0:
                    continue
                r, g, b, a = color(cx, cy) if callable(color) else color
                a *= cover
                p = self.px[y * self.w + x]
                k = 1.0 - a
                p[0] = r * a + p[0] * k
                p[1] = g * a + p[1] * k
                p[2] = b * a + p[2] * k
                p[3] = a + p[3] * k

    def save(self, name, border=None):
        OUT.mkdir(parents=True, exist_ok=True)
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                # Straight alpha in the file; transparent pixels keep black.
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                rows += bytes(int(round(min(1.0, max(0.0, v)) * 255)) for v in (r, g, b, a))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        picture, sidecar = OUT / f"{name}.png", OUT / f"{name}.json"
        border_text = json.dumps({"border": list(border)}) + "\n" if border else None
        if CHECK:
            if not picture.exists() or picture.read_bytes() != png:
                STALE.append(picture)
            if (sidecar.read_text() if sidecar.exists() else None) != border_text:
                STALE.append(sidecar)
            return
        picture.write_bytes(png)
        if border_text:
            sidecar.write_text(border_text)
        elif sidecar.exists():
            sidecar.unlink()


# Signed distances, each with the box outside which it paints nothing (so painting skips the rest).
class Shape:
    def __init__(self, dist, box=None):
        self.dist, self.box = dist, box

    def __call__(self, x, y):
        return self.dist(x, y)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))


def rounded_box(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return Shape(d, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return Shape(d, (min(ax, bx) - r - 1, min(ay, by) - r - 1, max(ax, bx) + r + 1, max(ay, by) + r + 1))


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(d, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))


def ring(cx, cy, r, width):
    reach = r + width / 2 + 1
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                 (cx - reach, cy - reach, cx + reach, cy + reach))


def union(*ds):
    boxes = [d.box for d in ds]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return Shape(lambda x, y: min(d(x, y) for d in ds), box)


def minus(a, b):
    return Shape(lambda x, y: max(a(x, y), -b(x, y)), a.box)


def grow(shape, by):
    """The shape made `by` pixels fatter all round (an outline under it)."""
    x0, y0, x1, y1 = shape.box
    return Shape(lambda x, y: shape(x, y) - by, (x0 - by, y0 - by, x1 + by, y1 + by))


def soft(shape, blur):
    """The shape with an edge `blur` times as wide (a shadow)."""
    x0, y0, x1, y1 = shape.box
    reach = blur / 2 + 1
    return Shape(lambda x, y: shape(x, y) / blur, (x0 - reach, y0 - reach, x1 + reach, y1 + reach))


def below(shape, y0):
    """The part of the shape under the line y = y0 (y down)."""
    return Shape(lambda x, y: shape(x, y) if y > y0 else 1.0, shape.box)


def vertical(top, bottom, y0, y1):
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return c


def shade(color, f):
    return (color[0] * f, color[1] * f, color[2] * f, color[3])


# Stretching pictures.
def panel(name, size, radius, top, bottom, edge=None, edge_width=0, shadow=0, border=None, square_top=False):
    w, h = size
    p = Picture(w, h)
    # A bar along the screen's top edge keeps square upper corners, past the picture's edge.
    y0 = -radius - 2 if square_top else 2
    if shadow:
        p.paint(soft(rounded_box(2, y0 + 2, w - 2, h, radius), 3), (0, 0, 0, 0.18))
    body = rounded_box(0 if square_top else 2, y0, w if square_top else w - 2, h - 2 - shadow, radius)
    if edge:
        p.paint(body, edge)
        body = rounded_box(2 + edge_width, y0 + edge_width, w - 2 - edge_width, h - 2 - shadow - edge_width,
                           radius - edge_width)
    p.paint(body, vertical(top, bottom, 0, h))
    p.save(name, border or (radius + 8,) * 4)


def button(name, base):
    w, h, r, lip = 128, 128, 40, 12
    p = Picture(w, h)
    p.paint(rounded_box(2, 2 + lip, w - 2, h - 2, r), shade(base, 0.62))                     # the lip below
    p.paint(rounded_box(2, 2, w - 2, h - 2 - lip, r), vertical(shade(base, 1.12), base, 0, h - lip))
    # A soft shine across the upper half.
    p.paint(rounded_box(12, 8, w - 12, (h - lip) * 0.45, r - 14), (1, 1, 1, 0.18))
    p.save(name, (r + 6, r + lip + 6, r + 6, r + 6))


# Icons.
def coin():
    p = Picture(128, 128)
    p.paint(circle(64, 68, 58), hexrgba("#C98A10"))
    p.paint(circle(64, 62, 58), vertical(hexrgba("#FFE07A"), hexrgba("#F2B632"), 4, 120))
    p.paint(ring(64, 62, 44, 6), hexrgba("#D99A1C"))
    # A star stamped in the middle.
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 28 if i % 2 == 0 else 12
        pts.append((64 + r * math.cos(a), 63 + r * math.sin(a)))
    p.paint(polygon(pts), hexrgba("#D08A12"))
    p.save("Coin")


def audience():
    p = Picture(128, 128)
    back = hexrgba("#B57BFF")
    front = hexrgba("#FF5C8A")
    p.paint(circle(86, 40, 18), back)
    p.paint(rounded_box(56, 62, 116, 118, 28), back)
    p.paint(union(circle(48, 48, 22), rounded_box(10, 76, 86, 124, 32)), (1, 1, 1, 1))
    p.paint(circle(48, 48, 18), front)
    p.paint(rounded_box(14, 78, 82, 122, 28), front)
    p.save("Audience")


def star(name="Star", color="#FFC93C"):
    p = Picture(128, 128)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 58 if i % 2 == 0 else 25
        pts.append((64 + r * math.cos(a), 68 + r * math.sin(a)))
    p.paint(grow(polygon(pts), 3), hexrgba("#C7861A"))
    p.paint(polygon(pts), vertical(hexrgba("#FFE48A"), hexrgba(color), 10, 120))
    p.save(name)


def clock():
    p = Picture(128, 128)
    p.paint(circle(64, 64, 58), hexrgba("#5B7CFA"))
    p.paint(circle(64, 64, 47), (1, 1, 1, 1))
    p.paint(segment(64, 64, 64, 32, 5), hexrgba("#3B2F4A"))
    p.paint(segment(64, 64, 86, 72, 5), hexrgba("#3B2F4A"))
    p.paint(circle(64, 64, 7), hexrgba("#FF5C8A"))
    p.save("Clock")


def note():
    p = Picture(128, 128)
    c = hexrgba("#FF5C8A")
    p.paint(circle(40, 96, 20), c)
    p.paint(circle(96, 84, 20), c)
    p.paint(segment(56, 96, 56, 26, 6), c)
    p.paint(segment(112, 84, 112, 14, 6), c)
    p.paint(polygon([(50, 20), (118, 6), (118, 30), (50, 44)]), c)
    p.save("Note")


def lock():
    p = Picture(128, 128)
    p.paint(ring(64, 48, 26, 12), hexrgba("#9AA3B5"))
    p.paint(rounded_box(22, 52, 106, 122, 16), vertical(hexrgba("#FFD45C"), hexrgba("#F2A422"), 52, 122))
    p.paint(union(circle(64, 80, 10), segment(64, 82, 64, 104, 5)), hexrgba("#8A5A10"))
    p.save("Lock")


def close():
    p = Picture(128, 128)
    p.paint(circle(64, 68, 58), hexrgba("#B22E45"))
    p.paint(circle(64, 62, 58), vertical(hexrgba("#FF7A8C"), hexrgba("#F0435E"), 4, 120))
    p.paint(union(segment(44, 42, 84, 82, 8), segment(84, 42, 44, 82, 8)), (1, 1, 1, 1))
    p.save("Close")


def gear():
    p = Picture(128, 128)
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(segment(64 + 36 * math.cos(a), 64 + 36 * math.sin(a), 64 + 50 * math.cos(a),
                             64 + 50 * math.sin(a), 10))
    body = union(circle(64, 64, 40), *teeth)
    p.paint(grow(body, 4), hexrgba("#4A2F8A"))
    p.paint(body, vertical(hexrgba("#FFFFFF"), hexrgba("#DCCFF5"), 10, 118))
    p.paint(circle(64, 64, 16), hexrgba("#6A3FD0"))
    p.save("Gear")


def mark(name, color, draw):
    p = Picture(64, 64)
    p.paint(circle(32, 32, 30), (1, 1, 1, 1))
    p.paint(circle(32, 32, 26), hexrgba(color))
    draw(p)
    p.save(name)


def circle_back():
    p = Picture(128, 128)
    # The track sits under the fill's ring (the fill is drawn at 76 of this picture's 90 units).
    p.paint(circle(64, 64, 62), (0.16, 0.12, 0.24, 0.7))
    p.paint(ring(64, 64, 44.5, 19), (1, 1, 1, 0.22))
    p.paint(circle(64, 64, 30), (1, 1, 1, 0.9))
    p.save("CircleBack")


def circle_fill():
    p = Picture(128, 128)
    p.paint(ring(64, 64, 52.5, 22), vertical(hexrgba("#8CF07A"), hexrgba("#2FBF71"), 0, 128))
    p.save("CircleFill")


def hand():
    # A pointing hand, finger up, its tip near the top left (the scene's pivot sits on the tip).
    p = Picture(128, 128)
    skin, edge = hexrgba("#FFD9B8"), hexrgba("#8A5A3C")
    shape = union(segment(30, 14, 30, 70, 12), rounded_box(16, 56, 96, 124, 24), segment(52, 58, 52, 80, 11),
                  segment(72, 62, 72, 84, 11), segment(90, 68, 90, 90, 10), segment(20, 86, 14, 66, 9))
    p.paint(grow(shape, 4), edge)
    p.paint(shape, skin)
    p.paint(rounded_box(22, 6, 38, 20, 6), (1, 1, 1, 0.55))
    p.save("Hand")


def concert():
    # A stage microphone under a spotlight: the "show" emoji.
    p = Picture(128, 128)
    p.paint(polygon([(64, 4), (112, 124), (16, 124)]), (1.0, 0.95, 0.6, 0.35))
    p.paint(segment(64, 60, 64, 112, 7), hexrgba("#3B2F4A"))
    p.paint(rounded_box(44, 110, 84, 122, 6), hexrgba("#3B2F4A"))
    p.paint(rounded_box(46, 16, 82, 66, 18), hexrgba("#5B4A78"))
    p.paint(rounded_box(50, 20, 78, 62, 14), vertical(hexrgba("#C9C2D6"), hexrgba("#8E86A0"), 20, 62))
    for y in (30, 40, 50):
        p.paint(segment(54, y, 74, y, 1.5), hexrgba("#5B4A78", 0.7))
    p.save("Concert")


def guide():
    # The studio's producer who walks the player through the first day: head and shoulders.
    p = Picture(256, 360)
    jacket, shirt = hexrgba("#7A5CC8"), hexrgba("#FFFFFF")
    skin, hair, ink = hexrgba("#F7D6BF"), hexrgba("#3B2F4A"), hexrgba("#3B2F4A")
    p.paint(rounded_box(20, 200, 236, 372, 90), jacket)
    p.paint(polygon([(100, 200), (156, 200), (128, 290)]), shirt)
    p.paint(polygon([(116, 226), (140, 226), (134, 300), (122, 300)]), hexrgba("#FF5C8A"))
    p.paint(rounded_box(108, 170, 148, 215, 14), skin)
    p.paint(circle(128, 118, 78), hair)
    p.paint(rounded_box(64, 70, 192, 196, 58), skin)
    p.paint(rounded_box(58, 40, 198, 100, 40), hair)
    p.paint(circle(100, 132, 9), ink)
    p.paint(circle(156, 132, 9), ink)
    p.paint(circle(103, 129, 3), (1, 1, 1, 1))
    p.paint(circle(159, 129, 3), (1, 1, 1, 1))
    p.paint(circle(84, 160, 12), hexrgba("#FF9AA8", 0.6))
    p.paint(circle(172, 160, 12), hexrgba("#FF9AA8", 0.6))
    # A smile: the lower half of a ring.
    smile = ring(128, 150, 24, 6)
    p.paint(below(smile, 156), ink)
    p.save("Guide")


# Emoji over the people's heads: each with a white outline, so it reads over any floor.
OUTLINE = (1, 1, 1, 1)


def emoji_happy():
    p = Picture(128, 128)
    p.paint(circle(64, 64, 60), OUTLINE)
    p.paint(circle(64, 64, 54), hexrgba("#E0A21A"))
    p.paint(circle(64, 62, 51), vertical(hexrgba("#FFE27A"), hexrgba("#FFC43A"), 12, 116))
    ink = hexrgba("#4A3426")
    p.paint(rounded_box(40, 38, 52, 60, 6), ink)
    p.paint(rounded_box(76, 38, 88, 60, 6), ink)
    p.paint(circle(28, 74, 9), hexrgba("#FF7A9A", 0.6))
    p.paint(circle(100, 74, 9), hexrgba("#FF7A9A", 0.6))
    # A wide smile: the lower half of a ring.
    p.paint(below(ring(64, 64, 28, 8), 70), ink)
    p.save("EmojiHappy")


def heart_shape(cx, cy, r):
    return union(circle(cx - r * 0.5, cy, r * 0.56), circle(cx + r * 0.5, cy, r * 0.56),
                 polygon([(cx - r * 1.02, cy + r * 0.18), (cx + r * 1.02, cy + r * 0.18), (cx, cy + r * 1.2)]))


def emoji_heart():
    p = Picture(128, 128)
    p.paint(grow(heart_shape(64, 48, 48), 6), OUTLINE)
    p.paint(heart_shape(64, 48, 48), vertical(hexrgba("#FF6F8E"), hexrgba("#E8294F"), 20, 110))
    p.paint(circle(42, 40, 9), (1, 1, 1, 0.55))
    p.save("EmojiHeart")


def emoji_note():
    p = Picture(128, 128)
    c = hexrgba("#8A5CF0")
    shapes = [circle(40, 96, 18), circle(94, 84, 18), segment(54, 96, 54, 28, 6), segment(108, 84, 108, 16, 6),
              polygon([(48, 22), (114, 8), (114, 32), (48, 46)])]
    p.paint(grow(union(*shapes), 6), OUTLINE)
    for sh in shapes:
        p.paint(sh, c)
    p.paint(circle(34, 90, 5), (1, 1, 1, 0.5))
    p.save("EmojiNote")


def emoji_sweat():
    p = Picture(128, 128)
    # A face that worked hard, with a drop of sweat on its brow.
    p.paint(circle(58, 68, 56), OUTLINE)
    p.paint(circle(58, 68, 50), hexrgba("#E0A21A"))
    p.paint(circle(58, 66, 47), vertical(hexrgba("#FFE27A"), hexrgba("#FFC43A"), 20, 116))
    ink = hexrgba("#4A3426")
    # Eyes shut tight (upturned arcs) and a small smile: tired but glad.
    p.paint(Shape(lambda x, y: ring(40, 62, 9, 5)(x, y) if y < 62 else 1.0, (28, 50, 52, 64)), ink)
    p.paint(Shape(lambda x, y: ring(76, 62, 9, 5)(x, y) if y < 62 else 1.0, (64, 50, 88, 64)), ink)
    p.paint(below(ring(58, 78, 14, 6), 82), ink)
    drop = union(circle(104, 52, 16), polygon([(90, 46), (118, 46), (104, 14)]))
    p.paint(grow(drop, 5), OUTLINE)
    p.paint(drop, vertical(hexrgba("#9FE0FF"), hexrgba("#3AA0F0"), 14, 68))
    p.paint(circle(99, 54, 5), (1, 1, 1, 0.7))
    p.save("EmojiSweat")


def emoji_star():
    p = Picture(128, 128)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 56 if i % 2 == 0 else 25
        pts.append((64 + r * math.cos(a), 68 + r * math.sin(a)))
    p.paint(grow(polygon(pts), 7), OUTLINE)
    p.paint(grow(polygon(pts), 2), hexrgba("#D98A10"))
    p.paint(polygon(pts), vertical(hexrgba("#FFF0A0"), hexrgba("#FFB820"), 12, 120))
    # Sparkles about it: a big moment.
    for cx, cy, r in ((20, 20, 9), (110, 104, 7)):
        sparkle = polygon([(cx, cy - r), (cx + r * 0.3, cy - r * 0.3), (cx + r, cy), (cx + r * 0.3, cy + r * 0.3),
                           (cx, cy + r), (cx - r * 0.3, cy + r * 0.3), (cx - r, cy), (cx - r * 0.3, cy - r * 0.3)])
        p.paint(grow(sparkle, 3), OUTLINE)
        p.paint(sparkle, hexrgba("#FFC93C"))
    p.save("EmojiStar")


def bubble():
    w, h, r = 160, 160, 44
    p = Picture(w, h)
    p.paint(soft(rounded_box(2, 6, w - 2, h - 2, r), 3), (0, 0, 0, 0.15))
    p.paint(rounded_box(2, 2, w - 2, h - 6, r), hexrgba("#5B4A78"))
    p.paint(rounded_box(6, 6, w - 6, h - 10, r - 4), (1, 1, 1, 1))
    p.save("Bubble", (r + 8, r + 12, r + 8, r + 8))


def main():
    panel("TopPanel", (128, 128), 40, hexrgba("#8A5CF0"), hexrgba("#6A3FD0"), shadow=8, border=(48, 56, 48, 4),
          square_top=True)
    panel("Pill", (128, 128), 52, (1, 1, 1, 0.94), hexrgba("#F1EAFB", 0.94), edge=hexrgba("#5B4A78", 0.35),
          edge_width=3, border=(60, 60, 60, 60))
    panel("Window", (160, 160), 48, hexrgba("#FFFFFF"), hexrgba("#F3ECFF"), edge=hexrgba("#5B4A78"),
          edge_width=5, shadow=6, border=(60, 62, 60, 60))
    panel("Panel", (128, 128), 32, hexrgba("#F6F0FF"), hexrgba("#EADFFC"), edge=hexrgba("#D6C6F2"),
          edge_width=3, border=(40, 40, 40, 40))
    panel("ListBack", (128, 128), 32, hexrgba("#E2D6F7"), hexrgba("#D4C4F0"), border=(40, 40, 40, 40))
    panel("Entry", (128, 128), 30, hexrgba("#FFFFFF"), hexrgba("#F1EBF9"), edge=hexrgba("#B9A8D6"),
          edge_width=4, shadow=4, border=(38, 40, 38, 38))
    button("ButtonGreen", hexrgba("#34C26A"))
    button("ButtonBlue", hexrgba("#4A86F0"))
    button("ButtonRed", hexrgba("#F0506A"))
    button("ButtonOrange", hexrgba("#FF9A2E"))
    coin()
    audience()
    star()
    clock()
    note()
    lock()
    close()
    gear()
    mark("MarkBuy", "#34C26A", lambda p: p.paint(union(segment(32, 18, 32, 46, 5), segment(18, 32, 46, 32, 5)), (1, 1, 1, 1)))
    mark("MarkUpgrade", "#4A86F0", lambda p: p.paint(
        union(polygon([(32, 12), (50, 32), (14, 32)]), segment(32, 30, 32, 50, 6)), (1, 1, 1, 1)))
    circle_back()
    circle_fill()
    hand()
    bubble()
    concert()
    guide()
    emoji_happy()
    emoji_heart()
    emoji_note()
    emoji_sweat()
    emoji_star()
    if STALE:
        for path in STALE:
            print(f"{path}: out of date; run tools/make_sprites.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
