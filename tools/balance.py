#!/usr/bin/env python3
"""The studio's economy: writes the room and equipment tables and plays the first hour.

  balance.py --write    writes data/Resources/Rooms/*.json from the numbers below
  balance.py --check    exits 1 when the committed tables differ from what the numbers give
  balance.py            prints how money comes in with the preset gym, and when a greedy player buys what

Prices grow by PRICE_GROWTH a level, incomes by INCOME_GROWTH (a little slower), so every upgrade pays
back a little later than the one before; work gets faster by WORK_SPEEDUP a level down to a floor.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ROOMS = ROOT / "data" / "Resources" / "Rooms"

EQUIPMENT_LEVELS = 40
ROOM_LEVELS = 30
PRICE_GROWTH = 1.12
INCOME_GROWTH = 1.09
WORK_SPEEDUP = 0.985
WORK_FLOOR = 0.6

# id, table room text, prefab, sort key, first price, money and audience per piece of work, seconds of work.
# The podium's price is its upgrade (it comes with the casting room); its income counts in the room's revenue,
# its casting pay is the casting table's. The producer pays nothing and is never sold.
EQUIPMENT = [
    ("podium", "casting", "Podium", 1, 150, 6, 4, 8, "Artistry"),
    ("spotlight", "casting", "Spotlight", 2, 200, 8, 5, 8, "Artistry"),
    ("producer", "casting", "Producer", 3, 0, 0, 0, 30, "Communicative"),
    ("treadmill", "gym", "Treadmill", 1, 120, 7, 4, 8, "Hyperactive"),
    ("barbell", "gym", "Barbell", 2, 150, 8, 5, 9, "Hyperactive"),
    ("bench", "gym", "Bench", 3, 180, 9, 6, 10, "Hyperactive"),
    ("stove", "cafeteria", "Stove", 1, 400, 20, 12, 10, "Cheerful"),
    ("fridge", "cafeteria", "Fridge", 2, 450, 22, 13, 10, "Cheerful"),
    ("kitchen_table", "cafeteria", "Kitchen_table", 3, 500, 25, 15, 12, "Communicative"),
    ("bed", "bedroom", "Bed", 1, 800, 38, 24, 14, "Introverted"),
    ("wardrobe", "bedroom", "Wardrobe", 2, 900, 42, 27, 12, "Creativity"),
    ("dance_carpet", "dancehall", "Dance_carpet", 1, 1500, 70, 48, 12, "Danceability"),
    ("mirror", "dancehall", "Mirror", 2, 1700, 78, 54, 12, "Danceability"),
    ("interview_table", "interview", "Interview_table", 1, 3000, 140, 100, 15, "Communicative"),
    ("microphone", "interview", "Microphone", 2, 3400, 155, 110, 15, "Musicality"),
]

# table name, purchase price, own money and audience at level 0 (paid with each of its groups' rewards);
# the casting room's own income is the podium's pay for a candidate.
ROOM_TABLES = [
    ("Casting", 300, 0, 0),
    ("Gym", 600, 15, 10),
    ("Kithcen", 1500, 30, 20),
    ("Bedroom", 3000, 55, 35),
    ("DanceRoom", 6000, 100, 70),
    ("Interview", 12000, 180, 130),
]
# The casting podium: seconds of dance, money and audience for each candidate, per podium level.
CASTING_FIRST = (8.0, 40, 25)


def grown(first, growth, level, digits=0):
    value = first * growth ** level
    return round(value, digits) if digits else int(round(value))


def equipment_table():
    rows = []
    for eid, room, prefab, sort, price, money, audience, seconds, talent in EQUIPMENT:
        levels = range(EQUIPMENT_LEVELS)
        rows.append({
            "id": eid,
            "room": room,
            "ScalesForSort": sort,
            "prefab": prefab,
            "count": 1,
            "room_level_lock": 0,
            "is_off": False,
            "price": [grown(price, PRICE_GROWTH, n) for n in levels],
            "income_money": [grown(money, INCOME_GROWTH, n) for n in levels],
            "income_audience": [grown(audience, INCOME_GROWTH, n) for n in levels],
            "room_speed_upd": [1.0 for _ in levels],
            "speed_upd": [max(round(seconds * WORK_FLOOR, 1), round(seconds * WORK_SPEEDUP ** n, 1)) for n in levels],
            "talent_upgrade": [talent for _ in levels],
        })
    return rows


def room_table(name, price, money, audience):
    rows = []
    for n in range(ROOM_LEVELS):
        row = {"Level": n}
        if name == "Casting":
            seconds, cast_money, cast_audience = CASTING_FIRST
            row["Podium_timer"] = max(4.0, round(seconds * 0.97 ** n, 1))
            row["Casting_income_money"] = grown(cast_money, INCOME_GROWTH, n)
            row["casting_income_audience"] = grown(cast_audience, INCOME_GROWTH, n)
        else:
            row["IncomeMoney"] = grown(money, INCOME_GROWTH, n)
            row["IncomeAudience"] = grown(audience, INCOME_GROWTH, n)
        row["cost"] = grown(price, PRICE_GROWTH, n)
        rows.append(row)
    return rows


def tables():
    out = {"Room_Equipment.json": equipment_table()}
    for name, price, money, audience in ROOM_TABLES:
        out[name + ".json"] = room_table(name, price, money, audience)
    return {k: json.dumps(v, indent=2) + "\n" for k, v in out.items()}


def main():
    args = sys.argv[1:]
    if "--write" in args:
        for name, text in tables().items():
            (ROOMS / name).write_text(text, encoding="utf-8")
        return 0
    if "--check" in args:
        stale = [n for n, t in tables().items() if not (ROOMS / n).exists() or (ROOMS / n).read_text() != t]
        for n in stale:
            print(f"{ROOMS / n}: out of date; run tools/balance.py --write", file=sys.stderr)
        return 1 if stale else 0
    import balance_sim
    return balance_sim.report(equipment_table(), {n: room_table(n, *r) for n, *r in ROOM_TABLES})


if __name__ == "__main__":
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
    sys.exit(main())
