#!/usr/bin/env python3
"""Writes Tilehop's scene, clips, animator, materials, textures, sounds and scene check.

Run it from anywhere: python3 games/tilehop/scene/make_tilehop_scene.py
Everything is built from primitives; the layout is tuned for a 960x540 landscape window.

Sections ("# --- name"): palette, materials and textures, sounds, clips and the runner's
animator, scene helpers, tiles, the runner and its camera, sounds (sources), shop GUI, view."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, on, state  # noqa: E402

LAYER = scenegen.layer("Tilehop")  # 9: the runner, gaps, camera and scenery
FLOOR = scenegen.layer("Floor")    # 13: the ground the runner's rays stand on
UI = scenegen.layer("UI")
out = scenegen.AssetWriter()
write = out.json

# --- palette -------------------------------------------------------------------------------
# One environment per column: sky top, sky bottom (horizon), far valley (under the gaps),
# tile face, tile stripe, ground, petals, end-screen sky.
ENVS = [
    {"name": "MEADOW", "sky": "#4aa3e8", "horizon": "#bfe6ff", "valley": "#1d3550", "hill": "#4f9a5a",
     "tile": "#8fd16a", "stripe": "#b9e88f", "ground": "#7a4f2a", "petal": [1.0, 0.55, 0.75, 1], "camera": [0.29, 0.64, 0.91, 1],
     "wind": "TilehopWind0"},
    {"name": "DESERT", "sky": "#f08a3c", "horizon": "#ffd89a", "valley": "#4a1f2e", "hill": "#c4703f",
     "tile": "#f3cf8a", "stripe": "#e0ac5c", "ground": "#a8462a", "petal": [1.0, 0.85, 0.3, 1], "camera": [0.94, 0.54, 0.24, 1],
     "wind": "TilehopWind1"},
    {"name": "NIGHT", "sky": "#0b1030", "horizon": "#2a2f6e", "valley": "#03040f", "hill": "#242a5c",
     "tile": "#4b3591", "stripe": "#4fe3ff", "ground": "#2a2050", "petal": [0.35, 0.95, 1.0, 1], "camera": [0.04, 0.06, 0.19, 1],
     "wind": "TilehopWind2"},
]
PRICES = [0, 2, 5]   # gold coins per environment: the first costs about one level's bonus and run
FACTORS = ["x1", "x1.5", "x2"]

# --- materials and textures ------------------------------------------------------------------
TEXTURES = {}
MATS = {
    "th_body": {"shader": "Diffuse", "color": "#ff7a1a"},
    "th_white": {"shader": "Diffuse", "color": "#f4f4f4"},
    "th_dark": {"shader": "Diffuse", "color": "#252833"},
    "th_skin": {"shader": "Diffuse", "color": "#f1c27d"},
    "th_edge": {"shader": "Unlit/Color", "color": "#fff176"},
    "th_post": {"shader": "Diffuse", "color": "#f4f4f4"},
    "th_cloud": {"shader": "Transparent/Unlit", "mainTexture": "th_cloud", "color": "#ffffffd0"},
    "th_hint": {"shader": "Transparent/Unlit", "mainTexture": "th_hint", "color": "#ffffff"},
    "th_destination": {"shader": "Transparent/Unlit", "mainTexture": "th_finish", "mainTextureScale": [3, 1], "color": "#ffffff"},
    "th_spiral": {"shader": "Transparent/Unlit", "mainTexture": "th_spiral", "color": "#ffffffb0"},
    "th_petal": {"shader": "Particles", "color": "#ffffff"},
    "th_shop_dim": {"shader": "Transparent/Unlit", "color": "#0a1a10c8"},
}
TEXTURES["th_cloud"] = scenegen.texture([128, 64], [
    {"type": "circle", "center": [40, 40], "radius": 22, "color": "#ffffff"},
    {"type": "circle", "center": [66, 30], "radius": 26, "color": "#ffffff"},
    {"type": "circle", "center": [92, 40], "radius": 20, "color": "#ffffff"},
    {"type": "rect", "rect": [36, 40, 60, 20], "radius": 10, "color": "#ffffff"}])
TEXTURES["th_hint"] = scenegen.texture([512, 200], [
    {"type": "rect", "rect": [0, 0, 512, 200], "radius": 36, "color": "#102018e6"},
    {"type": "rect", "rect": [8, 8, 496, 184], "radius": 30, "color": "#1d3a2a"},
    {"type": "text", "text": "TAP TO JUMP", "center": [256, 70], "height": 44, "bold": True, "color": "#ffffff", "maxWidth": 460},
    {"type": "text", "text": "HOLD TO JUMP HIGHER", "center": [256, 140], "height": 30, "bold": True, "color": "#ffe066", "maxWidth": 460}])
TEXTURES["th_finish"] = scenegen.texture([64, 64], [
    {"type": "rect", "rect": [0, 0, 32, 32], "color": "#ffffff"},
    {"type": "rect", "rect": [32, 32, 32, 32], "color": "#ffffff"},
    {"type": "rect", "rect": [32, 0, 32, 32], "color": "#ffffff60"},
    {"type": "rect", "rect": [0, 32, 32, 32], "color": "#ffffff60"}], wrap="repeat")
TEXTURES["th_spiral"] = scenegen.texture([256, 256], [
    {"type": "ring", "center": [128, 128], "radius": r, "width": 10, "from": a, "to": a + 200, "color": "#ffffff"}
    for r, a in ((30, 0), (55, 60), (80, 120), (105, 180))], wrap="repeat")
for i, e in enumerate(ENVS):
    # The tile's face: stripes across the run so the speed reads, a dark rim at the sides.
    TEXTURES["th_tile%d" % i] = scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": e["tile"]},
        {"type": "rect", "rect": [0, 0, 64, 14], "color": e["stripe"]},
        {"type": "rect", "rect": [0, 32, 64, 14], "color": e["stripe"]},
        {"type": "rect", "rect": [0, 0, 3, 64], "color": "#00000040"},
        {"type": "rect", "rect": [61, 0, 3, 64], "color": "#00000040"}], wrap="repeat")
    TEXTURES["th_sky%d" % i] = scenegen.texture([16, 256], [
        {"type": "gradient", "rect": [0, 0, 16, 128], "from": e["sky"], "to": e["horizon"], "vertical": True},
        {"type": "gradient", "rect": [0, 128, 16, 128], "from": e["horizon"], "to": e["valley"], "vertical": True},
        {"type": "gradient", "rect": [0, 132, 16, 124], "from": e["valley"], "to": e["valley"], "vertical": True}])
    # The far scenery above the horizon: hills, dunes or peaks against the sky.
    pts = {0: [[0, 128], [0, 90], [60, 60], [130, 84], [200, 50], [280, 80], [360, 44], [440, 76], [512, 58], [512, 128]],
           1: [[0, 128], [0, 100], [90, 80], [170, 96], [260, 70], [350, 92], [430, 74], [512, 90], [512, 128]],
           2: [[0, 128], [0, 96], [50, 40], [100, 90], [160, 30], [230, 88], [300, 50], [370, 92], [450, 36], [512, 80], [512, 128]]}[i]
    shapes = [{"type": "polygon", "points": pts, "color": e["hill"]}]
    if i == 0:
        shapes.append({"type": "circle", "center": [420, 20], "radius": 16, "color": "#fff6b0"})
    if i == 1:
        shapes.insert(0, {"type": "circle", "center": [256, 70], "radius": 44, "color": "#fff0a0"})
    if i == 2:
        shapes = [{"type": "circle", "center": [x, y], "radius": 1.6, "color": "#ffffff"}
                  for x, y in ((20, 10), (70, 30), (120, 8), (180, 22), (240, 12), (300, 34), (350, 6), (410, 26), (470, 14),
                               (500, 40), (40, 50), (150, 46), (270, 52), (390, 48))]
        shapes.append({"type": "circle", "center": [400, 22], "radius": 14, "color": "#f0f4ff"})
        shapes.append({"type": "polygon", "points": pts, "color": e["hill"]})
    TEXTURES["th_hills%d" % i] = scenegen.texture([512, 128], shapes)
    MATS["th_tile%d" % i] = {"shader": "Diffuse", "mainTexture": "th_tile%d" % i, "color": "#ffffff"}
    MATS["th_ground%d" % i] = {"shader": "Diffuse", "color": e["ground"]}
    MATS["th_sky%d" % i] = {"shader": "Unlit/Texture", "mainTexture": "th_sky%d" % i, "color": "#ffffff"}
    MATS["th_hills%d" % i] = {"shader": "Transparent/Unlit", "mainTexture": "th_hills%d" % i, "color": "#ffffff"}
for name, recipe in TEXTURES.items():
    write("textures/%s.json" % name, recipe)

# --- sounds ------------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, color="pink", gain=0.5, at=0.0, lowpass=None, attack=0.01, release=0.05):
    n = {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if lowpass:
        n["filter"] = {"type": "lowpass", "freq": lowpass}
    return n


SOUNDS = {
    "th_jump1": [tone(330, 0.16, to=660, wave="triangle", gain=0.35)],
    "th_jump2": [tone(360, 0.16, to=720, wave="triangle", gain=0.35)],
    "th_land1": [noise(0.08, "brown", 0.6, lowpass=400, attack=0.002)],
    "th_land2": [noise(0.07, "brown", 0.55, lowpass=520, attack=0.002)],
    # A looping patter of steps: four soft thumps per second.
    "th_run": [noise(0.05, "brown", 0.5, at=i * 0.25, lowpass=450, attack=0.002, release=0.03) for i in range(4)] +
              [noise(1.0, "white", 0.0, at=0.0)],
    # The wind: a long bed of filtered noise that loops without a seam (soft ends).
    "th_wind": [noise(4.0, "pink", 0.45, lowpass=700, attack=0.6, release=0.6),
                noise(2.0, "pink", 0.25, at=1.0, lowpass=1200, attack=0.8, release=0.8)],
    "th_intro": [tone(392, 0.12), tone(523, 0.12, at=0.14), tone(659, 0.2, at=0.28)],
    "th_achievement": [tone(523, 0.12), tone(659, 0.12, at=0.12), tone(784, 0.12, at=0.24), tone(1046, 0.45, at=0.36)],
    "th_purchase": [tone(784, 0.08, wave="triangle"), tone(1175, 0.2, wave="triangle", at=0.08)],
    "th_not_enough_coins": [tone(180, 0.12, gain=0.3), tone(140, 0.22, gain=0.3, at=0.14)],
}
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 9, "normalize": 0.7, "parts": parts})

# --- clips and the runner's animator ---------------------------------------------------------
def curve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


def pose(leg, arm, body_x=8):
    return [curve("Body", "localEulerAngles.x", [(0, body_x), (1, body_x)]),
            curve("LegL", "localEulerAngles.x", [(0, leg), (1, leg)]),
            curve("LegR", "localEulerAngles.x", [(0, -leg), (1, -leg)]),
            curve("Body/ArmL", "localEulerAngles.x", [(0, -arm), (1, -arm)]),
            curve("Body/ArmR", "localEulerAngles.x", [(0, arm), (1, arm)])]


RUN_T = 0.4
CLIPS = {
    # The runner drops onto the start tile with a spin, then stands ready.
    "th_intro": {"name": "th_intro", "length": 1.6, "wrapMode": "once", "curves": [
        curve("", "localPosition.y", [(0, 14), (0.8, 0), (1.0, 0.5), (1.2, 0), (1.6, 0)]),
        curve("", "localEulerAngles.y", [(0, -360), (0.8, 0), (1.6, 0)]),
        curve("LegL", "localEulerAngles.x", [(0, -40), (0.8, 0), (1.6, 0)]),
        curve("LegR", "localEulerAngles.x", [(0, 40), (0.8, 0), (1.6, 0)])]},
    "th_run": {"name": "th_run", "length": RUN_T, "wrapMode": "loop", "curves": [
        curve("", "localPosition.y", [(0, 0), (RUN_T / 4, 0.25), (RUN_T / 2, 0), (3 * RUN_T / 4, 0.25), (RUN_T, 0)]),
        curve("", "localEulerAngles.y", [(0, 0), (RUN_T, 0)]),
        curve("Body", "localEulerAngles.x", [(0, 10), (RUN_T, 10)]),
        curve("LegL", "localEulerAngles.x", [(0, 40), (RUN_T / 2, -40), (RUN_T, 40)]),
        curve("LegR", "localEulerAngles.x", [(0, -40), (RUN_T / 2, 40), (RUN_T, -40)]),
        curve("Body/ArmL", "localEulerAngles.x", [(0, -45), (RUN_T / 2, 45), (RUN_T, -45)]),
        curve("Body/ArmR", "localEulerAngles.x", [(0, 45), (RUN_T / 2, -45), (RUN_T, 45)])]},
    "th_jump": {"name": "th_jump", "length": 0.2, "wrapMode": "clampForever", "curves": [
        curve("", "localPosition.y", [(0, 0), (0.2, 0)])] + pose(-60, 150, 0)},
    "th_fall": {"name": "th_fall", "length": 0.5, "wrapMode": "loop", "curves": [
        curve("", "localPosition.y", [(0, 0), (0.5, 0)]),
        curve("Body", "localEulerAngles.x", [(0, -20), (0.5, -20)]),
        curve("Body/ArmL", "localEulerAngles.z", [(0, 150), (0.25, 120), (0.5, 150)]),
        curve("Body/ArmR", "localEulerAngles.z", [(0, -150), (0.25, -120), (0.5, -150)]),
        curve("LegL", "localEulerAngles.x", [(0, 30), (0.25, -30), (0.5, 30)]),
        curve("LegR", "localEulerAngles.x", [(0, -30), (0.25, 30), (0.5, -30)])]},
    # A tile rises into place as it appears ahead; Idle holds it there.
    "th_tile_rollin": {"name": "Rollin", "length": 0.7, "wrapMode": "clampForever", "curves": [
        curve("Tile", "localPosition.y", [(0, -14), (0.7, -0.3)])]},
    "th_tile_idle": {"name": "Idle", "length": 0.1, "wrapMode": "clampForever", "curves": [
        curve("Tile", "localPosition.y", [(0, -0.3), (0.1, -0.3)])]},
    "th_backdrop": {"name": "drift", "length": 1.0, "wrapMode": "pingPong", "curves": [
        curve("Hills", "localPosition.x", [(0, -30), (1, 30)])]},
    "th_clouds": {"name": "drift", "length": 1.0, "wrapMode": "loop", "curves": [
        curve("", "localPosition.x", [(0, -120), (1, 120)], "linear")]},
    "th_endfx_idle": {"name": "idle", "length": 2.0, "wrapMode": "loop", "curves": [
        curve("SpiralOffset", "localPosition.x", [(0, 0), (2, -1)], "linear"),
        curve("Spiral", "localEulerAngles.z", [(0, 0), (2, 90)], "linear")]},
}
for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)

run_state = state("Run", "th_run")
run_state["speedParameter"] = "RunSpeedMultiplier"
write("animators/th_runner.json", {
    "parameters": [{"name": "IsTouchingGround", "type": "bool", "default": True},
                   {"name": "IsFalling", "type": "bool"},
                   {"name": "RunSpeedMultiplier", "type": "float", "default": 1}],
    "layers": [animator_layer([
        state("MainMenu_Intro", "th_intro"), run_state, state("Jump", "th_jump"), state("IsFalling", "th_fall"),
    ], [
        after("MainMenu_Intro", "Run"),
        on("Run", "IsFalling", [{"parameter": "IsFalling", "mode": "if"}]),
        on("Jump", "IsFalling", [{"parameter": "IsFalling", "mode": "if"}]),
        on("Run", "Jump", [{"parameter": "IsTouchingGround", "mode": "ifNot"}]),
        on("Jump", "Run", [{"parameter": "IsTouchingGround", "mode": "if"}]),
    ], default_state="MainMenu_Intro")]})

# --- scene helpers -----------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER, tag=None):
    return scenegen.obj(name, pos, rot, scale, comps or {}, children, active=active, layer=layer, tag=tag)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True, layer=LAYER, extra=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat, extra), children, active, layer)


V = "@Tilehop/"
TPL = V + "Templates/"
TRACK = V + "Track/"
PLAYER = TRACK + "Player/"
CAM = PLAYER + "Camera/"

# --- tiles ---
# A tile is removed once the runner is 50 units past its start, so every tile is shorter than
# that by more than the stretch the camera sees behind the runner.----------------------------------------------------------------------------
WIDTH = 8.0
MAX_GAP = 18.0  # the fall trigger reaches past the widest gap to the next tile
# A runner that drops less than a unit below the next tile's face is snapped back onto it, which
# takes about 0.45 s of falling (7 units of run): every gap is wider than that, so a missed jump
# always ends in the gap.


def tile_model(name, length, gaps, extra=None):
    """A tile from z 0 to `length`, its nodes at length + gap, a fall trigger under it and its gap."""
    MATS["th_tile_" + name] = {"shader": "Diffuse", "mainTexture": "th_tile0", "mainTextureScale": [1, round(length / 6.0, 3)],
                               "color": "#ffffff"}
    tile = mesh("Tile", "Cube", "th_tile_" + name, [0, -0.3, length / 2], None, [WIDTH, 0.6, length], [
        mesh("Ground", "Cube", "th_ground0", [0, -2.3, 0], None, [0.94, 3.4, 0.985], layer=FLOOR),
        # A bright lip at the far end: the edge of every gap reads from afar.
        mesh("Edge", "Cube", "th_edge", [0, 0.55, 0.5 - 0.8 / length], None, [1.01, 0.12, 1.6 / length], layer=FLOOR),
    ], layer=FLOOR, extra={"BoxCollider": {"size": [1, 1, 1]}})
    nodes = [obj("NextTile%d" % (k + 1), [0, 0, round(length + g, 2)]) for k, g in enumerate(gaps)]
    kids = [tile, obj("NextTiles", None, None, None, {}, nodes + (extra or []))]
    fall_len = length + MAX_GAP
    kids.append(obj("Fall", [0, -3.2, fall_len / 2], None, None,
                    {"BoxCollider": {"size": [WIDTH * 4, 4, fall_len], "isTrigger": True}}))
    return obj(name, None, None, None, {"Animation": {"clips": ["th_tile_rollin", "th_tile_idle"], "playAutomatically": False}},
               kids, active=False)


def gaps(first, step, count=19):
    return [first + step * k for k in range(count)]


TEMPLATES = [
    # name, length, first gap, growth per node: from a long easy plate to short hops over wide gaps
    ("Easy", 36.0, 8.0, 0.3),
    ("Medium", 24.0, 9.0, 0.35),
    ("Hard", 14.0, 10.0, 0.4),
]
tile_env = {"tileColor": ["th_tile%d" % i for i in range(3)], "groundMaterial": ["th_ground%d" % i for i in range(3)]}

models, tile_objs = [], []
for name, length, g0, step in TEMPLATES:
    models.append(tile_model("TileModel" + name, length, gaps(g0, step)))
    tile_objs.append(obj("TH_Tile" + name, None, None, None, {"TH_Tile": dict(
        tile_env, modelTemplate=TPL + "TileModel" + name, startAnimation="Rollin")}, active=False))

START_LEN = 40.0
hint = mesh("Tutorial", "Quad", "th_hint", [-7.5, 3.2, 24], [0, -12, 0], [7.2, 2.8, 1])
models.append(tile_model("StartModel", START_LEN, gaps(8.0, 0.3, 6), [hint]))
tile_objs.append(obj("TH_StartTile", None, None, None, {"TH_TutorialTile": dict(
    tile_env, modelTemplate=TPL + "StartModel", startAnimation="Idle")}, active=False))

DEST_LEN = 36.0
dest_model = tile_model("DestinationModel", DEST_LEN, [])
dest_model["children"].append(obj("DestinationTile", [0, 0, 1], None, None, {}, [
    mesh("Destination", "Quad", "th_destination", [0, 4.2, 0], None, [WIDTH, 3.2, 1]),
    mesh("PostL", "Cube", "th_post", [-WIDTH / 2 - 0.3, 3.0, 0], None, [0.5, 6, 0.5]),
    mesh("PostR", "Cube", "th_post", [WIDTH / 2 + 0.3, 3.0, 0], None, [0.5, 6, 0.5])]))
# The goal has no gap after it: its trigger lies only under its own length.
dest_model["children"] = [c for c in dest_model["children"] if c["name"] != "Fall"]
models.append(dest_model)
tile_objs.append(obj("TH_DestinationTile", None, None, None, {"TH_DestinationTile": dict(
    tile_env, modelTemplate=TPL + "DestinationModel", startAnimation="Rollin")}, active=False))

for name, m in MATS.items():
    write("materials/%s.json" % name, m)

templates = obj("Templates", None, None, None, {}, tile_objs + models)

# --- the runner and its camera ---------------------------------------------------------------
def limb(name, pos, mat, size, pivot_y):
    return obj(name, pos, None, None, {}, [mesh("Limb", "Cube", mat, [0, pivot_y, 0], None, size)])


runner_model = obj("Model", None, None, [1.1, 1.1, 1.1], {"Animator": {"controller": "th_runner"}}, [
    obj("Body", [0, 1.3, 0], None, None, {}, [
        mesh("Torso", "Capsule", "th_body", [0, 0.35, 0], None, [0.9, 0.55, 0.7]),
        mesh("Head", "Sphere", "th_skin", [0, 1.2, 0], None, [0.7, 0.7, 0.7]),
        mesh("Cap", "Sphere", "th_white", [0, 1.42, -0.05], None, [0.74, 0.4, 0.74]),
        limb("ArmL", [-0.58, 0.75, 0], "th_white", [0.25, 0.8, 0.25], -0.4),
        limb("ArmR", [0.58, 0.75, 0], "th_white", [0.25, 0.8, 0.25], -0.4),
    ]),
    limb("LegL", [-0.22, 1.25, 0], "th_dark", [0.3, 1.2, 0.3], -0.6),
    limb("LegR", [0.22, 1.25, 0], "th_dark", [0.3, 1.2, 0.3], -0.6),
])

SKY_Z = 420.0
backdrops = []
for i in range(3):
    backdrops.append(obj("Backdrop%d" % i, None, None, None,
                         {"Animation": {"clips": ["th_backdrop"], "clip": "th_backdrop", "playAutomatically": True}}, [
        mesh("Sky", "Quad", "th_sky%d" % i, [0, -40, SKY_Z], None, [1400, 900, 1]),
        mesh("Hills", "Quad", "th_hills%d" % i, [0, 30, SKY_Z - 20], None, [1500, 150, 1]),
    ], active=(i == 0)))
clouds = obj("Clouds", None, None, None, {"Animation": {"clips": ["th_clouds"], "clip": "th_clouds", "playAutomatically": True}}, [
    mesh("Cloud%d" % i, "Quad", "th_cloud", [x, y, 300], None, [s * 2, s, 1])
    for i, (x, y, s) in enumerate(((-260, 150, 60), (-60, 190, 44), (160, 140, 70), (360, 200, 50)))])

petals = obj("Petals", [0, 0, -4], None, None, {"ParticleSystem": {
    "materials": ["th_petal"], "playOnAwake": True, "looping": True, "duration": 1.0,
    "startLifetime": {"min": 2.5, "max": 3.5, "random": True}, "startSpeed": {"min": 3, "max": 8, "random": True},
    "startSize": {"min": 0.5, "max": 1.0, "random": True}, "gravityModifier": 0.15, "maxParticles": 160,
    "rateOverTime": 40, "shape": "Sphere", "radius": 6}})
end_fx = obj("EndFX", [0, 0, 40], None, None, {"Animation": {"clips": ["th_endfx_idle"], "playAutomatically": False}}, [
    mesh("Spiral", "Quad", "th_spiral", [0, 0, 6], None, [70, 70, 1]),
    obj("SpiralOffset"),
    petals,
], active=False)

camera = obj("Camera", [1.58, 15.6, -36.72], None, None, {
    "Camera": {"fieldOfView": 68, "nearClipPlane": 0.3, "farClipPlane": 1000, "clearFlags": "SolidColor",
               "backgroundColor": ENVS[0]["camera"], "cullingMask": (1 << LAYER) | (1 << FLOOR)},
    "AudioListener": {}}, backdrops + [
    clouds, end_fx,
    mesh("ShopRoot", "Quad", "th_shop_dim", [0, 0, 8], None, [30, 20, 1], active=False),
])

player = obj("Player", [0, 0, 0], None, None, {
    "TH_Player": {"mainCamera": PLAYER + "Camera", "playerAnimator": PLAYER + "Model:Animator",
                  "jumpSounds": [V + "Sounds/Jump1:AudioSource", V + "Sounds/Jump2:AudioSource"],
                  "landSounds": [V + "Sounds/Land1:AudioSource", V + "Sounds/Land2:AudioSource"],
                  "runAudioSource": V + "Sounds/Run:AudioSource"},
    "Rigidbody": {"mass": 1, "drag": 0, "useGravity": True, "isKinematic": True, "constraints": "FreezeRotation"},
    "SphereCollider": {"center": [0, 1.0, 0], "radius": 0.6}}, [
    runner_model,
    # The camera's place behind the runner: the view copies it to the camera after every frame.
    obj("CameraAnchor", None, None, None, {}, [obj("CameraPosition", [1.2, 10.0, -24.0])]),
    camera,
], active=False)

light = obj("Light", None, [48, 25, 0], None, {"Light": {"type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.1,
                                                          "cullingMask": (1 << LAYER) | (1 << FLOOR)}})
track = obj("Track", None, None, None, {}, [player, light])

# --- sounds (sources) ------------------------------------------------------------------------
def src(name, clip, vol=1.0, loop=False, group="Sound"):
    c = {"outputGroup": group, "clip": clip, "volume": vol, "playOnAwake": False}
    if loop:
        c["loop"] = True
    return obj(name, None, None, None, {"AudioSource": c}, layer=None)


sounds = obj("Sounds", None, None, None, {}, [
    src("Wind", "th_wind", 0, True, ENVS[0]["wind"]), src("Run", "th_run", 0, True),
    src("Jump1", "th_jump1", 0.7), src("Jump2", "th_jump2", 0.7), src("Land1", "th_land1", 0.8), src("Land2", "th_land2", 0.8),
    src("Intro", "th_intro"), src("Achievement", "th_achievement"), src("Purchase", "th_purchase"),
    src("NotEnoughCoins", "th_not_enough_coins")], layer=None)

# --- shop GUI --------------------------------------------------------------------------------
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI, "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(t, size, color="#ffffff", bold=True, fit=False):
    d = {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": False, "color": color, "raycastTarget": False}
    if bold:
        d["fontStyle"] = "Bold"
    if fit:
        d["bestFit"] = True
        d["minFontSize"] = max(10, size * 2 // 3)
    return d


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def call(method, arg=None):
    c = {"target": "@MainController", "component": "MainController", "method": method}
    if arg is not None:
        c["mode"] = "Int"
        c["intArgument"] = arg
    return {"onClick": {"calls": [c]}}


S = V + "ShopGUI/"
CARD_W, CARD_H = 270, 330
cards = []
for i, e in enumerate(ENVS):
    x = (i - 1) * (CARD_W + 26)
    cards.append(ui("Card%d" % i, rect((0.5, 0.5), (0.5, 0.5), (x, -10), (CARD_W, CARD_H)), {"VectorShape": shape("#13261bf0", 24)}, [
        ui("Name", rect((0, 1), (1, 1), (0, -12), (0, 40), (0.5, 1)), {"Text": text(e["name"], 30)}),
        # A small picture of the environment: its sky, its far hills and a tile over its valley.
        ui("Preview", rect((0.5, 1), (0.5, 1), (0, -58), (CARD_W - 36, 130), (0.5, 1)), {"VectorShape": shape(e["sky"], 14, raycast=False)}, [
            ui("Valley", rect((0, 0), (1, 0), (0, 0), (0, 58), (0.5, 0)), {"VectorShape": shape(e["valley"], 14, raycast=False)}),
            ui("Tile", rect((0.5, 0), (0.5, 0), (-30, 20), (120, 22), (0.5, 0)), {"VectorShape": shape(e["tile"], 4, raycast=False)}),
            ui("Tile2", rect((0.5, 0), (0.5, 0), (78, 20), (60, 22), (0.5, 0)), {"VectorShape": shape(e["tile"], 4, raycast=False)}),
        ]),
        ui("Factor", rect((0.5, 1), (0.5, 1), (0, -196), (CARD_W - 36, 34), (0.5, 1)), {}, [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("COINS " + FACTORS[i], 24, "#ffe066")})]),
        ui("Holder", rect((0.5, 0), (0.5, 0), (0, 18), (210, 70), (0.5, 0)), {"VectorShape": shape("#0b170fe0", 22, raycast=False)}, [
            ui("BuySelect", rect((0, 0), (1, 1), (0, 0), (-8, -8)), {"VectorShape": shape("#2f9e44", 20),
                                                                     "Button": call("Tilehop_Shop_BuySelect", i)}, [
                ui("Label", rect((0, 0), (1, 1), (16, 0), (-40, 0)), {"Text": text("SELECT", 32, fit=True)}),
                ui("Coins", rect((0, 0.5), (0, 0.5), (16, 0), (34, 34), (0, 0.5)), {"VectorShape": shape("#f1c232", 17, "Circle", False)}),
            ]),
            ui("Check", rect((0, 0), (1, 1)), {"VectorShape": shape("#0b170f", 22, raycast=False)}, [
                ui("Label", rect((0, 0), (1, 1), (0, 0), (-20, 0)), {"Text": text("SELECTED", 30, "#7ee081", fit=True)})], active=False),
        ]),
    ]))

shop_gui = ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60, (960, 540))}, [
    ui("Title", rect((0.5, 1), (0.5, 1), (-120, -18), (440, 56), (0.5, 1)), {"Text": text("ENVIRONMENTS", 42)}),
    ui("Gold", rect((0.5, 1), (0.5, 1), (240, -18), (200, 56), (0.5, 1)), {"VectorShape": shape("#f1d27a", 28)}, [
        ui("Coin", rect((0, 0.5), (0, 0.5), (12, 0), (36, 36), (0, 0.5)), {"VectorShape": shape("#c98f10", 18, "Circle", False)}),
        ui("Label", rect((0, 0), (1, 1), (22, 0), (-48, 0)), {"Text": text("0", 36, "#303030")}),
    ]),
] + cards + [
    ui("Close", rect((0, 0), (0, 0), (24, 18), (180, 64), (0, 0)), {"VectorShape": shape("#c0392b", 22), "Button": call("Tilehop_Shop_Close")},
       [ui("Label", rect((0, 0), (1, 1), (0, 0), (-20, 0)), {"Text": text("BACK", 34, fit=True)})]),
], active=False)

# --- view ------------------------------------------------------------------------------------
view = {
    "mainCamera": PLAYER + "Camera:Camera",
    "transitionEffectColor": [0.5, 0.75, 0.25, 1],
    "root": TRACK[:-1], "player": TRACK + "Player:TH_Player",
    "playerAnimator": PLAYER + "Model:Animator", "cameraPosition": PLAYER + "CameraAnchor/CameraPosition",
    "background": [CAM + "Backdrop%d:Animation" % i for i in range(3)], "clouds": CAM + "Clouds:Animation",
    "startingTileTemplate": TPL + "TH_StartTile", "destinationTileTemplate": TPL + "TH_DestinationTile",
    "tileTemplates": [TPL + "TH_Tile" + t[0] for t in TEMPLATES],
    "windAudioSource": V + "Sounds/Wind:AudioSource", "windAudioMixers": [e["wind"] for e in ENVS],
    "introAudioSource": V + "Sounds/Intro:AudioSource", "achievmentAudioSource": V + "Sounds/Achievement:AudioSource",
    "purchaseSound": V + "Sounds/Purchase:AudioSource", "notEnoughCoinsSound": V + "Sounds/NotEnoughCoins:AudioSource",
    "environmentPrice": PRICES,
    "endGameFX": CAM + "EndFX:Animation", "endGameFXSpiral": CAM + "EndFX/Spiral:MeshRenderer",
    "endGameFXSpiralOffset": CAM + "EndFX/SpiralOffset",
    "petalColors": [e["petal"] for e in ENVS], "cameraColors": [e["camera"] for e in ENVS],
    "shopGUI": V + "ShopGUI", "shopRoot": CAM + "ShopRoot", "shopGUIGoldOwnedLabel": S + "Gold/Label:Text",
    "shopGUIBuySelectButton": [S + "Card%d/Holder/BuySelect" % i for i in range(3)],
    "shopGUIBuySelectButtonLabel": [S + "Card%d/Holder/BuySelect/Label:Text" % i for i in range(3)],
    "shopGUIBuySelectButtonCoins": [S + "Card%d/Holder/BuySelect/Coins" % i for i in range(3)],
    "shopGUIBuySelectButtonCheck": [S + "Card%d/Holder/Check" % i for i in range(3)],
}

scene = {"format": 1, "objects": [obj("Tilehop", None, None, None, {"TilehopView": view},
                                      [track, templates, sounds, shop_gui], layer=None)]}
write("scenes/main/tilehop.json", scene, [
    "Tilehop: the runner with its camera and backdrops under Track, the tile templates (easy to",
    "hard, the start tile with its hint, the destination), the sounds and the environment shop.",
    "Written by games/tilehop/scene/make_tilehop_scene.py; edit the script and run it again."])

model_paths = ["Tilehop/Templates/" + m["name"] for m in models]
check = {"scene": "Main", "paths": [
    "Tilehop/Track", "Tilehop/Track/Player", "Tilehop/Track/Player/Model", "Tilehop/Track/Player/Camera",
    "Tilehop/Track/Player/CameraAnchor/CameraPosition", "Tilehop/ShopGUI", "Tilehop/Track/Player/Camera/ShopRoot",
    "Tilehop/Templates/StartModel/NextTiles/Tutorial", "Tilehop/Templates/DestinationModel/DestinationTile/Destination",
    ] + [p + "/Tile" for p in model_paths] + [p + "/Tile/Ground" for p in model_paths] +
    ["Tilehop/Templates/TileModel%s/NextTiles/NextTile%d" % (t[0], k) for t in TEMPLATES for k in (1, 19)],
    "tags": ["MainController"],
    "states": {"Tilehop/Track/Player/Model:Animator": ["MainMenu_Intro", "IsFalling"]},
    "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATS.keys())}}
write("checks/tilehop.json", check)
print("written")
