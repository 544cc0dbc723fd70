#!/usr/bin/python3
"""Paints the HUD's pictures into content/hud: the crosshair and the interact reticles,
key caps for the prompts, the battery gauge (empty, then every 5 percent), the floating
item marker, the blood overlay (colour and normal map) and the
loading pictures. Item icons are rendered from the models by tools/art/make_icons.py.

Everything is drawn four times too large and shrunk, for clean edges. Deterministic.
    tools/textures/make_hud.py [OUTDIR]
"""
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_textures as tex  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SS = 4  # supersampling

INK = (235, 228, 214, 255)
SHADOW = (0, 0, 0, 150)


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def finish(img, w, h, shadow=True):
    """Shrinks to size; a soft dark halo keeps white strokes readable on pale walls."""
    small = img.resize((w, h), Image.LANCZOS)
    if not shadow:
        return small
    alpha = small.split()[3].filter(ImageFilter.GaussianBlur(1.2))
    halo = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    halo.putalpha(alpha.point(lambda a: min(255, int(a * 0.8))))
    return Image.alpha_composite(halo, small)


def s(*v):
    return [x * SS for x in v]


# ---- reticles -----------------------------------------------------------------------------

def crosshair():
    img, d = canvas(32, 32)
    # Drawn a few pixels wide, so the dot fills the picture; the halo keeps it on pale walls.
    d.ellipse(s(7, 7, 25, 25), fill=INK)
    return finish(img, 32, 32)


def reticle_hand(grab):
    """An open hand (grab) or a pointing hand (use)."""
    img, d = canvas(64, 64)
    w = 3.2 * SS
    palm = s(20, 30, 44, 54)
    d.rounded_rectangle(palm, radius=7 * SS, outline=INK, width=int(w))
    fingers = [(23, 12), (29, 8), (35, 9), (41, 14)] if grab else [(29, 6)]
    for x, top in fingers:
        d.rounded_rectangle(s(x - 2.6, top, x + 2.6, 34), radius=2.6 * SS, outline=INK, width=int(w * 0.8))
    if not grab:
        for x in (35, 41):
            d.rounded_rectangle(s(x - 2.6, 24, x + 2.6, 34), radius=2.6 * SS, outline=INK, width=int(w * 0.8))
    # The thumb.
    d.line(s(21, 40, 13, 30, 11, 26), fill=INK, width=int(w), joint="curve")
    return finish(img, 64, 64)


def reticle_eye():
    img, d = canvas(64, 64)
    w = int(3.2 * SS)
    pts = [(8 + i, 32 - 16 * math.sin(math.pi * i / 48)) for i in range(0, 49, 2)]
    pts += [(56 - i, 32 + 16 * math.sin(math.pi * i / 48)) for i in range(0, 49, 2)]
    d.line([(x * SS, y * SS) for x, y in pts + pts[:1]], fill=INK, width=w, joint="curve")
    d.ellipse(s(24, 24, 40, 40), outline=INK, width=w)
    d.ellipse(s(29, 29, 35, 35), fill=INK)
    return finish(img, 64, 64)


def reticle_lock():
    img, d = canvas(64, 64)
    w = int(3.4 * SS)
    d.rounded_rectangle(s(16, 28, 48, 54), radius=4 * SS, outline=INK, width=w)
    d.arc(s(22, 10, 42, 40), 180, 360, fill=INK, width=w)
    d.line(s(22, 25, 22, 29), fill=INK, width=w)
    d.line(s(42, 25, 42, 29), fill=INK, width=w)
    d.ellipse(s(29.5, 36, 34.5, 41), fill=INK)
    d.line(s(32, 40, 32, 47), fill=INK, width=int(2.5 * SS))
    return finish(img, 64, 64)


def warning():
    """A notification row's warning: an exclamation mark in a triangle."""
    img, d = canvas(64, 64)
    w = int(3.4 * SS)
    d.line(s(32, 8, 58, 54), fill=INK, width=w)
    d.line(s(58, 54, 6, 54), fill=INK, width=w)
    d.line(s(6, 54, 32, 8), fill=INK, width=w)
    d.line(s(32, 24, 32, 40), fill=INK, width=int(4 * SS))
    d.ellipse(s(29.5, 44, 34.5, 49), fill=INK)
    return finish(img, 64, 64)


