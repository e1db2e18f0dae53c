#!/usr/bin/env python3
"""Writes Droidcolony's scene (assets/scenes/main/droidcolony.json), its materials, textures and
scene check.

Run it from anywhere: python3 games/droidcolony/scene/make_droidcolony_scene.py
Everything is built from primitives; the colony is seen through an orthographic camera at a
three-quarter view in a 960x540 landscape window.

The tile markers: one bare object (a name and a position) per tile, laid a row at a time with
the loader's repeat. The marker root is turned so that a marker's local z points up: a tile
turns its rubble piles about z and stands its coin marker and vial up with a local turn of 90
degrees about x. Inside the pile and floor templates each part is turned back (90 about x) so
the parts are written y-up."""
import os
import sys

sys.dont_write_bytecode = True  # the parts are imported from this folder: leave no cache in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dc_common import *  # noqa: E402,F401,F403
import dc_agents  # noqa: E402
import dc_hud  # noqa: E402
import dc_workshop  # noqa: E402

def map_shape():
    """The tiles the camera can show: the pan square grown by the widest view (orthographic
    size 5.5). On the ground the view is a rectangle turned 45 degrees: half its width across
    the screen, half its depth along the view. A tile is laid when its square meets the area."""
    across = ORTHO_MAX * ASPECT                                   # half width, along (1, 1)
    along = ORTHO_MAX / math.sin(math.radians(CAM_PITCH))        # half depth, along (1, -1)
    r2 = math.sqrt(2)
    reach_axis = PAN_REACH + (across + along) / r2 + 0.5
    reach_sum = (PAN_REACH * r2 + across) * r2 + 1               # |dx + dz|
    reach_diff = (PAN_REACH * r2 + along) * r2 + 1               # |dx - dz|
    n = int(math.floor(reach_axis))
    rows = []
    for dz in range(-n, n + 1):
        xs = [dx for dx in range(-n, n + 1) if abs(dx + dz) <= reach_sum and abs(dx - dz) <= reach_diff]
        rows.append((dz, xs[0], xs[-1]))
    return n, rows


MAP_REACH, MAP_ROWS = map_shape()
HUD = dc_hud.build()
WORKSHOP = dc_workshop.build()

# --- materials ---------------------------------------------------------------------------
MATS = {
    "dc_ground": {"shader": "Diffuse", "color": "#3a332d"},
    "dc_rock_a": {"shader": "Diffuse", "color": "#8a6a4f"},
    "dc_rock_b": {"shader": "Diffuse", "color": "#6b5443"},
    "dc_rock_c": {"shader": "Diffuse", "color": "#a58a6e"},
    "dc_stone": {"shader": "Diffuse", "color": "#6f7480"},
    "dc_floor": {"shader": "Diffuse", "color": "#7d8898"},
    "dc_floor_edge": {"shader": "Diffuse", "color": "#5c6676"},
    "dc_pad": {"shader": "Diffuse", "color": "#ffffff"},
    "dc_glow": {"shader": "Additive", "mainTexture": "dc_glow", "color": [1, 1, 1, 0]},
    "dc_progress": {"shader": "Unlit/Texture", "mainTexture": "dc_progress", "mainTextureScale": [1, 0.5]},
    "dc_hazard": {"shader": "Diffuse", "mainTexture": "dc_hazard", "mainTextureScale": [3, 1]},
    "dc_post": {"shader": "Diffuse", "color": "#3b3f47"},
    "dc_coin": {"shader": "Unlit/Color", "color": "#f4c430"},
    "dc_coin_rim": {"shader": "Unlit/Color", "color": "#b8860b"},
    "dc_coin_digits": {"shader": "Transparent/Unlit", "mainTexture": "Digits", "mainTextureScale": [0.1, 1], "color": "#2a1e05"},
    "dc_vial_glass": {"shader": "Transparent/Diffuse", "color": [0.85, 0.95, 1.0, 0.45]},
    "dc_vial_color": {"shader": "Unlit/Color", "color": "#ffffff"},
    "dc_vial_cap": {"shader": "Diffuse", "color": "#2b2f38"},
    "dc_base": {"shader": "Diffuse", "color": "#4a5362"},
    "dc_base_pad": {"shader": "Diffuse", "color": "#ffffff"},
    "dc_base_light": {"shader": "Unlit/Color", "color": "#8fe3ff"},
    "dc_flag_pole": {"shader": "Diffuse", "color": "#e8e8e8"},
    "dc_flag": {"shader": "Diffuse", "color": "#ff5a36"},
}
for name, m in MATS.items():
    write("materials/%s.json" % name, m)

