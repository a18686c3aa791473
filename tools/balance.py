#!/usr/bin/env python3
"""The studio's economy: writes the room and equipment tables and plays a day of the studio.

  balance.py --write    writes data/Resources/Rooms/*.json from the numbers below
  balance.py --check    exits 1 when the committed tables differ from what the numbers give
  balance.py            plays 24 hours after the tutorial with the preset gym and prints when what is bought;
                        exits 1 unless each of three players (one who always takes the cheapest thing, as the
                        game's --bot does; one who buys a room as soon as it can; one who saves up for it)
                        buys a first thing within 2 minutes, every room within the hour, something or a
                        concert at least every 5 minutes, more in each 4 hours than in the 4 before, holds
                        the first concert between 1 and 3 hours, and buys nothing past a table's end
  balance.py --against PURCHASES [--hours N]
                        plays the cheapest-first player beside the game's --bot run of N game hours (24) and
                        prints both hour by hour; exits 1 when a room is bought, or an hour after the
                        tutorial spends, more than 5 % apart

Prices grow by PRICE_GROWTH a level, incomes by INCOME_GROWTH (a little slower), so every upgrade pays
back a little later than the one before; work gets faster by WORK_SPEEDUP a level down to a floor.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ROOMS = ROOT / "data" / "Resources" / "Rooms"

EQUIPMENT_LEVELS = 130
ROOM_LEVELS = 120
PRICE_GROWTH = 1.15
INCOME_GROWTH = 1.12
# From LATE_LEVEL on prices grow faster than incomes by more: the later levels take longer to earn, so a
# greedy player still finds upgrades after a day, each a little further off than the one before.
LATE_LEVEL = 30
LATE_PRICE_GROWTH = 1.2
WORK_SPEEDUP = 0.985
WORK_FLOOR = 0.6
# The concert: the audience it asks for grows by CONCERT_TARGET_GROWTH a concert, and each concert held
# raises the studio's fame, which adds FAME_BONUS to every income.
CONCERT_FIRST_TARGET = 150000
CONCERT_TARGET_GROWTH = 3.0
FAME_BONUS = 0.25
CONCERT_SHOW_SECONDS = 20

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


def fame_multiplier(fame):
    return 1.0 + FAME_BONUS * fame


def concert_target(fame):
    return CONCERT_FIRST_TARGET * CONCERT_TARGET_GROWTH ** fame


def room_top(room, table):
    return len(table) - 1


def price(first, level):
    value = first * PRICE_GROWTH ** min(level, LATE_LEVEL) * LATE_PRICE_GROWTH ** max(0, level - LATE_LEVEL)
    return int(round(value))


def grown(first, growth, level, digits=0):
    value = first * growth ** level
    return round(value, digits) if digits else int(round(value))


def equipment_table():
    rows = []
    for eid, room, prefab, sort, first_price, money, audience, seconds, talent in EQUIPMENT:
        levels = range(EQUIPMENT_LEVELS)
        rows.append({
            "id": eid,
            "room": room,
            "ScalesForSort": sort,
            "prefab": prefab,
            "count": 1,
            "room_level_lock": 0,
            "is_off": False,
            "price": [price(first_price, n) for n in levels],
            "income_money": [grown(money, INCOME_GROWTH, n) for n in levels],
            "income_audience": [grown(audience, INCOME_GROWTH, n) for n in levels],
            "room_speed_upd": [1.0 for _ in levels],
            "speed_upd": [max(round(seconds * WORK_FLOOR, 1), round(seconds * WORK_SPEEDUP ** n, 1)) for n in levels],
            "talent_upgrade": [talent for _ in levels],
        })
    return rows


def room_table(name, first_price, money, audience):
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
        row["cost"] = price(first_price, n)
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
FRAME = 1 / 60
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
        # A room's revenue: what its pieces paid when the studio opened, and for each purchase and upgrade
        # since, the income of the level it reached (the tutorial's spotlight is one of these).
        self.room_start = {r: [0.0, 0.0] for r in PIECES}
        for key in PRESET:
            money, audience, _ = self.income(key)
            self.room_start[key[0]][0] += money
            self.room_start[key[0]][1] += audience
        spotlight = self.income(("Casting", 1))
        self.room_extra = {r: 0.0 for r in PIECES}
        self.room_extra_audience = {r: 0.0 for r in PIECES}
        self.room_extra["Casting"], self.room_extra_audience["Casting"] = spotlight[0], spotlight[1]
        self.members, self.purchases = 3, []
        self.audience, self.fame = 0.0, 0

    def limit(self):
        return 4 + 4 * ("DanceRoom" in self.bought) + 4 * ("Interview" in self.bought)

    def income(self, key):
        """Money, audience and seconds of one piece of work of a bought piece."""
        room, i = key
        row = self.rows[PIECES[room][i]]
        level = self.pieces[key]
        return row["income_money"][level], row["income_audience"][level], row["speed_upd"][level]

    def room_revenue(self, room):
        own, own_audience = 0.0, 0.0
        if room in self.window_seen:
            r = self.rooms[room][self.room_level[room]]
            own = r.get("IncomeMoney", r.get("Casting_income_money", 0))
            own_audience = r.get("IncomeAudience", r.get("casting_income_audience", 0))
        start_money, start_audience = self.room_start[room]
        return (own + start_money + self.room_extra[room], own_audience + start_audience + self.room_extra_audience[room])

    def earn(self, money, audience):
        bonus = fame_multiplier(self.fame)
        self.money += money * bonus
        self.audience += audience * bonus

    def readiness(self):
        pieces = sum(1 for room in PIECES for eid in PIECES[room] if eid != "producer") + 1
        return 50.0 * len(self.pieces) / pieces + 50.0 * self.audience / concert_target(self.fame)

    def hold_concert(self):
        target = concert_target(self.fame)
        self.audience -= target
        self.fame += 1
        self.purchases.append((self.t, "concert", self.fame, target))

    def offers(self):
        """What the player can buy now, with its price."""
        out = []
        for room in PIECES:
            if room not in self.bought:
                out.append((self.rooms[room][0]["cost"], "room", room))
                continue
            table = self.rooms[room]
            # At the last row a room or a piece is at its best: "Max", nothing more to buy.
            if self.room_level[room] < room_top(room, table):
                out.append((table[self.room_level[room]]["cost"], "upgrade", room))
            for i, eid in enumerate(PIECES[room]):
                if eid == "producer":
                    continue
                prices = self.rows[eid]["price"]
                level = self.pieces.get((room, i))
                if level is None or level < len(prices) - 1:
                    price = prices[0] if level is None else prices[level]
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
            row = self.rows[PIECES[room][what[1]]]
            self.room_extra[room] += row["income_money"][level]
            self.room_extra_audience[room] += row["income_audience"][level]
        self.purchases.append((self.t, kind, what, price))


def play(strategy, minutes=60, plans=None):
    import studio_world as world
    rows = {r["id"]: r for r in equipment_table()}
    rooms = {n: room_table(n, *r) for n, *r in ROOM_TABLES}
    s = Studio(rows, rooms)
    plan_of = lambda: (world.PLAN_ALL if "Interview" in s.bought and "DanceRoom" in s.bought else  # noqa: E731
                       world.PLAN_GYM_DANCE if "DanceRoom" in s.bought else world.PLAN_GYM)
    # The tutorial's end starts the day afresh: half a task's time, then the first task's reward.
    plan = plan_of()
    # A task ends on the first frame past its time, so each lasts a frame longer than its share of the day.
    task, next_cast, next_change, dt = 1, 0.0, DAY_SECONDS / len(plan) / 2 + FRAME, 1.0
    pending = []   # (time, piece) of the work under way
    while s.t < minutes * 60:
        # Steps of a second, and one onto each task's end, where the rewards are paid.
        s.t = min(s.t + dt, next_change) if next_change > s.t else s.t + dt
        if s.members < s.limit() and s.t >= next_cast:
            cast = rooms["Casting"][min(s.pieces[("Casting", 0)], len(rooms["Casting"]) - 1)]
            s.earn(cast["Casting_income_money"], cast["casting_income_audience"])
            s.members += 1
            next_cast = s.t + CAST_SECONDS
        if s.t >= next_change:
            # The task that ends pays by the plan it was handed out from; the next one follows the rooms bought.
            ended = plan[(task - 1) % len(plan)]
            for g in ended["AllGroupHuman"]:
                first = g["AllAvailableEquipments"][0].split("/")[2]
                s.earn(*s.room_revenue(SCENE_ROOM[first]))
            task = task % len(plan) + 1
            plan = plan_of()
            task = task if task <= len(plan) else 1
            handed = plan[task - 1]["AllGroupHuman"]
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
                    if key not in s.pieces or key in busy:
                        continue
                    # The producer hears everyone its group still has and pays nothing.
                    if PIECES[room][key[1]] == "producer":
                        break
                    busy.add(key)
                    pending.append((s.t + s.income(key)[2] + 3, key))
                    count -= 1
            next_change = s.t + DAY_SECONDS / len(plan) + FRAME
        # A piece pays by its level when the work ends: an upgrade during the work counts at once.
        for due, key in [p for p in pending if p[0] <= s.t]:
            s.earn(*s.income(key)[:2])
        pending = [p for p in pending if p[0] > s.t]
        # The concert is held as soon as the studio is ready for it, before anything is bought.
        if s.readiness() >= 100.0:
            s.hold_concert()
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


HOUR = 3600.0
DAY_HOURS = 24
BLOCK_HOURS = 4


def first_hour_faults(s):
    """The first hour's pace: a first purchase within 2 minutes, every room, no gap over 5 minutes."""
    hour = [p for p in s.purchases if p[0] <= HOUR]
    times = [0.0] + [p[0] for p in hour]
    gap = max(b - a for a, b in zip(times, times[1:] + [HOUR]))
    rooms = [p for p in hour if p[1] == "room"]
    faults = []
    if not hour or hour[0][0] > 120:
        faults.append("no purchase within 2 minutes")
    if len(rooms) != 4:
        faults.append(f"{len(rooms)} of 4 locked rooms bought in the hour")
    if gap > 300:
        faults.append(f"a gap of {gap / 60:.1f} min in the first hour")
    return faults


