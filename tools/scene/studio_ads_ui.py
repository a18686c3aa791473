"""The studio's adverts on the canvas (ids 20000-24999): the advertising, pacing and analytics components,
the two boosters at the screen's edges, the booster window, and the house adverts' full-screen panel.

Paths other pieces point at:
  @Canvas/BoosterWindow        the booster window (WindowBoosterAds); studio_ui's WindowsController finds it
  @Canvas/Boosters/X1, /X2     the boosters, referenced by BoosterController as BoosterMoneyX1 and X2
  @Canvas/AdPanel              the house adverts' panel; its Panel child is on while an advert shows

The canvas is 1080 x 1920 reference units. The boosters slide horizontally: X1 out of the left edge, X2
out of the right. The booster window's centre slides between -1500 (below the screen) and 465.
"""
from ui_parts import INK, PAPER, rect, stretch, image, text, obj


BOOSTER_SIZE = (220, 220)
BOOSTER_HEIGHT = 0.62     # of the screen, anchor of both boosters
BOOSTER_IN = 24           # from the edge, when shown
BOOSTER_OUT = 260         # beyond the edge, when hidden


def label(oid, name, box, at, font=40, color=INK, key=None, value=""):
    comps = [rect(box, at), text(font, color, value=value)]
    if key:
        comps.append({"type": "TranslateMe", "_key": key})
    return obj(oid, name, comps)


def button(oid, name, box, at, sprite, call, children=(), anchor=(0.5, 0.5), pivot=(0.5, 0.5), extra=()):
    return obj(oid, name, [rect(box, at, anchor=anchor, pivot=pivot), image(sprite),
                           {"type": "Button", "onClick": call}, *extra], children)


def services():
    """The advertising library, pacing and analytics: no look of their own."""
    return obj(20000, "AdsServices", [
        rect((0, 0)),
        {"type": "SocialSdkController"},
        {"type": "AttributionHandler"},
        {"type": "AdsController", "_isDeveloperMode": False},
        {"type": "InterstitialUpdate"},
        {"type": "BoosterController", "BoosterMoneyX1": "@Canvas/Boosters/X1", "BoosterMoneyX2": "@Canvas/Boosters/X2"},
    ])


def booster(oid, name, side, multiplier):
    """side -1: the left edge, +1: the right edge."""
    path = "@Canvas/Boosters/" + name
    edge = 0 if side < 0 else 1
    hide = side * BOOSTER_OUT
    show = -side * BOOSTER_IN
    o = button(oid, name, BOOSTER_SIZE, (hide, 0), "UI/ButtonOrange", path + "#Booster.OpenBoosterWindow", [
        obj(oid + 1, "Coin", [rect((120, 120), (0, 24)), image("UI/Coin", hit=False, preserveAspect=True)]),
        label(oid + 2, "Multiplier", (200, 70), (0, -70), font=44, color=PAPER, value="x%d" % multiplier),
    ], anchor=(edge, BOOSTER_HEIGHT), pivot=(edge, 0.5), extra=[{
        "type": "Booster", "BoosterRT": path, "HidePos": hide, "ShowPos": show, "MultiplierReward": multiplier,
        "NameLabel": "booster_%s_name" % name.lower(), "DescLabel": "booster_%s_desc" % name.lower()}])
    return o


def boosters():
    return obj(20100, "Boosters", [stretch()], [
        booster(20110, "X1", -1, 1),
        booster(20120, "X2", +1, 2),
    ])


def booster_window():
    W = "@Canvas/BoosterWindow"
    return obj(20200, "BoosterWindow", [
        rect((900, 860), (0, -1500)),
        image("UI/Window"),
        {"type": "WindowBoosterAds", "_RT": W, "ValueLabel": W + "/Value", "NameLabel": W + "/Name",
         "DescLabel": W + "/Description"},
    ], [
        label(20201, "Name", (820, 100), (0, 320), font=58),
        label(20202, "Description", (800, 160), (0, 190), font=40),
        obj(20203, "Coin", [rect((170, 170), (0, 20)), image("UI/Coin", hit=False, preserveAspect=True)]),
        label(20204, "Value", (700, 110), (0, -120), font=72),
        button(20205, "Watch", (620, 150), (0, -300), "UI/ButtonGreen", W + "#WindowBoosterAds.ShowVideoReward", [
            label(20206, "Label", (580, 110), (0, 0), font=46, color=PAPER, key="WatchVideo"),
        ], extra=[{"type": "AdButtonHandler", "_adType": "RewardedVideo"}]),
        button(20207, "Close", (110, 110), (-20, -20), "UI/Close", W + "#WindowBoosterAds.CloseWindow",
               anchor=(1, 1), pivot=(1, 1)),
    ])


def advert_panel():
    """The house adverts' own screen: drawn over the studio while an advert is shown."""
    A = "@Canvas/AdPanel"
    P = A + "/Panel"
    return obj(20300, "AdPanel", [
        stretch(),
        {"type": "HouseAdPanel", "Panel": P, "TitleLabel": P + "/Title", "CountdownLabel": P + "/Countdown",
         "ProgressLabel": P + "/Progress", "CloseButton": P + "/Close"},
        {"type": "HouseAdTexts"},
    ], [
        obj(20310, "Panel", [stretch(), image("", color="#0E0A14F0"),
                             {"type": "Button", "onClick": A + "#HouseAdPanel.Click"}], [
            label(20311, "Badge", (200, 70), (-400, 880), font=36, color=PAPER, key="Ad"),
            label(20312, "Title", (900, 140), (0, 320), font=80, color=PAPER),
            obj(20313, "Art", [rect((420, 420), (0, -20)), image("UI/Star", hit=False, preserveAspect=True)]),
            label(20314, "Progress", (900, 100), (0, -360), font=42, color=PAPER),
            # Until the close button works, the seconds left stand beside it, never over its cross.
            button(20316, "Close", (130, 130), (-30, -30), "UI/Close", A + "#HouseAdPanel.Close",
                   anchor=(1, 1), pivot=(1, 1)),
            obj(20315, "Countdown", [rect((120, 130), (-180, -30), anchor=(1, 1), pivot=(1, 1)),
                                     text(54, PAPER, value="")]),
        ], active=False),
    ])


def canvas_children():
    return [services(), boosters(), booster_window(), advert_panel()]
