#!/usr/bin/python3
"""Writes the house's object, monster, weapon, keypad, switch and loop sounds into
content/sounds.

Every sound is synthesised here from sines, shaped noise and simple resonators, with fixed
seeds, so the files come out the same each time:
    /usr/bin/python3 tools/sounds/house_sounds.py
Loops (names ending in a loop note below) are whole numbers of their beat long and fade
to silence at both ends of each beat, so they repeat without a click.
"""
import os
import wave

import numpy as np

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sounds")


def write(name, samples, peak=0.8):
    samples = np.asarray(samples, dtype=np.float64)
    top = max(1e-9, float(np.max(np.abs(samples))))
    pcm = np.clip(samples * (peak / top), -1.0, 1.0)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((pcm * 32767).astype("<i2").tobytes())


def time(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, int(seconds * RATE))


def lowpass(x, amount):
    """One-pole smoothing; `amount` (a number or one per sample) near 0 is dark, near 1 lets
    everything through."""
    amounts = np.broadcast_to(np.asarray(amount, dtype=np.float64), x.shape)
    y = np.empty_like(x)
    acc = 0.0
    for i, s in enumerate(x):
        acc += amounts[i] * (s - acc)
        y[i] = acc
    return y


def resonate(x, hertz, decay):
    """A ringing two-pole filter: wood and metal knocks come from noise through one of these."""
    r = np.exp(-decay / RATE)
    c = 2 * r * np.cos(2 * np.pi * hertz / RATE)
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    for i, s in enumerate(x):
        v = s + c * y1 - r * r * y2
        y[i] = v
        y2, y1 = y1, v
    return y


def env(t, attack, release):
    return np.minimum(1.0, t / max(attack, 1e-4)) * np.exp(-t / max(release, 1e-4))


def at(total, seconds, start):
    """Places a short sound into a silent buffer `total` seconds long, `start` seconds in."""
    out = np.zeros(int(total * RATE))
    i = int(start * RATE)
    n = min(len(seconds), len(out) - i)
    out[i:i + n] += seconds[:n]
    return out


def mix(*parts):
    """Adds sounds of different lengths, all starting together."""
    out = np.zeros(max(len(p) for p in parts))
    for p in parts:
        out[:len(p)] += p
    return out


def knock(hertz, seed, length=0.25, decay=40.0):
    t = time(length)
    return resonate(noise(length, seed) * env(t, 0.001, 0.01), hertz, decay) * env(t, 0.001, length / 3)


def creak(seconds, seed, low=180.0, high=320.0):
    """A hinge: a slow glide of rough, stick-slip pulses."""
    t = time(seconds)
    pitch = low + (high - low) * (0.5 - 0.5 * np.cos(np.pi * t / seconds))
    phase = np.cumsum(pitch / RATE)
    pulses = (np.mod(phase, 1.0) < 0.08).astype(float)
    rough = pulses * (0.6 + 0.4 * noise(seconds, seed))
    body = resonate(rough, 900, 300) + 0.5 * resonate(rough, 1700, 500)
    return body * np.sin(np.pi * t / seconds) ** 0.5


# ---- doors, drawers, levers, valves

def door_open():
    return creak(1.0, 1) + at(1.0, knock(140, 2, 0.2), 0.0) * 0.6


def door_close():
    return mix(knock(90, 3, 0.4, 25), 0.5 * knock(220, 4, 0.2, 60), at(0.4, 0.3 * knock(1800, 5, 0.05, 400), 0.02))


def door_locked():
    rattle = sum(at(0.5, knock(600 + 80 * k, 10 + k, 0.08, 200), 0.09 * k) for k in range(4))
    return rattle + at(0.5, 0.6 * knock(120, 20, 0.25, 30), 0.0)


def door_unlock():
    click = lambda s, f: knock(f, s, 0.06, 500)
    return at(0.6, click(30, 2500), 0.05) + at(0.6, 0.7 * click(31, 1800), 0.22) + at(0.6, click(32, 3000), 0.42)


def drawer(seconds, seed, closing):
    t = time(seconds)
    slide = lowpass(noise(seconds, seed), 0.08) * np.sin(np.pi * t / seconds)
    bump = knock(160, seed + 1, 0.2, 40)
    return slide + (at(seconds, bump, seconds - 0.2) if closing else 0.4 * at(seconds, bump, 0.0))


def lever_pull():
    t = time(0.6)
    grind = lowpass(noise(0.6, 40), 0.3) * np.exp(-t * 4) * 0.6
    return grind + at(0.6, mix(knock(320, 41, 0.3, 20), 0.5 * knock(950, 42, 0.2, 30)), 0.35)


def valve_turn():
    t = time(1.2)
    squeal = np.sin(2 * np.pi * (700 + 120 * np.sin(2 * np.pi * 1.6 * t)) * t) * 0.35
    scrape = lowpass(noise(1.2, 50), 0.25)
    return (squeal + scrape) * np.sin(np.pi * t / 1.2)


