#!/usr/bin/python3
"""Writes the options panel and the controls page, content/levels/shared/options.json and
controls.json, from the tables below. Rerun it after changing a table:

    tools/levels/option_panels.py

The options panel is a row of sections (a column each, stacked by a VerticalLayoutGroup);
a new group of settings is one more entry in SECTIONS, a new setting one more row in a
section. Sections stand in two rows of three columns, each up to five rows tall
(MAX_ROWS). A row is (kind, label, field, details): kind "slider", "choice" or "toggle"; field
the name of the component field the control is linked to. That component is UIOptions
unless the details name another with "owner": a group of settings of its own (say, captions
and language) gets its own component on the Options object, which reads its keys from the
config store when it starts and writes them when the panel's Apply calls it (add a call in
options_panel's Apply button).
"""
import json
import os
import posixpath

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, "..", "..", "content", "levels", "shared")

# ---- what the panels hold -------------------------------------------------------------------

# (section title, [rows]); a row is (kind, label, UIOptions field, details).
QUALITY_NAMES = ["Low", "Medium", "High", "Custom"]
VOLUME = {"min": 0, "max": 1, "step": 0.05, "value": 1, "owner": "SoundOptions"}
SECTIONS = [
    ("General", [
        ("slider", "Volume", "volumeSlider", {"min": 0, "max": 1, "step": 0.05, "value": 1}),
        ("slider", "Sensitivity", "sensitivitySlider", {"min": 1, "max": 50, "step": 1, "value": 15}),
        ("choice", "Resolution", "resolution", {"options": []}),
        ("toggle", "Full screen", "fullscreen", {}),
        # The row lists the languages found when it starts; these are the ones shipped.
        ("choice", "Language", "language", {"options": ["Default", "English"], "owner": "LanguageOptions"}),
    ]),
    ("Quality", [
        ("choice", "Preset", "quality", {"options": QUALITY_NAMES, "click": "OnQualityClick"}),
        ("choice", "Anti-aliasing", "antialiasing", {"options": ["Off", "2x", "4x", "8x"]}),
        ("choice", "Anisotropic", "anisotropic", {"options": ["Off", "Per texture", "Forced on"]}),
        ("choice", "Textures", "textureQuality", {"options": ["Full", "Half", "Quarter", "Eighth"]}),
        ("choice", "Blend weights", "blendWeight", {"options": ["1 bone", "2 bones", "4 bones"]}),
    ]),
    ("Shadows", [
        ("choice", "VSync", "vSync", {"options": ["Off", "Every frame", "Every second"]}),
        ("choice", "Shadow size", "shadowResolution", {"options": ["Low", "Medium", "High", "Very high"]}),
        ("choice", "Cascades", "shadowCascades", {"options": ["None", "Two", "Four"]}),
        ("choice", "Projection", "shadowProjecion", {"options": ["Close fit", "Stable fit"]}),
        ("slider", "Distance", "shadowDistance", {"min": 0, "max": 150, "step": 10, "value": 40, "whole": True,
                                                  "text": "shadowDistanceText"}),
    ]),
    # How the game plays; "Game" keys FieldOfView, HoldAndDrag, RumbleStrength.
    ("Play", [
        ("slider", "Field of view", "fieldOfViewSlider", {"min": 60, "max": 110, "step": 5, "value": 60, "whole": True,
                                                          "owner": "GameplayOptions"}),
        ("toggle", "Hold and drag", "holdAndDragToggle", {"owner": "GameplayOptions"}),
        ("slider", "Rumble", "rumbleSlider", {"min": 0, "max": 1, "step": 0.1, "value": 1,
                                              "owner": "GameplayOptions"}),
    ]),
    # Each group's own volume under the master "Volume", and the captions; "Game" keys
    # EffectsVolume, AmbienceVolume, MonsterVolume, InterfaceVolume, Captions.
    ("Sound", [
        ("slider", "Effects", "effectsSlider", VOLUME),
        ("slider", "Ambience", "ambienceSlider", VOLUME),
        ("slider", "Monster", "monsterSlider", VOLUME),
        ("slider", "Interface", "interfaceSlider", VOLUME),
        ("toggle", "Captions", "captionsToggle", {"owner": "SoundOptions"}),
    ]),
]

