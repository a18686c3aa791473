"""Building blocks of the interface pieces of the studio scene: rectangles, pictures, labels, objects."""

INK = "#3B2F4A"        # text on light panels
PAPER = "#FFFFFF"      # text on coloured buttons


def rect(size, at=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(at)}


def stretch():
    return rect((0, 0), anchor=(0, 0), anchor_max=(1, 1))


def image(sprite="", color=None, hit=True, **extra):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    if not hit:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(size, color=INK, align="MiddleCenter", value=""):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def obj(oid, name, components, children=(), active=True):
    o = {"id": oid, "name": name, "components": list(components)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o
