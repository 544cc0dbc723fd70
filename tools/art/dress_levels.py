#!/usr/bin/python3
"""Dresses the rooms of the levels with the generated surfaces.

A room's walls, floor and ceiling are scaled unit cubes whose faces each map the whole
texture once, so a shared material must know how big the face is to keep the pattern at
its real size. This script finds the bare room pieces (objects called Floor, Ceiling or
Wall..., drawn as a Cube, with no material chosen yet, or one this script chose before),
picks the room's surface, and names a material made for that size
("Wallpaper 6x3": wallpaper on a face 6 m wide and 3 m high). It writes those material
files and registers them and the textures in content/assets.json.

Run it again after rooms change; it rewrites only what it owns.
    tools/art/dress_levels.py [--models] [LEVEL.json ...]   (default: content/levels/house.json)

--models also puts the .glb models in place of the primitive shapes they stand for (see
PLACEMENTS) and registers the meshes and the monsters' clips.
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

# Surface -> (texture base name, metres covered by one repeat, tint, metallic, bump scale).
SURFACES = {
    "Wallpaper": ("wallpaper", 1.5, [1, 1, 1, 1], 0.0, 1.0),
    "Plaster": ("plaster", 2.0, [1, 1, 1, 1], 0.0, 1.0),
    "Planks": ("planks", 0.72, [1, 1, 1, 1], 0.0, 1.0),
    "Tiles": ("tiles", 1.2, [1, 1, 1, 1], 0.0, 1.0),
}

# What each room is dressed in: walls, floor, ceiling. Rooms not named here get the last.
ROOMS = {
    "Hall": ("Wallpaper", "Planks", "Plaster"),
    "Kitchen": ("Plaster", "Tiles", "Plaster"),
    "LivingRoom": ("Wallpaper", "Planks", "Plaster"),
    "Bedroom": ("Wallpaper", "Planks", "Plaster"),
    "*": ("Plaster", "Planks", "Plaster"),
}

# The props' shared materials, textured. (material name, file, texture, tint, roughness,
# metallic, texture repeats).
PROP_MATERIALS = [
    ("Door", "door.json", "door", [1, 1, 1, 1], 1.0, 0.0, [1, 1]),
    ("DarkWood", "dark_wood.json", "darkwood", [0.9, 0.85, 0.8, 1], 1.0, 0.0, [1, 1]),
    ("Box", "box.json", "planks", [1.1, 1.0, 0.9, 1], 1.0, 0.0, [1, 1]),
    ("Metal", "metal.json", "metal", [1, 1, 1, 1], 1.0, 0.85, [1, 1]),
    ("Wall", "wall.json", "plaster", [1, 1, 1, 1], 1.0, 0.0, [2, 2]),
    ("Floor", "floor.json", "planks", [1, 1, 1, 1], 1.0, 0.0, [4, 4]),
    ("Upholstery", "upholstery.json", "fabric", [1, 1, 1, 1], 1.0, 0.0, [2, 2]),
    ("Plaster", "plaster.json", "plaster", [1, 1, 1, 1], 1.0, 0.0, [1, 1]),
]

# Plain colours for the models' smaller parts: (name, colour, roughness, metallic, emission).
PLAIN_MATERIALS = [
    ("Wax", [0.86, 0.8, 0.66, 1], 0.5, 0.0, None),
    ("Glass", [0.7, 0.75, 0.72, 0.3], 0.05, 0.0, None),
    ("Rubber", [0.05, 0.05, 0.05, 1], 0.9, 0.0, None),
    ("Linen", [0.7, 0.68, 0.6, 1], 0.95, 0.0, None),
    # Blued steel, a little lighter and less mirror-like than life: with no surroundings
    # to reflect, full metal shows black but for its highlights.
    ("Gunmetal", [0.22, 0.22, 0.24, 1], 0.4, 0.6, None),
    ("Cardboard", [0.55, 0.42, 0.28, 1], 0.9, 0.0, None),
    ("Bandage", [0.86, 0.84, 0.78, 1], 0.95, 0.0, None),
    # Lit from within, which the lights (on the outside of the faces) cannot show: the lit
    # lantern's chimney is filled with the flame's glow, the burning candle's wax shines.
    ("LanternGlass", [1.0, 0.85, 0.6, 1], 0.05, 0.0, [0.95, 0.62, 0.26, 1]),
    ("WaxLit", [0.86, 0.8, 0.66, 1], 0.5, 0.0, [0.2, 0.14, 0.07, 1]),
]
for _i, (_skin, _eyes) in enumerate([([0.78, 0.76, 0.72, 1], [1.0, 0.85, 0.55, 1]),
                                     ([0.55, 0.32, 0.28, 1], [1.0, 0.2, 0.1, 1]),
                                     ([0.5, 0.55, 0.62, 1], [0.55, 0.8, 1.0, 1]),
                                     ([0.55, 0.58, 0.38, 1], [0.8, 1.0, 0.3, 1])]):
    PROP_MATERIALS.append((f"Monster{_i}Skin", f"monster{_i}_skin.json", "flesh", _skin, 1.0, 0.0, [4, 4]))
    PLAIN_MATERIALS.append((f"Monster{_i}Eyes", _eyes, 0.3, 0.0, _eyes))
# The yard's ground: a plane of 14 x 22 m, earth repeating every 2 m.
PROP_MATERIALS.append(("YardEarth", "yard_earth.json", "earth", [1, 1, 1, 1], 1.0, 0.0, [7, 11]))
PROP_MATERIALS.append(("Brass", "brass.json", "metal", [0.85, 0.66, 0.3, 1], 0.8, 0.9, [2, 2]))
# The yard's dead trees: grey, weathered wood.
PROP_MATERIALS.append(("Bark", "bark.json", "darkwood", [0.55, 0.52, 0.5, 1], 1.0, 0.0, [1, 1]))

TEXTURE_NAMES = ["wallpaper", "plaster", "planks", "tiles", "door", "darkwood", "metal", "fabric", "flesh", "earth"]


def size_text(v, sep="."):
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r).replace(".", sep)


def material_record(name, tex, tint, rough, metallic, repeats):
    return {
        "name": name,
        "shader": "Standard",
        "colors": {"_Color": tint, "_EmissionColor": [0, 0, 0, 1]},
        "floats": {"_Roughness": rough, "_Metallic": metallic, "_BumpScale": 1.0},
        "textures": {"_MainTex": f"{tex}_albedo", "_BumpMap": f"{tex}_normal", "_RoughnessMap": f"{tex}_rough"},
        "textureScales": {"_MainTex": repeats},
    }


def plain_material(name, colour, rough, metallic, emission):
    return {"name": name, "shader": "Standard",
            "colors": {"_Color": colour, "_EmissionColor": emission or [0, 0, 0, 1]},
            "floats": {"_Roughness": rough, "_Metallic": metallic}}


def file_name_of(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out + ".json"


def write_material(record, file_name):
    path = CONTENT / "materials" / file_name
    path.write_text(json.dumps(record) + "\n")


def sized_material(surface, width, height, made):
    """The shared material for `surface` on a face width × height metres; made on demand."""
    tex, tile, tint, metallic, _ = SURFACES[surface]
    name = f"{surface} {size_text(width)}x{size_text(height)}"
    if name not in made:
        repeats = [round(width / tile, 3), round(height / tile, 3)]
        file_name = f"{surface.lower()}_{size_text(width, '_')}x{size_text(height, '_')}.json"
        write_material(material_record(name, tex, tint, 1.0, metallic, repeats), file_name)
        made[name] = "materials/" + file_name
    return name


def piece_kind(name):
    if name == "UpperFloor":  # the hall's gallery: a block seen from its sides, like a wall
        return "wall"
    if name == "Floor":
        return "floor"
    if name == "Ceiling":
        return "ceiling"
    if (name.startswith("Wall") and not name.startswith("WallLamp")) or name.endswith("Lintel"):
        return "wall"
    return None


def components(obj, type_name):
    return [c for c in obj.get("components", []) if c.get("type") == type_name]


def dress(obj, room, made, owned):
    kind = piece_kind(obj.get("name", ""))
    filters = components(obj, "MeshFilter")
    renderers = components(obj, "MeshRenderer")
    if kind and filters and renderers and filters[0].get("fields", {}).get("mesh") == "Cube":
        fields = renderers[0].setdefault("fields", {})
        current = fields.get("materials")
        # The old flat "Wall" and "Floor" colours count as not chosen.
        if not current or (len(current) == 1 and (current[0] in owned or current[0] in ("Wall", "Floor"))):
            walls, floor, ceiling = ROOMS.get(room, ROOMS["*"])
            sx, sy, sz = obj.get("transform", {}).get("scale", [1, 1, 1])
            if kind == "wall":
                mat = sized_material(walls, max(sx, sz), sy, made)
            else:
                mat = sized_material(floor if kind == "floor" else ceiling, sx, sz, made)
            fields["materials"] = [mat]
    for child in obj.get("children", []):
        dress(child, room, made, owned)


# ---- models in place of the primitive shapes ----------------------------------------------

MODELS_INFO = CONTENT / "models" / "models.json"

# Where a model takes over a shape: (path below House, model, fit, yaw, align).
# fit: the axes (of the level) on which the model is stretched to the shape's box; on the
# others it keeps its real size, centred (or standing on the box's floor, or hanging from
# its top, as `align` says for the height).
PLACEMENTS = [
    ("Hall/Props/KeyTable", "Table", "xyz", 180, "bottom"),
    ("Hall/Props/Crate", "Crate", "xyz", 0, "bottom"),
    ("Hall/Props/AidStand", "Table", "xyz", 0, "bottom"),
    ("Hall/Props/FirstAidKit", "Medkit", "xyz", 0, "bottom"),
    ("Hall/Props/Cupboard", "Cupboard", "xyz", 90, "bottom"),
    # The gallery's ladder keeps its rails' real width and depth; it reaches the ledge.
    ("Hall/Props/Ladder", "Ladder", "y", 0, "bottom"),
    ("Hall/Props/HallKey", "Key", "", 0, "bottom"),
    ("Hall/Props/HallFlashlight", "Flashlight", "", 0, "bottom"),
    ("Hall/Props/Vase", "Vase", "xyz", 0, "bottom"),
    ("Hall/Props/Note", "Note", "xz", 0, "bottom"),
    ("Hall/Props/LivingRoomDoorHinge/LivingRoomDoor", "Door", "xy", 0, "bottom"),
    ("Hall/Props/FrontDoorHinge/FrontDoor", "Door", "xy", 0, "bottom"),
    ("Hall/Props/FrontDoorKeypad/Plate", "Keypad", "xyz", 0, "bottom"),
    ("Kitchen/Props/Cabinet", "Cabinet", "xyz", 180, "bottom"),
    ("Kitchen/Props/Counter", "Cabinet", "xyz", 180, "bottom"),
    ("Kitchen/Props/LooseBox", "Crate", "xyz", 0, "bottom"),
    ("Kitchen/Props/Bandage", "Bandage", "", 0, "bottom"),
    ("Kitchen/Props/DrawerTop/Batteries", "BatteryPack", "", 0, "bottom"),
    ("Kitchen/Props/DrawerBottom/Bullets", "BulletBox", "xz", 0, "bottom"),
    ("Kitchen/Props/BulletsOnCounter", "BulletBox", "xz", 0, "bottom"),
    ("Kitchen/Props/BulletsOnCounter2", "BulletBox", "xz", 0, "bottom"),
    ("Kitchen/Props/BulletsOnCounter3", "BulletBox", "xz", 0, "bottom"),
    ("Kitchen/Props/BreakerBox", "BreakerBox", "xyz", 0, "bottom"),
    ("LivingRoom/Props/Sofa", "Sofa", "xz", 180, "bottom"),
    ("LivingRoom/Props/BatteriesOnSofa", "BatteryPack", "", 0, "bottom"),
    ("LivingRoom/Props/JammedDoor", "Door", "yz", 90, "bottom"),
    ("Bedroom/Props/Bed", "Bed", "xz", 180, "bottom"),
    ("Bedroom/Props/Nightstand", "Cabinet", "xyz", 180, "bottom"),
    ("Bedroom/Props/Dresser", "Cabinet", "xyz", -90, "bottom"),
    ("Bedroom/Props/DresserKey", "Key", "", 0, "bottom"),
    ("Bedroom/Props/DresserDrawer/BandageInDrawer", "Bandage", "", 0, "bottom"),
    ("Bedroom/Props/DresserDrawer/BulletsInDrawer", "BulletBox", "xz", 0, "bottom"),
    ("Bedroom/Props/NightstandCandle", "Candle", "", 0, "bottom"),
    ("Bedroom/Props/MonsterKey", "Key", "", 0, "bottom"),
    ("Bedroom/Props/Chair", "Chair", "", 0, "bottom"),
    ("Bedroom/Props/DresserDrawer/CodeNote", "Note", "xz", 0, "bottom"),
    ("Bedroom/Props/LanternOnFloor", "Lantern", "", 0, "bottom"),
    ("Hall/Props/CupboardDoor", "CupboardDoor", "xyz", 0, "bottom"),
    ("Kitchen/Props/GateLever/Base", "LeverBase", "xyz", -90, "bottom"),
    # The gate lever swings about z, so its hub turns to lie along z.
    ("Kitchen/Props/GateLever/Handle", "LeverHandle", "xyz", 90, "bottom"),
    ("Kitchen/Props/BreakerLever/Handle", "LeverHandle", "xyz", 0, "bottom"),
    ("LivingRoom/Props/Valve/Wheel", "ValveWheel", "xz", 0, "middle"),
    ("LivingRoom/Props/Cart", "Cart", "xyz", 0, "bottom"),
    ("LivingRoom/Props/Backpack", "Backpack", "xyz", 0, "bottom"),
    ("LivingRoom/Props/Revolver", "Revolver", "", 0, "bottom"),
    ("Yard/YardGate", "IronGate", "xyz", 0, "bottom"),
    ("Yard/PorchPostWest", "PorchPost", "xyz", 0, "bottom"),
    ("Yard/PorchPostEast", "PorchPost", "xyz", 0, "bottom"),
]
for _room in ("Hall", "Kitchen", "LivingRoom", "Bedroom"):
    PLACEMENTS.append((f"{_room}/Props/LampShade", "CeilingLamp", "", 0, "top"))
# The keypad's keys keep their own colours (brass for delete and confirm).
for _key in [f"Key{_n}" for _n in range(10)] + ["KeyDelete", "KeyConfirm"]:
    PLACEMENTS.append((f"Hall/Props/FrontDoorKeypad/{_key}", "KeypadKey", "xyz", 0, "bottom", "own"))
# The yard's trees stand at their real girth, stretched to the shape's height only; their
# branches reach out past the trunk, so the trunk (the model's origin), not the middle of
# the box, stands where the shape stood.
for _i in range(6):
    PLACEMENTS.append((f"Yard/Tree{_i}", "Tree", "y", 0, "trunk"))

# Shapes that stay shapes but must not show the renderer's bare grey: (path below House,
# material).
SHAPE_MATERIALS = [("Hall/Props/LowBeam", "DarkWood")]

# Long runs of fence: a two-metre section repeated along the shape, each copy stretched a
# little so they meet its ends. (path below House, model).
FENCES = [(f"Yard/Fence{_n}", "Fence") for _n in ("West", "East", "SouthA", "SouthB", "NorthWest")]

# Half the size of each primitive shape along x, y, z.
HALF = {"Cube": (0.5, 0.5, 0.5), "Sphere": (0.5, 0.5, 0.5), "Cylinder": (0.5, 1.0, 0.5), "Capsule": (0.5, 1.0, 0.5)}


def turn_bounds(lo, hi, yaw):
    """The box (lo, hi) turned by `yaw` degrees (a multiple of 90) about the up axis, with
    +Z going to +X at 90 as the level's rotations do."""
    corners = [(x, z) for x in (lo[0], hi[0]) for z in (lo[2], hi[2])]
    r = math.radians(yaw)
    c, s = round(math.cos(r)), round(math.sin(r))
    pts = [(x * c + z * s, -x * s + z * c) for x, z in corners]
    return ([min(p[0] for p in pts), lo[1], min(p[1] for p in pts)],
            [max(p[0] for p in pts), hi[1], max(p[1] for p in pts)])


