#!/usr/bin/env python3
"""Writes the house's footstep sounds into content/sounds: short scuffs of filtered noise
with a low thump, duller on wood, brighter and clickier on tile. Deterministic (seeded)."""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def scuff(seed, smooth, thump_hz, click, seconds=0.2):
    rng = random.Random(seed)
    low = 0.0
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        low += (rng.uniform(-1, 1) - low) * smooth
        v = low * 2.2 * math.exp(-t * 24.0)
        v += 0.45 * math.sin(2 * math.pi * thump_hz * t) * math.exp(-t * 35.0)
        if i < int(0.006 * RATE):
            v += click * rng.uniform(-1, 1)
        out.append(max(-1.0, min(1.0, v)))
    return out


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * 32000)) for s in samples))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "content/sounds")
    for n in range(3):
        write(out / f"step_wood{n + 1}.wav", scuff(100 + n, 0.06, 85 + 7 * n, 0.1))
    for n in range(2):
        write(out / f"step_tile{n + 1}.wav", scuff(200 + n, 0.35, 140 + 10 * n, 0.5))


if __name__ == "__main__":
    main()