def cart_roll():
    t = time(1.0)
    rumble = lowpass(noise(1.0, 60), 0.04) * (0.7 + 0.3 * np.sin(2 * np.pi * 9 * t))
    return rumble * np.sin(np.pi * t)


def lamp_buzz():
    """Loop: mains hum with a fizzing filament; 100 Hz repeats exactly in one second."""
    t = time(1.0)
    hum = np.sin(2 * np.pi * 100 * t) + 0.5 * np.sin(2 * np.pi * 200 * t) + 0.25 * np.sin(2 * np.pi * 300 * t)
    fizz = noise(1.0, 70) * (np.sin(2 * np.pi * 100 * t) > 0.95) * 0.6
    return hum + fizz


# ---- items

def pickup():
    t = time(0.25)
    return mix(np.sin(2 * np.pi * (500 + 900 * t) * t) * env(t, 0.005, 0.08), 0.5 * knock(1500, 80, 0.1, 200))


def battery_reload():
    return at(0.5, knock(2200, 81, 0.06, 500), 0.05) + at(0.5, knock(1600, 82, 0.08, 300), 0.3)


def flashlight_click():
    return knock(3000, 83, 0.05, 800)


def candle_blowout():
    t = time(0.5)
    return lowpass(noise(0.5, 84), 0.2) * env(t, 0.05, 0.12)


def heal():
    t = time(0.7)
    rip = lowpass(noise(0.7, 85), 0.5) * (np.sin(2 * np.pi * 30 * t) > 0) * np.exp(-t * 3)
    return rip


# ---- the monster

def monster_breath():
    """Loop: a wet, slow breath every 2.4 s, in then out."""
    seconds = 2.4
    t = time(seconds)
    air = lowpass(noise(seconds, 90), 0.06)
    rasp = resonate(noise(seconds, 91) * 0.2, 240, 60)
    shape = np.where(t < 1.0, np.sin(np.pi * t / 1.0), np.where(t > 1.2, np.sin(np.pi * np.clip(t - 1.2, 0, 1.1) / 1.1), 0.0))
    return (air + 0.4 * rasp) * np.maximum(shape, 0.0) ** 1.5


def monster_growl():
    seconds = 1.6
    t = time(seconds)
    pitch = 70 + 25 * np.sin(2 * np.pi * 1.3 * t) + 8 * noise(seconds, 92)
    phase = np.cumsum(pitch / RATE)
    buzz = np.sign(np.sin(2 * np.pi * phase)) * 0.5 + np.sin(2 * np.pi * phase * 2)
    throat = resonate(buzz * 0.05, 500, 200) + resonate(buzz * 0.05, 1100, 400)
    return throat * env(t, 0.15, 0.9)


def monster_scream():
    seconds = 1.4
    t = time(seconds)
    pitch = 380 + 500 * np.sin(np.pi * np.minimum(t / 0.5, 1.0)) - 150 * t
    phase = np.cumsum(pitch / RATE)
    voice = sum(np.sin(2 * np.pi * phase * k * (1 + 0.01 * k)) / k for k in range(1, 7))
    rough = noise(seconds, 93) * 0.6
    return (voice + rough) * env(t, 0.03, 0.7)


def monster_step(seed):
    return knock(70, seed, 0.35, 18) + 0.4 * at(0.35, lowpass(noise(0.2, seed + 1), 0.2) * env(time(0.2), 0.002, 0.04), 0.0)


def monster_swing():
    t = time(0.45)
    whoosh = lowpass(noise(0.45, 96), 0.15 + 0.5 * np.sin(np.pi * t / 0.45))
    return whoosh * np.sin(np.pi * t / 0.45) ** 2


def monster_hurt():
    t = time(0.7)
    pitch = 300 - 150 * t
    phase = np.cumsum(pitch / RATE)
    return (np.sin(2 * np.pi * phase) + 0.5 * noise(0.7, 97)) * env(t, 0.01, 0.25)


def monster_death():
    seconds = 2.5
    t = time(seconds)
    pitch = 260 * np.exp(-t * 0.9) + 40
    phase = np.cumsum(pitch / RATE)
    moan = sum(np.sin(2 * np.pi * phase * k) / k for k in range(1, 5)) + 0.4 * noise(seconds, 98)
    fall = at(seconds, knock(60, 99, 0.6, 12) * 2.0, 1.9)
    return moan * env(t, 0.05, 1.0) + fall


# ---- the player

def player_hurt():
    t = time(0.5)
    grunt = np.sin(2 * np.pi * np.cumsum((180 - 80 * t) / RATE)) * env(t, 0.01, 0.15)
    return mix(grunt, knock(110, 100, 0.3, 25))


