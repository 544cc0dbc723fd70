#!/usr/bin/python3
"""Writes content/textures/keypad_keys.png: the door keypad's twelve key faces in one
picture, four across and three down, each a brushed steel cap with its sign stamped in.

    /usr/bin/python3 tools/textures/make_keypad.py

Each key's model maps its front onto one cell (the level gives each key's material the
cell's offset). The signs are drawn mirrored: a model seen from its front in the game is
its Blender Front view mirrored (docs/media.md, Models), so a mirrored stamp reads right.
"""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

CELL = 128
COLS, ROWS = 4, 3
# Reading order of the cells; dress_levels.py's KEYPAD_LABELS names each key's cell.
LABELS = ["1", "2", "3", "C", "4", "5", "6", "0", "7", "8", "9", "OK"]
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # fonts-wqy-microhei, the HUD's font
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "textures", "keypad_keys.png")


def steel(rng):
    """Brushed steel: grey with fine horizontal streaks."""
    base = 118 + rng.normal(0, 3, (CELL, 1)) + rng.normal(0, 6, (CELL, CELL)) * 0.35
    streaks = np.repeat(rng.normal(0, 5, (CELL, 1)), CELL, axis=1)
    grey = np.clip(base + streaks, 0, 255)
    return np.stack([grey * 0.97, grey * 0.99, grey * 1.04], axis=-1)


def cell(label, rng):
    img = Image.fromarray(steel(rng).astype(np.uint8), "RGB")
    font = ImageFont.truetype(FONT, 64 if len(label) == 1 else 46)
    stamp = Image.new("L", (CELL, CELL), 0)
    d = ImageDraw.Draw(stamp)
    box = d.textbbox((0, 0), label, font=font)
    at = ((CELL - (box[2] - box[0])) / 2 - box[0], (CELL - (box[3] - box[1])) / 2 - box[1])
    d.text(at, label, fill=255, font=font)
    stamp = stamp.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    # Stamped in: the sign dark, a bright lip along its lower edge where the light catches.
    lip = Image.new("L", (CELL, CELL), 0)
    lip.paste(stamp, (0, 2))
    dark = np.asarray(stamp.filter(ImageFilter.GaussianBlur(0.8)), dtype=np.float64) / 255
    bright = np.clip(np.asarray(lip.filter(ImageFilter.GaussianBlur(1.0)), dtype=np.float64) / 255 - dark, 0, 1)
    px = np.asarray(img, dtype=np.float64)
    px = px * (1 - 0.75 * dark[..., None]) + 60 * bright[..., None]
    # A worn, slightly darker rim round the cap.
    y, x = np.mgrid[0:CELL, 0:CELL]
    edge = np.minimum(np.minimum(x, CELL - 1 - x), np.minimum(y, CELL - 1 - y))
    px *= (0.8 + 0.2 * np.clip(edge / 10, 0, 1))[..., None]
    return Image.fromarray(np.clip(px, 0, 255).astype(np.uint8), "RGB")


def main():
    rng = np.random.default_rng(31)
    sheet = Image.new("RGB", (CELL * COLS, CELL * ROWS))
    for i, label in enumerate(LABELS):
        sheet.paste(cell(label, rng), ((i % COLS) * CELL, (i // COLS) * CELL))
    sheet.save(OUT)


if __name__ == "__main__":
    main()
