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
    tools/art/dress_levels.py [LEVEL.json ...]      (default: content/levels/house.json)
"""
import json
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
    ("Wall", "wall.json", "wallpaper", [1, 1, 1, 1], 1.0, 0.0, [1, 1]),
    ("Floor", "floor.json", "planks", [1, 1, 1, 1], 1.0, 0.0, [4, 4]),
    ("Upholstery", "upholstery.json", "fabric", [1, 1, 1, 1], 1.0, 0.0, [2, 2]),
    ("Plaster", "plaster.json", "plaster", [1, 1, 1, 1], 1.0, 0.0, [1, 1]),
]

TEXTURE_NAMES = ["wallpaper", "plaster", "planks", "tiles", "door", "darkwood", "metal", "fabric"]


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


def register(made):
    path = CONTENT / "assets.json"
    assets = json.loads(path.read_text())
    textures = assets.setdefault("Texture", {})
    for t in TEXTURE_NAMES:
        for m in ("albedo", "normal", "rough"):
            textures[f"{t}_{m}"] = f"textures/{t}_{m}.png"
    mats = assets.setdefault("Material", {})
    for name, file_name, *_ in PROP_MATERIALS:
        mats[name] = "materials/" + file_name
    for name, file in sorted(made.items()):
        mats[name] = file
    path.write_text(json.dumps(assets, indent=2, ensure_ascii=False) + "\n")


def main():
    levels = [Path(a) for a in sys.argv[1:]] or [CONTENT / "levels" / "house.json"]
    for name, file_name, tex, tint, rough, metallic, repeats in PROP_MATERIALS:
        write_material(material_record(name, tex, tint, rough, metallic, repeats), file_name)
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
        level.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    register(made)
    for n in sorted(made):
        print(n)


if __name__ == "__main__":
    main()
