"""Builds the house's doors, furniture and hand-held things and writes them as .glb files:
content/models/doors.glb, furniture.glb and props.glb, one named mesh per model.

    blender -b -P tools/art/make_props.py

Sizes are the real ones in metres; each model's material slots (the order a level's
MeshRenderer.materials follows) are listed in content/models/models.json.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from mathutils import Matrix  # noqa: E402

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


def candle():
    m = Model("Candle", ["Brass", "Wax", "Rubber"])
    m.lathe("Brass", [(0.0, 0.0), (0.055, 0.0), (0.06, 0.012), (0.052, 0.014), (0.02, 0.016), (0.022, 0.035),
                      (0.0, 0.035)], segments=16)
    m.torus("Brass", 0.018, 0.004, (0.07, 0, 0.022), segments=8, sides=5, axis="Y")  # finger ring
    m.lathe("Wax", [(0.018, 0.03), (0.019, 0.1), (0.018, 0.14), (0.012, 0.146), (0.0, 0.148)], segments=12)
    for a in (0.3, 2.2, 4.1):
        m.sphere("Wax", 0.005, (0.019 * math.cos(a), 0.019 * math.sin(a), 0.12), segments=6, rings=4,
                 scale=(1, 1, 3))
    m.cylinder("Rubber", 0.0012, 0.016, (0, 0, 0.153), segments=5)
    return m.build()


def lantern():
    m = Model("Lantern", ["Metal", "Glass", "Brass"])
    m.lathe("Metal", [(0.0, 0.0), (0.07, 0.0), (0.075, 0.01), (0.07, 0.035), (0.06, 0.04), (0.0, 0.04)], segments=12)
    m.cylinder("Glass", 0.05, 0.14, (0, 0, 0.11), segments=12, caps=False)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        m.box("Metal", (0.008, 0.008, 0.15), (0.058 * math.cos(a), 0.058 * math.sin(a), 0.115))
    m.lathe("Metal", [(0.07, 0.18), (0.07, 0.19), (0.04, 0.23), (0.02, 0.24), (0.0, 0.245)], segments=12)
    m.torus("Brass", 0.04, 0.004, (0, 0, 0.25), segments=12, sides=5, axis="Y")
    m.cylinder("Brass", 0.01, 0.03, (0, 0, 0.06), segments=8)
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


def revolver():
    """A six-shot revolver, drawn upright and then laid on its side, muzzle towards -X."""
    m = Model("Revolver", ["Gunmetal", "DarkWood"])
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
    m.lay_down(Matrix.Rotation(math.radians(90), 4, "X"))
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


def main():
    info = kit.MODELS / "models.json"
    if info.exists():
        info.unlink()
    kit.clear_scene()
    kit.export([door(), door_frame()], "doors.glb")
    kit.clear_scene()
    kit.export([table(), chair(), sofa(), bed(), cupboard(), cabinet(), shelves(), crate(), ceiling_lamp()],
               "furniture.glb")
    kit.clear_scene()
    kit.export([key(), flashlight(), candle(), lantern(), battery(), battery_pack(), revolver(), bullet_box(),
                bandage(), note(), vase(), keypad(), breaker_box(), medkit()], "props.glb")


if __name__ == "__main__":
    main()
