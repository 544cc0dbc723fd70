#!/usr/bin/python3
"""Gives the house's sounds their volume groups and captions, in the level files themselves:

    tools/levels/sound_labels.py

Every sound belongs to a group (effects unless a row below says otherwise) and may carry a
caption, the line the HUD shows while captions are on. The rows name an object by its path
inside the file (a template file's paths start at its object's name), a component type, and
the fields to set; running it again changes nothing. Files that are kept formatted by the
JSON writer (indent 1) are rewritten whole; nothing else in them moves.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "content", "levels")

AMBIENCE = {"group": "Ambience"}


def door(opens, shuts, locked=None, unlocks=None):
    f = {"OpenCaption": opens, "CloseCaption": shuts}
    if locked:
        f["LockedCaption"] = locked
    if unlocks:
        f["UnlockCaption"] = unlocks
    return f


MONSTER_EVENTS = {"step": "Heavy footsteps", "step2": "Heavy footsteps", "swing": "Claws swish",
                  "growl": "A low growl", "scream": "A piercing scream"}

# (file, object path, component type, fields)
ROWS = [
    ("house.json", "House/Ambience", "AudioSource", AMBIENCE),
    ("house.json", "House/Yard/Ambience", "AudioSource", AMBIENCE),
    ("house.json", "House/Hall/Lamp", "AudioSource", AMBIENCE),
    ("house.json", "House/Kitchen/Lamp", "AudioSource", AMBIENCE),
    ("house.json", "House/LivingRoom/Lamp", "AudioSource", AMBIENCE),
    ("house.json", "House/Bedroom/Lamp", "AudioSource", AMBIENCE),
    ("house.json", "House/Hall/Props/LivingRoomDoorHinge/LivingRoomDoor", "DynamicObject",
     door("Door creaks open", "Door shuts", "Locked door rattles", "Lock clicks open")),
    ("house.json", "House/Hall/Props/CupboardDoor", "DynamicObject",
     door("Cupboard door creaks", "Cupboard door shuts")),
    ("house.json", "House/Hall/Props/FrontDoorHinge/FrontDoor", "DynamicObject",
     door("Front door creaks open", "Front door shuts", "Front door rattles", "Lock clicks open")),
    ("house.json", "House/LivingRoom/Props/JammedDoor", "DynamicObject", {"LockedCaption": "Jammed door rattles"}),
    ("house.json", "House/Hall/Props/FrontDoorKeypad", "Keypad",
     {"enterCodeCaption": "Keypad beeps", "accessGrantedCaption": "Keypad chimes",
      "accessDeniedCaption": "Keypad buzzes"}),
    ("house.json", "House/Bedroom/Props/BedroomDoorwayScare", "Jumpscare", {"SoundCaption": "A shriek"}),
    ("shared/monster.json", "Monster", "AnimationSoundEvents", {"soundGroup": "Monster"}),
    ("shared/monster.json", "Monster", "NPCHealth", {"soundGroup": "Monster", "HtCaption": "A pained howl"}),
    ("shared/monster.json", "Monster/Breath", "AudioSource", {"group": "Monster", "caption": "Ragged breathing"}),
    ("shared/monster.json", "Monster/Remains", "AudioSource", {"group": "Monster", "caption": "A dying howl"}),
    ("shared/game_manager.json", "GAMEMANAGER", "Inventory", {"soundGroup": "Interface"}),
]


def find(roots, path):
    names = path.split("/")
    found = None
    for name in names:
        found = next((o for o in roots if o.get("name") == name), None)
        if found is None:
            raise SystemExit("no object '%s' (looking for %s)" % (name, path))
        roots = found.get("children", [])
    return found


def component(obj, kind, path):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    raise SystemExit("%s has no %s" % (path, kind))


def main():
    docs = {}
    for file, path, kind, fields in ROWS:
        if file not in docs:
            with open(os.path.join(LEVELS, file), encoding="utf-8") as f:
                docs[file] = json.load(f)
        doc = docs[file]
        roots = doc["objects"] if "objects" in doc else [doc["object"]]
        c = component(find(roots, path), kind, path)
        c.setdefault("fields", {}).update(fields)
        if kind == "AnimationSoundEvents":
            for e in c["fields"].get("SoundEvents", []):
                if e.get("eventName") in MONSTER_EVENTS:
                    e["caption"] = MONSTER_EVENTS[e["eventName"]]
    for file, doc in docs.items():
        with open(os.path.join(LEVELS, file), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.join("content/levels", file))


if __name__ == "__main__":
    main()
