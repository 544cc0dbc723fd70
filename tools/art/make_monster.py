"""Builds the four monsters (the menu's choices 0-3) as skinned models with their clips:
content/models/monster0.glb ... monster3.glb, and beside them the clip files that add
wrap modes and events (monster_rig_walk.json, ...), shared by all four.

    blender -b -P tools/art/make_monster.py

All four share one skeleton (the same bone names, so level paths and clips read alike)
and one body plan: tall, thin, hunched, arms hanging to the knees, the head pushed forward
and low. They differ in size, limb length, hunch, bulk and skin colour.

The body is a stick figure dressed by Blender's skin modifier and smoothed once; the
weights come from Blender's bone heat. Clips are keyed as turns about the game's axes
(see `turn`), so they read the same on every variant.
"""
import json
import math
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import bmesh  # noqa: E402
import bpy  # noqa: E402
from mathutils import Matrix, Quaternion, Vector  # noqa: E402

import kit  # noqa: E402

FPS = 30

# Per variant: overall size, arm length, hunch (degrees the chest leans), bulk (limb
# thickness), head length, tint of the skin and glow of the eyes.
VARIANTS = [
    {"name": "Pale", "size": 1.12, "arm": 1.15, "hunch": 1.0, "bulk": 1.0, "head": 1.0,
     "tint": [0.78, 0.76, 0.72, 1], "eyes": [1.0, 0.85, 0.55, 1]},
    {"name": "Butcher", "size": 1.02, "arm": 1.0, "hunch": 1.25, "bulk": 1.4, "head": 0.9,
     "tint": [0.55, 0.32, 0.28, 1], "eyes": [1.0, 0.2, 0.1, 1]},
    {"name": "Tall", "size": 1.28, "arm": 1.3, "hunch": 0.8, "bulk": 0.8, "head": 1.1,
     "tint": [0.5, 0.55, 0.62, 1], "eyes": [0.55, 0.8, 1.0, 1]},
    {"name": "Rotten", "size": 1.0, "arm": 1.1, "hunch": 1.5, "bulk": 0.95, "head": 1.35,
     "tint": [0.55, 0.58, 0.38, 1], "eyes": [0.8, 1.0, 0.3, 1]},
]


# ---- the body -----------------------------------------------------------------------------

def body_plan(v):
    """Joint positions (Blender axes, the figure facing -Y, left hand at +X), before the
    overall size is applied. The arms stand out a little from the body (bind pose)."""
    arm, hunch, head = v["arm"], v["hunch"], v["head"]
    lean = 0.1 * hunch
    j = {
        "pelvis": (0, 0, 1.0),
        "waist": (0, -0.02 - lean * 0.2, 1.2),
        "ribs": (0, -0.05 - lean * 0.9, 1.43),
        "collar": (0, -0.08 - lean * 1.8, 1.6),
        "neck": (0, -0.16 - lean * 2.4, 1.68 - lean * 0.3),
        "skull": (0, -0.26 - lean * 2.6 - 0.04 * head, 1.72 - lean * 0.4),
        "crown": (0, -0.33 - lean * 2.6 - 0.09 * head, 1.78 - lean * 0.4),
        "jaw": (0, -0.36 - lean * 2.6 - 0.07 * head, 1.64 - lean * 0.4),
    }
    shoulder = Vector(j["collar"]) + Vector((0.19, 0.0, -0.01))
    down = Vector((0.42, 0, -0.9)).normalized()
    elbow = shoulder + down * 0.42 * arm
    wrist = elbow + down * 0.44 * arm
    hand = wrist + down * 0.1 * arm
    for side, s in (("L", 1), ("R", -1)):
        mirror = Vector((s, 1, 1))
        j[f"shoulder.{side}"] = tuple(shoulder * mirror)
        j[f"elbow.{side}"] = tuple(elbow * mirror)
        j[f"wrist.{side}"] = tuple(wrist * mirror)
        j[f"hand.{side}"] = tuple(hand * mirror)
        for k, spread in enumerate((-0.5, 0.0, 0.5)):
            d = (down + Vector((0.0, spread * 0.35, -0.1))).normalized()
            mid = hand + d * 0.1 * arm + Vector((0, spread * 0.02, 0))
            tip = mid + (d + Vector((-0.15, -0.2, 0))).normalized() * 0.1 * arm
            j[f"finger{k}a.{side}"] = tuple(mid * mirror)
            j[f"finger{k}b.{side}"] = tuple(tip * mirror)
        j[f"hip.{side}"] = (s * 0.11, 0.0, 0.95)
        j[f"knee.{side}"] = (s * 0.14, -0.06, 0.52)
        j[f"ankle.{side}"] = (s * 0.14, 0.04, 0.08)
        j[f"toe.{side}"] = (s * 0.15, -0.15, 0.02)
    return j