# The engine's own levels, so that a preset shows what choosing that level gives.
PRESETS = [
    {"QualityName": "Low", "Antialiasing": "Disabled", "Anisotropic": "Disabled", "TextureQuality": "HalfRes",
     "BlendWeight": "m_1Bone", "VSync": "DontSync", "ShadowResolution": "Low", "ShadowCascades": "NoCascades",
     "ShadowProjecion": "StableFit", "ShadowDistance": 20},
    {"QualityName": "Medium", "Antialiasing": "m_2x", "Anisotropic": "PerTexture", "TextureQuality": "FullRes",
     "BlendWeight": "m_2Bones", "VSync": "EveryVBank", "ShadowResolution": "Medium",
     "ShadowCascades": "TwoCascades", "ShadowProjecion": "StableFit", "ShadowDistance": 40},
    {"QualityName": "High", "Antialiasing": "m_4x", "Anisotropic": "ForcedOn", "TextureQuality": "FullRes",
     "BlendWeight": "m_4Bones", "VSync": "EveryVBank", "ShadowResolution": "High",
     "ShadowCascades": "FourCascades", "ShadowProjecion": "StableFit", "ShadowDistance": 70},
]

# Every action of the "Input" section with its default key, in the file's order.
ACTIONS = [
    ("Forward", "W"), ("Backward", "S"), ("Left", "A"), ("Right", "D"), ("Jump", "Space"),
    ("Run", "LeftShift"), ("Crouch", "LeftControl"), ("LeanLeft", "Q"), ("LeanRight", "Z"),
    ("Zoom", "Mouse1"), ("Use", "E"), ("Pickup", "G"), ("Fire", "Mouse0"), ("Examine", "X"),
    ("Throw", "T"), ("Inventory", "Tab"), ("Flashlight", "F"), ("Reload", "R"),
]

# ---- building blocks ------------------------------------------------------------------------

PANEL = [0.05, 0.05, 0.07, 0.96]
BUTTON = [0.16, 0.16, 0.18, 0.95]
FIELD = [0.11, 0.11, 0.13, 1]
ACCENT = [0.55, 0.45, 0.3, 1]
TEXT = [0.85, 0.85, 0.85, 1]


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def fill_parent():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, raycast=True):
    f = {"color": color}
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(t, size=20, align="MiddleCenter", color=TEXT):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


LEFT = (0, 0.5)


def label(name, t, pos, size, align="MiddleLeft", font=20, amin=(0, 0.5), pivot=None):
    return {"name": name, "components": [rect(pos, size, amin, pivot=pivot), text(t, font, align)]}


# The menu's button colours, shown under the pointer and on the keyboard's or pad's focus.
HOVER = [{"type": "MenuEvents", "fields": {"HoverColor": [1, 0.9, 0.8, 1], "PressedColor": [1, 1, 1, 1],
                                           "HoldColor": [1, 1, 1, 1], "ButtonHover": [0.32, 0.1, 0.1, 0.95],
                                           "ButtonPressed": [0.5, 0.12, 0.12, 1], "ButtonHold": [0.5, 0.12, 0.12, 1]}},
         {"type": "EventTrigger", "fields": {
             "pointerEnter": [{"target": ".", "component": "MenuEvents", "method": "ButtonHoverEvent"}],
             "pointerExit": [{"target": ".", "component": "MenuEvents", "method": "ButtonNormalEvent"}],
             "pointerDown": [{"target": ".", "component": "MenuEvents", "method": "ButtonPressedEvent"}],
             "pointerUp": [{"target": ".", "component": "MenuEvents", "method": "ButtonHoldEvent", "argument": False}]}}]


def navigation(buttons, back, blocked=()):
    """Arrow keys, a pad's d-pad and stick move along `buttons`; Return, Space or E press."""
    return {"type": "MenuNavigation", "fields": {"buttons": list(buttons), "back": back, "blockedBy": list(blocked)}}


