"""Builds the house's doors, furniture and hand-held things and writes them as .glb files:
content/models/doors.glb, furniture.glb and props.glb, one named mesh per model.

    blender -b -P tools/art/make_props.py

Sizes are the real ones in metres; each model's material slots (the order a level's
MeshRenderer.materials follows) are listed in content/models/models.json.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import bmesh  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

import kit  # noqa: E402
from kit import Model  # noqa: E402


# ---- doors --------------------------------------------------------------------------------

def door():
    """A four-panel door leaf, hinge side at the origin, the leaf reaching out to +X (the
    right of the front view, and the game's +X). Lever handles on both faces, three hinges."""
    m = Model("Door", ["Door", "Brass"])
    w, h, t = 1.18, 2.2, 0.045
    m.box("Door", (w, t, h), (w / 2, 0, h / 2), tile=(w, h), mapping="front", origin=(0, 0, 0))
    hx, hz = w - 0.07, 1.0
    for side in (-1, 1):
        y = side * (t / 2 + 0.006)
        m.cylinder("Brass", 0.028, 0.012, (hx, y, hz), segments=12, axis="Y")
        m.cylinder("Brass", 0.009, 0.05, (hx, side * (t / 2 + 0.035), hz), segments=8, axis="Y")
        # The lever points back towards the hinge, as real ones do.
        m.box("Brass", (0.12, 0.018, 0.018), (hx - 0.055, side * (t / 2 + 0.058), hz), bevel=0.004)
        m.cylinder("Brass", 0.01, 0.012, (hx, y, hz - 0.12), segments=8, axis="Y")  # keyhole rose
    for z in (0.22, 1.1, 1.98):
        m.cylinder("Brass", 0.009, 0.1, (-0.004, 0, z), segments=8)
    return m.build()


def door_frame():
    """Casing round a doorway 1.2 m wide and 2.2 m high, for a wall up to 0.12 m thick;
    origin at the middle of the threshold."""
    m = Model("DoorFrame", ["DarkWood"])
    ow, oh, depth, cw = 1.2, 2.2, 0.16, 0.08
    for side in (-1, 1):
        x = side * (ow / 2 + cw / 2)
        for face in (-1, 1):  # casings proud of both faces of the wall
            m.box("DarkWood", (cw, 0.02, oh + cw), (x, face * (depth / 2 - 0.01), (oh + cw) / 2), bevel=0.004)
        m.box("DarkWood", (0.015, depth - 0.02, oh), (side * (ow / 2 + 0.0075), 0, oh / 2))
    for face in (-1, 1):
        m.box("DarkWood", (ow + 2 * cw + 0.04, 0.025, cw + 0.02), (0, face * (depth / 2 - 0.0125), oh + cw / 2 + 0.01),
              bevel=0.005)
    m.box("DarkWood", (ow, depth - 0.02, 0.015), (0, 0, oh + 0.0075))
    return m.build()


# ---- furniture ----------------------------------------------------------------------------

def table():
    m = Model("Table", ["DarkWood"])
    w, d, h = 0.8, 0.6, 0.8
    m.box("DarkWood", (w, d, 0.035), (0, 0, h - 0.0175), bevel=0.008)
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = sx * (w / 2 - 0.06), sy * (d / 2 - 0.06)
            m.box("DarkWood", (0.05, 0.05, h - 0.035), (x, y, (h - 0.035) / 2), bevel=0.004)
    m.box("DarkWood", (w - 0.14, 0.02, 0.11), (0, -(d / 2 - 0.06), h - 0.09))
    m.box("DarkWood", (w - 0.14, 0.02, 0.11), (0, d / 2 - 0.06, h - 0.09))
    m.box("DarkWood", (0.02, d - 0.14, 0.11), (-(w / 2 - 0.06), 0, h - 0.09))
    m.box("DarkWood", (0.02, d - 0.14, 0.11), (w / 2 - 0.06, 0, h - 0.09))
    return m.build()


def chair():
    """A plain dining chair, seat 0.48 high, the back behind (+Y in Blender)."""
    m = Model("Chair", ["DarkWood"])
    s, seat = 0.48, 0.48
    m.box("DarkWood", (s, s, 0.045), (0, 0, seat - 0.0225), bevel=0.006)
    for sx in (-1, 1):
        m.box("DarkWood", (0.045, 0.045, seat - 0.045), (sx * (s / 2 - 0.03), -(s / 2 - 0.03), (seat - 0.045) / 2))
        m.box("DarkWood", (0.045, 0.045, 0.95), (sx * (s / 2 - 0.03), s / 2 - 0.03, 0.475), bevel=0.004)
    for z in (0.62, 0.75):
        m.box("DarkWood", (s - 0.06, 0.025, 0.04), (0, s / 2 - 0.03, z))
    m.box("DarkWood", (s - 0.02, 0.04, 0.09), (0, s / 2 - 0.03, 0.9), bevel=0.008)
    for sx in (-1, 1):
        m.box("DarkWood", (0.02, s - 0.08, 0.025), (sx * (s / 2 - 0.03), 0, 0.16))
    return m.build()


def sofa():
    m = Model("Sofa", ["Upholstery", "DarkWood"])
    w, d = 1.8, 0.8
    m.box("Upholstery", (w, d - 0.1, 0.22), (0, 0.05, 0.2), bevel=0.02)
    for i in range(3):
        cw = (w - 0.3) / 3
        x = -w / 2 + 0.15 + cw * (i + 0.5)
        m.box("Upholstery", (cw - 0.01, d - 0.3, 0.13), (x, -0.04, 0.37), bevel=0.03)
        m.box("Upholstery", (cw - 0.01, 0.16, 0.42), (x, d / 2 - 0.14, 0.58), bevel=0.04,
              rot=Matrix.Rotation(math.radians(-8), 4, "X"))
    m.box("Upholstery", (w, 0.14, 0.62), (0, d / 2 - 0.07, 0.5), bevel=0.03)
    for sx in (-1, 1):
        m.box("Upholstery", (0.15, d, 0.5), (sx * (w / 2 - 0.075), 0, 0.4), bevel=0.035)
        for sy in (-1, 1):
            m.cylinder("DarkWood", 0.025, 0.09, (sx * (w / 2 - 0.08), sy * (d / 2 - 0.08), 0.045), radius2=0.018,
                       segments=8)
    return m.build()


def bed():
    """A double bed, headboard at the back; 1.6 wide, 2.1 long."""
    m = Model("Bed", ["DarkWood", "Linen", "Upholstery"])
    w, l = 1.6, 2.1
    m.box("DarkWood", (w, l, 0.18), (0, 0, 0.27), bevel=0.01)
    for sx in (-1, 1):
        for sy in (-1, 1):
            m.box("DarkWood", (0.07, 0.07, 0.2), (sx * (w / 2 - 0.035), sy * (l / 2 - 0.035), 0.1))
    m.box("DarkWood", (w + 0.06, 0.06, 1.05), (0, l / 2 + 0.03, 0.525), bevel=0.01)
    m.box("DarkWood", (w + 0.1, 0.09, 0.06), (0, l / 2 + 0.03, 1.06), bevel=0.015)
    m.box("DarkWood", (w + 0.04, 0.05, 0.55), (0, -l / 2 - 0.025, 0.275), bevel=0.01)
    m.box("Linen", (w - 0.06, l - 0.06, 0.2), (0, 0, 0.46), bevel=0.04)
    for sx in (-1, 1):
        m.box("Linen", (0.6, 0.36, 0.12), (sx * 0.36, l / 2 - 0.26, 0.61), bevel=0.05)
    # The blanket, thrown back from the pillows and hanging over the foot.
    m.box("Upholstery", (w - 0.02, l * 0.62, 0.05), (0, -l / 2 + l * 0.31 + 0.01, 0.585), bevel=0.02)
    m.box("Upholstery", (w - 0.02, 0.04, 0.28), (0, -l / 2 + 0.005, 0.45), bevel=0.015)
    return m.build()


def cupboard():
    """A wardrobe with an open front (its door is a separate, moving part); 1.1 wide,
    2.0 high, 0.56 deep."""
    m = Model("Cupboard", ["DarkWood"])
    w, h, d, t = 1.1, 2.0, 0.56, 0.025
    for sx in (-1, 1):
        m.box("DarkWood", (t, d, h - 0.1), (sx * (w / 2 - t / 2), 0, 0.1 + (h - 0.1) / 2))
    m.box("DarkWood", (w, d, t), (0, 0, 0.1 + t / 2))
    m.box("DarkWood", (w - 2 * t, t, h - 0.12), (0, d / 2 - t / 2, 0.1 + (h - 0.12) / 2))
    m.box("DarkWood", (w + 0.06, d + 0.04, 0.05), (0, 0.0, h - 0.025), bevel=0.01)
    m.box("DarkWood", (w + 0.02, d - 0.02, 0.1), (0, 0.01, 0.05), bevel=0.006)
    m.box("DarkWood", (w - 2 * t, d - 0.06, t), (0, 0.02, 1.45))
    m.cylinder("DarkWood", 0.01, w - 2 * t, (0, 0.0, 1.7), axis="X", segments=8)  # hanging rail
    return m.build()


def cabinet():
    """A chest for drawers: the carcass with rails between the drawer openings; the drawers
    themselves are separate, moving parts. 1.0 wide, 1.0 high, 0.6 deep."""
    m = Model("Cabinet", ["DarkWood"])
    w, h, d, t = 1.0, 1.0, 0.6, 0.03
    for sx in (-1, 1):
        m.box("DarkWood", (t, d, h - 0.06), (sx * (w / 2 - t / 2), 0, 0.06 + (h - 0.06) / 2))
    m.box("DarkWood", (w + 0.04, d + 0.03, 0.035), (0, -0.005, h - 0.0175), bevel=0.008)
    m.box("DarkWood", (w, d, 0.06), (0, 0.0, 0.03))
    m.box("DarkWood", (w - 2 * t, t, h - 0.1), (0, d / 2 - t / 2, 0.06 + (h - 0.1) / 2))
    for z in (0.06, 0.56, 0.86):
        m.box("DarkWood", (w - 2 * t, d - 0.04, 0.02), (0, 0.01, z + 0.01))
    return m.build()


def shelves():
    m = Model("Shelves", ["DarkWood", "Canvas", "Paper"])
    w, h, d, t = 0.9, 1.8, 0.32, 0.025
    for sx in (-1, 1):
        m.box("DarkWood", (t, d, h), (sx * (w / 2 - t / 2), 0, h / 2))
    m.box("DarkWood", (w - 2 * t, 0.01, h), (0, d / 2 - 0.005, h / 2))
    levels = [0.05, 0.45, 0.85, 1.25, 1.775]
    for z in levels:
        m.box("DarkWood", (w - 2 * t, d - 0.01, t), (0, -0.005, z))
    import random
    rng = random.Random(7)
    for z in levels[:-1]:
        x = -w / 2 + t + 0.01
        while x < w / 2 - t - 0.06:
            bw = rng.uniform(0.025, 0.05)
            bh = rng.uniform(0.2, 0.3)
            mat = "Canvas" if rng.random() < 0.6 else "Paper"
            lean = rng.random() < 0.12
            rot = Matrix.Rotation(math.radians(12), 4, "Y") if lean else None
            m.box(mat, (bw, rng.uniform(0.17, 0.24), bh), (x + bw / 2, -0.01, z + t / 2 + bh / 2), rot=rot)
            x += bw + (0.02 if lean else 0.002)
            if rng.random() < 0.1:
                x += 0.08
    return m.build()


def crate():
    m = Model("Crate", ["Box"])
    s = 0.8
    for z in (0.06, 0.25, 0.44, 0.63):
        for sy in (-1, 1):
            m.box("Box", (s, 0.02, 0.15), (0, sy * (s / 2 - 0.01), z + 0.075))
        for sx in (-1, 1):
            m.box("Box", (0.02, s - 0.04, 0.15), (sx * (s / 2 - 0.01), 0, z + 0.075))
    for sx in (-1, 1):
        for sy in (-1, 1):
            m.box("Box", (0.06, 0.06, s), (sx * (s / 2 - 0.04), sy * (s / 2 - 0.04), s / 2))
    m.box("Box", (s, s, 0.02), (0, 0, s - 0.01))
    m.box("Box", (s, s, 0.02), (0, 0, 0.01))
    return m.build()


def ceiling_lamp():
    """A pressed-metal shade with its bulb; the origin at the top where it meets the
    ceiling (it hangs down from there)."""
    m = Model("CeilingLamp", ["Brass", "LampGlow"])
    m.cylinder("Brass", 0.05, 0.02, (0, 0, -0.01), segments=12)
    m.cylinder("Brass", 0.006, 0.25, (0, 0, -0.135), segments=6)
    # Out along the shade and back up its inside, so it shows from below too.
    m.lathe("Brass", [(0.03, -0.26), (0.05, -0.3), (0.12, -0.36), (0.2, -0.42), (0.195, -0.422), (0.115, -0.356),
                      (0.045, -0.296), (0.026, -0.262)], segments=16, caps=False)
    m.sphere("LampGlow", 0.045, (0, 0, -0.39), segments=10, rings=6)
    return m.build()


def ladder():
    """The hall's wooden ladder up to the gallery: two rails and round rungs a foot apart,
    0.6 m wide and 9.5 m high, leaning on nothing (it is fixed to the gallery's face)."""
    m = Model("Ladder", ["DarkWood"])
    w, h = 0.6, 9.5
    for sx in (-1, 1):
        m.box("DarkWood", (0.06, 0.05, h), (sx * (w / 2 - 0.03), 0, h / 2), bevel=0.006)
    z = 0.3
    while z < h - 0.1:
        m.cylinder("DarkWood", 0.018, w - 0.06, (0, 0, z), axis="X", segments=6, caps=False)
        z += 0.3
    return m.build()


# ---- things in the hand -------------------------------------------------------------------

def key():
    """An old bit key lying flat, 7.5 cm long."""
    m = Model("Key", ["Brass"])
    m.torus("Brass", 0.012, 0.0035, (0.026, 0, 0.004), segments=12, sides=6, axis="Z")
    m.cylinder("Brass", 0.0032, 0.06, (-0.014, 0, 0.004), axis="X", segments=8)
    m.box("Brass", (0.008, 0.005, 0.006), (0.011, 0, 0.004))
    m.box("Brass", (0.016, 0.011, 0.0035), (-0.036, -0.007, 0.004))
    m.box("Brass", (0.005, 0.005, 0.0035), (-0.031, -0.0135, 0.004))
    m.box("Brass", (0.005, 0.005, 0.0035), (-0.041, -0.0135, 0.004))
    return m.build()


def flashlight():
    """A steel torch lying on its side, lens towards -X."""
    m = Model("Flashlight", ["Metal", "Rubber", "LampGlow"])
    r = 0.017
    m.cylinder("Metal", r, 0.15, (0.02, 0, 0.025), axis="X", segments=12)
    m.cylinder("Metal", 0.026, 0.05, (-0.08, 0, 0.025), radius2=r, axis="X", segments=12)
    m.cylinder("Rubber", 0.027, 0.01, (-0.108, 0, 0.025), axis="X", segments=12)
    m.cylinder("LampGlow", 0.022, 0.004, (-0.114, 0, 0.025), axis="X", segments=12)
    m.cylinder("Rubber", 0.018, 0.012, (0.1, 0, 0.025), axis="X", segments=12)
    for x in (0.0, 0.025, 0.05):
        m.cylinder("Rubber", r + 0.0015, 0.006, (x, 0, 0.025), axis="X", segments=12)
    m.box("Rubber", (0.018, 0.01, 0.006), (-0.03, 0, 0.025 + r + 0.002), bevel=0.002)
    return m.build()


def candle_holder(m):
    """The brass dish with its finger ring; the wax stands in its cup, 3 cm up."""
    m.lathe("Brass", [(0.0, 0.0), (0.055, 0.0), (0.06, 0.012), (0.052, 0.014), (0.02, 0.016), (0.022, 0.035),
                      (0.0, 0.035)], segments=16)
    m.torus("Brass", 0.018, 0.004, (0.07, 0, 0.022), segments=8, sides=5, axis="Y")  # finger ring


def candle_wax(m, base=0.0):
    """The stick of wax with its runs and the wick, standing on `base`."""
    m.lathe("Wax", [(0.018, base), (0.019, base + 0.07), (0.018, base + 0.11), (0.012, base + 0.116),
                    (0.0, base + 0.118)], segments=12)
    for a in (0.3, 2.2, 4.1):
        m.sphere("Wax", 0.005, (0.019 * math.cos(a), 0.019 * math.sin(a), base + 0.09), segments=6, rings=4,
                 scale=(1, 1, 3))
    m.cylinder("Rubber", 0.0012, 0.016, (0, 0, base + 0.123), segments=5)


def candle():
    m = Model("Candle", ["Brass", "Wax", "Rubber"])
    candle_holder(m)
    candle_wax(m, 0.03)
    return m.build()


def candle_parts():
    """The candle in hand in two parts: the holder stays whole while the wax burns down."""
    h = Model("CandleHolder", ["Brass"])
    candle_holder(h)
    w = Model("CandleWax", ["Wax", "Rubber"])
    candle_wax(w)
    return [h.build(), w.build()]


def lantern():
    """A hurricane lantern: the glass chimney with its guards, the cap and the bail; the
    small flame on the burner shows it is lit."""
    m = Model("Lantern", ["Metal", "Glass", "Brass", "LampGlow"])
    m.lathe("Metal", [(0.0, 0.0), (0.07, 0.0), (0.075, 0.01), (0.07, 0.035), (0.06, 0.04), (0.0, 0.04)], segments=12)
    m.cylinder("Glass", 0.05, 0.14, (0, 0, 0.11), segments=12, caps=False)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        m.box("Metal", (0.008, 0.008, 0.15), (0.058 * math.cos(a), 0.058 * math.sin(a), 0.115))
    m.lathe("Metal", [(0.07, 0.18), (0.07, 0.19), (0.04, 0.23), (0.02, 0.24), (0.0, 0.245)], segments=12)
    m.torus("Brass", 0.04, 0.004, (0, 0, 0.25), segments=12, sides=5, axis="Y")
    m.cylinder("Brass", 0.01, 0.03, (0, 0, 0.06), segments=8)
    m.lathe("LampGlow", [(0.0, 0.074), (0.008, 0.082), (0.007, 0.098), (0.0, 0.118)], segments=8)
    return m.build()


def battery():
    """One AA cell, standing."""
    m = Model("Battery", ["Metal", "Medkit"])
    m.cylinder("Medkit", 0.007, 0.046, (0, 0, 0.024), segments=10)
    m.cylinder("Metal", 0.007, 0.002, (0, 0, 0.001), segments=10)
    m.cylinder("Metal", 0.0026, 0.0022, (0, 0, 0.0481), segments=8)
    return m.build()


def battery_pack():
    """Four AA cells lying in a card sleeve."""
    m = Model("BatteryPack", ["Metal", "Medkit", "Cardboard"])
    for i in range(4):
        y = (i - 1.5) * 0.0145
        m.cylinder("Medkit", 0.007, 0.046, (0, y, 0.008), axis="X", segments=10)
        m.cylinder("Metal", 0.0026, 0.0022, (-0.0241, y, 0.008), axis="X", segments=6)
        m.cylinder("Metal", 0.007, 0.002, (0.024, y, 0.008), axis="X", segments=10)
    m.box("Cardboard", (0.03, 0.064, 0.017), (0.01, 0, 0.0085))
    return m.build()


def revolver_parts(m):
    """A six-shot revolver standing upright, muzzle towards -X."""
    z = 0.018
    m.cylinder("Gunmetal", 0.008, 0.13, (-0.09, 0, z + 0.035), axis="X", segments=10)
    m.box("Gunmetal", (0.13, 0.01, 0.006), (-0.09, 0, z + 0.045))  # rib
    m.cylinder("Gunmetal", 0.018, 0.04, (0.0, 0, z + 0.028), axis="X", segments=12)
    m.box("Gunmetal", (0.07, 0.02, 0.05), (0.035, 0, z + 0.025), bevel=0.004)
    m.box("Gunmetal", (0.012, 0.008, 0.02), (0.072, 0, z + 0.055),
          rot=Matrix.Rotation(math.radians(-30), 4, "Y"))  # hammer
    m.torus("Gunmetal", 0.014, 0.0025, (0.03, 0, z - 0.005), segments=10, sides=4, axis="Y")
    m.box("Gunmetal", (0.004, 0.004, 0.016), (0.03, 0, z - 0.002), rot=Matrix.Rotation(math.radians(15), 4, "Y"))
    m.box("DarkWood", (0.03, 0.024, 0.075), (0.075, 0, z - 0.02), bevel=0.006,
          rot=Matrix.Rotation(math.radians(-20), 4, "Y"))
    m.box("Gunmetal", (0.004, 0.006, 0.008), (-0.15, 0, z + 0.046))  # front sight


def revolver():
    """The revolver lying on its side, as it is found."""
    m = Model("Revolver", ["Gunmetal", "DarkWood"])
    revolver_parts(m)
    m.lay_down(Matrix.Rotation(math.radians(90), 4, "X"))
    return m.build()


def revolver_held():
    """The revolver as the hand holds it: upright, the muzzle away from the eye (the
    front, -Y), the origin on the bore's line above the cylinder's middle."""
    m = Model("RevolverHeld", ["Gunmetal", "DarkWood"])
    revolver_parts(m)
    bmesh.ops.translate(m.bm, vec=Vector((0, 0, -0.053)), verts=m.bm.verts)
    bmesh.ops.transform(m.bm, matrix=Matrix.Rotation(math.radians(90), 4, "Z"), verts=m.bm.verts)
    return m.build()


def bullet_box():
    m = Model("BulletBox", ["Cardboard", "Brass"])
    m.box("Cardboard", (0.14, 0.1, 0.05), (0, 0, 0.025), bevel=0.002)
    m.box("Cardboard", (0.142, 0.102, 0.02), (0, 0, 0.06), bevel=0.002)
    for i in range(3):
        m.cylinder("Brass", 0.005, 0.03, (-0.03 + i * 0.013, -0.02, 0.08), segments=8, radius2=0.003)
    return m.build()


def bandage():
    m = Model("Bandage", ["Bandage"])
    m.cylinder("Bandage", 0.03, 0.06, (0, 0, 0.03), segments=14)
    m.box("Bandage", (0.05, 0.002, 0.055), (0.02, -0.03, 0.028))
    return m.build()


def note():
    """A sheet of paper, a little curled at the corners."""
    m = Model("Note", ["Paper"])
    before = set(m.bm.faces)
    nx, ny = 6, 8
    w, l = 0.15, 0.2
    # Two sheets a hair apart, facing away from each other, so it shows when turned over.
    for side, lift in ((1, 0.0012), (-1, 0.0004)):
        grid = []
        for j in range(ny + 1):
            row = []
            for i in range(nx + 1):
                x, y = (i / nx - 0.5) * w, (j / ny - 0.5) * l
                curl = 0.012 * ((abs(i / nx - 0.5) * 2) ** 3) + 0.006 * ((j / ny) ** 4)
                row.append(m.bm.verts.new((x, y, lift + curl)))
            grid.append(row)
        for j in range(ny):
            for i in range(nx):
                quad = (grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i])
                m.bm.faces.new(quad if side > 0 else tuple(reversed(quad)))
    m.bm.normal_update()
    m._take(before, "Paper", (w, l), True, "box", (-w / 2, -l / 2, 0))
    return m.build(recalc=False)


