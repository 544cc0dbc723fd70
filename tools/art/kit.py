"""Shared modelling helpers for the Blender scripts in tools/art (run inside Blender 3.4).

A model is built part by part into one bmesh: every part gets a material slot and its own
box-mapped UVs (metres per texture repeat, so wood grain and metal keep their real size
across models), then becomes one Blender object whose mesh carries the model's name (the
name a level writes after '#').

Blender's axes: Z up, the model's front faces -Y, 1 unit = 1 metre, origin where the
model touches the floor (doors: at the hinge). In the game the front faces +Z and Blender's
+X stays +X.
"""
import json
import math
from pathlib import Path

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = Path(__file__).resolve().parents[2]
MODELS = ROOT / "content" / "models"

# Fallback colours written into the .glb for each of our material names: what the model
# shows when a level names no materials for it.
PALETTE = {
    "Door": (0.30, 0.19, 0.12, 1), "DarkWood": (0.22, 0.13, 0.08, 1), "Box": (0.5, 0.36, 0.22, 1),
    "Brass": (0.8, 0.62, 0.25, 1), "Metal": (0.42, 0.43, 0.46, 1), "Upholstery": (0.38, 0.13, 0.14, 1),
    "Canvas": (0.35, 0.38, 0.3, 1), "Paper": (0.82, 0.78, 0.66, 1), "Porcelain": (0.7, 0.72, 0.78, 1),
    "Wax": (0.85, 0.8, 0.68, 1), "Glass": (0.7, 0.75, 0.7, 0.35), "LampGlow": (1, 0.9, 0.7, 1),
    "Rubber": (0.06, 0.06, 0.06, 1), "Medkit": (0.75, 0.15, 0.12, 1), "KeypadScreen": (0.1, 0.2, 0.1, 1),
    "Linen": (0.72, 0.7, 0.62, 1), "Gunmetal": (0.12, 0.12, 0.13, 1), "Cardboard": (0.55, 0.42, 0.28, 1),
    "Bandage": (0.88, 0.86, 0.8, 1), "Skin": (0.5, 0.47, 0.42, 1),
    "Bark": (0.2, 0.17, 0.14, 1), "Plaster": (0.6, 0.57, 0.52, 1),
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name):
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes.get("Principled BSDF")
    rgba = PALETTE.get(name, (0.5, 0.5, 0.5, 1))
    # The palette is written as it looks (sRGB); Blender and glTF keep colours linear.
    bsdf.inputs["Base Color"].default_value = (*(srgb_to_linear(c) for c in rgba[:3]), rgba[3])
    bsdf.inputs["Roughness"].default_value = 0.7
    if name in ("Metal", "Brass", "Gunmetal"):
        bsdf.inputs["Metallic"].default_value = 0.9
        bsdf.inputs["Roughness"].default_value = 0.4
    if rgba[3] < 1:
        bsdf.inputs["Alpha"].default_value = rgba[3]
        m.blend_method = "BLEND"
    return m


