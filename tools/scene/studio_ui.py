"""The studio's interface: the canvas with the top panel, the concert and day labels, the room window and
its list entry, the buy-room window and the cheat panel; and beside the canvas the window registry, the
sounds, the progress circles and the languages.

Ids 10000-19999 stay put once given: saves and other pieces refer to objects by path, reviews by id.
Paths other pieces point at (keep them when moving things):
  @Canvas/Indicators                     parent of the progress circles
  @Canvas/TopPanel/Money, /Audience      the balances (the tutorial's hand spot is @Canvas/TopPanel/HandSpot)
  @Canvas/Day/Task, @Canvas/Day/Timer    the day schedule's task name and seconds left
  @Canvas/Concert/Value                  concert readiness; /Hold the control that holds the concert
  @Canvas/ConcertShow                    the concert's show, /Close its skip control
  @Canvas/AwayWindow/Collect, /Double    the buttons of "While you were away"
  @Canvas/RoomWindow                     the room window; /Money and /Audience are the revenue texts,
                                         /Equipment/Buy the buy and upgrade button, /BuyAmount the
                                         x1/x10/Max toggle
  @Canvas/BuyRoomWindow/Buy, /Close      the buy-room window's buttons
  @Canvas/TopPanel/Settings              the gear that opens the settings window
  @Canvas/SettingsWindow                 the settings: /Languages/<code> (en ru es pt zh ja ko de fr),
                                         the switches /Sound and /Music, /Export, /Import, /Reset (its
                                         question /ResetConfirm/Yes and /No), /Close
  @Windows                               WindowsController; its WindowBooster is the booster window that
                                         studio_ads_ui puts on the canvas, found by its WindowBoosterAds
Components of other pieces that show their texts here are pointed at their labels by links() below:
ScheduleDayController's NameTaskLabel and TimerLabel, ConcertController's ProgressForReadyLabel.

The canvas is 1080 x 1920 reference units, y up from the bottom edge. Sprites are data/Sprites/UI/*.png,
drawn by tools/make_sprites.py.
"""

import importlib
from ui_parts import INK, PAPER, rect, stretch, image, text, obj

GOLD = "#F2B632"
AMBER = "#C8641E"  # on white panels, where the gold is too pale


def translated(key, fmt=None):
    c = {"type": "TranslateMe", "_key": key}
    if fmt:
        c["_format"] = fmt
    return c


