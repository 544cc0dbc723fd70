#!/usr/bin/python3
"""Paints the house's surface textures into content/textures.

Every material gets three maps: `<name>_albedo.png` (sRGB colour), `<name>_normal.png`
(tangent space, green pointing up the picture, 128,128,255 flat) and `<name>_rough.png`
(linear roughness, grey). All of them tile: the noise is blurred in frequency space, so
it wraps around the edges, and every pattern repeats a whole number of times.

Deterministic (seeded): running it again writes the same pictures.
    tools/textures/make_textures.py [OUTDIR]
"""
import sys
from pathlib import Path

import numpy as np
from PIL import Image

ROOT = Path(__file__).resolve().parents[2]


# ---- tileable noise -----------------------------------------------------------------------

def blurred_noise(rng, h, w, sigma_y, sigma_x=None):
    """White noise blurred by a Gaussian in frequency space: wraps at the edges.
    Normalised to mean 0, standard deviation 1."""
    sigma_x = sigma_y if sigma_x is None else sigma_x
    n = rng.standard_normal((h, w))
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.fftfreq(w)[None, :]
    g = np.exp(-2 * (np.pi ** 2) * ((fy * sigma_y) ** 2 + (fx * sigma_x) ** 2))
    out = np.real(np.fft.ifft2(np.fft.fft2(n) * g))
    out -= out.mean()
    s = out.std()
    return out / s if s > 0 else out


def fractal(rng, h, w, base, octaves=5, falloff=0.55, stretch=(1.0, 1.0)):
    """Sum of blurred noises, each octave half the size of the last."""
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    size = base
    for _ in range(octaves):
        total += amp * blurred_noise(rng, h, w, size * stretch[0], size * stretch[1])
        norm += amp
        amp *= falloff
        size = max(size / 2.0, 0.5)
    return total / norm


def remap(a, lo, hi):
    """Stretch `a` so its 2nd..98th percentiles span lo..hi (clamped)."""
    p0, p1 = np.percentile(a, [2, 98])
    t = np.clip((a - p0) / max(p1 - p0, 1e-9), 0, 1)
    return lo + (hi - lo) * t


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    t = np.asarray(t)
    if t.ndim == 2 and np.ndim(a) >= 1 and np.shape(a)[-1] == 3:
        t = t[..., None]
    return a + (b - a) * t


def colour(rgb):
    return np.array(rgb, dtype=float) / 255.0


def shade(base_rgb, value):
    """An H×W×3 picture of `base_rgb` brightened or darkened by `value` (1 = unchanged)."""
    return colour(base_rgb)[None, None, :] * value[..., None]


# ---- writing ------------------------------------------------------------------------------

def normal_map(height, strength):
    """Tangent-space normals from a height field (higher = towards the viewer)."""
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5
    dy = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5
    # Rows run down the picture while the green channel points up it.
    nx, ny, nz = -dx * strength, dy * strength, np.ones_like(height)
    length = np.sqrt(nx * nx + ny * ny + nz * nz)
    n = np.stack([nx, ny, nz], axis=-1) / length[..., None]
    return n * 0.5 + 0.5


def to_u8(a):
    return (np.clip(a, 0, 1) * 255 + 0.5).astype(np.uint8)


def save(outdir, name, albedo, height, rough, strength, rough_size=None):
    """Writes the three maps. Roughness may be stored smaller: it is smooth and read
    through the same UVs."""
    outdir.mkdir(parents=True, exist_ok=True)
    Image.fromarray(to_u8(albedo), "RGB").save(outdir / f"{name}_albedo.png", optimize=True)
    Image.fromarray(to_u8(normal_map(height, strength)), "RGB").save(outdir / f"{name}_normal.png", optimize=True)
    r = Image.fromarray(to_u8(rough), "L")
    if rough_size:
        r = r.resize(rough_size, Image.LANCZOS)
    r.save(outdir / f"{name}_rough.png", optimize=True)


# ---- the surfaces -------------------------------------------------------------------------

