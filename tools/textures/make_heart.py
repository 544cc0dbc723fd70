#!/usr/bin/python3
"""Paints the HUD's heart (content/hud/heart.png): the racing heart that shows beside the
health read-out while the monster is near. Drawn four times too large and shrunk, for clean
edges, with a soft dark halo so it reads on pale walls. Deterministic.
    tools/textures/make_heart.py [OUTDIR]
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

ROOT = Path(__file__).resolve().parents[2]
SIZE = 64
SS = 4


def heart_outline(cx, cy, scale, steps=240):
    """The classic heart curve, nose down, centred on (cx, cy)."""
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * scale, cy - y * scale))
    return points


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content" / "hud"
    out.mkdir(parents=True, exist_ok=True)
    big = SIZE * SS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    scale = big / 38.0
    draw.polygon(heart_outline(big / 2, big / 2 + big * 0.02, scale), fill=(178, 22, 30, 255))
    # A pale glint on the left lobe gives it some body.
    draw.ellipse([big * 0.27, big * 0.26, big * 0.38, big * 0.36], fill=(240, 150, 150, 200))
    small = img.resize((SIZE, SIZE), Image.LANCZOS)
    alpha = small.split()[3].filter(ImageFilter.GaussianBlur(1.5))
    halo = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    halo.putalpha(alpha.point(lambda a: min(255, int(a * 0.7))))
    Image.alpha_composite(halo, small).save(out / "heart.png", optimize=True)


if __name__ == "__main__":
    main()
