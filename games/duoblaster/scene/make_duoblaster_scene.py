#!/usr/bin/env python3
"""Writes Duoblaster's part of "Main" (assets/scenes/main/duoblaster.json), its materials,
texture recipes, clips, animator graphs and synthesized sounds (assets/*/db_*.json) and its
scene check (assets/checks/duoblaster.json).

Run it from anywhere: python3 games/duoblaster/scene/make_duoblaster_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout (y is up): the field lies in the XZ plane under "Duoblaster/Field", far from the
other views at x 7000; its camera looks straight down with +z up the portrait screen and +x to
the right. The ships fly at z 0, low on the screen, the bottom ship (orange) starting on the
left at x -4.3, the top ship (blue) on the right at +4.3; enemies ride their paths from the
enemies node at z 11, entering from beyond the top edge. Bullets and pickups leave the field at
world z -5 and 15 (the ships' and the field's z is the world's). Templates sit at the origin
under the inactive "Duoblaster/Templates", since copies attached under a node take a template's
world placement as their local one.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, curve, on, state  # noqa: E402

LAYER = scenegen.layer("Duoblaster")  # 14
UI_LAYER = scenegen.layer("UI")
V = "Duoblaster"
F = V + "/Field"
TPL = V + "/Templates"
FIELD_X = 7000
CAM_Z = 7.0
CAM_SIZE = 9.8         # half the view height: x spans about +-5.5 in portrait

BLUE = "#3f8cff"       # the top ship
ORANGE = "#ff8a1f"     # the bottom ship
INK = "#0b1024"

write = scenegen.AssetWriter().json


def rgb(hexcolor, alpha=1.0):
    h = hexcolor.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


# ------------------------------------------------------------------ textures

TEXTURES = {}


def ship_texture(body, trim):
    return {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": body},
        {"type": "rect", "rect": [0, 26, 64, 12], "color": trim},
        {"type": "rect", "rect": [28, 0, 8, 64], "color": trim}]}


# Nine background colourings, one per level modulo 9: each a vertical sweep with a band of
# stars or nebula in its own hue, so a new level reads as a new place.
BACKGROUNDS = [("#0d1a3a", "#2a4f9a"), ("#2a0d3a", "#7a2a9a"), ("#0d3a2c", "#1f8f6a"), ("#3a1a0d", "#9a4f1f"),
               ("#0d2e3a", "#1f7f9a"), ("#3a0d1a", "#9a1f45"), ("#1f3a0d", "#5f9a1f"), ("#2c2c3a", "#77779a"),
               ("#3a330d", "#9a861f")]


def textures():
    TEXTURES["db_ship_blue"] = ship_texture(BLUE, "#d6e6ff")
    TEXTURES["db_ship_orange"] = ship_texture(ORANGE, "#fff0d6")
    TEXTURES["db_glass"] = {"size": [32, 64], "wrap": "repeat", "shapes": [
        {"type": "gradient", "rect": [0, 0, 32, 64], "from": "#bff4ff", "to": "#2a7fa8", "vertical": True},
        {"type": "rect", "rect": [0, 10, 32, 6], "color": "#ffffffc0"}]}
    TEXTURES["db_merge"] = {"size": [128, 128], "wrap": "repeat", "shapes": [
        {"type": "ring", "center": [64, 64], "radius": 56, "width": 10, "color": "#ffffffff"},
        {"type": "ring", "center": [64, 64], "radius": 36, "width": 6, "color": "#ffffff90"}]}
    TEXTURES["db_bar"] = {"size": [4, 4], "wrap": "clamp", "shapes": [{"type": "rect", "rect": [0, 0, 4, 4], "color": "#ffffff"}]}
    TEXTURES["db_pulse"] = {"size": [32, 64], "wrap": "repeat", "shapes": [
        {"type": "gradient", "rect": [0, 0, 32, 32], "from": "#ff3020", "to": "#ffd040", "vertical": True},
        {"type": "gradient", "rect": [0, 32, 32, 32], "from": "#ffd040", "to": "#ff3020", "vertical": True}]}
    TEXTURES["db_blast"] = {"size": [64, 64], "wrap": "repeat", "shapes": [
        {"type": "gradient", "rect": [0, 0, 64, 64], "from": "#fff2a0", "to": "#ff5a10", "vertical": True},
        {"type": "circle", "center": [20, 20], "radius": 10, "color": "#ffffff90"},
        {"type": "circle", "center": [46, 44], "radius": 8, "color": "#ffffff70"}]}
    TEXTURES["db_shield"] = {"size": [64, 64], "wrap": "repeat", "shapes": [
        {"type": "gradient", "rect": [0, 0, 64, 64], "from": "#40ffd0a0", "to": "#1060ff60", "vertical": True},
        {"type": "line", "from": [0, 16], "to": [64, 16], "width": 3, "color": "#ffffffa0"},
        {"type": "line", "from": [0, 48], "to": [64, 48], "width": 3, "color": "#ffffffa0"}]}
    TEXTURES["db_finger"] = {"size": [128, 160], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [44, 8, 40, 100], "radius": 20, "color": "#ffffff"},
        {"type": "rect", "rect": [24, 72, 80, 80], "radius": 30, "color": "#ffffff"},
        {"type": "ring", "center": [64, 28], "radius": 26, "width": 6, "color": "#ffd84a"}]}
    for i, (dark, light) in enumerate(BACKGROUNDS):
        shapes = [{"type": "gradient", "rect": [0, 0, 128, 256], "from": dark, "to": light, "vertical": True}]
        for k in range(28):
            x = (k * 37 + i * 11) % 128
            y = (k * 71 + i * 29) % 256
            shapes.append({"type": "circle", "center": [x, y], "radius": 1 + (k + i) % 2, "color": "#ffffffb0"})
        shapes.append({"type": "circle", "center": [30 + i * 8, 80 + i * 12], "radius": 26, "color": light + "50"})
        TEXTURES["db_background_%d" % i] = {"size": [128, 256], "wrap": "repeat", "shapes": shapes}
    TEXTURES["db_planet"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 62, "color": "#ffffff"},
        {"type": "ring", "center": [64, 64], "radius": 40, "width": 8, "color": "#d0d0d0"},
        {"type": "circle", "center": [44, 44], "radius": 12, "color": "#e0e0e0"}]}
    TEXTURES["db_rock"] = {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [32, 32], "radius": 30, "color": "#ffffff"},
        {"type": "circle", "center": [22, 24], "radius": 7, "color": "#c8c8c8"},
        {"type": "circle", "center": [40, 40], "radius": 5, "color": "#c8c8c8"}]}
    TEXTURES["db_cross"] = {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [32, 32], "radius": 31, "color": "#ffffff"},
        {"type": "rect", "rect": [26, 10, 12, 44], "color": "#1fbf4a"},
        {"type": "rect", "rect": [10, 26, 44, 12], "color": "#1fbf4a"}]}


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, scale=None, queue=None, extra=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, queue=queue, extra=extra)
    return name


def materials():
    # The ships' body material: each ship gives its renderers of this material its own texture.
    mat("SpaceshipBody", "Diffuse", [1, 1, 1, 1], "db_ship_blue")
    mat("db_ship_dark", "Diffuse", "#2b3346")
    mat("db_glass", "Unlit/Texture", [1, 1, 1, 1], "db_glass")
    mat("db_flame", "Additive", [1, 0.7, 0.3, 1], "SoftDot")
    mat("db_merge", "Additive", [0.5, 0.9, 1, 0.9], "db_merge")
    mat("db_bar_back", "Unlit/Color", "#101010")
    mat("db_bar", "Unlit/Color", "#6eae0e")
    mat("db_bullet_friend", "Unlit/Color", "#9ff6ff")
    mat("db_bullet_twin", "Unlit/Color", "#ffffff")
    mat("db_bullet_enemy", "Unlit/Color", "#ff4d6a")
    mat("db_trail_friend", "Particles", [0.5, 0.95, 1, 0.8], "SoftDot")
    mat("db_trail_enemy", "Particles", [1, 0.3, 0.4, 0.8], "SoftDot")
    # Enemy kinds: a colour and a shape each.
    mat("db_armadillo", "Diffuse", "#c9a23a")     # gold, a domed shell
    mat("db_armadillo_plate", "Diffuse", "#7a5a18")
    mat("db_wasp", "Diffuse", "#e8e23a")          # yellow with black stripes, a long body
    mat("db_wasp_stripe", "Diffuse", "#1a1a1a")
    mat("db_wasp_wing", "Transparent/Unlit", [0.85, 0.95, 1, 0.55])
    mat("db_firefly", "Diffuse", "#35d07f")       # green twin pods
    mat("db_firefly_light", "Unlit/Color", "#d8ff6a")
    mat("db_shield", "Transparent/Unlit", [1, 1, 1, 0.6], "db_shield")
    mat("db_shield_impact", "Additive", [1, 1, 1, 0], "SoftDot")
    mat("db_mine", "Diffuse", "#c23a3a")          # red spiked ball
    mat("db_mine_spike", "Diffuse", "#3a3a3a")
    mat("db_pulse", "Unlit/Texture", [1, 1, 1, 1], "db_pulse")
    mat("db_impact_field", "Additive", [1, 0.85, 0.3, 0], "db_shield")
    mat("db_blast", "Transparent/Unlit", [1, 1, 1, 0.85], "db_blast")
    mat("db_coin", "Diffuse", "#ffd23a")
    mat("db_coin_rim", "Diffuse", "#b8860b")
    mat("db_digits", "Transparent/Unlit", "#3a2400", "Digits", [0.1, 1])
    mat("db_health", "Unlit/Texture", [1, 1, 1, 1], "db_cross")
    mat("db_spark", "Particles", [1, 0.85, 0.4, 1], "SoftDot")
    mat("db_smoke", "Particles", [0.6, 0.6, 0.65, 1], "SoftDot")
    mat("db_heal", "Particles", [0.4, 1, 0.5, 1], "SoftDot")
    mat("db_gold_spark", "Particles", [1, 0.9, 0.3, 1], "SoftDot")
    # The background: each layer blends to the level's "_MainTex2".
    blend = {"textures": {"_MainTex2": {"texture": "db_background_0"}}, "floats": {"_BlendValue": 1}}
    mat("db_backdrop", "Blend2", [1, 1, 1, 1], "db_background_0", extra=blend)
    mat("db_rock", "Transparent/Unlit", [0.55, 0.55, 0.62, 1], "db_rock", extra=blend)
    mat("db_planet", "Transparent/Unlit", [0.85, 0.6, 0.95, 1], "db_planet", extra=blend)
    mat("db_shop_back", "Unlit/Color", "#141a33")
    mat("db_shop_stand", "Diffuse", "#3a4560")


# ------------------------------------------------------------------ clips and animators

CLIPS = {}
ANIMATORS = {}


def tcurve(path, prop, keys, interp="linear"):
    return curve(path, "Transform", prop, keys, interp)


def clip(name, length, curves, wrap="once"):
    CLIPS[name] = scenegen.clip(length, curves, wrap, name=name)
    return name


def clips():
    # Ships: built in, flying, merged (a slight lift while merged).
    clip("db_ship_construction", 0.5, [tcurve("Empty", "localScale.%s" % a, [(0, 0.2), (0.5, 1)]) for a in "xyz"])
    clip("db_ship_idle", 1.0, [tcurve("Empty", "localPosition.y", [(0, 0), (0.5, 0.05), (1, 0)])], "loop")
    clip("db_ship_merged", 1.0, [tcurve("Empty", "localPosition.y", [(0, 0.1), (1, 0.1)])], "loop")
    # Enemies: fly-in (grow), idle wobble, shoot (a kick), death (shrink away).
    for kind in ("armadillo", "wasp", "firefly", "mine"):
        clip("db_%s_flyin" % kind, 0.8, [tcurve("Body", "localScale.%s" % a, [(0, 0.6), (0.8, 1)]) for a in "xyz"])
        clip("db_%s_idle" % kind, 1.2, [tcurve("Body", "localEulerAngles.z", [(0, -6), (0.6, 6), (1.2, -6)])], "loop")
        clip("db_%s_destroy" % kind, 0.3, [tcurve("Body", "localScale.%s" % a, [(0, 1), (0.3, 0)]) for a in "xyz"])
    clip("db_enemy_shoot", 0.25, [tcurve("Body", "localPosition.z", [(0, 0), (0.1, 0.25), (0.25, 0)])])
    clip("db_armadillo_impact", 0.4, [
        tcurve("ImpactFieldAlpha", "localPosition.x", [(0, -1), (0.4, 0)]),
        tcurve("ImpactFieldOffset", "localPosition.y", [(0, 0), (0.4, 1)])])
    clip("db_mine_countdown", 3.0, [tcurve("MineRotation", "localEulerAngles.y", [(0, 0), (3, 540)])])
    # The mine explosion: one clip the explosion reads its time from.
    clip("db_explosion", 0.6, [
        tcurve("ExplosionSphereOffset", "localPosition.x", [(0, 0), (0.6, 0.5)]),
        tcurve("ExplosionSphereOffset", "localPosition.y", [(0, 0), (0.6, 0.8)]),
        tcurve("ExplosionSphereAlpha", "localPosition.x", [(0, -1), (0.6, 0)])])
    # The tutorial overlay: the fingers press in, then lift apart.
    clip("db_tutorial1", 1.2, [
        curve("Hint1", "RectTransform", "anchoredPosition.y", [(0, 0), (0.6, -14), (1.2, 0)]),
        curve("Hint1", "GameObject", "m_IsActive", [(0, 1), (1.2, 1)], "constant"),
        curve("Hint2", "GameObject", "m_IsActive", [(0, 0), (1.2, 0)], "constant")], "loop")
    clip("db_tutorial2", 1.2, [
        curve("Hint2", "RectTransform", "anchoredPosition.y", [(0, 0), (0.6, 14), (1.2, 0)]),
        curve("Hint1", "GameObject", "m_IsActive", [(0, 0), (1.2, 0)], "constant"),
        curve("Hint2", "GameObject", "m_IsActive", [(0, 1), (1.2, 1)], "constant")], "loop")
    # Background layers: one loop a minute at the view's speed.
    clip("db_background_idle", 1.0, [tcurve("", "localPosition.z", [(0, 0), (0.5, -1.5), (1, 0)])], "loop")
    clip("db_large_idle", 1.0, [tcurve("Movement", "localPosition.z", [(0, 26), (1, -26)])], "loop")
    clip("db_planet_idle", 1.0, [tcurve("", "localPosition.z", [(0, 20), (1, -20)])], "loop")
    clip("db_shop_rotate", 1.0, [tcurve("", "localEulerAngles.y", [(0, 0), (1, 360)])], "loop")
    # Paths: FlyIn brings the carrier in from beyond the top edge; Movement runs the course.
    for i, course in enumerate(PATHS):
        start = course[0]
        clip("db_path%d_flyin" % (i + 1), 1.0, [
            tcurve("Mover", "localPosition.x", [(0, start[0]), (1, start[0])]),
            tcurve("Mover", "localPosition.z", [(0, start[1] - 8), (1, start[1])], "smooth")])
        n = len(course)
        xs = [(k * 6.0 / n, course[k][0]) for k in range(n)] + [(6.0, course[0][0])]
        zs = [(k * 6.0 / n, course[k][1]) for k in range(n)] + [(6.0, course[0][1])]
        clip("db_path%d_movement" % (i + 1), 6.0, [tcurve("Mover", "localPosition.x", xs, "smooth"),
                                                   tcurve("Mover", "localPosition.z", zs, "smooth")], "loop")


# Courses in the path's frame, (x, z) of the carrier; the path is turned half round (y 180)
# under the enemies node at z 11, so a point (x, z) sits at field (-x, 11 - z): the enemies keep
# to the upper two thirds of the screen.
PATHS = [
    [(-3, 1), (0, 2.5), (3, 1), (0, -0.5)],
    [(3, 2), (-3, 2), (-3, 4), (3, 4)],
    [(-4, 3), (4, 3)],
    [(0, 0.5), (2.5, 3), (0, 5.5), (-2.5, 3)],
    [(4, 0), (1.5, 4), (-1.5, 4), (-4, 0)],
    [(-2, 5), (2, 1), (2, 5), (-2, 1)],
    [(0, 2), (1.5, 2.6), (0, 3.2), (-1.5, 2.6)],   # Path7: the tutorial's, calm and central
    [(-4, 1.5), (-1, 5.5), (1, 1.5), (4, 5.5)],
]


def animators():
    def enemy(name, kind, extra_states=None, extra_transitions=None, shoot=None):
        states = [state("FlyIn", "db_%s_flyin" % kind), state("Idle", "db_%s_idle" % kind, loop=True),
                  state("Destroy", "db_%s_destroy" % kind, behaviours=["DB_OnDestroyEnemy"])]
        transitions = [on("FlyIn", "Idle", [{"parameter": "IsFlyInComplete"}]),
                       on("any", "Destroy", [{"parameter": "IsAlive", "mode": "ifNot"}])]
        if shoot:
            states.append(state("Shoot", "db_enemy_shoot", behaviours=[shoot]))
            transitions += [dict(after("Idle", "Shoot"), exitTime=1.5), after("Shoot", "Idle")]
        states += extra_states or []
        transitions += extra_transitions or []
        params = [{"name": "IsFlyInComplete", "type": "bool"}, {"name": "IsAlive", "type": "bool", "default": True}]
        ANIMATORS[name] = {"parameters": params + EXTRA_PARAMS.get(kind, []),
                           "layers": [animator_layer(states, transitions, default_state="FlyIn")]}
    EXTRA_PARAMS = {"armadillo": [{"name": "IsDefensive", "type": "bool"}, {"name": "OnImpact", "type": "trigger"}]}
    enemy("db_armadillo", "armadillo", shoot="DB_EnemyArmadillo_Shoot")
    enemy("db_wasp", "wasp", shoot="DB_EnemyWasp_Shoot")
    enemy("db_firefly", "firefly")
    # The mine counts down once in place; its destroy state explodes it and frees its path.
    ANIMATORS["db_mine"] = {
        "parameters": [{"name": "IsFlyInComplete", "type": "bool"}, {"name": "IsAlive", "type": "bool", "default": True}],
        "layers": [animator_layer([
            state("FlyIn", "db_mine_flyin"),
            state("Countdown", "db_mine_countdown"),
            state("Explode", "db_mine_destroy", behaviours=["DB_EnemyMine_Destroy", "DB_OnDestroyEnemy"]),
            state("Destroy", "db_mine_destroy", behaviours=["DB_OnDestroyEnemy"]),
        ], [
            on("FlyIn", "Countdown", [{"parameter": "IsFlyInComplete"}]),
            after("Countdown", "Explode"),
            on("any", "Destroy", [{"parameter": "IsAlive", "mode": "ifNot"}]),
        ], default_state="FlyIn")]}
    ANIMATORS["db_ship"] = {
        "parameters": [{"name": "IsAlive", "type": "bool", "default": True}, {"name": "IsMerged", "type": "bool"}],
        "layers": [animator_layer([
            state("Construction", "db_ship_construction"),
            state("Idle", "db_ship_idle", loop=True),
            state("Merged", "db_ship_merged", loop=True),
        ], [
            after("Construction", "Idle"),
            on("Idle", "Merged", [{"parameter": "IsMerged"}]),
            on("Merged", "Idle", [{"parameter": "IsMerged", "mode": "ifNot"}]),
        ], default_state="Construction")]}
    ANIMATORS["db_tutorial"] = {"parameters": [], "layers": [animator_layer([
        state("Tutorial1", "db_tutorial1", loop=True), state("Tutorial2", "db_tutorial2", loop=True)], [],
        default_state="Tutorial1")]}
    for i in range(len(PATHS)):
        n = i + 1
        ANIMATORS["db_path%d" % n] = {
            "parameters": [{"name": "MovementSpeed", "type": "float", "default": 1}],
            "layers": [animator_layer([
                state("FlyIn", "db_path%d_flyin" % n),
                dict(state("Movement", "db_path%d_movement" % n, loop=True), speedParameter="MovementSpeed"),
            ], [after("FlyIn", "Movement")], default_state="FlyIn")]}


# ------------------------------------------------------------------ sounds

SOUNDS = {}


def tone(freq, dur, at=0.0, wave="square", gain=0.3, to=None, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, at=0.0, gain=0.5, color="brown", freq=800, to=None, release=0.1):
    n = {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": 0.002, "release": release}, "filter": {"type": "lowpass", "freq": freq}}
    if to:
        n["filter"]["to"] = to
    return n


def music():
    beat = 60 / 120
    parts = []
    for b in range(16):
        parts.append(noise(0.08, b * beat, 0.5 if b % 2 == 0 else 0.18, "brown", 240, release=0.07))
    bass = ["A1", "A1", "C2", "A1", "F1", "F1", "G1", "G1"] * 2
    for b, note in enumerate(bass):
        parts.append({"type": "tone", "wave": "saw", "note": note, "duration": beat * 0.8, "gain": 0.2, "at": b * beat,
                      "envelope": {"attack": 0.01, "release": 0.1}, "filter": {"type": "lowpass", "freq": 700}})
    lead = [("A4", 0, 2), ("C5", 2, 1), ("E5", 3, 1), ("D5", 4, 2), ("C5", 6, 2), ("A4", 8, 2), ("G4", 10, 1),
            ("E4", 11, 1), ("F4", 12, 2), ("G4", 14, 2)]
    for note, start, length in lead:
        parts.append({"type": "tone", "wave": "triangle", "note": note, "duration": length * beat * 0.9, "gain": 0.14,
                      "at": start * beat, "envelope": {"attack": 0.02, "release": 0.1}})
    return {"channels": 1, "seed": 14, "normalize": 0.55, "parts": [{"type": "layer", "parts": parts}]}


def sounds():
    s = {
        "db_shot_1": [tone(1200, 0.08, 0, "square", 0.2, to=500)],
        "db_shot_2": [tone(1100, 0.08, 0, "square", 0.2, to=450)],
        "db_twin_shot": [tone(900, 0.12, 0, "saw", 0.25, to=300), tone(1350, 0.1, 0, "square", 0.12, to=600)],
        "db_turbine": [noise(1.0, 0, 0.3, "pink", 600, release=0.01), tone(90, 1.0, 0, "saw", 0.08, release=0.01)],
        "db_twin_turbine": [noise(1.0, 0, 0.35, "pink", 900, release=0.01), tone(130, 1.0, 0, "saw", 0.1, release=0.01)],
        "db_ship_destroy": [noise(0.9, 0, 1.0, "brown", 1500, to=120, release=0.6), tone(80, 0.6, 0, "sine", 0.5, to=30)],
        "db_ship_damage_1": [noise(0.15, 0, 0.6, "white", 2500, to=600), tone(300, 0.12, 0, "square", 0.2, to=150)],
        "db_ship_damage_2": [noise(0.15, 0, 0.6, "white", 2000, to=500), tone(260, 0.12, 0, "square", 0.2, to=120)],
        "db_enemy_damage": [tone(420, 0.07, 0, "square", 0.18, to=300)],
        "db_enemy_shot": [tone(500, 0.15, 0, "saw", 0.2, to=900)],
        "db_shield_hit": [tone(1600, 0.1, 0, "sine", 0.25, to=2200), noise(0.08, 0, 0.2, "white", 6000)],
        "db_shield_hum": [tone(220, 1.0, 0, "sine", 0.12, release=0.01), tone(223, 1.0, 0, "sine", 0.12, release=0.01)],
        "db_countdown": [tone(880, 0.06, t, "sine", 0.25) for t in (0, 1.0, 1.8, 2.4, 2.8)],
        "db_explosion": [noise(0.7, 0, 1.0, "brown", 1200, to=150, release=0.5), tone(60, 0.4, 0, "sine", 0.5, to=30)],
        "db_coin": [tone(988, 0.06, 0, "square", 0.2), tone(1319, 0.15, 0.06, "square", 0.2)],
        "db_heal": [tone(523, 0.1, 0, "sine", 0.3), tone(784, 0.2, 0.1, "sine", 0.3)],
        "db_purchase": [tone(784, 0.08, 0, "triangle", 0.3), tone(1175, 0.2, 0.08, "triangle", 0.3)],
        "db_not_enough": [tone(180, 0.12, 0, "square", 0.3), tone(140, 0.22, 0.14, "square", 0.3)],
    }
    for name, parts in s.items():
        SOUNDS[name] = {"channels": 1, "seed": 5, "normalize": 0.7, "parts": parts}
    SOUNDS["db_music"] = music()


# ------------------------------------------------------------------ objects

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)
FLAT = [90, 0, 0]  # a quad lying in the field, facing the camera above


def mesh(name, primitive, material, pos=None, rot=None, scale=None, children=None, extra=None, active=None, tag=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(primitive, material, extra), children, active=active,
               tag=tag)


def body(radius):
    return {"SphereCollider": {"radius": radius, "isTrigger": True}, "Rigidbody": {"isKinematic": True, "useGravity": False}}


def particles(duration, looping, burst=None, rate=0, lifetime=(0.3, 0.6), speed=(1, 3), size=(0.15, 0.3),
              color_end=(1, 1, 1, 0), material="db_spark", radius=0.2, max_particles=40, play=True, space=None):
    p = {"duration": duration, "looping": looping, "playOnAwake": play,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1], "random": True},
         "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
         "startSize": {"min": size[0], "max": size[1], "random": True},
         "maxParticles": max_particles, "rateOverTime": rate, "shape": "Sphere", "radius": radius,
         "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": list(color_end), "materials": [material]}
    if burst:
        p["bursts"] = [{"time": 0, "count": burst}]
    if space:
        p["simulationSpace"] = space
    return {"ParticleSystem": p}


def source(name, clip, loop=False, volume=1.0, group="Sound"):
    return obj(name, components={"AudioSource": {"clip": clip, "loop": loop, "playOnAwake": False, "volume": volume,
                                                  "outputGroup": group}})


def r(path, component=None):
    return scenegen.ref(path, component)


# --- ship


def ship_model():
    """Nose along -z (the ship's node turns it half round): a wedge hull, two wings, the cabin
    glass, the floor glass and three engine pods."""
    return obj("DB_ShipModel", None, None, [0.75, 0.75, 0.75], {"Animator": {}}, [
        obj("Empty", None, None, None, {}, [
            mesh("Hull", "Cube", "SpaceshipBody", [0, 0, 0], None, [0.7, 0.35, 1.8]),
            mesh("Nose", "Sphere", "SpaceshipBody", [0, 0, -0.9], None, [0.7, 0.35, 0.9]),
            mesh("WingL", "Cube", "SpaceshipBody", [-0.75, 0, 0.3], [0, -20, 0], [1.0, 0.1, 0.7]),
            mesh("WingR", "Cube", "SpaceshipBody", [0.75, 0, 0.3], [0, 20, 0], [1.0, 0.1, 0.7]),
            mesh("TipL", "Cube", "db_ship_dark", [-1.25, 0, 0.45], None, [0.12, 0.2, 0.6]),
            mesh("TipR", "Cube", "db_ship_dark", [1.25, 0, 0.45], None, [0.12, 0.2, 0.6]),
            obj("CabinFrame", [0, 0.2, -0.35], None, None, {}, [
                mesh("CabinGlass", "Sphere", "db_glass", [0, 0, 0], None, [0.4, 0.25, 0.7])]),
            obj("InnerFrame", [0, -0.2, 0.2], None, None, {}, [
                mesh("FloorGlass", "Cube", "db_glass", [0, 0, 0], None, [0.35, 0.05, 0.6])]),
            mesh("EngineC", "Cylinder", "db_ship_dark", [0, 0, 0.95], [90, 0, 0], [0.3, 0.12, 0.3]),
        ])])


def health_bar():
    """A dark track with the coloured fill that the ship or enemy scales from its left end."""
    return obj("DB_HealthBar", None, None, None, {}, [
        mesh("Back", "Quad", "db_bar_back", [0, 0, 0], FLAT, [1.3, 0.2, 1]),
        obj("HealthBar", [-0.6, 0.02, 0], None, None, {}, [
            mesh("Fill", "Quad", "db_bar", [0.6, 0, 0], FLAT, [1.2, 0.12, 1])])])


def ship(name, x, texture, is_top):
    comp = {"DB_TwinSpaceship": {
        "modelTemplate": r(TPL + "/DB_ShipModel"), "spaceshipBodyTexture": texture,
        "runtimeAnimatorTemplate": "db_ship", "healthBarTemplate": r(TPL + "/DB_HealthBar"),
        "turbineParticlesTemplate": r(TPL + "/DB_Turbine"),
        "damageFXTemplates": [r(TPL + "/DB_SparkFX")], "destroyFXTemplates": [r(TPL + "/DB_BlastFX")],
        "damageSoundSource": [r(F + "/Sounds/ShipDamage1", "AudioSource"), r(F + "/Sounds/ShipDamage2", "AudioSource")],
        "baseHealth": 100, "isTop": is_top}}
    comp.update(body(0.75))
    return obj(name, [x, 0, 0], None, None, comp, [
        obj("ModelNode", None, [180, 0, -180]),
        obj("Empty", None, None, None, {}, [
            obj("HealthBarNode", [0, 0.6, -1.5]),
            obj("TurbineCenter", [0, 0, -1.1]),
            obj("TurbineLeft", [-0.9, 0, -0.6]),
            obj("TurbineRight", [0.9, 0, -0.6])])], tag="DB_Spaceship")


# --- bullets


def bullet(name, component, fields, model, tag, trail_mat, damage):
    comp = {component: dict({"modelTemplate": r(TPL + "/" + model), "attachedFXTemplate": [r(TPL + "/" + trail_mat)],
                             "baseDamage": damage}, **fields)}
    comp.update(body(0.25))
    return obj(name, None, None, None, comp, tag=tag)


def bullet_models():
    return [
        obj("DB_BasicBulletModel", None, None, None, {}, [mesh("Core", "Capsule", "db_bullet_friend", None, None, [0.16, 0.3, 0.16])]),
        obj("DB_DoubleBulletModel", None, None, None, {}, [
            mesh("CoreL", "Capsule", "db_bullet_twin", [-0.25, 0, 0], None, [0.2, 0.35, 0.2]),
            mesh("CoreR", "Capsule", "db_bullet_twin", [0.25, 0, 0], None, [0.2, 0.35, 0.2])]),
        obj("DB_EnemyBulletModel", None, None, None, {}, [mesh("Core", "Sphere", "db_bullet_enemy", None, None, [0.35, 0.35, 0.35])]),
        obj("DB_FriendlyTrail", None, None, None, {"TrailRenderer": {
            "time": 0.15, "startWidth": 0.18, "endWidth": 0, "startColor": [0.6, 1, 1, 0.9], "endColor": [0.2, 0.6, 1, 0],
            "minVertexDistance": 0.1, "materials": ["db_trail_friend"]}}),
        obj("DB_EnemyTrail", None, None, None, {"TrailRenderer": {
            "time": 0.25, "startWidth": 0.25, "endWidth": 0, "startColor": [1, 0.4, 0.5, 0.9], "endColor": [1, 0.1, 0.2, 0],
            "minVertexDistance": 0.1, "materials": ["db_trail_enemy"]}}),
    ]


# --- enemies


def armadillo_model():
    return obj("DB_ArmadilloModel", None, None, None, {"Animator": {}}, [
        obj("Body", None, None, None, {}, [
            mesh("Shell", "Sphere", "db_armadillo", None, None, [1.6, 0.8, 1.4]),
            mesh("Plate1", "Cube", "db_armadillo_plate", [0, 0.3, -0.35], None, [1.4, 0.1, 0.15]),
            mesh("Plate2", "Cube", "db_armadillo_plate", [0, 0.3, 0.05], None, [1.5, 0.1, 0.15]),
            mesh("Plate3", "Cube", "db_armadillo_plate", [0, 0.3, 0.45], None, [1.3, 0.1, 0.15]),
            mesh("ImpactField", "Sphere", "db_impact_field", None, None, [2.1, 1.0, 1.9]),
            obj("ExhaustParticlesCenter", [0, 0, -0.8], None, None, particles(1, True, rate=20, speed=(0.5, 1), material="db_flame")),
            obj("ExhaustParticlesLeft", [-0.5, 0, -0.7], None, None, particles(1, True, rate=12, speed=(0.5, 1), material="db_flame")),
            obj("ExhaustParticlesRight", [0.5, 0, -0.7], None, None, particles(1, True, rate=12, speed=(0.5, 1), material="db_flame"))]),
        obj("BulletNode", [0, 0, 0.9]),
        obj("ImpactFieldOffset"), obj("ImpactFieldAlpha", [0, 0, 0]),
        obj("HealthBarNode", [0, 0.8, -1.1])])


def wasp_model():
    glows = [obj("Engine%d" % k, [x, 0, -0.9], None, None, {}, [
        obj("Engine%dGlow" % k, None, None, None, particles(1, True, rate=10, speed=(0.3, 0.8), material="db_flame"))])
        for k, x in ((1, -0.45), (2, -0.15), (3, 0.15), (4, 0.45))]
    return obj("DB_WaspModel", None, None, None, {"Animator": {}}, [
        obj("Body", None, None, None, {}, [
            obj("WaspMovementNode", None, None, None, {}, [
                obj("WaspBodyNode", None, None, None, {}, [
                    mesh("Thorax", "Sphere", "db_wasp", [0, 0, 0.3], None, [0.7, 0.5, 0.8]),
                    mesh("Abdomen", "Capsule", "db_wasp", [0, 0, -0.45], [90, 0, 0], [0.6, 0.55, 0.6]),
                    mesh("Stripe1", "Cube", "db_wasp_stripe", [0, 0.05, -0.3], None, [0.62, 0.55, 0.12]),
                    mesh("Stripe2", "Cube", "db_wasp_stripe", [0, 0.05, -0.65], None, [0.5, 0.45, 0.12]),
                    mesh("WingL", "Quad", "db_wasp_wing", [-0.7, 0.3, 0.2], [90, 0, 20], [1.0, 0.45, 1]),
                    mesh("WingR", "Quad", "db_wasp_wing", [0.7, 0.3, 0.2], [90, 0, -20], [1.0, 0.45, 1])] + glows)])]),
        obj("HealthBarNode", [0, 0.8, -1.2])])


def firefly_model():
    def pod(side, x, laser, light):
        return obj("Firefly%sRoot" % side, [x, 0, 0], None, None, {}, [
            obj("Firefly%s" % side, None, None, None, {}, [
                obj("Firefly%sNode" % side, None, None, None, {}, [
                    mesh("Pod", "Capsule", "db_firefly", None, [90, 0, 0], [0.45, 0.5, 0.45]),
                    obj(laser, [0, 0, 0.6]),
                    obj(light[0], [0, -0.1, -0.2], None, None, {}, [
                        mesh("Lamp", "Sphere", "db_firefly_light", None, None, [0.3, 0.3, 0.3]),
                        obj(light[1], [0, 0, -0.2])])])])])
    return obj("DB_FireflyModel", None, None, None, {"Animator": {}}, [
        obj("Body", None, None, None, {}, [
            mesh("Bridge", "Cube", "db_firefly", None, None, [1.2, 0.15, 0.25])]),
        pod("Left", -0.75, "FIreflyLeftLaserParticleNode", ("FIreflyLeftLowerBody", "FIreflyLeftLightParticleNode")),
        pod("Right", 0.75, "FireflyRightLaserParticleNode", ("FireflyRightLowerBody", "FireflyRightLightParticleNode")),
        obj("FireflyShieldRoot", [0, 0, 0.9], None, None, {}, [
            mesh("FIreflyShield", "Cube", "db_shield", None, None, [2.2, 0.3, 0.12]),
            mesh("ShieldImpact", "Quad", "db_shield_impact", [0, 0.2, 0], FLAT, [2.2, 0.6, 1])]),
        obj("HealthBarNode", [0, 0.8, -1.0])])


def mine_model():
    spikes = [mesh("Spike%d" % k, "Cube", "db_mine_spike", [0.55 * math.cos(k * math.pi / 3), 0, 0.55 * math.sin(k * math.pi / 3)],
                   [0, -k * 60, 0], [0.5, 0.14, 0.14]) for k in range(6)]
    return obj("DB_MineModel", None, None, None, {"Animator": {}}, [
        obj("Body", None, None, None, {}, [
            obj("MineRotation", None, None, None, {}, [
                mesh("Ball", "Sphere", "db_mine", None, None, [0.8, 0.8, 0.8]),
                mesh("PulseSphere", "Sphere", "db_pulse", [0, 0.25, 0], None, [0.45, 0.45, 0.45])] + spikes)]),
        obj("HealthBarNode", [0, 0.8, -0.9])])


def enemy(name, component, model, animator, fields, paths, speed, health, score, coins, health_pickup=True,
          extra_children=None, radius=0.9):
    comp = {component: dict({
        "modelTemplate": r(TPL + "/" + model), "modelAnimator": animator,
        "coinPickupTemplate": r(TPL + "/DB_GoldPickup"),
        "availablePaths": paths, "baseMovementSpeed": speed, "baseHealth": health, "destructionScore": score,
        "destructionCoins": coins, "healthBarTemplate": r(TPL + "/DB_HealthBar"),
        "damageFXTemplates": [r(TPL + "/DB_SparkFX")], "destroyFXTemplates": [r(TPL + "/DB_BlastFX")],
        "damageSoundSource": [r(F + "/Sounds/EnemyDamage", "AudioSource")],
        "healthBarPath": ["HealthBarNode"], "destroyFXPath": []}, **fields)}
    if health_pickup:
        comp[component]["healthPickupTemplate"] = r(TPL + "/DB_HealthPickup")
    comp.update(body(radius))
    return obj(name, None, None, None, comp, extra_children, tag=name)


ALL_PATHS = ["Path%d" % (i + 1) for i in range(len(PATHS))]


def enemies():
    snd = lambda n: r(F + "/Sounds/" + n, "AudioSource")
    return [
        enemy("DB_Armadillo", "DB_EnemyArmadillo", "DB_ArmadilloModel", "db_armadillo", {
            "bulletTemplate": r(TPL + "/DB_ArmadilloBullet"), "shotAudioSource": [snd("EnemyShot")],
            "damageShieldSoundSource": [snd("ShieldHit")], "damageShieldFXTemplates": [r(TPL + "/DB_ShieldFX")],
            "defensiveFactor": 0.1}, ["Path1", "Path2", "Path5", "Path8"], 0.8, 260, 4, 3),
        enemy("DB_Wasp", "DB_EnemyWasp", "DB_WaspModel", "db_wasp", {
            "bulletTemplate": r(TPL + "/DB_WaspBullet"), "shotAudioSource": [snd("EnemyShot")]},
            ["Path2", "Path3", "Path4", "Path6", "Path7"], 1.2, 120, 2, 1),
        enemy("DB_Firefly", "DB_EnemyFirefly", "DB_FireflyModel", "db_firefly", {
            "damageShieldFXTemplates": [r(TPL + "/DB_ShieldFX")], "damageShieldSoundSource": [snd("ShieldHit")],
            "shieldActiveSoundSource": snd("ShieldHum"), "laserParticleTemplate": r(TPL + "/DB_LaserFX")},
            ["Path1", "Path3", "Path4", "Path5"], 0.7, 180, 3, 2, extra_children=[
                obj("ShieldCollider", [0, 0, 1.0], None, None, {
                    "BoxCollider": {"size": [2.2, 1, 0.8], "isTrigger": True},
                    "Rigidbody": {"isKinematic": True, "useGravity": False},
                    "DB_EnemyFireflyShield": {}})], radius=0.7),
        enemy("DB_Mine", "DB_EnemyMine", "DB_MineModel", "db_mine", {
            "explosionTemplate": r(TPL + "/DB_MineExplosion"), "countdownAudioSource": snd("Countdown")},
            ["Path3", "Path4", "Path6", "Path8"], 0.0, 90, 2, 1, health_pickup=False, radius=0.6),
    ]


def path_template(i):
    return obj("DB_Path%d" % (i + 1), None, None, None, {"Animator": {}}, [
        obj("Mover", list((PATHS[i][0][0], 0, PATHS[i][0][1])), None, None, {}, [obj("Carrier")])])


# --- pickups, explosion and effects


def pickups():
    def digit(name, x, active=True):
        return mesh(name, "Quad", "db_digits", [x, 0.3, 0], FLAT, [1.3, 2.0, 1], active=active)
    coin = obj("DB_CoinModel", None, None, None, {}, [
        obj("CoinRotate", None, None, None, {}, [
            obj("CoinSilver", None, None, None, {}, [
                mesh("Rim", "Cylinder", "db_coin_rim", None, None, [4.4, 0.1, 4.4]),
                mesh("Face", "Cylinder", "db_coin", [0, 0.05, 0], None, [3.8, 0.12, 3.8]),
                digit("SingleDigit", 0), digit("Digit1", -0.7, False), digit("Digit2", 0.7, False)])])])
    heart = obj("DB_HealthModel", None, None, None, {}, [
        mesh("Cross", "Quad", "db_health", [0, 0.2, 0], FLAT, [1.0, 1.0, 1])])
    gold = obj("DB_GoldPickup", None, None, None, dict({"DB_GoldPickup": {
        "modelTemplate": r(TPL + "/DB_CoinModel"), "takeFXTemplate": r(TPL + "/DB_CoinFX")}}, **body(0.6)), tag="GoldPickup")
    health = obj("DB_HealthPickup", None, None, None, dict({"DB_HealthPickup": {
        "modelTemplate": r(TPL + "/DB_HealthModel"), "healthBonusPercentage": 0.25}}, **body(0.6)), tag="DB_HealthPickup")
    return [coin, heart, gold, health]


def explosion():
    model = obj("DB_ExplosionModel", None, None, None, {"Animation": {
        "clips": ["db_explosion"], "clip": "db_explosion", "playAutomatically": True}}, [
        mesh("ExplosionSphere", "Sphere", "db_blast"), obj("ExplosionSphereOffset"), obj("ExplosionSphereAlpha", [-1, 0, 0])])
    blast = obj("DB_MineExplosion", None, None, None, {
        "DB_EnemyMineExplosion": {"modelTemplate": r(TPL + "/DB_ExplosionModel"), "startSize": 0.8, "endSize": 4.0,
                                  "maxDamage": 40},
        "SphereCollider": {"radius": 0.5, "isTrigger": True}, "Rigidbody": {"isKinematic": True, "useGravity": False},
        "AudioSource": {"clip": "db_explosion", "playOnAwake": True, "volume": 0.9, "outputGroup": "Sound"}},
        tag="Explosion")
    return [model, blast]


def effects():
    return [
        obj("DB_Turbine", None, None, None, particles(1, True, rate=30, lifetime=(0.15, 0.3), speed=(2, 4),
                                                      size=(0.2, 0.35), material="db_flame", radius=0.05)),
        obj("DB_SparkFX", None, None, None, particles(0.3, False, burst=14, speed=(2, 5), size=(0.1, 0.25))),
        obj("DB_BlastFX", None, None, None, dict(particles(0.5, False, burst=30, lifetime=(0.4, 0.9), speed=(2, 6),
                                                           size=(0.3, 0.7), material="db_spark", radius=0.4)), children=[
            obj("Smoke", None, None, None, particles(0.5, False, burst=12, lifetime=(0.6, 1.2), speed=(0.5, 1.5),
                                                     size=(0.6, 1.2), material="db_smoke", radius=0.5))]),
        obj("DB_ShieldFX", None, None, None, particles(0.2, False, burst=10, speed=(1, 3), material="db_heal")),
        obj("DB_CoinFX", None, None, None, dict(particles(0.3, False, burst=16, speed=(1, 4), material="db_gold_spark"),
                                                AudioSource={"clip": "db_coin", "playOnAwake": True, "volume": 0.8,
                                                             "outputGroup": "Sound"})),
        obj("DB_HealFX", None, None, None, dict(particles(0.4, False, burst=24, speed=(1, 3), size=(0.2, 0.4),
                                                          material="db_heal", radius=0.6),
                                                AudioSource={"clip": "db_heal", "playOnAwake": True, "volume": 0.8,
                                                             "outputGroup": "Sound"})),
        obj("DB_LaserFX", None, None, None, particles(1, True, rate=16, lifetime=(0.2, 0.4), speed=(3, 5),
                                                      size=(0.1, 0.2), material="db_firefly_light", radius=0.05, play=False)),
    ]


def templates():
    kids = [ship_model(), health_bar()] + bullet_models() + [
        bullet("DB_BasicBullet", "DB_TwinSpaceshipBullet", {"velocity": [0, 0, 14]}, "DB_BasicBulletModel",
               "FriendlyBullet", "DB_FriendlyTrail", 20),
        bullet("DB_DoubleBullet", "DB_TwinSpaceshipBullet", {"velocity": [0, 0, 16]}, "DB_DoubleBulletModel",
               "FriendlyBullet", "DB_FriendlyTrail", 45),
        bullet("DB_ArmadilloBullet", "DB_EnemyArmadillo_Bullet", {"velocity": [0, 0, -7]}, "DB_EnemyBulletModel",
               "EnemyBullet", "DB_EnemyTrail", 18),
        bullet("DB_WaspBullet", "DB_EnemyWasp_Bullet", {"velocity": [0, 0, -6]}, "DB_EnemyBulletModel",
               "EnemyBullet", "DB_EnemyTrail", 12),
        armadillo_model(), wasp_model(), firefly_model(), mine_model()] + enemies() + [
        path_template(i) for i in range(len(PATHS))] + pickups() + explosion() + effects()
    return obj("Templates", None, None, None, {}, kids, active=False)


# --- background, field and shop preview


def background():
    rocks = [mesh("Rock%d" % k, "Quad", "db_rock", [x, 0, z], FLAT, [s, s, 1])
             for k, (x, z, s) in enumerate([(-4, 0, 2.2), (3.5, 9, 1.6), (-2, 17, 2.8), (4.5, 24, 1.2), (0.5, -8, 1.9)])]
    return [
        mesh("Background", "Quad", "db_backdrop", [0, -20, CAM_Z], FLAT, [14, 24, 1], extra={
            "Animation": {"clips": ["db_background_idle"], "clip": "db_background_idle", "playAutomatically": False}}),
        obj("LargeObjects", [0, -12, CAM_Z], None, None, {
            "Animation": {"clips": ["db_large_idle"], "clip": "db_large_idle", "playAutomatically": False}}, [
            obj("Movement", [0, 0, 0], None, None, {}, rocks)]),
        mesh("Planet", "Quad", "db_planet", [2.5, -16, 20], FLAT, [6, 6, 1], extra={
            "Animation": {"clips": ["db_planet_idle"], "clip": "db_planet_idle", "playAutomatically": False}}),
    ]


def shop_preview():
    """The shop's ship: turning over a backdrop that covers the field, in the upper third of the
    screen, above the shop's canvas rows."""
    return obj("ShopSpaceship", [0, 6, CAM_Z], None, None, {}, [
        mesh("Backdrop", "Quad", "db_shop_back", [0, -1, 0], FLAT, [14, 24, 1]),
        mesh("Stand", "Cylinder", "db_shop_stand", [0, -0.5, 4.1], None, [4.2, 0.05, 4.2]),
        obj("SpaceshipRotate", [0, 0.5, 4.3], None, [1.8, 1.8, 1.8], {
            "Animation": {"clips": ["db_shop_rotate"], "clip": "db_shop_rotate", "playAutomatically": False}}, [
            obj("Model", None, [180, 0, -180], None, {}, [ship_model_static()])]),
        obj("UpgradeFX", [0, 0.5, 4.3], None, None, particles(0.5, False, burst=40, speed=(2, 5), size=(0.2, 0.4),
                                                                 material="db_gold_spark", radius=0.8, play=False)),
    ], active=False)


def ship_model_static():
    m = ship_model()
    m = dict(m)
    m["name"] = "Preview"
    m["components"] = {}
    return m


def field():
    sounds = obj("Sounds", None, None, None, {}, [
        source("Shot1", "db_shot_1", volume=0.5), source("Shot2", "db_shot_2", volume=0.5),
        source("TwinShot", "db_twin_shot", volume=0.6),
        source("Turbine", "db_turbine", loop=True, volume=0.35), source("TwinTurbine", "db_twin_turbine", loop=True, volume=0.4),
        source("ShipDestroy", "db_ship_destroy"), source("ShipDamage1", "db_ship_damage_1"),
        source("ShipDamage2", "db_ship_damage_2"), source("EnemyDamage", "db_enemy_damage", volume=0.5),
        source("EnemyShot", "db_enemy_shot", volume=0.6), source("ShieldHit", "db_shield_hit", volume=0.6),
        source("ShieldHum", "db_shield_hum", loop=True, volume=0.3), source("Countdown", "db_countdown", volume=0.7),
        source("Music", "db_music", loop=True, volume=0, group="Music"),
        source("Purchase", "db_purchase"), source("NotEnough", "db_not_enough")])
    camera = obj("Camera", [0, 30, CAM_Z], [90, 0, 0], None, {
        "Camera": {"orthographic": True, "orthographicSize": CAM_SIZE, "nearClipPlane": 0.3, "farClipPlane": 80,
                   "clearFlags": "SolidColor", "backgroundColor": rgb(INK), "cullingMask": 1 << LAYER},
        "AudioListener": {}})
    light = obj("Light", None, [60, 30, 0], None, {"Light": {"type": "Directional", "color": [1, 0.97, 0.92, 1],
                                                           "intensity": 1.1, "cullingMask": 1 << LAYER}}, active=False)
    ships = obj("Ships", None, None, None, {}, [
        ship("TopShip", 4.3, "db_ship_blue", True), ship("BottomShip", -4.3, "db_ship_orange", False),
        mesh("MergeFX", "Quad", "db_merge", [0, 0.5, 0], FLAT, [3.2, 3.2, 1], active=False)])
    return obj("Field", [FIELD_X, 0, 0], None, None, {}, [camera, light] + background() + [
        ships, obj("Enemies", [0, 0, 11]), shop_preview(), sounds])


# --- canvases


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI_LAYER, "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(t, size, color="#ffffff", align="MiddleCenter", bold=True):
    d = {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color, "raycastTarget": False}
    if bold:
        d["fontStyle"] = "Bold"
    return d


def shape(color, radius=18, kind="Rectangle", raycast=False):
    return {"VectorShape": {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}}


def image(color, sprite=None):
    i = {"color": color, "raycastTarget": False}
    if sprite:
        i["sprite"] = sprite
    return {"Image": i}


def forward(method, arg=None):
    c = {"target": "@MainController", "component": "MainController", "method": method}
    if arg is not None:
        c.update({"mode": "Int", "intArgument": arg})
    return {"Button": {"onClick": {"calls": [c]}}}


TRACKS = [("Health", "HEALTH"), ("RateOfFire", "FIRE RATE"), ("BulletSpeed", "BULLET SPEED"),
          ("BulletDamage", "DAMAGE"), ("TwinBonus", "TWIN SHIELD")]
ROW_H = 92
ROWS_TOP = 520   # canvas y of the first row's centre, from the bottom


def gui():
    hint = lambda n, side, label, active=True: ui(n, rect((0.5, 0), (0.5, 0), (side * 135, 300), (250, 300)), {}, [
        ui("Finger", rect((0.5, 0.5), (0.5, 0.5), (0, 30), (110, 138)), image([1, 1, 1, 0.95], "db_finger")),
        ui("Box", rect((0.5, 0), (0.5, 0), (0, 0), (240, 64), (0.5, 0)), shape("#000000c8", 20), [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text(label, 24, "#ffd84a")})])], active=active)
    tutorial = ui("Tutorial", rect((0, 0), (1, 1)), {"Animator": {"controller": "db_tutorial"}}, [
        ui("Hint1", rect((0, 0), (1, 1)), {}, [
            ui("Caption", rect((0.5, 1), (0.5, 1), (0, -170), (500, 70)), shape("#000000c8", 22), [
                ui("Label", rect((0, 0), (1, 1)), {"Text": text("HOLD BOTH SIDES TO MERGE", 28)})]),
            hint("Left", -1, "HOLD LEFT"), hint("Right", 1, "HOLD RIGHT")]),
        ui("Hint2", rect((0, 0), (1, 1)), {}, [
            ui("Caption", rect((0.5, 1), (0.5, 1), (0, -170), (500, 70)), shape("#000000c8", 22), [
                ui("Label", rect((0, 0), (1, 1)), {"Text": text("LET GO TO SPLIT", 30)})])], active=False)],
        active=False)
    in_game = ui("InGameGUI", rect((0, 0), (1, 1)), {}, [
        ui("Divider", rect((0.5, 0), (0.5, 0), (0, 0), (3, 120), (0.5, 0)), image([1, 1, 1, 0.25])),
        ui("LeftHint", rect((0, 0), (0, 0), (12, 12), (180, 34), (0, 0)), shape("#00000090", 14), [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("HOLD: ORANGE", 18, "#ffb870")})]),
        ui("RightHint", rect((1, 0), (1, 0), (-12, 12), (180, 34), (1, 0)), shape("#00000090", 14), [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("HOLD: BLUE", 18, "#9cc4ff")})])], active=False)
    return ui("GUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(20)}, [in_game, tutorial], active=False)


def shop_gui():
    rows = []
    for i, (key, label) in enumerate(TRACKS):
        pips = [ui("Pip%d" % k, rect((0, 0.5), (0, 0.5), (10 + k * 27, -14), (22, 20), (0, 0.5)),
                   image(rgb("#313131"))) for k in range(10)]
        rows.append(ui(key, rect((0.5, 0), (0.5, 0), (0, ROWS_TOP - i * ROW_H), (510, 82)), shape("#0b1024e0", 18), [
            ui("Name", rect((0, 1), (0, 1), (14, -6), (290, 30), (0, 1)), {"Text": text(label, 24, "#cfe0ff", "MiddleLeft")}),
            ui("Pips", rect((0, 0.5), (0, 0.5), (4, 0), (290, 82), (0, 0.5)), {}, pips),
            ui("Button", rect((1, 0.5), (1, 0.5), (-10, 0), (170, 64), (1, 0.5)),
               dict(shape("#2fa84f", 18, raycast=True), **forward("Duoblaster_Shop_BuySelect", i)), [
                ui("Coin", rect((0, 0.5), (0, 0.5), (14, 0), (32, 32), (0, 0.5)), shape("#f1c232", 16, "Circle")),
                ui("Label", rect((0, 0), (1, 1), (22, 0), (-56, 0)), {"Text": text("1", 32)})])]))
    return ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60)}, [
        ui("Title", rect((0.5, 1), (0.5, 1), (0, -24), (500, 56), (0.5, 1)), shape("#0b1024e0", 18), [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("UPGRADES", 40)})]),
        ui("Gold", rect((0, 1), (0, 1), (20, -92), (190, 56), (0, 1)), shape("#0b1024e0", 26), [
            ui("Coin", rect((0, 0.5), (0, 0.5), (12, 0), (36, 36), (0, 0.5)), shape("#f1c232", 18, "Circle")),
            ui("Label", rect((0, 0), (1, 1), (24, 0), (-56, 0)), {"Text": text("0", 34)})]),
        ui("Rows", rect((0, 0), (1, 1)), {}, rows),
        ui("Close", rect((0, 0), (0, 0), (20, 20), (200, 76), (0, 0)),
           dict(shape("#c0392b", 22, raycast=True), **forward("Duoblaster_Shop_Close")), [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("BACK", 36)})]),
    ], active=False)