def wallpaper(rng, size=512):
    """Faded damask stripes, water stains running down from the top, a few scuffs."""
    h = w = size
    y, x = np.mgrid[0:h, 0:w] / size
    # Four stripes across; a diamond-and-leaf motif in every other one.
    stripe = np.cos(x * 2 * np.pi * 4) * 0.5 + 0.5
    u = (x * 4) % 1.0 - 0.5
    v = (y * 4) % 1.0 - 0.5
    diamond = np.abs(u) * 1.6 + np.abs(v) * 1.1
    leaf = np.cos(np.arctan2(v, u) * 4) * 0.08
    motif = smoothstep(0.42, 0.36, diamond + leaf) - smoothstep(0.24, 0.18, diamond) * 0.7
    motif = np.clip(motif, 0, 1)
    fibres = fractal(rng, h, w, 1.5, octaves=2) * 0.04
    base = lerp(colour((92, 98, 74)), colour((120, 116, 86)), stripe * 0.35)
    ink = colour((58, 52, 40))
    alb = lerp(base, ink, motif * 0.65)
    # Stains: long vertical blotches, darker and browner.
    stain_n = fractal(rng, h, w, 40, octaves=4, stretch=(3.0, 1.0))
    stain = smoothstep(0.6, 1.6, stain_n)
    alb = lerp(alb, colour((70, 56, 36)), stain * 0.55)
    grime = fractal(rng, h, w, 12, octaves=4)
    alb *= (1.0 + grime * 0.06 + fibres)[..., None]
    height = motif * 0.6 + fibres * 3 + stain * 0.3
    rough = 0.78 + grime * 0.05 - motif * 0.12 + stain * 0.1
    return alb, height, rough, 2.0


def plaster(rng, size=512):
    """Dirty off-white plaster with trowel marks and hairline cracks."""
    h = w = size
    trowel = fractal(rng, h, w, 24, octaves=5, falloff=0.6)
    grain = blurred_noise(rng, h, w, 0.8)
    # Cracks: thin lines where a smooth noise crosses zero.
    crack_src = fractal(rng, h, w, 30, octaves=4, falloff=0.5)
    crack = smoothstep(0.02, 0.0, np.abs(crack_src)) * smoothstep(0.6, 1.2, fractal(rng, h, w, 60, octaves=2))
    alb = shade((176, 170, 154), 1.0 + trowel * 0.05 + grain * 0.02)
    damp = smoothstep(0.5, 1.8, fractal(rng, h, w, 50, octaves=3))
    alb = lerp(alb, colour((120, 110, 88)), damp * 0.4)
    alb = lerp(alb, colour((60, 55, 48)), crack * 0.8)
    height = trowel * 0.8 + grain * 0.05 - crack * 1.5
    rough = 0.9 + grain * 0.03 - damp * 0.1
    return alb, height, rough, 2.5


def wood_grain(rng, h, w, stretch_along, ring_scale):
    """Grain running down the picture (along rows): rings wobbled by a stretched noise."""
    wobble = fractal(rng, h, w, 20, octaves=4, stretch=(stretch_along, 1.0))
    fine = blurred_noise(rng, h, w, 6 * stretch_along, 0.6)
    x = np.mgrid[0:h, 0:w][1] / w
    rings = np.sin((x * ring_scale + wobble * 0.9) * 2 * np.pi) * 0.5 + 0.5
    return rings ** 2.2, fine, wobble


