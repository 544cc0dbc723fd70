"""Renders a skinned model's clips as strips of frames, to look at the animation:

    blender -b -P tools/art/preview_monster.py -- OUTDIR content/models/monster0.glb

One PNG per clip and frame (OUTDIR/<clip>_<n>.png), seen from the front and a little to
the side, as the player would meet it.
"""
import math
import sys

import bpy
import numpy
from mathutils import Vector

if not hasattr(numpy, "bool"):  # Blender 3.4's importer still names numpy's removed alias
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
outdir, file = args[0], args[1]
frames_per_clip = int(args[2]) if len(args) > 2 else 4
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.engine = "CYCLES"
scene.cycles.samples = 8
scene.cycles.use_denoising = False
scene.render.resolution_x, scene.render.resolution_y = 200, 260
world = bpy.data.worlds.new("World")
world.color = (0.04, 0.04, 0.05)
scene.world = world
bpy.ops.import_scene.gltf(filepath=file)
rig = next(o for o in scene.objects if o.type == "ARMATURE")

cam_data = bpy.data.cameras.new("Cam")
cam = bpy.data.objects.new("Cam", cam_data)
scene.collection.objects.link(cam)
scene.camera = cam
# The game's +Z (the model's front) is Blender's -Y after import.
cam.location = Vector((1.6, -3.2, 1.3))
cam.rotation_euler = (Vector((0, 0, 1.0)) - cam.location).to_track_quat("-Z", "Y").to_euler()
cam_data.lens = 40
for loc, energy in (((1.5, -2.5, 3.0), 400.0), ((-2.0, 1.0, 2.0), 150.0)):
    ld = bpy.data.lights.new("L", "POINT")
    ld.energy = energy
    lo = bpy.data.objects.new("L", ld)
    lo.location = loc
    scene.collection.objects.link(lo)
floor = bpy.data.meshes.new("Floor")
floor.from_pydata([(-3, -3, 0), (3, -3, 0), (3, 3, 0), (-3, 3, 0)], [], [(0, 1, 2, 3)])
floor_obj = bpy.data.objects.new("Floor", floor)
scene.collection.objects.link(floor_obj)
dark = bpy.data.materials.new("Floor")
dark.diffuse_color = (0.08, 0.08, 0.08, 1)
dark.use_nodes = True
dark.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.06, 0.06, 0.06, 1)
floor.materials.append(dark)

rig.animation_data_create()
for track in list(rig.animation_data.nla_tracks):
    rig.animation_data.nla_tracks.remove(track)
for action in bpy.data.actions:
    rig.animation_data.action = action
    start, end = action.frame_range
    for i in range(frames_per_clip):
        f = start + (end - start) * i / max(frames_per_clip - 1, 1)
        scene.frame_set(int(round(f)))
        scene.render.filepath = f"{outdir}/{action.name}_{i}.png"
        bpy.ops.render.render(write_still=True)
