"""The studio's world: the building with its six rooms and their equipment, the street, the doors, the
waiting line, the producer, the people, the day plans and the camera (ids 1-9999).

Ids are save keys for equipment ("Purchased_<id>_<Id>"): an id once given never changes. Each block of the
building takes ids from its own range, handed out in the order the code below builds them, so new objects
go at the end of their block. Equipment ids are written out by hand.

The ground plan, seen from the camera (which looks north, towards +z, from the south):

        x = -11          -4            3
    z = 11 +-------------+-------------+
           |  Casting    |    Gym      |     street and entrance on the west, beyond x = -11
     3.7   +-----  -----+-----  ------+
           |  Interview  |  Dance room |
    -3.7   +-----  -----+-----  ------+
           |  Kitchen    |  Bedroom    |
    -11    +-------------+-------------+

Paths other pieces point at (keep them when moving things):
  @Studio                                 the game's controllers (wallet, tables, rooms, equipment, people, day)
  @Studio/Rooms/<Casting|Interview|Bedroom|Gym|Kitchen|DanceRoom>        each Room; /Tap its RoomTriger
  @Studio/Rooms/Casting/Equipment/Spotlight        the light equipment the tutorial sells first
  @Studio/Rooms/Casting/Equipment/Podium           the casting podium
  @Studio/Rooms/Casting/Equipment/Producer         the producer (its Animator has the "Idle" parameter)
  @Studio/Rooms/Gym/Equipment/Treadmill1, /Barbell1, /Bench1   the three gym pieces bought from the start
  @TutorPeople/Tutor1, /Tutor2, /Tutor3    the tutorial's members (hidden until the tutorial shows them)
  @CameraPoints/Start, /Producer, /Gym     where the camera stands for the start view, the producer, the gym
  @MainCamera                              the main camera with its TouchCamera
  @Show/Place<1-12>                        where the team stands during the concert's show
"""

import math
# Palette: cheerful, readable from above.
FLOOR = {
    "Casting": "#F6D3E4", "Interview": "#D6E6F7", "Bedroom": "#E4D8F5",
    "Gym": "#D4EFD9", "Kitchen": "#FBE6C8", "DanceRoom": "#FFF3B8",
}
WALL = "#FAF7F2"
WALL_TRIM = "#C9B8A8"
WOOD = "#B9835A"
METAL = "#7D8791"
DARK = "#3B3F47"
STREET = "#9AA1A8"
GRASS = "#9ED38A"

WALL_HIGH = 2.6   # far (north) walls: they frame the rooms without hiding anything
WALL_SIDE = 1.8   # walls running towards the camera
WALL_LOW = 0.7    # walls facing the camera: low, so the room behind them stays in view
WALL_THICK = 0.2
DOOR = 1.8        # width of a doorway between rooms

WEST, MID, EAST = -11.0, -4.0, 3.0
NORTH, ROW_N, ROW_S, SOUTH = 11.0, 3.7, -3.7, -11.0

# name, TypeRoom, x range, z range.
ROOMS = [
    ("Casting", "casting", (WEST, MID), (ROW_N, NORTH)),
    ("Interview", "interview", (WEST, MID), (ROW_S, ROW_N)),
    ("Bedroom", "bedroom", (MID, EAST), (SOUTH, ROW_S)),
    ("Gym", "gym", (MID, EAST), (ROW_N, NORTH)),
    ("Kitchen", "kithcen", (WEST, MID), (SOUTH, ROW_S)),
    ("DanceRoom", "danceRoom", (MID, EAST), (ROW_S, ROW_N)),
]
ROOM_IDS = {"Casting": 100, "Interview": 200, "Bedroom": 300, "Gym": 400, "Kitchen": 500, "DanceRoom": 600}

# Camera: orthographic, looking north and down; the view centres the ground point a glide aims at.
CAMERA_PITCH = 50.0
CAMERA_HEIGHT = 33.0
CAMERA_BACK = 27.69       # CAMERA_HEIGHT / tan(CAMERA_PITCH): from the camera's foot to the point it centres
START_VIEW = (-4.0, 0.0)  # the whole studio


class Ids:
    """Hands out the ids of one block in build order."""

    def __init__(self, first, last):
        self.next, self.last = first, last

    def __call__(self):
        if self.next > self.last:
            raise SystemExit(f"studio_world: id block ending at {self.last} is full")
        self.next += 1
        return self.next - 1


def muted(color, towards=(0x8E, 0x8A, 0xA0), share=0.45):
    """The colour pulled towards a quiet grey: a locked room keeps a hint of its own colour."""
    rgb = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(c * (1 - share) + t * share):02X}" for c, t in zip(rgb, towards))


def vec(v):
    return [round(float(x), 3) for x in v]


def shape(kind, size, color, center=(0, 0, 0), shadow=True):
    c = {"type": "Shape", "kind": kind, "size": vec(size), "color": color}
    if any(center):
        c["center"] = vec(center)
    if not shadow:
        c["castShadow"] = False
    return c