def button(name, caption, pos, size, calls, amin=(0.5, 0.5), font=22, extra=None, pivot=None):
    comps = [rect(pos, size, amin, pivot=pivot), image(BUTTON), {"type": "Button", "fields": {"onClick": calls}}]
    comps += (extra or []) + HOVER
    return {"name": name, "components": comps,
            "children": [{"name": "Label", "components": [fill_parent(), text(caption, font)]}]}


def call(target, method, component=None, argument=None):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if argument is not None:
        c["argument"] = argument
    return c


def rel(from_path, to_path):
    """A reference from the object at from_path to to_path, both inside one placed tree."""
    r = posixpath.relpath(to_path, from_path)
    return "." if r == "." else ("./" + r if not r.startswith("..") else r)


# ---- the options panel ----------------------------------------------------------------------

ROW_H, ROW_W, SECTION_W = 40, 380, 400
ROW_GAP, COLUMNS, MAX_ROWS = 4, 3, 5
# A section's height: padding, title, then MAX_ROWS rows.
SECTION_H = 10 + 36 + ROW_GAP + MAX_ROWS * (ROW_H + ROW_GAP)
SECTIONS_H = 2 * SECTION_H + 10
STEP = {"target": ".", "component": "OptionStepper", "method": "Step"}


def row(kind, caption, field, d, path, refs, focus):
    """One setting: its label on the left, its control on the right."""
    name = caption.replace(" ", "").replace("-", "")
    here = path + "/" + name
    focus += [here + "/" + b for b in {"slider": ["Less", "More"], "choice": ["Previous", "Next"],
                                      "toggle": ["Toggle"]}[kind]]
    children = [label("Label", caption, (10, 0), (150, ROW_H), amin=(0, 0.5), pivot=LEFT)]
    if kind == "slider":
        slider_path = here + "/Slider"
        fields = {"minValue": d["min"], "maxValue": d["max"], "value": d["value"], "wholeNumbers": d.get("whole", False)}
        refs[(d.get("owner", "UIOptions"), field)] = slider_path + ":Slider"
        comps = [rect((205, 0), (100, 24), (0, 0.5), pivot=LEFT), image(FIELD), {"type": "Slider", "fields": fields},
                 {"type": "SliderFill", "fields": {"fill": "./Fill:RectTransform"}}]
        kids = [{"name": "Fill", "components": [fill_parent(), image(ACCENT, raycast=False)]}]
        value_text = {"name": "Value", "components": [rect((46, 0), (34, 24), (1, 0.5), pivot=LEFT),
                                                      text("", 18, "MiddleCenter")]}
        if "text" in d:
            refs[(d.get("owner", "UIOptions"), d["text"])] = slider_path + "/Value:Text"
        else:
            comps.append({"type": "SliderValue", "fields": {"ValueText": "./Value:Text"}})
        kids.append(value_text)
        children.append({"name": "Slider", "components": comps, "children": kids})
        for sign, pos in ((-1, 165), (1, 311)):
            children.append(button("Less" if sign < 0 else "More", "<" if sign < 0 else ">", (pos, 0), (34, 34),
                                   [STEP], (0, 0.5), pivot=LEFT, extra=[{"type": "OptionStepper",
                                                         "fields": {"slider": "../Slider:Slider",
                                                                    "step": sign * d["step"]}}]))
    elif kind == "choice":
        refs[(d.get("owner", "UIOptions"), field)] = here + "/Choice:Dropdown"
        comps = [rect((205, 0), (136, 34), (0, 0.5), pivot=LEFT), image(FIELD),
                 {"type": "Dropdown", "fields": {"options": [{"text": o} for o in d["options"]],
                                                 "captionText": "./Caption:Text", "interactable": False}}]
        children.append({"name": "Choice", "components": comps,
                         "children": [{"name": "Caption", "components": [fill_parent(), text("", 18)]}]})
        for sign, pos in ((-1, 165), (1, 345)):
            # The preset's buttons count as a click on the quality control, which lets Apply
            # set the engine's level.
            calls = [call("../../../../..", d["click"], "UIOptions")] if "click" in d else []
            calls.append(STEP)
            children.append(button("Previous" if sign < 0 else "Next", "<" if sign < 0 else ">", (pos, 0), (34, 34),
                                   calls, (0, 0.5), pivot=LEFT, extra=[{"type": "OptionStepper",
                                                            "fields": {"dropdown": "../Choice:Dropdown",
                                                                       "step": sign}}]))
    elif kind == "toggle":
        refs[(d.get("owner", "UIOptions"), field)] = here + "/Toggle:Toggle"
        # The box is a button that flips the switch, so the keyboard and a pad reach it too.
        comps = [rect((205, 0), (34, 34), (0, 0.5), pivot=LEFT), image(FIELD),
                 {"type": "Toggle", "fields": {"graphic": "./Check:Image", "isOn": False, "interactable": False}},
                 {"type": "Button", "fields": {"onClick": [STEP]}},
                 {"type": "OptionStepper", "fields": {"toggle": ".:Toggle"}}] + HOVER
        children.append({"name": "Toggle", "components": comps,
                         "children": [{"name": "Check", "components": [rect((0, 0), (20, 20)),
                                                                      image(ACCENT, raycast=False)]}]})
    return {"name": name, "components": [rect((0, 0), (ROW_W, ROW_H))], "children": children}