def label(oid, name, box, at, font=40, color=INK, align="MiddleCenter", key=None, fmt=None, value="",
          anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    comps = [rect(box, at, anchor=anchor, pivot=pivot), text(font, color, align, value)]
    if key:
        comps.append(translated(key, fmt))
    return obj(oid, name, comps)


def button(oid, name, box, at, sprite, call, children=(), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return obj(oid, name, [rect(box, at, anchor=anchor, pivot=pivot), image(sprite),
                           {"type": "Button", "onClick": call}], children)


def pulsing(o, size):
    o["components"].append({"type": "ScaleAnim", "size": size})
    return o


def icon(oid, name, sprite, box, at, anchor=(0.5, 0.5)):
    return obj(oid, name, [rect(box, at, anchor=anchor), image(sprite, hit=False, preserveAspect=True)])


def top_panel():
    def balance(oid, name, sprite, x):
        return obj(oid, name, [rect((350, 110), (x, -10), anchor=(0, 0.5), pivot=(0, 0.5)), image("UI/Pill", hit=False)], [
            icon(oid + 1, "Icon", sprite, (90, 90), (55, 0), anchor=(0, 0.5)),
            label(oid + 2, "Value", (230, 90), (-20, 0), font=52, align="MiddleRight",
                  anchor=(1, 0.5), pivot=(1, 0.5), value="0"),
        ])

    return obj(10100, "TopPanel", [
        rect((0, 190), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
        image("UI/TopPanel"),
        {"type": "TopPanelController", "MoneyLabel": "@Canvas/TopPanel/Money/Value",
         "AudienceLabel": "@Canvas/TopPanel/Audience/Value"},
    ], [
        balance(10110, "Money", "UI/Coin", 24),
        balance(10120, "Audience", "UI/Audience", 394),
        button(10150, "Settings", (120, 120), (-200, -10), "UI/Gear", "@Canvas/SettingsWindow#SettingsWindow.ShowWindow",
               anchor=(1, 0.5), pivot=(1, 0.5)),
        # The hidden button: five quick taps on the studio's star open the cheat panel.
        button(10130, "CheatButton", (150, 150), (-30, -10), "UI/Star", "@Canvas/Cheat#CheatPanel.AddButtonClick",
               anchor=(1, 0.5), pivot=(1, 0.5)),
        obj(10140, "HandSpot", [rect((10, 10), (220, -60), anchor=(0, 0.5))]),
    ])


def day_and_concert():
    # The task's name takes two lines when its language needs them; the seconds stand apart on the right.
    day = obj(10200, "Day", [rect((600, 120), (30, -210), anchor=(0, 1), pivot=(0, 1)), image("UI/Pill", hit=False)], [
        icon(10203, "Clock", "UI/Clock", (80, 80), (55, 0), anchor=(0, 0.5)),
        label(10201, "Task", (380, 108), (105, 0), font=32, align="MiddleLeft", anchor=(0, 0.5), pivot=(0, 0.5)),
        label(10202, "Timer", (90, 60), (-22, 0), font=38, align="MiddleRight", anchor=(1, 0.5),
              pivot=(1, 0.5)),
    ])
    concert = obj(10210, "Concert", [rect((390, 120), (-30, -210), anchor=(1, 1), pivot=(1, 1)),
                                     image("UI/Pill", hit=False)], [
        icon(10213, "Icon", "UI/Note", (80, 80), (55, 0), anchor=(0, 0.5)),
        label(10211, "Title", (270, 50), (105, 25), font=30, align="MiddleLeft", anchor=(0, 0.5),
              pivot=(0, 0.5), key="Concert"),
        label(10212, "Value", (270, 60), (105, -25), font=44, align="MiddleLeft", anchor=(0, 0.5),
              pivot=(0, 0.5), value="1%"),
        # Once the studio is ready the concert can be held: the control comes up under the readiness, and
        # hides with it while the tutorial runs.
        pulsing(button(10220, "Hold", (390, 120), (0, -12), "UI/ButtonGreen",
                       "@Studio#ConcertController.HoldConcert", [
            label(10221, "Label", (370, 100), (0, 0), font=34, color=PAPER, key="HoldConcert"),
        ], anchor=(0.5, 0), pivot=(0.5, 1)), 0.08) | {"active": False},
    ])
    return [day, concert]


def away_window():
    """While you were away: the time, the money and audience earned, and the two ways to take them."""
    W = "@Canvas/AwayWindow"
    return obj(10800, "AwayWindow", [
        # Its centre slides between -2000 and 0, like the buy-room window's.
        rect((900, 820), (0, -2000)),
        image("UI/Window"),
        {"type": "WindowAway", "_RT": W, "TimeLabel": W + "/Time", "MoneyLabel": W + "/Money/Value",
         "AudienceLabel": W + "/Audience/Value", "DoubleButton": W + "/Double"},
    ], [
        label(10801, "Title", (820, 90), (0, 320), font=54, key="AwayTitle"),
        icon(10802, "Clock", "UI/Clock", (80, 80), (-150, 210)),
        label(10803, "Time", (300, 80), (40, 210), font=50, align="MiddleLeft"),
        obj(10810, "Money", [rect((700, 110), (0, 80)), image("UI/Pill", hit=False)], [
            icon(10811, "Icon", "UI/Coin", (90, 90), (60, 0), anchor=(0, 0.5)),
            label(10812, "Value", (520, 90), (-30, 0), font=56, align="MiddleRight", anchor=(1, 0.5),
                  pivot=(1, 0.5)),
        ]),
        obj(10820, "Audience", [rect((700, 110), (0, -50)), image("UI/Pill", hit=False)], [
            icon(10821, "Icon", "UI/Audience", (90, 90), (60, 0), anchor=(0, 0.5)),
            label(10822, "Value", (520, 90), (-30, 0), font=56, align="MiddleRight", anchor=(1, 0.5),
                  pivot=(1, 0.5)),
        ]),
        button(10830, "Collect", (360, 140), (-200, -260), "UI/ButtonGreen", W + "#WindowAway.Collect", [
            label(10831, "Label", (340, 100), (0, 0), font=44, color=PAPER, key="Collect")]),
        pulsing(button(10840, "Double", (360, 140), (200, -260), "UI/ButtonOrange",
                       W + "#WindowAway.CollectDouble", [
                           label(10841, "Label", (340, 100), (0, 0), font=44, color=PAPER, key="CollectDouble")]),
                0.06),
    ])


def concert_show():
    """The show of a concert: lights swinging over the stage, the crowd cheering, skippable. The middle stays
    clear and the dusk light over the studio thin: the camera glides to the podium, where the team dances."""
    lights = [pulsing(obj(10250 + n, f"Light{n + 1}", [rect((170, 170), (x, y)),
                                                         image("UI/Star", color=color, hit=False)]), 0.25)
              for n, (x, y, color) in enumerate([(-440, 420, "#FFE066"), (440, 420, "#FF7AC8"),
                                                 (-440, -420, "#7AD7FF"), (440, -420, "#9CFF7A")])]
    return obj(10240, "ConcertShow", [stretch(), image("", color="#140A2859")], [
        *lights,
        pulsing(icon(10241, "Stage", "UI/Concert", (110, 110), (-400, 560)), 0.05),
        label(10242, "Title", (760, 120), (0, 560), font=72, color=PAPER, key="ConcertShowTitle"),
        label(10243, "Cheer", (1000, 100), (0, -480), font=44, color=PAPER, key="ConcertShowCheer"),
        label(10246, "Fame", (1000, 80), (0, -580), font=48, color=GOLD),
        button(10244, "Close", (400, 130), (0, -720), "UI/ButtonOrange", "@Studio#ConcertController.SkipShow", [
            label(10245, "Label", (380, 100), (0, 0), font=40, color=PAPER, key="Skip")]),
    ], active=False)


def room_window():
    W = "@Canvas/RoomWindow"
    top = dict(anchor=(0.5, 1), pivot=(0.5, 1))
    stats_y = -250
    stats = [
        label(10405, "LevelTitle", (220, 50), (-380, stats_y + 35), font=30, key="Level", **top),
        label(10403, "Level", (220, 70), (-380, stats_y - 35), font=56, **top),
        # The room's revenue: its title over the money and the audience it pays.
        label(10407, "RevenueTitle", (400, 50), (-40, stats_y + 35), font=30, key="Revenue", **top),
        icon(10406, "MoneyIcon", "UI/Coin", (70, 70), (-200, stats_y - 25), anchor=(0.5, 1)),
        label(10404, "Money", (200, 60), (-60, stats_y - 40), font=44, align="MiddleLeft", **top),
        icon(10408, "AudienceIcon", "UI/Audience", (70, 70), (60, stats_y - 25), anchor=(0.5, 1)),
        label(10409, "Audience", (200, 60), (200, stats_y - 40), font=44, align="MiddleLeft", **top),
        button(10420, "Upgrade", (260, 140), (-30, stats_y + 20), "UI/ButtonGreen", W + "#WindowRoom.Upgrade", [
            label(10421, "Title", (240, 50), (0, 30), font=34, color=PAPER, key="Upgrade"),
            icon(10423, "Coin", "UI/Coin", (44, 44), (-80, -28)),
            label(10422, "Price", (180, 50), (20, -28), font=36, color=PAPER),
            # Above the button, the levels one press buys when it is more than one.
            label(10451, "Levels", (240, 44), (0, 95), font=32, color=AMBER),
        ], anchor=(1, 1), pivot=(1, 1)),
    ]
    equipment = obj(10440, "Equipment", [rect((1020, 470), (0, -690), **top), image("UI/Panel", hit=False)], [
        # The left column: the picture (160 high), then its level, then the price, each clear of the next.
        icon(10441, "Icon", "", (200, 200), (150, 50), anchor=(0, 0.5)),
        label(10442, "Name", (660, 70), (300, -30), font=46, align="MiddleLeft", anchor=(0, 1), pivot=(0, 1)),
        label(10443, "Description", (660, 150), (300, -105), font=30, align="UpperLeft", anchor=(0, 1),
              pivot=(0, 1)),
        # "Level 3" reads as one phrase in every language: the title ends where the number begins.
        label(10444, "LevelTitle", (200, 50), (-50, 135), font=30, align="MiddleRight", key="Level",
              anchor=(0, 0), pivot=(0, 0)),
        label(10445, "Level", (120, 50), (160, 135), font=40, align="MiddleLeft", anchor=(0, 0),
              pivot=(0, 0)),
        icon(10447, "PriceIcon", "UI/Coin", (60, 60), (90, 75), anchor=(0, 0)),
        label(10446, "Price", (220, 60), (130, 45), font=44, align="MiddleLeft", anchor=(0, 0),
              pivot=(0, 0)),
        button(10448, "Buy", (360, 140), (-40, 40), "UI/ButtonGreen", W + "#WindowRoom.EquipmentClick", [
            label(10449, "Label", (340, 100), (0, 0), font=46, color=PAPER),
            label(10452, "Levels", (340, 44), (0, 95), font=32, color=AMBER),
        ], anchor=(1, 0), pivot=(1, 0)),
    ])
    return obj(10400, "RoomWindow", [
        # Slides between a top edge of -60 (out of view below) and 1195.82.
        rect((1080, 1180), (0, -60), anchor=(0.5, 0), pivot=(0.5, 1)),
        image("UI/Window"),
        {"type": "WindowRoom", "_RT": W, "NameRoomLabel": W + "/Name", "DescriptionLabel": W + "/Description",
         "MoneyLabel": W + "/Money", "AudienceLabel": W + "/Audience", "LevelLabel": W + "/Level",
         "UpgradePriceOnButtonLabel": W + "/Upgrade/Price", "PanelEquipment": W + "/List",
         "TemplateEquipmentContainerUI": "EquipmentEntry", "NameEquipmentLabel": W + "/Equipment/Name",
         "EquipmentDescriptionLabel": W + "/Equipment/Description", "EquipmentLevelLabel": W + "/Equipment/Level",
         "EquipmentPriceLabel": W + "/Equipment/Price", "EquipmentButtonLabel": W + "/Equipment/Buy/Label",
         "EquipmentIcon": W + "/Equipment/Icon", "CloseZone": "@Canvas/CloseZone",
         "UpgradeButton": W + "/Upgrade", "EquipmentButton": W + "/Equipment/Buy",
         "BuyAmountLabel": W + "/BuyAmount/Label", "UpgradeLevelsLabel": W + "/Upgrade/Levels",
         "EquipmentLevelsLabel": W + "/Equipment/Buy/Levels"},
    ], [
        label(10401, "Name", (1000, 80), (0, -30), font=60, **top),
        # Besides the zone around it, a cross: the way out a player looks for first.
        button(10410, "Close", (100, 100), (-16, -16), "UI/Close", W + "#WindowRoom.CloseWindow",
               anchor=(1, 1), pivot=(1, 1)),
        # Opposite the cross: how many levels the upgrades buy, x1, x10 or Max, a tap for the next.
        button(10450, "BuyAmount", (180, 100), (20, -16), "UI/ButtonOrange", W + "#WindowRoom.ToggleBuyAmount", [
            label(10453, "Label", (170, 90), (0, 0), font=44, color=PAPER)], anchor=(0, 1), pivot=(0, 1)),
        # Narrower than the window, so a long description wraps with a margin instead of touching its edges.
        label(10402, "Description", (940, 110), (0, -110), font=32, **top),
        *stats,
        obj(10430, "List", [rect((1020, 240), (0, -420), **top), image("UI/ListBack", hit=False),
                            # Five entries, the most any room has, fit side by side.
                            {"type": "HorizontalLayoutGroup", "spacing": 12, "paddingLeft": 16}]),
        equipment,
    ])


def buy_room_window():
    W = "@Canvas/BuyRoomWindow"
    return obj(10500, "BuyRoomWindow", [
        # Its centre slides between -2000 and 0.
        rect((900, 620), (0, -2000)),
        image("UI/Window"),
        {"type": "WindowBuyRoom", "_RT": W, "ButtonLabel": W + "/Buy/Label", "DescriptionLabel": W + "/Description"},
    ], [
        icon(10506, "Lock", "UI/Lock", (150, 150), (0, 150)),
        label(10501, "Description", (820, 110), (0, 20), font=50),
        pulsing(button(10502, "Buy", (600, 150), (0, -170), "UI/ButtonGreen", W + "#WindowBuyRoom.BuyRoom", [
            icon(10507, "Coin", "UI/Coin", (70, 70), (50, 0), anchor=(0, 0.5)),
            label(10504, "Label", (480, 110), (30, 0), font=46, color=PAPER),
        ]), 0.06),
        button(10505, "Close", (110, 110), (-20, -20), "UI/Close", W + "#WindowBuyRoom.CloseWindow",
               anchor=(1, 1), pivot=(1, 1)),
    ])


# Each language by its own name, so a player lost in a language they cannot read still finds theirs.
LANGUAGES = [("en", "English"), ("ru", "Русский"), ("es", "Español"), ("pt", "Português"), ("zh", "中文"),
             ("ja", "日本語"), ("ko", "한국어"), ("de", "Deutsch"), ("fr", "Français")]


def settings_window():
    W = "@Canvas/SettingsWindow"
    top = dict(anchor=(0.5, 1), pivot=(0.5, 1))

    def language(i, code, name):
        col, row = i % 3, i // 3
        return obj(10720 + 2 * i, code, [rect((270, 110), (-285 + 285 * col, -10 - 140 * row), **top), image("UI/Entry"),
                                         {"type": "Button", "onClick": f"{W}/Languages/{code}#LanguageOption.Choose"},
                                         {"type": "LanguageOption", "Language": code, "ChosenColor": GOLD}], [
            label(10721 + 2 * i, "Label", (250, 90), (0, 0), font=42, value=name),
        ])

    def switch(oid, name, y, key, call):
        return button(oid, name, (820, 130), (0, y), "UI/Entry", f"{W}#SettingsWindow.{call}", [
            label(oid + 1, "Title", (560, 100), (40, 0), font=44, align="MiddleLeft", key=key, anchor=(0, 0.5),
                  pivot=(0, 0.5)),
            label(oid + 2, "State", (200, 100), (-40, 0), font=44, align="MiddleRight", anchor=(1, 0.5),
                  pivot=(1, 0.5)),
        ], **top)

    return obj(10700, "SettingsWindow", [
        # Its centre slides between -2000 and 0.
        rect((900, 1400), (0, -2000)),
        image("UI/Window"),
        {"type": "SettingsWindow", "_RT": W, "SoundStateLabel": W + "/Sound/State",
         "MusicStateLabel": W + "/Music/State", "StatusLabel": W + "/Status", "ResetConfirm": W + "/ResetConfirm"},
        {"type": "SaveKeeper"},
    ], [
        label(10701, "Title", (700, 100), (0, -30), font=60, key="Settings", **top),
        button(10702, "Close", (110, 110), (-20, -20), "UI/Close", W + "#SettingsWindow.CloseWindow",
               anchor=(1, 1), pivot=(1, 1)),
        label(10703, "LanguageTitle", (800, 60), (0, -150), font=36, key="SettingsLanguage", **top),
        obj(10710, "Languages", [rect((900, 420), (0, -220), **top)],
            [language(i, code, name) for i, (code, name) in enumerate(LANGUAGES)]),
        switch(10760, "Sound", -660, "SettingsSound", "ToggleSound"),
        switch(10770, "Music", -810, "SettingsMusic", "ToggleMusic"),
        button(10780, "Export", (395, 120), (-210, -970), "UI/ButtonBlue", W + "#SettingsWindow.ExportSave", [
            label(10781, "Label", (370, 100), (0, 0), font=36, color=PAPER, key="SettingsExport")], **top),
        button(10782, "Import", (395, 120), (210, -970), "UI/ButtonBlue", W + "#SettingsWindow.ImportSave", [
            label(10783, "Label", (370, 100), (0, 0), font=36, color=PAPER, key="SettingsImport")], **top),
        button(10784, "Reset", (820, 120), (0, -1110), "UI/ButtonRed", W + "#SettingsWindow.AskReset", [
            label(10785, "Label", (780, 100), (0, 0), font=40, color=PAPER, key="SettingsReset")], **top),
        label(10786, "Status", (820, 110), (0, -1250), font=28, **top),
        # The question before a reset, over the rest of the window.
        obj(10790, "ResetConfirm", [rect((860, 520), (0, -100)), image("UI/Panel")], [
            label(10791, "Question", (780, 220), (0, 110), font=38, key="SettingsResetQuestion"),
            button(10792, "Yes", (360, 130), (-200, -140), "UI/ButtonRed", W + "#SettingsWindow.ConfirmReset", [
                label(10793, "Label", (340, 100), (0, 0), font=40, color=PAPER, key="SettingsResetYes")]),
            button(10794, "No", (360, 130), (200, -140), "UI/ButtonGreen", W + "#SettingsWindow.CancelReset", [
                label(10795, "Label", (340, 100), (0, 0), font=40, color=PAPER, key="SettingsCancel")]),
        ]),
    ])


def cheat_panel():
    C = "@Canvas/Cheat#CheatPanel."
    return obj(10600, "Cheat", [stretch(), {"type": "CheatPanel", "CheatPanelObject": "@Canvas/Cheat/Panel"}], [
        obj(10601, "Panel", [rect((760, 720), (0, 100)), image("UI/Window")], [
            label(10602, "Title", (700, 90), (0, 260), font=54, key="CheatTitle"),
            button(10603, "AddMoney", (600, 140), (0, 100), "UI/ButtonGreen", C + "AddMoney", [
                label(10604, "Label", (560, 100), (0, 0), font=40, color=PAPER, key="CheatAddMoney")]),
            button(10605, "AddAudience", (600, 140), (0, -70), "UI/ButtonBlue", C + "AddAudience", [
                label(10606, "Label", (560, 100), (0, 0), font=40, color=PAPER, key="CheatAddAudience")]),
            button(10607, "Close", (400, 120), (0, -240), "UI/ButtonRed", C + "Close", [
                label(10608, "Label", (360, 90), (0, 0), font=40, color=PAPER, key="Close")]),
        ]),
    ])


def canvas():
    return obj(10000, "Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}], [
        obj(10010, "Indicators", [stretch()]),
        top_panel(),
        *day_and_concert(),
        # Behind the room window: a tap beside the window closes it.
        obj(10300, "CloseZone", [stretch(), image("", color="#00000066"),
                                 {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.CloseWindow"}]),
        room_window(),
        buy_room_window(),
        settings_window(),
        away_window(),
        concert_show(),
        cheat_panel(),
    ])


def booster_window():
    """The path of the canvas object with a WindowBoosterAds among the ads piece's, if that piece is there."""
    try:
        ads = importlib.import_module("studio_ads_ui")
    except ModuleNotFoundError as e:
        if e.name != "studio_ads_ui":
            raise
        return None

    def find(o, path):
        path = path + "/" + o.get("name", "")
        if any(c.get("type") == "WindowBoosterAds" for c in o.get("components", [])):
            return path
        for child in o.get("children", []):
            found = find(child, path)
            if found:
                return found
        return None

    for child in ads.canvas_children():
        found = find(child, "@Canvas")
        if found:
            return found
    return None


def objects():
    windows = {"type": "WindowsController", "RoomWindow": "@Canvas/RoomWindow", "BuyRoomWindow": "@Canvas/BuyRoomWindow"}
    booster = booster_window()
    if booster:
        windows["WindowBooster"] = booster
    return [
        canvas(),
        obj(10900, "Windows", [windows]),
        obj(10910, "Sounds", [{"type": "SoundController", "_reward": "Reward", "_windowOpen": "WindowOpen",
                               "_buy": "Buy", "_boosterShow": "BoosterShow", "_uiClick": "UiClick",
                               "_cheer": "Cheer", "_musicClip": "Music"}]),
        obj(10920, "ProgressCircles", [{"type": "IndicatorsController", "CircleIndicatorTemplate": "CircleIndicator",
                                        "IndicatorContainer": "@Canvas/Indicators"}]),
        obj(10930, "Languages", [{"type": "LocalizationController"}]),
    ]


def concert_balance():
    """The concert's numbers come from the economy's model, tools/balance.py."""
    import sys
    import pathlib
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
    import balance
    return {"FirstAudienceTarget": balance.CONCERT_FIRST_TARGET, "TargetGrowth": balance.CONCERT_TARGET_GROWTH,
            "FameBonus": balance.FAME_BONUS, "ShowSeconds": balance.CONCERT_SHOW_SECONDS}


def links():
    """The day schedule and the concert readiness, which live in the world, write into these labels."""
    return {
        "@Studio#ScheduleDayController": {"NameTaskLabel": "@Canvas/Day/Task", "TimerLabel": "@Canvas/Day/Timer"},
        "@Studio#ConcertController": {"ProgressForReadyLabel": "@Canvas/Concert/Value",
                                      "HoldButton": "@Canvas/Concert/Hold", "ShowPanel": "@Canvas/ConcertShow",
                                      "FameLabel": "@Canvas/ConcertShow/Fame",
                                      **concert_balance()},
    }


def templates():
    E = "@EquipmentEntry"
    entry = {"name": "EquipmentEntry", "components": [
        {"type": "RectTransform", "sizeDelta": [176, 176]},
        image("UI/Entry"),
        {"type": "Button", "onClick": E + "#EquipmentContainerUI.ClickMe"},
        {"type": "EquipmentContainerUI", "Icon": E + "/Icon", "Bacground": E, "IconBuy": E + "/Buy",
         "IconUpgrade": E + "/Upgrade", "EquipmentContainerBG_Selected": GOLD,
         "EquipmentContainerBG_NotSelect": "#FFFFFF", "EquipmentContainerBG_NotBuyed": "#9A93A6",
         "EquipmentContainerIcon_Selected": "#FFFFFF", "EquipmentContainerIcon_NotSelect": "#D9D4E0"}],
        "children": [
            {"name": "Icon", "components": [rect((144, 144)), image("", hit=False, preserveAspect=True)]},
            {"name": "Buy", "components": [rect((56, 56), (-4, -4), anchor=(1, 1), pivot=(1, 1)),
                                           image("UI/MarkBuy", hit=False)]},
            {"name": "Upgrade", "components": [rect((56, 56), (-4, -4), anchor=(1, 1), pivot=(1, 1)),
                                               image("UI/MarkUpgrade", hit=False)]},
        ]}
    circle = {"name": "CircleIndicator", "components": [
        {"type": "RectTransform", "sizeDelta": [90, 90]},
        image("UI/CircleBack", hit=False),
        {"type": "CircleIndicator", "IndicatorImage": "@CircleIndicator/Fill"}],
        "children": [{"name": "Fill", "components": [
            rect((76, 76)), image("UI/CircleFill", hit=False, imageType="Filled", fillMethod="Radial360",
                                  fillOrigin=2, fillAmount=0)]}]}
    return [entry, circle]
