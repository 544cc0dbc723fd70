#!/usr/bin/python3
"""Collects every text the player reads, from the levels under content/ and from the code,
and checks a language table against them:

    tools/languages/collect_texts.py                       # every text and where it is
    tools/languages/collect_texts.py --check content/languages/English.json

--check lists the texts the table has no entry for (and exits 1 when there is one), then the
entries no text uses any more (only reported). The test suite runs the check on every table
under content/languages/, so a new text cannot slip in untranslated.

In the levels a text is the value of one of FIELDS (a Text's "text", an item's "Title", a
dropdown option's "text", ...) or the argument of a level event calling one of SHOWN_ARGUMENTS.
In the code a text is a literal marked with playerText("..."); "{0}", "{1}" stand for parts
filled in at run time, which are texts of their own.
"""
import argparse
import glob
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Component fields whose text the player reads, by component type; "*" is any component.
FIELDS = {
    "Text": ["text"],
    "TextMesh": ["text"],
    "Dropdown": ["options.text"],
    "ItemID": ["message"],
    "ExamineItem": ["examineObjectName", "PaperReadTexts"],
    "DynamicObject": ["CustomLockedText", "OpenCaption", "CloseCaption", "LockedCaption", "UnlockCaption",
                      "LeverCaption"],
    # Captions of sounds, shown on the HUD while captions are on.
    "AudioSource": ["caption"],
    "AnimationSoundEvents": ["SoundEvents.caption"],
    "Keypad": ["enterCodeCaption", "accessGrantedCaption", "accessDeniedCaption"],
    "Jumpscare": ["SoundCaption"],
    "TriggerAnimation": ["SoundCaption"],
    "NPCHealth": ["HtCaption"],
    "SoundCaptions": ["leftText", "rightText", "aheadText", "behindText", "nearText", "farText", "lineFormat"],
    "BatteryUI": ["PickupText", "MaxBatteryText"],
    "LightSwitch": ["ElectricityOffHint"],
    "KeyHintManager": ["HintText"],
    # Records inside a component's lists (the item database's items).
    "*": ["Title", "Description"],
}
# Level events whose argument the player reads: HUD messages, and the scene name a loading
# screen shows.
SHOWN_ARGUMENTS = {"ShowHint", "AddMessage", "WarningMessage", "AddPickupMessage", "ElectricityOff",
                   "NewGameAsync", "LoadLevelAsync"}
CODE_DIRS = ["src", "app", "engine"]
MARK = re.compile(r'playerText\(\s*"((?:[^"\\]|\\.)*)"\s*\)')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def is_text(s):
    """Something to read: numbers and marks alone ("100", "<") are not."""
    return isinstance(s, str) and any(c.isalpha() for c in s)


def values_at(fields, dotted):
    """The values under a field path; "options.text" walks into each option."""
    head, _, rest = dotted.partition(".")
    v = fields.get(head) if isinstance(fields, dict) else None
    if v is None:
        return []
    items = v if isinstance(v, list) else [v]
    if not rest:
        return [x for x in items if isinstance(x, str)]
    out = []
    for x in items:
        out += values_at(x, rest)
    return out


def texts_in_value(v):
    """Item records sit in lists of records; look into them for the "*" fields."""
    if isinstance(v, dict):
        yield v
        for x in v.values():
            yield from texts_in_value(x)
    elif isinstance(v, list):
        for x in v:
            yield from texts_in_value(x)


def collect_level(path, found):
    where = os.path.relpath(path, ROOT)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)

    def add(text, origin):
        if is_text(text):
            found.setdefault(text, set()).add(where + ": " + origin)

    def walk(node):
        if isinstance(node, dict):
            if "type" in node and isinstance(node.get("fields"), dict):
                kind, fields = node["type"], node["fields"]
                for field in FIELDS.get(kind, []):
                    for t in values_at(fields, field):
                        add(t, kind + "." + field)
                for record in texts_in_value(fields):
                    for field in FIELDS["*"]:
                        v = record.get(field)
                        for t in (v if isinstance(v, list) else [v]):
                            add(t, kind + "." + field)
            if node.get("method") in SHOWN_ARGUMENTS and "argument" in node:
                add(node["argument"], "event " + node["method"])
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(doc)


def unescape(literal):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), literal)


def collect_code(found):
    for d in CODE_DIRS:
        for path in sorted(glob.glob(os.path.join(ROOT, d, "**", "*.*"), recursive=True)):
            if not path.endswith((".cpp", ".h")):
                continue
            with open(path, encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    for m in MARK.finditer(line):
                        found.setdefault(unescape(m.group(1)), set()).add("%s:%d" % (os.path.relpath(path, ROOT), n))


def collect(content):
    found = {}
    for path in sorted(glob.glob(os.path.join(content, "levels", "**", "*.json"), recursive=True)):
        collect_level(path, found)
    collect_code(found)
    return found


def check(table_path, found):
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)["texts"]
    missing = sorted(t for t in found if t not in table)
    unused = sorted(t for t in table if t not in found)
    name = os.path.relpath(table_path, ROOT)
    for t in missing:
        print("%s has no entry for %s (%s)" % (name, json.dumps(t, ensure_ascii=False), ", ".join(sorted(found[t]))))
    for t in unused:
        print("%s: no text uses the entry %s" % (name, json.dumps(t, ensure_ascii=False)))
    print("%s: %d texts, %d missing, %d unused entries" % (name, len(found), len(missing), len(unused)))
    return not missing


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--check", nargs="*", metavar="TABLE",
                    help="tables to check (none given: every table under content/languages/)")
    args = ap.parse_args()
    found = collect(args.content)
    if args.check is None:
        for t in sorted(found):
            print(json.dumps(t, ensure_ascii=False), "\t", ", ".join(sorted(found[t])))
        return 0
    tables = args.check or sorted(glob.glob(os.path.join(args.content, "languages", "*.json")))
    ok = True
    for t in tables:
        ok = check(t, found) and ok
    return 0 if ok and tables else 1


if __name__ == "__main__":
    sys.exit(main())