def vase():
    m = Model("Vase", ["Porcelain"])
    prof = [(0.0, 0.0), (0.04, 0.0), (0.055, 0.03), (0.07, 0.1), (0.065, 0.17), (0.04, 0.23), (0.028, 0.26),
            (0.032, 0.29), (0.038, 0.3), (0.033, 0.3), (0.024, 0.27), (0.02, 0.2)]
    m.lathe("Porcelain", prof, segments=18)
    return m.build()


def keypad():
    """The door keypad's housing: a bevelled plate with a recess for the display. Its keys
    are separate, pressable parts."""
    m = Model("Keypad", ["Metal", "Rubber"])
    m.box("Metal", (0.34, 0.03, 0.56), (0, 0, 0.28), bevel=0.012)
    m.box("Rubber", (0.29, 0.004, 0.1), (0, -0.016, 0.47))
    m.box("Rubber", (0.3, 0.004, 0.34), (0, -0.016, 0.2))
    for sx in (-1, 1):
        for z in (0.03, 0.53):
            m.cylinder("Metal", 0.007, 0.006, (sx * 0.15, -0.017, z), axis="Y", segments=6)
    return m.build()


def breaker_box():
    """The fuse box: a steel case with its hinged lid standing open at the top, a warning
    label, and a slot for the big lever."""
    m = Model("BreakerBox", ["Metal", "Paper", "Rubber"])
    w, h, d = 0.4, 0.5, 0.06
    m.box("Metal", (w, d, h), (0, 0, h / 2), bevel=0.006)
    m.box("Metal", (w - 0.04, 0.01, h - 0.04), (0, -d / 2 - 0.004, h / 2), bevel=0.003)
    m.box("Paper", (0.12, 0.002, 0.06), (0, -d / 2 - 0.01, h - 0.08))
    m.box("Rubber", (0.06, 0.004, 0.2), (0, -d / 2 - 0.011, 0.22))
    for z in (0.08, h - 0.08):
        m.cylinder("Metal", 0.006, 0.03, (w / 2 + 0.004, -d / 2, z), segments=6)
    m.cylinder("Rubber", 0.012, 0.06, (0.0, 0.0, h + 0.03), segments=8)  # the conduit
    return m.build()


