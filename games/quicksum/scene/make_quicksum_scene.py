#!/usr/bin/env python3
"""Writes Quicksum's scene, clips, animator, materials, sounds and scene check.

Run it from anywhere: python3 games/quicksum/scene/make_quicksum_scene.py
Everything is built from primitives; the layout is tuned for a 540x960 portrait window.

Sections ("# --- name"): materials, sounds, runner clips, scene helpers, the track and runners,
sounds (sources), race GUI, shop GUI."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, axis_curves, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Quicksum")  # 11
PITCH = math.degrees(math.atan2(65, 28))  # the camera looks at the runner from cameraOffset
write = scenegen.AssetWriter().json


# --- materials -------------------------------------------------------------------------
MATS = {
    "qs_track": {"shader": "Diffuse", "color": "#56606e"},
    "qs_track_edge": {"shader": "Diffuse", "color": "#e8e8e8"},
    "qs_start": {"shader": "Diffuse", "mainTexture": "Checker", "mainTextureScale": [6, 12], "color": "#ffffff"},
    "qs_go": {"shader": "Unlit/Color", "color": "#3ddc64"},
    "qs_digits": {"shader": "Transparent/Unlit", "mainTexture": "Digits", "mainTextureScale": [0.1, 1], "color": "#ffffff"},
    "qs_digits_dark": {"shader": "Transparent/Unlit", "mainTexture": "Digits", "mainTextureScale": [0.1, 1], "color": "#1d2330"},
    "qs_sign": {"shader": "Unlit/Color", "color": "#ffd84a"},
    "qs_correct": {"shader": "Unlit/Color", "color": "#3ddc64"},
    "qs_incorrect": {"shader": "Unlit/Color", "color": "#ff4747"},
    "qs_coin": {"shader": "Diffuse", "color": "#d9dde3"},
    "qs_flag": {"shader": "Diffuse", "color": "#ff3b3b"},
    "qs_pole": {"shader": "Diffuse", "color": "#f2f2f2"},
    "qs_marker": {"shader": "Diffuse", "color": "#ffd84a"},
    "qs_particle": {"shader": "Particles", "color": "#ffffff"},
    "qs_skin": {"shader": "Diffuse", "color": "#f1c27d"},
    "qs_dark": {"shader": "Diffuse", "color": "#20242c"},
    "qs_runner_red": {"shader": "Diffuse", "color": "#e63946"},
    "qs_runner_blue": {"shader": "Diffuse", "color": "#3a86ff"},
    "qs_runner_orange": {"shader": "Diffuse", "color": "#ff9f1c"},
    "qs_runner_purple": {"shader": "Diffuse", "color": "#9b5de5"},
    "qs_runner_steel": {"shader": "Diffuse", "color": "#aab4c3"},
    "qs_pedestal": {"shader": "Diffuse", "color": "#2e3a4e"},
    "qs_shop_back": {"shader": "Unlit/Color", "color": "#1f2a44"},
}
for name, m in MATS.items():
    write("materials/%s.json" % name, m)

# --- sounds ------------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


SOUNDS = {
    "qs_right": [tone(660, 0.08), tone(990, 0.14, at=0.08)],
    "qs_wrong": [tone(220, 0.25, to=150, wave="saw", gain=0.25)],
    "qs_missed": [tone(300, 0.18, to=180, wave="triangle", gain=0.35)],
    "qs_next_tile": [tone(880, 0.05, wave="sine", gain=0.25)],
    "qs_step": [{"type": "noise", "color": "brown", "duration": 0.06, "gain": 0.5,
                 "envelope": {"attack": 0.002, "release": 0.04}, "filter": {"type": "lowpass", "freq": 500}}],
    "qs_step2": [{"type": "noise", "color": "brown", "duration": 0.05, "gain": 0.45,
                  "envelope": {"attack": 0.002, "release": 0.04}, "filter": {"type": "lowpass", "freq": 650}}],
    "qs_intro": [tone(440, 0.15, at=0.0), tone(440, 0.15, at=1.0), tone(440, 0.15, at=2.0), tone(880, 0.4, at=3.0)],
    "qs_highscore": [tone(523, 0.12), tone(659, 0.12, at=0.12), tone(784, 0.12, at=0.24), tone(1046, 0.4, at=0.36)],
    "qs_countdown_end": [tone(1200, 0.06, wave="sine", at=0.0), tone(1200, 0.06, wave="sine", at=1.0),
                         tone(1200, 0.06, wave="sine", at=2.0)],
    "qs_purchase": [tone(784, 0.08, wave="triangle"), tone(1175, 0.2, wave="triangle", at=0.08)],
    "qs_not_enough_coins": [tone(180, 0.12, wave="square", gain=0.3), tone(140, 0.22, wave="square", gain=0.3, at=0.14)],
}
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 3, "normalize": 0.7, "parts": parts})

# --- runner clips ------------------------------------------------------------------------
def curve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


def run_clip(name, length, swing, bounce):
    h = length / 2
    return {"name": name, "length": length, "wrapMode": "loop", "curves": [
        curve("Body", "localPosition.y", [(0, 1.6), (h / 2, 1.6 + bounce), (h, 1.6), (h * 1.5, 1.6 + bounce), (length, 1.6)]),
        curve("Body", "localEulerAngles.x", [(0, 12), (length, 12)]),
        curve("LegL", "localEulerAngles.x", [(0, swing), (h, -swing), (length, swing)]),
        curve("LegR", "localEulerAngles.x", [(0, -swing), (h, swing), (length, -swing)]),
        curve("Body/ArmL", "localEulerAngles.x", [(0, -swing), (h, swing), (length, -swing)]),
        curve("Body/ArmR", "localEulerAngles.x", [(0, swing), (h, -swing), (length, swing)]),
    ]}


def pose_clip(name, length, body_y, body_x, leg, arm, wrap="clampForever"):
    return {"name": name, "length": length, "wrapMode": wrap, "curves": [
        curve("Body", "localPosition.y", [(0, body_y), (length, body_y)]),
        curve("Body", "localEulerAngles.x", [(0, body_x), (length, body_x)]),
        curve("LegL", "localEulerAngles.x", [(0, leg), (length, leg)]),
        curve("LegR", "localEulerAngles.x", [(0, -leg), (length, -leg)]),
        curve("Body/ArmL", "localEulerAngles.x", [(0, arm), (length, arm)]),
        curve("Body/ArmR", "localEulerAngles.x", [(0, -arm), (length, -arm)]),
    ]}


CLIPS = {
    "qs_sit": pose_clip("sit", 0.4, 1.2, 30, -50, 20, wrap="once"),
    "qs_countdown": {"name": "countdown", "length": 3.0, "wrapMode": "clampForever", "curves": [
        curve("Body", "localPosition.y", [(0, 1.2), (1, 1.3), (2, 1.2), (2.8, 1.4), (3, 1.45)]),
        curve("Body", "localEulerAngles.x", [(0, 30), (3, 25)]),
        curve("LegL", "localEulerAngles.x", [(0, -50), (3, -30)]),
        curve("LegR", "localEulerAngles.x", [(0, 50), (3, 30)]),
        curve("Body/ArmL", "localEulerAngles.x", [(0, 20), (3, 20)]),
        curve("Body/ArmR", "localEulerAngles.x", [(0, -20), (3, -20)]),
    ]},
    "qs_start1": pose_clip("start1", 0.35, 1.5, 25, 35, -35),
    "qs_start2": pose_clip("start2", 0.3, 1.5, 28, 45, -45),
    "qs_start3": pose_clip("start3", 0.25, 1.5, 32, 55, -55),
    "qs_run1": run_clip("run1", 0.6, 35, 0.25),
    "qs_run2": run_clip("run2", 0.5, 45, 0.3),
    "qs_run3": run_clip("run3", 0.42, 55, 0.35),
    "qs_finish": {"name": "finish", "length": 0.6, "wrapMode": "pingPong", "curves": [
        curve("Body", "localPosition.y", [(0, 1.6), (0.6, 2.4)]),
        curve("Body", "localEulerAngles.x", [(0, 0), (0.6, 0)]),
        curve("Body/ArmL", "localEulerAngles.z", [(0, 150), (0.6, 170)]),
        curve("Body/ArmR", "localEulerAngles.z", [(0, -150), (0.6, -170)]),
    ]},
    "qs_shop_idle": {"name": "shop_idle", "length": 4, "wrapMode": "loop", "curves": [
        curve("", "localEulerAngles.y", [(0, 150), (2, 210), (4, 150)]),
    ]},
}
# The answer panel: slides in from below, flashes green or red, slides out.
ui_curve = scenegen.curve
PANEL_Y = 40
CLIPS.update({
    "qs_answers_hidden": {"name": "qs_answers_hidden", "length": 0.1, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, -400), (0.1, -400)]),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0), (0.1, 0)])]},
    "qs_answers_intro": {"name": "qs_answers_intro", "length": 0.3, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, -400), (0.3, PANEL_Y)], "smooth"),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0), (0.3, 0)])]},
    "qs_answers_idle": {"name": "qs_answers_idle", "length": 0.1, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, PANEL_Y), (0.1, PANEL_Y)]),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0), (0.1, 0)])]},
    "qs_answers_new": {"name": "qs_answers_new", "length": 0.2, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, PANEL_Y - 30), (0.2, PANEL_Y)], "smooth"),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0), (0.2, 0)])]},
    "qs_answers_correct": {"name": "qs_answers_correct", "length": 0.4, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, PANEL_Y), (0.4, PANEL_Y)]),
        ui_curve("Panel/Flash", "Image", "color.r", [(0, 0.24), (0.4, 0.24)]),
        ui_curve("Panel/Flash", "Image", "color.g", [(0, 0.86), (0.4, 0.86)]),
        ui_curve("Panel/Flash", "Image", "color.b", [(0, 0.39), (0.4, 0.39)]),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0.8), (0.4, 0)])]},
    "qs_answers_incorrect": {"name": "qs_answers_incorrect", "length": 0.4, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.x", [(0, -14), (0.1, 14), (0.2, -8), (0.3, 6), (0.4, 0)]),
        ui_curve("Panel/Flash", "Image", "color.r", [(0, 1), (0.4, 1)]),
        ui_curve("Panel/Flash", "Image", "color.g", [(0, 0.28), (0.4, 0.28)]),
        ui_curve("Panel/Flash", "Image", "color.b", [(0, 0.28), (0.4, 0.28)]),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0.8), (0.4, 0)])]},
    "qs_answers_outro": {"name": "qs_answers_outro", "length": 0.3, "wrapMode": "clampForever", "curves": [
        ui_curve("Panel", "RectTransform", "anchoredPosition.y", [(0, PANEL_Y), (0.3, -400)], "smooth"),
        ui_curve("Panel/Flash", "Image", "color.a", [(0, 0), (0.3, 0)])]},
    "qs_tile_correct": {"name": "correct", "length": 0.35, "wrapMode": "once", "curves": [
        *axis_curves("CorrectNode", "localScale", [(0, 0.3), (0.2, 1.2), (0.35, 1)], "smooth")]},
    "qs_tile_incorrect": {"name": "incorrect", "length": 0.35, "wrapMode": "once", "curves": [
        *axis_curves("IncorrectNode", "localScale", [(0, 0.3), (0.2, 1.2), (0.35, 1)], "smooth")]},
    "qs_tile_countdown": {"name": "countdown", "length": 3.0, "wrapMode": "once", "curves": [
        curve("Countdown", "localScale.x", [(0, 0.2), (3, 1)], "linear")]},
})
for name, clip in CLIPS.items():
    write("clips/%s.json" % name, clip)

write("animators/qs_answers.json", {
    "parameters": [{"name": "OnNewEquation", "type": "trigger"}],
    "layers": [animator_layer([
        state("Hidden", "qs_answers_hidden"),
        state("Intro", "qs_answers_intro"),
        state("Idle", "qs_answers_idle"),
        state("NewEquation", "qs_answers_new"),
        state("OnCorrectAnswer", "qs_answers_correct"),
        state("OnIncorrectAnswer", "qs_answers_incorrect"),
        state("Outro", "qs_answers_outro"),
    ], [
        after("Intro", "Idle"),
        after("NewEquation", "Idle"),
        on("Idle", "NewEquation", [trigger("OnNewEquation")]),
        on("OnCorrectAnswer", "NewEquation", [trigger("OnNewEquation")]),
        on("OnIncorrectAnswer", "NewEquation", [trigger("OnNewEquation")]),
        after("Outro", "Hidden"),
    ])]})

# --- scene helpers -----------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER):
    # Quicksum's objects always carry a components block, an empty one too.
    return scenegen.obj(name, pos, rot, scale, comps or {}, children, active=active, layer=layer)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat), children, active)


EQ_Z = -2  # the equation sits near the tile's entry so it is in view while the tile is live
FLAT = [90, 0, 0]  # a quad lying on the track, its top edge pointing down the track


def digit(name, x, z, w, h, mat="qs_digits", y=0.3):
    return mesh(name, "Quad", mat, [x, y, z], FLAT, [w, h, 1])


def sign_objects(y=0.3):
    bar = lambda n, r=0, p=(0, 0), s=(1.8, 0.12, 0.45): mesh(n, "Cube", "qs_sign", [p[0], y, p[1]], [0, r, 0], list(s))
    return [
        obj("Plus", [0, 0, 0], None, None, {}, [bar("H"), bar("V", 90)]),
        obj("Minus", [0, 0, 0], None, None, {}, [bar("H")]),
        obj("Multiplication", [0, 0, 0], None, None, {}, [bar("A", 45), bar("B", -45)]),
        obj("Division", [0, 0, 0], None, None, {}, [
            bar("H"), mesh("DotA", "Sphere", "qs_sign", [0, y, 0.75], None, [0.5, 0.2, 0.5]),
            mesh("DotB", "Sphere", "qs_sign", [0, y, -0.75], None, [0.5, 0.2, 0.5])]),
    ]


def tile_model():
    dw, dh = 2.6, 4.0
    coin_children = [
        mesh("Coin", "Cylinder", "qs_coin", [0, 0, 0], None, [3.2, 0.1, 3.2]),
        digit("SingleDigit", 0, 0, 1.6, 2.4, "qs_digits_dark", y=0.25),
        digit("DoubleDigit1", -0.75, 0, 1.5, 2.3, "qs_digits_dark", y=0.25),
        digit("DoubleDigit2", 0.75, 0, 1.5, 2.3, "qs_digits_dark", y=0.25),
    ]
    check = [mesh("CheckA", "Cube", "qs_correct", [-1.1, 0.35, -0.5], [0, -45, 0], [1.6, 0.2, 0.6]),
             mesh("CheckB", "Cube", "qs_correct", [0.8, 0.35, 0.4], [0, 45, 0], [3.2, 0.2, 0.6])]
    return obj("TileModel", [0, 0, 0], None, None, {"Animation": {"clips": ["qs_tile_correct", "qs_tile_incorrect", "qs_tile_countdown"], "playAutomatically": False}}, [
        obj("TrackTile", [0, 0, 0], None, None, {}, [
            mesh("TrackColor", "Cube", "qs_track", [0, -0.2, 0], None, [12, 0.4, 29.4]),
            mesh("StartTile", "Cube", "qs_start", [0, -0.2, 0], None, [12, 0.4, 29.4]),
            mesh("EdgeL", "Cube", "qs_track_edge", [-6.2, -0.1, 0], None, [0.4, 0.5, 30]),
            mesh("EdgeR", "Cube", "qs_track_edge", [6.2, -0.1, 0], None, [0.4, 0.5, 30]),
        ]),
        mesh("Countdown", "Cube", "qs_go", [0, 0.05, 10], None, [11, 0.1, 1.2]),
        digit("Digit1", -5.0, EQ_Z, dw, dh), digit("Digit2", -2.5, EQ_Z, dw, dh),
        digit("Digit3", 2.5, EQ_Z, dw, dh), digit("Digit4", 5.0, EQ_Z, dw, dh),
        obj("Signs", [0, 0, EQ_Z], None, None, {}, sign_objects()),
        obj("CorrectNode", [0, 0, EQ_Z + 4], None, None, {}, [
            mesh("CorrectMask", "Disc", "qs_correct", [0, 0.15, 0], FLAT, [9, 9, 1]),
            obj("CoinIconSilver", [0, 0.3, -0.2], None, None, {}, coin_children),
            obj("Check", [3.6, 0, -1.5], None, [0.8, 1, 0.8], {}, check),
        ]),
        obj("IncorrectNode", [0, 0, EQ_Z + 4], None, None, {}, [
            mesh("XA", "Cube", "qs_incorrect", [0, 0.3, 0], [0, 45, 0], [7, 0.2, 1]),
            mesh("XB", "Cube", "qs_incorrect", [0, 0.3, 0], [0, -45, 0], [7, 0.2, 1]),
        ]),
    ], active=False)


def fix_sign_paths(model):
    # The tile finds its signs as direct children ("Plus" ...): lift them out of the helper group.
    kids = model["children"]
    signs = next(k for k in kids if k["name"] == "Signs")
    kids.remove(signs)
    for s in signs["children"]:
        s["position"] = [0, 0, EQ_Z]
        kids.append(s)
    return model


RUNNERS = [
    # name, body material, accent, price (gold), clock (s), build
    ("Dash", "qs_runner_red", "qs_pole", 0, 30, "human"),
    ("Bolt", "qs_runner_steel", "qs_runner_blue", 12, 34, "robot"),
    ("Blaze", "qs_runner_orange", "qs_dark", 30, 38, "human"),
    ("Comet", "qs_runner_purple", "qs_sign", 60, 42, "alien"),
]


def runner_model(name, body, accent, build, with_anim=True, pos=None, rot=None, scale=None, active=True):
    head_mesh = {"human": "Sphere", "robot": "Cube", "alien": "Sphere"}[build]
    head_scale = {"human": [1.1, 1.1, 1.1], "robot": [1.1, 1.0, 1.0], "alien": [1.3, 1.0, 1.3]}[build]
    head_mat = {"human": "qs_skin", "robot": body, "alien": "qs_runner_purple"}[build]
    torso = {"human": ("Cylinder", [1.2, 0.8, 0.9]), "robot": ("Cube", [1.5, 1.6, 1.0]), "alien": ("Sphere", [1.4, 1.8, 1.1])}[build]
    extras = []
    if build == "robot":
        extras.append(mesh("Antenna", "Cylinder", accent, [0, 3.0, 0], None, [0.12, 0.35, 0.12]))
        extras.append(mesh("Visor", "Cube", "qs_runner_blue", [0, 2.35, 0.5], None, [0.9, 0.3, 0.1]))
    if build == "human":
        extras.append(mesh("Band", "Cylinder", accent, [0, 2.65, 0], None, [1.15, 0.12, 1.15]))
    if build == "alien":
        extras.append(mesh("EyeL", "Sphere", "qs_pole", [-0.3, 2.3, 0.55], None, [0.35, 0.35, 0.2]))
        extras.append(mesh("EyeR", "Sphere", "qs_pole", [0.3, 2.3, 0.55], None, [0.35, 0.35, 0.2]))
    arm = lambda n, x: obj(n, [x, 1.5, 0], None, None, {}, [mesh("Limb", "Cube", accent if build != "human" else body, [0, -0.6, 0], None, [0.35, 1.2, 0.35])])
    leg = lambda n, x: obj(n, [x, 1.6, 0], None, None, {}, [mesh("Limb", "Cube", "qs_dark", [0, -0.8, 0], None, [0.45, 1.6, 0.45])])
    comps = {}
    if with_anim:
        comps["Animation"] = {"clips": ["qs_sit", "qs_countdown", "qs_start1", "qs_start2", "qs_start3",
                                        "qs_run1", "qs_run2", "qs_run3", "qs_finish"], "playAutomatically": False}
    else:
        comps["Animation"] = {"clips": ["qs_shop_idle"], "clip": "qs_shop_idle", "playAutomatically": True}
    body_children = [mesh("Torso", torso[0], body, [0, 0.9, 0], None, torso[1]),
                     mesh("Head", head_mesh, head_mat, [0, 2.3, 0], None, head_scale),
                     arm("ArmL", -0.95), arm("ArmR", 0.95)] + extras
    return obj(name, pos, rot, scale or [1.6, 1.6, 1.6], comps, [
        obj("Body", [0, 1.6, 0], None, None, {}, body_children),
        leg("LegL", -0.4), leg("LegR", 0.4),
    ], active=active)


def marker(i, z):
    post = lambda n, x, d: obj(n, [x, 0, 0], None, None, {}, [
        mesh("Post", "Cube", "qs_marker", [0, 1.2, 0], None, [0.3, 2.4, 0.3]),
        mesh("Plate", "Cube", "qs_dark", [0, 2.3, 0], None, [2.7, 0.1, 1.8]),
        digit(d + "1", -0.8, 0, 0.8, 1.4, "qs_digits", y=2.4),
        digit(d + "2", 0.0, 0, 0.8, 1.4, "qs_digits", y=2.4),
        digit(d + "3", 0.8, 0, 0.8, 1.4, "qs_digits", y=2.4)])
    left = post("Left", -7.0, "DistanceMarkerLeftDigit")
    right = post("Right", 7.0, "DistanceMarkerRightDigit")
    # The digit slots are looked up under "DistanceMarker/": flatten the posts' digits there.
    flat = []
    for side in (left, right):
        x = side["position"][0]
        for c in side["children"]:
            c = dict(c)
            c["position"] = [c["position"][0] + x, c["position"][1], c["position"][2]]
            c["name"] = c["name"] if c["name"].startswith("Distance") else side["name"] + c["name"]
            flat.append(c)
    group = obj("DistanceMarker", [0, 0, 0], None, None, {}, flat)
    return obj("Marker%d" % i, [0, 0, z], None, None, {"QS_DistanceMarker": {}}, [group])


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": scenegen.layer("UI"), "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(t, size, color="#ffffff", align="MiddleCenter", bold=True, fit=False):
    d = {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color, "raycastTarget": False}
    if bold:
        d["fontStyle"] = "Bold"
    if fit:
        # A label kept inside its button: smaller when it must be, never past the edge.
        d["bestFit"] = True
        d["minFontSize"] = max(10, size * 2 // 3)
    return d


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


FORWARDERS = {"OnAnswerLeft": "QuicksumOnAnswerLeft", "OnAnswerRight": "QuicksumOnAnswerRight",
              "OnShop_Close": "Quicksum_Shop_Close", "OnShop_NextRunner": "Quicksum_Shop_NextRunner",
              "OnShop_PreviousRunner": "Quicksum_Shop_PreviousRunner", "OnShop_BuySelect": "Quicksum_Shop_BuySelect",
              "OnShop_UpgradeStartingSpeed": "Quicksum_OnShop_UpgradeStartingSpeed"}


def call(method):
    # Buttons go through the controller's forwarders, which act only while Quicksum is current.
    return {"onClick": {"calls": [{"target": "@MainController", "component": "MainController",
                                   "method": FORWARDERS[method]}]}}


V = "@Quicksum/"
T = V + "Track/"

# --- the track and runners ---------------------------------------------------------------
runners = []
runner_objs = []
shop_models = []
for i, (name, body, accent, price, clock, build) in enumerate(RUNNERS):
    runner_objs.append(runner_model("Runner" + name, body, accent, build, True, [0, 0, 0], None, None, active=(i == 0)))
    shop_models.append(runner_model("Shop" + name, body, accent, build, False, [0, 0, 0], [0, 180, 0], [0.42, 0.42, 0.42], active=False))
    runners.append({"go": T + "Runner" + name, "runnerSelectGO": V + "Track/Camera/ShopScene/Pedestal/Shop" + name,
                    "price": price, "time": clock})

markers = [marker(i, 40.0 * i) for i in range(1, 48)]  # every 10 score up to 470

flag = obj("Flag", [0, 0, 196], None, None, {"QS_Flag": {}}, [
    mesh("PoleL", "Cylinder", "qs_pole", [-6.6, 2.5, 0], None, [0.4, 2.5, 0.4]),
    mesh("PoleR", "Cylinder", "qs_pole", [6.6, 2.5, 0], None, [0.4, 2.5, 0.4]),
    mesh("Banner", "Cube", "qs_flag", [0, 4.6, 0], None, [13.2, 1.4, 0.2]),
    mesh("Line", "Cube", "qs_pole", [0, 0.06, 0], None, [12, 0.1, 0.8]),
    obj("Confetti", [0, 4.6, 0], None, None, {"ParticleSystem": {
        "materials": ["qs_particle"], "playOnAwake": False, "looping": False, "duration": 1.0,
        "startLifetime": {"min": 1.6, "max": 1.6}, "startSpeed": {"min": 8, "max": 16, "random": True}, "startSize": {"min": 0.6, "max": 0.6},
        "gravityModifier": 1.0, "maxParticles": 120, "bursts": [{"time": 0, "count": 90}], "rateOverTime": 0,
        "shape": "Sphere", "radius": 2,
        "startColor": {"min": [1, 0.85, 0.3, 1], "max": [0.3, 0.9, 1, 1], "random": True}}}),
], active=False)

pedestal = obj("Pedestal", [0, -0.1, 14], None, None, {}, [
    mesh("Stand", "Cylinder", "qs_marker", [0, -0.06, 0], None, [2.2, 0.06, 2.2]),
] + shop_models)

camera = obj("Camera", [0, 65, -28], [PITCH, 0, 0], None, {
    "Camera": {"fieldOfView": 24, "nearClipPlane": 0.5, "farClipPlane": 400, "clearFlags": "SolidColor",
               "backgroundColor": [0.16, 0.42, 0.25, 1], "cullingMask": 1 << LAYER},
    "AudioListener": {}}, [
    obj("Light", [0, 0, 0], [50, 30, 0], None, {"Light": {"type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.0}}),
    obj("ShopScene", [0, 0, 0], None, None, {}, [
        mesh("Backdrop", "Quad", "qs_shop_back", [0, 0, 20], None, [8, 12, 1]),
        pedestal], active=False),
])

track = obj("Track", [0, 0, 0], None, None, {}, [camera] + runner_objs + [
    flag, obj("DistanceMarkers", [0, 0, 0], None, None, {}, markers, active=False)])

templates = obj("Templates", [0, 0, 0], None, None, {}, [
    obj("TrackTileTemplate", [0, 0, 0], None, None, {"QS_TrackTile": {
        "modelTemplate": V + "Templates/TileModel", "inActiveColor": [0.34, 0.38, 0.45, 1],
        "activeColor": [0.23, 0.5, 0.92, 1], "correctColor": [0.2, 0.72, 0.36, 1],
        "incorrectColor": [0.86, 0.24, 0.24, 1]}}, active=False),
    fix_sign_paths(tile_model()),
], active=True)

# --- sounds --------------------------------------------------------------------------------
def src(name, clip, vol=1.0):
    return obj(name, None, None, None, {"AudioSource": {"outputGroup": "Sound", "clip": clip, "volume": vol, "playOnAwake": False}}, layer=None)


sounds = obj("Sounds", None, None, None, {}, [
    src("Missed", "qs_missed"), src("NextTile", "qs_next_tile", 0.6), src("Step1", "qs_step", 0.5),
    src("Step2", "qs_step2", 0.5), src("Right", "qs_right"), src("Wrong", "qs_wrong"), src("Intro", "qs_intro"),
    src("Highscore", "qs_highscore"), src("CountdownEnd", "qs_countdown_end"), src("Purchase", "qs_purchase"),
    src("NotEnoughCoins", "qs_not_enough_coins"), src("CoinTick", "coin_tick", 0.5)], layer=None)

in_game = obj("InGame", None, None, None, {
    "OnePlayerGameInGameView": {"gainGoldAudioSource": V + "Sounds/CoinTick:AudioSource",
                                "coinCounterSoundSource": V + "Sounds/CoinTick:AudioSource",
                                "coinCounterSounds": ["coin_tick"]}}, layer=None)

# --- race GUI ------------------------------------------------------------------------------
G = V + "GUI/"
answer_button = lambda n, x, label_name, method: ui(n, rect((0.5, 0), (0.5, 0), (x, 0), (250, 170), (0.5, 0)),
    {"VectorShape": shape("#1b2440f0", 26), "Button": call(method)}, [
        ui("Inner", rect((0, 0), (1, 1), (0, 0), (-10, -10)), {"VectorShape": shape("#2d3d6e", 22, raycast=False)}),
        ui(label_name, rect((0, 0), (1, 1), (0, 8), (0, 0)), {"Text": text("0", 96)}),
        ui("Hint", rect((0, 0), (1, 0), (0, 10), (0, 30), (0.5, 0)), {"Text": text("LEFT" if x < 0 else "RIGHT", 18, "#8fa3d9")}),
    ])

gui = ui("GUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(20)}, [
    ui("Clock", rect((0, 1), (0, 1), (16, -72), (170, 80), (0, 1)), {"VectorShape": shape("#141a2ee6", 24)}, [
        ui("Caption", rect((0, 1), (1, 1), (0, -6), (0, 22), (0.5, 1)), {"Text": text("TIME", 16, "#8fa3d9")}),
        ui("Label", rect((0, 0), (1, 1), (0, -8), (0, 0)), {"Text": text("0:30", 44)}),
        ui("Coins", rect((1, 0.5), (1, 0.5), (338, 0), (140, 60), (1, 0.5)), {"VectorShape": shape("#141a2ee6", 22)}, [
            ui("Icon", rect((0, 0.5), (0, 0.5), (10, 0), (34, 34), (0, 0.5)), {"VectorShape": shape("#d9dde3", 17, "Circle", False)}),
            ui("Label", rect((0, 0), (1, 1), (22, 0), (-44, 0)), {"Text": text("0", 32)}),
        ]),
    ], active=False),
    ui("Answers", rect((0, 0), (1, 1)), {"Animator": {"controller": "qs_answers"}}, [
        ui("Panel", rect((0.5, 0), (0.5, 0), (0, -400), (540, 190), (0.5, 0)), {}, [
            ui("Flash", rect((0, 0), (1, 1), (0, 0), (-20, 0)), {"Image": {"color": [1, 1, 1, 0], "raycastTarget": False}}),
            answer_button("LeftButton", -130, "LeftAnswer", "OnAnswerLeft"),
            answer_button("RightButton", 130, "RightAnswer", "OnAnswerRight"),
        ]),
    ], active=False),
    ui("Tutorial", rect((0.5, 0), (0.5, 0), (0, 250), (520, 120), (0.5, 0)), {}, [
        ui("Box", rect((0.5, 0.5), (0.5, 0.5), (0, 18), (300, 64)), {"VectorShape": shape("#000000b0", 20)}, [
            ui("Equation", rect((0, 0), (1, 1)), {"Text": text("3 + 5 =", 36)})]),
        ui("ArrowLeft", rect((0.5, 0), (0.5, 0), (-130, -10), (180, 40), (0.5, 0)), {"VectorShape": shape("#000000b0", 16, raycast=False)}, [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("TAP HERE", 24, "#ffd84a")}),
            ui("Tip", rect((0.5, 0), (0.5, 0), (0, -16), (22, 22)), {"VectorShape": shape("#ffd84a", 11, "Circle", False)})], active=False),
        ui("ArrowRight", rect((0.5, 0), (0.5, 0), (130, -10), (180, 40), (0.5, 0)), {"VectorShape": shape("#000000b0", 16, raycast=False)}, [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("TAP HERE", 24, "#ffd84a")}),
            ui("Tip", rect((0.5, 0), (0.5, 0), (0, -16), (22, 22)), {"VectorShape": shape("#ffd84a", 11, "Circle", False)})], active=False),
    ], active=False),
])

# --- shop GUI -------------------------------------------------------------------------------
S = V + "ShopGUI/"
steps = [ui("Step%d" % i, rect((0, 0.5), (0, 0.5), (22 + i * 40, 0), (32, 26), (0, 0.5)), {"Image": {"color": [0.19, 0.19, 0.19, 1], "raycastTarget": False}}) for i in range(10)]
button = lambda n, rt, color, method, kids: ui(n, rt, {"VectorShape": shape(color, 22), "Button": call(method)}, kids)
shop_gui = ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60)}, [
    ui("Title", rect((0.5, 1), (0.5, 1), (0, -40), (500, 60), (0.5, 1)), {"Text": text("RUNNER SHOP", 44)}),
    ui("Gold", rect((0.5, 1), (0.5, 1), (0, -110), (240, 64), (0.5, 1)), {"VectorShape": shape("#f1d27a", 30)}, [
        ui("Coin", rect((0, 0.5), (0, 0.5), (14, 0), (40, 40), (0, 0.5)), {"VectorShape": shape("#d9a520", 20, "Circle", False)}),
        ui("Label", rect((0, 0), (1, 1), (24, 0), (-48, 0)), {"Text": text("0", 40, "#303030")}),
    ]),
    button("Previous", rect((0, 0.5), (0, 0.5), (20, 90), (90, 120), (0, 0.5)), "#1b2440e6", "OnShop_PreviousRunner",
           [ui("Label", rect((0, 0), (1, 1)), {"Text": text("<", 72)})]),
    button("Next", rect((1, 0.5), (1, 0.5), (-20, 90), (90, 120), (1, 0.5)), "#1b2440e6", "OnShop_NextRunner",
           [ui("Label", rect((0, 0), (1, 1)), {"Text": text(">", 72)})]),
    ui("Time", rect((0.5, 0.5), (0.5, 0.5), (0, -40), (300, 56)), {"VectorShape": shape("#141a2ee6", 22)}, [
        ui("Caption", rect((0, 0), (0.5, 1), (0, 0), (0, 0)), {"Text": text("CLOCK", 24, "#8fa3d9")}),
        ui("Label", rect((0.5, 0), (1, 1), (-20, 0), (0, 0)), {"Text": text("30", 38)}),
        ui("Unit", rect((1, 0), (1, 1), (-30, 0), (40, 0)), {"Text": text("s", 28, "#8fa3d9")}),
    ]),
    ui("BuySelectHolder", rect((0.5, 0.5), (0.5, 0.5), (0, -125), (260, 84)), {}, [
        button("BuySelect", rect((0, 0), (1, 1)), "#2fa84f", "OnShop_BuySelect", [
            ui("Label", rect((0, 0), (1, 1), (18, 0), (-36, 0)), {"Text": text("SELECT", 38, fit=True)}),
            ui("Coins", rect((0, 0.5), (0, 0.5), (22, 0), (42, 42), (0, 0.5)), {"VectorShape": shape("#f1c232", 21, "Circle", False)}),
        ]),
        ui("Check", rect((0, 0), (1, 1)), {"VectorShape": shape("#1b2440e6", 22)}, [
            ui("Label", rect((0, 0), (1, 1), (0, 0), (-24, 0)), {"Text": text("SELECTED", 34, "#3ddc64", fit=True)})], active=False),
    ]),
    ui("SpeedPanel", rect((0.5, 0), (0.5, 0), (0, 128), (500, 150), (0.5, 0)), {"VectorShape": shape("#141a2ee6", 24)}, [
        ui("Caption", rect((0, 1), (1, 1), (0, -8), (0, 30), (0.5, 1)), {"Text": text("STARTING SPEED", 24, "#8fa3d9")}),
        ui("Steps", rect((0, 0), (0, 0), (28, 82), (420, 26), (0, 0.5)), {}, steps),
        button("Upgrade", rect((0.5, 0), (0.5, 0), (0, 14), (270, 54), (0.5, 0)), "#2f6fd6", "OnShop_UpgradeStartingSpeed", [
            ui("Caption", rect((0.06, 0), (0.6, 1), (0, 0), (0, 0)), {"Text": text("UPGRADE", 26, fit=True)}),
            ui("Coin", rect((0.6, 0.5), (0.6, 0.5), (6, 0), (30, 30), (0, 0.5)), {"VectorShape": shape("#f1c232", 15, "Circle", False)}),
            ui("Label", rect((0.75, 0), (1, 1), (0, 0), (-12, 0)), {"Text": text("2", 30, fit=True)}),
        ]),
    ]),
    # Bottom left: the coin counter of the shared overlays sits bottom right.
    button("Close", rect((0, 0), (0, 0), (28, 28), (220, 80), (0, 0)), "#c0392b", "OnShop_Close",
           [ui("Label", rect((0, 0), (1, 1), (0, 0), (-24, 0)), {"Text": text("BACK", 38, fit=True)})]),
], active=False)

view = {
    "mainCamera": V + "Track/Camera:Camera", "transitionEffectColor": [0.85, 0.25, 0.25, 1],
    "runners": runners, "root": V + "Track", "trackTileTemplate": V + "Templates/TrackTileTemplate",
    "highscoreFlag": T + "Flag", "distanceMarkers": T + "DistanceMarkers",
    "answerGUIAnimator": G + "Answers:Animator",
    "answerGUIAnimatorLeftAnswer": [G + "Answers/Panel/LeftButton/LeftAnswer:Text"],
    "answerGUIAnimatorRightAnswer": [G + "Answers/Panel/RightButton/RightAnswer:Text"],
    "clockGUI": G + "Clock", "clockGUILabel": G + "Clock/Label:Text",
    "inGame": V + "InGame", "inGameCoinsLabel": G + "Clock/Coins/Label:Text",
    "tutorial": G + "Tutorial", "tutorialArrowLeft": G + "Tutorial/ArrowLeft", "tutorialArrowRight": G + "Tutorial/ArrowRight",
    "tutorialTextLabel": G + "Tutorial/Box/Equation:Text",
    "missedAudioSource": V + "Sounds/Missed:AudioSource", "nextTileAudioSource": V + "Sounds/NextTile:AudioSource",
    "stepAudioSource": [V + "Sounds/Step1:AudioSource", V + "Sounds/Step2:AudioSource"],
    "rightAnswerAudioSource": V + "Sounds/Right:AudioSource", "wrongAnswerAudioSource": V + "Sounds/Wrong:AudioSource",
    "introAudioSource": V + "Sounds/Intro:AudioSource", "highscoreAudioSource": V + "Sounds/Highscore:AudioSource",
    "countdownEndAudioSource": V + "Sounds/CountdownEnd:AudioSource",
    "shopGO": T + "Camera/ShopScene", "shopGUI": V + "ShopGUI", "shopGUIGoldOwnedLabel": S + "Gold/Label:Text",
    "shopGUIBuySelectButton": S + "BuySelectHolder/BuySelect", "shopGUIBuySelectButtonLabel": S + "BuySelectHolder/BuySelect/Label:Text",
    "shopGUIBuySelectButtonCoins": S + "BuySelectHolder/BuySelect/Coins", "shopGUIBuySelectButtonCheck": S + "BuySelectHolder/Check",
    "shopGUITimeLabel": S + "Time/Label:Text",
    "shopGUIStartingSpeedUpgrades": [S + "SpeedPanel/Steps/Step%d:Image" % i for i in range(10)],
    "shopGUIStartingSpeedUpgradeButton": S + "SpeedPanel/Upgrade", "shopGUIStartingSpeedUpgradeButtonLabel": S + "SpeedPanel/Upgrade/Label:Text",
    "purchaseSound": V + "Sounds/Purchase:AudioSource", "notEnoughCoinsSound": V + "Sounds/NotEnoughCoins:AudioSource",
}

scene = {"format": 1, "objects": [obj("Quicksum", None, None, None, {"QuicksumView": view},
                                      [track, templates, sounds, gui, shop_gui, in_game], layer=None)]}
write("scenes/main/quicksum.json", scene, [
    "Quicksum: the race track (streamed tiles under Track), the runners, distance markers and flag,",
    "the answer panel, the clock, the arrow tutorial and the runner shop. Written by",
    "games/quicksum/scene/make_quicksum_scene.py; edit the script and run it again."])

check = {"scene": "Main", "paths": [
    "Quicksum/Track", "Quicksum/Track/Camera", "Quicksum/Templates/TrackTileTemplate", "Quicksum/Templates/TileModel",
    "Quicksum/Templates/TileModel/TrackTile/TrackColor", "Quicksum/Templates/TileModel/TrackTile/StartTile",
    "Quicksum/Templates/TileModel/Countdown", "Quicksum/Templates/TileModel/Digit1", "Quicksum/Templates/TileModel/Digit2",
    "Quicksum/Templates/TileModel/Digit3", "Quicksum/Templates/TileModel/Digit4", "Quicksum/Templates/TileModel/Plus",
    "Quicksum/Templates/TileModel/Minus", "Quicksum/Templates/TileModel/Division", "Quicksum/Templates/TileModel/Multiplication",
    "Quicksum/Templates/TileModel/CorrectNode/CorrectMask", "Quicksum/Templates/TileModel/IncorrectNode",
    "Quicksum/Templates/TileModel/CorrectNode/CoinIconSilver/SingleDigit",
    "Quicksum/Templates/TileModel/CorrectNode/CoinIconSilver/DoubleDigit1",
    "Quicksum/Templates/TileModel/CorrectNode/CoinIconSilver/DoubleDigit2",
    "Quicksum/Track/DistanceMarkers/Marker1/DistanceMarker/DistanceMarkerLeftDigit1",
    "Quicksum/Track/DistanceMarkers/Marker1/DistanceMarker/DistanceMarkerRightDigit3",
    "Quicksum/Track/Flag", "Quicksum/GUI/Answers", "Quicksum/ShopGUI"],
    "states": {
        "Quicksum/GUI/Answers:Animator": ["Hidden", "Intro", "Idle", "OnCorrectAnswer", "OnIncorrectAnswer", "Outro"],
        "Quicksum/Track/RunnerDash:Animation": ["sit", "countdown", "start1", "start2", "start3", "run1", "run2", "run3", "finish"],
    },
    "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATS.keys())}}
write("checks/quicksum.json", check)
print("written")
