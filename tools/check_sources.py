#!/usr/bin/env python3
"""Every source file is named in a CMakeLists.txt, and every name there is a file: the build lists its
sources instead of globbing them, so a deleted file fails the build and a new one must be added by hand."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["engine", "game", "render", "app", "tests", "bench", "fuzz"]


def listed():
    names = set()
    for cmake in ROOT.glob("*/**/CMakeLists.txt"):
        text = re.sub(r"#.*", "", cmake.read_text())
        for word in re.findall(r"[\w/.+-]+\.cpp\b", text):
            names.add((cmake.parent / word).resolve())
    return names


def main():
    names = listed()
    present = {p.resolve() for f in FOLDERS for p in (ROOT / f).rglob("*.cpp")}
    faults = [f"{p.relative_to(ROOT)}: not named in its folder's CMakeLists.txt" for p in sorted(present - names)]
    faults += [f"{p.relative_to(ROOT)}: named in a CMakeLists.txt, but there is no such file" for p in sorted(names - present)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
