#!/usr/bin/python3
"""Paints the lantern flame's sprite sheet (content/textures/flame_sheet.png): four frames in
a 2 x 2 grid, each a teardrop flame leaning and stretching a little differently, so that the
sheet played at ten frames a second flickers. Transparent around the flame. Deterministic.
    tools/textures/make_flame_sheet.py [OUTDIR]
"""
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
FRAME = 64
# (lean, height, width) of each frame's flame, in frame fractions.
SHAPES = [(0.00, 0.78, 0.44), (0.07, 0.70, 0.48), (-0.06, 0.82, 0.40), (0.03, 0.74, 0.46)]


def flame(lean, height, width):
    """One frame: a teardrop whose core is white-yellow, fading to orange and then to nothing."""
    y, x = np.mgrid[0:FRAME, 0:FRAME].astype(np.float32) / FRAME
    up = 0.92 - y  # 0 at the wick, growing upwards
    t = np.clip(up / height, 0.0, 1.0)
    centre = 0.5 + lean * t * t
    # Round at the base, pointed at the top.
    half = width * 0.5 * np.sqrt(np.clip(t, 0.0, 1.0)) * (1.0 - t) ** 0.8 * 2.2
    d = np.abs(x - centre) / np.maximum(half, 1e-3)
    inside = (up > 0) & (up < height)
    strength = np.where(inside, np.clip(1.0 - d, 0.0, 1.0), 0.0)
    core = strength ** 0.6
    r = np.clip(0.95 + 0.05 * core, 0, 1)
    g = np.clip(0.35 + 0.6 * core, 0, 1)
    b = np.clip(0.05 + 0.55 * core ** 3, 0, 1)
    a = np.clip(strength * 1.6, 0, 1)
    rgba = np.stack([r, g, b, a], axis=-1)
    return (rgba * 255).astype(np.uint8)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content" / "textures"
    out.mkdir(parents=True, exist_ok=True)
    sheet = np.zeros((FRAME * 2, FRAME * 2, 4), dtype=np.uint8)
    for i, shape in enumerate(SHAPES):
        # Frame i sits at column i mod 2, row i div 2, counted from the bottom of the image,
        # the way the tiling counts texture rows.
        col, row = i % 2, i // 2
        top = (1 - row) * FRAME
        sheet[top:top + FRAME, col * FRAME:(col + 1) * FRAME] = flame(*shape)
    Image.fromarray(sheet, "RGBA").save(out / "flame_sheet.png", optimize=True)


if __name__ == "__main__":
    main()