def floor_planks(rng, size=512):
    """Four worn planks across, seams staggered, grain along the planks (down the picture)."""
    h = w = size
    planks = 4
    pw = w // planks
    alb = np.zeros((h, w, 3))
    height = np.zeros((h, w))
    rough = np.zeros((h, w))
    rings, fine, wobble = wood_grain(rng, h, w, 10.0, 14.0)
    wear = fractal(rng, h, w, 30, octaves=4)
    y, x = np.mgrid[0:h, 0:w]
    col = x // pw
    # Each plank has its own tone and an end joint at its own height.
    tones = rng.uniform(0.75, 1.15, planks)
    joints = rng.integers(0, h, planks)
    plank_tone = tones[col]
    joint_row = joints[col]
    in_x = (x % pw) / pw
    seam_x = smoothstep(0.025, 0.0, np.minimum(in_x, 1 - in_x))
    dj = np.abs(((y - joint_row + h // 2) % h) - h // 2)
    seam_y = smoothstep(3.0, 0.0, dj)
    seam = np.maximum(seam_x, seam_y)
    light, dark = colour((122, 84, 52)), colour((70, 44, 26))
    alb = lerp(light, dark, rings * 0.65 + fine * 0.06 + 0.1)
    alb *= plank_tone[..., None]
    alb *= (1.0 + wear * 0.07)[..., None]
    worn = smoothstep(0.4, 1.4, wear)
    alb = lerp(alb, colour((140, 110, 78)), worn * 0.25)
    alb = lerp(alb, colour((20, 12, 8)), seam * 0.9)
    height = -seam * 1.2 + rings * 0.12 + fine * 0.04
    rough = 0.62 + rings * 0.08 + worn * 0.15 + seam * 0.2
    return alb, height, rough, 3.0


def floor_tiles(rng, size=512):
    """Four by four cracked ceramic tiles, cream and grey-green chequer, grimy grout."""
    h = w = size
    n = 4
    t = size // n
    y, x = np.mgrid[0:h, 0:w]
    ty, tx = y // t, x // t
    fy, fx = (y % t) / t, (x % t) / t
    edge = np.minimum(np.minimum(fx, 1 - fx), np.minimum(fy, 1 - fy))
    grout = smoothstep(0.018, 0.006, edge)
    bevel = smoothstep(0.0, 0.05, edge)
    checker = (tx + ty) % 2
    a = colour((178, 172, 150))
    b = colour((88, 104, 92))
    tile = np.where(checker[..., None] == 1, b[None, None, :], a[None, None, :])
    per_tile = rng.uniform(0.9, 1.08, (n, n))[ty, tx]
    grime = fractal(rng, h, w, 24, octaves=5)
    glaze = blurred_noise(rng, h, w, 2.0)
    alb = tile * (per_tile * (1.0 + glaze * 0.02))[..., None]
    dirt = smoothstep(0.3, 1.6, grime) * (1 - grout)
    alb = lerp(alb, colour((80, 70, 52)), dirt * 0.35)
    crack_src = fractal(rng, h, w, 18, octaves=3)
    crack = smoothstep(0.03, 0.0, np.abs(crack_src)) * smoothstep(0.9, 1.4, fractal(rng, h, w, 40, octaves=2))
    alb = lerp(alb, colour((40, 38, 32)), crack * 0.7)
    alb = lerp(alb, colour((52, 48, 40)), grout)
    height = bevel * 1.0 - crack * 0.5
    rough = 0.22 + dirt * 0.4 + glaze * 0.02 + grout * 0.7 + crack * 0.3
    return alb, height, rough, 3.0


def door(rng, w=512, h=1024):
    """A four-panel wooden door, grain running up the door; the picture covers the whole
    leaf, so a door shows it once."""
    rings, fine, wobble = wood_grain(rng, h, w, 12.0, 9.0)
    y, x = np.mgrid[0:h, 0:w]
    u, v = x / w, y / h
    # Panel rectangles (u0, u1, v0, v1) in the leaf.
    panels = [(0.14, 0.46, 0.08, 0.44), (0.54, 0.86, 0.08, 0.44),
              (0.14, 0.46, 0.52, 0.92), (0.54, 0.86, 0.52, 0.92)]
    recess = np.zeros((h, w))
    groove = np.zeros((h, w))
    for u0, u1, v0, v1 in panels:
        du = np.minimum(u - u0, u1 - u) * w
        dv = np.minimum(v - v0, v1 - v) * h
        d = np.minimum(du, dv)
        recess = np.maximum(recess, smoothstep(0, 14, d))
        groove = np.maximum(groove, smoothstep(6, 0, np.abs(d - 2)) * (d > -6))
    grime = fractal(rng, h, w, 30, octaves=4)
    light, dark = colour((104, 66, 40)), colour((52, 30, 18))
    alb = lerp(light, dark, rings * 0.6 + fine * 0.05 + 0.15)
    alb *= (1.0 + grime * 0.06 - recess * 0.08)[..., None]
    # Old hands darken the edge near the lock.
    hand = np.exp(-(((u - 0.92) / 0.08) ** 2 + ((v - 0.5) / 0.12) ** 2))
    alb = lerp(alb, colour((30, 20, 12)), hand * 0.4)
    alb = lerp(alb, colour((24, 14, 8)), groove * 0.7)
    height = -recess * 0.9 - groove * 0.6 + rings * 0.1
    rough = 0.55 + rings * 0.1 + grime * 0.05 - hand * 0.15
    return alb, height, rough, 3.0


def dark_wood(rng, size=512):
    """Varnished dark furniture wood: fine grain, a little figure, darker pores."""
    h = w = size
    rings, fine, wobble = wood_grain(rng, h, w, 8.0, 6.0)
    pores = smoothstep(1.2, 2.4, blurred_noise(rng, h, w, 3.0, 0.5))
    alb = lerp(colour((86, 52, 30)), colour((38, 22, 12)), rings * 0.7 + fine * 0.05)
    alb = lerp(alb, colour((18, 10, 6)), pores * 0.6)
    grime = fractal(rng, h, w, 40, octaves=3)
    alb *= (1.0 + grime * 0.05)[..., None]
    height = rings * 0.15 - pores * 0.3
    rough = 0.4 + rings * 0.08 + pores * 0.2 + smoothstep(0.5, 1.5, grime) * 0.15
    return alb, height, rough, 2.0


def metal(rng, size=512):
    """Brushed dark steel, scratches and rust creeping in from blotches."""
    h = w = size
    brushed = blurred_noise(rng, h, w, 0.6, 40.0)
    scratches_src = blurred_noise(rng, h, w, 0.5, 60.0)
    scratches = smoothstep(2.2, 3.2, scratches_src)
    rust_n = fractal(rng, h, w, 30, octaves=5, falloff=0.6)
    rust = smoothstep(0.7, 1.5, rust_n)
    pitting = smoothstep(1.5, 2.5, blurred_noise(rng, h, w, 1.2)) * rust
    alb = shade((118, 120, 124), 1.0 + brushed * 0.05 + scratches * 0.3)
    rust_col = lerp(colour((110, 52, 22)), colour((70, 34, 16)), smoothstep(1.0, 2.0, rust_n))
    alb = lerp(alb, rust_col, rust * 0.85)
    height = brushed * 0.05 - scratches * 0.2 + rust * 0.4 - pitting * 0.5
    rough = 0.38 + brushed * 0.03 - scratches * 0.1 + rust * 0.5
    return alb, height, rough, 2.0


def fabric(rng, size=512):
    """Worn upholstery: a tight weave with a faded burgundy, darker where it is sat on."""
    h = w = size
    y, x = np.mgrid[0:h, 0:w]
    period = 8
    warp = np.sin(x * 2 * np.pi / period) * 0.5 + 0.5
    weft = np.sin(y * 2 * np.pi / period) * 0.5 + 0.5
    over = ((x // period + y // period) % 2).astype(float)
    weave = lerp(warp, weft, over)
    fuzz = fractal(rng, h, w, 2.0, octaves=2)
    wear = fractal(rng, h, w, 50, octaves=3)
    alb = shade((96, 34, 38), 0.85 + weave * 0.2 + fuzz * 0.04)
    alb = lerp(alb, colour((120, 86, 78)), smoothstep(0.6, 1.6, wear) * 0.35)
    stains = smoothstep(1.0, 1.8, fractal(rng, h, w, 20, octaves=4))
    alb = lerp(alb, colour((50, 30, 22)), stains * 0.4)
    height = weave * 0.6 + fuzz * 0.1
    rough = 0.92 + fuzz * 0.02
    return alb, height, rough, 2.0


def flesh(rng, size=512):
    """Grey, bloodless skin for the monsters: blotches, dark veins, wrinkles. Pale enough
    that each monster's tint colours it."""
    h = w = size
    blotch = fractal(rng, h, w, 20, octaves=5, falloff=0.6)
    veins_src = fractal(rng, h, w, 14, octaves=4, falloff=0.5)
    veins = smoothstep(0.04, 0.0, np.abs(veins_src)) * smoothstep(-0.2, 0.8, fractal(rng, h, w, 40, octaves=2))
    wrinkles = blurred_noise(rng, h, w, 1.5, 3.0)
    pores = smoothstep(1.6, 2.6, blurred_noise(rng, h, w, 0.7))
    alb = shade((200, 196, 186), 0.85 + blotch * 0.1)
    alb = lerp(alb, colour((120, 70, 70)), smoothstep(0.5, 1.5, blotch) * 0.35)
    alb = lerp(alb, colour((60, 40, 50)), veins * 0.6)
    alb = lerp(alb, colour((90, 86, 80)), pores * 0.5)
    height = blotch * 0.3 + wrinkles * 0.08 + veins * 0.4 - pores * 0.3
    rough = 0.55 + blotch * 0.08 + pores * 0.2 - veins * 0.1
    return alb, height, rough, 3.0


def earth(rng, size=512):
    """Bare, trodden earth with tufts of dead grass and stones: the yard's ground."""
    h = w = size
    lumps = fractal(rng, h, w, 16, octaves=5, falloff=0.6)
    wet = smoothstep(0.4, 1.4, fractal(rng, h, w, 60, octaves=3))
    stones = smoothstep(2.0, 2.6, blurred_noise(rng, h, w, 4.0))
    grass_src = blurred_noise(rng, h, w, 0.7, 2.5)
    patches = smoothstep(0.0, 0.9, fractal(rng, h, w, 40, octaves=3))
    grass = smoothstep(1.0, 2.0, grass_src) * patches
    alb = shade((78, 64, 48), 0.8 + lumps * 0.12)
    alb = lerp(alb, colour((40, 34, 28)), wet * 0.5)
    alb = lerp(alb, colour((104, 100, 92)), stones * 0.8)
    alb = lerp(alb, colour((92, 88, 54)), grass * 0.7)
    height = lumps * 0.5 + stones * 0.8 + grass * 0.3
    rough = 0.92 - wet * 0.25 - stones * 0.2
    return alb, height, rough, 3.0


SURFACES = {
    "wallpaper": wallpaper,
    "plaster": plaster,
    "planks": floor_planks,
    "tiles": floor_tiles,
    "door": door,
    "darkwood": dark_wood,
    "metal": metal,
    "fabric": fabric,
    "flesh": flesh,
    "earth": earth,
}


def main():
    outdir = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content" / "textures"
    for i, (name, make) in enumerate(SURFACES.items()):
        rng = np.random.default_rng(1000 + i)
        alb, height, rough, strength = make(rng)
        hh, ww = height.shape
        save(outdir, name, alb, height, rough, strength, rough_size=(ww // 2, hh // 2))
        print(f"{name}: {ww}x{hh}")


if __name__ == "__main__":
    main()