TEXTURES = {
    # Bright diagonal bands that scroll across a flashing pad.
    "dc_glow": scenegen.texture([64, 64], [
        {"type": "polygon", "points": [[0, 0], [16, 0], [64, 48], [64, 64], [48, 64], [0, 16]], "color": [1, 1, 1, 0.9]},
        {"type": "polygon", "points": [[32, 0], [48, 0], [64, 16], [64, 32]], "color": [1, 1, 1, 0.9]},
        {"type": "polygon", "points": [[0, 32], [0, 48], [16, 64], [32, 64]], "color": [1, 1, 1, 0.9]},
    ], wrap="repeat", background=[1, 1, 1, 0.35]),
    # The construction bar: the lower half dark, the upper half green; the view slides the
    # texture by 0 to -0.5 so green fills the bar from the bottom up.
    "dc_progress": scenegen.texture([16, 64], [
        {"type": "rect", "rect": [0, 0, 16, 32], "color": "#52d273"},
        {"type": "rect", "rect": [0, 32, 16, 32], "color": "#39404d"},
    ], wrap="repeat", filter="point"),
    "dc_hazard": scenegen.texture([64, 16], [
        {"type": "polygon", "points": [[0, 16], [8, 0], [24, 0], [16, 16]], "color": "#1c1c1c"},
        {"type": "polygon", "points": [[32, 16], [40, 0], [56, 0], [48, 16]], "color": "#1c1c1c"},
    ], wrap="repeat", background="#f2a33a"),
}
for name, t in TEXTURES.items():
    write("textures/%s.json" % name, t)


# --- tile templates ----------------------------------------------------------------------
# Pile mounds: a few stones for the lowest tier, a low heap for the middle one and a tall
# heap with big rocks on top for the highest two.
def pile(name, mound, rocks):
    parts = []
    if mound:
        w, h, mat = mound
        parts.append(mesh("Mound", "Sphere", mat, [0, 0, 0], None, [w, h * 2, w]))
    for i, (x, y, z, s, mat) in enumerate(rocks):
        parts.append(mesh("Rock%d" % i, "Cube" if i % 2 else "Sphere", mat, [x, y, z], [0, 35 * i, 15 * i], [s, s * 0.8, s]))
    return obj(name, None, None, None, {}, [obj("Rubble", None, UPRIGHT, None, {}, parts)])


PILES = {
    "small": [pile("DC_PileSmall1", None, [(0.2, 0.06, -0.15, 0.2, "dc_rock_a"), (-0.22, 0.05, 0.18, 0.16, "dc_stone"),
                                            (-0.1, 0.05, -0.25, 0.14, "dc_rock_c")]),
              pile("DC_PileSmall2", None, [(-0.18, 0.06, -0.2, 0.2, "dc_rock_c"), (0.22, 0.05, 0.2, 0.16, "dc_rock_a"),
                                            (0.25, 0.04, -0.12, 0.12, "dc_stone")])],
    "medium": [pile("DC_PileMedium1", (0.8, 0.16, "dc_rock_b"), [(0.2, 0.14, -0.16, 0.26, "dc_rock_a"),
                                                                 (-0.2, 0.14, 0.18, 0.24, "dc_stone")]),
               pile("DC_PileMedium2", (0.8, 0.15, "dc_rock_b"), [(-0.2, 0.14, -0.14, 0.26, "dc_rock_c"),
                                                                 (0.2, 0.12, 0.18, 0.22, "dc_rock_a")])],
    "large": [pile("DC_PileLarge1", (1.0, 0.5, "dc_rock_b"), [(0.2, 0.4, -0.2, 0.34, "dc_rock_a"),
                                                               (-0.22, 0.38, 0.18, 0.32, "dc_stone"),
                                                               (0.02, 0.62, 0.02, 0.3, "dc_rock_c")]),
              pile("DC_PileLarge2", (1.0, 0.52, "dc_rock_b"), [(-0.2, 0.4, -0.2, 0.36, "dc_rock_c"),
                                                               (0.22, 0.38, 0.2, 0.32, "dc_rock_a"),
                                                               (0.0, 0.64, 0.0, 0.28, "dc_stone")])],
}

