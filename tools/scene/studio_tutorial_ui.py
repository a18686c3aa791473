"""The tutorial's interface: its panel (dimming backdrop, the backdrop that blocks taps, the guide, the dialog
bubble with its text and continue control, the pointer over the casting room) and the pointing hand, with
the TutorController that runs it (ids 25000-29999).

The controller points at objects of the other pieces by the paths they document; a path a piece does not
(yet) hold is left out, and the controller then says at start which lesson passes by itself.

Layout on the 1080 x 1920 canvas, centre anchors: the bubble sits low (y -700) while the studio and the
buy-room window are shown, and goes up (y 560) while the room window, whose top edge is at 1196 from the
bottom, is open. The continue control is the round button on the bubble's right.
"""
import importlib
from ui_parts import INK, rect, stretch, image, obj

T = "@Canvas/Tutorial"
P = T + "/Panel"
START_BUBBLE = [0, -700]
UP_BUBBLE = [0, 560]
TOP_PANEL = 190         # the height of the balances' panel along the top edge
HAND_TIP = (0.08, 0.92)  # the fingertip in the hand's picture, as a fraction from its bottom-left corner


def _paths(objects, prefix=""):
    for o in objects:
        path = prefix + o.get("name", "")
        yield path
        yield from _paths(o.get("children", []), path + "/")


def _known_paths():
    known = set()
    for name in ("studio_world", "studio_ui", "studio_ads_ui"):
        try:
            piece = importlib.import_module(name)
        except ModuleNotFoundError as e:
            if e.name != name:
                raise
            continue
        if hasattr(piece, "objects"):
            known.update(_paths(piece.objects()))
        if hasattr(piece, "canvas_children"):
            known.update(_paths(piece.canvas_children(), "Canvas/"))
    return known


def controller(known):
    def ref(path):
        return path if path[1:] in known else None

    def refs(paths):
        return [p for p in paths if p[1:] in known]

    fields = {
        "type": "TutorController",
        "LockCameraRay": P + "/LockCameraRay",
        "TutorMainLabel": P + "/Bubble/Text",
        "MainTutorPanel": P,
        "ManTutorObject": P + "/Guide",
        "DialogBubble": P + "/Bubble",
        # What the welcome does not talk about: the day, the concert and the advertising offers.
        "WhatNeedHide": refs(["@Canvas/Day", "@Canvas/Concert", "@Canvas/Boosters", "@Canvas/BoosterLeft",
                              "@Canvas/BoosterRight"]),
        "CloseButtonBuyRoom": ref("@Canvas/BuyRoomWindow/Close"),
        "LockBacground": P + "/Lock",
        "Hand": T + "/Hand",
        "BuyCastingButton": ref("@Canvas/BuyRoomWindow/Buy"),
        "BuyCastingRoom": ref("@Studio/Rooms/Casting"),
        "Producer": ref("@CameraPoints/Producer"),
        "CastingRevenueLabel": ref("@Canvas/RoomWindow/Money"),
        "CastingAudienceLabel": ref("@Canvas/RoomWindow/Audience"),
        "CastingRoomTriger": ref("@Studio/Rooms/Casting/Tap"),
        "LightEquipment": ref("@Studio/Rooms/Casting/Equipment/Spotlight"),
        "EquipmentUpgradeButtonInRoom": ref("@Canvas/RoomWindow/Equipment/Buy"),
        "StartDialogBubble": START_BUBBLE,
        "UpDialogBubble": UP_BUBBLE,
        "ProducerEquipment": ref("@Studio/Rooms/Casting/Equipment/Producer"),
        "TutorHuman": refs(["@TutorPeople/Tutor1", "@TutorPeople/Tutor2", "@TutorPeople/Tutor3"]),
        "GymEquipment": refs(["@Studio/Rooms/Gym/Equipment/Treadmill1", "@Studio/Rooms/Gym/Equipment/Barbell1",
                              "@Studio/Rooms/Gym/Equipment/Bench1"]),
        "TutorHandOnCasting": P + "/OnCasting",
        "ForHandTutorUpPanel": ref("@Canvas/TopPanel/HandSpot"),
        "TutorPanelBackground": P + "/Dim",
    }
    return {k: v for k, v in fields.items() if v is not None}


def panel():
    bubble = obj(25020, "Bubble", [rect((980, 300), START_BUBBLE), image("UI/Bubble", hit=False)], [
        obj(25021, "Text", [rect((720, 260), (-95, 0)),
                            {"type": "Text", "text": "", "fontSize": 38, "alignment": "MiddleLeft", "color": INK,
                             "raycastTarget": False}]),
        obj(25022, "Continue", [rect((150, 150), (-30, 0), anchor=(1, 0.5), pivot=(1, 0.5)),
                                image("UI/ButtonGreen"),
                                {"type": "Button", "onClick": T + "#TutorController.NextTutorStep"}], [
            obj(25023, "Arrow", [rect((100, 100)),
                                 {"type": "Text", "text": ">", "fontSize": 72, "alignment": "MiddleCenter",
                                  "color": "#FFFFFF", "raycastTarget": False}]),
        ]),
    ])
    return obj(25010, "Panel", [stretch()], [
        # Darkens the screen at the top panel's lesson, all but the top panel (190 high) it talks about;
        # drawn under everything else of the tutorial.
        obj(25011, "Dim", [rect((0, -TOP_PANEL), anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0)),
                           image("", color="#00000000", hit=False)]),
        # On: nothing beneath the tutorial takes a tap but its own controls.
        obj(25012, "Lock", [stretch(), image("", color="#00000000")]),
        obj(25013, "LockCameraRay", [stretch()]),
        obj(25014, "Guide", [rect((300, 420), (-360, -420)), image("UI/Guide", hit=False, preserveAspect=True)]),
        bubble,
        # Its fingertip on the casting room as the tutorial's second view frames it (the upper left).
        obj(25030, "OnCasting", [rect((140, 140), (-280, 500), pivot=HAND_TIP), image("UI/Hand", hit=False)],
            active=False),
    ])


def canvas_children():
    return [obj(25000, "Tutorial", [stretch(), controller(_known_paths())], [
        panel(),
        # Pivot at the fingertip (the picture's top-left corner), so the tip lands on what it points at.
        obj(25040, "Hand", [rect((140, 140), pivot=HAND_TIP), image("UI/Hand", hit=False)], active=False),
    ])]