def medkit():
    m = Model("Medkit", ["Medkit", "Bandage"])
    m.box("Medkit", (0.3, 0.22, 0.2), (0, 0, 0.1), bevel=0.012)
    m.box("Bandage", (0.1, 0.004, 0.03), (0, -0.111, 0.1))
    m.box("Bandage", (0.03, 0.004, 0.1), (0, -0.111, 0.1))
    m.box("Medkit", (0.1, 0.02, 0.02), (0, 0, 0.215), bevel=0.005)
    return m.build()


def keypad_key():
    """One key of the door keypad: a rounded cap on a dark collar, 7 x 7 cm, its face to
    the front."""
    m = Model("KeypadKey", ["Metal", "Rubber"])
    # Every part mapped from the front, the whole key one picture: a level shows a key's
    # sign by giving it one cell of content/textures/keypad_keys.png.
    face = {"tile": (0.07, 0.07), "mapping": "front", "origin": (-0.035, 0, 0)}
    m.box("Rubber", (0.07, 0.008, 0.07), (0, 0.006, 0.035), bevel=0.004, **face)
    m.box("Metal", (0.06, 0.014, 0.06), (0, -0.004, 0.035), bevel=0.008, **face)
    m.box("Metal", (0.034, 0.003, 0.034), (0, -0.0115, 0.035), bevel=0.002, **face)  # the worn pad the finger presses
    return m.build()