# The floor: the slab with its colour pad and glow, the construction barrier and its bar.
floor = obj("DC_Floor", None, None, None, {}, [
    obj("TileStatic", None, UPRIGHT, None, {}, [
        mesh("Slab", "Cube", "dc_floor", [0, 0.04, 0], None, [0.96, 0.08, 0.96]),
        mesh("ColorPad", "Quad", "dc_pad", [0, 0.085, 0], FACE_UP, [0.7, 0.7, 1], [
            mesh("ColorPadGlow", "Quad", "dc_glow", [0, 0, -0.01], None, [1.12, 1.12, 1], active=False)]),
    ]),
    obj("Construction", None, UPRIGHT, None, {}, [
        mesh("PostA", "Cube", "dc_post", [0.42, 0.16, 0.42], None, [0.05, 0.32, 0.05]),
        mesh("PostB", "Cube", "dc_post", [-0.42, 0.16, -0.42], None, [0.05, 0.32, 0.05]),
        mesh("BarA", "Cube", "dc_hazard", [0, 0.26, 0.42], None, [0.84, 0.07, 0.03]),
        mesh("BarB", "Cube", "dc_hazard", [0.42, 0.26, 0], [0, 90, 0], [0.84, 0.07, 0.03]),
    ]),
    # A direct child of the z-up floor root, turned to face the camera at the tile's near
    # corner (world (-0.3, 0.3, 0.3)); it fills from the bottom up.
    mesh("ProgressBar", "Quad", "dc_progress", zup_position(-0.3, 0.42, 0.3), zup_rotation(CAM_ROT), [0.2, 0.7, 1]),
])

# The coin marker faces the camera, floating at the tile's screen-left side.
COIN_SIDE = (0.16, 0.16)
coin = obj("DC_Coin", None, None, None, {}, [
    obj("Coin", [COIN_SIDE[0], 0.78, COIN_SIDE[1]], CAM_ROT, [0.62, 0.62, 0.62], {}, [
        mesh("Rim", "Disc", "dc_coin_rim", [0, 0, 0.01], None, [1.08, 1.08, 1]),
        mesh("Face", "Disc", "dc_coin", [0, 0, 0], None, [1, 1, 1]),
        mesh("CoinSingleDigit", "Quad", "dc_coin_digits", [0, 0, -0.02], None, [0.42, 0.62, 1]),
        mesh("CoinDigit1", "Quad", "dc_coin_digits", [-0.19, 0, -0.02], None, [0.36, 0.56, 1]),
        mesh("CoinDigit2", "Quad", "dc_coin_digits", [0.19, 0, -0.02], None, [0.36, 0.56, 1]),
    ]),
])

# The vial: its model attacher makes "ColorCube(Clone)"; the tile colours "Vial/Color".
VIAL_SIDE = (-0.16, -0.16)
color_cube = obj("ColorCube", None, None, None, {}, [
    obj("Vial", [VIAL_SIDE[0], 0.62, VIAL_SIDE[1]], [0, 0, 0], None, {}, [
        mesh("Color", "Cylinder", "dc_vial_color", [0, -0.06, 0], None, [0.17, 0.13, 0.17]),
        mesh("Glass", "Cylinder", "dc_vial_glass", [0, 0, 0], None, [0.22, 0.2, 0.22]),
        mesh("Cap", "Cylinder", "dc_vial_cap", [0, 0.23, 0], None, [0.14, 0.04, 0.14]),
    ]),
])
vial = obj("DC_Vial", None, None, None, {"InstantiateModel": {"modelTemplate": "@ColorCube"}})

