"""Renders every mesh of the given .glb files on its own into PNGs, to look at them:

    blender -b -P tools/art/preview.py -- OUTDIR content/models/props.glb [...]

Cycles on the processor, a few samples: slow enough to be honest about shading, quick
enough for a contact sheet.
"""
import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's removed alias; Debian's numpy is newer.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
outdir, files = args[0], args[1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.engine = "CYCLES"
scene.cycles.samples = 12
scene.cycles.device = "CPU"
scene.cycles.use_denoising = False
scene.render.resolution_x = scene.render.resolution_y = 256
scene.render.film_transparent = False
world = bpy.data.worlds.new("World")
world.color = (0.05, 0.05, 0.06)
scene.world = world

for f in files:
    bpy.ops.import_scene.gltf(filepath=f)

meshes = [o for o in scene.objects if o.type == "MESH"]
cam_data = bpy.data.cameras.new("Cam")
cam = bpy.data.objects.new("Cam", cam_data)
scene.collection.objects.link(cam)
scene.camera = cam
for kind, loc, energy in (("SUN", (2, -3, 4), 3.0), ("POINT", (-2, -1, 2), 200.0)):
    ld = bpy.data.lights.new(kind, kind)
    ld.energy = energy
    lo = bpy.data.objects.new(kind, ld)
    lo.location = loc
    lo.rotation_euler = (math.radians(50), 0, math.radians(30))
    scene.collection.objects.link(lo)

for target in meshes:
    if target.parent and target.parent.type == "ARMATURE":
        pass
    for o in meshes:
        o.hide_render = o is not target
    pts = [target.matrix_world @ Vector(c) for c in target.bound_box]
    lo = Vector([min(p[i] for p in pts) for i in range(3)])
    hi = Vector([max(p[i] for p in pts) for i in range(3)])
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.01)
    direction = Vector((0.9, -1.6, 0.8)).normalized()
    cam.location = centre + direction * radius * 3.2
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    cam_data.clip_start = radius * 0.05
    cam_data.clip_end = radius * 20
    scene.render.filepath = f"{outdir}/{target.name}.png"
    bpy.ops.render.render(write_still=True)