def lever_handle():
    """A wall switch's lever: the hub it turns on at the bottom, the rod, a rubber grip at
    the top; 36 cm."""
    m = Model("LeverHandle", ["Metal", "Rubber"])
    m.cylinder("Metal", 0.024, 0.05, (0, 0, 0.024), axis="X", segments=12)
    m.cylinder("Metal", 0.011, 0.26, (0, 0, 0.16), segments=8)
    m.cylinder("Rubber", 0.022, 0.09, (0, 0, 0.315), segments=12, radius2=0.02)
    m.sphere("Rubber", 0.02, (0, 0, 0.36), segments=10, rings=5, scale=(1, 1, 0.5))
    return m.build()


def lever_base():
    """The plate a wall lever is mounted on: 20 cm wide, 30 cm high, with the slot the
    lever swings in and four bolts."""
    m = Model("LeverBase", ["Metal", "Rubber"])
    m.box("Metal", (0.2, 0.02, 0.3), (0, 0.0, 0.15), bevel=0.006)
    m.box("Rubber", (0.03, 0.004, 0.2), (0, -0.011, 0.16))
    for sx in (-1, 1):
        for z in (0.03, 0.27):
            m.cylinder("Metal", 0.008, 0.008, (sx * 0.08, -0.012, z), axis="Y", segments=6)
    return m.build()