def options_panel():
    refs = {}
    focus = []
    root = "Options"
    panel_path = root + "/OptionsPanel"
    sections = []
    if len(SECTIONS) > 2 * COLUMNS:
        raise SystemExit("option_panels.py: at most %d sections fit the panel" % (2 * COLUMNS))
    for i, (title, rows) in enumerate(SECTIONS):
        if len(rows) > MAX_ROWS:
            raise SystemExit("option_panels.py: section %s has %d rows; at most %d fit" % (title, len(rows), MAX_ROWS))
        column, line = i % COLUMNS, i // COLUMNS
        spath = panel_path + "/Sections/" + title
        kids = [label("Title", title, (0, 0), (ROW_W, 36), "MiddleLeft", 24)]
        kids += [row(k, c, f, d, spath, refs, focus) for (k, c, f, d) in rows]
        sections.append({"name": title, "components": [
            rect(((column - 1) * (SECTION_W + 10), -line * (SECTION_H + 10)), (SECTION_W, SECTION_H), (0.5, 1),
                 pivot=(0.5, 1)),
            image([0.08, 0.08, 0.1, 0.9], raycast=False),
            {"type": "VerticalLayoutGroup", "fields": {"spacing": ROW_GAP, "paddingLeft": 10, "paddingRight": 10,
                                                      "paddingTop": 10}}], "children": kids})
    buttons_path = panel_path + "/Buttons"
    to_options = rel(buttons_path + "/X", root)
    buttons = {"name": "Buttons", "components": [rect((0, -290), (1220, 60))], "children": [
        button("ApplyButton", "Apply", (-300, 0), (220, 50), [call(to_options, "ApplyAllSettings", "UIOptions"),
                                                             call(to_options, "ApplyGameplay", "GameplayOptions"),
                                                             call(to_options, "ApplyLanguage", "LanguageOptions"),
                                                             call(to_options, "ApplySound", "SoundOptions")]),
        button("ControlsButton", "Controls", (0, 0), (220, 50),
               [call(rel(buttons_path + "/X", root + "/ControlsPanel"), "SetActive", argument=True)]),
        button("BackButton", "Back", (300, 0), (220, 50),
               [call(rel(buttons_path + "/X", panel_path), "SetActive", argument=False)]),
    ]}
    focus += [buttons_path + "/" + b for b in ("ApplyButton", "ControlsButton", "BackButton")]
    nav = navigation([rel(panel_path, f) + ":Button" for f in focus], [call(".", "SetActive", argument=False)],
                     ["../ControlsPanel"])
    panel = {"name": "OptionsPanel", "active": False,
             "components": [fill_parent(), image(PANEL), nav],
             "children": [label("Title", "Options", (0, 322), (600, 50), "MiddleCenter", 34, amin=(0.5, 0.5)),
                          {"name": "Sections", "components": [rect((0, 15), (1240, SECTIONS_H))], "children": sections},
                          buttons]}
    # Loading the stored graphics in a level too keeps an Apply there from writing -1 over the
    # stored preset.
    fields = {"qualityLevels": PRESETS, "isMainMenu": True, "OptionsTab": "./OptionsPanel",
              "DuplicateControl": "./ControlsPanel/DuplicateControl",
              "ApplyButton": "./ControlsPanel/Buttons/ApplyButton:Button",
              "BackButton": "./ControlsPanel/Buttons/BackButton:Button"}
    owners = {"UIOptions": fields}
    for (owner, field), path in refs.items():
        owners.setdefault(owner, {})[field] = "./" + path[len(root) + 1:]
    components = [fill_parent()] + [{"type": owner, "fields": f} for owner, f in owners.items()]
    return {"object": {"name": root, "components": components,
                       "children": [panel, {"name": "ControlsPanel", "template": "controls.json", "active": False}]}}