# A renderer naming several materials draws its model surface by surface, a draw each,
# and on the phone-class renderer a draw costs about a millisecond whatever its size. So
# the things placed about the house and the yard name only their first material (the whole
# model in it), but for the few named here; the things in hand and the monsters, one at a
# time on screen, show all their surfaces.
DRAWN_BY_SURFACE = set()


def own_materials(shape, info):
    """The model's slots with the first one taken from the shape's own renderer."""
    mats = list(info["materials"])
    drawn = next((c for c in shape.get("children", []) if c.get("name") == "Model"), None)  # dressed before
    renderer = fields_of(shape, "MeshRenderer") or fields_of(drawn, "MeshRenderer") or {}
    if renderer.get("materials"):
        mats[0] = renderer["materials"][0]
    return mats


def model_child(shape, model, info, fit, yaw, align, materials=None, span=None, name="Model"):
    """A child object drawing `model` in the place of the object's own primitive shape.
    `span` (axis, centre, half) draws it in a slice of the shape's box along that axis (the
    shape's own units), for models repeated along a long shape."""
    scale = shape.get("transform", {}).get("scale", [1, 1, 1])
    mesh = components(shape, "MeshFilter")[0]["fields"].get("mesh", "Cube") if components(shape, "MeshFilter") else None
    half = list(HALF.get(mesh, (0.5, 0.5, 0.5)) if mesh else (0, 0, 0))
    centre = [0.0, 0.0, 0.0]
    if span:
        axis, centre[span[0]], half[span[0]] = span
    lo, hi = turn_bounds(info["min"], info["max"], yaw)
    k, pos = [], []
    for a, axis in enumerate("xyz"):
        size = max(hi[a] - lo[a], 1e-6)
        ka = (2 * half[a] / size) if axis in fit and mesh else 1.0 / scale[a]
        k.append(ka)
        if axis == "y" and align in ("bottom", "trunk"):
            pos.append(-half[a] - ka * lo[a])
        elif axis == "y" and align == "top":
            pos.append(half[a] - ka * hi[a])
        elif align == "trunk":
            pos.append(0.0)
        else:
            pos.append(centre[a] - ka * (lo[a] + hi[a]) / 2)
    # The scale is the model's own (before its turn): a quarter turn swaps x and z.
    if round(yaw / 90) % 2:
        k[0], k[2] = k[2], k[0]
    materials = materials or info["materials"]
    if model not in DRAWN_BY_SURFACE:
        materials = materials[:1]
    child = {"name": name, "transform": {"position": [round(v, 5) for v in pos], "scale": [round(v, 5) for v in k]},
             "components": [{"type": "MeshFilter", "fields": {"mesh": model}},
                            {"type": "MeshRenderer", "fields": {"materials": materials}}]}
    if yaw:
        child["transform"]["rotation"] = [0, yaw, 0]
    if model == "CeilingLamp":
        # The lamp's light sits inside the shade; a shade that cast shadows would put the
        # room's walls and ceiling in the dark.
        child["components"][1]["fields"]["castShadows"] = False
    if "layer" in shape:
        child["layer"] = shape["layer"]
    return child