def valve_wheel():
    """The hand wheel of a water valve, lying flat: rim, four spokes, hub; 45 cm across."""
    m = Model("ValveWheel", ["Metal"])
    m.torus("Metal", 0.2, 0.018, (0, 0, 0), segments=24, sides=6, axis="Z")
    for i in range(4):
        a = i * math.pi / 2
        m.box("Metal", (0.2, 0.02, 0.014), (0.1 * math.cos(a), 0.1 * math.sin(a), 0),
              rot=Matrix.Rotation(a, 4, "Z"))
    m.cylinder("Metal", 0.035, 0.05, (0, 0, 0), segments=10)
    return m.build()


def backpack():
    """A canvas rucksack lying on its side: body, flap with buckles, a front pocket and
    the straps; 45 cm long."""
    m = Model("Backpack", ["Canvas", "Rubber", "Brass"])
    w, h, d = 0.32, 0.45, 0.22
    m.box("Canvas", (w, d, h), (0, 0, h / 2), bevel=0.05)
    m.box("Canvas", (w * 0.96, d * 0.5, 0.1), (0, -d * 0.22, h - 0.04), bevel=0.03)  # the flap
    m.box("Canvas", (w * 0.7, 0.07, h * 0.4), (0, -d / 2 - 0.02, h * 0.32), bevel=0.025)  # pocket
    for sx in (-1, 1):
        m.box("Rubber", (0.025, 0.006, 0.16), (sx * 0.08, -d / 2 - 0.006, h * 0.75))
        m.box("Brass", (0.03, 0.008, 0.02), (sx * 0.08, -d / 2 - 0.008, h * 0.66))
        m.box("Rubber", (0.04, 0.03, h * 0.8), (sx * 0.09, d / 2 + 0.01, h * 0.5), bevel=0.008)  # shoulder straps
    m.lay_down(Matrix.Rotation(math.radians(90), 4, "Y"))
    return m.build()


