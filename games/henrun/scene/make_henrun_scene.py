#!/usr/bin/env python3
"""Writes Henrun's scene, clips, animators, materials, textures, sounds and scene check.

Run it from anywhere: python3 games/henrun/scene/make_henrun_scene.py
Everything is built from primitives; the layout is tuned for a 960x540 landscape window.

Sections ("# --- name"): palette, textures and materials, sounds, clips and animators, scene
helpers, tile templates, the chicken and its camera, the start tile, the shop GUI, the view."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, on, state  # noqa: E402

LAYER = scenegen.layer("Henrun")  # 19: the track, the chickens, the camera
UI = scenegen.layer("UI")
out = scenegen.AssetWriter()
write = out.json

# --- palette ---------------------------------------------------------------------------------
# A night farm: dark teal sky, warm wooden tiles, red traps, yellow conveyors.
PLAIN = [("TilePlain", "#c8945a", "#b07a44"), ("TileGrass", "#7cbf4e", "#68a83e")]
SKINS = [
    # name, body, wing/spots, league requirement (-1: bought), price in gold
    ("HENRIETTA", "#ffffff", "#e8e2d4", -1, 0),
    ("GOLDIE", "#ffd23f", "#f0a81a", 0, 10),
    ("SILVER", "#c9d3dd", "#8d9aa8", 1, 10),
    ("COCOA", "#8a5a3b", "#6b4128", -1, 10),
    ("SPECKLE", "#f4ede1", "#3b3b3b", -1, 10),
    ("MINT", "#8ee6c1", "#4fbf94", -1, 10),
    ("BERRY", "#d35d9c", "#9c2f6a", -1, 10),
]

# --- textures and materials ------------------------------------------------------------------
TEXTURES = {}
MATS = {
    "hr_wood": {"shader": "Diffuse", "color": "#8a5a34"},
    "hr_wood_dark": {"shader": "Diffuse", "color": "#5a3a22"},
    "hr_gate": {"shader": "Diffuse", "color": "#d9a640"},
    "hr_metal": {"shader": "Diffuse", "color": "#9aa4ae"},
    "hr_blade": {"shader": "Unlit/Color", "color": "#e6f0f7"},
    "hr_trap": {"shader": "Diffuse", "color": "#b8323a"},
    "hr_oven": {"shader": "Diffuse", "color": "#3a3330"},
    "hr_oven_mouth": {"shader": "Unlit/Color", "color": "#ff8a1f"},
    "hr_spike": {"shader": "Diffuse", "color": "#d8dde2"},
    "hr_flag": {"shader": "Unlit/Texture", "mainTexture": "hr_flag", "color": "#ffffff"},
    "hr_fire": {"shader": "Particles", "color": "#ff9a2a"},
    "hr_confetti": {"shader": "Particles", "color": "#ffe066"},
    "hr_feather": {"shader": "Particles", "color": "#ffffff"},
    "hr_spiral": {"shader": "Transparent/Unlit", "mainTexture": "hr_spiral", "color": "#ffffffa0"},
    "hr_ground": {"shader": "Diffuse", "color": "#2c4a3a"},
    "hr_fence": {"shader": "Diffuse", "color": "#a0744a"},
    "hr_beak": {"shader": "Diffuse", "mainTexture": "hr_skin0", "color": "#ffffff"},
    "hr_chicken": {"shader": "Diffuse", "mainTexture": "hr_skin0", "color": "#ffffff"},
}
for i, (name, face, rim) in enumerate(PLAIN):
    TEXTURES["hr_tile%d" % i] = scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": face},
        {"type": "rect", "rect": [0, 0, 64, 4], "color": rim},
        {"type": "rect", "rect": [0, 60, 64, 4], "color": rim},
        {"type": "rect", "rect": [0, 0, 4, 64], "color": rim},
        {"type": "rect", "rect": [60, 0, 4, 64], "color": rim}])
    MATS["hr_tile%d" % i] = {"shader": "Diffuse", "mainTexture": "hr_tile%d" % i, "color": "#ffffff"}
# Conveyor belts: chevrons pointing the way the belt moves (forward: +z, the texture's v).
TEXTURES["hr_belt_fwd"] = scenegen.texture([64, 64], [
    {"type": "rect", "rect": [0, 0, 64, 64], "color": "#2e3440"},
    {"type": "polygon", "points": [[8, 40], [32, 16], [56, 40], [56, 52], [32, 28], [8, 52]], "color": "#ffd23f"}], wrap="repeat")
TEXTURES["hr_belt_back"] = scenegen.texture([64, 64], [
    {"type": "rect", "rect": [0, 0, 64, 64], "color": "#2e3440"},
    {"type": "polygon", "points": [[8, 24], [32, 48], [56, 24], [56, 12], [32, 36], [8, 12]], "color": "#5ec8ff"}], wrap="repeat")
MATS["hr_belt_fwd"] = {"shader": "Unlit/Texture", "mainTexture": "hr_belt_fwd", "color": "#ffffff"}
MATS["hr_belt_back"] = {"shader": "Unlit/Texture", "mainTexture": "hr_belt_back", "color": "#ffffff"}
TEXTURES["hr_flag"] = scenegen.texture([64, 64], [
    {"type": "rect", "rect": [x, y, 16, 16], "color": "#1a1a1a" if (x + y) // 16 % 2 else "#ffffff"}
    for x in range(0, 64, 16) for y in range(0, 64, 16)])
TEXTURES["hr_spiral"] = scenegen.texture([256, 256], [
    {"type": "ring", "center": [128, 128], "radius": r, "width": 14, "from": a, "to": a + 220, "color": "#ffffff"}
    for r, a in ((24, 0), (50, 70), (76, 140), (102, 210))], wrap="repeat")
for i, (name, body, spots, _, _) in enumerate(SKINS):
    # The skin's atlas: the body colour with spots on top, the beak's orange and the comb's red
    # in the bottom strip (the beak and comb sample their corner of it).
    shapes = [{"type": "rect", "rect": [0, 0, 64, 64], "color": body}]
    shapes += [{"type": "circle", "center": [x, y], "radius": 5, "color": spots}
               for x, y in ((12, 12), (40, 8), (26, 30), (52, 34), (10, 44))]
    TEXTURES["hr_skin%d" % i] = scenegen.texture([64, 64], shapes)
for name, recipe in TEXTURES.items():
    write("textures/%s.json" % name, recipe)
for name, m in MATS.items():
    write("materials/%s.json" % name, m)

# --- sounds ----------------------------------------------------------------------------------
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
    "hr_step1": [noise(0.05, "brown", 0.5, lowpass=600, attack=0.002, release=0.03)],
    "hr_step2": [noise(0.05, "brown", 0.45, lowpass=800, attack=0.002, release=0.03)],
    "hr_gate": [tone(140, 0.5, to=220, wave="saw", gain=0.15), noise(0.4, "brown", 0.3, lowpass=500)],
    "hr_death": [tone(700, 0.12, to=900, wave="triangle", gain=0.35), tone(600, 0.35, to=180, wave="square", gain=0.3, at=0.12)],
    "hr_oven": [noise(0.9, "pink", 0.5, lowpass=900, attack=0.05, release=0.3)],
    "hr_spikes": [tone(1200, 0.05, wave="square", gain=0.2), noise(0.06, "white", 0.3, attack=0.001)],
    "hr_swish": [noise(0.25, "white", 0.35, lowpass=2500, attack=0.05, release=0.1)],
    "hr_confetti": [tone(523, 0.1), tone(659, 0.1, at=0.1), tone(784, 0.1, at=0.2), tone(1046, 0.35, at=0.3)],
}
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 19, "normalize": 0.7, "parts": parts})


# --- clips and animators ---------------------------------------------------------------------
def curve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


CLIPS = {
    "hr_gate_open": {"name": "hr_gate_open", "length": 0.9, "wrapMode": "once", "curves": [
        curve("DoorL", "localPosition.x", [(0, -0.38), (0.9, -1.05)]),
        curve("DoorR", "localPosition.x", [(0, 0.38), (0.9, 1.05)])]},
    "hr_gate_opened": {"name": "hr_gate_opened", "length": 0.1, "wrapMode": "clampForever", "curves": [
        curve("DoorL", "localPosition.x", [(0, -1.05), (0.1, -1.05)]),
        curve("DoorR", "localPosition.x", [(0, 1.05), (0.1, 1.05)])]},
    "hr_chicken_idle": {"name": "hr_chicken_idle", "length": 1.0, "wrapMode": "loop", "curves": [
        curve("Body", "localPosition.y", [(0, 0.32), (0.5, 0.3), (1, 0.32)]),
        curve("Body/Head", "localEulerAngles.x", [(0, 0), (1, 0)])]},
    "hr_chicken_run": {"name": "hr_chicken_run", "length": 0.3, "wrapMode": "loop", "curves": [
        curve("Body", "localPosition.y", [(0, 0.32), (0.075, 0.4), (0.15, 0.32), (0.225, 0.4), (0.3, 0.32)]),
        curve("LegL", "localEulerAngles.x", [(0, 35), (0.15, -35), (0.3, 35)]),
        curve("LegR", "localEulerAngles.x", [(0, -35), (0.15, 35), (0.3, -35)])]},
    "hr_chicken_eat": {"name": "hr_chicken_eat", "length": 1.2, "wrapMode": "loop", "curves": [
        curve("Body/Head", "localEulerAngles.x", [(0, 0), (0.3, 60), (0.5, 10), (0.7, 60), (1.2, 0)])]},
    "hr_chicken_turn": {"name": "hr_chicken_turn", "length": 1.6, "wrapMode": "loop", "curves": [
        curve("Body/Head", "localEulerAngles.y", [(0, 0), (0.4, 50), (0.8, 0), (1.2, -50), (1.6, 0)])]},
    "hr_spikes_closed": {"name": "hr_spikes_closed", "length": 1.3, "wrapMode": "once", "curves": [
        curve("Spikes", "localPosition.y", [(0, -0.25), (1.3, -0.25)])]},
    "hr_spikes_open": {"name": "hr_spikes_open", "length": 0.9, "wrapMode": "once", "curves": [
        curve("Spikes", "localPosition.y", [(0, -0.25), (0.08, 0.12), (0.9, 0.12)], "linear")]},
    "hr_finish_idle": {"name": "hr_finish_idle", "length": 0.1, "wrapMode": "clampForever", "curves": [
        curve("Flag", "localPosition.y", [(0, 1.1), (0.1, 1.1)])]},
    "hr_finish_wave": {"name": "hr_finish_wave", "length": 0.8, "wrapMode": "once", "curves": [
        curve("Flag", "localPosition.y", [(0, 1.1), (0.4, 1.5), (0.8, 1.3)]),
        curve("Flag", "localEulerAngles.z", [(0, 0), (0.2, 12), (0.4, -12), (0.8, 0)])]},
    "hr_endfx_idle": {"name": "idle", "length": 2.0, "wrapMode": "loop", "curves": [
        curve("SpiralOffset", "localPosition.x", [(0, 0), (2, -1)], "linear"),
        curve("Spiral", "localEulerAngles.z", [(0, 0), (2, 90)], "linear")]},
}
for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)

write("animators/hr_gate.json", {"parameters": [], "layers": [animator_layer([
    state("Opened", "hr_gate_opened"), state("Open", "hr_gate_open")], [after("Open", "Opened")], default_state="Opened")]})
write("animators/hr_chicken.json", {"parameters": [{"name": "Run", "type": "bool"}], "layers": [animator_layer([
    state("Idle", "hr_chicken_idle"), state("Run", "hr_chicken_run")], [
    on("Idle", "Run", [{"parameter": "Run", "mode": "if"}]), on("Run", "Idle", [{"parameter": "Run", "mode": "ifNot"}])],
    default_state="Idle")]})
write("animators/hr_deco.json", {"parameters": [{"name": n, "type": "bool"} for n in ("Idle", "Eat", "Turn Head")],
                                 "layers": [animator_layer([
    state("Stand", "hr_chicken_idle"), state("Idle", "hr_chicken_idle"), state("Eat", "hr_chicken_eat"),
    state("Turn Head", "hr_chicken_turn")], [
    on("Stand", "Eat", [{"parameter": "Eat", "mode": "if"}]),
    on("Stand", "Turn Head", [{"parameter": "Turn Head", "mode": "if"}]),
    on("Stand", "Idle", [{"parameter": "Idle", "mode": "if"}])], default_state="Stand")]})
write("animators/hr_spikes.json", {"parameters": [], "layers": [animator_layer([
    state("Closed", "hr_spikes_closed"), state("Open", "hr_spikes_open", behaviours=["HR_SpikesTrigger"])], [
    after("Closed", "Open"), after("Open", "Closed")], default_state="Closed")]})
write("animators/hr_finish.json", {"parameters": [], "layers": [animator_layer([
    state("Idle", "hr_finish_idle"), state("Finish", "hr_finish_wave")], [], default_state="Idle")]})


# --- scene helpers ---------------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER, tag=None):
    return scenegen.obj(name, pos, rot, scale, comps or {}, children, active=active, layer=layer, tag=tag)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True, extra=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat, extra), children, active)


def src(clip, vol=1.0, loop=False):
    c = {"outputGroup": "Sound", "clip": clip, "volume": vol, "playOnAwake": False}
    if loop:
        c["loop"] = True
    return {"AudioSource": c}


def particles(mat, rate, speed, life, size, gravity=0.0, shape="Sphere", radius=0.2, burst=False):
    p = {"materials": [mat], "playOnAwake": False, "looping": False, "duration": 0.6,
         "startLifetime": {"min": life * 0.7, "max": life, "random": True},
         "startSpeed": {"min": speed * 0.5, "max": speed, "random": True},
         "startSize": {"min": size * 0.6, "max": size, "random": True}, "gravityModifier": gravity,
         "maxParticles": 80, "rateOverTime": rate, "shape": shape, "radius": radius}
    return {"ParticleSystem": p}


V = "@Henrun/"
TPL = V + "Templates/"
TRACK = V + "Track/"
CHICKEN = TRACK + "Chicken/"
CAM = CHICKEN + "Camera/"
W = 1.4  # a tile's width across the run


def slab(mat, y=-0.15, h=0.3):
    return mesh("Slab", "Cube", mat, [0, y, 0], None, [W, h, 0.98])


# --- tile templates --------------------------------------------------------------------------
plain_tiles = [obj(name, None, None, None, {}, [slab("hr_tile%d" % i)], active=False) for i, (name, _, _) in enumerate(PLAIN)]


def conveyor(name, mat, speed):
    return obj(name, None, None, None, {
        "HR_MovingTile": {"speed": speed, "conveyor": TPL + name + "/Belt:MeshRenderer"},
        "BoxCollider": {"center": [0, -0.15, 0], "size": [W, 0.3, 1]}}, [
        slab("hr_wood_dark"),
        mesh("Belt", "Quad", mat, [0, 0.005, 0], [90, 0, 0], [W - 0.2, 0.98, 1]),
    ], active=False)


conveyors = [conveyor("TileForward", "hr_belt_fwd", 1.2), conveyor("TileBackward", "hr_belt_back", -0.8)]

oven = obj("TileOven", None, None, None, dict({
    "HR_OvenTile": {}, "BoxCollider": {"center": [0, 0.45, 0], "size": [W * 0.8, 0.9, 0.7], "isTrigger": True}},
    **src("hr_oven")), [
    slab("hr_trap"),
    mesh("OvenL", "Cube", "hr_oven", [-W / 2 + 0.1, 0.45, 0], None, [0.2, 0.9, 0.9]),
    mesh("OvenR", "Cube", "hr_oven", [W / 2 - 0.1, 0.45, 0], None, [0.2, 0.9, 0.9]),
    mesh("OvenTop", "Cube", "hr_oven", [0, 0.95, 0], None, [W, 0.15, 0.9]),
    mesh("Mouth", "Cube", "hr_oven_mouth", [0, 0.02, 0], None, [W - 0.5, 0.04, 0.7]),
    obj("Fire", [0, 0.1, 0], [-90, 0, 0], None, particles("hr_fire", 60, 2.0, 0.6, 0.35, 0, "Cone", 0.3)),
], active=False)

spikes = obj("TileSpikes", None, None, None, {
    "HR_SpikesTile": {}, "BoxCollider": {"center": [0, 0.2, 0], "size": [W * 0.8, 0.4, 0.8], "isTrigger": True}}, [
    slab("hr_trap"),
    obj("Trap", None, None, None, dict({"Animator": {"controller": "hr_spikes"}}, **src("hr_spikes", 0.7)), [
        obj("Spikes", [0, -0.25, 0], None, None, {}, [
            mesh("Spike%d" % k, "Cube", "hr_spike", [x, 0.1, z], [45, 0, 45], [0.14, 0.3, 0.14])
            for k, (x, z) in enumerate([(-0.4, -0.25), (0, -0.25), (0.4, -0.25), (-0.4, 0.25), (0, 0.25), (0.4, 0.25)])]),
    ]),
], active=False)

sword = obj("TileSword", None, None, None, dict({"HR_SwordTile": {"swingSpeed": 1.6, "swordRoot": TPL + "TileSword/Post/SwordRoot"}},
                                               **src("hr_swish", 0.8)), [
    slab("hr_trap"),
    obj("Post", [-W / 2 - 0.15, 0, 0], None, None, {}, [
        mesh("Pole", "Cylinder", "hr_metal", [0, 0.5, 0], None, [0.16, 0.5, 0.16]),
        obj("SwordRoot", [0, 0.35, 0], None, None, {}, [
            mesh("Blade", "Cube", "hr_blade", [0.7, 0, 0], None, [1.2, 0.08, 0.12],
                 extra={"HR_Sword": {}, "BoxCollider": {"size": [1, 1, 1], "isTrigger": True}}),
        ]),
    ]),
], active=False)

finish = obj("TileFinish", None, None, None, {
    "HR_FinishTile": {}, "BoxCollider": {"center": [0, 0.5, 0], "size": [W, 1, 0.8], "isTrigger": True}}, [
    slab("hr_tile0"),
    obj("TileFinish", None, None, None, {"Animator": {"controller": "hr_finish"}}, [
        mesh("Flag", "Quad", "hr_flag", [0, 1.1, 0.3], None, [W, 0.5, 1]),
        mesh("PostL", "Cube", "hr_wood", [-W / 2, 0.7, 0.3], None, [0.08, 1.4, 0.08]),
        mesh("PostR", "Cube", "hr_wood", [W / 2, 0.7, 0.3], None, [0.08, 1.4, 0.08]),
    ]),
    obj("Confetti", [0, 0.6, 0], None, None, dict({
        "HR_FinishTileConfetti": {}, "BoxCollider": {"size": [W, 1.2, 0.8], "isTrigger": True}},
        **particles("hr_confetti", 120, 4.0, 1.2, 0.12, 0.6), **src("hr_confetti")), []),
], active=False)

templates = obj("Templates", None, None, None, {}, plain_tiles + conveyors + [oven, spikes, sword, finish], active=False)
SIMPLE = [("TilePlain", 0.4), ("TileGrass", 0.3), ("TileForward", 0.15), ("TileBackward", 0.15)]
TRAPS = [("TileOven", 0.35), ("TileSpikes", 0.35), ("TileSword", 0.3)]


# --- the chicken and its camera --------------------------------------------------------------
def chicken_model(name, controller, mat="hr_chicken", pos=None, rot=None, scale=None, active=True):
    return obj(name, pos, rot, scale, {"Animator": {"controller": controller}}, [
        obj("Body", [0, 0.32, 0], None, None, {}, [
            mesh("Torso", "Sphere", mat, [0, 0, 0], None, [0.42, 0.38, 0.5]),
            mesh("Tail", "Sphere", mat, [0, 0.12, -0.24], [-30, 0, 0], [0.22, 0.3, 0.14]),
            mesh("WingL", "Sphere", mat, [-0.2, 0.02, -0.02], None, [0.08, 0.22, 0.32]),
            mesh("WingR", "Sphere", mat, [0.2, 0.02, -0.02], None, [0.08, 0.22, 0.32]),
            obj("Head", [0, 0.26, 0.18], None, None, {}, [
                mesh("Skull", "Sphere", mat, [0, 0, 0], None, [0.24, 0.26, 0.24]),
                mesh("Comb", "Sphere", "hr_trap", [0, 0.15, 0], None, [0.06, 0.12, 0.16]),
                mesh("Beak", "Cube", "hr_gate", [0, -0.01, 0.14], [45, 0, 0], [0.07, 0.07, 0.07]),
                mesh("EyeL", "Sphere", "hr_oven", [-0.1, 0.04, 0.08], None, [0.04, 0.04, 0.04]),
                mesh("EyeR", "Sphere", "hr_oven", [0.1, 0.04, 0.08], None, [0.04, 0.04, 0.04]),
            ]),
        ]),
        obj("LegL", [-0.09, 0.18, 0], None, None, {}, [mesh("Leg", "Cube", "hr_gate", [0, -0.09, 0], None, [0.04, 0.18, 0.04])]),
        obj("LegR", [0.09, 0.18, 0], None, None, {}, [mesh("Leg", "Cube", "hr_gate", [0, -0.09, 0], None, [0.04, 0.18, 0.04])]),
    ], active=active)


feathers = obj("Feathers", [0, 0, 0], None, None, {"ParticleSystem": {
    "materials": ["hr_feather"], "playOnAwake": True, "looping": True, "duration": 1.0,
    "startLifetime": {"min": 2.0, "max": 3.0, "random": True}, "startSpeed": {"min": 0.5, "max": 1.5, "random": True},
    "startSize": {"min": 0.1, "max": 0.2, "random": True}, "gravityModifier": 0.05, "maxParticles": 60,
    "rateOverTime": 20, "shape": "Sphere", "radius": 2}})
end_fx = obj("EndFX", [0, 0, 6], None, None, {"Animation": {"clips": ["hr_endfx_idle"], "playAutomatically": False}}, [
    mesh("Spiral", "Quad", "hr_spiral", [0, 0, 2], None, [18, 18, 1]), obj("SpiralOffset"), feathers], active=False)
shop_chicken = chicken_model("ShopChicken", "hr_chicken", "hr_chicken", [0.9, -0.45, 2.6], [0, 200, 0], [1.4, 1.4, 1.4], active=False)

CAM_POS, CAM_ROT = [2.6, 2.4, -2.6], [28, -38, 0]
camera = obj("Camera", CAM_POS, CAM_ROT, None, {
    "Camera": {"fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 200, "clearFlags": "SolidColor",
               "backgroundColor": [27 / 255, 50 / 255, 65 / 255, 1], "cullingMask": 1 << LAYER},
    "AudioListener": {}}, [end_fx, shop_chicken])

chicken = obj("Chicken", [0, 0, 0], None, None, {
    "Rigidbody": {"mass": 1, "useGravity": False, "isKinematic": True},
    "SphereCollider": {"center": [0, 0.35, 0], "radius": 0.22, "isTrigger": True}}, [
    chicken_model("Model", "hr_chicken"),
    obj("RunSound", None, None, None, src("hr_step1", 0.6), layer=None),
    camera,
], active=False)

# --- the start tile ------------------------------------------------------------------------
decos = [chicken_model("Deco%d" % k, "hr_deco", "hr_chicken", [x, 0, z], [0, r, 0]) for k, (x, z, r) in
         enumerate([(-1.7, -1.2, 60), (-1.9, 0.6, -110), (-1.6, 2.0, 150)])]
start = obj("StartTile", None, None, None, {}, [
    mesh("Floor", "Cube", "hr_tile0", [0, -0.15, 0], None, [W, 0.3, 5]),
    mesh("Ground", "Cube", "hr_ground", [0, -0.32, 25], None, [8, 0.2, 80]),
    obj("Gate", [0, 0, 1.6], None, None, dict({"Animator": {"controller": "hr_gate"}}, **src("hr_gate", 0.8)), [
        mesh("DoorL", "Cube", "hr_gate", [-0.38, 0.45, 0], None, [0.7, 0.9, 0.08]),
        mesh("DoorR", "Cube", "hr_gate", [0.38, 0.45, 0], None, [0.7, 0.9, 0.08]),
        mesh("FrameL", "Cube", "hr_wood", [-W / 2 - 0.05, 0.55, 0], None, [0.1, 1.1, 0.12]),
        mesh("FrameR", "Cube", "hr_wood", [W / 2 + 0.05, 0.55, 0], None, [0.1, 1.1, 0.12]),
    ]),
    mesh("FenceL", "Cube", "hr_fence", [-2.4, 0.3, 0], None, [0.08, 0.6, 5]),
    mesh("FenceR", "Cube", "hr_fence", [2.4, 0.3, 0], None, [0.08, 0.6, 5]),
] + decos, active=False)

light = obj("Light", None, [50, -30, 0], None, {"Light": {"type": "Directional", "color": [1, 0.96, 0.88, 1], "intensity": 1.1,
                                                          "cullingMask": 1 << LAYER}}, active=False)
track = obj("Track", None, None, None, {}, [start, obj("Tiles"), chicken, light])
sounds = obj("Sounds", None, None, None, {}, [obj("Death", None, None, None, src("hr_death"), layer=None)], layer=None)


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


def text(t, size, color="#ffffff", bold=True):
    d = {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": False, "color": color, "raycastTarget": False,
         "bestFit": True, "minFontSize": max(10, size * 2 // 3)}
    if bold:
        d["fontStyle"] = "Bold"
    return d


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def call(method):
    return {"onClick": {"calls": [{"target": "@MainController", "component": "MainController", "method": method}]}}


def button(name, pos, size, color, label, method, label_color="#ffffff", active=True, children=None):
    return ui(name, rect((0, 0.5), (0, 0.5), pos, size), {"VectorShape": shape(color, 22), "Button": call(method)},
              [ui("Label", rect((0, 0), (1, 1), (0, 0), (-16, 0)), {"Text": text(label, 30, label_color)})] + (children or []),
              active)


S = V + "ShopGUI/"
PANEL_X = 40
shop_gui = ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60, (960, 540))}, [
    ui("Panel", rect((0, 0.5), (0, 0.5), (PANEL_X, 0), (430, 470), (0, 0.5)), {"VectorShape": shape("#0f2430f0", 28, raycast=False)}, [
        ui("Title", rect((0.5, 1), (0.5, 1), (0, -16), (380, 50), (0.5, 1)), {"Text": text("CHICKENS", 40)}),
        ui("Gold", rect((0.5, 1), (0.5, 1), (0, -76), (220, 52), (0.5, 1)), {"VectorShape": shape("#ffd86b", 26, raycast=False)}, [
            ui("Coin", rect((0, 0.5), (0, 0.5), (12, 0), (32, 32), (0, 0.5)), {"VectorShape": shape("#b07a10", 16, "Circle", False)}),
            ui("Label", rect((0, 0), (1, 1), (22, 0), (-56, 0)), {"Text": text("0", 34, "#000000")})]),
        ui("Name", rect((0.5, 1), (0.5, 1), (0, -150), (300, 50), (0.5, 1)), {"Text": text("HENRIETTA", 38, "#ffe9a8")}),
        ui("Previous", rect((0, 1), (0, 1), (18, -148), (56, 56), (0, 1)), {"VectorShape": shape("#3d6b80", 28),
                                                                            "Button": call("HR_Shop_PrieviousChicken")},
           [ui("Label", rect((0, 0), (1, 1)), {"Text": text("<", 36)})]),
        ui("Next", rect((1, 1), (1, 1), (-18, -148), (56, 56), (1, 1)), {"VectorShape": shape("#3d6b80", 28),
                                                                         "Button": call("HR_Shop_NextChicken")},
           [ui("Label", rect((0, 0), (1, 1)), {"Text": text(">", 36)})]),
        ui("Requirement", rect((0.5, 0.5), (0.5, 0.5), (0, -30), (380, 110)), {"VectorShape": shape("#1d3d4d", 20, raycast=False)}, [
            ui("Cup", rect((0, 0.5), (0, 0.5), (14, 0), (80, 80), (0, 0.5)), {"Image": {"color": "#ffffff", "preserveAspect": True,
                                                                                       "raycastTarget": False}}),
            ui("Info", rect((0, 0), (1, 1), (50, 0), (-120, 0)), {"Text": text("Reach BRONZE to earn it", 26)})], active=False),
        ui("Buttons", rect((0, 0), (0, 0), (0, 0), (430, 210), (0, 0)), {}, [
            button("Claim", (115, 45), (170, 64), "#2f9e44", "CLAIM", "HR_Shop_ClaimChicken", active=False),
            button("Buy", (315, 45), (170, 64), "#ffb627", "BUY 10", "HR_Shop_BuyChicken", "#1a1a1a", active=False),
            button("Select", (215, 45), (170, 64), "#2f7fd0", "SELECT", "HR_Shop_SelectChicken", active=False),
            ui("Check", rect((0, 0.5), (0, 0.5), (215, 45), (190, 64)), {"VectorShape": shape("#0b1a22", 22, raycast=False)},
               [ui("Label", rect((0, 0), (1, 1), (0, 0), (-16, 0)), {"Text": text("SELECTED", 30, "#7ee081")})], active=False),
        ]),
        ui("Quit", rect((0.5, 0), (0.5, 0), (0, 18), (200, 58), (0.5, 0)), {"VectorShape": shape("#c0392b", 22), "Button": call("HR_Shop_Quit")},
           [ui("Label", rect((0, 0), (1, 1), (0, 0), (-16, 0)), {"Text": text("BACK", 30)})]),
    ]),
], active=False)

# --- view ----------------------------------------------------------------------------------
P = S + "Panel/"
view = {
    "mainCamera": CAM[:-1] + ":Camera",
    "transitionEffectColor": [0.9, 0.75, 0.4, 1],
    "startTile": TRACK + "StartTile", "light": TRACK + "Light",
    "decoChickens": [TRACK + "StartTile/Deco%d:Animator" % k for k in range(len(decos))],
    "chicken": CHICKEN[:-1], "chickenModel": CHICKEN + "Model", "chickenAnimator": CHICKEN + "Model:Animator",
    "deathSound": V + "Sounds/Death:AudioSource", "runSounds": ["hr_step1", "hr_step2"],
    "runSoundSource": CHICKEN + "RunSound:AudioSource",
    "endGameFX": CAM + "EndFX:Animation", "endGameFXSpiral": CAM + "EndFX/Spiral:MeshRenderer",
    "endGameFXSpiralOffset": CAM + "EndFX/SpiralOffset",
    "chickens": [{"name": n, "texture": "hr_skin%d" % i, "price": price, "leagueRequirement": league}
                 for i, (n, _, _, league, price) in enumerate(SKINS)],
    "simpleTileTemplates": [{"template": TPL + n, "spawnChance": c} for n, c in SIMPLE],
    "trapTileTemplates": [{"template": TPL + n, "spawnChance": c} for n, c in TRAPS],
    "finishTileTemplate": TPL + "TileFinish", "tileRoot": TRACK + "Tiles",
    "purchaseSound": "@Webcrawl/Sounds/Purchase:AudioSource", "notEnoughCoinsSound": "@Webcrawl/Sounds/NotEnoughCoins:AudioSource",
    "shopChicken": CAM + "ShopChicken", "shopGUI": S[:-1],
    "shopLeagueRequirement": P + "Requirement", "shopLeagueRequirementInfo": P + "Requirement/Info:Text",
    "shopLeagueRequirementCup": P + "Requirement/Cup:Image",
    "shopBuyButton": P + "Buttons/Buy", "shopSelectButton": P + "Buttons/Select", "shopClaimButton": P + "Buttons/Claim",
    "shopCheckMark": P + "Buttons/Check", "shopCoinsAvailable": P + "Gold/Label:Text", "shopChickenName": P + "Name:Text",
}

scene = {"format": 1, "objects": [obj("Henrun", [-800, 0, 0], None, None, {"HenrunView": view},
                                      [track, templates, sounds, shop_gui])]}
write("scenes/main/henrun.json", scene, [
    "Henrun: the track (start tile with its gate and decorative chickens, the tiles' parent, the",
    "chicken with its camera, end effect and shop preview), the tile templates, the sounds and the",
    "skin shop. Written by games/henrun/scene/make_henrun_scene.py; edit the script and run it again."])

check = {"scene": "Main", "paths": [
    "Henrun/Track/StartTile/Gate", "Henrun/Track/Tiles", "Henrun/Track/Chicken/Model", "Henrun/Track/Chicken/Camera",
    "Henrun/Templates/TileFinish/TileFinish", "Henrun/ShopGUI/Panel/Quit", "Webcrawl/Sounds/Purchase",
    "Webcrawl/Sounds/NotEnoughCoins"],
    "tags": ["MainController"],
    "states": {"Henrun/Track/StartTile/Gate:Animator": ["Open", "Opened"],
               "Henrun/Templates/TileSpikes/Trap:Animator": ["Open"],
               "Henrun/Templates/TileFinish/TileFinish:Animator": ["Finish"],
               "Henrun/Track/Chicken/Model:Animator": ["Run"]},
    "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATS.keys())}}
write("checks/henrun.json", check)
print("written")