def fence_children(shape, info):
    """Copies of the fence section along the shape's longer side (x or z)."""
    scale = shape.get("transform", {}).get("scale", [1, 1, 1])
    along = 0 if scale[0] >= scale[2] else 2
    count = max(1, round(scale[along] / (info["max"][0] - info["min"][0])))
    yaw = 0 if along == 0 else 90
    return [model_child(shape, "Fence", info, "xyz", yaw, "bottom", span=(along, -0.5 + (i + 0.5) / count, 0.5 / count),
                        name="Model" if i == 0 else f"Model{i + 1}")
            for i in range(count)]


def is_model_child(obj):
    name = obj.get("name", "")
    return name == "Model" or (name.startswith("Model") and name[5:].isdigit())


def hide_own_shape(obj):
    """The shape stops drawing: its renderer goes (not just switched off, as the game looks
    for the first renderer below an object to tell whether it is on screen). Its mesh
    stays, with the collider sized from it."""
    obj["components"] = [c for c in obj.get("components", []) if c.get("type") != "MeshRenderer"]


def put_model(obj, model, info, fit, yaw, align, materials=None):
    put_children(obj, [model_child(obj, model, info, fit, yaw, align, materials)])
    if model == "Chair":  # the chair's seat, back and legs are shapes of their own
        for part in obj["children"][1:]:
            hide_own_shape(part)