# ---- the controls page ----------------------------------------------------------------------

def controls_page():
    root = "ControlsPanel"
    rows = []
    half = (len(ACTIONS) + 1) // 2
    for i, (action, key) in enumerate(ACTIONS):
        col, line = divmod(i, half)
        rows.append({"name": action, "components": [rect((-300 + col * 600, 200 - line * 50), (520, 44))],
                     "children": [
                         label("Label", action, (10, 0), (240, 44), amin=(0, 0.5), pivot=LEFT),
                         button(action + "Button", key, (270, 0), (240, 40), [], (0, 0.5), font=20, pivot=LEFT),
                     ]})
    dialog = {"name": "DuplicateControl", "active": False,
              # A canvas of its own draws the dialog, text and all, over the page.
              "components": [rect((0, 0), (620, 250)), {"type": "Canvas", "fields": {"sortingOrder": 20}},
                             image([0.12, 0.1, 0.1, 1])],
              "children": [
                  label("Message", "", (0, 40), (580, 60), "MiddleCenter", 22, amin=(0.5, 0.5)),
                  button("OverwriteButton", "Overwrite", (-140, -50), (240, 50),
                         [call("../..", "Rewrite", "UIOptions")]),
                  button("KeepButton", "Keep", (140, -50), (240, 50), [call("../..", "BackRewrite", "UIOptions")]),
              ]}
    # The page is placed inside the options panel's tree; its buttons answer to that panel.
    dialog["children"][1]["components"][2]["fields"]["onClick"][0]["target"] = "../../.."
    dialog["children"][2]["components"][2]["fields"]["onClick"][0]["target"] = "../../.."
    buttons = {"name": "Buttons", "components": [rect((0, -290), (800, 60))], "children": [
        button("ApplyButton", "Apply", (-150, 0), (240, 50), [call("../../..", "ApplyControls", "UIOptions")]),
        button("BackButton", "Back", (150, 0), (240, 50), [call("../..", "SetActive", argument=False)]),
    ]}
    dialog["components"].append(navigation(["./OverwriteButton:Button", "./KeepButton:Button"],
                                           [call("../..", "BackRewrite", "UIOptions")]))
    focus = ["./Rows/%s/%sButton:Button" % (a, a) for a, _ in ACTIONS]
    focus += ["./Buttons/ApplyButton:Button", "./Buttons/BackButton:Button"]
    nav = navigation(focus, [call(".", "SetActive", argument=False)], ["./DuplicateControl"])
    page = {"name": root, "components": [fill_parent(), image(PANEL), nav],
            "children": [label("Title", "Controls", (0, 310), (600, 60), "MiddleCenter", 34, amin=(0.5, 0.5)),
                         label("Hint", "Click an action, then press its new key or gamepad button", (0, 262),
                               (900, 30), "MiddleCenter", 18, amin=(0.5, 0.5)),
                         {"name": "Rows", "components": [rect((0, 0), (1200, 500)),
                                                         {"type": "ControlsHelper", "fields": {"InputsList": [
                                                             {"Input": a, "DefaultKey": k,
                                                              "InputButton": "./" + a + "/" + a + "Button"}
                                                             for a, k in ACTIONS]}}],
                          "children": rows},
                         buttons, dialog]}
    return {"object": page}


def write(name, doc):
    path = os.path.join(SHARED, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    write("options.json", options_panel())
    write("controls.json", controls_page())