def day_faults(s, hours=DAY_HOURS):
    """The day's pace: something with effect every 5 minutes, more spent each 4 hours, the first concert
    between 1 and 3 hours, nothing bought past a table's end."""
    faults = []
    times = [p[0] for p in s.purchases]
    for a, b in zip(times, times[1:] + [hours * HOUR]):
        if b - a > 300:
            faults.append(f"nothing bought or held from {a / 60:.1f} to {b / 60:.1f} min")
            break
    blocks = spent_by(s, BLOCK_HOURS, hours)
    for n in range(1, len(blocks)):
        if blocks[n] <= blocks[n - 1]:
            faults.append(f"hours {n * BLOCK_HOURS}-{(n + 1) * BLOCK_HOURS} spent {blocks[n]:.4g}, "
                          f"not more than the {blocks[n - 1]:.4g} before")
    concerts = [p[0] for p in s.purchases if p[1] == "concert"]
    if not concerts or not HOUR <= concerts[0] <= 3 * HOUR:
        faults.append(f"the first concert at {concerts[0] / HOUR:.2f} h" if concerts else "no concert")
    tops = [lv for (r, i), lv in s.pieces.items() if lv >= len(s.rows[PIECES[r][i]]["price"])]
    tops += [r for r, lv in s.room_level.items() if lv > room_top(r, s.rooms[r])]
    if tops:
        faults.append(f"bought past a table's end: {tops}")
    return faults