def view_fields():
    snd = lambda n: r(F + "/Sounds/" + n, "AudioSource")
    rows = [  # name, template, begin, end, weight; row 6 is the tutorial's and the fallback
        ("Wasps", "DB_Wasp", 0, -1, 2.0),
        ("Armadillos", "DB_Armadillo", 12, -1, 3.0),
        ("Fireflies", "DB_Firefly", 20, -1, 2.5),
        ("Mines", "DB_Mine", 8, -1, 2.0),
        ("LateArmadillos", "DB_Armadillo", 60, -1, 2.0),
        ("LateFireflies", "DB_Firefly", 80, -1, 2.0),
        ("Fallback", "DB_Wasp", 0, 0, 1.0),
    ]
    f = {
        "mainCamera": r(F + "/Camera", "Camera"), "transitionEffectColor": [0.15, 0.2, 0.45, 1],
        "twinSpaceshipTop": r(F + "/Ships/TopShip"), "twinSpaceshipBottom": r(F + "/Ships/BottomShip"),
        "twinSpaceshipMergeFX": r(F + "/Ships/MergeFX"),
        "basicBulletTemplate": r(TPL + "/DB_BasicBullet"), "doubleBulletTemplate": r(TPL + "/DB_DoubleBullet"),
        "takeHealthFXTemplate": r(TPL + "/DB_HealFX"),
        "spaceshipShotAudioSource": [snd("Shot1"), snd("Shot2")], "twinShotAudioSource": [snd("TwinShot")],
        "spaceshipTurbineAudioSource": snd("Turbine"), "twinTurbineAudiosSource": snd("TwinTurbine"),
        "spaceshipDestroyAudioSource": snd("ShipDestroy"),
        "enemySpawnInfo": [{"name": n, "template": r(TPL + "/" + t), "spawnBeginScore": b, "spawnEndScore": e,
                            "spawnWeight": w} for n, t, b, e, w in rows],
        "pathTemplate": [{"name": "Path%d" % (i + 1), "pathTemplate": r(TPL + "/DB_Path%d" % (i + 1)),
                          "animatorTemplate": "db_path%d" % (i + 1)} for i in range(len(PATHS))],
        "enemiesNode": r(F + "/Enemies"), "tutorialPathName": "Path7",
        "mainLight": r(F + "/Light"), "guiRoot": r(V + "/GUI"), "guiTutorial": r(V + "/GUI/Tutorial"),
        "inGameGUI": [r(V + "/GUI/InGameGUI")],
        "backgroundBackground": r(F + "/Background"), "backgroundLargeObjects": r(F + "/LargeObjects"),
        "backgroundPlanet": r(F + "/Planet"),
        "backgroundTextures": ["db_background_%d" % i for i in range(len(BACKGROUNDS))],
        "backgroundAudioSource": snd("Music"),
        "guiShop": r(V + "/ShopGUI"), "guiShopSpaceship": r(F + "/ShopSpaceship"),
        "guiShopUpgradeSpaceshipFX": r(F + "/ShopSpaceship/UpgradeFX", "ParticleSystem"),
        "guiShopGoldOwnedLabel": r(V + "/ShopGUI/Gold/Label", "Text"),
        "purchaseSound": snd("Purchase"), "notEnoughCoinsSound": snd("NotEnough"),
    }
    for key, _ in TRACKS:
        row = V + "/ShopGUI/Rows/" + key
        f["guiShop%sUpgrades" % key] = [r(row + "/Pips/Pip%d" % k, "Image") for k in range(10)]
        f["guiShop%sButton" % key] = r(row + "/Button")
        f["guiShop%sButtonLabel" % key] = r(row + "/Button/Label", "Text")
    return f


