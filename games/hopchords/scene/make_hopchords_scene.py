#!/usr/bin/env python3
"""Writes Hopchords' scene, clips, animator graph, materials, textures, sounds and scene check.

Run it from anywhere: python3 games/hopchords/scene/make_hopchords_scene.py
Everything is built from primitives; the view is landscape (960x540), split into two halves,
each with its own camera.

The stage sits at world x -7000. The bottom runner's world is the normal one: it runs toward -z
on platforms near y 0 over water at y -2.5. The top runner's world is the same one turned over
about the x axis through y 11.2: its platforms and background hang from y 22.4 and its water
lies at y 24.9. Both cameras look along +x from the side and stand upright, so the top player,
sitting at the screen's far edge, sees their world the right way up. The runners, rigs, tracks
and cameras all live under GuiRoot, which the view switches off when it hides.

Sections ("# --- name"): palette, textures, materials, sounds, clips and animator, scene helpers,
runner, track pieces, effects, shop, rigs, stage, check."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Hopchords")  # 16: everything drawn, both cameras
FLOOR = scenegen.layer("Floor")      # 13: the platforms the runners' ground rays hit
STAGE_X = -7000
TOP_Y = 22.4
write = scenegen.AssetWriter().json

# --- palette ---------------------------------------------------------------------------
# Ten characters, told apart by body colour and pattern: (name, body, pattern colour, pattern).
CHARACTERS = [
    ("Cherry", "#e63946", "#ffd6d9", "dots"),
    ("Tangerine", "#f3722c", "#fff0c2", "stripes"),
    ("Lemon", "#f9c74f", "#7a5c00", "dots"),
    ("Lime", "#90be6d", "#1f4d1a", "stripes"),
    ("Mint", "#2ec4b6", "#ffffff", "rings"),
    ("Ocean", "#277da1", "#cdeeff", "dots"),
    ("Plum", "#7b2cbf", "#f1d6ff", "stripes"),
    ("Rose", "#ff5d8f", "#ffffff", "rings"),
    ("Coal", "#3a3a44", "#ffd23f", "dots"),
    ("Snow", "#f1f1f1", "#3a86ff", "stripes"),
]
# Three environments: (name, sky top, sky bottom, far hills, near band).
ENVIRONMENTS = [
    ("Lagoon", "#58c4dd", "#c9f1f7", "#2e8c8c", "#1f6f6a"),
    ("Sunset", "#ff8c61", "#ffd3a1", "#9d4e7a", "#6b2f5c"),
    ("Night", "#14213d", "#3a4f8a", "#0b3d5c", "#0a2740"),
]
WATER = "#1b6ca8"
PLATFORM_BODY = "#3d2b1f"

# --- textures --------------------------------------------------------------------------
TEXTURES = {}
for i, (name, body, mark, pattern) in enumerate(CHARACTERS):
    shapes = [{"type": "rect", "rect": [0, 0, 64, 64], "color": body}]
    if pattern == "dots":
        shapes += [{"type": "circle", "center": [x, y], "radius": 5, "color": mark}
                   for x in (12, 44) for y in (12, 44)] + [{"type": "circle", "center": [28, 28], "radius": 5, "color": mark}]
    elif pattern == "stripes":
        shapes += [{"type": "rect", "rect": [0, y, 64, 6], "color": mark} for y in (6, 26, 46)]
    else:
        shapes += [{"type": "ring", "center": [32, 32], "radius": r, "width": 4, "color": mark} for r in (10, 24)]
    TEXTURES["hc_character_%d" % i] = scenegen.texture([64, 64], shapes, wrap="repeat")
for i, (name, top, bottom, hills, band) in enumerate(ENVIRONMENTS):
    shapes = [
        {"type": "gradient", "rect": [0, 0, 256, 128], "from": top, "to": bottom, "vertical": True},
        {"type": "polygon", "points": [[0, 128], [0, 86], [40, 70], [90, 84], [140, 64], [200, 80], [256, 70], [256, 128]],
         "color": hills},
        {"type": "rect", "rect": [0, 112, 256, 16], "color": band},
    ]
    if name == "Night":
        shapes += [{"type": "circle", "center": [x, y], "radius": 1.5, "color": "#ffffff"}
                   for x, y in ((20, 14), (64, 30), (110, 10), (150, 36), (196, 18), (236, 40), (86, 52), (170, 56))]
        shapes.append({"type": "circle", "center": [210, 28], "radius": 9, "color": "#f4f1de"})
    else:
        shapes.append({"type": "circle", "center": [200, 34], "radius": 14, "color": "#fff6c9"})
    TEXTURES["hc_environment_%d" % i] = scenegen.texture([256, 128], shapes, wrap="repeat")
TEXTURES["hc_stripes"] = scenegen.texture([32, 32], [
    {"type": "rect", "rect": [0, 0, 32, 32], "color": "#ffffff"},
    {"type": "rect", "rect": [0, 0, 16, 32], "color": "#ffffff60"},
], wrap="repeat")
TEXTURES["hc_water"] = scenegen.texture([64, 32], [
    {"type": "rect", "rect": [0, 0, 64, 32], "color": WATER},
    {"type": "rect", "rect": [0, 0, 64, 4], "color": "#8fd3f4"},
    *[{"type": "rect", "rect": [x, 10 + (x // 16) % 2 * 8, 10, 2], "color": "#4fa3d9"} for x in range(0, 64, 16)],
], wrap="repeat")
TEXTURES["hc_tutorial"] = scenegen.texture([384, 64], [
    {"type": "rect", "rect": [0, 0, 384, 64], "color": "#fffbe8"},
    {"type": "rect", "rect": [0, 0, 384, 4], "color": "#3d2b1f"},
    {"type": "rect", "rect": [0, 60, 384, 4], "color": "#3d2b1f"},
    {"type": "text", "text": "TAP YOUR HALF TO JUMP", "center": [192, 32], "height": 14, "color": "#2b1a10"},
])
TEXTURES["hc_coin_digits"] = scenegen.texture([160, 16], [
    {"type": "rect", "rect": [0, 0, 160, 16], "color": "#00000000"},
    *[{"type": "text", "text": str(d), "center": [d * 16 + 8, 8], "height": 10, "color": "#5a4300"} for d in range(10)],
])
TEXTURES["hc_cup"] = scenegen.texture([64, 64], [
    {"type": "ring", "center": [14, 20], "radius": 8, "width": 4, "color": "#f4b400"},
    {"type": "ring", "center": [50, 20], "radius": 8, "width": 4, "color": "#f4b400"},
    {"type": "polygon", "points": [[12, 8], [52, 8], [46, 34], [18, 34]], "color": "#ffd23f"},
    {"type": "rect", "rect": [28, 34, 8, 12], "color": "#f4b400"},
    {"type": "rect", "rect": [18, 46, 28, 8], "color": "#ffd23f"},
    {"type": "rect", "rect": [22, 12, 5, 16], "color": "#fff3b0"},
])
TEXTURES["hc_glow"] = scenegen.texture([64, 64], [
    {"type": "circle", "center": [32, 32], "radius": 30, "color": "#ffffff40"},
    {"type": "circle", "center": [32, 32], "radius": 20, "color": "#ffffffa0"},
])
def button_texture(colour, shapes):
    return scenegen.texture([128, 64], [{"type": "rect", "rect": [0, 0, 128, 64], "color": "#1d1d1d"},
                                        {"type": "rect", "rect": [3, 3, 122, 58], "color": colour}] + shapes)


TEXTURES["hc_btn_next"] = scenegen.texture([64, 64], [
    {"type": "circle", "center": [32, 32], "radius": 30, "color": "#1d1d1d"},
    {"type": "circle", "center": [32, 32], "radius": 27, "color": "#ffd23f"},
    {"type": "polygon", "points": [[24, 16], [48, 32], [24, 48]], "color": "#1d1d1d"}])
TEXTURES["hc_btn_previous"] = scenegen.texture([64, 64], [
    {"type": "circle", "center": [32, 32], "radius": 30, "color": "#1d1d1d"},
    {"type": "circle", "center": [32, 32], "radius": 27, "color": "#ffd23f"},
    {"type": "polygon", "points": [[40, 16], [16, 32], [40, 48]], "color": "#1d1d1d"}])
TEXTURES["hc_btn_buy"] = button_texture("#2f9e44", [
    {"type": "text", "text": "BUY", "center": [36, 32], "height": 18, "color": "#ffffff"},
    {"type": "circle", "center": [108, 32], "radius": 12, "color": "#f1c232"},
    {"type": "circle", "center": [108, 32], "radius": 7, "color": "#c98f10"}])
TEXTURES["hc_btn_select"] = button_texture("#3a86ff", [])
TEXTURES["hc_icon_select"] = scenegen.texture([128, 64], [
    {"type": "text", "text": "SELECT", "center": [64, 32], "height": 18, "color": "#ffffff"}])
TEXTURES["hc_icon_check"] = scenegen.texture([128, 64], [
    {"type": "rect", "rect": [0, 0, 128, 64], "color": "#1d1d1d"},
    {"type": "text", "text": "SELECTED", "center": [64, 32], "height": 16, "color": "#7ee081"}])
TEXTURES["hc_icon_lock"] = scenegen.texture([64, 64], [
    {"type": "ring", "center": [32, 26], "radius": 13, "width": 6, "color": "#1d1d1d", "from": 180, "to": 360},
    {"type": "rect", "rect": [12, 28, 40, 30], "color": "#1d1d1d"},
    {"type": "rect", "rect": [15, 31, 34, 24], "color": "#ffd23f"},
    {"type": "circle", "center": [32, 42], "radius": 4, "color": "#1d1d1d"}])
TEXTURES["hc_price_digits"] = scenegen.texture([320, 32], [
    *[{"type": "text", "text": str(d), "center": [d * 32 + 16, 16], "height": 20, "color": "#ffffff"} for d in range(10)]])
TEXTURES["hc_shop_platform"] = scenegen.texture([64, 64], [{"type": "rect", "rect": [0, 0, 64, 64], "color": "#ffffff"}])

for name, t in TEXTURES.items():
    write("textures/%s.json" % name, t)

# --- materials -------------------------------------------------------------------------
# The runner's three recoloured materials are named as the runner looks them up.
MATS = {
    "Bubble": scenegen.material("Transparent/Blend2", "#ffffffd0", "hc_stripes",
                                extra={"textures": {"_MainTex2": {"texture": "hc_character_4"}}, "floats": {"_BlendValue": 1}}),
    "ColorFX": scenegen.material("Blend2", "#ffffff", "hc_stripes", [2, 1],
                                 extra={"textures": {"_MainTex2": {"texture": "hc_character_4"}}, "floats": {"_BlendValue": 0.75}}),
    "Limbs": scenegen.material("Diffuse", "#ffffff", "hc_character_4"),
    "hc_eye": scenegen.material("Unlit/Color", "#ffffff"),
    "hc_pupil": scenegen.material("Unlit/Color", "#141414"),
    "hc_platform": scenegen.material("Blend2", "#ffffff", "hc_environment_0", [0.25, 0.25],
                                     extra={"textures": {"_MainTex2": {"texture": "hc_character_4"}}, "floats": {"_BlendValue": 0}}),
    "hc_platform_body": scenegen.material("Diffuse", PLATFORM_BODY),
    "hc_platform_edge": scenegen.material("Unlit/Color", "#fff3c4"),
    "hc_tutorial": scenegen.material("Unlit/Texture", "#ffffff", "hc_tutorial"),
    "hc_background": scenegen.material("Unlit/Texture", "#ffffff", "hc_environment_0", [2, 1]),
    "hc_water": scenegen.material("Unlit/Texture", "#ffffff", "hc_water", [40, 1]),
    "hc_split": scenegen.material("Unlit/Texture", "#ffffff", "hc_environment_0", [8, 0.1]),
    "hc_split_edge": scenegen.material("Unlit/Color", "#101820"),
    "hc_puff": scenegen.material("Transparent/Unlit", "#ffffffc0"),
    "hc_ring": scenegen.material("Transparent/Unlit", "#ffffffc0", "hc_character_4"),
    "hc_coin": scenegen.material("Diffuse", "#ffd23f"),
    "hc_coin_digits": scenegen.material("Transparent/Unlit", "#ffffff", "hc_coin_digits", [0.1, 1]),
    "hc_bubble_fx": scenegen.material("Particles", "#d8f3ffa0"),
    "hc_splash": scenegen.material("Particles", "#e8f8ffe0"),
    "hc_trail": scenegen.material("Particles", "#ffffffa0"),
    "hc_cup": scenegen.material("Transparent/Unlit", "#ffffff", "hc_cup"),
    "hc_btn_next": scenegen.material("Transparent/Unlit", "#ffffff", "hc_btn_next"),
    "hc_btn_previous": scenegen.material("Transparent/Unlit", "#ffffff", "hc_btn_previous"),
    "hc_btn_buy": scenegen.material("Unlit/Texture", "#ffffff", "hc_btn_buy"),
    "hc_btn_select": scenegen.material("Unlit/Texture", "#ffffff", "hc_btn_select"),
    "hc_icon_select": scenegen.material("Transparent/Unlit", "#ffffff", "hc_icon_select"),
    "hc_icon_check": scenegen.material("Unlit/Texture", "#ffffff", "hc_icon_check"),
    "hc_icon_lock": scenegen.material("Transparent/Unlit", "#ffffff", "hc_icon_lock"),
    "hc_price_digits": scenegen.material("Transparent/Unlit", "#ffffff", "hc_price_digits", [0.1, 1]),
    "hc_shop_platform": scenegen.material("Diffuse", "#ffffff", "hc_environment_0", [0.3, 0.3]),
    "hc_shop_glow": scenegen.material("Transparent/Blend2", "#ffffff00", "hc_glow",
                                      extra={"textures": {"_MainTex2": {"texture": "hc_character_4"}}, "floats": {"_BlendValue": 0.5}}),
    "hc_shop_backdrop": scenegen.material("Unlit/Color", "#1b2a3a"),
}
for name, m in MATS.items():
    write("materials/%s.json" % name, m)
write("physicmaterials/hc_runner.json", {"dynamicFriction": 0, "staticFriction": 0, "bounciness": 0,
                                          "frictionCombine": "Minimum", "bounceCombine": "Minimum"})


# --- sounds ----------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="sine", gain=0.3, at=0.0, attack=0.005, release=0.08):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, freq, color="white", gain=0.3, at=0.0, attack=0.003, release=0.05, kind="lowpass"):
    return {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
            "envelope": {"attack": attack, "release": release}, "filter": {"type": kind, "freq": freq}}


BASE_NOTE = 261.63  # C4: every character's note clip; the pitch table moves it
# Pitch of each note against the clip's own (a major scale over two octaves).
PITCHES = [1.0, 1.122, 1.26, 1.335, 1.498, 1.682, 1.888, 2.0, 2.245, 2.52, 2.67, 2.997]
# Each environment's chord: the note of height rows 0 (lowest) to 4 (highest).
CHORDS = [[0, 2, 4, 7, 9], [5, 0, 2, 5, 7], [3, 5, 7, 10, 11]]
WAVES = ["sine", "triangle", "square", "saw", "sine", "triangle", "square", "saw", "sine", "triangle"]

SOUNDS = {}
for i, wave in enumerate(WAVES):
    gain = 0.16 if wave in ("square", "saw") else 0.34
    SOUNDS["hc_note_%d" % i] = [tone(BASE_NOTE, 0.32, wave=wave, gain=gain, release=0.2),
                                tone(BASE_NOTE * 2, 0.2, wave="sine", gain=0.08 + 0.01 * i, release=0.15)]
SOUNDS["hc_jump1"] = [tone(380, 0.12, to=720, wave="triangle", gain=0.25)]
SOUNDS["hc_jump2"] = [tone(420, 0.12, to=800, wave="triangle", gain=0.25)]
SOUNDS["hc_step1"] = [noise(0.04, 900, gain=0.12)]
SOUNDS["hc_step2"] = [noise(0.04, 1300, gain=0.1)]
SOUNDS["hc_splash"] = [noise(0.5, 1500, gain=0.4, release=0.35), tone(300, 0.3, to=90, gain=0.2)]
for e, chord in enumerate(CHORDS):
    notes = [BASE_NOTE * 0.5 * PITCHES[c] for c in chord]
    beat = 0.3 + 0.05 * e
    parts = [tone(notes[0] * 0.5, beat * 16, wave="sine", gain=0.18, attack=0.3, release=0.3)]
    for k in range(16):
        parts.append(tone(notes[(k * 3 + e) % 5], beat * 0.9, wave="triangle", gain=0.12, at=k * beat, release=0.12))
    SOUNDS["hc_music_%d" % e] = parts
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 12, "normalize": 0.7, "parts": parts})


# --- clips and animator ----------------------------------------------------------------
def curve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


BODY = "LevelUpFXRoot/RunnerBody"
CLIPS = {
    "hc_run": scenegen.clip(0.36, [
        curve(BODY, "localPosition.y", [(0, 0.75), (0.09, 0.85), (0.18, 0.75), (0.27, 0.85), (0.36, 0.75)]),
        curve(BODY + "/LegL", "localEulerAngles.x", [(0, -35), (0.18, 35), (0.36, -35)]),
        curve(BODY + "/LegR", "localEulerAngles.x", [(0, 35), (0.18, -35), (0.36, 35)]),
        curve("LevelUpFXRoot", "localScale.y", [(0, 1), (0.36, 1)]),
    ], "loop", "hc_run"),
    "hc_air": scenegen.clip(0.4, [
        curve(BODY, "localPosition.y", [(0, 0.8), (0.4, 0.8)]),
        curve(BODY + "/LegL", "localEulerAngles.x", [(0, -50), (0.4, -50)]),
        curve(BODY + "/LegR", "localEulerAngles.x", [(0, -20), (0.4, -20)]),
        curve("LevelUpFXRoot", "localScale.y", [(0, 1.1), (0.4, 1.1)]),
    ], "loop", "hc_air"),
    "hc_drown": scenegen.clip(0.8, [
        curve(BODY, "localPosition.y", [(0, 0.8), (0.8, -0.6)]),
        curve(BODY + "/LegL", "localEulerAngles.x", [(0, 0), (0.8, 0)]),
        curve(BODY + "/LegR", "localEulerAngles.x", [(0, 0), (0.8, 0)]),
        curve("LevelUpFXRoot", "localScale.y", [(0, 1), (0.8, 0.7)]),
    ], "clampForever", "hc_drown"),
    "hc_shop_intro": scenegen.clip(0.6, [
        curve(BODY, "localPosition.y", [(0, 2.5), (0.35, 0.75), (0.45, 0.65), (0.6, 0.75)]),
        curve(BODY + "/LegL", "localEulerAngles.x", [(0, 0), (0.6, 0)]),
        curve(BODY + "/LegR", "localEulerAngles.x", [(0, 0), (0.6, 0)]),
        curve("LevelUpFXRoot", "localScale.y", [(0, 1.1), (0.4, 0.85), (0.6, 1)]),
    ], "once", "hc_shop_intro"),
    # The effects: "Idle" plays once; hidden nodes carry the alphas (their local y).
    "hc_jump_fx": scenegen.clip(0.35, [
        curve("JumpFXAlpha", "localPosition.y", [(0, 0.8), (0.35, 0)], "linear"),
        curve("JumpFXImpactAlpha", "localPosition.y", [(0, 0.9), (0.3, 0)], "linear"),
        curve("JumpFX", "localScale.x", [(0, 0.4), (0.35, 1.4)]),
        curve("JumpFX", "localScale.y", [(0, 0.4), (0.35, 1.4)]),
        curve("JumpFXImpact", "localScale.x", [(0, 0.5), (0.3, 2.2)]),
    ], "once", "Idle"),
    "hc_landing_fx": scenegen.clip(0.4, [
        curve("LandingImpactAlpha", "localPosition.y", [(0, 1), (0.4, 0)], "linear"),
        curve("LandingImpactFX", "localScale.x", [(0, 0.6), (0.4, 2.6)]),
        curve("LandingImpactFX", "localScale.z", [(0, 0.6), (0.4, 2.6)]),
    ], "once", "Idle"),
    "hc_coin_pop": scenegen.clip(0.8, [
        curve("CoinSilver", "localPosition.y", [(0, 0.5), (0.5, 2.2), (0.8, 2.4)]),
        curve("CoinSilver", "localEulerAngles.y", [(0, 0), (0.8, 360)], "linear"),
    ], "once", "Idle"),
}
for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)

write("animators/hc_runner.json", {
    "parameters": [{"name": "IsTouchingGround", "type": "bool", "default": True}, {"name": "Drown", "type": "trigger"}],
    "layers": [animator_layer([
        state("Run", "hc_run", loop=True),
        state("Air", "hc_air", loop=True),
        state("Drown", "hc_drown"),
        state("ShopIntro", "hc_shop_intro", behaviours=["HC_CharacterOnShopIntroComplete"]),
    ], [
        on("Any", "Drown", [trigger("Drown")]),
        on("Run", "Air", [{"parameter": "IsTouchingGround", "mode": "ifNot"}]),
        on("Air", "Run", [{"parameter": "IsTouchingGround", "mode": "if"}]),
        after("ShopIntro", "Run"),
    ], default_state="Run")]})


# --- scene helpers ---------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER, tag=None):
    return scenegen.obj(name, pos, rot, scale, comps or {}, children, active=active, layer=layer, tag=tag)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True, extra=None, layer=LAYER):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat, extra), children, active, layer)


def src(name, clip, vol=1.0, loop=False, group="Sound"):
    c = {"outputGroup": group, "clip": clip or "", "volume": vol, "playOnAwake": False}
    if loop:
        c["loop"] = True
    return obj(name, None, None, None, {"AudioSource": c}, layer=None)


V = "@Hopchords/"
G = V + "GuiRoot/"
T = V + "Templates/"

# --- runner ----------------------------------------------------------------------------
# The model faces +z (its eyes) with its feet at 0; the runner's roots turn it to its track.
eyes = [
    mesh("EyeL", "Sphere", "hc_eye", [-0.22, 0.18, 0.5], None, [0.26, 0.3, 0.16], children=[
        mesh("Pupil", "Sphere", "hc_pupil", [0, 0, 0.4], None, [0.5, 0.5, 0.5])]),
    mesh("EyeR", "Sphere", "hc_eye", [0.22, 0.18, 0.5], None, [0.26, 0.3, 0.16], children=[
        mesh("Pupil", "Sphere", "hc_pupil", [0, 0, 0.4], None, [0.5, 0.5, 0.5])]),
]
lashes = obj("EyeLower", [0, 0.02, 0.52], None, None, {}, [
    mesh("Eyelash1", "Cube", "hc_pupil", [0, 0.02, 0.02], None, [0.55, 0.04, 0.04]),
    mesh("Eyelash2", "Cube", "hc_pupil", [0, 0.36, 0], [0, 0, 8], [0.6, 0.05, 0.04]),
    mesh("Eyelash4", "Cube", "hc_pupil", [0, -0.08, 0], None, [0.3, 0.04, 0.04]),
])
runner_body = obj("RunnerBody", [0, 0.75, 0], None, None, {}, [
    mesh("Core", "Sphere", "ColorFX", None, None, [0.95, 0.95, 0.95]),
    mesh("Shell", "Sphere", "Bubble", None, None, [1.2, 1.2, 1.2]),
    *eyes, lashes,
    mesh("Knot", "Sphere", "Limbs", [0, 0.62, -0.05], None, [0.3, 0.3, 0.3]),
    mesh("Eyelash3", "Cube", "hc_pupil", [0, 0.45, 0.5], [0, 0, -10], [0.5, 0.05, 0.04]),
    obj("LegL", [-0.22, -0.4, 0], None, None, {}, [mesh("Leg", "Cube", "Limbs", [0, -0.2, 0], None, [0.16, 0.4, 0.16])]),
    obj("LegR", [0.22, -0.4, 0], None, None, {}, [mesh("Leg", "Cube", "Limbs", [0, -0.2, 0], None, [0.16, 0.4, 0.16])]),
])
runner_model = obj("RunnerModel", None, None, None, {"Animator": {}}, [obj("LevelUpFXRoot", None, None, None, {}, [runner_body])],
                   active=False)

RUNNER_START = [0, 3.0, 0]
character = obj("Character", RUNNER_START, None, None, {
    "HC_Character": {
        "modelTemplate": T + "RunnerModel", "animatorTemplate": "hc_runner",
        "jumpFXTemplate": T + "JumpFX", "landingImpactFXTemplate": T + "LandingImpact",
        "bubblesFXTemplate": T + "BubblesFX", "fallInWaterFXTemplate": T + "FallInWaterFX",
        "pitchMultipliers": PITCHES, "environmentChords": [{"chords": c} for c in CHORDS],
        "jumpSounds": ["hc_jump1", "hc_jump2"], "stepSounds": ["hc_step1", "hc_step2"],
        "jumpAudioSource": T + "Character/Jump:AudioSource", "stepAudioSource": T + "Character/Step:AudioSource",
    },
    "Rigidbody": {"mass": 1, "useGravity": False, "constraints": "FreezeRotation"},
    "CapsuleCollider": {"center": [0, 0.8, 0], "radius": 0.5, "height": 1.6, "material": "hc_runner"},
    "AudioSource": {"outputGroup": "Sound", "clip": "", "volume": 0.9, "playOnAwake": False},
}, [
    src("Jump", None, 0.6), src("Step", None, 0.5),
    obj("Trail", [0, 0.8, 0], None, None, {"ParticleSystem": {
        "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": {"min": 0.35, "max": 0.35},
        "startSpeed": {"min": 0, "max": 0.3, "random": True}, "startSize": {"min": 0.35, "max": 0.5, "random": True},
        "maxParticles": 40, "rateOverTime": 30, "shape": "Sphere", "radius": 0.2, "sizeOverLifetime": True,
        "sizeStart": 1, "sizeEnd": 0.2, "materials": ["hc_trail"]}}),
], active=False)

# --- track pieces ----------------------------------------------------------------------
# Platform ids 0 to 8: the start platform, then shorter ones as they get harder.
LENGTHS = [100, 12, 10, 9, 8, 7, 6, 5, 4]
WIDTH = 2.4


def platform_model(i):
    length = LENGTHS[i]
    parts = [
        # The first renderer wears the environment's texture, blended to the runner's on a landing.
        mesh("Top", "Cube", "hc_platform", [0, -0.15, -length / 2], None, [WIDTH, 0.3, length]),
        mesh("Body", "Cube", "hc_platform_body", [0, -0.75, -length / 2], None, [WIDTH * 0.9, 0.9, length - 0.2]),
        mesh("Edge", "Cube", "hc_platform_edge", [-WIDTH / 2 - 0.01, -0.02, -length / 2], None, [0.02, 0.08, length]),
    ]
    if i == 0:
        parts += [
            obj("LevelNumberRoot", [0, 1.5, -8], None, None, {}),
            # The sign faces the cameras (-x), upright on the bottom track; on the top track the
            # track's turn puts it upright for the top player.
            mesh("Tutorial", "Quad", "hc_tutorial", [-WIDTH / 2 - 0.2, 2.2, -50], [0, 90, 0], [9, 1.5, 1]),
        ]
    return obj("PlatformModel%d" % i, None, None, None, {}, parts, active=False)


platform = obj("Platform", None, None, None, {
    "HC_Platform": {"modelTemplate": [T + "PlatformModel%d" % i for i in range(len(LENGTHS))],
                    "modelLength": LENGTHS, "coinTemplate": T + "Coin"},
    "BoxCollider": {"center": [0, -0.5, 0], "size": [WIDTH, 1, 1]},
}, active=False, layer=FLOOR)

# A chunk: five height rows, each with five slots from easy (near) to hard (far). Rows lie 0.6
# apart, within one jump of each other; slot k leaves a gap of 2 + 1.5 k to the last platform.
ROW_RISE = 0.6
SLOTS = 5
chunk = obj("Chunk", None, None, None, {}, [
    obj("H%d" % (r + 1), [0, r * ROW_RISE, 0], None, None, {}, [
        obj("Slot%d" % k, [0, 0, -(2 + 1.5 * k)]) for k in range(SLOTS)]) for r in range(5)
], active=False)

BACKGROUND_LENGTH = 69
background_model = obj("BackgroundModel", None, None, None, {}, [
    # Centred on the tile, each 69 long and half as high as one of the texture's two repeats is wide.
    mesh("Backdrop", "Quad", "hc_background", [10, 2.5, 0], [0, 90, 0], [BACKGROUND_LENGTH + 0.2, BACKGROUND_LENGTH / 4, 1]),
], active=False)
background = obj("Background", None, None, None, {"HC_Background": {"modelTemplate": T + "BackgroundModel"}}, active=False)

bubbles_bkg = obj("BubblesBkgFX", [4, -2.5, -40], None, None, {"ParticleSystem": {
    "duration": 4, "looping": True, "playOnAwake": True, "startLifetime": {"min": 2.5, "max": 4, "random": True},
    "startSpeed": {"min": 0.6, "max": 1.4, "random": True}, "startSize": {"min": 0.15, "max": 0.4, "random": True},
    "gravityModifier": -0.05, "maxParticles": 60, "rateOverTime": 12, "shape": "Box", "boxSize": [4, 0.2, 80],
    "colorOverLifetime": True, "colorStart": [0.85, 0.95, 1, 0.7], "colorEnd": [0.85, 0.95, 1, 0],
    "materials": ["hc_bubble_fx"]}}, active=False)

# --- effects ---------------------------------------------------------------------------
jump_fx_model = obj("JumpFXModel", None, None, None, {"Animation": {"clips": ["hc_jump_fx"], "playAutomatically": False}}, [
    obj("JumpFXAlpha", [0, 0.8, 0]), obj("JumpFXImpactAlpha", [0, 0.9, 0]),
    mesh("JumpFX", "Sphere", "hc_puff", [0, 0.4, 0], None, [0.4, 0.4, 0.4]),
    mesh("JumpFXImpact", "Cylinder", "hc_puff", [0, 0.02, 0], None, [0.5, 0.02, 0.5]),
], active=False)
jump_fx = obj("JumpFX", None, None, None, {"HC_JumpFX": {"modelTemplate": T + "JumpFXModel"}}, active=False)
landing_model = obj("LandingImpactModel", None, None, None, {"Animation": {"clips": ["hc_landing_fx"], "playAutomatically": False}}, [
    mesh("LandingImpactFX", "Cylinder", "hc_ring", [0, 0.03, 0], None, [0.6, 0.02, 0.6]),
    obj("LandingImpactAlpha", [0, 1, 0]),
], active=False)
landing = obj("LandingImpact", None, None, None, {"HC_LandingImpact": {"modelTemplate": T + "LandingImpactModel"}}, active=False)
coin_model = obj("CoinModel", None, None, None, {"Animation": {"clips": ["hc_coin_pop"], "playAutomatically": False}}, [
    obj("CoinSilver", [0, 0.5, 0], None, None, {}, [
        mesh("Disc", "Cylinder", "hc_coin", None, [0, 0, 90], [0.9, 0.08, 0.9]),
        mesh("SingleDigit", "Quad", "hc_coin_digits", [-0.1, 0, 0], [0, 90, 0], [0.6, 0.6, 1]),
    ]),
], active=False)
coin = obj("Coin", None, None, None, {"HC_Coin": {"modelTemplate": T + "CoinModel", "startAnimation": "Idle"}}, active=False)
bubbles_fx = obj("BubblesFX", [0, 0.3, 0], None, None, {"ParticleSystem": {
    "duration": 2, "looping": True, "playOnAwake": True, "startLifetime": {"min": 0.8, "max": 1.4, "random": True},
    "startSpeed": {"min": 0.8, "max": 1.6, "random": True}, "startSize": {"min": 0.12, "max": 0.3, "random": True},
    "maxParticles": 30, "rateOverTime": 14, "shape": "Cone", "coneAngle": 20, "radius": 0.3,
    "materials": ["hc_bubble_fx"]}}, active=False)
fall_fx = obj("FallInWaterFX", None, None, None, {
    "ParticleSystem": {"duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": {"min": 0.5, "max": 0.9, "random": True},
                       "startSpeed": {"min": 3, "max": 6, "random": True}, "startSize": {"min": 0.2, "max": 0.45, "random": True},
                       "gravityModifier": 1, "maxParticles": 50, "bursts": [{"time": 0, "count": 40}], "rateOverTime": 0,
                       "shape": "Cone", "coneAngle": 35, "radius": 0.4, "materials": ["hc_splash"]},
    "AudioSource": {"outputGroup": "Sound", "clip": "hc_splash", "volume": 0.8, "playOnAwake": True},
}, active=False)

# --- shop ------------------------------------------------------------------------------
# Each half's shop hangs in front of its own camera, 10 units off, where the view is 6.1 units
# high and 21.8 wide; the top half's is turned over so that the top player reads it.
SHOP_DIST = 10


def shop_half(i, roll):
    runner_comps = {
        "HC_Character": dict(character["components"]["HC_Character"]),
        "Rigidbody": {"mass": 1, "useGravity": False, "isKinematic": True, "constraints": "FreezeAll"},
        "AudioSource": {"outputGroup": "Sound", "clip": "", "volume": 0.9, "playOnAwake": False},
    }
    # A preview neither jumps nor steps: no sources for those.
    del runner_comps["HC_Character"]["jumpAudioSource"]
    del runner_comps["HC_Character"]["stepAudioSource"]
    # The price between the word and the coin, in units of the half (the button is 3.6 x 1.8).
    digits = [mesh("Digit%d" % d, "Quad", "hc_price_digits", [0.15 + d * 0.4, 0, -0.01], None, [0.4, 0.8, 1]) for d in range(2)]
    return obj("ShopHalf%d" % i, [0, 0, SHOP_DIST], [0, 0, roll], None, {}, [
        mesh("Backdrop", "Quad", "hc_shop_backdrop", [0, 0, 3], None, [30, 8, 1]),
        mesh("Glow", "Quad", "hc_shop_glow", [-3.5, -0.9, 0.5], None, [4.5, 4.5, 1]),
        mesh("Platform", "Cube", "hc_shop_platform", [-3.5, -2.1, 0], None, [3.2, 0.5, 1.6]),
        # The preview stands on its platform, turned to face the players.
        obj("Runner", [-3.5, -1.85, 0], [0, 180, 0], [1.3, 1.3, 1.3], runner_comps),
        mesh("Lock", "Quad", "hc_icon_lock", [-3.5, 0.8, -0.6], None, [1.1, 1.1, 1]),
        mesh("Previous", "Quad", "hc_btn_previous", [-7.4, -0.6, 0], None, [1.8, 1.8, 1]),
        mesh("Next", "Quad", "hc_btn_next", [0.4, -0.6, 0], None, [1.8, 1.8, 1]),
        mesh("Select", "Quad", "hc_btn_select", [5.2, -0.6, 0], None, [3.6, 1.8, 1], children=[
            mesh("SelectIcon", "Quad", "hc_icon_select", [0, 0, -0.01], None, [1, 1, 1]),
            mesh("CheckIcon", "Quad", "hc_icon_check", [0, 0, -0.01], None, [1, 1, 1]),
        ]),
        mesh("Buy", "Quad", "hc_btn_buy", [5.2, -0.6, 0], None, [3.6, 1.8, 1], children=[
            obj("Price", None, None, [1 / 3.6, 1 / 1.8, 1], {}, digits)]),
    ])


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI_LAYER, "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def text(t, size, color="#ffffff"):
    return {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": False, "color": color,
            "raycastTarget": False, "fontStyle": "Bold"}


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


UI_LAYER = scenegen.layer("UI")
# The strip between the halves: the purse's gold on the left, the close button on the right.
shop_gui = ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60, (960, 540))}, [
    ui("Strip", rect((0, 0.5), (1, 0.5), (0, 0), (0, 56)), {"VectorShape": shape("#101820", 0, raycast=False)}),
    ui("Gold", rect((0.5, 0.5), (0.5, 0.5), (-150, 0), (170, 44)), {"VectorShape": shape("#f1d27a", 22, raycast=False)}, [
        ui("Coin", rect((0, 0.5), (0, 0.5), (10, 0), (30, 30), (0, 0.5)), {"VectorShape": shape("#c98f10", 15, "Circle", False)}),
        ui("Label", rect((0, 0), (1, 1), (18, 0), (-44, 0)), {"Text": text("0", 30, "#000000")}),
    ]),
    ui("Close", rect((0.5, 0.5), (0.5, 0.5), (150, 0), (170, 44)), {
        "VectorShape": shape("#c0392b", 22),
        "Button": {"onClick": {"calls": [{"target": "@MainController", "component": "MainController", "method": "Hopchords_Shop_Close"}]}}},
        [ui("Label", rect((0, 0), (1, 1)), {"Text": text("CLOSE", 28)})]),
])

# --- rigs ------------------------------------------------------------------------------
# Each rig follows its runner along z and holds its half's camera and water. The cameras stand
# 15 units off the track, 6 units ahead of the runner, and see a band 9 units high.
CAM_D = 15
CAM_AHEAD = 6
CAM_UP = 1.6
WATER_DEPTH = 2.5
VIEW_MASK = 1 << LAYER


def camera(name, up, ahead, viewport, extra=None, children=None):
    comps = {"Camera": {"fieldOfView": 34, "nearClipPlane": 0.5, "farClipPlane": 80, "clearFlags": "SolidColor",
                        "backgroundColor": [0.08, 0.12, 0.2, 1], "rect": viewport, "cullingMask": VIEW_MASK}}
    if extra:
        comps.update(extra)
    return obj(name, [-CAM_D, up, ahead], [0, 90, 0], None, comps, children)


def water(sign):
    # The trigger's top is the water line; the runner is put at this object's height on drowning.
    return obj("Water", [0, -sign * WATER_DEPTH, 0], [0, 0, 0] if sign > 0 else [180, 0, 0], None, {
        "BoxCollider": {"isTrigger": True, "center": [0, -0.5, 0], "size": [6, 1, 240]}}, [
        mesh("Surface", "Quad", "hc_water", [-1, -2, 0], [0, 90, 0], [240, 4, 1]),
    ])


# The line between the halves: a strip along the top edge of the bottom camera's view, wider
# than the view so that its 0.865 scale still spans it.
HALF_H = CAM_D * 0.30573  # tan(17 degrees)
split = obj("SplitBoundary", [0, HALF_H - 0.12, CAM_D], None, None, {}, [
    mesh("Line", "Quad", "hc_split", [0, 0, -0.01], None, [60, 0.34, 1]),
    mesh("EdgeTop", "Quad", "hc_split_edge", [0, 0.2, 0], None, [60, 0.06, 1]),
    mesh("EdgeBottom", "Quad", "hc_split_edge", [0, -0.2, 0], None, [60, 0.06, 1]),
])
bottom_rig = obj("BottomRig", None, None, None, {}, [
    camera("Camera", CAM_UP, -CAM_AHEAD, [0, 0, 1, 0.5], {"AudioListener": {}}, [split, obj("Shop", None, None, None, {}, [shop_half(0, 0)], active=False)]),
    water(1),
])
top_rig = obj("TopRig", [0, TOP_Y, 0], None, None, {}, [
    camera("Camera", -CAM_UP, CAM_AHEAD, [0, 0.5, 1, 0.5], None, [obj("Shop", None, None, None, {}, [shop_half(1, 180), shop_gui], active=False)]),
    water(-1),
])
# From the cameras' side and nearly level, so both worlds (one of them upside down) are lit alike.
light = obj("Light", None, [8, 80, 0], None, {
    "Light": {"type": "Directional", "color": [1, 0.98, 0.92, 1], "intensity": 1.0, "cullingMask": VIEW_MASK}})

gui_root = obj("GuiRoot", None, None, None, {}, [
    bottom_rig, top_rig, light,
    obj("TopCharacterRoot", [0, TOP_Y, 0], [0, 0, 180]),
    obj("BottomCharacterRoot", None, [0, 180, 0]),
    obj("TopPlatformRoot", [0, TOP_Y, 0], [180, 0, 0]),
    obj("BottomPlatformRoot"),
    obj("TopBackgroundRoot", [0, TOP_Y, 0], [180, 0, 0]),
    obj("BottomBackgroundRoot"),
], active=False)

# --- stage -----------------------------------------------------------------------------
# Templates sit at the world origin: a copy takes its template's world position as its local
# one under its new parent.
templates = obj("Templates", [-STAGE_X, 0, 0], None, None, {}, [
    character, runner_model, platform] + [platform_model(i) for i in range(len(LENGTHS))] + [
    chunk, background, background_model, bubbles_bkg, jump_fx, jump_fx_model, landing, landing_model, coin, coin_model,
    bubbles_fx, fall_fx], active=False, layer=None)
sounds = obj("Sounds", None, None, None, {}, [
    src("EnvironmentMusic", "hc_music_0", 0, loop=True, group="Music"),
    # The shops' shared purchase and refusal sounds.
    src("Purchase", "shop_purchase"), src("NotEnoughCoins", "shop_not_enough_coins")], layer=None)

view = {
    "mainCamera": G + "BottomRig/Camera:Camera", "hideCamera": False, "transitionEffectColor": [0.18, 0.77, 0.71, 1],
    "characterTemplate": T + "Character",
    "topCharacterRoot": G + "TopCharacterRoot:Transform", "bottomCharacterRoot": G + "BottomCharacterRoot:Transform",
    "topRoot": G + "TopRig:Transform", "bottomRoot": G + "BottomRig:Transform",
    "water": [G + "BottomRig/Water", G + "TopRig/Water"],
    "characterTextures": ["hc_character_%d" % i for i in range(len(CHARACTERS))],
    "characterSounds": ["hc_note_%d" % i for i in range(len(CHARACTERS))],
    "characterColors": [c[1] for c in CHARACTERS],
    "backgroundTextures": ["hc_environment_%d" % i for i in range(len(ENVIRONMENTS))],
    "environmentMusic": ["hc_music_%d" % i for i in range(len(ENVIRONMENTS))],
    "environmentAudioSource": V + "Sounds/EnvironmentMusic:AudioSource",
    "guiRoot": V + "GuiRoot", "guiSplitBoundary": G + "BottomRig/Camera/SplitBoundary",
    "guiSplitBoundaryLine": G + "BottomRig/Camera/SplitBoundary/Line:MeshRenderer",
    "endGameCupMaterial": "hc_cup",
    "topPlatformRoot": G + "TopPlatformRoot:Transform", "bottomPlatformRoot": G + "BottomPlatformRoot:Transform",
    "topBackgroundRoot": G + "TopBackgroundRoot:Transform", "bottomBackgroundRoot": G + "BottomBackgroundRoot:Transform",
    "platformTemplate": T + "Platform", "platformSpawnTemplate": [T + "Chunk"],
    "backgroundTemplate": T + "Background", "bubblesBkgFXTemplate": T + "BubblesBkgFX",
    "topCamera": G + "TopRig/Camera:Camera",
    # The bottom half's shop, and the top half's with the strip between the halves.
    "guiShop": G + "BottomRig/Camera/Shop", "guiShopRoot": G + "TopRig/Camera/Shop",
    "guiShopGoldOwnedLabel": G + "TopRig/Camera/Shop/ShopGUI/Gold/Label:Text",
    "purchaseSound": V + "Sounds/Purchase:AudioSource", "notEnoughCoinsSound": V + "Sounds/NotEnoughCoins:AudioSource",
}
HALVES = [G + "BottomRig/Camera/Shop/ShopHalf0/", G + "TopRig/Camera/Shop/ShopHalf1/"]
for key, path, comp in (("guiShopPlatform", "Platform", "MeshRenderer"), ("guiShopPlatformGlow", "Glow", "MeshRenderer"),
                        ("guiShopRunner", "Runner", "HC_Character"), ("guiShopButtonNext", "Next", "MeshRenderer"),
                        ("guiShopButtonPrevious", "Previous", "MeshRenderer"), ("guiShopButtonSelect", "Select", "MeshRenderer"),
                        ("guiShopButtonBuy", "Buy", "MeshRenderer"), ("guiShopButtonSelectCheckIcon", "Select/CheckIcon", None),
                        ("guiShopButtonSelectSelectIcon", "Select/SelectIcon", None), ("guiShopLockIcon", "Lock", None)):
    view[key] = [h + path + (":" + comp if comp else "") for h in HALVES]
view["guiShopButtonBuyPlayer1Digits"] = [HALVES[0] + "Buy/Price/Digit%d:MeshRenderer" % d for d in range(2)]
view["guiShopButtonBuyPlayer2Digits"] = [HALVES[1] + "Buy/Price/Digit%d:MeshRenderer" % d for d in range(2)]

root = obj("Hopchords", [STAGE_X, 0, 0], None, None, {"HopchordsView": view}, [gui_root, templates, sounds], layer=None)
scenegen.AssetWriter().json_lines("scenes/main/hopchords.json", {"format": 1, "objects": [root]}, [
    "Hopchords: the two halves' rigs (cameras and water), the runners' and tracks' roots under",
    "GuiRoot, and the templates of the runner, platforms, chunks, backgrounds and effects.",
    "Written by games/hopchords/scene/make_hopchords_scene.py; edit the script and run it again."])

# --- check -----------------------------------------------------------------------------
paths = ["Hopchords/GuiRoot", "Hopchords/GuiRoot/BottomRig/Camera", "Hopchords/GuiRoot/TopRig/Camera",
         "Hopchords/GuiRoot/BottomRig/Water", "Hopchords/GuiRoot/TopRig/Water",
         "Hopchords/GuiRoot/BottomRig/Camera/SplitBoundary/Line", "Hopchords/Templates/Character",
         "Hopchords/Templates/Platform", "Hopchords/Templates/Chunk",
         "Hopchords/Templates/RunnerModel/LevelUpFXRoot/RunnerBody/Knot",
         "Hopchords/Templates/RunnerModel/LevelUpFXRoot/RunnerBody/Eyelash3",
         "Hopchords/Templates/PlatformModel0/Tutorial", "Hopchords/Templates/PlatformModel0/LevelNumberRoot",
         "Hopchords/Templates/JumpFXModel/JumpFXAlpha", "Hopchords/Templates/JumpFXModel/JumpFXImpactAlpha",
         "Hopchords/Templates/JumpFXModel/JumpFX", "Hopchords/Templates/JumpFXModel/JumpFXImpact",
         "Hopchords/Templates/LandingImpactModel/LandingImpactAlpha",
         "Hopchords/Templates/LandingImpactModel/LandingImpactFX",
         "Hopchords/Templates/CoinModel/CoinSilver/SingleDigit"]
paths += ["Hopchords/Templates/RunnerModel/LevelUpFXRoot/RunnerBody/EyeLower/Eyelash%d" % i for i in (1, 2, 4)]
paths += ["Hopchords/Templates/Chunk/H%d" % (r + 1) for r in range(5)]
paths += ["Hopchords/GuiRoot/TopRig/Camera/Shop/ShopGUI/Close", "Hopchords/GuiRoot/TopRig/Camera/Shop/ShopGUI/Gold/Label"]
check = {"scene": "Main", "paths": paths, "tags": ["MainController"],
         "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATS.keys()),
                    "AnimatorController": ["hc_runner"], "Texture": sorted(TEXTURES.keys())}}
write("checks/hopchords.json", check)
print("written")