# The motherbase: a 3 x 3 pad with a ring (the tile flashes) and a centre (the build flash).
motherbase_model = obj("DC_MotherbaseModel", None, None, None, {}, [
    mesh("Base", "Cube", "dc_base", [0, 0.05, 0], None, [2.96, 0.1, 2.96]),
    obj("SpawnTile", [0, 0.1, 0], None, None, {}, [
        mesh("SpawnTileColor", "Quad", "dc_base_pad", [0, 0.005, 0], FACE_UP, [2.7, 2.7, 1], [
            mesh("DamageGlow", "Quad", "dc_glow", [0, 0, -0.01], None, [1.04, 1.04, 1])]),
    ]),
    # A flat cylinder; its glow lies just above its top (local y 1).
    mesh("SpawnTileCenter", "Cylinder", "dc_base_pad", [0, 0.13, 0], None, [1.1, 0.03, 1.1], [
        mesh("SpawnTIleCenterGlow", "Disc", "dc_glow", [0, 1.3, 0], FACE_UP, [1, 1, 1])]),
])
for x, z in ((1.3, 1.3), (-1.3, 1.3), (1.3, -1.3), (-1.3, -1.3)):
    motherbase_model["children"].append(
        mesh("Light%d%d" % (x > 0, z > 0), "Cylinder", "dc_base_light", [x, 0.2, z], None, [0.12, 0.1, 0.12]))

# --- the map -----------------------------------------------------------------------------
def marker_rows():
    """Rows of markers under the z-up tile root (local x = world dx, local y = -dz). The 3 x 3
    block around the centre is the motherbase: its markers' names begin with "C"."""
    rows = []
    for dz, x0, x1 in MAP_ROWS:
        spans = []
        if abs(dz) <= 1:
            spans = [(x0, -2, "T"), (-1, 1, "C"), (2, x1, "T")]
        else:
            spans = [(x0, x1, "T")]
        for a, b, kind in spans:
            if b < a:
                continue
            rows.append({"repeat": b - a + 1, "name": "%sz%dx%d_{i}" % (kind, dz, a),
                         "position": [a, -dz, 0], "step": [1, 0, 0]})
    return rows


tiles = {"name": "Tiles", "layer": LAYER, "position": [CENTRE_X, 0, CENTRE_Z], "rotation": [-90, 0, 0],
         "children": marker_rows()}
span = 2 * MAP_REACH + 1
ground = obj("Ground", [CENTRE_X, -0.5, CENTRE_Z], None, None, {"BoxCollider": {"size": [span + 2, 1, span + 2]}},
             layer=GROUND_LAYER)
ground_model = mesh("GroundModel", "Cube", "dc_ground", [CENTRE_X, -0.05, CENTRE_Z], None, [span, 0.1, span])

flag = obj("Flag", [CENTRE_X - 2, 0, CENTRE_Z], None, None, {}, [
    mesh("Pole", "Cylinder", "dc_flag_pole", [0, 0.45, 0], None, [0.04, 0.45, 0.04]),
    mesh("Banner", "Cube", "dc_flag", [0.16, 0.78, 0], None, [0.3, 0.18, 0.02]),
])

colony = obj("Colony", None, None, None, {}, [
    obj("Sun", None, [55, 160, 0], None, {"Light": {"type": "Directional", "color": [1, 0.96, 0.9, 1],
                                                     "intensity": 1.05, "cullingMask": 1 << LAYER}}),
    ground, ground_model, tiles,
    obj("Motherbase", [CENTRE_X, 0, CENTRE_Z], None, None, {"DC_Motherbase": {
        "modelTemplate": "@DC_MotherbaseModel", "buildDroidColor": "#ffd24a", "healDroidColor": "#52d273",
        "damageVirusColor": "#ff4a3d", "walkDroidColor": "#5fc8ff"}}),
    flag,
] + HUD["markers"] + [WORKSHOP["stage"]])

