#!/usr/bin/env python3
"""Writes Bubbleburst's scene data: the walled pond seen from above with its blobs, bombs,
shockwave and splashes, the two tutorial overlays and the colour shop
(assets/scenes/main/bubbleburst.json), its scene checks (assets/checks/bubbleburst.json), and
the materials, texture recipes, meshes, clips, skin and sounds it uses
(assets/{materials,textures,meshes,clips,skins,sounds,physicmaterials}/bb_*.json, and the
bomb stripe's material materials/BombSpawn.json, whose name the bomb looks for).

Run it after changing a measure: python3 games/bubbleburst/scene/make_bubbleburst_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
the field is centred on the view's root at (400, 0, 0), which is also the point fleeing blobs
lean towards. The camera sits a little towards the top so that the shared score bar and coin
counter have the band above the field to themselves. Everything sits on the layer
"Bubbleburst" under the root "Bubbleburst"; the shop is a screen canvas on the layer "UI".

One palette: a slate-blue pond in a navy frame, bright blobs, near-black bombs with a hot
orange rim, white text on dark bands.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Bubbleburst")
UI_LAYER = scenegen.layer("UI")
ORIGIN = [400, 0, 0]
ROOT = "Bubbleburst"

# --- measures (world units)
ORTHO = 8.0          # the camera sees x in +-4.5 and 16 units of z on a 540 x 960 screen
CAM_Z = 1.2          # the camera's offset towards the top: the overlays' band above the field
VIEW_HALF_W = 4.5
VIEW_HALF_L = 8.0
PPU = 40             # floor texture pixels per world unit
HALF_W = 4.0         # the field's inner half width (wall faces)
HALF_L = 6.2         # the field's inner half length
WALL_T = 0.3
WALL_H = 1.2
PIECE_Y = 0.5        # pieces move at this height; their splashes and the shockwave lie 0.5 lower
FLOOR_Y = -0.05      # the floor's picture, just under the splashes
BLOB_R = 0.4         # the blob's collider before it grows by a quarter when the blob is made
BOMB_R = 0.5
EYE = 0.3            # an eye flash's size, a part of the bomb's body
LABEL_Y = 1.6

# Colours
FLOOR = "#3b4a6b"
FLOOR_LIGHT = "#45567a"
FRAME = "#1b2238"
WALL = "#8fa6cf"
WALL_DARK = "#5d7099"
BAND = [0.06, 0.07, 0.14, 0.9]
# The blob colours by colour id: id 0 is every player's from the start.
BLOB_COLORS = ["#5ad1ff", "#ff6fae", "#ffd23f", "#7ee06b", "#b48cff", "#ff9a3c", "#ff5a5a", "#ffffff"]

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def path(*parts):
    return "/".join((ROOT,) + parts)


def ref(*parts, component=None):
    return scenegen.ref(path(*parts), component)


def hex_rgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [a]


# ------------------------------------------------------------------ meshes

MESHES = {}


def square(half):
    return dict(vertices=[(-half, 0, -half), (-half, 0, half), (half, 0, half), (half, 0, -half)],
                triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)], normals=[(0, 1, 0)] * 4)


def meshes():
    # A unit square lying on the ground, facing the camera above; objects scale it.
    MESHES["bb_flat"] = square(0.5)
    # The shockwave's ring: a square whose edge sits at 0.125 of its scale, as its trigger does.
    MESHES["bb_ring"] = square(0.125)
    # A label band hanging from its top-left corner: its own position is the label's anchor.
    MESHES["bb_corner"] = dict(vertices=[(0, 0, -1), (0, 0, 0), (1, 0, 0), (1, 0, -1)],
                               triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                               normals=[(0, 1, 0)] * 4)


# ------------------------------------------------------------------ textures

TEXTURES = {}


def rect(x, y, w, h, color, radius=None):
    s = {"type": "rect", "rect": [round(x, 2), round(y, 2), round(w, 2), round(h, 2)], "color": color}
    if radius:
        s["radius"] = radius
    return s


def circle(x, y, r, color):
    return {"type": "circle", "center": [round(x, 2), round(y, 2)], "radius": round(r, 2), "color": color}


def ring(x, y, r, width, color):
    return {"type": "ring", "center": [round(x, 2), round(y, 2)], "radius": round(r, 2), "width": width,
            "color": color}


def line(a, b, width, color):
    return {"type": "line", "from": [round(a[0], 2), round(a[1], 2)], "to": [round(b[0], 2), round(b[1], 2)],
            "width": width, "color": color}


def text(s, x, y, height, color):
    return {"type": "text", "text": s, "center": [round(x, 2), round(y, 2)], "height": height, "bold": True,
            "color": color}


def textures():
    # The pond: slate water with a few lighter rings, the walls drawn as strips round it.
    W, H = int(2 * VIEW_HALF_W * PPU), int(2 * (HALF_L + WALL_T) * PPU)
    shapes = [rect(0, 0, W, H, FRAME)]
    x0, y0 = (VIEW_HALF_W - HALF_W - WALL_T) * PPU, 0
    ww, wh = 2 * (HALF_W + WALL_T) * PPU, H
    shapes.append(rect(x0, y0, ww, wh, WALL_DARK, 14))
    shapes.append(rect(x0 + 4, y0 + 4, ww - 8, wh - 8, WALL, 12))
    fx, fy = (VIEW_HALF_W - HALF_W) * PPU, WALL_T * PPU
    fw, fh = 2 * HALF_W * PPU, 2 * HALF_L * PPU
    shapes.append(rect(fx, fy, fw, fh, FLOOR, 8))
    for cx, cy, r in ((0.22, 0.18, 34), (0.74, 0.3, 22), (0.35, 0.55, 46), (0.8, 0.72, 30), (0.2, 0.86, 20),
                      (0.58, 0.9, 16), (0.52, 0.4, 12)):
        shapes.append(ring(fx + cx * fw, fy + cy * fh, r, 3, FLOOR_LIGHT))
    TEXTURES["bb_pond"] = scenegen.texture([W, H], shapes)

    # The blob: white, so that its colour comes from the material; a soft shadow and a shine.
    TEXTURES["bb_blob"] = scenegen.texture([128, 128], [
        circle(66, 68, 58, "#00000040"), circle(64, 64, 56, "#d8d8d8"), circle(62, 60, 52, "#f4f4f4"),
        circle(58, 56, 44, "#ffffff"), circle(42, 38, 12, "#ffffffee")])
    # Its face, drawn over the colour: two eyes and a smile.
    TEXTURES["bb_blob_face"] = scenegen.texture([128, 128], [
        circle(46, 56, 11, "#1b2238"), circle(82, 56, 11, "#1b2238"),
        circle(49, 52, 4, "#ffffff"), circle(85, 52, 4, "#ffffff"),
        line((50, 84), (64, 92), 5, "#1b2238"), line((64, 92), (78, 84), 5, "#1b2238")])
    # The bomb: a near-black ball with a hot rim, a cap and a fuse with its spark.
    TEXTURES["bb_bomb"] = scenegen.texture([128, 128], [
        circle(66, 70, 54, "#00000055"), circle(64, 68, 52, "#ff6a2e"), circle(64, 68, 46, "#16181f"),
        circle(50, 54, 12, "#ffffff30"), rect(52, 10, 24, 14, "#5b6272", 3),
        line((64, 12), (78, 4), 4, "#e8c07a"), circle(80, 4, 5, "#ffd36b")])
    # The stripe that follows the bomb's body: a warning ring in yellow and black.
    stripe = [ring(64, 64, 54, 6, "#ffd23f")]
    for k in range(12):
        a = math.radians(k * 30)
        stripe.append(line((64 + 50 * math.cos(a), 64 + 50 * math.sin(a)),
                           (64 + 58 * math.cos(a + 0.2), 64 + 58 * math.sin(a + 0.2)), 5, "#16181f"))
    TEXTURES["bb_bomb_stripe"] = scenegen.texture([128, 128], stripe)
    TEXTURES["bb_eye"] = scenegen.texture([32, 32], [circle(16, 16, 15, "#ff3b2f88"), circle(16, 16, 9, "#ff3b2f"),
                                                     circle(16, 16, 4, "#ffe28a")])
    TEXTURES["bb_shockwave"] = scenegen.texture([256, 256], [
        ring(128, 128, 124, 10, "#ffffffcc"), ring(128, 128, 112, 18, "#ffd36b88"), ring(128, 128, 92, 24, "#ff8a3c33")])
    # Splash drops (blob) and smoke puffs (bomb): white, tinted by the particles' colour.
    TEXTURES["bb_drop1"] = scenegen.texture([32, 32], [circle(16, 16, 14, "#ffffff"), circle(11, 11, 4, "#ffffffaa")])
    TEXTURES["bb_drop2"] = scenegen.texture([32, 32], [circle(16, 18, 12, "#ffffff"), circle(16, 8, 6, "#ffffff")])
    TEXTURES["bb_smoke1"] = scenegen.texture([32, 32], [circle(16, 16, 15, "#ffffff66"), circle(16, 16, 10, "#ffffffaa")])
    TEXTURES["bb_smoke2"] = scenegen.texture([32, 32], [circle(12, 16, 10, "#ffffff88"), circle(20, 14, 10, "#ffffff88")])
    # The tutorial: a finger ring that taps, and a bomb crossed out.
    TEXTURES["bb_touch"] = scenegen.texture([128, 128], [
        circle(64, 64, 60, [1, 1, 1, 0.22]), ring(64, 64, 57, 6, [1, 1, 1, 0.95]), circle(64, 64, 16, [1, 1, 1, 0.9])])
    TEXTURES["bb_nobomb"] = scenegen.texture([128, 128], [
        circle(64, 66, 40, "#ff6a2e"), circle(64, 66, 35, "#16181f"), rect(56, 20, 16, 10, "#5b6272", 3),
        ring(64, 64, 58, 9, "#ff3b2f"), line((24, 24), (104, 104), 10, "#ff3b2f")])
    TEXTURES["bb_band"] = scenegen.texture([256, 64], [rect(0, 0, 256, 64, [1, 1, 1, 1], 18)])


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, extra=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, extra=extra)
    return name


def materials():
    mat("bb_pond", "Unlit/Texture", [1, 1, 1, 1], "bb_pond")
    mat("bb_blob", "Transparent/Unlit", [1, 1, 1, 1], "bb_blob")
    mat("bb_blob_face", "Transparent/Unlit", [1, 1, 1, 1], "bb_blob_face")
    mat("bb_bomb", "Transparent/Unlit", [1, 1, 1, 1], "bb_bomb")
    # The bomb finds its stripe by this material's name.
    mat("BombSpawn", "Transparent/Unlit", [1, 1, 1, 1], "bb_bomb_stripe")
    mat("bb_eye", "Transparent/Unlit", [1, 1, 1, 1], "bb_eye")
    mat("bb_shockwave", "Transparent/Unlit", [1, 1, 1, 1], "bb_shockwave")
    mat("bb_touch", "Transparent/Unlit", [1, 1, 1, 1], "bb_touch")
    mat("bb_nobomb", "Transparent/Unlit", [1, 1, 1, 1], "bb_nobomb")
    mat("bb_band", "Transparent/Unlit", BAND, "bb_band")
    mat("bb_splash", "Particles", [1, 1, 1, 1], "bb_drop1")
    mat("bb_blast", "Particles", [1, 0.75, 0.45, 1], "bb_smoke1")


PHYSIC = {
    "bb_wall": {"dynamicFriction": 0.05, "staticFriction": 0.05, "bounciness": 0.7, "frictionCombine": "Minimum",
                "bounceCombine": "Maximum"},
    "bb_piece": {"dynamicFriction": 0.05, "staticFriction": 0.05, "bounciness": 0.6, "frictionCombine": "Minimum",
                 "bounceCombine": "Maximum"},
}


# ------------------------------------------------------------------ sounds


def bloop(f0, f1, gain):
    return {"gain": gain, "parts": [
        {"type": "sweep", "wave": "sine", "from": f0, "to": f1, "duration": 0.14,
         "envelope": {"attack": 0.004, "decay": 0.12, "sustain": 0, "curve": "exp"}}]}


def pop(freq, gain):
    return {"gain": gain, "parts": [
        {"type": "noise", "duration": 0.05, "gain": 0.5,
         "envelope": {"attack": 0.0005, "decay": 0.045, "sustain": 0, "curve": "exp"},
         "filter": {"type": "bandpass", "freq": freq * 3, "q": 1.5}},
        {"type": "sweep", "wave": "sine", "from": freq * 2, "to": freq, "duration": 0.09, "gain": 0.7,
         "envelope": {"attack": 0.001, "decay": 0.08, "sustain": 0, "curve": "exp"}}]}


SOUNDS = {
    "bb_spawn1": bloop(260, 520, 0.35),
    "bb_spawn2": bloop(300, 640, 0.35),
    "bb_pop1": pop(520, 0.8),
    "bb_pop2": pop(660, 0.8),
    "bb_blast": {"channels": 2, "seed": 11, "normalize": 0.9, "parts": [
        {"type": "noise", "color": "brown", "duration": 1.0, "pan": -0.2,
         "envelope": {"attack": 0.003, "decay": 0.9, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 2600, "to": 160}},
        {"type": "noise", "color": "brown", "at": 0.01, "duration": 0.9, "pan": 0.2,
         "envelope": {"attack": 0.003, "decay": 0.85, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 2200, "to": 150}},
        {"type": "sweep", "wave": "sine", "from": 110, "to": 36, "duration": 0.5, "gain": 0.8,
         "envelope": {"attack": 0.002, "decay": 0.45, "sustain": 0, "curve": "exp"}}]},
    "bb_purchase": {"gain": 0.6, "parts": [
        {"type": "chord", "wave": "triangle", "root": "E5", "intervals": [0, 4, 7, 12], "strum": 0.06,
         "duration": 0.5, "gain": 0.5, "envelope": {"attack": 0.004, "decay": 0.35, "sustain": 0.2, "release": 0.1}}]},
    "bb_refuse": {"gain": 0.5, "parts": [
        {"type": "sequence", "gap": 0.05, "parts": [
            {"type": "tone", "wave": "square", "note": "A2", "duration": 0.12, "gain": 0.4,
             "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0, "curve": "exp"},
             "filter": {"type": "lowpass", "freq": 900}} for _ in range(2)]}]},
}


# ------------------------------------------------------------------ clips


def key(t, v):
    return round(t, 4), round(v, 4)


def scale_curves(node, keys, interp="smooth"):
    return scenegen.axis_curves(node, "localScale", keys, interp)


# The first overlay shows for 4 s; the bomb warning a little longer, as it comes in play.
TUTORIAL1_LENGTH = 4.0
TUTORIAL2_LENGTH = 5.5


def clips():
    out = {}
    const = "constant"
    s1, s2 = "BlobWhiteScale1", "BlobWhiteScale1/BlobWhiteScale2"
    out["bb_blob_spawn"] = {"name": "spawn", "length": 0.5, "wrapMode": "clampForever", "curves":
                            scale_curves(s1, [key(0, 0.01), key(0.35, 1.15), key(0.5, 1.0)])}
    out["bb_blob_idle"] = {"name": "idle", "length": 1.2, "wrapMode": "loop", "curves": [
        curve(s1, "Transform", "localScale.x", [key(0, 1.0), key(1.2, 1.0)]),
        curve(s1, "Transform", "localScale.z", [key(0, 1.0), key(1.2, 1.0)]),
        curve(s2, "Transform", "localScale.x", [key(0, 1.0), key(0.6, 1.07), key(1.2, 1.0)], "smooth"),
        curve(s2, "Transform", "localScale.z", [key(0, 1.0), key(0.6, 0.94), key(1.2, 1.0)], "smooth")]}

    def nodes(alpha, u=(key(0, 0.0),), v=(key(0, 0.0),)):
        return [curve("BombSpawnAlpha", "Transform", "localPosition.x", list(alpha)),
                curve("BombSpawnOffsetU", "Transform", "localPosition.x", list(u), const),
                curve("BombSpawnOffsetV", "Transform", "localPosition.x", list(v), const)]

    out["bb_bomb_spawn"] = {"name": "spawn", "length": 0.6, "wrapMode": "clampForever", "curves":
                            nodes([key(0, 0.0), key(0.6, -0.01)]) +
                            scale_curves("", [key(0, 0.4), key(0.45, 1.12), key(0.6, 1.0)])}
    out["bb_bomb_idle"] = {"name": "idle", "length": 1.0, "wrapMode": "loop", "curves":
                           nodes([key(0, -0.01), key(1.0, -0.01)]) +
                           scale_curves("", [key(0, 1.0), key(0.5, 1.06), key(1.0, 1.0)])}
    out["bb_bomb_explode"] = {"name": "explode", "length": 0.4, "wrapMode": "clampForever", "curves":
                              nodes([key(0, -0.01), key(0.4, 0.0)]) +
                              scale_curves("", [key(0, 1.0), key(0.4, 1.9)])}
    # The eye flash blinks about its own size (EYE).
    out["bb_eye_blink"] = {"name": "blink", "length": 0.9, "wrapMode": "loop", "curves":
                           scale_curves("", [key(0, EYE), key(0.45, EYE * 0.35), key(0.9, EYE)])}
    out["bb_shock_idle"] = {"name": "idle", "length": 0.7, "wrapMode": "clampForever", "curves": [
        curve("BombShockwave", "Transform", "localScale.x", [key(0, 1.0), key(0.7, 44.0)], "smooth"),
        curve("BombShockwave", "Transform", "localScale.z", [key(0, 1.0), key(0.7, 44.0)], "smooth"),
        curve("BombShockwave", "MeshRenderer", "material._Color.a", [key(0, 1.0), key(0.5, 0.8), key(0.7, 0.0)]),
        curve("BombShockwaveOffsetU", "Transform", "localPosition.x", [key(0, 0.0)], const)]}
    # The tutorials: the finger (or the crossed bomb) pulses; each holds its last pose.
    def pulse(length):
        keys = []
        t = 0.0
        while t + 0.7 <= length:
            keys += [key(t, 1.0), key(t + 0.35, 0.78), key(t + 0.7, 1.0)]
            t += 1.0
        return sorted(set(keys))

    out["bb_tutorial1"] = {"name": "tutorial1", "length": TUTORIAL1_LENGTH, "wrapMode": "clampForever",
                           "curves": scale_curves("Finger", pulse(TUTORIAL1_LENGTH), "linear")}
    out["bb_tutorial2"] = {"name": "tutorial2", "length": TUTORIAL2_LENGTH, "wrapMode": "clampForever",
                           "curves": scale_curves("NoBomb", pulse(TUTORIAL2_LENGTH), "linear")}
    return out


# ------------------------------------------------------------------ objects


def flat(name, x, y, z, sx, sz, material, extra=None, children=None, active=None, tag=None, mesh="bb_flat"):
    comps = scenegen.mesh_components(mesh, material, extra)
    return obj(name, [x, y, z], None, [sx, 1.0, sz], comps, children, active=active, tag=tag)


def field():
    walls = []
    for name, x, z, sx, sz in (("Left", -(HALF_W + WALL_T / 2), 0, WALL_T, 2 * HALF_L + 2 * WALL_T),
                               ("Right", HALF_W + WALL_T / 2, 0, WALL_T, 2 * HALF_L + 2 * WALL_T),
                               ("Top", 0, HALF_L + WALL_T / 2, 2 * HALF_W, WALL_T),
                               ("Bottom", 0, -(HALF_L + WALL_T / 2), 2 * HALF_W, WALL_T)):
        walls.append(obj(name + "Wall", [x, WALL_H / 2, z], None, None, {
            "BoxCollider": {"size": [sx, WALL_H, sz], "material": "bb_wall"}}))
    h = HALF_L + WALL_T
    return obj("Field", [0, 0, 0], None, None, {}, [
        flat("Pond", 0, FLOOR_Y, 0, 2 * VIEW_HALF_W, 2 * h, "bb_pond", extra={
            # The finger rays' floor under the whole view, its top at the ground.
            "BoxCollider": {"center": [0, -0.25 - FLOOR_Y, 0], "size": [1, 0.5, 1]}}),
    ] + walls)


SPAWN_POINTS = [(x, z) for z in (-3.8, 0.0, 3.8) for x in (-2.5, 0.0, 2.5)]


def play():
    spawner = {
        "ballInfo": [
            {"name": "Blob", "template": "@BB_Blob", "chance": 4},
            {"name": "Bomb", "template": "@BB_Bomb", "chance": 1, "maxBalls": 0},
        ],
        "ballSpawnPoint": [ref("Play", "Spawn%d" % i) for i in range(len(SPAWN_POINTS))],
        "maxBalls": 9,
        "initialBallAppearTime": 0.35,
        "finalBallAppearTime": 0.7,
        "initialToFinalTime": 40,
    }
    # Fingers and spawner are shown and hidden together, so they share their object.
    return obj("Play", components={"FingerManager": {"mainCamera": ref("Camera")}, "BallSpawner": spawner},
               children=[obj("Spawn%d" % i, [x, PIECE_Y, z]) for i, (x, z) in enumerate(SPAWN_POINTS)])


LABEL_X = -4.1
LABEL_W = 8.2
LABEL_H = 1.5
LABEL_Z = 5.4


def label(name):
    me = path(name, "Label")
    return obj("Label", [LABEL_X, LABEL_Y, LABEL_Z], None, [LABEL_W, 1, LABEL_H], {
        "MeshFilter": {"mesh": "bb_corner"}, "MeshRenderer": {"material": "bb_band"},
        "LabelViewSkinned": {"topLeftNode": scenegen.ref(me), "bottomRightNode": scenegen.ref(me + "/BottomRight"),
                             "skin": "bb_tutorial"}}, [obj("BottomRight", [1, 0, -1])])


def tutorials():
    one = obj("Tutorial1", active=False, components={
        "Animation": {"clip": "bb_tutorial1", "clips": ["bb_tutorial1"], "playAutomatically": False}}, children=[
        label("Tutorial1"), flat("Finger", 0, LABEL_Y, 0.6, 1.6, 1.6, "bb_touch")])
    two = obj("Tutorial2", active=False, components={
        "Animation": {"clip": "bb_tutorial2", "clips": ["bb_tutorial2"], "playAutomatically": False}}, children=[
        label("Tutorial2"), flat("NoBomb", 0, LABEL_Y, 0.6, 2.2, 2.2, "bb_nobomb")])
    return [one, two]


def sounds():
    return obj("Sounds", children=[
        obj("Purchase", components={"AudioSource": {"clip": "bb_purchase", "playOnAwake": False, "outputGroup": "Sound"}}),
        obj("NotEnoughCoins", components={"AudioSource": {"clip": "bb_refuse", "playOnAwake": False,
                                                          "outputGroup": "Sound"}})])


# ------------------------------------------------------------------ shop


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rect_, comps=None, children=None, active=True):
    c = {"RectTransform": rect_}
    c.update(comps or {})
    o = {"name": name, "layer": UI_LAYER, "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def ui_text(t, size, color="#ffffff", fit=False):
    d = {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": False, "color": color,
         "raycastTarget": False, "fontStyle": "Bold"}
    if fit:
        d["bestFit"] = True
        d["minFontSize"] = max(10, size * 2 // 3)
    return d


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def forward(method, arg=None):
    # Buttons go through the controller's forwarders, which act only while Bubbleburst is current.
    c = {"target": "@MainController", "component": "MainController", "method": method}
    if arg is not None:
        c.update({"mode": "Int", "intArgument": arg})
    return {"onClick": {"calls": [c]}}


SHOP_COLUMNS = 4
BUTTON = 100         # a colour button's diameter, in canvas pixels
BUTTON_STEP = 122
GRID_TOP = -300      # the first row's centre below the top of the screen


def shop():
    buttons = []
    for cid in range(len(BLOB_COLORS)):
        row, col = divmod(cid, SHOP_COLUMNS)
        x = (col - (SHOP_COLUMNS - 1) / 2.0) * BUTTON_STEP
        y = GRID_TOP - row * (BUTTON_STEP + 40)
        buttons.append(ui("Color%d" % cid, rt((0.5, 1), (0.5, 1), (x, y), (BUTTON, BUTTON)), {
            "VectorShape": shape("#000000", BUTTON // 2, "Circle"), "Button": forward("Bubbleburst_Shop_BuySelect", cid)}, [
            # A white rim keeps a locked (black) colour apart from the panel.
            ui("Rim", rt((0, 0), (1, 1), (0, 0), (8, 8)), {"VectorShape": {
                "shape": "Ring", "thickness": 4, "color": "#ffffff", "raycastTarget": False}}),
            # The price tag the first tap shows.
            ui("CoinsIcon", rt((0.5, 0), (0.5, 0), (0, -18), (96, 40), (0.5, 0.5)), {"VectorShape": shape("#0d1222", 20, raycast=False)}, [
                ui("Coin", rt((0, 0.5), (0, 0.5), (10, 0), (26, 26), (0, 0.5)), {"VectorShape": shape("#f1c232", 13, "Circle", False)}),
                ui("Label", rt((0, 0), (1, 1), (16, 0), (-40, 0)), {"Text": ui_text("1", 26)}),
            ], active=False),
        ]))
    return ui("ShopGUI", rt((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60)}, [
        ui("Backdrop", rt((0, 0), (1, 1)), {"VectorShape": shape("#1f2a44", 0, raycast=False)}),
        ui("Title", rt((0.5, 1), (0.5, 1), (0, -40), (500, 60), (0.5, 1)), {"Text": ui_text("BUBBLE COLORS", 44)}),
        ui("Gold", rt((0.5, 1), (0.5, 1), (0, -110), (240, 64), (0.5, 1)), {"VectorShape": shape("#0d1222", 30)}, [
            ui("Coin", rt((0, 0.5), (0, 0.5), (14, 0), (40, 40), (0, 0.5)), {"VectorShape": shape("#f1c232", 20, "Circle", False)}),
            ui("Label", rt((0, 0), (1, 1), (24, 0), (-48, 0)), {"Text": ui_text("0", 40)}),
        ]),
        ui("Grid", rt((0, 0), (1, 1)), {}, buttons),
        ui("Hint", rt((0.5, 1), (0.5, 1), (0, -600), (500, 90), (0.5, 1)), {"VectorShape": shape("#141a2e", 22)}, [
            ui("Line1", rt((0, 0.5), (1, 1), (0, 0), (-24, 0)), {"Text": ui_text("TAP A COLOR TO SEE ITS PRICE", 22, "#dfe6f7", fit=True)}),
            ui("Line2", rt((0, 0), (1, 0.5), (0, 0), (-24, 0)), {"Text": ui_text("TAP IT AGAIN TO BUY IT", 22, "#dfe6f7", fit=True)}),
        ]),
        # Bottom left: the coin counter of the shared overlays sits bottom right.
        ui("Close", rt((0, 0), (0, 0), (28, 28), (220, 80), (0, 0)), {
            "VectorShape": shape("#c0392b", 22), "Button": forward("Bubbleburst_Shop_Close")}, [
            ui("Label", rt((0, 0), (1, 1), (0, 0), (-24, 0)), {"Text": ui_text("BACK", 38, fit=True)})]),
    ], active=False)


# ------------------------------------------------------------------ the view


def view_root():
    view = {
        "mainCamera": ref("Camera", component="Camera"),
        "transitionEffectColor": [0.95, 0.45, 0.7, 1],
        "ballSpawner": ref("Play", component="BallSpawner"),
        "fingerManager": ref("Play", component="FingerManager"),
        "background": ref("Field"),
        "purchaseSound": ref("Sounds", "Purchase", component="AudioSource"),
        "notEnoughCoinsSound": ref("Sounds", "NotEnoughCoins", component="AudioSource"),
        "bombShockwaveTemplate": "@BB_BombShockwave",
        "shopGUI": ref("ShopGUI"),
        "shopGUIGoldOwnedLabel": ref("ShopGUI", "Gold", "Label", component="Text"),
        "shopGUIBuySelectButton": [ref("ShopGUI", "Grid", "Color%d" % i) for i in range(len(BLOB_COLORS))],
        "gameTutorialView": ref(component="BubbleburstTutorialView"),
    }
    tutorial_view = {
        "tutorial1": ref("Tutorial1"),
        "tutorial2": ref("Tutorial2"),
        "tutorialPart1Label": ref("Tutorial1", "Label", component="LabelViewSkinned"),
        "tutorialPart2Label": ref("Tutorial2", "Label", component="LabelViewSkinned"),
    }
    return obj(ROOT, ORIGIN, components={"BubbleburstView": view, "BubbleburstTutorialView": tutorial_view}, children=[
        obj("Camera", [0, 30, CAM_Z], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": FRAME, "cullingMask": 1 << LAYER}}),
        play(),
        field(),
    ] + tutorials() + [sounds(), shop()])


def body(mass, drag):
    return {"mass": mass, "drag": drag, "angularDrag": 1.5, "useGravity": False, "constraints": "FreezePositionY_Rotation"}


def splash_particles(count, speed, size, lifetime, material, color=None):
    p = {"duration": 0.3, "looping": False, "playOnAwake": True,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1], "random": True},
         "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
         "startSize": {"min": size[0], "max": size[1], "random": True},
         "maxParticles": count + 10, "bursts": [{"time": 0, "count": count}], "rateOverTime": 0,
         "shape": "Sphere", "radius": 0.25, "colorOverLifetime": True,
         "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "materials": [material]}
    if color:
        p["startColor"] = color
    return p


def templates():
    blob = obj("BB_Blob", [0, PIECE_Y, 0], tag="Blob", components={
        "BB_Blob": {"kForce": 1, "blobModelTemplate": "@BB_BlobModel", "splashTemplate": "@BB_BlobSplash",
                    "colors": [hex_rgba(c) for c in BLOB_COLORS], "splashTextures": ["bb_drop1", "bb_drop2"],
                    "spawnSoundSource": ["@BB_Blob:AudioSource", "@BB_Blob:AudioSource#2"]},
        "SphereCollider": {"radius": BLOB_R, "material": "bb_piece"},
        "Rigidbody": body(1.0, 1.5),
        "AudioSource": {"clip": "bb_spawn1", "playOnAwake": False, "outputGroup": "Sound"},
        "AudioSource#2": {"clip": "bb_spawn2", "playOnAwake": False, "outputGroup": "Sound"}})
    d = 2 * BLOB_R * 1.25 * 1.1  # the picture a little larger than the grown hit circle
    blob_model = obj("BB_BlobModel", [0, 0, 0], None, None, {
        "Animation": {"clips": ["bb_blob_spawn", "bb_blob_idle"], "playAutomatically": False}}, [
        obj("BlobWhiteScale1", [0, 0, 0], None, [0.01, 0.01, 0.01], {}, [
            obj("BlobWhiteScale2", [0, 0, 0], None, None, {}, [
                flat("BlobWhiteBody", 0, 0, 0, d, d, "bb_blob", children=[
                    flat("BlobFace", 0, 0.02, 0, 1, 1, "bb_blob_face")])])])])
    bomb = obj("BB_Bomb", [0, PIECE_Y, 0], tag="Bomb", components={
        "BB_Bomb": {"initialForce": 3.3, "finalForce": 10, "modelTemplate": "@BB_BombModel",
                    "eyeEffectTemplate": "@BB_BombEye", "splashTemplate": "@BB_BombSplash",
                    "splashTextures": ["bb_smoke1", "bb_smoke2"]},
        "SphereCollider": {"radius": BOMB_R, "material": "bb_piece"},
        "Rigidbody": body(2.0, 1.5)})
    g = 2 * BOMB_R * 1.2
    bomb_model = obj("BB_BombModel", [0, 0, 0], None, None, {
        "Animation": {"clips": ["bb_bomb_spawn", "bb_bomb_idle", "bb_bomb_explode"], "playAutomatically": False}}, [
        obj("BombSpawnAlpha", [0, 0, 0]), obj("BombSpawnOffsetU", [0, 0, 0]), obj("BombSpawnOffsetV", [0, 0, 0]),
        flat("BombBody", 0, 0, 0, g, g, "bb_bomb", children=[
            obj("EyeFlashNode1", [-0.17, 0.03, 0.04]), obj("EyeFlashNode2", [0.17, 0.03, 0.04]),
            flat("BombStripe", 0, 0.01, 0, 1.08, 1.08, "BombSpawn")])])
    eye = flat("BB_BombEye", 0, 0, 0, EYE, EYE, "bb_eye", extra={
        "Animation": {"clip": "bb_eye_blink", "clips": ["bb_eye_blink"], "playAutomatically": True}})
    shockwave = obj("BB_BombShockwave", [0, 0, 0], components={
        "BB_BombShockwave": {"modelTemplate": "@BB_ShockwaveModel"},
        "SphereCollider": {"radius": 0.125, "isTrigger": True}})
    shockwave_model = obj("BB_ShockwaveModel", [0, 0, 0], None, None, {
        "Animation": {"clip": "bb_shock_idle", "clips": ["bb_shock_idle"], "playAutomatically": False}}, [
        flat("BombShockwave", 0, 0, 0, 1, 1, "bb_shockwave", mesh="bb_ring"),
        obj("BombShockwaveOffsetU", [0, 0, 0])])
    blob_splash = obj("BB_BlobSplash", [0, 0, 0], tag="BS_ItemSplash", components={
        "BB_BlobSplash": {"splashSoundSource": ["@BB_BlobSplash:AudioSource", "@BB_BlobSplash:AudioSource#2"]},
        "ParticleSystem": splash_particles(24, (1.8, 4.2), (0.14, 0.32), (0.3, 0.6), "bb_splash"),
        "AudioSource": {"clip": "bb_pop1", "playOnAwake": False, "outputGroup": "Sound"},
        "AudioSource#2": {"clip": "bb_pop2", "playOnAwake": False, "outputGroup": "Sound"}})
    bomb_splash = obj("BB_BombSplash", [0, 0, 0], tag="BS_ItemSplash", components={
        "BS_ItemSplash": {},
        "ParticleSystem": splash_particles(40, (2.5, 6.0), (0.4, 0.9), (0.4, 0.8), "bb_blast",
                                           {"min": [1, 0.85, 0.4, 1], "max": [1, 0.4, 0.15, 1], "random": True}),
        "AudioSource": {"clip": "bb_blast", "playOnAwake": True, "outputGroup": "Sound"}})
    return [blob, blob_model, bomb, bomb_model, eye, shockwave, shockwave_model, blob_splash, bomb_splash]


# ------------------------------------------------------------------ checks


def checks():
    return {
        "scene": "Main",
        "paths": [ROOT, path("Camera"), path("Play"), path("Field"), path("Tutorial1"), path("Tutorial2"),
                  path("ShopGUI"), path("ShopGUI", "Gold", "Label")] +
                 [path("ShopGUI", "Grid", "Color%d" % i, "CoinsIcon") for i in range(len(BLOB_COLORS))] +
                 ["BB_Blob", "BB_BlobModel", "BB_BlobModel/BlobWhiteScale1/BlobWhiteScale2/BlobWhiteBody",
                  "BB_Bomb", "BB_BombModel", "BB_BombModel/BombSpawnAlpha", "BB_BombModel/BombSpawnOffsetU",
                  "BB_BombModel/BombSpawnOffsetV", "BB_BombModel/BombBody", "BB_BombModel/BombBody/EyeFlashNode1",
                  "BB_BombModel/BombBody/EyeFlashNode2", "BB_BombEye", "BB_BombShockwave", "BB_ShockwaveModel",
                  "BB_ShockwaveModel/BombShockwave", "BB_ShockwaveModel/BombShockwaveOffsetU", "BB_BlobSplash",
                  "BB_BombSplash", "MainController"],
        "tags": ["Blob", "Bomb", "BS_ItemSplash", "MainController"],
        "states": {
            "BB_BlobModel:Animation": ["spawn", "idle"],
            "BB_BombModel:Animation": ["spawn", "idle", "explode"],
            "BB_ShockwaveModel:Animation": ["idle"],
            path("Tutorial1") + ":Animation": ["tutorial1"],
            path("Tutorial2") + ":Animation": ["tutorial2"],
        },
        "assets": {"Material": ["BombSpawn"], "GUISkin": ["bb_tutorial"]},
    }


SKIN = {"label": {"font": "DejaVuSans-Bold", "fontSize": 13, "fontStyle": "Bold", "textColor": "#ffffff",
                  "alignment": "MiddleCenter", "wordWrap": True}}


def main():
    meshes()
    textures()
    materials()
    out = scenegen.AssetWriter()
    for name, m in MESHES.items():
        scenegen.mesh_asset(out, name, **m)
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, m in PHYSIC.items():
        out.json("physicmaterials/%s.json" % name, m, compact=True)
    for name, s in SOUNDS.items():
        out.json("sounds/%s.json" % name, s)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    out.json("skins/bb_tutorial.json", SKIN)
    out.json("checks/bubbleburst.json", checks())
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/bubbleburst.json", scene, header="""
Bubbleburst: the walled pond seen from above, the finger slots and the piece spawner, the two
tutorial overlays, the colour shop, and the blob, bomb, shockwave and splash templates.
Written by games/bubbleburst/scene/make_bubbleburst_scene.py: change the measures there, not here.""")


if __name__ == "__main__":
    main()