def heartbeat():
    """Loop: lub-dub at 80 beats a minute, one beat long."""
    beat = 0.75
    lub = knock(55, 101, 0.2, 30)
    dub = 0.7 * knock(65, 102, 0.2, 35)
    return at(beat, lub, 0.02) + at(beat, dub, 0.26)


def yard_ambience():
    """Loop: night wind in the yard with crickets; four seconds, the cricket chirps line up."""
    seconds = 4.0
    t = time(seconds)
    wind = lowpass(noise(seconds, 103), 0.015) * (0.6 + 0.4 * np.sin(2 * np.pi * t / seconds))
    chirp = np.sin(2 * np.pi * 4200 * t) * (np.mod(t, 0.5) < 0.06) * (np.sin(2 * np.pi * 40 * t) > 0) * 0.15
    return 3 * wind + chirp


# ---- the revolver

def revolver_fire():
    t = time(0.8)
    blast = lowpass(noise(0.8, 110), 0.6) * env(t, 0.0005, 0.05)
    boom = resonate(noise(0.8, 111) * env(t, 0.0005, 0.01), 80, 10) * 0.3
    tail = lowpass(noise(0.8, 112), 0.05) * env(t, 0.01, 0.3) * 0.8
    return blast + boom + tail


def revolver_empty():
    return knock(2600, 113, 0.08, 600) + 0.5 * at(0.08, knock(1200, 114, 0.05, 400), 0.01)


def revolver_reload():
    parts = [(0.05, 1800), (0.35, 2600), (0.55, 2600), (0.75, 2600), (1.0, 1400)]
    return sum(at(1.2, knock(f, 120 + i, 0.08, 450), s) for i, (s, f) in enumerate(parts))


def revolver_draw():
    t = time(0.4)
    return lowpass(noise(0.4, 130), 0.3) * np.sin(np.pi * t / 0.4) * 0.5 + at(0.4, knock(2000, 131, 0.06, 500), 0.3)


def revolver_mode():
    return mix(knock(2400, 132, 0.06, 600), at(0.2, knock(2000, 133, 0.06, 600), 0.1))


# ---- the keypad and the wall switches

def key_click():
    """A keypad key bottoming out: a short plastic tick."""
    return knock(3200, 140, 0.04, 900) + 0.4 * knock(1400, 141, 0.04, 500)


def beep(hertz, seconds):
    t = time(seconds)
    tone = np.sin(2 * np.pi * hertz * t) + 0.25 * np.sin(2 * np.pi * 2 * hertz * t)
    return tone * np.minimum(1.0, t / 0.004) * np.minimum(1.0, (seconds - t) / 0.01)


def access_granted():
    """Two rising beeps from a small speaker."""
    return mix(beep(1320, 0.12), at(0.32, beep(1760, 0.16), 0.15))


def access_denied():
    """One low, rough buzz: a square-ish tone with a rattle in it."""
    t = time(0.35)
    square = np.tanh(4 * np.sin(2 * np.pi * 220 * t))
    rattle = 1 + 0.3 * np.sin(2 * np.pi * 30 * t)
    return square * rattle * np.minimum(1.0, t / 0.005) * np.minimum(1.0, (0.35 - t) / 0.03)


def wall_switch(seed, hertz):
    """A toggle snapping over: a sharp click and the plate's short ring."""
    return mix(knock(hertz, seed, 0.06, 700), 0.5 * knock(hertz * 0.45, seed + 1, 0.06, 250))


SOUNDS = {
    "door_open": door_open, "door_close": door_close, "door_locked": door_locked, "door_unlock": door_unlock,
    "drawer_open": lambda: drawer(0.5, 20, False), "drawer_close": lambda: drawer(0.45, 22, True),
    "lever_pull": lever_pull, "valve_turn": valve_turn, "cart_roll": cart_roll, "lamp_buzz": lamp_buzz,
    "item_pickup": pickup, "battery_reload": battery_reload, "flashlight_click": flashlight_click,
    "candle_blowout": candle_blowout, "heal": heal,
    "monster_breath": monster_breath, "monster_growl": monster_growl, "monster_scream": monster_scream,
    "monster_step1": lambda: monster_step(94), "monster_step2": lambda: monster_step(95),
    "monster_swing": monster_swing, "monster_hurt": monster_hurt, "monster_death": monster_death,
    "player_hurt": player_hurt, "heartbeat": heartbeat, "yard_ambience": yard_ambience,
    "revolver_fire": revolver_fire, "revolver_empty": revolver_empty, "revolver_reload": revolver_reload,
    "revolver_draw": revolver_draw, "revolver_mode": revolver_mode,
    "key_click": key_click, "access_granted": access_granted, "access_denied": access_denied,
    "switch_on": lambda: wall_switch(150, 2600), "switch_off": lambda: wall_switch(152, 2100),
}

if __name__ == "__main__":
    for name, make in SOUNDS.items():
        write(name, make())
