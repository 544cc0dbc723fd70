#!/usr/bin/env python3
"""Writes the house's ambience, scare sting and breathing sounds into content/sounds.

Everything is synthesised here (sines, shaped noise), so the files can be remade at will:
    python3 tools/sounds/scare_sounds.py
Loops are whole numbers of cycles long so they repeat without a click.
"""
import math
import os
import random
import struct
import wave

RATE = 16000
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "sounds")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        scale = 0.8 / peak
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def lowpass(samples, amount):
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def house_drone(seconds=4.0):
    n = int(seconds * RATE)
    rnd = random.Random(7)
    hiss = lowpass([rnd.uniform(-1, 1) for _ in range(n)], 0.02)
    out = []
    for i in range(n):
        t = i / RATE
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * t / seconds)
        out.append(swell * (math.sin(2 * math.pi * 55 * t) + 0.6 * math.sin(2 * math.pi * 58.25 * t)) + 3 * hiss[i])
    return out


def kitchen_hum(seconds=4.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        hum = 0.5 * math.sin(2 * math.pi * 100 * t) + 0.25 * math.sin(2 * math.pi * 200 * t)
        drip = 0.0
        for at in (0.7, 2.9):  # two drops from the tap per loop
            dt = t - at
            if 0 <= dt < 0.12:
                drip += math.exp(-dt * 40) * math.sin(2 * math.pi * (1400 - 3000 * dt) * dt)
        out.append(hum + 1.5 * drip)
    return out


def bedroom_wind(seconds=4.0):
    n = int(seconds * RATE)
    rnd = random.Random(11)
    noise = lowpass([rnd.uniform(-1, 1) for _ in range(n)], 0.05)
    return [noise[i] * (0.5 + 0.5 * math.sin(2 * math.pi * 2 * i / n) ** 2) for i in range(n)]


def sting(seconds=1.2):
    n = int(seconds * RATE)
    rnd = random.Random(3)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-t * 2.5)
        rise = 1 + 0.8 * t
        chord = sum(math.sin(2 * math.pi * f * rise * t) for f in (415, 440, 622, 880))
        out.append(env * (chord + 1.5 * rnd.uniform(-1, 1) * math.exp(-t * 12)))
    return out


def breath(seconds=3.0):
    n = int(seconds * RATE)
    rnd = random.Random(5)
    noise = lowpass([rnd.uniform(-1, 1) for _ in range(n)], 0.12)
    out = []
    for i in range(n):
        phase = (i / RATE) % 1.5  # a fast, frightened breath every 1.5 s: in, then out
        env = math.sin(math.pi * phase / 0.6) if phase < 0.6 else (
            0.8 * math.sin(math.pi * (phase - 0.7) / 0.7) if 0.7 <= phase < 1.4 else 0.0)
        out.append(noise[i] * max(0.0, env))
    return out


if __name__ == "__main__":
    write("house_ambience", house_drone())
    write("kitchen_ambience", kitchen_hum())
    write("bedroom_ambience", bedroom_wind())
    write("scare_sting", sting())
    write("player_breath", breath())
