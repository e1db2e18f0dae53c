#!/usr/bin/env python3
"""Writes Paperraid's world: the streamer's data (terrains, city and decoration groups, building
groups), the layout texts, and the templates of the buildings, the plane and its effects.

Run it from anywhere: python3 games/paperraid/scene/make_paperraid_scene.py
Everything is built from primitives with vertex colours; the game is landscape (960x540).

The world streams along +z from the world origin: the root "PaperraidWorld" holds the
WorldGenerator and, switched off, the templates ("PaperraidWorld/Templates/..."). The view's
own objects (camera, plane placement, displays) come from paperraid_view_scene.py when that
module exists: its build(ctx) returns the root objects to add, and may add to ctx's lists.

Sections ("# --- name"): palette, layout texts, world, scene."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402

WORLD_LAYER = scenegen.layer("Paperraid")  # 10
BUILDINGS_LAYER = scenegen.layer("Buildings")  # 27
writer = scenegen.AssetWriter()


# --- palette -----------------------------------------------------------------------------
VC = "Custom/Mobile-Diffuse-VertexColor"
VC_FAST = "Custom/Mobile-Diffuse-VertexColor-Fast"
COLORS = {
    "grass": "#7cc46a", "grass_light": "#a3d98c", "field": "#e2c96b", "field_dark": "#c9a94a",
    "road": "#6c6f7a", "paving": "#a7a9b3", "wall": "#f4e1c1", "wall_blue": "#cfe3f5", "roof_red": "#d1495b",
    "roof_blue": "#3d5a80", "roof_green": "#4f9d69", "stone": "#b8c0cc", "stone_dark": "#7d8796",
    "leaf": "#2d8a4e", "leaf_light": "#58b368", "trunk": "#7a4e2d", "metal": "#3b3b46", "pyro": "#e76f51",
    "pyro_yellow": "#f6c344", "gold": "#f4c430", "silver": "#cfd6de", "water": "#3a86c8", "pink": "#f4a7bb",
    "white": "#f7f7f2", "black": "#22232a", "orange": "#f08a24", "red": "#e63946", "green": "#43aa8b",
    "wood": "#a0683a", "purple": "#8e5bd6", "plane_body": "#f2f2f2", "plane_wing": "#e63946",
    "target": "#ff3b30", "cactus": "#5aa55a", "chili": "#d62828",
}
MATS = {"pr_" + k: scenegen.material(VC_FAST if k.startswith(("grass", "field", "road", "paving", "leaf")) else VC, v)
        for k, v in COLORS.items()}
MATS.update({
    "pr_sky": scenegen.material("Unlit/Texture", "#ffffff", texture="pr_sky"),
    "pr_clouds": scenegen.material("Transparent/Unlit", "#ffffff", texture="pr_clouds"),
    "pr_river": scenegen.material(VC_FAST, "#ffffff", texture="pr_water", scale=[1, 8]),
    "pr_digits": scenegen.material("Transparent/Unlit", "#ffffff", texture="pr_digits", scale=[0.1, 1]),
    "pr_blast": scenegen.material("Transparent/Diffuse", [1.0, 0.62, 0.2, 0.85]),
    "pr_smoke": scenegen.material("Particles", [0.55, 0.55, 0.58, 0.8], texture="SoftDot"),
    "pr_fire": scenegen.material("Particles", [1.0, 0.7, 0.3, 1], texture="SoftDot"),
    "pr_spark": scenegen.material("Particles", [0.5, 1.0, 0.6, 1], texture="SoftDot"),
    "pr_firework": scenegen.material("Particles", [1, 1, 1, 1], texture="SoftDot"),
})
TEXTURES = {
    "pr_sky": scenegen.texture([16, 128], [{"type": "gradient", "rect": [0, 0, 16, 128], "from": "#5aa9e6",
                                             "to": "#dff1fb", "vertical": True}]),
    "pr_clouds": scenegen.texture([256, 64], [
        *[{"type": "circle", "center": [x, y], "radius": r, "color": "#ffffffe0"}
          for x, y, r in ((30, 40, 14), (48, 34, 18), (68, 42, 12), (150, 30, 16), (172, 24, 20), (196, 34, 14),
                          (226, 44, 10))]]),
    "pr_water": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": COLORS["water"]},
        *[{"type": "line", "from": [x, 8 + (x * 7) % 48], "to": [x + 14, 8 + (x * 7) % 48], "width": 2,
           "color": "#9fd3f5"} for x in range(0, 64, 16)]], wrap="repeat"),
    "pr_digits": scenegen.texture([320, 32], [
        *[{"type": "text", "text": str(d), "center": [16 + 32 * d, 16], "height": 28, "bold": True,
           "color": "#1d2a44"} for d in range(10)]]),
}

SOUNDS = {
    "pr_boom1": [{"type": "noise", "color": "brown", "duration": 0.7, "gain": 0.7, "at": 0,
                  "envelope": {"attack": 0.005, "release": 0.5}, "filter": {"type": "lowpass", "freq": 700}}],
    "pr_boom2": [{"type": "noise", "color": "brown", "duration": 0.6, "gain": 0.7, "at": 0,
                  "envelope": {"attack": 0.005, "release": 0.4}, "filter": {"type": "lowpass", "freq": 1000}},
                 {"type": "tone", "wave": "sine", "freq": 70, "to": 35, "duration": 0.4, "gain": 0.4, "at": 0,
                  "envelope": {"attack": 0.005, "release": 0.2}}],
    "pr_boom3": [{"type": "noise", "color": "pink", "duration": 0.8, "gain": 0.6, "at": 0,
                  "envelope": {"attack": 0.01, "release": 0.6}, "filter": {"type": "lowpass", "freq": 500}}],
    "pr_cannon": [{"type": "noise", "color": "white", "duration": 0.3, "gain": 0.5, "at": 0,
                   "envelope": {"attack": 0.002, "release": 0.2}, "filter": {"type": "lowpass", "freq": 1800}},
                  {"type": "tone", "wave": "sine", "freq": 110, "to": 50, "duration": 0.25, "gain": 0.4, "at": 0,
                   "envelope": {"attack": 0.002, "release": 0.1}}],
    "pr_bomb_fall": [{"type": "tone", "wave": "sine", "freq": 1400, "to": 500, "duration": 1.6, "gain": 0.25, "at": 0,
                      "envelope": {"attack": 0.05, "release": 0.2}}],
    "pr_crash": [{"type": "tone", "wave": "saw", "freq": 400, "to": 90, "duration": 1.2, "gain": 0.3, "at": 0,
                  "envelope": {"attack": 0.01, "release": 0.3}}],
    "pr_repair": [{"type": "tone", "wave": "triangle", "freq": f, "duration": 0.12, "gain": 0.3, "at": i * 0.1,
                   "envelope": {"attack": 0.005, "release": 0.05}} for i, f in enumerate((523, 659, 784, 1047))],
    "pr_pyro1": [{"type": "noise", "color": "white", "duration": 0.5, "gain": 0.35, "at": 0,
                  "envelope": {"attack": 0.05, "release": 0.3}, "filter": {"type": "bandpass", "freq": 2500}}],
    "pr_pyro2": [{"type": "noise", "color": "white", "duration": 0.4, "gain": 0.35, "at": 0,
                  "envelope": {"attack": 0.03, "release": 0.3}, "filter": {"type": "bandpass", "freq": 3200}}],
    "pr_firework1": [{"type": "noise", "color": "white", "duration": 0.15, "gain": 0.5, "at": 0,
                      "envelope": {"attack": 0.002, "release": 0.1}, "filter": {"type": "highpass", "freq": 2000}},
                     {"type": "noise", "color": "white", "duration": 0.6, "gain": 0.2, "at": 0.12,
                      "envelope": {"attack": 0.01, "release": 0.5}, "filter": {"type": "highpass", "freq": 4000}}],
    "pr_firework2": [{"type": "noise", "color": "pink", "duration": 0.2, "gain": 0.5, "at": 0,
                      "envelope": {"attack": 0.002, "release": 0.15}, "filter": {"type": "bandpass", "freq": 1500}},
                     {"type": "tone", "wave": "sine", "freq": 1800, "to": 900, "duration": 0.4, "gain": 0.15,
                      "at": 0.1, "envelope": {"attack": 0.01, "release": 0.3}}],
}


# --- clips -------------------------------------------------------------------------------
def tcurve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


CLIPS = {
    # Every building model: a slow breathing while it stands, a squash into rubble when hit.
    "pr_building_idle": scenegen.clip(2.0, [tcurve("Body", "localScale.y", [(0, 1), (1.0, 1.04), (2.0, 1)])],
                                      wrap="loop"),
    "pr_building_destroy": scenegen.clip(0.5, [
        tcurve("Body", "localScale.y", [(0, 1), (0.12, 1.15), (0.5, 0.12)]),
        tcurve("Body", "localScale.x", [(0, 1), (0.5, 1.25)]),
        tcurve("Body", "localScale.z", [(0, 1), (0.5, 1.25)]),
    ], wrap="clampForever"),
    "pr_tree_idle": scenegen.clip(3.0, [tcurve("Body", "localEulerAngles.z", [(0, -2), (1.5, 2), (3.0, -2)])],
                                  wrap="loop"),
    "pr_plane_idle": scenegen.clip(2.0, [tcurve("Body", "localPosition.y", [(0, 0), (1.0, 0.4), (2.0, 0)]),
                                         tcurve("Body/Propeller", "localEulerAngles.z", [(0, 0), (2.0, 3600)], "linear")],
                                   wrap="loop"),
    "pr_plane_repair": scenegen.clip(1.0, [tcurve("Body", "localEulerAngles.z", [(0, 0), (1.0, 360)], "linear"),
                                           tcurve("Body/Propeller", "localEulerAngles.z", [(0, 0), (1.0, 1800)], "linear")],
                                     wrap="clampForever"),
    "pr_plane_destroy": scenegen.clip(1.5, [tcurve("Body", "localEulerAngles.x", [(0, 0), (1.5, 35)]),
                                            tcurve("Body", "localPosition.y", [(0, 0), (1.5, -6)]),
                                            tcurve("Body", "localEulerAngles.z", [(0, 0), (1.5, 25)])],
                                      wrap="clampForever"),
    "pr_plane_win": scenegen.clip(1.2, [tcurve("Body", "localEulerAngles.z", [(0, 0), (1.2, 360)], "linear"),
                                        tcurve("Body/Propeller", "localEulerAngles.z", [(0, 0), (1.2, 2160)], "linear")],
                                  wrap="loop"),
    "pr_target_idle": scenegen.clip(1.0, [*scenegen.axis_curves("Ring", "localScale", [(0, 1), (0.5, 1.12), (1.0, 1)],
                                                                interp="smooth", axes="xz")], wrap="loop", name="idle"),
    "pr_target_destroy": scenegen.clip(0.4, [*scenegen.axis_curves("Ring", "localScale", [(0, 1.6), (0.4, 1)],
                                                                   axes="xz")], wrap="clampForever", name="destroy"),
    "pr_coin_rise": scenegen.clip(1.2, [tcurve("Coin", "localPosition.y", [(0, 3), (1.2, 14)]),
                                        tcurve("Coin", "localEulerAngles.y", [(0, 0), (0.6, 360), (1.2, 360)])]),
    "pr_sky_drift": scenegen.clip(60.0, [tcurve("Clouds", "localPosition.x", [(0, -200), (30, 200), (60, -200)])],
                                  wrap="loop"),
    "pr_heal_spin": scenegen.clip(1.0, [tcurve("", "localEulerAngles.y", [(0, 0), (1.0, 360)], "linear")], wrap="loop"),
}
# Four rocket flights: up out of the building and down 20 to 28 units away, each its own way.
FLIGHTS = [(0, 26), (-22, 12), (22, 12), (8, -20)]
for i, (fx, fz) in enumerate(FLIGHTS, 1):
    CLIPS["pr_flight%d_fly" % i] = scenegen.clip(1.6, [
        tcurve("RocketRotation/RocketNode", "localPosition.x", [(0, 0), (1.6, fx)], "linear"),
        tcurve("RocketRotation/RocketNode", "localPosition.z", [(0, 0), (1.6, fz)], "linear"),
        tcurve("RocketRotation/RocketNode", "localPosition.y", [(0, 2), (0.8, 26), (1.6, -1)]),
    ])


# --- scene helpers -------------------------------------------------------------------------
def part(name, mesh, mat, pos, scale, rot=None, layer=WORLD_LAYER, children=None):
    return scenegen.obj(name, pos, rot, scale, scenegen.mesh_components(mesh, "pr_" + mat), children,
                        layer=layer, digits=3)


def model(name, parts, clips=("pr_building_idle", "pr_building_destroy"), layer=BUILDINGS_LAYER, extra=None,
          nodes=None):
    """A building model: its parts under "Body", animated by the shared clips; `nodes` are
    children of the model itself (the nodes the code finds by path: "Smoke", "Reactor/...")."""
    comps = {"Animation": {"clip": clips[0], "clips": list(clips), "playAutomatically": False}}
    if extra:
        comps.update(extra)
    return scenegen.obj(name, components=comps, layer=layer, children=[
        scenegen.obj("Body", layer=layer, children=parts)] + (nodes or []))


T = "PaperraidWorld/Templates/"


def tref(name, component=None):
    return scenegen.ref(T + name, component)


def building(name, model_name, component="PR_Building", score=30, coins=1, extra=None, children=None):
    fields = {"meshTemplate": tref(model_name), "coinDropTemplate": tref("CoinDrop"), "score": score, "coins": coins}
    if extra:
        fields.update(extra)
    return scenegen.obj(name, tag="Buildings", layer=BUILDINGS_LAYER, components={component: fields},
                        children=children)


B = BUILDINGS_LAYER


def house(wall, roof, w=8, d=8, h=6):
    return [part("Walls", "Cube", wall, [0, h / 2, 0], [w, h, d], layer=B),
            part("Roof", "Cube", roof, [0, h + 1.2, 0], [w * 0.78, w * 0.78, d + 0.6], [0, 0, 45], layer=B),
            part("Door", "Cube", "wood", [0, 1.4, -d / 2 - 0.05], [1.6, 2.8, 0.2], layer=B),
            part("Window1", "Cube", "wall_blue", [-w / 4 - 0.4, h * 0.6, -d / 2 - 0.05], [1.4, 1.4, 0.2], layer=B),
            part("Window2", "Cube", "wall_blue", [w / 4 + 0.4, h * 0.6, -d / 2 - 0.05], [1.4, 1.4, 0.2], layer=B)]


def tower(stone, roof, h=16):
    return [part("Shaft", "Cylinder", stone, [0, h / 2, 0], [5, h / 2, 5], layer=B),
            part("Top", "Cylinder", "stone_dark", [0, h + 0.6, 0], [6.4, 0.6, 6.4], layer=B),
            part("Cap", "Sphere", roof, [0, h + 2.6, 0], [5, 5, 5], layer=B),
            part("Window", "Cube", "black", [0, h * 0.7, -2.5], [1.2, 2, 0.3], layer=B)]


def tree(leaf, h=6):
    return [part("Trunk", "Cylinder", "trunk", [0, h / 4, 0], [1, h / 4, 1], layer=B),
            part("Crown", "Sphere", leaf, [0, h * 0.75, 0], [5, 5.5, 5], layer=B),
            part("Crown2", "Sphere", leaf, [0, h * 0.75 + 2.6, 0], [3.4, 3.4, 3.4], layer=B)]


# The sixteen toys, each its own shape and colours (their names are the toy shop's).
def toy_parts(name):
    if name == "Mushroom":
        return [part("Stem", "Cylinder", "white", [0, 2.5, 0], [2.6, 2.5, 2.6], layer=B),
                part("Cap", "Sphere", "red", [0, 5.4, 0], [9, 4.4, 9], layer=B),
                *[part("Dot%d" % i, "Sphere", "white", [x, 6.8, z], [1.4, 1, 1.4], layer=B)
                  for i, (x, z) in enumerate(((-2, -2.5), (2, -2), (0, 2.6), (-2.6, 1)))],
                part("Door", "Cube", "wood", [0, 1.2, -1.35], [1.2, 2.2, 0.2], layer=B)]
    if name == "Pumpkin":
        return [part("Fruit", "Sphere", "orange", [0, 3.4, 0], [9, 6.4, 9], layer=B),
                part("Rib", "Sphere", "pyro", [0, 3.4, 0], [5, 6.6, 9.3], layer=B),
                part("Stalk", "Cylinder", "leaf", [0, 7.2, 0], [0.9, 1, 0.9], layer=B),
                part("Door", "Cube", "black", [0, 1.6, -4.4], [1.8, 2.4, 0.3], layer=B)]
    if name == "Strawberry":
        return [part("Berry", "Sphere", "red", [0, 4.2, 0], [7, 8.4, 7], layer=B),
                *[part("Seed%d" % i, "Sphere", "pyro_yellow", [x, y, -3.3], [0.5, 0.7, 0.3], layer=B)
                  for i, (x, y) in enumerate(((-1.5, 5), (1.4, 4.2), (0, 2.6), (-0.6, 6.4), (1.2, 6.6)))],
                part("Leaves", "Cylinder", "leaf_light", [0, 8.3, 0], [6, 0.3, 6], layer=B),
                part("Stalk", "Cylinder", "leaf", [0, 9.2, 0], [0.7, 0.9, 0.7], layer=B)]
    if name == "CactusBandit":
        return [part("Trunk", "Capsule", "cactus", [0, 5, 0], [3.4, 5, 3.4], layer=B),
                part("ArmL", "Capsule", "cactus", [-3, 5.5, 0], [1.6, 2.2, 1.6], layer=B),
                part("ArmR", "Capsule", "cactus", [3, 6.5, 0], [1.6, 2.2, 1.6], layer=B),
                part("Hat", "Cylinder", "black", [0, 10.4, 0], [6, 0.25, 6], layer=B),
                part("Crown", "Cylinder", "black", [0, 11.3, 0], [3.2, 1, 3.2], layer=B),
                part("Mask", "Cube", "black", [0, 8.2, -1.65], [3.2, 0.8, 0.3], layer=B)]
    if name == "ChiliHouse":
        return [part("Pod", "Capsule", "chili", [0, 3, 0], [5, 6.5, 5], [90, 0, 0], layer=B),
                part("Stalk", "Cylinder", "leaf", [0, 3.2, 6.4], [1.4, 1.2, 1.4], [90, 0, 0], layer=B),
                part("Door", "Cube", "pyro_yellow", [0, 2, -6.2], [1.6, 2.4, 0.3], layer=B),
                part("Window", "Cube", "pyro_yellow", [2.4, 3.6, -2], [0.3, 1.2, 1.2], layer=B)]
    if name == "PiggyBank":
        return [part("Belly", "Sphere", "pink", [0, 4, 0], [8, 6.6, 10], layer=B),
                part("Snout", "Cylinder", "pink", [0, 4.4, -5.2], [2.6, 0.6, 2.6], [90, 0, 0], layer=B),
                part("EarL", "Cube", "pink", [-2, 7.4, -2.6], [1.4, 1.6, 0.4], [0, 0, 20], layer=B),
                part("EarR", "Cube", "pink", [2, 7.4, -2.6], [1.4, 1.6, 0.4], [0, 0, -20], layer=B),
                part("Slot", "Cube", "black", [0, 7.35, 0.5], [0.5, 0.2, 3], layer=B),
                *[part("Leg%d" % i, "Cylinder", "pink", [x, 0.8, z], [1.6, 0.8, 1.6], layer=B)
                  for i, (x, z) in enumerate(((-2.4, -3), (2.4, -3), (-2.4, 3), (2.4, 3)))]]
    if name == "Safebox":
        return [part("Box", "Cube", "stone_dark", [0, 3.5, 0], [7, 7, 7], layer=B),
                part("Door", "Cube", "stone", [0, 3.5, -3.55], [5.6, 5.6, 0.2], layer=B),
                part("Dial", "Cylinder", "gold", [0, 3.5, -3.8], [2, 0.2, 2], [90, 0, 0], layer=B),
                part("Handle", "Cube", "black", [1.8, 3.5, -3.8], [0.4, 1.6, 0.4], layer=B)]
    if name == "Chest":
        return [part("Box", "Cube", "wood", [0, 2.2, 0], [9, 4.4, 6], layer=B),
                part("Lid", "Cylinder", "wood", [0, 4.4, 0], [6, 4.5, 6], [0, 0, 90], layer=B),
                part("Band1", "Cube", "gold", [-3, 3.5, 0], [0.6, 7.2, 6.3], layer=B),
                part("Band2", "Cube", "gold", [3, 3.5, 0], [0.6, 7.2, 6.3], layer=B),
                part("Lock", "Cube", "gold", [0, 4.2, -3.1], [1.2, 1.6, 0.4], layer=B)]
    if name == "Vault":
        return [part("Block", "Cube", "stone", [0, 5, 0], [12, 10, 8], layer=B),
                part("Door", "Cylinder", "silver", [0, 5, -4.1], [7.5, 0.35, 7.5], [90, 0, 0], layer=B),
                part("Wheel", "Cylinder", "gold", [0, 5, -4.6], [2.4, 0.3, 2.4], [90, 0, 0], layer=B),
                part("Spoke1", "Cube", "gold", [0, 5, -4.8], [5, 0.4, 0.3], layer=B),
                part("Spoke2", "Cube", "gold", [0, 5, -4.8], [0.4, 5, 0.3], layer=B)]
    if name == "MoneyBank":
        return [part("Hall", "Cube", "white", [0, 4, 0], [12, 8, 8], layer=B),
                part("Pediment", "Cube", "stone", [0, 9.6, -0.5], [8.8, 8.8, 9], [0, 0, 45], layer=B),
                *[part("Column%d" % i, "Cylinder", "stone", [x, 4, -4.8], [1.2, 4, 1.2], layer=B)
                  for i, x in enumerate((-4.5, -1.5, 1.5, 4.5))],
                part("Sign", "Cylinder", "gold", [0, 10, -5.2], [3, 0.3, 3], [90, 0, 0], layer=B)]
    if name == "CoinDoubler":
        return [part("Coin1", "Cylinder", "gold", [-2.2, 4.6, 0], [7.5, 0.6, 7.5], [90, 0, 0], layer=B),
                part("Coin2", "Cylinder", "gold", [2.2, 4.6, 1.4], [7.5, 0.6, 7.5], [90, 0, 0], layer=B),
                part("Mark", "Cube", "orange", [-2.2, 4.6, -0.7], [1, 4, 0.2], layer=B),
                part("Stand", "Cube", "wood", [0, 0.5, 0.7], [10, 1, 4], layer=B)]
    if name == "PyroCart":
        return [part("Cart", "Cube", "pyro", [0, 2.4, 0], [7, 2.6, 5], layer=B),
                *[part("Wheel%d" % i, "Cylinder", "black", [x, 1, z], [2, 0.3, 2], [0, 0, 90], layer=B)
                  for i, (x, z) in enumerate(((-3.6, -1.6), (3.6, -1.6), (-3.6, 1.6), (3.6, 1.6)))],
                *[part("Rocket%d" % i, "Cylinder", "pyro_yellow", [x, 5, 0], [0.8, 1.6, 0.8], layer=B)
                  for i, x in enumerate((-2, 0, 2))]]
    if name == "PyroKiosk":
        return [part("Booth", "Cube", "pyro_yellow", [0, 3, 0], [6, 6, 6], layer=B),
                part("Awning", "Cube", "red", [0, 6.6, -0.6], [7, 0.6, 7.4], layer=B),
                part("Counter", "Cube", "wood", [0, 2.2, -3.2], [6, 0.6, 1], layer=B),
                *[part("Rocket%d" % i, "Cylinder", "pyro", [x, 8.4, 0], [0.7, 1.4, 0.7], layer=B)
                  for i, x in enumerate((-1.8, 0, 1.8))]]
    if name == "PyroShop":
        return [part("Shop", "Cube", "purple", [0, 4, 0], [10, 8, 8], layer=B),
                part("Roof", "Cube", "pyro_yellow", [0, 8.4, 0], [11, 0.8, 9], layer=B),
                part("Window", "Cube", "pyro_yellow", [0, 3.4, -4.05], [6, 3, 0.2], layer=B),
                *[part("Rocket%d" % i, "Cylinder", "red", [x, 10.6, 0], [0.9, 1.8, 0.9], layer=B)
                  for i, x in enumerate((-3, 0, 3))]]
    raise KeyError(name)


def workshop_parts(wall, roof):
    return [part("Shed", "Cube", wall, [0, 3, 0], [10, 6, 8], layer=B),
            part("Roof", "Cube", roof, [0, 6.4, 0], [10.6, 0.8, 8.6], layer=B),
            part("Door", "Cube", "pyro_yellow", [0, 2, -4.05], [3, 4, 0.2], layer=B)]


def workshop_nodes():
    return [part("Chimney", "Cylinder", "stone_dark", [3, 8.5, 2], [1.6, 2.5, 1.6], layer=B,
                 children=[scenegen.obj("Smoke", [0, 1.2, 0], layer=B)])]


def factory_parts(wall, roof):
    return [part("Hall", "Cube", wall, [0, 4, 0], [14, 8, 10], layer=B),
            part("Sawtooth", "Cube", roof, [0, 8.6, 0], [14.4, 1.2, 10.4], layer=B),
            part("Door", "Cube", "pyro_yellow", [0, 2.5, -5.05], [4, 5, 0.2], layer=B)]


def factory_nodes():
    return [scenegen.obj("Reactor", [0, 0, 0], layer=B, children=[
                part("Chimney1", "Cylinder", "stone_dark", [-4, 11, 3], [1.8, 4, 1.8], layer=B,
                     children=[scenegen.obj("Smoke1", [0, 1.1, 0], layer=B)]),
                part("Chimney2", "Cylinder", "stone_dark", [4, 11, 3], [1.8, 4, 1.8], layer=B,
                     children=[scenegen.obj("Smoke2", [0, 1.1, 0], layer=B)]),
            ])]


def cannon_parts():
    return [part("Base", "Cylinder", "stone_dark", [0, 1, 0], [7, 1, 7], layer=B),
            part("Turret", "Sphere", "metal", [0, 3, 0], [5, 4, 5], layer=B),
            part("Barrel", "Cylinder", "metal", [0, 5.4, -1.6], [1.6, 2.6, 1.6], [-40, 0, 0], layer=B,
                 children=[scenegen.obj("Muzzle", [0, 1.0, 0], layer=B)]),
            part("Band", "Cylinder", "red", [0, 3.2, 0], [5.2, 0.3, 5.2], layer=B)]


def particles(name, mat, *, looping, play=False, life=(0.6, 1.2), speed=(2, 5), size=(1, 2.5), rate=0,
              bursts=None, shape="Sphere", radius=1, start=(1, 1, 1, 1), end=(1, 1, 1, 0), gravity=0,
              pos=None, extra=None):
    ps = {"duration": 1.0, "looping": looping, "playOnAwake": play,
          "startLifetime": {"min": life[0], "max": life[1], "random": True},
          "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
          "startSize": {"min": size[0], "max": size[1], "random": True},
          "gravityModifier": gravity, "maxParticles": 200, "bursts": bursts or [], "rateOverTime": rate,
          "shape": shape, "radius": radius, "colorOverLifetime": True, "colorStart": list(start),
          "colorEnd": list(end), "materials": [mat]}
    comps = {"ParticleSystem": ps}
    if extra:
        comps.update(extra)
    return scenegen.obj(name, pos, components=comps, layer=WORLD_LAYER)


def sound(name, clip, volume=1.0):
    return scenegen.obj(name, components={"AudioSource": {"outputGroup": "Sound", "clip": clip, "volume": volume,
                                                          "playOnAwake": False}})


# --- templates -----------------------------------------------------------------------------
HOUSES = [("House1", "wall", "roof_red"), ("House2", "wall_blue", "roof_blue"), ("House3", "wall", "roof_green")]
TOWERS = [("Tower1", "stone", "roof_red"), ("Tower2", "stone", "roof_blue")]
TREES = [("Tree1", "leaf"), ("Tree2", "leaf_light")]
TOY_COINS = {"Mushroom": 2, "Pumpkin": 2, "Strawberry": 2, "CactusBandit": 3, "ChiliHouse": 3, "PiggyBank": 4,
             "Safebox": 5, "Chest": 5, "Vault": 6, "MoneyBank": 6, "CoinDoubler": 8, "PyroCart": 3, "PyroKiosk": 3,
             "PyroShop": 4, "PyroWorkshop": 4, "PyroFactory": 5}
TOYS = ["Mushroom", "Pumpkin", "Strawberry", "CactusBandit", "ChiliHouse", "PiggyBank", "Safebox", "Chest", "Vault",
        "MoneyBank", "CoinDoubler", "PyroCart", "PyroKiosk", "PyroShop", "PyroWorkshop", "PyroFactory"]
# The buildings' sounds live in the world (a template's own sources never play).
PYRO_SOUNDS = {"destroySound": [scenegen.ref("PaperraidWorld/Sounds/Pyro1", "AudioSource"),
                                scenegen.ref("PaperraidWorld/Sounds/Pyro2", "AudioSource")]}


def pyro_fields(rockets):
    return dict(PYRO_SOUNDS, rocketTemplate=tref("Rocket"), rockets=rockets)


def building_templates():
    out = []
    for name, wall, roof in HOUSES:
        out += [model(name + "Model", house(wall, roof)), building(name, name + "Model", score=30, coins=1)]
    for name, stone, roof in TOWERS:
        out += [model(name + "Model", tower(stone, roof)), building(name, name + "Model", score=50, coins=2)]
    for name, leaf in TREES:
        out += [model(name + "Model", tree(leaf), clips=("pr_tree_idle", "pr_building_destroy")),
                building(name, name + "Model", score=10, coins=1)]
    out.append(model("ShedModel", house("wood", "roof_red", w=6, d=5, h=4)))
    out.append(building("Shed", "ShedModel", score=20, coins=1))
    # The cannon's "Smoke" node sits at the barrel's muzzle.
    out.append(model("CannonModel", cannon_parts(), nodes=[scenegen.obj("Smoke", [0, 7.4, -3.6], layer=B)]))
    out.append(building("Cannon", "CannonModel", "PR_Cannon", score=60, coins=2, extra={
        "bulletTemplate": tref("CannonBall"), "shootEffectTemplate": tref("CannonFlash"),
        "shootSound": scenegen.ref("PaperraidWorld/Sounds/Cannon", "AudioSource"), "shotsLeft": 1}))
    out.append(model("WorkshopModel", workshop_parts("wood", "pyro"), nodes=workshop_nodes()))
    out.append(building("Workshop", "WorkshopModel", "PR_PyroWorkshop", score=60, coins=2,
                        extra=dict(pyro_fields(2), smokeEffectTemplate=tref("ChimneySmoke"))))
    out.append(model("FactoryModel", factory_parts("stone", "pyro"), nodes=factory_nodes()))
    out.append(building("Factory", "FactoryModel", "PR_PyroFactory", score=80, coins=3,
                        extra=dict(pyro_fields(3), smokeEffectTemplate=tref("ChimneySmoke"))))
    for toy in TOYS:
        if toy == "PyroWorkshop":
            out.append(model("ToyPyroWorkshopModel", workshop_parts("purple", "pyro_yellow"), nodes=workshop_nodes()))
            out.append(building(toy, "ToyPyroWorkshopModel", "PR_PyroWorkshop", score=90, coins=TOY_COINS[toy],
                                extra=dict(pyro_fields(3), smokeEffectTemplate=tref("ChimneySmoke"))))
        elif toy == "PyroFactory":
            out.append(model("ToyPyroFactoryModel", factory_parts("purple", "pyro_yellow"), nodes=factory_nodes()))
            out.append(building(toy, "ToyPyroFactoryModel", "PR_PyroFactory", score=120, coins=TOY_COINS[toy],
                                extra=dict(pyro_fields(4), smokeEffectTemplate=tref("ChimneySmoke"))))
        elif toy.startswith("Pyro"):
            out.append(model("Toy%sModel" % toy, toy_parts(toy)))
            out.append(building(toy, "Toy%sModel" % toy, "PR_PyroBuilding", score=70, coins=TOY_COINS[toy],
                                extra=pyro_fields(2)))
        else:
            out.append(model("Toy%sModel" % toy, toy_parts(toy)))
            out.append(building(toy, "Toy%sModel" % toy, score=60, coins=TOY_COINS[toy]))
    return out


def coin_templates():
    digit = lambda name, x: scenegen.obj(name, [x, 0, -0.36], None, [1.5, 2.2, 1], scenegen.mesh_components(
        "Quad", "pr_digits"), layer=WORLD_LAYER, digits=3)
    coin_model = scenegen.obj("CoinModel", components={"Animation": {"clip": "pr_coin_rise", "clips": ["pr_coin_rise"],
                                                                      "playAutomatically": False}},
                              layer=WORLD_LAYER, children=[
        scenegen.obj("Coin", [0, 3, 0], None, None, None, [
            part("Disc", "Cylinder", "silver", [0, 0, 0], [4, 0.3, 4], [90, 0, 0]),
            part("Rim", "Cylinder", "stone", [0, 0, 0.05], [4.4, 0.25, 4.4], [90, 0, 0]),
            digit("DigitSingle", 0), digit("Digit1", -0.7), digit("Digit2", 0.7),
        ], layer=WORLD_LAYER)])
    return [coin_model,
            scenegen.obj("CoinDrop", components={"PR_CoinDrop": {"coinSilverTemplate": tref("CoinModel")}},
                         layer=WORLD_LAYER)]


def rocket_templates():
    out = [scenegen.obj("RocketModel", layer=WORLD_LAYER, children=[
        part("Tube", "Cylinder", "red", [0, 0, 0], [0.9, 1.4, 0.9]),
        part("Nose", "Sphere", "pyro_yellow", [0, 1.5, 0], [0.9, 1.2, 0.9])]),
        particles("RocketTrail", "pr_fire", looping=True, play=True, life=(0.3, 0.6), speed=(0.5, 1.5),
                  size=(0.8, 1.6), rate=40, start=(1, 0.85, 0.4, 1), end=(1, 0.3, 0.1, 0))]
    for i in range(1, len(FLIGHTS) + 1):
        out.append(scenegen.obj("Flight%d" % i, components={"Animation": {
            "clip": "pr_flight%d_fly" % i, "clips": ["pr_flight%d_fly" % i], "playAutomatically": True}},
            layer=WORLD_LAYER, children=[scenegen.obj("RocketRotation", layer=WORLD_LAYER, children=[
                scenegen.obj("RocketNode", [0, 2, 0], layer=WORLD_LAYER)])]))
    out.append(scenegen.obj("Rocket", components={"PR_PyroRocket": {
        "meshTemplate": tref("RocketModel"), "fxTemplates": [tref("Flight%d" % i) for i in range(1, len(FLIGHTS) + 1)],
        "explosionTemplate": tref("Fireworks"), "trailEffectTemplate": tref("RocketTrail"), "explosionRadius": 18}},
        layer=WORLD_LAYER))
    out.append(scenegen.obj("Fireworks", components={
        "PR_PyroRocketFireworks": {"sounds": ["pr_firework1", "pr_firework2"], "audioSource": tref("Fireworks",
                                                                                                 "AudioSource")},
        "AudioSource": {"outputGroup": "Sound", "clip": "", "volume": 1.0, "playOnAwake": False},
        "PR_CannonBallExplosion": {}}, layer=WORLD_LAYER, children=[
        particles("Burst", "pr_firework", looping=False, play=True, life=(0.8, 1.4), speed=(10, 18), size=(1.2, 2.2),
                  bursts=[{"time": 0, "count": 80}], start=(1, 0.4, 0.8, 1), end=(0.4, 0.8, 1, 0), gravity=0.4,
                  pos=[0, 6, 0]),
        particles("Burst2", "pr_firework", looping=False, play=True, life=(0.6, 1.1), speed=(6, 12), size=(1, 1.8),
                  bursts=[{"time": 0.1, "count": 50}], start=(1, 0.95, 0.3, 1), end=(1, 0.5, 0.1, 0), gravity=0.4,
                  pos=[0, 6, 0])]))
    return out


def explosion_templates():
    def sphere(color_mat="pr_blast", scale=0.3):
        return scenegen.obj("Sphere", None, None, [scale] * 3, dict(scenegen.mesh_components("Sphere", color_mat),
                                                                    PR_ExplosionSphere={}), layer=WORLD_LAYER)
    boom_sounds = ["Boom1", "Boom2", "Boom3"]

    def explosion(name, scale):
        return scenegen.obj(name, None, None, [scale] * 3, components={"PR_Explosion": {
            "explosionSounds": [tref(name + "/" + s, "AudioSource") for s in boom_sounds]}}, layer=WORLD_LAYER,
            children=[sphere(), particles("Fire", "pr_fire", looping=False, play=True, life=(0.4, 0.9),
                                          speed=(8, 16), size=(3, 6), bursts=[{"time": 0, "count": 40}],
                                          start=(1, 0.8, 0.3, 1), end=(0.9, 0.2, 0.05, 0)),
                      particles("Smoke", "pr_smoke", looping=False, play=True, life=(1.0, 1.8), speed=(2, 6),
                                size=(4, 8), bursts=[{"time": 0.1, "count": 24}], start=(0.5, 0.5, 0.52, 0.8),
                                end=(0.7, 0.7, 0.72, 0), gravity=-0.2),
                      *[sound(s, "pr_boom%d" % (i + 1)) for i, s in enumerate(boom_sounds)]])
    return [
        explosion("Explosion", 6),
        explosion("CrashExplosion", 9),
        scenegen.obj("CannonBallExplosion", components={"PR_CannonBallExplosion": {}}, layer=WORLD_LAYER, children=[
            particles("Sparks", "pr_fire", looping=False, play=True, life=(0.3, 0.6), speed=(6, 12), size=(1, 2),
                      bursts=[{"time": 0, "count": 30}], start=(1, 0.9, 0.5, 1), end=(1, 0.3, 0.1, 0)),
            sound("Hit", "pr_boom3", 0.7)]),
        particles("CannonFlash", "pr_smoke", looping=False, life=(0.4, 0.8), speed=(3, 6), size=(2, 4),
                  bursts=[{"time": 0, "count": 20}], start=(0.8, 0.8, 0.8, 0.9), end=(0.6, 0.6, 0.6, 0)),
        particles("ChimneySmoke", "pr_smoke", looping=True, play=True, life=(1.5, 2.5), speed=(2, 4), size=(2, 4),
                  rate=8, shape="Cone", radius=0.6, start=(0.6, 0.6, 0.62, 0.8), end=(0.85, 0.85, 0.87, 0)),
        particles("HitSmoke", "pr_smoke", looping=True, life=(0.8, 1.4), speed=(1, 3), size=(1.5, 3), rate=30,
                  start=(0.25, 0.25, 0.28, 0.9), end=(0.5, 0.5, 0.52, 0)),
        particles("HealSpark", "pr_spark", looping=True, play=True, life=(0.4, 0.8), speed=(0.5, 1.5), size=(0.8, 1.4),
                  rate=30, start=(0.5, 1, 0.6, 1), end=(1, 1, 0.5, 0), extra={
                      "TrailRenderer": {"time": 0.4, "startWidth": 0.6, "endWidth": 0, "startColor": [0.5, 1, 0.6, 1],
                                        "endColor": [0.5, 1, 0.6, 0], "materials": ["pr_spark"]}}),
        scenegen.obj("HealSpin", components={"Animation": {"clip": "pr_heal_spin", "clips": ["pr_heal_spin"],
                                                           "playAutomatically": True}}, layer=WORLD_LAYER, children=[
            scenegen.obj("Particle%d" % i, [x, y, z], layer=WORLD_LAYER)
            for i, (x, y, z) in enumerate(((6, 0, 0), (-3, 1.5, 5.2), (-3, -1.5, -5.2)), 1)]),
        scenegen.obj("Heal", components={"PR_BomberHeal": {"fxAnimationTemplate": tref("HealSpin"),
                                                            "fxTemplate": tref("HealSpark")}}, layer=WORLD_LAYER),
    ]


def plane_templates():
    body = [part("Fuselage", "Capsule", "plane_body", [0, 0, 0], [2.6, 4.2, 2.6], [90, 0, 0]),
            part("Wing", "Cube", "plane_wing", [0, 0.2, 0.6], [16, 0.5, 3]),
            part("TopWing", "Cube", "plane_wing", [0, 2.4, 0.6], [14, 0.4, 2.6]),
            part("StrutL", "Cube", "trunk", [-5, 1.3, 0.6], [0.3, 2.2, 0.3]),
            part("StrutR", "Cube", "trunk", [5, 1.3, 0.6], [0.3, 2.2, 0.3]),
            part("Tail", "Cube", "plane_wing", [0, 0.3, -3.6], [6, 0.3, 1.6]),
            part("Fin", "Cube", "plane_wing", [0, 1.4, -3.8], [0.3, 2.2, 1.4]),
            part("Cockpit", "Sphere", "wall_blue", [0, 1.3, -0.6], [1.8, 1.2, 2]),
            part("Propeller", "Cube", "black", [0, 0, 4.3], [4.6, 0.4, 0.2])]
    return [
        scenegen.obj("PlaneModel", components={"Animation": {
            "clip": "pr_plane_idle", "clips": ["pr_plane_idle", "pr_plane_repair", "pr_plane_destroy", "pr_plane_win"],
            "playAutomatically": True}}, layer=WORLD_LAYER, children=[
            scenegen.obj("Body", layer=WORLD_LAYER, children=body),
            scenegen.obj("DummyPlane", layer=WORLD_LAYER, children=[
                scenegen.obj("DummySmoke", [0, 0.6, -2], layer=WORLD_LAYER),
                scenegen.obj("DummySpriteFX", [0, -1.5, 0], layer=WORLD_LAYER)])]),
        scenegen.obj("BombModel", layer=WORLD_LAYER, children=[
            part("Shell", "Capsule", "metal", [0, 0, 0], [1.6, 1.8, 1.6], [90, 0, 0]),
            part("Fins", "Cube", "red", [0, 0, -1.6], [2.2, 0.2, 0.8]),
            part("Fins2", "Cube", "red", [0, 0, -1.6], [0.2, 2.2, 0.8])]),
        # The bomb touches nothing: a body without a collider. Its mass makes the plane's push
        # (0, -5000, 2000) over one 0.02 s step carry it 10 units ahead over its 48.5 unit fall,
        # onto the target marker's spot.
        scenegen.obj("Bomb", components={"PR_Bomb": {"meshTemplate": tref("BombModel"),
                                                     "explosionTemplate": tref("Explosion"), "explosionRadius": 18},
                                         "Rigidbody": {"mass": BOMB_MASS, "drag": 0, "angularDrag": 0,
                                                       "useGravity": True}}, layer=WORLD_LAYER),
        scenegen.obj("CannonBallModel", layer=WORLD_LAYER, children=[
            part("Ball", "Sphere", "black", [0, 0, 0], [2.4, 2.4, 2.4]),
            part("Glow", "Sphere", "orange", [0, 0, 0], [1.4, 1.4, 1.4])]),
        scenegen.obj("CannonBall", tag="PR_CannonBullet", components={
            "PR_CannonBullet": {"meshTemplate": tref("CannonBallModel"), "damage": 50},
            "Rigidbody": {"mass": 1, "drag": 0, "angularDrag": 0, "useGravity": False},
            "SphereCollider": {"radius": 1.2}}, layer=WORLD_LAYER),
    ]


def prop_templates():
    balloon_model = scenegen.obj("BalloonModel", layer=WORLD_LAYER, children=[
        part("Envelope", "Sphere", "red", [0, 8, 0], [7, 8, 7]),
        part("Stripe", "Sphere", "pyro_yellow", [0, 8, 0], [7.2, 8.1, 2]),
        part("Basket", "Cube", "wood", [0, 1.5, 0], [2, 1.6, 2]),
        part("Rope", "Cube", "trunk", [0, 3.2, 0], [0.15, 2.6, 0.15])])
    river_model = scenegen.obj("RiverModel", layer=WORLD_LAYER, children=[
        part("Bank", "Cube", "grass_light", [0, -0.45, 50], [30, 1, 100]),
        part("River", "Cube", "river", [0, -0.3, 50], [20, 1, 100])])
    return [
        balloon_model,
        scenegen.obj("Balloon", components={"PR_Baloon": {"meshTemplate": tref("BalloonModel")}}, layer=WORLD_LAYER),
        river_model,
        scenegen.obj("River", components={"PR_GardenRiver": {"meshTemplate": tref("RiverModel")}}, layer=WORLD_LAYER),
        scenegen.obj("Skybox", components={"Animation": {"clip": "pr_sky_drift", "clips": ["pr_sky_drift"],
                                                         "playAutomatically": False}, "PR_Skybox": {}},
                     layer=WORLD_LAYER, children=[
            scenegen.obj("Sky", [0, 150, 900], None, [3200, 900, 1], scenegen.mesh_components("Quad", "pr_sky"),
                         layer=WORLD_LAYER),
            scenegen.obj("Clouds", [0, 220, 880], None, [2400, 300, 1], scenegen.mesh_components("Quad", "pr_clouds"),
                         layer=WORLD_LAYER)]),
    ]


# The ground of each terrain: a 300-unit strip along +z from the chunk's start, with a collider
# so cannon balls that miss go at the ground.
def ground(name, base, stripes=None, road=True):
    kids = [part("Ground", "Cube", base, [0, -0.5, 150], [400, 1, 300],
                 ),
            ]
    kids[0]["components"]["BoxCollider"] = {"size": [1, 1, 1]}
    if road:
        kids.append(part("Road", "Cube", "road", [0, 0.02, 150], [8, 0.1, 300]))
    for i, (x, w, mat) in enumerate(stripes or []):
        kids.append(part("Stripe%d" % i, "Cube", mat, [x, 0.03, 150], [w, 0.1, 300]))
    return scenegen.obj(name, layer=WORLD_LAYER, children=kids)


def ground_templates():
    return [
        ground("GroundDefault", "grass"),
        ground("GroundTutorial", "grass_light"),
        ground("GroundFields", "grass", road=False,
               stripes=[(x, 14, "field" if i % 2 else "field_dark") for i, x in enumerate(range(-84, 85, 14))]),
        ground("GroundTown", "paving", stripes=[(-20, 6, "road"), (20, 6, "road")]),
        ground("GroundRiver", "grass", road=False),
    ]


BOMB_MASS = 8.755


# --- layout texts --------------------------------------------------------------------------
def entry(group, x, z, y=0, ry=0):
    return "%s %s %s %s 0 %s 0" % (group, fmt(x), fmt(y), fmt(z), fmt(ry))


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def grid(rows, group_at):
    """Entries on a grid: rows of strings, one character a slot ("." empty), 10 units apart in x
    from -40 and 25 apart in z from 10."""
    out = []
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != ".":
                turn = (r * 70 + c * 40) % 360 if ch == "t" else 0
                out.append(entry(group_at[ch], -40 + c * 10, 10 + r * 25, ry=turn))
    return out


G = {"H": "House", "T": "Tower", "t": "Tree", "C": "Cannon", "P": "Pyro", "S": "Treasure", "B": "Balloon",
     "R": "River"}
LAYOUTS = {
    "tutorial_1": ["..H...H..", "....t....", "..H...H..", "t.......t"],
    "tutorial_2": ["...H.H...", "t.......t", "...HtH...", "........."],
    "city_easy_1": ["H.H...H.H", "..t...t..", "H..H.H..H", "t.......t"],
    "city_easy_2": ["t.H.T.H.t", "..H...H..", ".S.....H.", "H.t.t.t.H"],
    "city_easy_3": ["HH.....HH", "...T.T...", "t.H...H.t", "..S...P.."],
    "city_mid_1": ["H.H.C.H.H", "..T...T..", "P.H...H.S", "t.H.C.H.t"],
    "city_mid_2": ["T.H.P.H.T", "H..C.C..H", ".S.H.H.t.", "H.t...t.H"],
    "city_mid_3": ["HTH...HTH", "..C...C..", "H.P.S.P.H", "t.H.T.H.t"],
    "city_hard_1": ["HCH.T.HCH", "T.P.S.P.T", "H.C.H.C.H", "PH.TCT.HP"],
    "city_hard_2": ["CHTHPHTHC", "H.S.C.S.H", "TCH.P.HCT", "H.H.C.H.H"],
    "farm_1": ["..t.S.t..", "t...H...t", "..S...S..", "t...t...t"],
    "farm_2": ["S.......S", "..tHtHt..", ".........", "S...P...S"],
    "farm_hard": ["S.C...C.S", "..tHPHt..", "C.......C", "S.t.S.t.S"],
}
# Scenery beside the flying lane: trees and balloons well outside x +-45, and the river's bank.
SCENERY = {
    "scenery_1": [entry("Tree", x, z) for x, z in ((-70, 20), (-90, 60), (-60, 130), (75, 40), (95, 110),
                                                     (65, 200), (-80, 240), (85, 270))]
                 + [entry("Balloon", -110, 150, 25), entry("Balloon", 120, 60, 35)],
    "scenery_2": [entry("Tree", x, z) for x, z in ((-65, 50), (-85, 150), (-70, 250), (70, 10), (90, 90),
                                                     (70, 180), (100, 260))]
                 + [entry("Balloon", 130, 200, 30)],
    "scenery_3": [entry("Tree", x, z) for x, z in ((-75, 80), (-95, 200), (80, 140), (60, 260))]
                 + [entry("Balloon", -120, 40, 40), entry("Balloon", 110, 240, 28)],
    "riverside_1": [entry("River", -75, z) for z in (0, 100, 200)]
                   + [entry("Tree", x, z) for x, z in ((-100, 30), (-100, 170), (80, 90))]
                   + [entry("Balloon", -75, 150, 30)],
    # The town's second city group: a row at the far end of each tile. A streaming queue looks
    # only at its head, so a tile's entries run from near to far and the edge row comes last.
    "edge_1": [entry("Tree", -45, 95), entry("House", -32, 95), entry("House", 32, 95), entry("Tree", 45, 95)],
    "edge_2": [entry("House", -45, 95), entry("Tree", -30, 97), entry("Tower", 45, 95)],
}
# Near to far in every text, for the same reason.
for _key, _entries in SCENERY.items():
    _entries.sort(key=lambda e: float(e.split(" ")[3]))


def layout_name(key):
    return "layouts/paperraid/%s.txt" % key


def write_layouts():
    """One entry a line, each line after the first starting with its ";": a line break before a
    ";" is harmless, one after it would become part of the next group name."""
    for key, rows in LAYOUTS.items():
        text = "\n;".join(grid(rows, G)) + "\n;"
        writer._write(layout_name(key), text, None)
    for key, entries in SCENERY.items():
        writer._write(layout_name(key), "\n;".join(entries) + "\n;", None)


def tier(keys, start, end=0):
    return {"tilesData": [layout_name(k) for k in keys], "startScore": start, "endScore": end}


CITY_GROUPS = [
    ("Tutorial", [tier(["tutorial_1", "tutorial_2"], 0)]),
    ("City", [tier(["city_easy_1", "city_easy_2", "city_easy_3"], 0, 700),
              tier(["city_mid_1", "city_mid_2", "city_mid_3"], 500),
              tier(["city_hard_1", "city_hard_2"], 2000)]),
    ("CityEdge", [tier(["edge_1", "edge_2"], 0)]),
    ("Farm", [tier(["farm_1", "farm_2"], 0), tier(["farm_hard"], 1200)]),
]
DECORATION_GROUPS = [
    ("Scenery", [tier(["scenery_1", "scenery_2", "scenery_3"], 0)]),
    ("Riverside", [tier(["riverside_1"], 0)]),
]
TERRAINS = [
    # name, ground, minScore, follow-ups, decorations, cities
    ("Tutorial0", "GroundTutorial", 0, ["Default"], ["Scenery"], ["Tutorial"]),
    ("Default", "GroundDefault", 0, ["Default", "Fields", "Town", "River"], ["Scenery"], ["City"]),
    ("Fields", "GroundFields", 300, ["Default", "Town"], ["Scenery"], ["Farm"]),
    ("River", "GroundRiver", 600, ["Default", "Fields"], ["Riverside"], ["Farm"]),
    ("Town", "GroundTown", 1000, ["Default", "Fields", "River"], ["Scenery"], ["City", "CityEdge"]),
]


def bdata(name, template, locked=False, delay=0):
    return {"name": name, "template": tref(template), "isLocked": locked, "spawnDelay": delay}


BUILDING_GROUPS = [
    ("House", [bdata(n, n) for n, _, _ in HOUSES]
     + [bdata(t, t, True, 8) for t in ("Mushroom", "Pumpkin", "Strawberry", "CactusBandit", "ChiliHouse")]),
    ("Tower", [bdata(n, n) for n, _, _ in TOWERS] + [bdata(t, t, True, 10) for t in ("MoneyBank", "Vault")]),
    ("Tree", [bdata(n, n) for n, _ in TREES]),
    ("Cannon", [bdata("Cannon", "Cannon")]),
    ("Pyro", [bdata("Workshop", "Workshop", False, 6), bdata("Factory", "Factory", False, 12)]
     + [bdata(t, t, True, 10) for t in ("PyroCart", "PyroKiosk", "PyroShop", "PyroWorkshop", "PyroFactory")]),
    ("Treasure", [bdata("Shed", "Shed")]
     + [bdata(t, t, True, 8) for t in ("PiggyBank", "Safebox", "Chest", "CoinDoubler")]),
    ("Balloon", [bdata("Balloon", "Balloon")]),
    ("River", [bdata("River", "River")]),
]


# --- world -------------------------------------------------------------------------------
def world_root():
    generator = {
        "mainCamera": "@Paperraid/CameraRig/Arm/Camera:Camera",
        "viewDistance": 1000,
        "terrainInfo": [{"name": n, "model": tref(g), "length": 300, "tilesLength": 100, "minScore": m,
                         "availableTerrains": nxt, "availableDecorations": dec, "availableCities": cit}
                        for n, g, m, nxt, dec, cit in TERRAINS],
        "decorationGroups": [{"name": n, "tileManager": {"tiersInfo": tiers}} for n, tiers in DECORATION_GROUPS],
        "cityGroups": [{"name": n, "tileManager": {"tiersInfo": tiers}} for n, tiers in CITY_GROUPS],
        "groupsData": [{"name": n, "buildingData": data} for n, data in BUILDING_GROUPS],
    }
    templates = (ground_templates() + building_templates() + coin_templates() + rocket_templates()
                 + explosion_templates() + plane_templates() + prop_templates())
    sounds = scenegen.obj("Sounds", children=[sound("Cannon", "pr_cannon"), sound("Pyro1", "pr_pyro1"),
                                              sound("Pyro2", "pr_pyro2")])
    plane = scenegen.obj("Plane", [0, 50, 0], active=False, layer=WORLD_LAYER, components={"PR_Player": {
        "aeroplaneTemplate": tref("PlaneModel"), "bombTemplate": tref("Bomb"),
        "explosionTemplate": tref("CannonBallExplosion"), "crashExplosionTemplate": tref("CrashExplosion"),
        "target": "@PaperraidWorld/Target", "bombFallSound": "@PaperraidWorld/Plane/Sounds/BombFall:AudioSource",
        "crashSound": "@PaperraidWorld/Plane/Sounds/Crash:AudioSource",
        "repairSound": "@PaperraidWorld/Plane/Sounds/Repair:AudioSource",
        "smokeTemplate": tref("HitSmoke"), "healTemplate": tref("Heal")}}, children=[
        scenegen.obj("Collider", layer=WORLD_LAYER, components={
            "BoxCollider": {"size": [16, 4, 9]}, "Rigidbody": {"isKinematic": True, "useGravity": False},
            "PR_PlayerCollider": {}}),
        scenegen.obj("Sounds", children=[sound("BombFall", "pr_bomb_fall", 0.7), sound("Crash", "pr_crash"),
                                         sound("Repair", "pr_repair")])])
    target = scenegen.obj("Target", [0, 1.5, 10], active=False, layer=WORLD_LAYER, components={
        "Animation": {"clip": "pr_target_idle", "clips": ["pr_target_idle", "pr_target_destroy"],
                      "playAutomatically": True}}, children=[
        scenegen.obj("Ring", layer=WORLD_LAYER, children=[
            part("Outer", "Cylinder", "target", [0, 0, 0], [9, 0.05, 9]),
            part("Inner", "Cylinder", "white", [0, 0.05, 0], [6, 0.05, 6]),
            part("Dot", "Cylinder", "target", [0, 0.1, 0], [2.4, 0.05, 2.4])])])
    return scenegen.obj("PaperraidWorld", components={"WorldGenerator": generator}, children=[
        plane, target, sounds, scenegen.obj("Templates", active=False, children=templates)])


def write_assets():
    for name, m in MATS.items():
        writer.json("materials/%s.json" % name, m)
    for name, t in TEXTURES.items():
        writer.json("textures/%s.json" % name, t)
    for name, c in CLIPS.items():
        writer.json("clips/%s.json" % name, c)
    for name, parts in SOUNDS.items():
        writer.json("sounds/%s.json" % name, {"channels": 1, "seed": 7, "normalize": 0.7, "parts": parts})
    write_layouts()


def write_check():
    """What the pieces look up by path, tag and name."""
    paths = ["PaperraidWorld/Plane/Collider", "PaperraidWorld/Target",
             T + "PlaneModel/DummyPlane/DummySmoke", T + "PlaneModel/DummyPlane/DummySpriteFX",
             T + "CoinModel/Coin/DigitSingle", T + "CoinModel/Coin/Digit1", T + "CoinModel/Coin/Digit2",
             T + "CannonModel/Smoke", T + "RiverModel/River", T + "Skybox/Sky", T + "Skybox/Clouds"]
    for m in ("FactoryModel", "ToyPyroFactoryModel"):
        paths += [T + m + "/Reactor/Chimney1/Smoke1", T + m + "/Reactor/Chimney2/Smoke2"]
    for m in ("WorkshopModel", "ToyPyroWorkshopModel"):
        paths.append(T + m + "/Chimney/Smoke")
    paths += [T + "Flight%d/RocketRotation/RocketNode" % i for i in range(1, len(FLIGHTS) + 1)]
    writer.json("checks/paperraid.json", {"scene": "Main", "paths": paths, "tags": ["MainController"],
                                          "assets": {"AnimationClip": sorted(CLIPS.keys()),
                                                     "Material": sorted(MATS.keys())}})


# --- scene -------------------------------------------------------------------------------
def view_objects(ctx):
    """The view's root objects, from the view's own generator module when it exists."""
    path = os.path.join(HERE, "paperraid_view_scene.py")
    if not os.path.exists(path):
        return []
    spec = importlib.util.spec_from_file_location("paperraid_view_scene", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.build(ctx)


def main():
    ctx = {"writer": writer, "world_layer": WORLD_LAYER, "buildings_layer": BUILDINGS_LAYER}
    write_assets()
    write_check()
    roots = [world_root()] + view_objects(ctx)
    writer.json_lines("scenes/main/paperraid.json", {"format": 1, "objects": roots}, [
        "Paperraid: the streamed world's data and templates (PaperraidWorld).",
        "Written by games/paperraid/scene/make_paperraid_scene.py; edit the script and run it again.",
    ])


if __name__ == "__main__":
    main()