def skin_radii(v):
    b = v["bulk"]
    r = {
        "pelvis": (0.13, 0.09), "waist": (0.085, 0.07), "ribs": (0.15, 0.11), "collar": (0.15, 0.09),
        "neck": (0.045, 0.045), "skull": (0.085, 0.095), "crown": (0.07, 0.08), "jaw": (0.05, 0.04),
    }
    for side in ("L", "R"):
        r.update({f"shoulder.{side}": (0.055, 0.055), f"elbow.{side}": (0.032, 0.032),
                  f"wrist.{side}": (0.026, 0.026), f"hand.{side}": (0.042, 0.02),
                  f"hip.{side}": (0.07, 0.07), f"knee.{side}": (0.04, 0.04),
                  f"ankle.{side}": (0.03, 0.03), f"toe.{side}": (0.035, 0.02)})
        for k in range(3):
            r[f"finger{k}a.{side}"] = (0.011, 0.011)
            r[f"finger{k}b.{side}"] = (0.004, 0.004)
    out = {}
    for name, (x, y) in r.items():
        limb = "." in name and not name.startswith("finger")
        out[name] = (x * (b if limb or name in ("ribs", "pelvis", "collar") else 1.0),
                     y * (b if limb or name in ("ribs", "pelvis", "collar") else 1.0))
    return out


STICKS = [("pelvis", "waist"), ("waist", "ribs"), ("ribs", "collar"), ("collar", "neck"), ("neck", "skull"),
          ("skull", "crown"), ("skull", "jaw")]
for _s in ("L", "R"):
    STICKS += [("collar", f"shoulder.{_s}"), (f"shoulder.{_s}", f"elbow.{_s}"), (f"elbow.{_s}", f"wrist.{_s}"),
               (f"wrist.{_s}", f"hand.{_s}"), ("pelvis", f"hip.{_s}"), (f"hip.{_s}", f"knee.{_s}"),
               (f"knee.{_s}", f"ankle.{_s}"), (f"ankle.{_s}", f"toe.{_s}")]
    for _k in range(3):
        STICKS += [(f"hand.{_s}", f"finger{_k}a.{_s}"), (f"finger{_k}a.{_s}", f"finger{_k}b.{_s}")]

# Bones: name, parent, from joint, to joint. (The head's bone is "Cranium": the monster's
# level template already has a hit box called "Head", and the skinned renderer takes any
# object of a joint's name below the model as that joint.)
BONES = [("Hips", None, "pelvis", "waist"), ("Spine", "Hips", "waist", "ribs"), ("Chest", "Spine", "ribs", "collar"),
         ("Neck", "Chest", "collar", "skull"), ("Cranium", "Neck", "skull", "crown")]
for _s in ("L", "R"):
    BONES += [(f"Shoulder.{_s}", "Chest", "collar", f"shoulder.{_s}"),
              (f"UpperArm.{_s}", f"Shoulder.{_s}", f"shoulder.{_s}", f"elbow.{_s}"),
              (f"LowerArm.{_s}", f"UpperArm.{_s}", f"elbow.{_s}", f"wrist.{_s}"),
              (f"Hand.{_s}", f"LowerArm.{_s}", f"wrist.{_s}", f"finger1b.{_s}"),
              (f"Thigh.{_s}", "Hips", f"hip.{_s}", f"knee.{_s}"),
              (f"Shin.{_s}", f"Thigh.{_s}", f"knee.{_s}", f"ankle.{_s}"),
              (f"Foot.{_s}", f"Shin.{_s}", f"ankle.{_s}", f"toe.{_s}")]


LEG_JOINTS = ("hip", "knee", "ankle", "toe")


def place(v, joints, name):
    """A joint's place on this build: the legs are the same on all four (the hips stand
    1 m up on every monster, so one set of clips fits them all); everything above the
    pelvis is grown by the build's size."""
    p = Vector(joints[name])
    if name.split(".")[0] in LEG_JOINTS or name == "pelvis":
        return p
    pelvis = Vector(joints["pelvis"])
    return pelvis + (p - pelvis) * v["size"]