def cupboard_door():
    """The wardrobe's door: a framed leaf with two panels and a knob at the side away
    from the hinge (+X); 1.06 x 1.86."""
    m = Model("CupboardDoor", ["DarkWood", "Brass"])
    w, h, t = 1.06, 1.86, 0.03
    m.box("DarkWood", (w, t, h), (0, 0, h / 2), bevel=0.004)
    for z0, z1 in ((0.1, 0.8), (0.92, 1.76)):
        m.box("DarkWood", (w - 0.2, 0.012, z1 - z0), (0, -t / 2 - 0.006, (z0 + z1) / 2), bevel=0.01)
    m.cylinder("Brass", 0.006, 0.03, (w / 2 - 0.07, -t / 2 - 0.015, 1.0), axis="Y", segments=8)
    m.sphere("Brass", 0.016, (w / 2 - 0.07, -t / 2 - 0.035, 1.0), segments=10, rings=6)
    return m.build()


def cart():
    """A low wooden trolley: a box on a frame with four castors; 70 cm each way, 60 high."""
    m = Model("Cart", ["Box", "Metal", "Rubber"])
    s, h = 0.7, 0.6
    m.box("Box", (s, s, 0.02), (0, 0, 0.13))
    for sy in (-1, 1):
        m.box("Box", (s, 0.02, h - 0.14), (0, sy * (s / 2 - 0.01), 0.12 + (h - 0.14) / 2))
        m.box("Box", (0.02, s - 0.04, h - 0.14), (sy * (s / 2 - 0.01), 0, 0.12 + (h - 0.14) / 2))
    m.box("Metal", (s + 0.02, s + 0.02, 0.025), (0, 0, 0.11))
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = sx * (s / 2 - 0.07), sy * (s / 2 - 0.07)
            m.box("Metal", (0.03, 0.04, 0.04), (x, y, 0.08))
            m.cylinder("Rubber", 0.05, 0.03, (x, y, 0.05), axis="X", segments=12)
    m.cylinder("Metal", 0.012, s - 0.1, (0, -(s / 2 + 0.04), h + 0.02), axis="X", segments=8)  # push bar
    for sx in (-1, 1):
        m.box("Metal", (0.015, 0.05, 0.015), (sx * (s / 2 - 0.07), -(s / 2 + 0.015), h + 0.02))
    return m.build()


