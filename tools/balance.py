#!/usr/bin/env python3
"""The studio's economy: writes the room and equipment tables and plays the first hour.

  balance.py --write    writes data/Resources/Rooms/*.json from the numbers below
  balance.py --check    exits 1 when the committed tables differ from what the numbers give
  balance.py            plays the first hour after the tutorial with the preset gym and prints when what is
                        bought; exits 1 unless each of three players (one who always takes the cheapest thing,
                        as the game's --bot does; one who buys a room as soon as it can; one who saves up for
                        it) buys a first thing within 2 minutes, every room within the hour and something at
                        least every 5 minutes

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
PRICE_GROWTH = 1.15
INCOME_GROWTH = 1.12
WORK_SPEEDUP = 0.985
WORK_FLOOR = 0.6

# id, table room text, prefab, sort key, first price, money and audience per piece of work, seconds of work.
# The podium's price is its upgrade (it comes with the casting room); its income counts in the room's revenue,
# its casting pay is the casting table's. The producer pays nothing and is never sold.
EQUIPMENT = [
    ("podium", "casting", "Podium", 1, 150, 12, 8, 8, "Artistry"),
    ("spotlight", "casting", "Spotlight", 2, 200, 16, 10, 8, "Artistry"),
    ("producer", "casting", "Producer", 3, 0, 0, 0, 30, "Communicative"),
    ("treadmill", "gym", "Treadmill", 1, 120, 14, 8, 8, "Hyperactive"),
    ("barbell", "gym", "Barbell", 2, 150, 16, 10, 9, "Hyperactive"),
    ("bench", "gym", "Bench", 3, 180, 18, 12, 10, "Hyperactive"),
    ("stove", "cafeteria", "Stove", 1, 750, 40, 24, 10, "Cheerful"),
    ("fridge", "cafeteria", "Fridge", 2, 800, 44, 26, 10, "Cheerful"),
    ("kitchen_table", "cafeteria", "Kitchen_table", 3, 850, 50, 30, 12, "Communicative"),
    ("bed", "bedroom", "Bed", 1, 1000, 76, 48, 14, "Introverted"),
    ("wardrobe", "bedroom", "Wardrobe", 2, 1100, 84, 54, 12, "Creativity"),
    ("dance_carpet", "dancehall", "Dance_carpet", 1, 1600, 140, 96, 12, "Danceability"),
    ("mirror", "dancehall", "Mirror", 2, 1800, 156, 108, 12, "Danceability"),
    ("interview_table", "interview", "Interview_table", 1, 2800, 280, 200, 15, "Communicative"),
    ("microphone", "interview", "Microphone", 2, 3000, 310, 220, 15, "Musicality"),
]

# table name, purchase price, own money and audience at level 0 (paid with each of its groups' rewards);
# the casting room's own income is the podium's pay for a candidate.
ROOM_TABLES = [
    ("Casting", 300, 0, 0),
    ("Gym", 600, 30, 20),
    ("Kithcen", 300, 60, 40),
    ("Bedroom", 450, 110, 70),
    ("DanceRoom", 650, 200, 140),
    ("Interview", 900, 360, 260),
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
    # The casting table gives the podium's time and pay, level by level: one row for each podium level.
    for n in range(EQUIPMENT_LEVELS if name == "Casting" else ROOM_LEVELS):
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


# ---- the first hour, played by a bot ----

# Pieces of each kind standing in each room of the studio, and those bought from the start.
PIECES = {
    "Casting": ["podium", "spotlight", "producer"],
    "Gym": ["treadmill", "barbell", "bench", "treadmill", "barbell"],
    "Kithcen": ["stove", "fridge", "kitchen_table", "kitchen_table"],
    "Bedroom": ["bed", "bed", "bed", "wardrobe"],
    "DanceRoom": ["dance_carpet", "dance_carpet", "dance_carpet", "mirror"],
    "Interview": ["interview_table", "interview_table", "microphone"],
}
PRESET = {("Casting", 0), ("Casting", 2), ("Gym", 0), ("Gym", 1), ("Gym", 2)}
SCENE_ROOM = {"Casting": "Casting", "Gym": "Gym", "Kitchen": "Kithcen", "Bedroom": "Bedroom",
              "DanceRoom": "DanceRoom", "Interview": "Interview"}
DAY_SECONDS = 440.0
CAST_SECONDS = 16.0   # walking in, the dance and the podium's four one-second steps
AFTER_TUTORIAL = 1000 - 300 - 200   # what step 1 gives, less the casting room and the spotlight


class Studio:
    def __init__(self, rows, rooms):
        self.rows, self.rooms = rows, rooms
        self.money, self.t = float(AFTER_TUTORIAL), 0.0
        self.bought = {"Casting", "Gym"}
        self.room_level = {r: 0 for r in PIECES}
        self.window_seen = set()
        # (room, index) -> level of a bought piece; the spotlight was bought in the tutorial.
        self.pieces = {k: 0 for k in PRESET}
        self.pieces[("Casting", 1)] = 0
        self.room_extra = {r: 0.0 for r in PIECES}   # income added by purchases and upgrades in this run
        self.members, self.purchases = 3, []

    def limit(self):
        return 4 + 4 * ("DanceRoom" in self.bought) + 4 * ("Interview" in self.bought)

    def income(self, key):
        room, i = key
        row = self.rows[PIECES[room][i]]
        level = self.pieces[key]
        money = row["income_money"]
        return money[min(level, len(money) - 1)], row["speed_upd"][min(level, len(money) - 1)]

    def room_revenue(self, room):
        own = 0.0
        if room in self.window_seen:
            table = self.rooms[room]
            r = table[min(self.room_level[room], len(table) - 1)]
            own = r.get("IncomeMoney", r.get("Casting_income_money", 0))
        start = sum(self.income(k)[0] for k in PRESET if k[0] == room and k in self.pieces)
        return own + start + self.room_extra[room]

    def offers(self):
        """What the player can buy now, with its price."""
        out = []
        for room in PIECES:
            if room not in self.bought:
                out.append((self.rooms[room][0]["cost"], "room", room))
                continue
            table = self.rooms[room]
            out.append((table[min(self.room_level[room], len(table) - 1)]["cost"], "upgrade", room))
            for i, eid in enumerate(PIECES[room]):
                if eid == "producer":
                    continue
                prices = self.rows[eid]["price"]
                level = self.pieces.get((room, i))
                price = prices[0] if level is None else prices[min(level, len(prices) - 1)]
                out.append((price, "buy" if level is None else "level", (room, i)))
        return out

    def take(self, offer):
        price, kind, what = offer
        self.money -= price
        if kind == "room":
            self.bought.add(what)
        elif kind == "upgrade":
            self.room_level[what] += 1
            self.window_seen.add(what)
        else:
            room = what[0]
            self.window_seen.add(room)
            if kind == "buy":
                self.pieces[what] = 0
            else:
                self.pieces[what] += 1
            level = self.pieces[what]
            money = self.rows[PIECES[room][what[1]]]["income_money"]
            self.room_extra[room] += money[min(level, len(money) - 1)]
        self.purchases.append((self.t, kind, what, price))


def play(strategy, minutes=60, plans=None):
    import studio_world as world
    rows = {r["id"]: r for r in equipment_table()}
    rooms = {n: room_table(n, *r) for n, *r in ROOM_TABLES}
    s = Studio(rows, rooms)
    plan_of = lambda: (world.PLAN_ALL if "Interview" in s.bought and "DanceRoom" in s.bought else  # noqa: E731
                       world.PLAN_GYM_DANCE if "DanceRoom" in s.bought else world.PLAN_GYM)
    task, next_cast, next_change, dt = 1, 0.0, DAY_SECONDS / 10 / 2, 1.0
    pending = []   # (time, money) of pieces of work under way
    while s.t < minutes * 60:
        s.t += dt
        if s.members < s.limit() and s.t >= next_cast:
            cast = rooms["Casting"][min(s.pieces[("Casting", 0)], len(rooms["Casting"]) - 1)]
            s.money += cast["Casting_income_money"]
            s.members += 1
            next_cast = s.t + CAST_SECONDS
        if s.t >= next_change:
            plan = plan_of()
            ended = plan[(task - 1) % len(plan)]
            for g in ended["AllGroupHuman"]:
                first = g["AllAvailableEquipments"][0].split("/")[2]
                s.money += s.room_revenue(SCENE_ROOM[first])
            task = task % len(plan) + 1
            handed = plan[(task - 1) % len(plan)]["AllGroupHuman"]
            share = s.members // len(handed)
            busy = set()
            for j, g in enumerate(handed):
                count = share if j < len(handed) - 1 else s.members - share * (len(handed) - 1)
                for path in g["AllAvailableEquipments"]:
                    if count == 0:
                        break
                    parts = path.split("/")
                    room, name = SCENE_ROOM[parts[2]], parts[4]
                    key = (room, piece_index(world, parts[2], name))
                    if key in s.pieces and key not in busy and PIECES[room][key[1]] != "producer":
                        busy.add(key)
                        money, seconds = s.income(key)
                        pending.append((s.t + seconds + 3, money))
                        count -= 1
            next_change = s.t + DAY_SECONDS / len(plan)
        for due, money in [p for p in pending if p[0] <= s.t]:
            s.money += money
        pending = [p for p in pending if p[0] > s.t]
        while True:
            choice = strategy(s, [o for o in s.offers() if o[0] <= s.money])
            if not choice:
                break
            s.take(choice)
    return s


def piece_index(world, scene_room, name):
    names = [o["name"] for o in world.room(*next(r for r in world.ROOMS if r[0] == scene_room))
             ["children"][4]["children"]]
    return names.index(name)


# The game's balance bot plays this way: a room is bought only once everything else it could buy costs more,
# so each room must cost less than the upgrades of its time, and its equipment more than the next room.
def cheapest(s, affordable):
    return min(affordable, key=lambda o: o[0]) if affordable else None


def room_when_affordable(s, affordable):
    rooms = [o for o in affordable if o[1] == "room"]
    return min(rooms, key=lambda o: o[0]) if rooms else cheapest(s, affordable)


def rooms_first(s, affordable):
    rooms = [o for o in affordable if o[1] == "room"]
    if rooms:
        return min(rooms, key=lambda o: o[0])
    locked = [o for o in s.offers() if o[1] == "room"]
    # Saving up for the next room: only what costs less than a quarter of it is worth it meanwhile.
    if locked and affordable and min(affordable)[0] > min(locked)[0] / 4:
        return None
    return cheapest(s, affordable)


def report():
    worst = 0
    for name, strategy in (("cheapest first", cheapest), ("a room when affordable, else the cheapest",
                                                          room_when_affordable), ("rooms first", rooms_first)):
        s = play(strategy)
        times = [0.0] + [p[0] for p in s.purchases]
        gaps = max(b - a for a, b in zip(times, times[1:] + [3600.0]))
        rooms = [(round(p[0] / 60, 1), p[2]) for p in s.purchases if p[1] == "room"]
        first = s.purchases[0][0] if s.purchases else None
        print(f"{name}: first purchase at {first} s, {len(s.purchases)} purchases in the hour, "
              f"longest gap {gaps / 60:.1f} min, money left {s.money:.0f}")
        print(f"  rooms bought (minute, room): {rooms}")
        print(f"  spent {sum(p[3] for p in s.purchases):.0f}; levels " +
              ", ".join(f"{PIECES[r][i]}@{r}:{lv}" for (r, i), lv in sorted(s.pieces.items())))
        ok = first is not None and first <= 120 and len(rooms) == 4 and gaps <= 300
        if not ok:
            worst = 1
    return worst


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
    return report()


if __name__ == "__main__":
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "scene"))
    sys.exit(main())