def make_body(v, joints, mat_skin, mat_eyes):
    size = v["size"]
    names = list(joints)
    verts = [place(v, joints, n) for n in names]
    edges = [(names.index(a), names.index(b)) for a, b in STICKS]
    mesh = bpy.data.meshes.new("Monster")
    mesh.from_pydata(verts, edges, [])
    obj = bpy.data.objects.new("Monster", mesh)
    bpy.context.scene.collection.objects.link(obj)
    skin = obj.modifiers.new("Skin", "SKIN")
    skin.use_smooth_shade = True
    radii = skin_radii(v)
    for i, n in enumerate(names):
        sv = mesh.skin_vertices[0].data[i]
        sv.radius = (radii[n][0] * size, radii[n][1] * size)
        sv.use_root = n == "pelvis"
    sub = obj.modifiers.new("Smooth", "SUBSURF")
    sub.levels = 1
    sub.render_levels = 1
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.modifier_apply(modifier="Skin")
    bpy.ops.object.modifier_apply(modifier="Smooth")

    # Eyes: two small glowing beads sunk into the face.
    bm = bmesh.new()
    bm.from_mesh(mesh)
    skull, crown, jaw = (place(v, joints, k) for k in ("skull", "crown", "jaw"))
    face = (skull + crown + jaw) / 3
    forward = Vector((0, -1, 0))
    for s in (1, -1):
        c = face + forward * 0.07 * size + Vector((s * 0.032 * size, 0, 0.012 * size))
        before = set(bm.faces)
        bmesh.ops.create_uvsphere(bm, u_segments=8, v_segments=5, radius=0.013 * size,
                                  matrix=Matrix.Translation(c))
        for f in bm.faces:
            if f not in before:
                f.material_index = 1
                f.smooth = True
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(mat_skin)
    mesh.materials.append(mat_eyes)
    for p in mesh.polygons:
        p.use_smooth = True

    # Box-free UVs for an organic shape: Blender's own unwrap by angles.
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(66), island_margin=0.01)
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def make_armature(v, joints):
    data = bpy.data.armatures.new("MonsterRig")
    rig = bpy.data.objects.new("MonsterRig", data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for name, parent, a, b in BONES:
        eb = data.edit_bones.new(name)
        eb.head = place(v, joints, a)
        eb.tail = place(v, joints, b)
        eb.roll = 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def bind(body, rig):
    bpy.ops.object.select_all(action="DESELECT")
    body.select_set(True)
    rig.select_set(True)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    missing = [v.index for v in body.data.vertices if not v.groups]
    if missing:
        raise RuntimeError(f"{len(missing)} vertices have no bone weight")


# ---- clips --------------------------------------------------------------------------------

class Clip:
    """Keys for one action. `turn(bone, frame, pitch, roll, yaw)` turns a bone about the
    figure's own axes at rest (pitch > 0 bends forward, roll > 0 leans to its left, yaw > 0
    turns to its left), in degrees; `shift` moves it in metres (x left, y back, z up)."""

    def __init__(self, rig, name, seconds):
        self.rig = rig
        self.name = name
        self.frames = round(seconds * FPS)
        self.action = bpy.data.actions.new(name)
        rig.animation_data_create()
        rig.animation_data.action = self.action
        for pb in rig.pose.bones:
            pb.rotation_mode = "QUATERNION"

    def _rest(self, bone):
        return self.rig.data.bones[bone].matrix_local.to_quaternion()

    def turn(self, bone, t, pitch=0.0, roll=0.0, yaw=0.0):
        frame = 1 + t * FPS
        q = (Quaternion((0, 0, 1), math.radians(yaw)) @ Quaternion((0, 1, 0), math.radians(-roll))
             @ Quaternion((1, 0, 0), math.radians(pitch)))
        rest = self._rest(bone)
        local = rest.inverted() @ q @ rest
        pb = self.rig.pose.bones[bone]
        pb.rotation_quaternion = local
        pb.keyframe_insert("rotation_quaternion", frame=frame)

    def shift(self, bone, t, x=0.0, y=0.0, z=0.0):
        frame = 1 + t * FPS
        rest = self.rig.data.bones[bone].matrix_local.to_3x3()
        pb = self.rig.pose.bones[bone]
        pb.location = rest.inverted() @ Vector((x, y, z))
        pb.keyframe_insert("location", frame=frame)

    def finish(self):
        track = self.rig.animation_data.nla_tracks.new()
        track.name = self.name
        track.strips.new(self.name, 1, self.action)
        self.rig.animation_data.action = None
        for pb in self.rig.pose.bones:
            pb.rotation_quaternion = (1, 0, 0, 0)
            pb.location = (0, 0, 0)


def stance(c, t, v, arms=0.0, breath=0.0):
    """The hunched standing pose every clip starts from: chest and head pushed forward,
    arms brought in to hang by the legs."""
    hunch = v["hunch"]
    c.turn("Spine", t, pitch=10 * hunch + breath)
    c.turn("Chest", t, pitch=8 * hunch - breath * 0.5)
    c.turn("Neck", t, pitch=-12 * hunch)
    for side, s in (("L", 1), ("R", -1)):
        c.turn(f"Shoulder.{side}", t, roll=0)
        c.turn(f"UpperArm.{side}", t, pitch=-8 + arms * s, roll=-s * 18)
        c.turn(f"LowerArm.{side}", t, pitch=-12, roll=-s * 4)
        c.turn(f"Hand.{side}", t, pitch=-10)
        c.turn(f"Thigh.{side}", t, pitch=-12)
        c.turn(f"Shin.{side}", t, pitch=22)
        c.turn(f"Foot.{side}", t, pitch=-10)


def idle(rig, v):
    c = Clip(rig, "idle", 2.4)
    for i in range(5):
        t = i * 0.6
        b = 2.5 if i % 2 else -1.0
        stance(c, t, v, arms=b * 0.6, breath=b)
        c.shift("Hips", t, z=-0.01 if i % 2 else 0.0)
        c.turn("Cranium", t, roll=(6 if i == 2 else -4 if i == 3 else 0), yaw=(-10 if i == 1 else 8 if i == 3 else 0))
    # A twitch of the head, quick, between the slow breaths.
    c.turn("Cranium", 1.5, roll=14, yaw=-4, pitch=8)
    c.turn("Cranium", 1.62, roll=-3, yaw=6)
    c.finish()
    return c


def look(rig, v):
    """Stops and searches: the head and chest sweep one way, then the other, sniffing."""
    c = Clip(rig, "look", 2.4)
    for t, yaw, pitch in ((0.0, 0, 0), (0.5, 35, -5), (0.9, 40, 5), (1.3, -10, -10), (1.8, -40, 0),
                          (2.1, -35, 8), (2.4, 0, 0)):
        stance(c, t, v, breath=1.0 if t in (0.9, 2.1) else 0.0)
        c.turn("Chest", t, pitch=8 * v["hunch"], yaw=yaw * 0.4)
        c.turn("Cranium", t, pitch=pitch, yaw=yaw * 0.6, roll=yaw * 0.15)
        c.shift("Hips", t)
    c.finish()
    return c


def gait(rig, v, name, seconds, stride, lean, bob, arm_swing):
    c = Clip(rig, name, seconds)
    steps = 8
    for i in range(steps + 1):
        t = seconds * i / steps
        ph = 2 * math.pi * i / steps
        s = math.sin(ph)
        c.shift("Hips", t, z=-bob * abs(math.cos(ph)), x=0.02 * s)
        c.turn("Hips", t, yaw=6 * s, roll=4 * s)
        c.turn("Spine", t, pitch=lean + 10 * v["hunch"], yaw=-8 * s)
        c.turn("Chest", t, pitch=8 * v["hunch"], yaw=-6 * s)
        c.turn("Neck", t, pitch=-12 * v["hunch"] - lean * 0.5)
        c.turn("Cranium", t, roll=-5 * s, yaw=5 * s)
        for side, sign in (("L", 1), ("R", -1)):
            leg = math.sin(ph + (0 if side == "L" else math.pi))
            lift = max(0.0, math.cos(ph + (0 if side == "L" else math.pi)))
            c.turn(f"Thigh.{side}", t, pitch=-12 - stride * leg)
            c.turn(f"Shin.{side}", t, pitch=22 + stride * 1.2 * lift)
            c.turn(f"Foot.{side}", t, pitch=-10 + 15 * leg)
            swing = arm_swing * leg  # arms swing against the leg on the same side
            c.turn(f"UpperArm.{side}", t, pitch=-8 + swing, roll=-sign * 16)
            c.turn(f"LowerArm.{side}", t, pitch=-14 - abs(swing) * 0.5, roll=-sign * 4)
            c.turn(f"Hand.{side}", t, pitch=-10 + swing * 0.4)
    c.finish()
    # A foot meets the floor twice a cycle: when either leg is furthest forward.
    c.steps = [round(seconds * 0.25, 3), round(seconds * 0.75, 3)]
    return c


def attack(rig, v):
    """Both arms rear up and back, then rake down across the front; the hit lands as the
    claws pass the chest."""
    c = Clip(rig, "attack", 1.1)
    stance(c, 0.0, v)
    c.turn("Spine", 0.35, pitch=-8, yaw=15)
    c.turn("Chest", 0.35, pitch=-10, yaw=10)
    c.turn("Neck", 0.35, pitch=-20)
    c.turn("Cranium", 0.35, pitch=-15)
    c.turn("Spine", 0.55, pitch=30 * v["hunch"], yaw=-10)
    c.turn("Chest", 0.55, pitch=20, yaw=-8)
    c.turn("Neck", 0.55, pitch=-18)
    c.turn("Cranium", 0.55, pitch=5)
    for side, s in (("L", 1), ("R", -1)):
        c.turn(f"UpperArm.{side}", 0.35, pitch=-150, roll=-s * 25)
        c.turn(f"LowerArm.{side}", 0.35, pitch=-40)
        c.turn(f"Hand.{side}", 0.35, pitch=-30)
        c.turn(f"UpperArm.{side}", 0.55, pitch=-20, roll=s * 20)
        c.turn(f"LowerArm.{side}", 0.55, pitch=-10)
        c.turn(f"Hand.{side}", 0.55, pitch=10)
        c.turn(f"Thigh.{side}", 0.55, pitch=-30 if side == "L" else 5)
        c.turn(f"Shin.{side}", 0.55, pitch=35)
    c.shift("Hips", 0.0)
    c.shift("Hips", 0.55, y=-0.15, z=-0.08)
    stance(c, 1.1, v)
    c.shift("Hips", 1.1)
    c.turn("Cranium", 1.1)
    c.finish()
    c.swing = 0.35
    c.hit = 0.47
    return c


def hurt(rig, v):
    c = Clip(rig, "hurt", 0.55)
    stance(c, 0.0, v)
    c.turn("Cranium", 0.0)
    c.shift("Hips", 0.0)
    c.turn("Spine", 0.12, pitch=-12)
    c.turn("Chest", 0.12, pitch=-14, yaw=12)
    c.turn("Neck", 0.12, pitch=-28)
    c.turn("Cranium", 0.12, pitch=-20, roll=15)
    c.shift("Hips", 0.12, y=0.1)
    for side, s in (("L", 1), ("R", -1)):
        c.turn(f"UpperArm.{side}", 0.12, pitch=-40, roll=-s * 40)
        c.turn(f"LowerArm.{side}", 0.12, pitch=-50)
    stance(c, 0.55, v)
    c.turn("Cranium", 0.55)
    c.shift("Hips", 0.55)
    c.finish()
    return c


def death(rig, v):
    """Knees give, the body folds forward and crashes face down; the last pose holds."""
    c = Clip(rig, "death", 1.8)
    size = 1.0  # the hips stand at the same height on every build
    stance(c, 0.0, v)
    c.turn("Hips", 0.0)
    c.turn("Cranium", 0.0)
    c.shift("Hips", 0.0)
    c.turn("Spine", 0.2, pitch=-15)
    c.turn("Neck", 0.2, pitch=-30)
    c.turn("Cranium", 0.2, pitch=-20, roll=10)
    c.turn("Hips", 0.55, pitch=10)
    c.shift("Hips", 0.55, z=-0.45 * size, y=-0.1)
    for side, s in (("L", 1), ("R", -1)):
        c.turn(f"Thigh.{side}", 0.55, pitch=-80, roll=s * 10)
        c.turn(f"Shin.{side}", 0.55, pitch=120)
        c.turn(f"Foot.{side}", 0.55, pitch=30)
        c.turn(f"UpperArm.{side}", 0.55, pitch=-30, roll=-s * 30)
    # Flat on the floor: the hunch of the rest pose is straightened out of the back and
    # the neck, or the head and hands would sink through the boards.
    c.turn("Hips", 1.2, pitch=80)
    c.shift("Hips", 1.2, z=-0.8 * size)
    c.turn("Spine", 1.2, pitch=-8)
    c.turn("Chest", 1.2, pitch=-8)
    c.turn("Neck", 1.2, pitch=-55)
    c.turn("Cranium", 1.2, roll=40, yaw=30)
    for side, s in (("L", 1), ("R", -1)):
        c.turn(f"Thigh.{side}", 1.2, pitch=2, roll=s * 8)
        c.turn(f"Shin.{side}", 1.2, pitch=-5)
        c.turn(f"Foot.{side}", 1.2, pitch=40)
        c.turn(f"UpperArm.{side}", 1.2, pitch=-160 if side == "L" else -100, roll=-s * 50)
        c.turn(f"LowerArm.{side}", 1.2, pitch=-10)
    # A last settle, then stillness.
    c.shift("Hips", 1.35, z=-0.84 * size)
    c.turn("Cranium", 1.35, roll=45, yaw=32)
    c.shift("Hips", 1.8, z=-0.84 * size)
    c.turn("Cranium", 1.8, roll=45, yaw=32)
    c.finish()
    return c


# ---- writing ------------------------------------------------------------------------------

def sound(t, name):
    return {"time": round(t, 3), "functionName": "EventPlaySound", "argument": name}


def clip_files(clips):
    """The clip files (assets "monster_rig_<clip>") that give the clips their wrap modes and
    events. The clips turn bones and move only the hips, whose height is the same on every
    build, so one set serves all four monsters; they are read from monster0.glb."""
    for c in clips:
        record = {"name": c.name, "source": f"monster0.glb#{c.name}",
                  "wrapMode": "Loop" if c.name in ("idle", "walk", "run", "look") else "Once", "events": []}
        if c.name == "death":
            # Held, and kept holding: the body stays down while the ragdoll's hips fall.
            record["wrapMode"] = "ClampForever"
        events = record["events"]
        # Footfalls alternate feet: "step" and "step2" are two different sounds.
        for i, t in enumerate(getattr(c, "steps", [])):
            events.append(sound(t, "step" if i == 0 else "step2"))
        if c.name == "run":
            events.insert(0, sound(0.0, "scream"))
        if hasattr(c, "hit"):
            events.append(sound(c.swing, "swing"))
            events.append({"time": c.hit, "functionName": "AttackPlayer"})
        if c.name == "look":
            events.append(sound(0.4, "growl"))
        path = kit.MODELS / f"monster_rig_{c.name}.json"
        path.write_text(json.dumps(record, indent=1) + "\n")


def keep_turns_only(path):
    """Drops the clips' bone moves and scales except the hips' move: what is left is the
    same on every build (the exporter samples every channel of every bone)."""
    data = path.read_bytes()
    json_len = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + json_len])
    rest = data[20 + json_len:]
    names = [n.get("name") for n in doc["nodes"]]
    for anim in doc.get("animations", []):
        keep = [ch for ch in anim["channels"]
                if ch["target"]["path"] == "rotation"
                or (ch["target"]["path"] == "translation" and names[ch["target"]["node"]] == "Hips")]
        used = sorted({ch["sampler"] for ch in keep})
        remap = {old: new for new, old in enumerate(used)}
        anim["samplers"] = [anim["samplers"][i] for i in used]
        for ch in keep:
            ch["sampler"] = remap[ch["sampler"]]
        anim["channels"] = keep
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + len(rest))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text + rest
    path.write_bytes(out)


