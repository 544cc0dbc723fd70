"""Renders the inventory and pickup icons from the prop models: content/hud/icon_<model>.png,
128 x 128 with a clear background, the thing seen from above and in front, lit warm from
one side as if by a lamp. Each picture is then cropped to the thing and given a faint pale
rim, so small and dark things (the revolver, the torch) fill their slot and read on the
dark panel.

    blender -b -P tools/art/make_icons.py
"""
import math
import sys
from pathlib import Path

import bpy
import numpy
from mathutils import Vector

if not hasattr(numpy, "bool"):  # Blender 3.4's importer still names numpy's removed alias
    numpy.bool = bool

ROOT = Path(__file__).resolve().parents[2]
ICONS = ["Key", "Flashlight", "Candle", "Lantern", "Battery", "BatteryPack", "Revolver", "BulletBox", "Bandage",
         "Note", "Vase", "Medkit"]

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.engine = "CYCLES"
scene.cycles.samples = 48
scene.cycles.use_denoising = False
scene.render.resolution_x = scene.render.resolution_y = 128
scene.render.film_transparent = True
scene.render.image_settings.color_mode = "RGBA"
scene.view_settings.view_transform = "Standard"
bpy.ops.import_scene.gltf(filepath=str(ROOT / "content" / "models" / "props.glb"))
meshes = {o.data.name: o for o in scene.objects if o.type == "MESH"}

cam_data = bpy.data.cameras.new("Cam")
cam_data.type = "ORTHO"
cam = bpy.data.objects.new("Cam", cam_data)
scene.collection.objects.link(cam)
scene.camera = cam
for loc, energy, colour in (((1.5, -1.0, 2.0), 5.0, (1.0, 0.85, 0.65)), ((-2.0, -0.5, 1.0), 1.5, (0.6, 0.7, 1.0))):
    ld = bpy.data.lights.new("Sun", "SUN")
    ld.energy = energy
    ld.color = colour
    lo = bpy.data.objects.new("Sun", ld)
    lo.rotation_euler = (-Vector(loc)).to_track_quat("-Z", "Y").to_euler()
    scene.collection.objects.link(lo)
world = bpy.data.worlds.new("World")
world.color = (0.25, 0.25, 0.27)
scene.world = world

SIZE = 128
# Things lying flat show their outline seen nearly from above.
FLAT = {"Revolver", "Flashlight", "Key"}
STEEP = (0.2, -0.45, 1.0)
MARGIN = 6  # pixels of the finished icon left clear round the thing
RIM = (0.78, 0.74, 0.66)


def finish(path):
    """Crops the picture to what is drawn (square, a margin round it), scales it back to
    SIZE and lays a soft pale rim under its outline."""
    img = bpy.data.images.load(path)
    w, h = img.size
    px = numpy.array(img.pixels[:], dtype=numpy.float32).reshape(h, w, 4)
    ys, xs = numpy.nonzero(px[:, :, 3] > 0.02)
    if len(xs):
        cx, cy = (xs.min() + xs.max() + 1) / 2, (ys.min() + ys.max() + 1) / 2
        side = max(xs.max() - xs.min() + 1, ys.max() - ys.min() + 1) * SIZE / (SIZE - 2 * MARGIN)
        x0, y0 = int(round(cx - side / 2)), int(round(cy - side / 2))
        n = int(round(side))
        canvas = numpy.zeros((n, n, 4), dtype=numpy.float32)
        sx0, sy0 = max(x0, 0), max(y0, 0)
        sx1, sy1 = min(x0 + n, w), min(y0 + n, h)
        canvas[sy0 - y0:sy1 - y0, sx0 - x0:sx1 - x0] = px[sy0:sy1, sx0:sx1]
        crop = bpy.data.images.new("crop", n, n, alpha=True)
        crop.pixels[:] = canvas.ravel()
        crop.scale(SIZE, SIZE)
        px = numpy.array(crop.pixels[:], dtype=numpy.float32).reshape(SIZE, SIZE, 4)
        bpy.data.images.remove(crop)
    a = px[:, :, 3]
    grown = a.copy()
    for dy in (-2, -1, 0, 1, 2):
        for dx in (-2, -1, 0, 1, 2):
            if dx * dx + dy * dy <= 5:
                grown = numpy.maximum(grown, numpy.roll(numpy.roll(a, dy, 0), dx, 1))
    rim = numpy.clip(grown - a, 0, 1) * 0.5
    out_a = a + rim * (1 - a)
    out = numpy.zeros_like(px)
    for c in range(3):
        out[:, :, c] = (px[:, :, c] * a + RIM[c] * rim * (1 - a)) / numpy.maximum(out_a, 1e-6)
    out[:, :, 3] = out_a
    result = bpy.data.images.new("icon", SIZE, SIZE, alpha=True)
    result.pixels[:] = out.ravel()
    result.filepath_raw = path
    result.file_format = "PNG"
    result.save()
    bpy.data.images.remove(result)
    bpy.data.images.remove(img)


for name in ICONS:
    target = meshes[name]
    for o in meshes.values():
        o.hide_render = o is not target
    pts = [target.matrix_world @ Vector(c) for c in target.bound_box]
    lo = Vector([min(p[i] for p in pts) for i in range(3)])
    hi = Vector([max(p[i] for p in pts) for i in range(3)])
    centre = (lo + hi) / 2
    direction = Vector(STEEP if name in FLAT else (0.5, -1.0, 1.1)).normalized()
    cam.location = centre + direction * 3.0
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    cam_data.ortho_scale = (hi - lo).length * 1.08
    cam_data.clip_end = 10
    scene.render.filepath = str(ROOT / "content" / "hud" / f"icon_{name.lower()}.png")
    bpy.ops.render.render(write_still=True)
    finish(scene.render.filepath)