def spent_by(s, hours_each, hours):
    spent = [0.0] * (hours // hours_each)
    for t, kind, _, price in s.purchases:
        if kind != "concert" and t < hours * HOUR:
            spent[int(t // (hours_each * HOUR))] += price
    return spent


def report(hours=DAY_HOURS):
    worst = 0
    for name, strategy in (("cheapest first", cheapest), ("a room when affordable, else the cheapest",
                                                          room_when_affordable), ("rooms first", rooms_first)):
        s = play(strategy, minutes=hours * 60)
        hour = [p for p in s.purchases if p[0] <= HOUR and p[1] != "concert"]
        rooms = [(round(p[0] / 60, 1), p[2]) for p in hour if p[1] == "room"]
        concerts = [(round(p[0] / HOUR, 2), p[2]) for p in s.purchases if p[1] == "concert"]
        print(f"{name}: first purchase at {hour[0][0] if hour else None} s, {len(hour)} purchases in the first hour, "
              f"{len(s.purchases)} in {hours} h, fame {s.fame}")
        print(f"  rooms bought (minute, room): {rooms}")
        print(f"  concerts (hour, fame): {concerts}")
        print("  spent each hour: " + ", ".join(f"{x:.4g}" for x in spent_by(s, 1, hours)))
        print("  levels at the end: " + ", ".join(f"{PIECES[r][i]}@{r}:{lv}" for (r, i), lv in sorted(s.pieces.items()))
              + "; rooms " + ", ".join(f"{r}:{lv}" for r, lv in s.room_level.items()))
        faults = first_hour_faults(s) + (day_faults(s, hours) if hours >= DAY_HOURS else [])
        for fault in faults:
            print(f"  FAULT: {fault}")
        worst = worst or bool(faults)
    return 1 if worst else 0


# ---- the model against the game ----

AGREEMENT = 0.05   # model and game within 5 % on room times and on each hour's spending


def read_purchases(path):
    """The game's purchases file (--bot --purchases): (seconds after the tutorial, event, what, price) for
    what was bought or held after it, and when the tutorial ended."""
    import csv
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    ends = [float(r["time_s"]) for r in rows if r["event"] == "tutorial_complete"]
    if not ends:
        raise ValueError(f"{path}: no tutorial_complete row; the bot's run never ended the tutorial")
    out = []
    for r in rows:
        if r["event"] == "tutorial_complete" or float(r["time_s"]) < ends[0]:
            continue
        price = float(r["price"]) if r["price"] else 0.0
        out.append((float(r["time_s"]) - ends[0], r["event"], r["what"], price))
    return ends[0], out


def against(path, hours=DAY_HOURS):
    """The cheapest-first model beside the bot's run of `hours` game hours: when each room was bought and
    what each hour after the tutorial spent. Exits 1 when any of them differs by more than 5 %."""
    tutorial, game = read_purchases(path)
    length = hours * HOUR - tutorial   # the bot's hours count from the start, the model's from the tutorial
    model = play(cheapest, minutes=length / 60)
    faults = []
    game_rooms = {what.lower(): t for t, event, what, _ in game if event == "room"}
    print("room        model min   game min")
    for t, kind, what, _ in model.purchases:
        if kind != "room":
            continue
        seen = game_rooms.get(what.lower())
        print(f"{what:<11} {t / 60:9.1f}   " + (f"{seen / 60:8.1f}" if seen is not None else "never"))
        if seen is None or abs(t - seen) > AGREEMENT * seen:
            faults.append(f"{what} bought at {t / 60:.1f} min in the model, "
                          + (f"{seen / 60:.1f} min in the game" if seen is not None else "never in the game"))
    spent_model = [0.0] * hours
    spent_game = [0.0] * hours
    for spent, rows in ((spent_model, model.purchases), (spent_game, game)):
        for t, kind, _, price in rows:
            if kind != "concert" and t < length:
                spent[int(t // HOUR)] += price
    print("hour      model spent     game spent   difference")
    for h, (m, g) in enumerate(zip(spent_model, spent_game)):
        share = m / g - 1 if g else float("inf")
        print(f"{h:>4} {m:15.4g} {g:14.4g} {share * 100:+11.1f} %")
        if abs(share) > AGREEMENT:
            faults.append(f"hour {h} after the tutorial: the model spent {m:.4g}, the game {g:.4g}")
    held = lambda rows: ", ".join(f"{t / HOUR:.2f}" for t, kind, _, _ in rows if kind == "concert")  # noqa: E731
    print(f"concerts (hours after the tutorial): model {held(model.purchases)}; game {held(game)}")
    for fault in faults:
        print(f"FAULT: {fault}")
    return 1 if faults else 0


def main():
    args = sys.argv[1:]
    if "--against" in args:
        at = args.index("--against")
        if at + 1 >= len(args):
            print("--against needs the bot's purchases file", file=sys.stderr)
            return 2
        hours = int(args[args.index("--hours") + 1]) if "--hours" in args else DAY_HOURS
        try:
            return against(args[at + 1], hours)
        except (OSError, ValueError, KeyError) as e:
            print(f"balance.py: {e}", file=sys.stderr)
            return 2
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