def marker():
    """The floating marker over an item: a small ring with a bright core."""
    img, d = canvas(32, 32)
    d.ellipse(s(4, 4, 28, 28), outline=(240, 230, 200, 230), width=int(2.5 * SS))
    d.ellipse(s(12, 12, 20, 20), fill=(255, 245, 215, 255))
    return finish(img, 32, 32)


# ---- prompts ------------------------------------------------------------------------------

def key_cap(w, h):
    """A keyboard key seen from above: the label is written over it by the HUD."""
    img, d = canvas(w, h)
    d.rounded_rectangle(s(1, 1, w - 1, h - 1), radius=8 * SS, fill=(28, 27, 26, 230), outline=INK, width=int(2.5 * SS))
    d.rounded_rectangle(s(5, 4, w - 5, h - 9), radius=6 * SS, outline=(235, 228, 214, 90), width=int(1.5 * SS))
    return finish(img, w, h, shadow=False)


def mouse(button):
    """A mouse with one button lit: 0 left, 1 right, 2 the wheel."""
    img, d = canvas(64, 64)
    w = int(3 * SS)
    body = s(16, 6, 48, 58)
    d.rounded_rectangle(body, radius=15 * SS, outline=INK, width=w)
    d.line(s(16, 27, 48, 27), fill=INK, width=w)
    d.line(s(32, 6, 32, 27), fill=INK, width=w)
    if button == 0:
        d.rounded_rectangle(s(18, 8, 31, 26), radius=9 * SS, fill=(200, 60, 40, 255))
    elif button == 1:
        d.rounded_rectangle(s(33, 8, 46, 26), radius=9 * SS, fill=(200, 60, 40, 255))
    d.rounded_rectangle(s(29, 11, 35, 22), radius=3 * SS, fill=(200, 60, 40, 255) if button == 2 else INK)
    return finish(img, 64, 64)


# ---- battery ------------------------------------------------------------------------------

def battery(percent):
    """The flashlight's gauge: a cell outline with four bars, the last one draining; red
    and empty at zero, amber under a quarter."""
    w, h = 128, 64
    img, d = canvas(w, h)
    edge = (220, 60, 40, 255) if percent == 0 else INK
    d.rounded_rectangle(s(4, 10, 112, 54), radius=6 * SS, outline=edge, width=int(4 * SS))
    d.rounded_rectangle(s(112, 24, 122, 40), radius=2 * SS, fill=edge)
    colour = (230, 220, 190, 255) if percent > 25 else (235, 160, 40, 255)
    left, right = 12, 104
    bars = 4
    gap = 4
    bw = (right - left - gap * (bars - 1)) / bars
    for i in range(bars):
        share = min(max(percent / 100 * bars - i, 0), 1)
        if share <= 0:
            continue
        x0 = left + i * (bw + gap)
        d.rectangle(s(x0, 18, x0 + bw * share, 46), fill=colour)
    if percent == 0:
        d.line(s(40, 20, 76, 44), fill=edge, width=int(4 * SS))
    return finish(img, w, h)


# ---- blood --------------------------------------------------------------------------------

def blood(size=512):
    """Blood over the edges of the view: clotted splashes and runs, clear in the middle.
    Colour with alpha, and a normal map that makes the drops bulge."""
    rng = np.random.default_rng(77)
    y, x = np.mgrid[0:size, 0:size] / size
    r = np.sqrt((x - 0.5) ** 2 + (y - 0.5) ** 2) * 2
    edge = tex.smoothstep(0.7, 1.2, r)
    splat = tex.fractal(rng, size, size, 22, octaves=5, falloff=0.6)
    # Runs: drops dragged down the screen from the top edge.
    runs = tex.blurred_noise(rng, size, size, 30.0, 2.0)
    runs = tex.smoothstep(1.2, 2.2, runs) * tex.smoothstep(0.9, 0.1, y)
    drops = tex.smoothstep(2.3, 2.9, tex.blurred_noise(rng, size, size, 3.0))
    mass = np.clip(edge * 1.4 + splat * 0.45 - 0.35, 0, 1)
    mass = np.maximum(mass, runs * 0.9)
    mass = np.maximum(mass, drops * (0.4 + edge))
    alpha = tex.smoothstep(0.08, 0.35, mass)
    depth = tex.fractal(rng, size, size, 6, octaves=3)
    red = tex.lerp(tex.colour((120, 6, 4)), tex.colour((50, 0, 0)), np.clip(mass * 0.8 + depth * 0.1, 0, 1))
    rgba = np.dstack([red, alpha * 0.95])
    height = tex.smoothstep(0.05, 0.5, mass) + depth * 0.05
    normal = tex.normal_map(height * 1.0, 6.0)
    return (Image.fromarray(tex.to_u8(rgba), "RGBA"), Image.fromarray(tex.to_u8(normal), "RGB"))


