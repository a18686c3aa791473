#!/usr/bin/env python3
"""Synthesises the interface sounds and the music loop into data/Sounds as 16-bit mono PCM WAV files.

Run from anywhere: python3 scripts/make_sounds.py. Only the standard library is used, and the output
is the same on every run, so the files in the repository can be checked against it.
"""
import math
import pathlib
import random
import struct
import wave

RATE = 22050
PEAK = 0.45  # of full scale: overlapping one-shots add up without clipping


def tone(notes, decay=6.0, harmonics=(1.0, 0.3, 0.1)):
    """Notes are (start s, length s, start Hz, end Hz); each glides in pitch and fades out."""
    total = max(start + length for start, length, _, _ in notes)
    out = [0.0] * int(total * RATE)
    for start, length, f0, f1 in notes:
        first, count = int(start * RATE), int(length * RATE)
        phase = 0.0
        for i in range(count):
            t = i / RATE
            freq = f0 + (f1 - f0) * (i / count)
            phase += 2 * math.pi * freq / RATE
            attack = min(1.0, t / 0.005)  # no click at the start
            release = min(1.0, (count - i) / (0.01 * RATE))  # nor at the end
            env = attack * release * math.exp(-decay * t)
            out[first + i] += env * sum(a * math.sin(phase * (k + 1)) for k, a in enumerate(harmonics))
    loudest = max(abs(s) for s in out) or 1.0
    return [int(32767 * PEAK * s / loudest) for s in out]


SOUNDS = {
    # A rising major arpeggio: money arrives.
    "Reward": tone([(0.00, 0.12, 784, 784), (0.08, 0.12, 988, 988), (0.16, 0.30, 1175, 1175)]),
    # A soft upward sweep as a window slides in.
    "WindowOpen": tone([(0.00, 0.18, 330, 660)], decay=9.0, harmonics=(1.0, 0.15)),
    # Two quick bright notes: a purchase.
    "Buy": tone([(0.00, 0.07, 1319, 1319), (0.07, 0.20, 1760, 1760)], decay=10.0),
    # A bouncy chirp as a booster slides in from the edge.
    "BoosterShow": tone([(0.00, 0.10, 523, 1047), (0.10, 0.16, 784, 1568)], decay=8.0),
    # A short tick for interface taps.
    "UiClick": tone([(0.00, 0.04, 1500, 1100)], decay=40.0, harmonics=(1.0, 0.5)),
}


def cheer(seconds=2.2, claps=140, seed=7):
    """A crowd's applause: short bursts of filtered noise at random moments, swelling and dying away, under a
    rising cry. Seeded, so every run writes the same file."""
    rng = random.Random(seed)
    out = [0.0] * int(seconds * RATE)
    for _ in range(claps):
        start = int(rng.uniform(0, seconds - 0.08) * RATE)
        level = rng.uniform(0.4, 1.0) * math.sin(math.pi * start / len(out))  # swell and fade
        last = 0.0
        for i in range(int(0.03 * RATE)):
            last = 0.6 * last + 0.4 * rng.uniform(-1, 1)  # soften the hiss into a clap
            out[start + i] += level * last * math.exp(-i / (0.006 * RATE))
    cry = tone([(0.05, 0.9, 420, 620)], decay=2.5, harmonics=(1.0, 0.4, 0.2))
    for i, s in enumerate(cry):
        out[i] += 0.35 * s / 32767
    loudest = max(abs(s) for s in out) or 1.0
    return [int(32767 * PEAK * s / loudest) for s in out]


SOUNDS["Cheer"] = cheer()


def note_hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def music():
    """A calm loop for the studio: four slow chords (C, A minor, F, G) as soft pads, a music-box
    arpeggio over them and a low root. Whatever rings past the end is folded back onto the start, so the
    loop joins without a seam."""
    bar, bars = 4.0, 4
    length = int(bar * bars * RATE)
    out = [0.0] * length
    # Semitones from A4: the chord's notes around middle C, and its root an octave and more below.
    chords = [(-9, -5, -2), (-12, -9, -5), (-16, -12, -9), (-14, -10, -7)]
    roots = [-33, -36, -40, -38]

    def add(start, seconds, hz, level, attack, decay, harmonics):
        first, count = int(start * RATE), int(seconds * RATE)
        step = 2 * math.pi * hz / RATE
        for i in range(count):
            t = i / RATE
            env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (count - i) / (0.05 * RATE))
            v = env * level * sum(a * math.sin(step * i * (k + 1)) for k, a in enumerate(harmonics))
            out[(first + i) % length] += v

    for n, (chord, root) in enumerate(zip(chords, roots)):
        start = n * bar
        for semis in chord:
            add(start, bar + 1.5, note_hz(semis), 0.16, 0.6, 0.35, (1.0, 0.25, 0.08))
        add(start, bar + 1.0, note_hz(root), 0.22, 0.05, 0.5, (1.0, 0.2))
        # The arpeggio: up through the chord an octave higher, one note each half second.
        tones = [s + 12 for s in chord] + [chord[0] + 24, chord[2] + 12, chord[1] + 12, chord[0] + 12]
        for k, semis in enumerate(tones):
            add(start + k * 0.5, 1.2, note_hz(semis), 0.07, 0.004, 3.0, (1.0, 0.1))
    loudest = max(abs(v) for v in out) or 1.0
    return [int(32767 * 0.5 * v / loudest) for v in out]


SOUNDS["Music"] = music()


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "data" / "Sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, samples in SOUNDS.items():
        with wave.open(str(folder / f"{name}.wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(struct.pack(f"<{len(samples)}h", *samples))
        print(f"{folder / name}.wav: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
