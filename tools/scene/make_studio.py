#!/usr/bin/env python3
"""Builds data/Scenes/Studio.json from the studio's pieces.

Each piece is a module beside this file:
  studio_world.py         the building, rooms, equipment, people, street, day plans, camera (ids 1-9999)
  studio_ui.py            the interface canvas: panels, windows, labels, sounds (ids 10000-19999)
  studio_ads_ui.py        booster window, boosters, the house-advert panel (ids 20000-24999)
  studio_tutorial_ui.py   tutorial panel, bubble, hand, pointers, backdrops, continue (ids 25000-29999)

studio_world.objects() and studio_ui.objects() return lists of top-level scene objects; the canvas is the
object named "Canvas" among studio_ui's. The other two give canvas_children(), appended to the canvas in the
order above, so the tutorial is drawn over everything and catches taps first. Any piece may also give
templates() (the person, the indicator, a list entry): named objects without ids, built by code at run time.
And a piece may give links(): {"@Path#Component": {"Field": value}}, fields it sets on a component of another
piece that shows things in its objects (the day schedule writing into the interface's labels). A field the
owning piece already sets to another value stops the build.

  make_studio.py           writes the scene
  make_studio.py --check   exits 1 when the committed scene differs from what the pieces build
"""
import importlib
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
SCENE = HERE.parent.parent / "data" / "Scenes" / "Studio.json"
sys.path.insert(0, str(HERE))


def optional(name):
    try:
        return importlib.import_module(name)
    except ModuleNotFoundError as e:
        if e.name != name:
            raise
        return None


def collect_ids(obj, seen, where):
    oid = obj.get("id")
    if oid in seen:
        raise SystemExit(f"make_studio: id {oid} used by both {seen[oid]} and {where}/{obj.get('name')}")
    seen[oid] = f"{where}/{obj.get('name')}"
    for child in obj.get("children", []):
        collect_ids(child, seen, f"{where}/{obj.get('name')}")


def find_object(objects, path):
    names = path.lstrip("@").split("/")
    found = None
    for name in names:
        found = next((o for o in objects if o.get("name") == name), None)
        if found is None:
            return None
        objects = found.get("children", [])
    return found


def apply_links(objects, links, piece):
    for target, fields in links.items():
        path, _, kind = target.partition("#")
        obj = find_object(objects, path)
        comp = next((c for c in (obj or {}).get("components", []) if c.get("type") == kind), None)
        if comp is None:
            raise SystemExit(f"make_studio: {piece} links to {target}, which no piece builds")
        for field, value in fields.items():
            if field in comp and comp[field] != value:
                raise SystemExit(f"make_studio: {piece} sets {target}.{field} to {value!r}, "
                                 f"but it is already {comp[field]!r}")
            comp[field] = value


def build():
    objects = list(optional("studio_world").objects())
    ui = optional("studio_ui")
    if ui:
        ui_objects = list(ui.objects())
        canvas = next((o for o in ui_objects if o.get("name") == "Canvas"), None)
        for name in ("studio_ads_ui", "studio_tutorial_ui"):
            piece = optional(name)
            if piece and canvas is not None:
                canvas.setdefault("children", []).extend(piece.canvas_children())
        objects += ui_objects
    templates = []
    for name in ("studio_world", "studio_ui", "studio_ads_ui", "studio_tutorial_ui"):
        piece = optional(name)
        if piece and hasattr(piece, "templates"):
            templates += piece.templates()
    names = [t.get("name") for t in templates]
    for dup in sorted({n for n in names if names.count(n) > 1}):
        raise SystemExit(f"make_studio: two templates are named {dup}")
    for name in ("studio_world", "studio_ui", "studio_ads_ui", "studio_tutorial_ui"):
        piece = optional(name)
        if piece and hasattr(piece, "links"):
            apply_links(objects, piece.links(), name)
    seen = {}
    for obj in objects:
        collect_ids(obj, seen, "")
    scene = {"objects": objects}
    if templates:
        scene["templates"] = templates
    return json.dumps(scene, indent=2, ensure_ascii=False) + "\n"


def main():
    text = build()
    if "--check" in sys.argv[1:]:
        if not SCENE.exists() or SCENE.read_text(encoding="utf-8") != text:
            print(f"{SCENE}: out of date; run tools/scene/make_studio.py", file=sys.stderr)
            return 1
        return 0
    SCENE.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