# ---- the yard -----------------------------------------------------------------------------

def tree():
    """A dead tree: a leaning, tapering trunk and bare branches forking off it; 4.5 m tall,
    its trunk on the origin."""
    import random
    rng = random.Random(11)
    m = Model("Tree", ["Bark"])
    m.lathe("Bark", [(0.26, -0.05), (0.22, 0.3), (0.19, 1.2), (0.16, 2.2), (0.12, 3.0), (0.07, 3.8), (0.02, 4.5)],
            segments=10, tile=0.6)

    def branch(base, direction, length, radius, depth):
        d = direction.normalized()
        faces = m.cylinder("Bark", radius, length, (0, 0, length / 2), segments=6, radius2=radius * 0.45, tile=0.6)
        turn = Matrix.Translation(base) @ Vector((0, 0, 1)).rotation_difference(d).to_matrix().to_4x4()
        bmesh.ops.transform(m.bm, matrix=turn, verts=list({v for f in faces for v in f.verts}))
        if depth:
            for _ in range(2):
                fork = Vector((rng.uniform(-0.6, 0.6), rng.uniform(-0.6, 0.6), rng.uniform(0.2, 0.7)))
                branch(base + d * length * 0.97, d + fork, length * 0.55, radius * 0.5, depth - 1)

    for i, z in enumerate((1.6, 2.2, 2.7, 3.2, 3.7)):
        a = i * 2.3 + rng.uniform(-0.3, 0.3)
        direction = Vector((math.cos(a), math.sin(a), rng.uniform(0.4, 0.9)))
        branch(Vector((0, 0, z)), direction, rng.uniform(1.1, 1.6), 0.085 - i * 0.01, 2)
    return m.build()


def fence():
    """Two metres of board fence: posts at the ends, two rails and upright boards of
    uneven height, 2.2 m at the tallest; it runs along X."""
    import random
    rng = random.Random(5)
    m = Model("Fence", ["DarkWood"])
    L = 2.0
    for x in (-L / 2 + 0.05, L / 2 - 0.05):
        m.box("DarkWood", (0.1, 0.1, 2.2), (x, 0.02, 1.1), bevel=0.006)
    for z in (0.4, 1.8):
        m.box("DarkWood", (L, 0.05, 0.09), (0, 0.03, z))
    n = 14
    for i in range(n):
        x = -L / 2 + (i + 0.5) * L / n
        top = 2.0 + rng.uniform(-0.12, 0.08)
        m.box("DarkWood", (L / n - 0.014, 0.022, top), (x, -0.015, top / 2 + 0.02),
              rot=Matrix.Rotation(math.radians(rng.uniform(-1.5, 1.5)), 4, "Y"))
    return m.build()


def woodpile():
    """Split logs stacked against a wall: 2.2 m long, a metre high and deep."""
    import random
    rng = random.Random(3)
    m = Model("Woodpile", ["DarkWood", "Box"])
    m.box("DarkWood", (2.2, 1.0, 0.08), (0, 0, 0.04))
    r = 0.085
    rows = 5
    for j in range(rows):
        count = 12 - (j % 2)
        for i in range(count):
            x = -1.1 + r + (i + (j % 2) * 0.5) * (2.2 - 2 * r) / 11
            z = 0.08 + r + j * r * 1.75
            rr = r * rng.uniform(0.85, 1.0)
            m.cylinder("Box", rr, 0.95 + rng.uniform(-0.05, 0.05), (x, rng.uniform(-0.02, 0.02), z), axis="Y",
                       segments=7)
    return m.build()