# ---- loading pictures ---------------------------------------------------------------------

def night(rng, w, h, moon_at, fog_level):
    """A night sky with a low moon behind haze; the picture as floats 0..1."""
    y, x = np.mgrid[0:h, 0:w]
    u, v = x / w, y / h
    sky = tex.lerp(tex.colour((6, 8, 14)), tex.colour((30, 34, 44)), np.clip(v * 1.1, 0, 1))
    mx, my = moon_at
    dist = np.sqrt(((u - mx) * w / h) ** 2 + (v - my) ** 2)
    glow = np.exp(-dist * 6) * 0.35
    moon = tex.smoothstep(0.052, 0.046, dist)
    craters = tex.fractal(rng, h, w, 3, octaves=3) * 0.08
    sky = sky + glow[..., None] * tex.colour((160, 170, 190))
    sky = tex.lerp(sky, tex.colour((214, 214, 200)) * (1 - craters)[..., None], moon)
    clouds = tex.fractal(rng, h, w, 40, octaves=5, falloff=0.6, stretch=(0.35, 1.0))
    cloud = tex.smoothstep(0.2, 1.4, clouds) * tex.smoothstep(0.75, 0.1, v)
    sky = tex.lerp(sky, tex.colour((18, 20, 26)) + glow[..., None] * 0.5, cloud * 0.85)
    return sky, u, v


def silhouette_house(d, w, h, base, scale, lit):
    """A tall house with two gables, a chimney and a porch, in black."""
    bx, by = base
    k = scale

    def P(px, py):
        return (bx + px * k, by - py * k)

    black = (4, 4, 6, 255)
    d.polygon([P(-1.6, 0), P(-1.6, 2.2), P(-2.0, 2.2), P(-0.8, 3.6), P(0.4, 2.2), P(0.1, 2.2), P(0.1, 1.8),
               P(1.9, 1.8), P(1.9, 2.7), P(1.6, 2.7), P(2.4, 3.4), P(3.2, 2.7), P(2.9, 2.7), P(2.9, 0)], fill=black)
    d.rectangle([P(-0.2, 3.6), P(0.1, 2.6)], fill=black)  # chimney
    d.polygon([P(-1.9, 1.0), P(0.4, 1.0), P(0.5, 0.85), P(-2.0, 0.85)], fill=black)  # porch roof
    for px in (-1.8, -0.6, 0.3):
        d.rectangle([P(px, 0.0), P(px + 0.06, 0.9)], fill=black)
    for (wx, wy), on in zip([(-1.1, 1.3), (-0.2, 1.3), (2.2, 1.1), (-0.9, 2.5), (2.25, 2.2)], lit):
        colour = (230, 170, 80, 255) if on else (20, 22, 28, 255)
        d.rectangle([P(wx, wy + 0.5), P(wx + 0.35, wy)], fill=colour)
        d.line([P(wx + 0.175, wy + 0.5), P(wx + 0.175, wy)], fill=black, width=max(1, int(k * 0.04)))
        d.line([P(wx, wy + 0.25), P(wx + 0.35, wy + 0.25)], fill=black, width=max(1, int(k * 0.04)))


def dead_tree(d, rng, x, y, length, angle, width, depth):
    if depth == 0 or length < 2:
        return
    x2 = x + length * math.cos(angle)
    y2 = y - length * math.sin(angle)
    d.line([(x, y), (x2, y2)], fill=(4, 4, 6, 255), width=max(1, int(width)))
    for _ in range(2 if depth > 1 else 3):
        dead_tree(d, rng, x2, y2, length * rng.uniform(0.6, 0.78), angle + rng.uniform(-0.7, 0.7), width * 0.65,
                  depth - 1)