def build(index, v):
    kit.clear_scene()
    bpy.context.scene.render.fps = FPS
    joints = body_plan(v)
    skin = kit.material(f"Monster{index}Skin")
    bsdf = skin.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = v["tint"]
    bsdf.inputs["Roughness"].default_value = 0.6
    eyes = kit.material(f"Monster{index}Eyes")
    enode = eyes.node_tree.nodes["Principled BSDF"]
    enode.inputs["Base Color"].default_value = v["eyes"]
    enode.inputs["Emission"].default_value = v["eyes"]
    body = make_body(v, joints, skin, eyes)
    rig = make_armature(v, joints)
    bind(body, rig)
    clips = [idle(rig, v),
             gait(rig, v, "walk", 1.3, stride=22, lean=4, bob=0.03, arm_swing=14),
             gait(rig, v, "run", 0.7, stride=38, lean=22, bob=0.06, arm_swing=35),
             attack(rig, v), hurt(rig, v), death(rig, v), look(rig, v)]
    body.data.name = "Monster"
    kit.export([body, rig], f"monster{index}.glb")
    keep_turns_only(kit.MODELS / f"monster{index}.glb")
    if index == 0:
        clip_files(clips)
    return body


def main():
    for old in kit.MODELS.glob("monster*_*.json"):
        old.unlink()
    for i, v in enumerate(VARIANTS):
        build(i, v)


if __name__ == "__main__":
    main()
