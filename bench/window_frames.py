#!/usr/bin/env python3
"""The windowed game measured as a whole process: the time from start to the first frame drawn, and the
frame times' percentiles, on a save the balance bot played for two game hours.

    python3 bench/window_frames.py [--runs 5] [--frames 600] [--hours 2] [--binary PATH]

Each run starts from a fresh copy of that save, drawn offscreen by the software renderer on two cores
(LP_NUM_THREADS=2, taskset -c 0,1); the figures are the min / median / max over the runs. A fresh save's
first frame is measured as well (the navmesh is then built, not read)."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIGURES = {
    "first frame ms": re.compile(r"first frame drawn (\d+(?:\.\d+)?) ms"),
    "mean ms": re.compile(r"mean (\d+(?:\.\d+)?) ms"),
    "95th percentile ms": re.compile(r"95th percentile (\d+(?:\.\d+)?) ms"),
    "99th percentile ms": re.compile(r"99th percentile (\d+(?:\.\d+)?) ms"),
    "heap MB": re.compile(r"heap in use: (\d+(?:\.\d+)?) MB"),
}


def run(cmd, env=None):
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    return done.stdout


def windowed(binary, save, frames):
    env = dict(os.environ, LP_NUM_THREADS="2", SDL_VIDEODRIVER="offscreen")
    out = run(["taskset", "-c", "0,1", binary, "--windowed", "--save", save, "--frames", str(frames), "--report"], env)
    figures = {}
    for name, pattern in FIGURES.items():
        m = pattern.search(out)
        if m:
            figures[name] = float(m.group(1))
    return figures


def summary(title, runs):
    print(title)
    for name in FIGURES:
        values = [r[name] for r in runs if name in r]
        if values:
            print(f"  {name:20} {min(values):8.2f} {statistics.median(values):8.2f} {max(values):8.2f}  (min median max of {len(values)})")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--frames", type=int, default=600)
    p.add_argument("--hours", type=float, default=2.0, help="game hours the bot plays to make the save")
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "talent-studio"))
    a = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="ts-window-frames-") as tmp:
        played = os.path.join(tmp, "played", "save.db")
        os.makedirs(os.path.dirname(played))
        run([a.binary, "--headless", "--bot", "--seed", "1", "--save", played, "--purchases",
             os.path.join(tmp, "purchases.csv"), "--frames", str(int(a.hours * 3600 * 60))])
        fresh, full = [], []
        for i in range(a.runs):
            folder = os.path.join(tmp, f"fresh-{i}")
            os.makedirs(folder)
            fresh.append(windowed(a.binary, os.path.join(folder, "save.db"), a.frames))
            # A copy of the played save with its folder, so the navmesh kept beside it comes along.
            folder = os.path.join(tmp, f"full-{i}")
            shutil.copytree(os.path.dirname(played), folder)
            lock = os.path.join(folder, "save.db.lock")
            if os.path.exists(lock):
                os.remove(lock)
            full.append(windowed(a.binary, os.path.join(folder, "save.db"), a.frames))
        try:
            load = open("/proc/loadavg").read().split()[:3]
        except OSError:
            load = ["?"] * 3
        print(f"{a.runs} runs of {a.frames} frames each; load average {' '.join(load)}")
        summary(f"fresh save", fresh)
        summary(f"save the bot played for {a.hours:g} game hours", full)


if __name__ == "__main__":
    main()