def put_children(obj, models):
    before = {c.get("name"): c for c in obj.get("children", []) if is_model_child(c)}
    obj["children"] = [keep_extras(m, before.get(m["name"])) for m in models] + \
        [c for c in obj.get("children", []) if not is_model_child(c)]
    hide_own_shape(obj)


def keep_extras(model, old):
    """The model child made again, keeping what others gave the one before it (a clip that
    shakes the door, a tag, children of its own)."""
    if not old:
        return model
    drawn = {c["type"]: c for c in model["components"]}
    merged = dict(old)
    merged["transform"] = model["transform"]
    merged["components"] = [drawn.get(c.get("type"), c) for c in old.get("components", [])]
    # Only what the old child lacks is added: a second run must not stack a second skin or clip.
    merged["components"] += [c for c in model["components"] if c["type"] not in
                             {o.get("type") for o in old.get("components", [])}]
    for key in ("layer",):
        if key in model:
            merged[key] = model[key]
    return merged


def door_frames(house, models):
    """A frame round every hinged door and every door leaf set against a wall."""
    info = models["doors.glb#DoorFrame"]
    for room in house.get("children", []):
        props = find(room, "Props")
        if not props:
            continue
        kept = [c for c in props.get("children", []) if not c.get("name", "").endswith("DoorFrame")]
        frames = []
        for o in kept:
            name = o.get("name", "")
            t = o.get("transform", {})
            if name.endswith("DoorHinge"):
                leaf = next((c for c in o.get("children", []) if c.get("name", "").endswith("Door")), None)
                if not leaf:
                    continue
                yaw = t.get("rotation", [0, 0, 0])[1]
                lp = leaf.get("transform", {}).get("position", [0, 0, 0])
                r = math.radians(yaw)
                hx, hy, hz = t.get("position", [0, 0, 0])
                pos = [hx + lp[0] * math.cos(r) + lp[2] * math.sin(r), hy, hz - lp[0] * math.sin(r) + lp[2] * math.cos(r)]
                width = leaf.get("transform", {}).get("scale", [1.18, 2.2, 0.08])[0]
            elif name == "JammedDoor":
                px, py, pz = t.get("position", [0, 0, 0])
                sx, sy, sz = t.get("scale", [1, 1, 1])
                pos, yaw, width = [px - 0.03 if px < 0 else px + 0.03, py - sy / 2, pz], 90, sz
            else:
                continue
            frames.append({"name": name.replace("Hinge", "") + "Frame",
                           "transform": {"position": [round(v, 4) for v in pos], "rotation": [0, yaw, 0],
                                         "scale": [round((width + 0.02) / 1.2, 4), 1, 1]},
                           "components": [{"type": "MeshFilter", "fields": {"mesh": "DoorFrame"}},
                                          {"type": "MeshRenderer", "fields": {"materials": info["materials"]}}]})
        # A frame made before keeps its place among the room's things; new ones go last.
        made = {f["name"]: f for f in frames}
        children = [made.pop(c["name"], c) if c.get("name", "").endswith("DoorFrame") else c
                    for c in props.get("children", []) if not c.get("name", "").endswith("DoorFrame")
                    or c.get("name") in made]
        props["children"] = children + list(made.values())


def bookshelf(house, models):
    room = find(house, "LivingRoom/Props")
    if not room:
        return
    shelf = {
        "name": "Bookshelf", "transform": {"position": [-0.6, 0, 2.74], "rotation": [0, 180, 0]},
        "components": [{"type": "MeshFilter", "fields": {"mesh": "Shelves"}},
                       {"type": "MeshRenderer", "fields": {"materials": models["furniture.glb#Shelves"]["materials"][:1]}},
                       {"type": "BoxCollider", "fields": {"center": [0, 0.9, 0], "size": [0.9, 1.8, 0.32]}}]}
    at = next((i for i, c in enumerate(room.get("children", [])) if c.get("name") == "Bookshelf"), None)
    if at is None:
        room.setdefault("children", []).append(shelf)
    else:
        room["children"][at] = shelf


def scare_figure(house):
    """The shape that charges at the player from the bedroom's far corner is the monster running."""
    obj = find(house, "Bedroom/Props/ScareFigure")
    if obj is None:
        return
    sx, sy, sz = obj.get("transform", {}).get("scale", [1, 1, 1])
    mesh, renderer, skin = monster_look(0)
    run = {"type": "Animation", "fields": {"clips": ["monster_rig_run"], "clip": "run", "wrapMode": "Loop"}}
    # A quarter turn inside a stretched box: the model's x lies along the box's z.
    model = {"name": "Model", "transform": {"position": [0, -0.5, 0], "rotation": [0, -90, 0],
                                            "scale": [round(1 / sz, 5), round(1 / sy, 5), round(1 / sx, 5)]},
             "components": [mesh, renderer, skin, run]}
    put_children(obj, [model])