def checks():
    paths = [V, F, F + "/Camera", F + "/Ships/TopShip", F + "/Ships/BottomShip", F + "/Ships/TopShip/ModelNode",
             F + "/Ships/TopShip/Empty/HealthBarNode", F + "/Ships/TopShip/Empty/TurbineCenter",
             F + "/Ships/TopShip/Empty/TurbineLeft", F + "/Ships/TopShip/Empty/TurbineRight", F + "/Enemies",
             F + "/ShopSpaceship/SpaceshipRotate", F + "/LargeObjects/Movement", V + "/GUI/Tutorial",
             TPL + "/DB_ShipModel/Empty/CabinFrame/CabinGlass", TPL + "/DB_ShipModel/Empty/InnerFrame/FloorGlass",
             TPL + "/DB_HealthBar/HealthBar",
             TPL + "/DB_CoinModel/CoinRotate/CoinSilver/SingleDigit", TPL + "/DB_CoinModel/CoinRotate/CoinSilver/Digit1",
             TPL + "/DB_CoinModel/CoinRotate/CoinSilver/Digit2",
             TPL + "/DB_ArmadilloModel/BulletNode", TPL + "/DB_ArmadilloModel/ImpactFieldOffset",
             TPL + "/DB_ArmadilloModel/ImpactFieldAlpha", TPL + "/DB_ArmadilloModel/Body/ImpactField",
             TPL + "/DB_ArmadilloModel/Body/ExhaustParticlesCenter", TPL + "/DB_ArmadilloModel/Body/ExhaustParticlesLeft",
             TPL + "/DB_ArmadilloModel/Body/ExhaustParticlesRight",
             TPL + "/DB_FireflyModel/FireflyShieldRoot/FIreflyShield", TPL + "/DB_FireflyModel/FireflyShieldRoot/ShieldImpact",
             TPL + "/DB_FireflyModel/FireflyLeftRoot/FireflyLeft/FireflyLeftNode/FIreflyLeftLaserParticleNode",
             TPL + "/DB_FireflyModel/FireflyLeftRoot/FireflyLeft/FireflyLeftNode/FIreflyLeftLowerBody/FIreflyLeftLightParticleNode",
             TPL + "/DB_FireflyModel/FireflyRightRoot/FireflyRight/FireflyRightNode/FireflyRightLaserParticleNode",
             TPL + "/DB_FireflyModel/FireflyRightRoot/FireflyRight/FireflyRightNode/FireflyRightLowerBody/FireflyRightLightParticleNode",
             TPL + "/DB_MineModel/Body/MineRotation/PulseSphere",
             TPL + "/DB_ExplosionModel/ExplosionSphere", TPL + "/DB_ExplosionModel/ExplosionSphereOffset",
             TPL + "/DB_ExplosionModel/ExplosionSphereAlpha"]
    paths += ["%s/DB_WaspModel/Body/WaspMovementNode/WaspBodyNode/Engine%d/Engine%dGlow" % (TPL, k, k) for k in range(1, 5)]
    paths += ["%s/DB_Path%d/Mover/Carrier" % (TPL, i + 1) for i in range(len(PATHS))]
    return {"scene": "Main", "paths": paths,
            "tags": ["MainController", "FriendlyBullet", "EnemyBullet", "Explosion", "GoldPickup", "DB_HealthPickup"],
            "states": {V + "/GUI/Tutorial:Animator": ["Tutorial1", "Tutorial2"]},
            "assets": {"Material": sorted(MATERIALS), "AnimationClip": sorted(CLIPS),
                       "AnimatorController": sorted(ANIMATORS)}}


def main():
    textures()
    materials()
    clips()
    animators()
    sounds()
    for name, t in TEXTURES.items():
        write("textures/%s.json" % name, t)
    for name, m in MATERIALS.items():
        write("materials/%s.json" % name, m)
    for name, c in CLIPS.items():
        write("clips/%s.json" % name, c)
    for name, a in ANIMATORS.items():
        write("animators/%s.json" % name, a)
    for name, s in SOUNDS.items():
        write("sounds/%s.json" % name, s)
    root = scenegen.obj(V, None, None, None, {"DuoblasterView": view_fields()}, [field(), templates(), gui(), shop_gui()],
                        layer=LAYER)
    scenegen.AssetWriter().json_lines("scenes/main/duoblaster.json", {"format": 1, "objects": [root]}, header=[
        "Duoblaster: the field (camera, background layers, the twin ships, the enemies node, the shop's",
        "preview ship and the sounds), the templates (ships' parts, bullets, enemies, paths, pickups,",
        "the mine explosion and effects), the in-game and tutorial canvas and the upgrade shop. Written",
        "by games/duoblaster/scene/make_duoblaster_scene.py; edit the script and run it again."])
    write("checks/duoblaster.json", checks())


if __name__ == "__main__":
    main()