def loading_picture(kind, w=1024, h=512):
    rng = np.random.default_rng({"house": 5, "yard": 6, "generic": 7}[kind])
    moon = {"house": (0.78, 0.22), "yard": (0.2, 0.2), "generic": (0.5, 0.3)}[kind]
    sky, u, v = night(rng, w * SS // 2, h * SS // 2, moon, 0.6)
    img = Image.fromarray(tex.to_u8(sky), "RGB").convert("RGBA")
    W, H = img.size
    d = ImageDraw.Draw(img)
    import random
    prng = random.Random(kind)
    ground = H * 0.84
    if kind == "house":
        silhouette_house(d, W, H, (W * 0.42, ground), H * 0.2, [True, False, False, True, False])
        dead_tree(d, prng, W * 0.12, ground, H * 0.22, math.pi / 2 + 0.05, W * 0.012, 6)
        dead_tree(d, prng, W * 0.9, ground, H * 0.18, math.pi / 2 - 0.1, W * 0.009, 6)
    elif kind == "yard":
        # The back of the house at the edge, a fence running off, a gate far away.
        silhouette_house(d, W, H, (W * 0.05, ground), H * 0.28, [False, True, False, False, False])
        for i in range(40):
            x = W * 0.45 + i * W * 0.014
            top = ground - H * (0.12 - i * 0.0012) + prng.uniform(-2, 2) * SS
            d.polygon([(x, ground), (x, top), (x + W * 0.004, top - H * 0.01), (x + W * 0.008, top),
                       (x + W * 0.008, ground)], fill=(4, 4, 6, 255))
        d.rectangle([(W * 0.45, ground - H * 0.09), (W, ground - H * 0.085)], fill=(4, 4, 6, 255))
        for tx in (0.38, 0.62, 0.86):
            dead_tree(d, prng, W * tx, ground, H * prng.uniform(0.16, 0.24), math.pi / 2 + prng.uniform(-0.1, 0.1),
                      W * 0.01, 6)
    else:
        for tx in (0.1, 0.3, 0.7, 0.92):
            dead_tree(d, prng, W * tx, ground, H * prng.uniform(0.15, 0.25), math.pi / 2 + prng.uniform(-0.1, 0.1),
                      W * 0.01, 6)
    d.rectangle([(0, ground), (W, H)], fill=(4, 4, 6, 255))
    pic = np.asarray(img.resize((w, h), Image.LANCZOS).convert("RGB")).astype(float) / 255
    # Ground fog drifting in front of everything, thicker low down.
    y, x = np.mgrid[0:h, 0:w]
    fog = tex.fractal(rng, h, w, 30, octaves=4, stretch=(0.3, 1.0))
    fog = tex.smoothstep(-0.6, 1.2, fog) * tex.smoothstep(0.55, 0.95, y / h)
    pic = tex.lerp(pic, tex.colour((48, 52, 60)), fog * 0.55)
    r = np.sqrt(((x / w - 0.5) * 1.6) ** 2 + (y / h - 0.5) ** 2)
    pic *= (1 - tex.smoothstep(0.35, 0.95, r) * 0.8)[..., None]
    pic = np.clip(pic, 0, 1)
    return Image.fromarray(tex.to_u8(pic), "RGB")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content" / "hud"
    out.mkdir(parents=True, exist_ok=True)
    pictures = {
        "crosshair": crosshair(), "reticle_use": reticle_hand(False), "reticle_grab": reticle_hand(True),
        "reticle_examine": reticle_eye(), "reticle_locked": reticle_lock(), "marker": marker(),
        "warning": warning(),
        "key_cap": key_cap(64, 64), "key_cap_wide": key_cap(128, 64),
        "mouse0": mouse(0), "mouse1": mouse(1), "mouse2": mouse(2),
    }
    for p in [0] + list(range(5, 101, 5)):
        pictures[f"battery_{p}"] = battery(p)
    for name, img in pictures.items():
        img.save(out / f"{name}.png", optimize=True)
    colour, normal = blood()
    colour.save(out / "blood.png", optimize=True)
    normal.save(out / "blood_normal.png", optimize=True)
    for kind in ("house", "yard", "generic"):
        loading_picture(kind).save(out / f"loading_{kind}.png", optimize=True)
    print(f"{len(pictures) + 5} pictures in {out}")


if __name__ == "__main__":
    main()