def hand_cart():
    """A farm hand cart: a plank bed on two big spoked wheels, shafts to the front; 1.2 m
    wide, 2 m long, the wheels a metre high."""
    m = Model("HandCart", ["DarkWood", "Metal"])
    m.box("DarkWood", (1.0, 1.3, 0.05), (0, 0.15, 0.55))
    for sx in (-1, 1):
        m.box("DarkWood", (0.04, 1.3, 0.3), (sx * 0.5, 0.15, 0.72))
    for sy in (-1, 1):
        m.box("DarkWood", (1.0, 0.04, 0.3), (0, 0.15 + sy * 0.65, 0.72))
    for sx in (-1, 1):
        m.box("DarkWood", (0.06, 0.75, 0.06), (sx * 0.35, -0.85, 0.5), rot=Matrix.Rotation(math.radians(8), 4, "X"))
        m.torus("Metal", 0.46, 0.025, (sx * 0.56, 0.3, 0.5), segments=20, sides=5, axis="X")
        for k in range(6):
            a = k * math.pi / 6
            m.box("DarkWood", (0.03, 0.9, 0.03), (sx * 0.56, 0.3, 0.5), rot=Matrix.Rotation(a, 4, "X"))
        m.cylinder("Metal", 0.05, 0.08, (sx * 0.56, 0.3, 0.5), axis="X", segments=8)
    m.cylinder("Metal", 0.02, 1.2, (0, 0.3, 0.5), axis="X", segments=6)
    return m.build()


def iron_gate():
    """A wrought iron gate of two leaves, 2.8 m wide and 2.2 high: frames, bars with
    spear tips, a rail across."""
    m = Model("IronGate", ["Metal"])
    w, h = 2.8, 2.2
    for x0 in (-w / 2, 0.0):
        lw = w / 2
        for x in (x0 + 0.02, x0 + lw - 0.02):
            m.box("Metal", (0.04, 0.04, h - 0.1), (x, 0, (h - 0.1) / 2))
        for z in (0.1, 1.0, h - 0.25):
            m.box("Metal", (lw, 0.035, 0.04), (x0 + lw / 2, 0, z))
        for i in range(1, 9):
            x = x0 + i * lw / 9
            m.cylinder("Metal", 0.011, h - 0.2, (x, 0, (h - 0.2) / 2 + 0.05), segments=6)
            m.cylinder("Metal", 0.025, 0.1, (x, 0, h - 0.1), radius2=0.0, segments=6)
    return m.build()


def gate_post():
    """A brick gate pillar with a stone cap; 25 cm square, 2.2 m high."""
    m = Model("GatePost", ["Metal", "Plaster"])
    m.box("Plaster", (0.25, 0.25, 2.05), (0, 0, 1.025))
    m.box("Metal", (0.3, 0.3, 0.08), (0, 0, 2.09), bevel=0.01)
    m.box("Metal", (0.18, 0.18, 0.07), (0, 0, 2.165), bevel=0.02)
    return m.build()


def porch_post():
    """A turned porch post: square foot and head, round shaft between; 12 cm, 2.6 m."""
    m = Model("PorchPost", ["DarkWood"])
    m.box("DarkWood", (0.12, 0.12, 0.35), (0, 0, 0.175), bevel=0.006)
    m.box("DarkWood", (0.12, 0.12, 0.3), (0, 0, 2.45), bevel=0.006)
    m.lathe("DarkWood", [(0.045, 0.35), (0.055, 0.42), (0.04, 0.5), (0.045, 1.3), (0.04, 2.08), (0.055, 2.16),
                         (0.045, 2.3)], segments=10, caps=False)
    return m.build()


def main():
    # The monsters' entries are make_monster.py's; only this script's files are remade.
    info = kit.MODELS / "models.json"
    if info.exists():
        ours = ("doors.glb#", "furniture.glb#", "props.glb#", "yard.glb#")
        kept = {k: v for k, v in json.loads(info.read_text()).items() if not k.startswith(ours)}
        info.write_text(json.dumps(kept, indent=1, sort_keys=True) + "\n")
    kit.clear_scene()
    kit.export([door(), door_frame(), cupboard_door()], "doors.glb")
    kit.clear_scene()
    kit.export([table(), chair(), sofa(), bed(), cupboard(), cabinet(), shelves(), crate(), ceiling_lamp(),
                cart(), ladder()],
               "furniture.glb")
    kit.clear_scene()
    kit.export([key(), flashlight(), candle(), lantern(), battery(), battery_pack(), revolver(), bullet_box(),
                bandage(), note(), vase(), keypad(), breaker_box(), medkit(), *candle_parts(), revolver_held(),
                keypad_key(), lever_handle(), lever_base(), valve_wheel(), backpack()], "props.glb")
    kit.clear_scene()
    kit.export([tree(), fence(), woodpile(), hand_cart(), iron_gate(), gate_post(), porch_post()], "yard.glb")


if __name__ == "__main__":
    main()