class Model:
    """One mesh under construction. `slots` is the material order a level's
    MeshRenderer.materials list follows."""

    def __init__(self, name, slots):
        self.name = name
        self.slots = list(slots)
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")

    # -- parts ------------------------------------------------------------------------------

    def _take(self, before, mat, tile, smooth, mapping="box", origin=(0, 0, 0)):
        faces = [f for f in self.bm.faces if f not in before]
        idx = self.slots.index(mat)
        tu, tv = (tile, tile) if not isinstance(tile, (tuple, list)) else tile
        for f in faces:
            f.material_index = idx
            f.smooth = smooth
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            for loop in f.loops:
                p = loop.vert.co - Vector(origin)
                if mapping == "front":  # the whole part seen from the front, one repeat
                    u, v = p.x, p.z
                elif mapping == "cylinder":
                    u = (math.atan2(p.y, p.x) / (2 * math.pi)) * 2 * math.pi * 0.05
                    v = p.z
                    if ax == 2:
                        u, v = p.x, p.y
                elif ax == 0:
                    u, v = p.y, p.z
                elif ax == 1:
                    u, v = p.x, p.z
                else:
                    u, v = p.x, p.y
                loop[self.uv].uv = (u / tu, v / tv)
        return faces

    def box(self, mat, size, loc, tile=1.0, bevel=0.0, rot=None, smooth=False, mapping="box", origin=None):
        before = set(self.bm.faces)
        m = Matrix.Translation(Vector(loc))
        if rot:
            m = m @ rot
        m = m @ Matrix.Diagonal(Vector((size[0], size[1], size[2], 1)))
        res = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        if bevel > 0:
            verts = res["verts"]
            edges = list({e for v in verts for e in v.link_edges})
            bmesh.ops.bevel(self.bm, geom=verts + edges, offset=bevel, segments=1, affect="EDGES",
                            profile=0.5, clamp_overlap=True)
        org = origin if origin is not None else (loc[0] - size[0] / 2, loc[1], loc[2] - size[2] / 2)
        return self._take(before, mat, tile, smooth, mapping, org)

    def cylinder(self, mat, radius, depth, loc, segments=12, axis="Z", radius2=None, tile=1.0,
                 smooth=True, caps=True):
        before = set(self.bm.faces)
        rot = {"Z": Matrix.Identity(4), "X": Matrix.Rotation(math.pi / 2, 4, "Y"),
               "Y": Matrix.Rotation(math.pi / 2, 4, "X")}[axis]
        m = Matrix.Translation(Vector(loc)) @ rot
        bmesh.ops.create_cone(self.bm, cap_ends=caps, cap_tris=False, segments=segments,
                              radius1=radius, radius2=radius if radius2 is None else radius2,
                              depth=depth, matrix=m)
        faces = self._take(before, mat, tile, smooth, "cylinder", loc)
        # Caps stay flat even on a smooth cylinder.
        for f in faces:
            if len(f.verts) > 4:
                f.smooth = False
        return faces

    def lathe(self, mat, profile, loc=(0, 0, 0), segments=16, tile=1.0, smooth=True, caps=True):
        """A surface of revolution about Z from (radius, height) points, bottom to top."""
        before = set(self.bm.faces)
        rings = []
        for r, z in profile:
            ring = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                ring.append(self.bm.verts.new((loc[0] + r * math.cos(a), loc[1] + r * math.sin(a), loc[2] + z)))
            rings.append(ring)
        for a, b in zip(rings, rings[1:]):
            for i in range(segments):
                j = (i + 1) % segments
                self.bm.faces.new((a[i], a[j], b[j], b[i]))
        if caps and profile[0][0] > 1e-6:
            self.bm.faces.new(list(reversed(rings[0])))
        if caps and profile[-1][0] > 1e-6:
            self.bm.faces.new(rings[-1])
        self.bm.normal_update()
        return self._take(before, mat, tile, smooth, "cylinder", loc)

    def sphere(self, mat, radius, loc, segments=12, rings=8, scale=(1, 1, 1), smooth=True, tile=1.0):
        before = set(self.bm.faces)
        m = Matrix.Translation(Vector(loc)) @ Matrix.Diagonal(Vector((*scale, 1)))
        bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=radius, matrix=m)
        return self._take(before, mat, tile, smooth, "box", loc)

    def torus(self, mat, major, minor, loc, segments=16, sides=6, axis="Y", smooth=True, tile=1.0):
        before = set(self.bm.faces)
        rot = {"Z": Matrix.Identity(3), "Y": Matrix.Rotation(math.pi / 2, 3, "X"),
               "X": Matrix.Rotation(math.pi / 2, 3, "Y")}[axis]
        grid = []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            ring = []
            for j in range(sides):
                b = 2 * math.pi * j / sides
                p = Vector(((major + minor * math.cos(b)) * math.cos(a),
                            (major + minor * math.cos(b)) * math.sin(a), minor * math.sin(b)))
                ring.append(self.bm.verts.new(Vector(loc) + rot @ p))
            grid.append(ring)
        for i in range(segments):
            for j in range(sides):
                a, b = grid[i], grid[(i + 1) % segments]
                self.bm.faces.new((a[j], b[j], b[(j + 1) % sides], a[(j + 1) % sides]))
        self.bm.normal_update()
        return self._take(before, mat, tile, smooth, "box", loc)

    # -- finishing --------------------------------------------------------------------------

    def lay_down(self, matrix):
        """Turns the whole model by `matrix` and sets it back on the floor (z = 0)."""
        bmesh.ops.transform(self.bm, matrix=matrix, verts=self.bm.verts)
        low = min(v.co.z for v in self.bm.verts)
        bmesh.ops.translate(self.bm, vec=Vector((0, 0, -low)), verts=self.bm.verts)

    def build(self, recalc=True):
        """Makes the Blender object. `recalc` turns every face outwards; open sheets that
        are already wound the right way skip it."""
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-6)
        if recalc:
            bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for s in self.slots:
            mesh.materials.append(material(s))
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(35)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        used = {p.material_index for p in mesh.polygons}
        missing = [self.slots[i] for i in range(len(self.slots)) if i not in used]
        if missing:
            raise RuntimeError(f"{self.name}: unused material slots {missing}")
        return obj


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


def world_bounds(obj):
    """The model's bounding box in the game's axes (+X right, +Y up, +Z forward). Measured
    in the game: Blender's (x, y, z) arrives as (x, z, -y) (its front, -Y, faces the game's
    +Z; what is on the right in Blender's front view is at +X)."""
    pts = [obj.matrix_world @ v.co for v in obj.data.vertices]
    game = [(p.x, p.z, -p.y) for p in pts]
    lo = [min(p[i] for p in game) for i in range(3)]
    hi = [max(p[i] for p in game) for i in range(3)]
    return [round(x, 4) for x in lo], [round(x, 4) for x in hi]


def export(objects, file_name, manifest=None):
    """Writes the objects into one .glb and records each mesh's slots, bounds and triangle
    count in content/models/models.json (the dressing script reads it)."""
    MODELS.mkdir(parents=True, exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    path = MODELS / file_name
    bpy.ops.export_scene.gltf(filepath=str(path), export_format="GLB", use_selection=True,
                              export_yup=True, export_apply=True, export_animations=True,
                              export_skins=True, export_def_bones=True, export_nla_strips=True,
                              export_materials="EXPORT",
                              export_colors=False, export_extras=False)
    info_path = MODELS / "models.json"
    info = json.loads(info_path.read_text()) if info_path.exists() else {}
    for o in objects:
        if o.type != "MESH":
            continue
        lo, hi = world_bounds(o)
        info[f"{file_name}#{o.data.name}"] = { "materials": [m.name for m in o.data.materials],
                             "min": lo, "max": hi, "triangles": triangles(o)}
    info_path.write_text(json.dumps(info, indent=1, sort_keys=True) + "\n")
    for o in objects:
        if o.type == "MESH":
            print(f"{file_name}#{o.data.name}: {triangles(o)} triangles")
