"""Renders the inventory and pickup icons from the prop models: content/hud/icon_<model>.png,
128 x 128 with a clear background, the thing seen from above and in front, lit warm from
one side as if by a lamp.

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

for name in ICONS:
    target = meshes[name]
    for o in meshes.values():
        o.hide_render = o is not target
    pts = [target.matrix_world @ Vector(c) for c in target.bound_box]
    lo = Vector([min(p[i] for p in pts) for i in range(3)])
    hi = Vector([max(p[i] for p in pts) for i in range(3)])
    centre = (lo + hi) / 2
    direction = Vector((0.5, -1.0, 1.1)).normalized()
    cam.location = centre + direction * 3.0
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    cam_data.ortho_scale = (hi - lo).length * 1.08
    cam_data.clip_end = 10
    scene.render.filepath = str(ROOT / "content" / "hud" / f"icon_{name.lower()}.png")
    bpy.ops.render.render(write_still=True)