camera = obj("CameraRig", [CENTRE_X, 0, CENTRE_Z], None, None, {}, [
    obj("Camera", list(CAM_OFFSET), CAM_ROT, None, {
        "Camera": {"orthographic": True, "orthographicSize": ORTHO_START, "nearClipPlane": 0.3, "farClipPlane": 80,
                   "clearFlags": "SolidColor", "backgroundColor": "#0f1318", "cullingMask": 1 << LAYER},
        "AudioListener": {}}),
])

view = {
    "mainCamera": V + "CameraRig/Camera:Camera", "transitionEffectColor": [0.3, 0.75, 0.85, 1],
    "root": V + "Colony", "tileNodesRoot": V + "Colony/Tiles",
    "rubbleModelSmallTemplate": ["@" + p["name"] for p in PILES["small"]],
    "rubbleModelMediumTemplate": ["@" + p["name"] for p in PILES["medium"]],
    "rubbleModelLargeTemplate": ["@" + p["name"] for p in PILES["large"]],
    "coinPickupTemplate": "@DC_Coin", "colorPickupModelTemplate": "@DC_Vial", "tileModelTemplate": "@DC_Floor",
    "healDroidColor": "#52d273", "walkDroidColor": "#5fc8ff", "damageVirusColor": "#ff4a3d",
    "constructionColor": "#f2a33a",
    "colorVariations": PALETTE,
    "motherbase": V + "Colony/Motherbase:DC_Motherbase",
    "actionFlag": V + "Colony/Flag",
}
agent_templates, agent_view, agent_paths, agent_states, agent_assets = dc_agents.build()
view.update(agent_view)
view.update(HUD["view"])
view.update(WORKSHOP["view"])

templates = PILES["small"] + PILES["medium"] + PILES["large"] + [floor, coin, color_cube, vial, motherbase_model]
templates += agent_templates + HUD["templates"]
scene = {"format": 1,
         "objects": [obj("Droidcolony", None, None, None, {"DroidcolonyView": view}, [camera, colony, HUD["hud"], WORKSHOP["panel"], HUD["sounds"]], layer=None)],
         "templates": templates}
writer.json_lines("scenes/main/droidcolony.json", scene, [
    "Droidcolony: the colony's camera, the tile markers over the ground, the motherbase, the flag, the",
    "templates of the tiles' models and the agents (droids, viruses, their models, bars and effects). Written by games/droidcolony/scene/make_droidcolony_scene.py;",
    "edit the script and run it again."])

check = {"scene": "Main", "paths": [
    "Droidcolony/CameraRig/Camera", "Droidcolony/Colony", "Droidcolony/Colony/Tiles", "Droidcolony/Colony/Ground",
    "Droidcolony/Colony/Motherbase", "Droidcolony/Colony/Flag",
    "DC_Floor/TileStatic/ColorPad", "DC_Floor/TileStatic/ColorPad/ColorPadGlow", "DC_Floor/ProgressBar",
    "DC_Floor/Construction", "DC_Coin/Coin/CoinDigit1", "DC_Coin/Coin/CoinDigit2", "DC_Coin/Coin/CoinSingleDigit",
    "ColorCube/Vial/Color", "DC_Vial",
    "DC_MotherbaseModel/SpawnTileCenter", "DC_MotherbaseModel/SpawnTileCenter/SpawnTIleCenterGlow",
    "DC_MotherbaseModel/SpawnTile/SpawnTileColor", "DC_MotherbaseModel/SpawnTile/SpawnTileColor/DamageGlow"]
    + [p["name"] for lst in PILES.values() for p in lst] + agent_paths + HUD["paths"] + WORKSHOP["paths"],
    "states": dict(agent_states, **HUD["states"]),
    "assets": {k: sorted(set(v + (sorted(MATS) if k == "Material" else sorted(TEXTURES) if k == "Texture" else [])))
               for k, v in agent_assets.items()}}
for k, v in list(HUD["assets"].items()) + list(WORKSHOP["assets"].items()):
    check["assets"][k] = sorted(set(check["assets"].get(k, []) + v))
write("checks/droidcolony.json", check)
print("written")