def obj(oid, name, position=None, components=None, children=None, rotation=None, active=None, tag=None):
    o = {"id": oid, "name": name} if oid is not None else {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None:
        o["rotation"] = vec(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def part(ids, name, kind, size, color, at=(0, 0, 0), rotation=None, shadow=True, solid=False):
    """One visible piece of a model, its size in metres, `at` its centre in the model's axes. A `solid` part
    is cut out of the floor people walk on, so nobody walks or stands in it."""
    comps = [shape(kind, size, color, shadow=shadow)]
    if solid:
        comps.append({"type": "NavObstacle", "size": vec(size)})
    return obj(ids() if ids else None, name, at, comps, rotation=rotation)


def wall(ids, name, x0, z0, x1, z1, height, color=WALL):
    """A straight wall from (x0, z0) to (x1, z1) along x or along z; people cannot pass it."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx = abs(x1 - x0) + WALL_THICK if x0 != x1 else WALL_THICK
    sz = abs(z1 - z0) + WALL_THICK if z0 != z1 else WALL_THICK
    size = (sx, height, sz)
    return obj(ids(), name, (cx, height / 2, cz), [shape("box", size, color), {"type": "NavObstacle", "size": vec(size)}])


def wall_with_door(ids, name, x0, z0, x1, z1, height, door_at, width=DOOR):
    """A wall along x or z with one doorway centred at `door_at` (the coordinate along the wall)."""
    along_x = z0 == z1
    a0, a1 = (x0, x1) if along_x else (z0, z1)
    lo, hi = door_at - width / 2, door_at + width / 2
    pieces = []
    for suffix, s, e in (("A", a0, lo), ("B", hi, a1)):
        if e - s <= 0.05:
            continue
        if along_x:
            pieces.append(wall(ids, name + suffix, s, z0, e, z0, height))
        else:
            pieces.append(wall(ids, name + suffix, x0, s, x0, e, height))
    return pieces


# ---- equipment models: the object stands where the worker stands; the parts show what it is ----

def model_treadmill(ids):
    return [
        part(ids, "Belt", "box", (0.8, 0.16, 1.9), DARK, (0, 0.08, 0), solid=True),
        part(ids, "RailL", "box", (0.06, 1.0, 0.06), METAL, (-0.42, 0.6, 0.75), solid=True),
        part(ids, "RailR", "box", (0.06, 1.0, 0.06), METAL, (0.42, 0.6, 0.75), solid=True),
        part(ids, "Console", "box", (0.9, 0.3, 0.12), "#E2574C", (0, 1.15, 0.8)),
    ]


def model_barbell(ids, bar_name="Bar"):
    # The bar lies on the rack; the worker lifts it (the rack's bar hides, the person's shows).
    return [
        part(ids, "RackL", "box", (0.1, 1.2, 0.1), METAL, (-0.8, 0.6, 0.45), solid=True),
        part(ids, "RackR", "box", (0.1, 1.2, 0.1), METAL, (0.8, 0.6, 0.45), solid=True),
        obj(ids(), bar_name, (0, 1.15, 0.45), [], [
            part(ids, "Rod", "cylinder", (0.05, 1.9, 0.05), METAL, rotation=(0, 0, 90)),
            part(ids, "DiscL", "cylinder", (0.45, 0.08, 0.45), DARK, (-0.7, 0, 0), rotation=(0, 0, 90)),
            part(ids, "DiscR", "cylinder", (0.45, 0.08, 0.45), DARK, (0.7, 0, 0), rotation=(0, 0, 90)),
        ]),
        part(ids, "Mat", "box", (1.6, 0.02, 1.4), "#5B6B5F", (0, 0.01, 0.2), shadow=False),
    ]


def model_bench(ids):
    return [
        part(ids, "Pad", "box", (0.45, 0.12, 1.5), "#2F6DB5", (0, 0.5, 0), solid=True),
        part(ids, "Legs", "box", (0.3, 0.44, 1.2), METAL, (0, 0.22, 0), solid=True),
        part(ids, "DumbbellL", "capsule", (0.12, 0.4, 0.12), DARK, (-0.45, 0.12, 0.3), rotation=(90, 0, 0)),
        part(ids, "DumbbellR", "capsule", (0.12, 0.4, 0.12), DARK, (0.45, 0.12, 0.3), rotation=(90, 0, 0)),
    ]


def model_podium(ids):
    return [
        part(ids, "Stage", "cylinder", (2.2, 0.08, 2.2), "#E84A8A", (0, 0.04, 0)),
        part(ids, "Rim", "cylinder", (2.4, 0.06, 2.4), "#F2B632", (0, 0.03, 0), shadow=False),
        part(ids, "Star", "cylinder", (0.6, 0.02, 0.6), "#FFFFFF", (0, 0.09, 0), shadow=False),
    ]


def model_spotlight(ids):
    # A truss with three lamps behind the podium; the worker stands at its control desk.
    return [
        part(ids, "Desk", "box", (0.9, 0.9, 0.5), DARK, (0, 0.45, 0.55), solid=True),
        part(ids, "Faders", "box", (0.7, 0.05, 0.3), "#F2B632", (0, 0.92, 0.55)),
        part(ids, "PoleL", "cylinder", (0.1, 3.0, 0.1), METAL, (-2.6, 1.5, 0.9), solid=True),
        part(ids, "PoleR", "cylinder", (0.1, 3.0, 0.1), METAL, (1.2, 1.5, 0.9), solid=True),
        part(ids, "Truss", "box", (3.9, 0.15, 0.15), METAL, (-0.7, 3.0, 0.9)),
        part(ids, "LampA", "cylinder", (0.35, 0.45, 0.35), "#FFE27A", (-2.0, 2.7, 0.9), rotation=(30, 0, 0)),
        part(ids, "LampB", "cylinder", (0.35, 0.45, 0.35), "#FFE27A", (-0.7, 2.7, 0.9), rotation=(30, 0, 0)),
        part(ids, "LampC", "cylinder", (0.35, 0.45, 0.35), "#FFE27A", (0.6, 2.7, 0.9), rotation=(30, 0, 0)),
    ]


def model_producer_desk(ids):
    return [
        part(ids, "Desk", "box", (1.8, 0.75, 0.8), WOOD, (0, 0.375, 0.9), solid=True),
        part(ids, "Laptop", "box", (0.4, 0.03, 0.3), DARK, (0.3, 0.77, 0.85)),
        part(ids, "Chair", "box", (0.55, 0.5, 0.55), "#5A4A7A", (0, 0.25, 1.7), solid=True),
        part(ids, "Rug", "cylinder", (3.2, 0.01, 3.2), "#D9A7C7", (0, 0.005, 0), shadow=False),
    ]


def model_stove(ids):
    return [
        part(ids, "Counter", "box", (1.6, 0.9, 0.65), WALL, (0, 0.45, 0.55), solid=True),
        part(ids, "Top", "box", (1.64, 0.05, 0.7), "#6C6F74", (0, 0.92, 0.55)),
        part(ids, "HobA", "cylinder", (0.25, 0.02, 0.25), DARK, (-0.3, 0.95, 0.5), shadow=False),
        part(ids, "HobB", "cylinder", (0.25, 0.02, 0.25), DARK, (0.3, 0.95, 0.5), shadow=False),
        part(ids, "Pot", "cylinder", (0.3, 0.25, 0.3), "#E2574C", (-0.3, 1.08, 0.5)),
    ]


def model_fridge(ids):
    return [
        part(ids, "Body", "box", (0.8, 1.9, 0.7), "#EAF4FA", (0, 0.95, 0.6), solid=True),
        part(ids, "Handle", "box", (0.05, 0.5, 0.05), METAL, (0.3, 1.2, 0.23)),
    ]


def model_kitchen_table(ids):
    # The worker sits on the near chair, facing the table.
    return [
        part(ids, "Top", "box", (1.2, 0.06, 0.9), WOOD, (0, 0.75, 0.75), solid=True),
        part(ids, "Leg", "cylinder", (0.12, 0.72, 0.12), WOOD, (0, 0.36, 0.75)),
        part(ids, "ChairNear", "box", (0.45, 0.45, 0.45), "#E98A3D", (0, 0.22, 0.0), solid=True),
        part(ids, "ChairFar", "box", (0.45, 0.45, 0.45), "#E98A3D", (0, 0.22, 1.5), solid=True),
        part(ids, "Plate", "cylinder", (0.28, 0.02, 0.28), "#FFFFFF", (0, 0.79, 0.45), shadow=False),
    ]


def model_bed(ids):
    return [
        part(ids, "Frame", "box", (1.1, 0.35, 2.1), WOOD, (0, 0.175, 0), solid=True),
        part(ids, "Mattress", "box", (1.0, 0.18, 2.0), "#FFFFFF", (0, 0.44, 0)),
        part(ids, "Blanket", "box", (1.04, 0.06, 1.3), "#8C6BD1", (0, 0.55, -0.3)),
        part(ids, "Pillow", "box", (0.7, 0.14, 0.35), "#FCE7F3", (0, 0.6, 0.75)),
        part(ids, "Headboard", "box", (1.1, 0.9, 0.08), WOOD, (0, 0.45, 1.05), solid=True),
    ]


def model_wardrobe(ids):
    return [
        part(ids, "Body", "box", (1.6, 2.0, 0.6), "#A7876B", (0, 1.0, 0.6), solid=True),
        part(ids, "DoorLine", "box", (0.03, 1.8, 0.02), DARK, (0, 1.0, 0.29)),
        part(ids, "Mirror", "box", (0.5, 1.3, 0.02), "#CFE8F3", (-0.45, 1.1, 0.29)),
    ]


def model_dance_carpet(ids):
    pad = 0.5
    arrows = []
    for i, (dx, dz, c) in enumerate(((0, 0.55, "#E84A8A"), (0, -0.55, "#2F6DB5"),
                                     (-0.55, 0, "#38B26B"), (0.55, 0, "#F2B632"))):
        arrows.append(part(ids, "Arrow" + str(i), "box", (pad, 0.02, pad), c, (dx, 0.03, dz), shadow=False))
    return [part(ids, "Carpet", "box", (1.7, 0.03, 1.7), "#2B2B3A", (0, 0.015, 0), shadow=False)] + arrows


def model_mirror(ids):
    return [
        part(ids, "Glass", "box", (2.4, 2.0, 0.06), "#CFE8F3", (0, 1.1, 0.8), solid=True),
        part(ids, "Frame", "box", (2.5, 0.1, 0.1), WOOD, (0, 2.15, 0.8)),
        part(ids, "Barre", "cylinder", (0.06, 2.3, 0.06), WOOD, (0, 1.0, 0.55), rotation=(0, 0, 90)),
    ]


def model_interview_table(ids):
    return [
        part(ids, "Desk", "box", (1.6, 0.75, 0.8), "#4F6D8F", (0, 0.375, 0.8), solid=True),
        part(ids, "Chair", "box", (0.5, 0.45, 0.5), DARK, (0, 0.22, 0.0), solid=True),
        part(ids, "Mug", "cylinder", (0.1, 0.12, 0.1), "#E2574C", (0.4, 0.81, 0.7)),
        part(ids, "InterviewerChair", "box", (0.5, 0.45, 0.5), DARK, (0, 0.22, 1.6), solid=True),
    ]


def model_microphone(ids):
    return [
        part(ids, "Stand", "cylinder", (0.05, 1.5, 0.05), METAL, (0, 0.75, 0.45), solid=True),
        part(ids, "Base", "cylinder", (0.4, 0.04, 0.4), DARK, (0, 0.02, 0.45)),
        part(ids, "Mic", "capsule", (0.12, 0.25, 0.12), DARK, (0, 1.55, 0.4)),
        part(ids, "OnAir", "box", (0.8, 0.3, 0.05), "#E2574C", (0, 2.1, 0.9)),
    ]


# The pose the renderer draws for each state a figure may play: the game's own states (walking, cheering,
# the casting dances, the interview's visitor) and the equipment's. A state left out is drawn standing.
POSES = {
    "An_Answer": "Idle", "An_Bench_Press": "Lift", "An_Char_Bad_Trip": "Sad", "An_Char_Fan_1": "Cheer",
    "An_Char_Idle": "Idle", "An_Char_Sit_Down": "Sit", "An_Char_Visitor_2": "Visitor", "An_Char_Walk_2": "Walk",
    "An_Cheer_Outfit": "Cheer", "An_Cook": "Talk", "An_Dance_Barre": "Dance", "An_Eat": "Talk", "An_Lift": "Lift",
    "An_Run": "Run", "An_Sit_Interview": "Sit", "An_Sleep": "Lie", "An_Talk": "Talk", "An_Work_Desk": "Idle",
    "An_Char_Dance_Sing_1": "Sing",
    **{"An_Char_Dance_" + str(i): "Dance" for i in range(1, 7)},
    **{"An_Dance_" + str(i): "Dance" for i in range(1, 7)},
    **{"An_Char_BDance_" + str(i): "Dance" for i in range(2, 6)},
}


def animator(default_state):
    """A figure's animation controller, with the poses of its states."""
    return {"type": "Animator", "defaultState": default_state, "poses": dict(sorted(POSES.items()))}


def role(kind):
    """What the renderer draws the object as: Figure, Door, Cover, Effect, Barbell or Phone."""
    return {"type": "RenderRole", "role": kind}


def figure(ids, name, at, color, rotation=None, extra=None):
    """A still figure (interviewer, producer): an Animator with a body and a head."""
    comps = [animator("An_Char_Idle")] + (extra or []) + [role("Figure")]
    return obj(ids(), name, at, comps, [
        part(ids, "Body", "capsule", (0.5, 1.2, 0.5), color, (0, 0.6, 0)),
        part(ids, "Head", "sphere", (0.38, 0.38, 0.38), "#F1C7A5", (0, 1.45, 0)),
    ], rotation=rotation)


# ---- rooms ----

def equipment(oid, name, eid, at, room_path, ids, model, rotation=None, kind="Equipment", purchased=False,
              animation="", extra=None, children=None, pose=None):
    """`pose`: (position, rotation) in the piece's axes where the worker is held while working, when that is
    not where it stands (on a belt, on a mattress). Where the piece's solid parts take the spot it works at,
    the worker walks up to ENTER's spot beside them and is moved onto the piece from there."""
    children = list(children or [])
    extra = dict(extra or {})
    if pose:
        children.append(obj(oid + 20, "Pose", pose[0], rotation=pose[1]))  # beside the piece's own id
        extra["PivotAnimation"] = room_path + "/Equipment/" + name + "/Pose"
    if model in ENTER:
        children.append(obj(oid + 30, "Enter", (ENTER[model][0], 0, ENTER[model][1])))
        extra["PivotEnter"] = room_path + "/Equipment/" + name + "/Enter"
    comp = {"type": kind, "Id": eid, "Icon": "Icons/" + eid, "CanUsed": kind == "Equipment" or
            kind == "InterviewEntity", "AnimationName": animation, "SelfRoomController": room_path}
    if purchased:
        comp["Purchased"] = True
    comp.update(extra)
    return obj(oid, name, at, [comp], model(ids) + children, rotation=rotation)


def room(name, type_room, xr, zr):
    base = ROOM_IDS[name]
    ids = Ids(base + 50, base + 99)
    path = "@Studio/Rooms/" + name
    (x0, x1), (z0, z1) = xr, zr
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    local = lambda x, z: (x - cx, 0, z - cz)  # noqa: E731  world to room axes
    room_comp = {"type": "Room", "NameRoom": name, "DescriptionRoom": "", "TypeThisRoom": type_room,
                 "RoomCloseObject": path + "/Cover", "EffectVFX": path + "/RevenueFX"}
    if name == "Gym":
        room_comp["Purchased"] = True
    gear = ROOM_EQUIPMENT[name](path, ids, local)
    children = [
        obj(base + 1, "Floor", (0, 0.01, 0), [shape("box", (sx - 0.05, 0.02, sz - 0.05), FLOOR[name], shadow=False)]),
        # A wrapped present: the room's own colour, a ribbon both ways and a gold lock on top.
        obj(base + 2, "Cover", (0, 0, 0), [role("Cover")], [
            part(None, "Block", "box", (sx - 0.3, 1.4, sz - 0.3), muted(FLOOR[name]), (0, 0.7, 0)),
            part(None, "Ribbon", "box", (sx - 0.26, 0.2, 0.7), "#E84A8A", (0, 1.41, 0)),
            part(None, "Lock", "cylinder", (1.2, 0.2, 1.2), "#F2B632", (0, 1.55, 0)),
            part(None, "RibbonAcross", "box", (0.7, 0.2, sz - 0.26), "#E84A8A", (0, 1.42, 0)),
        ]),
        obj(base + 3, "RevenueFX", (0, 0.05, 0), [dict(shape("cylinder", (1.6, 0.04, 1.6), "#FFD54A", shadow=False),
                                                      visible=False),  # its colour tints the sparks
                                                 {"type": "AutoHide", "seconds": 2.4},  # two bursts, then gone
                                                 role("Effect")],
            active=False),
        obj(base + 4, "Tap", (0, 0, 0), [
            {"type": "RoomTriger", "SelfRoom": path},
            {"type": "TapTarget", "size": vec((sx, 2.5, sz)), "center": [0, 1.25, 0],
             "onTap": path + "/Tap#RoomTriger.TapMe"}]),
        obj(base + 5, "Equipment", (0, 0, 0), None, gear),
    ]
    # Cover children need ids too: give them from the room's block.
    for c in children[1]["children"]:
        c["id"] = ids()
    return obj(base, name, (cx, 0, cz), [room_comp], children)


# Where the producer's listeners stand, in the desk's axes: in front of it and to the west, off the way
# between the doorways into the interview room and the gym, which runs east of the desk.
LISTENERS = ((-0.9, 0, -0.7), (-0.2, 0, -0.85), (-1.2, 0, 0.1), (0.1, 0, -0.3))


def casting_gear(path, ids, local):
    return [
        equipment(110, "Podium", "podium", local(-8.2, 9.0), path, ids, model_podium, kind="PodiumEntity",
                  purchased=True, extra={"CanUsed": False, "ParentRoom": path}),
        equipment(111, "Spotlight", "spotlight", local(-5.6, 9.6), path, ids, model_spotlight,
                  animation="An_Work_Desk", rotation=(0, 0, 0)),
        equipment(112, "Producer", "producer", local(-6.3, 5.6), path, ids, model_producer_desk, kind="Producer",
                  purchased=True, extra={
                      "CanUsed": False, "NoAddedToList": True, "PlaceTimerMax": 30,
                      "ProducerAnimator": path + "/Equipment/Producer/Figure",
                      "AllPivotForListener": [{"Position": path + "/Equipment/Producer/Listen" + str(i)}
                                              for i in range(1, 5)]},
                  children=[figure(ids, "Figure", (0, 0, 1.7), "#2B2B3A", rotation=(0, 180, 0))] + [
                      obj(ids(), "Listen" + str(i + 1), p) for i, p in
                      enumerate(LISTENERS)]),
    ]


def gym_gear(path, ids, local):
    return [
        equipment(410, "Treadmill1", "treadmill", local(-2.8, 9.1), path, ids, model_treadmill, purchased=True,
                  animation="An_Run", pose=ON_BELT),
        equipment(411, "Barbell1", "barbell", local(-0.6, 8.6), path, ids, lambda i: model_barbell(i),
                  purchased=True, animation="An_Lift",
                  extra={"CanGrabbed": True, "ThingMeshRenderer": path + "/Equipment/Barbell1/Bar"}),
        equipment(412, "Bench1", "bench", local(1.6, 8.6), path, ids, model_bench, purchased=True,
                  animation="An_Bench_Press"),
        equipment(413, "Treadmill2", "treadmill", local(-2.8, 5.4), path, ids, model_treadmill, animation="An_Run",
                  pose=ON_BELT),
        equipment(414, "Barbell2", "barbell", local(-0.6, 5.4), path, ids, lambda i: model_barbell(i),
                  animation="An_Lift",
                  extra={"CanGrabbed": True, "ThingMeshRenderer": path + "/Equipment/Barbell2/Bar"}),
    ]


def interview_gear(path, ids, local):
    return [
        equipment(210, "InterviewTable1", "interview_table", local(-9.0, -0.8), path, ids, model_interview_table,
                  kind="InterviewEntity", animation="An_Sit_Interview",
                  extra={"IsSittingPlace": True, "ParentRoom": path,
                         "InterviewerAnimator": path + "/Equipment/InterviewTable1/Interviewer"},
                  children=[figure(ids, "Interviewer", (0, 0, 1.6), "#4F6D8F", rotation=(0, 180, 0))]),
        equipment(211, "InterviewTable2", "interview_table", local(-6.2, -0.8), path, ids, model_interview_table,
                  kind="InterviewEntity", animation="An_Sit_Interview",
                  extra={"IsSittingPlace": True, "ParentRoom": path,
                         "InterviewerAnimator": path + "/Equipment/InterviewTable2/Interviewer"},
                  children=[figure(ids, "Interviewer", (0, 0, 1.6), "#7A4F8F", rotation=(0, 180, 0))]),
        equipment(212, "Microphone", "microphone", local(-7.6, 2.0), path, ids, model_microphone,
                  kind="InterviewEntity", animation="An_Talk", extra={"ParentRoom": path}),
    ]


def dance_gear(path, ids, local):
    return [
        equipment(610, "DanceCarpet1", "dance_carpet", local(-2.5, -0.2), path, ids, model_dance_carpet,
                  extra={"DanceCarpet": True}),
        equipment(611, "DanceCarpet2", "dance_carpet", local(-0.4, -0.2), path, ids, model_dance_carpet,
                  extra={"DanceCarpet": True}),
        equipment(612, "DanceCarpet3", "dance_carpet", local(1.7, -0.2), path, ids, model_dance_carpet,
                  extra={"DanceCarpet": True}),
        equipment(613, "Mirror", "mirror", local(-0.5, 2.2), path, ids, model_mirror, animation="An_Dance_Barre"),
    ]


def kitchen_gear(path, ids, local):
    return [
        equipment(510, "Stove", "stove", local(-9.3, -9.7), path, ids, model_stove, animation="An_Cook"),
        equipment(511, "Fridge", "fridge", local(-7.6, -9.8), path, ids, model_fridge, animation="An_Eat"),
        equipment(512, "KitchenTable1", "kitchen_table", local(-8.8, -6.9), path, ids, model_kitchen_table,
                  animation="An_Char_Sit_Down"),
        equipment(513, "KitchenTable2", "kitchen_table", local(-6.0, -6.9), path, ids, model_kitchen_table,
                  animation="An_Char_Sit_Down"),
    ]


def bedroom_gear(path, ids, local):
    return [
        equipment(310, "Bed1", "bed", local(-2.6, -9.3), path, ids, model_bed, animation="An_Sleep",
                  pose=IN_BED),
        equipment(311, "Bed2", "bed", local(-0.9, -9.3), path, ids, model_bed, animation="An_Sleep",
                  pose=IN_BED),
        equipment(312, "Bed3", "bed", local(0.8, -9.3), path, ids, model_bed, animation="An_Sleep",
                  pose=IN_BED),
        equipment(313, "Wardrobe", "wardrobe", local(1.9, -6.2), path, ids, model_wardrobe, animation="An_Cheer_Outfit",
                  rotation=(0, 90, 0)),
    ]


# Worker holds: up on the treadmill's belt; lying on the mattress, head on the pillow (the figure lies back
# from its hips, so it faces the foot of the bed and sits low enough for its back to meet the mattress).
ON_BELT = ((0, 0.16, 0), None)
IN_BED = ((0, -0.2, 0.1), (0, 180, 0))

# Where a worker walks up to a piece whose solid parts cover its working spot, (x, z) in the piece's axes:
# far enough from the solids that the walkable floor reaches it.
ENTER = {model_treadmill: (0.8, -0.4), model_bench: (-0.65, 0), model_spotlight: (0, -0.15),
         model_stove: (0, -0.2), model_fridge: (0, -0.2), model_kitchen_table: (0, -0.6), model_bed: (0, 1.45),
         model_wardrobe: (0, -0.15), model_interview_table: (0, -0.65)}

ROOM_EQUIPMENT = {"Casting": casting_gear, "Gym": gym_gear, "Interview": interview_gear,
                  "DanceRoom": dance_gear, "Kitchen": kitchen_gear, "Bedroom": bedroom_gear}


# ---- the building, the street, the line ----

# A potted plant in a corner of every room, out of the way of its equipment and doorways.
PLANTS = [(-10.4, 10.4), (2.4, 10.4), (-10.4, 3.1), (2.4, 3.1), (-10.4, -10.4), (2.4, -10.4)]
# Trees on the lawn: beyond the street, and in front of the studio.
TREES = [(-23.0, -10.0), (-23.0, -2.0), (-23.0, 6.0), (-23.0, 13.0), (-8.0, -14.5), (-1.0, -14.5), (5.0, -6.0)]


def plant(ids, name, at):
    return obj(ids(), name, (at[0], 0, at[1]), [{"type": "NavObstacle", "size": [0.5, 1.0, 0.5]}], [
        part(ids, "Pot", "cylinder", (0.5, 0.45, 0.5), "#D9774A", (0, 0.225, 0)),
        part(ids, "Leaves", "sphere", (0.8, 0.9, 0.8), "#4CAF50", (0, 0.85, 0)),
    ])


def tree(ids, name, at):
    return obj(ids(), name, (at[0], 0, at[1]), None, [
        part(ids, "Trunk", "cylinder", (0.35, 1.6, 0.35), "#8D6E63", (0, 0.8, 0)),
        part(ids, "Crown", "sphere", (2.2, 2.0, 2.2), "#66BB6A", (0, 2.3, 0)),
    ])


# The walls with a doorway: name, from (x, z), to (x, z), height, the doorway's centre along the wall, its
# width. The west wall is on the street, with the entrance into the casting room; the middle ones have one
# doorway per row; those between the rows are low (they face the camera) with one doorway per room.
DOORWAYS = [
    ("West", WEST, SOUTH, WEST, NORTH, WALL_SIDE, 6.0, 2.2),
    ("MidNorth", MID, ROW_N, MID, NORTH, WALL_SIDE, 7.25, DOOR),  # between the treadmills, north of the desk
    ("MidMiddle", MID, ROW_S, MID, ROW_N, WALL_SIDE, -1.5, DOOR),
    ("MidSouth", MID, SOUTH, MID, ROW_S, WALL_SIDE, -5.4, DOOR),
    ("RowNorthW", WEST, ROW_N, MID, ROW_N, WALL_LOW, -5.0, DOOR),
    ("RowNorthE", MID, ROW_N, EAST, ROW_N, WALL_LOW, -1.2, DOOR),
    ("RowSouthW", WEST, ROW_S, MID, ROW_S, WALL_LOW, -5.0, DOOR),
    ("RowSouthE", MID, ROW_S, EAST, ROW_S, WALL_LOW, -1.2, DOOR),
]


def doorway_gaps():
    """Each doorway as the segment ((x, z), (x, z)) of its opening."""
    gaps = []
    for _, x0, z0, x1, z1, _, door_at, width in DOORWAYS:
        if z0 == z1:
            gaps.append(((door_at - width / 2, z0), (door_at + width / 2, z0)))
        else:
            gaps.append(((x0, door_at - width / 2), (x0, door_at + width / 2)))
    return gaps


def building():
    ids = Ids(1000, 1199)
    walls = [
        wall(ids, "North", WEST, NORTH, EAST, NORTH, WALL_HIGH),
        wall(ids, "East", EAST, SOUTH, EAST, NORTH, WALL_SIDE),
        wall(ids, "South", WEST, SOUTH, EAST, SOUTH, WALL_LOW),
    ]
    for name, x0, z0, x1, z1, height, door_at, width in DOORWAYS:
        walls += wall_with_door(ids, name, x0, z0, x1, z1, height, door_at=door_at, width=width)
    trim = [part(ids, "Trim", "box", (EAST - WEST + 0.4, 0.12, 0.3), WALL_TRIM, (-4.0, WALL_HIGH + 0.06, NORTH))]
    floor = obj(ids(), "Floor", (-4.0, 0, 0), [{"type": "NavFloor", "size": [EAST - WEST, 0, NORTH - SOUTH]},
                                              shape("box", (EAST - WEST, 0.02, NORTH - SOUTH), "#EFE6DA", shadow=False)])
    plants = [plant(ids, "Plant" + str(i + 1), at) for i, at in enumerate(PLANTS)]
    return obj(3, "Building", None, None, [floor] + walls + trim + plants)


def street():
    ids = Ids(1200, 1299)
    pavement = obj(ids(), "Pavement", (-16.0, 0, 0), [
        {"type": "NavFloor", "size": [10.0, 0, 30.0]},
        shape("box", (10.0, 0.02, 30.0), STREET, shadow=False)])
    lawn = obj(ids(), "Lawn", (-4.0, -0.02, 0), [shape("box", (60, 0.02, 60), GRASS, shadow=False)])
    stripes = [part(ids, "Stripe" + str(i), "box", (0.25, 0.03, 1.6), "#FFFFFF", (-19.5, 0.01, -12 + i * 4))
               for i in range(7)]
    spawns = [obj(ids(), "Spawn" + str(i + 1), p) for i, p in
              enumerate(((-18.5, 0, -4.0), (-18.5, 0, 12.0), (-16.0, 0, -2.0), (-16.0, 0, 13.0)))]
    # Automatic door: the panels slide when a person enters its volume.
    door = obj(ids(), "Door", (WEST, 0, 6.0), [
        {"type": "Animator", "defaultState": "Close"},
        {"type": "TriggerVolume", "shape": "box", "size": [4.0, 2.2, 2.4], "center": [0, 1.1, 0]},
        {"type": "DoorController", "_selfAnimator": "@Street/Door"},
        role("Door")], [
        part(ids, "PanelN", "box", (0.08, 2.1, 1.05), "#BFE3F2", (0, 1.05, 0.55)),
        part(ids, "PanelS", "box", (0.08, 2.1, 1.05), "#BFE3F2", (0, 1.05, -0.55)),
        part(ids, "Sign", "box", (0.1, 0.4, 2.4), "#E84A8A", (-0.1, 2.3, 0)),
    ])
    exit_place = obj(ids(), "Exit", (-19.0, 0, -14.0))
    trees = [tree(ids, "Tree" + str(i + 1), at) for i, at in enumerate(TREES)]
    return obj(4, "Street", None, None, [pavement, lawn] + stripes + spawns + [door, exit_place] + trees)


# Waiting line: from the podium's front down the casting room, then back up beside it.
LINE = [(-8.2, 7.5), (-8.2, 6.7), (-8.2, 5.9), (-8.2, 5.1), (-8.2, 4.3),
        (-9.4, 4.3), (-9.4, 5.1), (-9.4, 5.9), (-9.4, 6.7), (-9.4, 7.5)]


def line():
    ids = Ids(1300, 1399)
    places = [obj(ids(), "Place" + str(i + 1), (x, 0, z), [{"type": "WaitingLinePlace"}],
                  [part(ids, "Mark", "cylinder", (0.5, 0.01, 0.5), "#E84A8A", (0, 0.02, 0), shadow=False)])
              for i, (x, z) in enumerate(LINE)]
    return obj(5, "Line", None, [{"type": "WaitingLine",
                                  "AllWaitingLinePlaces": ["@Line/Place" + str(i + 1) for i in range(len(LINE))]}],
               places)


# Where people loaf, by room; every list has points, since any of them may be drawn. A loafer goes anywhere
# within LOAF_RADIUS of a point, so each point's disc stays inside its room, off the walls, and clear of every
# doorway (people standing about in one block everyone passing). "Inside" holds where the team comes back
# after a restart, spread over the rooms bought first.
WAIT_POINTS = {
    "Inside": [(-7.0, 8.0), (-0.4, 7.6), (0.3, 6.6), (-7.6, -1.2), (-0.4, 0.4), (0.4, -0.6)],
    "Casting": [(-6.8, 8.3), (-7.2, 7.4), (-7.5, 8.5)],
    "Interview": [(-7.6, -1.3), (-8.4, 1.2), (-7.0, 1.0)],
    "Kitchen": [(-7.4, -8.0), (-8.4, -8.3), (-6.6, -8.2)],
    "Gym": [(-0.6, 7.2), (0.4, 7.0), (-1.0, 6.6)],
    "DanceRoom": [(0.4, 0.9), (-1.2, 0.9), (-0.4, -1.0)],
    "Bedroom": [(-0.6, -7.2), (0.4, -6.8), (-1.2, -7.4)],
}
LOAF_RADIUS = 2.0      # the game's loafing disc around a waiting point
WALL_CLEAR = 0.4       # metres from a wall's centre line: half the wall and a person's radius
DOORWAY_CLEAR = 0.7    # metres between a loafing disc and a doorway's opening


def room_of(x, z):
    for name, _, (x0, x1), (z0, z1) in ROOMS:
        if x0 <= x <= x1 and z0 <= z <= z1:
            return name, (x0, x1), (z0, z1)
    return None, None, None


def segment_distance(p, a, b):
    ax, az, bx, bz = a[0], a[1], b[0], b[1]
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
    return ((p[0] - ax - t * dx) ** 2 + (p[1] - az - t * dz) ** 2) ** 0.5


def waiting_point_faults():
    """Every waiting point whose loafing disc leaves its room, meets a wall or comes near a doorway."""
    faults = []
    for key, points in WAIT_POINTS.items():
        for i, (x, z) in enumerate(points):
            where = f"waiting point {key}{i + 1} at ({x}, {z})"
            name, xr, zr = room_of(x, z)
            if name is None or (key != "Inside" and name != key):
                faults.append(f"{where}: not inside the {key} room")
                continue
            reach = LOAF_RADIUS + WALL_CLEAR
            if x - reach < xr[0] or x + reach > xr[1] or z - reach < zr[0] or z + reach > zr[1]:
                faults.append(f"{where}: its loafing disc of {LOAF_RADIUS} m reaches the walls of the {name} room")
            for a, b in doorway_gaps():
                if segment_distance((x, z), a, b) < LOAF_RADIUS + DOORWAY_CLEAR:
                    faults.append(f"{where}: its loafing disc comes within {DOORWAY_CLEAR} m of the doorway at "
                                  f"({(a[0] + b[0]) / 2}, {(a[1] + b[1]) / 2})")
    return faults


def location():
    faults = waiting_point_faults()
    if faults:
        raise SystemExit("studio_world: " + "\n  ".join(faults))
    ids = Ids(1400, 1599)
    groups, fields = [], {}
    names = {"Inside": "AllLoafInsidePoint", "Interview": "AllWaitInterviewPoints",
             "Casting": "AllWaitcCastingPoints", "Kitchen": "AllWaitKithcenPoints", "Gym": "AllWaitGymPoints",
             "DanceRoom": "AllWaitDanceRoomPoints", "Bedroom": "AllWaitBedroomPoints"}
    for key, points in WAIT_POINTS.items():
        kids = [obj(ids(), key + str(i + 1), (x, 0, z)) for i, (x, z) in enumerate(points)]
        groups.append(obj(ids(), key, None, None, kids))
        fields[names[key]] = ["@Points/" + key + "/" + key + str(i + 1) for i in range(len(points))]
    return obj(6, "Points", None, [{"type": "LocationController", "ExitPlace": "@Street/Exit", **fields}], groups)


# The concert's show: the team stands round the casting podium facing the camera, clear of the truss's pole
# behind it and of the waiting line in front, which keeps coming to the podium.
PODIUM = (-8.2, 9.0)
SHOW_RING = [(1.45, a) for a in (10, 35, 60, 120, 145, 170)] + [(2.2, a) for a in (0, 25, 155, 180, -20, 200)]


def show_places():
    ids = Ids(1900, 1999)
    places = []
    for i, (r, a) in enumerate(SHOW_RING):
        x = PODIUM[0] + r * math.cos(math.radians(a))
        z = PODIUM[1] + r * math.sin(math.radians(a))
        places.append(obj(ids(), "Place" + str(i + 1), (round(x, 2), 0, round(z, 2)), rotation=(0, 180, 0)))
    return obj(9, "Show", None, None, places)


# ---- people ----

SKINS = [("#E84A8A", "#F1C7A5"), ("#2F6DB5", "#C68B59"), ("#38B26B", "#F1C7A5"), ("#F2B632", "#8D5524"),
         ("#8C6BD1", "#E0AC69"), ("#E98A3D", "#F1C7A5")]
# Happy, in love with the stage, humming, worked hard; the last, a star, when the casting is passed.
EMOJI = ["UI/EmojiHappy", "UI/EmojiHeart", "UI/EmojiNote", "UI/EmojiSweat", "UI/EmojiStar"]


def person(path, ids=None, tutor=False, state="WalkingOnStreet", position=None, oid=None):
    """The person: a capsule body and a head in one of the skins, a barbell for the hand, an emoji bubble."""
    give = ids if ids else (lambda: None)
    skins = [obj(give(), "Skin" + str(i + 1), None, None, [
        part(ids, "Body", "capsule", (0.5, 1.3, 0.45), body, (0, 0.65, 0)),
        part(ids, "Head", "sphere", (0.36, 0.36, 0.36), face, (0, 1.5, 0)),
    ]) for i, (body, face) in enumerate(SKINS)]
    barbell = obj(give(), "Barbell", (0, 1.7, 0), [role("Barbell")], [
        part(ids, "Rod", "cylinder", (0.05, 1.6, 0.05), METAL, rotation=(0, 0, 90)),
        part(ids, "DiscL", "cylinder", (0.4, 0.07, 0.4), DARK, (-0.6, 0, 0), rotation=(0, 0, 90)),
        part(ids, "DiscR", "cylinder", (0.4, 0.07, 0.4), DARK, (0.6, 0, 0), rotation=(0, 0, 90)),
    ], active=False)
    bubble = obj(give(), "Emoji", (0, 2.1, 0), [{"type": "SpriteRenderer"}])
    human = {"type": "Human", "NMA": path, "_Animator": path, "IdleAnimationName": ["An_Char_Idle"],
             "CurrentState": state, "_HumanEmoji": path, "Barbell": path + "/Barbell"}
    if tutor:
        human["IsTutor"] = True
    comps = [
        {"type": "NavMeshAgent", "radius": 0.3, "speed": 2.2, "acceleration": 8},
        animator("An_Char_Idle"),
        {"type": "TriggerVolume", "shape": "sphere", "radius": 0.3, "center": [0, 0.9, 0]},
        human,
        {"type": "HumanEmoji", "AllEmoji": EMOJI, "EmojiContainer": path + "/Emoji"},
        {"type": "HumanSkin", "AllSkin": [path + "/Skin" + str(i + 1) for i in range(len(SKINS))]},
        role("Figure"),
    ]
    return obj(oid, path.lstrip("@").split("/")[-1], position, comps, skins + [barbell, bubble], tag="Human")


def tutor_people():
    ids = Ids(1600, 1799)
    people = [person("@TutorPeople/Tutor" + str(i + 1), ids, tutor=True, state="Loaf", position=p, oid=ids())
              for i, p in enumerate(((-6.3, 0, 4.4), (-5.4, 0, 4.1), (-4.5, 0, 4.4)))]
    return obj(7, "TutorPeople", None, None, people)


# ---- the day ----

def eq(room_name, name):
    return "@Studio/Rooms/" + room_name + "/Equipment/" + name


GYM = [eq("Gym", n) for n in ("Treadmill1", "Barbell1", "Bench1", "Treadmill2", "Barbell2")]
STAGE = [eq("Casting", "Spotlight"), eq("Casting", "Producer")]
MEETING = [eq("Casting", "Producer"), eq("Casting", "Spotlight")]
KITCHEN = [eq("Kitchen", n) for n in ("KitchenTable1", "KitchenTable2", "Stove", "Fridge")]
COOKING = [eq("Kitchen", n) for n in ("Stove", "Fridge", "KitchenTable1", "KitchenTable2")]
BEDROOM = [eq("Bedroom", n) for n in ("Bed1", "Bed2", "Bed3", "Wardrobe")]
WARDROBE = [eq("Bedroom", n) for n in ("Wardrobe", "Bed1", "Bed2", "Bed3")]
DANCE = [eq("DanceRoom", n) for n in ("DanceCarpet1", "DanceCarpet2", "DanceCarpet3", "Mirror")]
MIRROR = [eq("DanceRoom", n) for n in ("Mirror", "DanceCarpet1", "DanceCarpet2", "DanceCarpet3")]
INTERVIEW = [eq("Interview", n) for n in ("InterviewTable1", "InterviewTable2", "Microphone")]
RADIO = [eq("Interview", n) for n in ("Microphone", "InterviewTable1", "InterviewTable2")]


def task(name, *groups):
    """A task of the day; its name is a translation key, shown in the player's language."""
    return {"TaskName": name, "AllGroupHuman": [{"AllAvailableEquipments": g} for g in groups]}


# Every first group lists at least two pieces (the reward needs two); the podium is in no group, since it
# calls its own candidates.
PLAN_GYM = [
    task("task_breakfast", KITCHEN, GYM),
    task("task_morning_run", GYM, STAGE),
    task("task_weights", GYM, MEETING),
    task("task_lights_check", STAGE, GYM),
    task("task_lunch", COOKING, GYM),
    task("task_meeting_producer", MEETING, GYM),
    task("task_evening_workout", GYM, BEDROOM),
    task("task_sleep", BEDROOM, GYM),
]
PLAN_GYM_DANCE = [
    task("task_breakfast", KITCHEN, GYM, DANCE),
    task("task_warm_up", GYM, DANCE),
    task("task_dance_class", DANCE, GYM, STAGE),
    task("task_lunch", COOKING, DANCE),
    task("task_choreography", MIRROR, GYM, MEETING),
    task("task_stage_rehearsal", STAGE, DANCE, GYM),
    task("task_dinner", KITCHEN, MIRROR),
    task("task_fittings", WARDROBE, DANCE, GYM),
    task("task_sleep", BEDROOM, GYM),
]
PLAN_ALL = [
    task("task_breakfast", KITCHEN, GYM, DANCE),
    task("task_warm_up", GYM, DANCE, INTERVIEW),
    task("task_press_interviews", INTERVIEW, GYM, DANCE),
    task("task_dance_class", DANCE, GYM, STAGE),
    task("task_lunch", COOKING, DANCE, INTERVIEW),
    task("task_radio_show", RADIO, MIRROR, GYM),
    task("task_choreography", MIRROR, GYM, MEETING),
    task("task_stage_rehearsal", STAGE, DANCE, INTERVIEW),
    task("task_fittings", WARDROBE, GYM, DANCE),
    task("task_sleep", BEDROOM, KITCHEN),
]


# ---- camera ----

def view_point(name, ground_x, ground_z, oid):
    """Where the camera stands to centre a ground point: up and back along its view."""
    return obj(oid, name, (ground_x, CAMERA_HEIGHT, ground_z - CAMERA_BACK))


def camera():
    return obj(1800, "MainCamera", view_point("", *START_VIEW, None)["position"], [
        {"type": "Camera", "orthographic": True, "orthographicSize": 10, "nearClipPlane": 0.3,
         "farClipPlane": 200},
        # The player's view stays over the building, a few metres past its walls at most.
        {"type": "TouchCamera", "zoomMin": 5, "zoomMax": 14, "framingOffset": [0, 0, -CAMERA_BACK],
         "boundsMin": [WEST, SOUTH], "boundsMax": [EAST, NORTH], "boundsMargin": 3}],
        rotation=(CAMERA_PITCH, 0, 0), tag="MainCamera")


def camera_points():
    return obj(8, "CameraPoints", None, None, [
        view_point("Start", *START_VIEW, 1810),
        view_point("Producer", -6.3, 5.6, 1811),
        view_point("Gym", -0.6, 7.2, 1812),
    ])


def studio():
    rooms = [room(*r) for r in ROOMS]
    controllers = [
        {"type": "GameController"},
        {"type": "RoomsController"},
        {"type": "RoomController", "Gym": "@Studio/Rooms/Gym", "Danceroom": "@Studio/Rooms/DanceRoom",
         "Interview": "@Studio/Rooms/Interview", "Casting": "@Studio/Rooms/Casting",
         "Bedroom": "@Studio/Rooms/Bedroom", "Kithcen": "@Studio/Rooms/Kitchen"},
        {"type": "EquipmentController"},
        {"type": "ConcertController", "Stage": "@Studio/Rooms/Casting/Equipment/Podium",
         "AllShowPlace": ["@Show/Place" + str(i + 1) for i in range(len(SHOW_RING))]},
        {"type": "NewbiesController"},
        {"type": "HumanController"},
        {"type": "HumanSpawner", "HumanTemplate": "Person",
         "SpawnPonts": ["@Street/Spawn" + str(i + 1) for i in range(4)],
         "SpawnPontsInside": ["@Points/Inside/Inside" + str(i + 1) for i in range(len(WAIT_POINTS["Inside"]))]},
        {"type": "ScheduleDayController", "AllDayTaskForGym": PLAN_GYM,
         "AllDayTaskForGymAndDanceroom": PLAN_GYM_DANCE, "AllDayTask": PLAN_ALL},
    ]
    return obj(1, "Studio", None, controllers, [obj(2, "Rooms", None, None, rooms)])


def objects():
    return [studio(), building(), street(), line(), location(), tutor_people(), camera_points(), camera(),
            show_places()]


def upgrade_fx():
    # The burst over a piece of equipment just bought; it plays once and hides.
    return obj(None, "UpgradeFX", None, [dict(shape("cylinder", (1.4, 0.04, 1.4), "#7CF2FF", shadow=False), visible=False),
                                         {"type": "AutoHide", "seconds": 1.2}, role("Effect")])


def templates():
    return [person("@Person"), upgrade_fx()]