# The keypad's keys and the cell of content/textures/keypad_keys.png that shows each sign
# (tools/textures/make_keypad.py draws them in this order, four across, three down).
KEYPAD_CELLS = ["1", "2", "3", "C", "4", "5", "6", "0", "7", "8", "9", "OK"]
KEYPAD_LABELS = {f"Key{n}": str(n) for n in range(10)} | {"KeyDelete": "C", "KeyConfirm": "OK"}


def keypad_faces(house):
    """Each key's model in a material of its own showing its sign: steel, the delete and
    confirm keys brass."""
    keypad = find(house, "Hall/Props/FrontDoorKeypad")
    for key, label in KEYPAD_LABELS.items():
        model = find(keypad, f"{key}/Model") if keypad else None
        if (f := fields_of(model, "MeshRenderer")) is None:
            continue
        at = KEYPAD_CELLS.index(label)
        brass = label in ("C", "OK")
        f["materials"] = [{"name": f"KeypadKey {label}", "shader": "Standard",
                           "colors": {"_Color": [1.0, 0.82, 0.5, 1] if brass else [1, 1, 1, 1],
                                      "_EmissionColor": [0, 0, 0, 1]},
                           "floats": {"_Roughness": 0.45, "_Metallic": 0.6},
                           "textures": {"_MainTex": "keypad_keys"},
                           "textureScales": {"_MainTex": [0.25, round(1 / 3, 5)]},
                           "textureOffsets": {"_MainTex": [(at % 4) / 4, round((at // 4) / 3, 5)]}}]


def dress_models(doc, models):
    by_name = {key.split("#")[1]: v for key, v in models.items() if not key.startswith("monster")}
    house = next((o for o in doc.get("objects", []) if o.get("name") == "House"), None)
    if not house:
        return
    for path, model, fit, yaw, align, *how in PLACEMENTS:
        obj = find(house, path)
        if obj is not None:
            info = by_name[model]
            put_model(obj, model, info, fit, yaw, align, own_materials(obj, info) if how == ["own"] else None)
        else:
            print(f"no {path}: left as it is", file=sys.stderr)
    for path, model in FENCES:
        obj = find(house, path)
        if obj is not None:
            put_children(obj, fence_children(obj, by_name[model]))
    door_frames(house, models)
    bookshelf(house, models)
    scare_figure(house)
    keypad_faces(house)
    for path, material in SHAPE_MATERIALS:
        if (f := fields_of(find(house, path), "MeshRenderer")) is not None and not f.get("materials"):
            f["materials"] = [material]


# ---- the monsters -------------------------------------------------------------------------

# The primitive rig's clips and the model's that take their place in the monster's states.
MONSTER_CLIPS = {"monster_idle": "monster_rig_idle", "monster_walk": "monster_rig_walk",
                 "monster_run": "monster_rig_run", "monster_swing": "monster_rig_attack",
                 "monster_look": "monster_rig_look"}


def monster_look(index):
    return [{"type": "MeshFilter", "fields": {"mesh": f"Monster{index}"}},
            {"type": "MeshRenderer", "fields": {"materials": [f"Monster{index}Skin", f"Monster{index}Eyes"]}},
            {"type": "SkinnedMeshRenderer"}]


def dress_monster_template(doc, models=None):
    """The shared monster draws the skinned model (the first build; each placement names
    its own) instead of its capsule and boxes, whose hit boxes stay."""
    root = doc["object"]
    drawn = ("MeshFilter", "MeshRenderer", "SkinnedMeshRenderer")
    root["components"] = [c for c in root.get("components", []) if c.get("type") not in drawn] + monster_look(0)
    for o in each(root):
        if o is not root and components(o, "MeshFilter") and not components(o, "ItemID"):
            o["components"] = [c for c in o["components"] if c.get("type") not in ("MeshFilter", "MeshRenderer")]
    for c in components(root, "Animator"):
        for state in c.get("fields", {}).get("controller", {}).get("states", []):
            if isinstance(state.get("clip"), str) and state["clip"] in MONSTER_CLIPS:
                state["clip"] = MONSTER_CLIPS[state["clip"]]
    # The death pose: the monster's HurtReaction plays it on the killing hit.
    death = {"type": "Animation", "fields": {"clips": ["monster_rig_death"], "playAutomatically": False}}
    root["components"] = [c for c in root["components"] if c.get("type") != "Animation"] + [death]
    # The box of rounds it leaves behind.
    rounds = find(root, "Remains/Rounds")
    if rounds is not None and models:
        put_model(rounds, "BulletBox", models["props.glb#BulletBox"], "xz", 0, "bottom")


def dress_monster_placements(doc):
    """Monsters/MonsterN (the menu's choice N) wears build N."""
    group = next((o for o in doc.get("objects", []) if o.get("name") == "Monsters"), None)
    for o in (group or {}).get("children", []):
        name = o.get("name", "")
        if not name.startswith("Monster") or not name[7:].isdigit() or "template" not in o:
            continue
        index = int(name[7:]) % 4
        mesh, renderer, _ = monster_look(index)
        ours = [{"target": ".", "component": "MeshFilter", "fields": mesh["fields"]},
                {"target": ".", "component": "MeshRenderer", "fields": renderer["fields"]}]
        # Ours are put back where they were, so the others' overrides keep their order.
        mine = {ov["component"]: ov for ov in ours} if index else {}
        placed = []
        for ov in o.get("overrides", []):
            if ov.get("target") == "." and ov.get("component") in ("MeshFilter", "MeshRenderer"):
                if ov["component"] in mine:
                    placed.append(mine.pop(ov["component"]))
            else:
                placed.append(ov)
        o["overrides"] = placed + list(mine.values())
        if not o["overrides"]:
            o.pop("overrides")


def dress_written_by_hand(path, edits):
    """Levels kept formatted by hand get line-by-line edits, so their layout stays: each
    edit is (a line's marker, text to find on it, its replacement), skipped once done."""
    lines = path.read_text().split("\n")
    for i in range(len(lines)):
        for marker, old, new in edits:
            if marker in lines[i] and new not in lines[i] and old in lines[i]:
                lines[i] = lines[i].replace(old, new, 1)
    path.write_text("\n".join(lines))


def monster_line_edits():
    edits = []
    for index in range(1, 4):
        mesh, renderer, _ = monster_look(index)
        extra = json.dumps([{"target": ".", "component": "MeshFilter", "fields": mesh["fields"]},
                            {"target": ".", "component": "MeshRenderer", "fields": renderer["fields"]}])[1:-1]
        edits.append((f'"name": "Monster{index}", "template": "shared/monster.json"', "}]}", "}, " + extra + "]}"))
    return edits


# The yard level's props that models take over: (name below Yard/Props, model, fit, yaw,
# align), the fences repeated along their length as in the house's yard.
YARD_PLACEMENTS = [("Woodpile", "Woodpile", "xyz", 0, "bottom"), ("Cart", "HandCart", "xyz", 0, "bottom"),
                   ("Crate", "Crate", "xyz", 0, "bottom"), ("GatePostWest", "GatePost", "xyz", 0, "bottom"),
                   ("GatePostEast", "GatePost", "xyz", 0, "bottom")]
YARD_PLACEMENTS += [(f"Tree{i}", "Tree", "y", 0, "trunk") for i in range(3)]
YARD_FENCES = ["FenceWest", "FenceEast", "FenceNorthA", "FenceNorthB"]


def dress_yard_models(path, models):
    """The yard is formatted by hand, one component a line: each dressed object loses its
    renderer's line and its components' closing line gains the models as children."""
    by_name = {key.split("#")[1]: v for key, v in models.items() if not key.startswith("monster")}
    text = path.read_text()
    doc = json.loads(text)
    yard = next((o for o in doc.get("objects", []) if o.get("name") == "Yard"), None)
    props = find(yard, "Props") if yard else None
    if props is None:
        return
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if '{"name": "Props"' in line), 0)
    wanted = {name: [model_child(find(props, name), model, by_name[model], fit, yaw, align)]
              for name, model, fit, yaw, align in YARD_PLACEMENTS if find(props, name)}
    wanted.update({name: fence_children(find(props, name), by_name["Fence"]) for name in YARD_FENCES if find(props, name)})
    for name, children in wanted.items():
        first = next((i for i in range(start, len(lines)) if f'{{"name": "{name}", "transform"' in lines[i]), None)
        if first is None:
            print(f"no Yard/Props/{name} line: left as it is", file=sys.stderr)
            continue
        end = next(i for i in range(first + 1, len(lines)) if lines[i].lstrip().startswith("]"))
        indent = lines[end][:len(lines[end]) - len(lines[end].lstrip())]
        comma = "," if lines[end].rstrip().endswith(",") else ""
        lines[end] = f'{indent}], "children": {json.dumps(children, ensure_ascii=False)}}}{comma}'
        drawn = [i for i in range(first + 1, end) if '"type": "MeshRenderer"' in lines[i]]
        for i in reversed(drawn):
            del lines[i]
    path.write_text("\n".join(lines))


# The yard's one "Floor" is its ground.
YARD_EDITS = [('{"type": "MeshRenderer", "fields": {"materials": ["Floor"]}}', '["Floor"]', '["YardEarth"]')]

LOADING_EDITS = [('"type": "SceneLoader"', '{"SceneName": "house"}', '{"LevelWallpaper": "LoadingHouse", "SceneName": "house"}'),
                 ('"type": "SceneLoader"', '{"SceneName": "yard"}', '{"LevelWallpaper": "LoadingYard", "SceneName": "yard"}')]


# ---- the HUD and the player ----------------------------------------------------------------

# Sprite name -> picture under content/hud.
SPRITES = {
    "Crosshair": "crosshair", "ReticleUse": "reticle_use", "ReticleGrab": "reticle_grab",
    "ReticleExamine": "reticle_examine", "ReticleLocked": "reticle_locked", "ItemMarker": "marker",
    "Warning": "warning",
    "KeyCap": "key_cap", "KeyCapWide": "key_cap_wide",
    # The prompts look mouse buttons up by the key's own name.
    "Mouse0": "mouse0", "Mouse1": "mouse1", "Mouse2": "mouse2",
    "LoadingHouse": "loading_house", "LoadingYard": "loading_yard", "LoadingGeneric": "loading_generic",
}
BATTERY_STEPS = [0] + list(range(5, 101, 5))
SPRITES.update({f"Battery{p}": f"battery_{p}" for p in BATTERY_STEPS})
ICONS = ["Key", "Flashlight", "Candle", "Lantern", "Battery", "BatteryPack", "Revolver", "BulletBox", "Bandage",
         "Note", "Vase", "Medkit"]
SPRITES.update({f"Icon{n}": f"icon_{n.lower()}" for n in ICONS})

# An inventory record's icon, by a word of its title (first match wins).
ITEM_ICONS = [("key", "IconKey"), ("batter", "IconBatteryPack"), ("bullet", "IconBulletBox"),
              ("round", "IconBulletBox"), ("bandage", "IconBandage"), ("medkit", "IconMedkit"),
              ("first aid", "IconMedkit"), ("flashlight", "IconFlashlight"), ("candle", "IconCandle"),
              ("lantern", "IconLantern"), ("revolver", "IconRevolver"), ("note", "IconNote"),
              ("letter", "IconNote"), ("vase", "IconVase")]


def find(obj, path):
    """The descendant at `path` ("A/B/C") below obj, or None."""
    for part in path.split("/"):
        obj = next((c for c in obj.get("children", []) if c.get("name") == part), None)
        if obj is None:
            return None
    return obj


def fields_of(obj, type_name):
    comps = components(obj, type_name) if obj else []
    return comps[0].setdefault("fields", {}) if comps else None


def each(obj):
    yield obj
    for c in obj.get("children", []):
        yield from each(c)


def dress_hud(doc):
    root = doc["object"]
    if (f := fields_of(find(root, "InGameHUD/Crosshair"), "Image")) is not None:
        f["sprite"] = "Crosshair"
    if (f := fields_of(find(root, "InGameHUD/BatterySprites"), "Image")) is not None:
        f["sprite"] = "Battery100"
        rect = fields_of(find(root, "InGameHUD/BatterySprites"), "RectTransform")
        rect["sizeDelta"] = [96, 48]  # the gauge's pictures are twice as wide as high
    # A picked-up row keeps the template's icon, so the template carries the item marker.
    if (f := fields_of(find(root, "InGameHUD/NotificationPanel/NotificationRow/Icon"), "Image")) is not None:
        f["sprite"] = "ItemMarker"
    for o in each(root):
        if o.get("name") == "Key" and (f := fields_of(o, "Image")) is not None and f.get("type") == "Sliced":
            f["sprite"] = "KeyCap"


def dress_game_manager(doc):
    for o in doc.get("templates", []) + [doc["object"]]:
        for c in o.get("components", []):
            if c["type"] not in ("Dravik_GameManager", "InventoryDatabase"):
                continue
            f = c.setdefault("fields", {})
            if c["type"] == "Dravik_GameManager":
                f["DefaultSprite"] = "KeyCap"
                f["WarningSprite"] = "Warning"
            elif c["type"] == "InventoryDatabase":
                for item in f.get("ItemDatabase", []):
                    title = item.get("Title", "").lower()
                    icon = next((i for word, i in ITEM_ICONS if word in title), None)
                    if icon:
                        item["ItemSprite"] = icon
        if o.get("name") == "InventoryIcon" and (f := fields_of(o, "Image")) is not None:
            f["color"] = [1, 1, 1, 1]  # the icons carry their own colours
        if o.get("name") == "FloatingIcon" and (f := fields_of(o, "Image")) is not None:
            f["sprite"] = "ItemMarker"
            f["color"] = [1, 1, 1, 0.85]
            fields_of(o, "RectTransform")["sizeDelta"] = [18, 18]


def held_flashlight(doc, models):
    """The torch in the player's hand: the model, lens forward, where the cylinder was."""
    info = models["props.glb#Flashlight"]
    for o in each(doc["object"]):
        if o.get("name") != "FlashlightModel":
            continue
        body = find(o, "Body")
        if body is None:
            continue
        hide_own_shape(body)
        lo, hi = turn_bounds(info["min"], info["max"], 90)
        model = {"name": "Model", "transform": {
            "position": [round(-(lo[0] + hi[0]) / 2, 4), round(-(lo[1] + hi[1]) / 2, 4), round(-(lo[2] + hi[2]) / 2, 4)],
            "rotation": [0, 90, 0]},
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Flashlight"}},
                           {"type": "MeshRenderer", "fields": {"materials": info["materials"], "castShadows": False}}]}
        if "layer" in body:
            model["layer"] = body["layer"]
        o["children"] = [model] + [c for c in o.get("children", []) if c.get("name") != "Model"]


def held_model(name, mesh, materials, position, scale=None, rotation=None):
    """A model drawn in the hand: on the arms camera's layer, casting no shadow (the hand's
    things would throw the torch's and the candle's light back in the eye)."""
    t = {"position": [round(v, 5) for v in position]}
    if scale:
        t["scale"] = [round(v, 5) for v in scale]
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "layer": "Player", "transform": t,
            "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                           {"type": "MeshRenderer", "fields": {"materials": materials, "castShadows": False}}]}


def replace_model(obj, model, name="Model"):
    obj["children"] = [model] + [c for c in obj.get("children", []) if c.get("name") != name]


# The candle in hand: the wax's foot, below the hand's point, and how far the flame stands
# above the wax (in the wax's own height, as the burning shortens the shape).
CANDLE_FOOT = 0.04
WICK = 0.012


def held_candle(doc, models):
    """The wax burns down from the top: the shape the burn shortens stands on its foot, the
    wax model grows with it and the flame's point rides its top; the holder stays whole."""
    wax = models["props.glb#CandleWax"]
    holder = models["props.glb#CandleHolder"]
    for o in each(doc["object"]):
        body = find(o, "Body") if o.get("name") == "CandleModel" else None
        if body is None:
            continue
        t = body.setdefault("transform", {})
        t["position"] = [0, CANDLE_FOOT, 0]
        sx, sy, sz = t.get("scale", [0.04, 0.12, 0.04])
        hide_own_shape(body)
        materials = ["WaxLit" if m == "Wax" else m for m in wax["materials"]]
        replace_model(body, held_model("Model", "CandleWax", materials, [0, 0, 0], [1 / sx, 1 / sy, 1 / sz]))
        tip = find(body, "Tip")
        if tip is not None:
            tip.setdefault("transform", {})["position"] = [0, round((wax["max"][1] + WICK) / sy, 4), 0]
        # The wax stands in the holder's cup, 3 cm above its foot.
        replace_model(o, held_model("Holder", "CandleHolder", holder["materials"], [0, CANDLE_FOOT - 0.03, 0]),
                      "Holder")


# The lantern in hand a little smaller than life and raised, so its glowing glass shows
# above the screen's lower edge rather than just its cap.
LANTERN_SCALE = 0.7
LANTERN_LIFT = 0.06


def held_lantern(doc, models):
    """The lantern hangs where its primitive parts stood, its chimney lit."""
    info = models["props.glb#Lantern"]
    materials = ["LanternGlass" if m == "Glass" else m for m in info["materials"]]
    for o in each(doc["object"]):
        if o.get("name") != "LanternModel":
            continue
        for part in ("Base", "Glass", "Cap"):
            if (shape := find(o, part)) is not None:
                hide_own_shape(shape)
        k = LANTERN_SCALE
        replace_model(o, held_model("Model", "Lantern", materials, [0, LANTERN_LIFT, 0], [k, k, k]))


# The revolver in hand a quarter larger than life, so it reads at arm's length.
REVOLVER_SCALE = 1.25


def held_revolver(doc, models):
    """The revolver on the pivot its clips turn: the bore where the old barrel was, the
    muzzle just behind the flash."""
    info = models["props.glb#RevolverHeld"]
    for o in each(doc["object"]):
        pivot = find(o, "Pivot") if o.get("name") == "RevolverModel" else None
        if pivot is None:
            continue
        for part in ("Frame", "Barrel", "Drum", "Grip"):
            if (shape := find(pivot, part)) is not None:
                hide_own_shape(shape)
        k = REVOLVER_SCALE
        replace_model(pivot, held_model("Model", "RevolverHeld", info["materials"], [0, 0.018, 0.03], [k, k, k]))


# A faint light over the shoulder that lights only what is in hand (the layer "Player",
# which the arms camera alone draws): in the dark house the torch and the revolver would
# otherwise be black shapes, and the player must see what they hold. The walls stay dark.
HAND_LIGHT = {"type": "Point", "color": [0.85, 0.88, 1.0, 1], "intensity": 0.8, "range": 1.6,
              "cullingMask": 1 << 10}


def hand_light(doc):
    for o in each(doc["object"]):
        if o.get("name") != "ArmsCamera":
            continue
        light = {"name": "HandLight", "transform": {"position": [-0.35, 0.45, 0.05]},
                 "components": [{"type": "Light", "fields": dict(HAND_LIGHT)}]}
        o["children"] = [c for c in o.get("children", []) if c.get("name") != "HandLight"] + [light]


def dress_player(doc):
    for o in each(doc["object"]):
        for c in o.get("components", []):
            if c["type"] not in ("FlashlightScript", "CameraBloodEffect", "InteractManager", "CandleItem",
                                 "HealthManager"):
                continue
            f = c.setdefault("fields", {})
            if c["type"] == "FlashlightScript":
                f["BatterySprites"] = {("Battery_0_red" if p == 0 else f"Battery_{p}"): f"Battery{p}"
                                       for p in BATTERY_STEPS}
                f["ClickSound"] = "flashlight_click"
                f["ReloadBatteriesSound"] = "battery_reload"
            elif c["type"] == "CandleItem":
                f["BlowOut"] = "candle_blowout"
            elif c["type"] == "HealthManager":
                f["AudioDamage"] = "player_hurt"
            elif c["type"] == "CameraBloodEffect":
                f["bloodTexture"] = "blood"
                f["bloodNormalMap"] = "blood_normal"
            elif c["type"] == "InteractManager":
                f["defaultCrosshair"] = "Crosshair"
                f["interactCrosshair"] = "ReticleUse"
                f["crosshairSize"] = 8
                f["interactSize"] = 30


def dress_reticles(doc):
    """Things to pick up show a grabbing hand instead of the crosshair."""
    for top in doc.get("objects", []):
        for o in each(top):
            for c in o.get("components", []):
                if c["type"] == "CrosshairReticle":
                    f = c.setdefault("fields", {})
                    if f.get("interactSprite", "ReticleGrab") == "ReticleGrab":
                        f["interactSprite"] = "ReticleGrab"
                        f["size"] = 30  # the hand needs room to read


def rewrite(path, change):
    doc = json.loads(path.read_text())
    change(doc)
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def register(made, with_models):
    path = CONTENT / "assets.json"
    assets = json.loads(path.read_text())
    textures = assets.setdefault("Texture", {})
    for t in TEXTURE_NAMES:
        for m in ("albedo", "normal", "rough"):
            textures[f"{t}_{m}"] = f"textures/{t}_{m}.png"
    textures["keypad_keys"] = "textures/keypad_keys.png"
    textures["blood"] = "hud/blood.png"
    textures["blood_normal"] = "hud/blood_normal.png"
    sprites = assets.setdefault("Sprite", {})
    for name, file in SPRITES.items():
        sprites[name] = f"hud/{file}.png"
    mats = assets.setdefault("Material", {})
    for name, file_name, *_ in PROP_MATERIALS:
        mats[name] = "materials/" + file_name
    for name, *_ in PLAIN_MATERIALS:
        mats[name] = "materials/" + file_name_of(name)
    if with_models:
        meshes = assets.setdefault("Mesh", {})
        for key in json.loads(MODELS_INFO.read_text()):
            file, name = key.split("#")
            if file.startswith("monster"):
                meshes[f"Monster{file[7]}"] = f"models/{file}"
            else:
                meshes[name] = f"models/{key}"
        clips = assets.setdefault("AnimationClip", {})
        for clip in sorted((CONTENT / "models").glob("monster*_*.json")):
            clips[clip.stem] = f"models/{clip.name}"
    for name, file in sorted(made.items()):
        mats[name] = file
    path.write_text(json.dumps(assets, indent=2, ensure_ascii=False) + "\n")


def main():
    levels = [Path(a) for a in sys.argv[1:] if not a.startswith("--")] or [CONTENT / "levels" / "house.json"]
    with_models = "--models" in sys.argv
    for name, file_name, tex, tint, rough, metallic, repeats in PROP_MATERIALS:
        write_material(material_record(name, tex, tint, rough, metallic, repeats), file_name)
    for name, colour, rough, metallic, emission in PLAIN_MATERIALS:
        write_material(plain_material(name, colour, rough, metallic, emission), file_name_of(name))
    models = json.loads(MODELS_INFO.read_text())
    assets = json.loads((CONTENT / "assets.json").read_text())
    owned = {n for n in assets.get("Material", {}) if n.split(" ")[0] in SURFACES and " " in n}
    made = {}
    for level in levels:
        doc = json.loads(level.read_text())
        for top in doc.get("objects", []):
            if top.get("name") != "House":
                continue
            for room in top.get("children", []):
                dress(room, room.get("name", ""), made, owned)
        dress_reticles(doc)
        if with_models:
            dress_models(doc, models)
            dress_monster_placements(doc)
        level.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    shared = CONTENT / "levels" / "shared"
    rewrite(shared / "hud.json", dress_hud)
    rewrite(shared / "game_manager.json", dress_game_manager)
    rewrite(shared / "player.json", dress_player)
    if with_models:
        rewrite(shared / "monster.json", lambda doc: dress_monster_template(doc, models))
        rewrite(shared / "player.json", lambda doc: held_flashlight(doc, models))
        rewrite(shared / "player.json", lambda doc: held_candle(doc, models))
        rewrite(shared / "player.json", lambda doc: held_lantern(doc, models))
        rewrite(shared / "player.json", lambda doc: held_revolver(doc, models))
        rewrite(shared / "player.json", hand_light)
        if (CONTENT / "levels" / "yard.json").exists():
            dress_written_by_hand(CONTENT / "levels" / "yard.json", monster_line_edits())
            dress_yard_models(CONTENT / "levels" / "yard.json", models)
    if (CONTENT / "levels" / "yard.json").exists():
        dress_written_by_hand(CONTENT / "levels" / "yard.json", YARD_EDITS)
    if (CONTENT / "levels" / "menu.json").exists():
        dress_written_by_hand(CONTENT / "levels" / "menu.json", LOADING_EDITS)
    register(made, with_models)
    for n in sorted(made):
        print(n)


if __name__ == "__main__":
    main()
