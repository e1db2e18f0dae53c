#!/usr/bin/env python3
"""Writes Cauldronpair's scene data: the night sky seen from above with its moon, the wizard's
hat, the clock and the score (assets/scenes/main/cauldronpair.json), the path pairs of its four
tiers as ribbon meshes with the eye clips that carry each eyeball along its path, the cauldron,
end marker and eyeball templates, the plain end screen, its scene checks
(assets/checks/cauldronpair.json), and the meshes, textures, materials, clips, animator and
sounds it uses (assets/{meshes,textures,materials,clips,animators,sounds}/cp_*.json).

Run it after changing a measure or a path:
python3 games/cauldronpair/scene/make_cauldronpair_scene.py (tools/scenegen/regenerate_all.sh
runs every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
the red path on the left, the blue path on the right, each from its cauldron near the bottom
to its end star near the top. Everything sits on the layer "Cauldronpair" under the root
"Cauldronpair", placed away from the other views.

Each path is drawn from a list of control points. The ribbon mesh's v runs by arc length from 0
at the first point to 1 at the last, and the eye clip keys the eye dummy at each control point
at the same arc-length fraction (linear between keys), so the progress read from the mesh
under the finger and the eyeball's place agree by construction.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Cauldronpair")
ORIGIN = [-300, 0, 300]
ROOT = "Cauldronpair"

# --- measures (world units)
ORTHO = 8.0          # the camera sees x in +-4.5 and z in +-8 on a 540 x 960 screen
VIEW_HALF_W = 4.5
VIEW_HALF_L = 8.0
PATH_Y = 0.0
EYE_Y = 0.3          # the dragged eyeball floats above its path
START_Z = -5.4       # the cauldrons
END_Z = 4.2          # the end stars
PATH_STEP = 0.1      # ribbon pieces
EYE_CLIP_LENGTH = 1.0
HUD_Z = 6.7

# Colours: one palette for the whole game (a violet night, red and blue paths, gold).
SKY = "#22143a"
SKY_LOW = "#3a2160"
RED = "#ff5a4f"
RED_DEEP = "#a62a28"
BLUE = "#4aa8ff"
BLUE_DEEP = "#1f5ea8"
GOLD = "#ffd34d"
INK = "#ffffff"

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def path(*parts):
    return "/".join((ROOT,) + parts)


def ref(*parts, component=None):
    return scenegen.ref(path(*parts), component)


def flat(name, x, y, z, sx, sz, material, extra=None, children=None, active=None):
    """A quad lying on the ground, facing the camera above."""
    return obj(name, [x, y, z], None, [sx, 1, sz], scenegen.mesh_components("cp_flat", material, extra), children,
               active=active)


# ------------------------------------------------------------------ paths


def smooth(fn, n=48):
    """Control points of x = fn(t) for t from 0 (the cauldron) to 1 (the end), z from START_Z to
    END_Z."""
    return [(round(fn(i / n), 4), round(START_Z + (END_Z - START_Z) * i / n, 4)) for i in range(n + 1)]


def arc_fractions(points):
    arc = [0.0]
    for a, b in zip(points, points[1:]):
        arc.append(arc[-1] + math.dist(a, b))
    return [a / arc[-1] for a in arc]


def wave(x0, amp, turns, phase=0.0, drift=0.0):
    return lambda t: x0 + drift * t + amp * math.sin(2 * math.pi * turns * t + phase)


def zigzag(x0, amp, teeth):
    def fn(t):
        k = (t * teeth) % 1.0
        tri = 4 * k - 1 if k < 0.5 else 3 - 4 * k
        return x0 + amp * tri
    return fn


# Four tiers of growing difficulty: (red, blue, width) per pair; widths narrow as tiers go.
TIERS = [
    {"score": 10, "coins": 2, "pairs": [
        (lambda t: -2.0, lambda t: 2.0, 1.1),
        (lambda t: -2.6 + 1.2 * t, lambda t: 2.6 - 1.2 * t, 1.1),
    ]},
    {"score": 20, "coins": 3, "pairs": [
        (wave(-2.2, 0.9, 0.5), wave(2.2, -0.9, 0.5), 1.0),
        (wave(-2.2, 0.8, 1.0), wave(2.2, 0.8, 1.0), 1.0),
    ]},
    {"score": 35, "coins": 4, "pairs": [
        (wave(-2.2, 1.0, 1.5), wave(2.2, -1.0, 1.5), 0.9),
        (wave(-2.4, 0.7, 2.0, drift=0.8), wave(2.4, 0.7, 2.0, drift=-0.8), 0.9),
    ]},
    {"score": 50, "coins": 6, "pairs": [
        (zigzag(-2.2, 1.1, 3), zigzag(2.2, -1.1, 3), 0.8),
        (wave(-2.2, 1.2, 2.5), zigzag(2.2, 1.0, 4), 0.8),
    ]},
]

PAIRS = []  # (template name, [(prefix, points, width)])
MESHES = {}
CLIPS = {}


def pairs():
    for t, tier in enumerate(TIERS):
        for p, (red, blue, width) in enumerate(tier["pairs"]):
            name = "CP_Pair_%d_%d" % (t, p)
            sides = [("Red", smooth(red), width), ("Blue", smooth(blue), width)]
            for prefix, points, w in sides:
                mesh = "cp_path_%d_%d_%s" % (t, p, prefix.lower())
                MESHES[mesh] = scenegen.ribbon([(x, PATH_Y, z) for x, z in points], w, PATH_STEP)
                fr = arc_fractions(points)
                keys = {axis: [] for axis in "xyz"}
                for f, (x, z) in zip(fr, points):
                    keys["x"].append((round(f * EYE_CLIP_LENGTH, 5), x))
                    keys["y"].append((round(f * EYE_CLIP_LENGTH, 5), PATH_Y))
                    keys["z"].append((round(f * EYE_CLIP_LENGTH, 5), z))
                CLIPS["%s_eye" % mesh] = scenegen.clip(EYE_CLIP_LENGTH, [
                    curve(prefix + "Eye", "Transform", "localPosition." + a, keys[a]) for a in "xyz"],
                    "clampForever", name=prefix + "Eye")
            PAIRS.append((t, p, name, sides))


def pair_template(t, p, name, sides):
    kids = []
    for prefix, points, _ in sides:
        mesh = "cp_path_%d_%d_%s" % (t, p, prefix.lower())
        (x0, z0), (x1, z1) = points[0], points[-1]
        kids += [
            obj(prefix + "Path", [0, 0, 0], None, None, scenegen.mesh_components(mesh, "cp_path_" + prefix.lower())),
            obj(prefix + "Start", [x0, 0.05, z0]),
            obj(prefix + "Finish", [x1, 0.05, z1]),
            obj(prefix + "Eye", [x0, PATH_Y, z0]),
        ]
    clips = ["cp_path_%d_%d_%s_eye" % (t, p, prefix.lower()) for prefix, _, _ in sides]
    return obj(name, [0, 0, 0], components={"Animation": {"clip": clips[0], "clips": clips,
                                                          "playAutomatically": False}}, children=kids)


# ------------------------------------------------------------------ meshes, textures, materials


def meshes():
    MESHES["cp_flat"] = dict(vertices=[(-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5), (0.5, 0, -0.5)],
                             triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                             normals=[(0, 1, 0)] * 4)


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


def poly(points, color):
    return {"type": "polygon", "points": [[round(a, 2), round(b, 2)] for a, b in points], "color": color}


def text(s, x, y, height, color):
    return {"type": "text", "text": s, "center": [round(x, 2), round(y, 2)], "height": height, "bold": True,
            "color": color}


def star(cx, cy, r_out, r_in, color, points=5):
    pts = []
    for k in range(2 * points):
        r = r_out if k % 2 == 0 else r_in
        a = math.pi / 2 + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return poly(pts, color)


def textures():
    # The sky: deep violet, lighter at the bottom, scattered stars.
    shapes = [rect(0, 0, 270, 480, SKY)]
    for k in range(8):
        shapes.append(rect(0, 300 + k * 22, 270, 22, ["#26163f", "#2a1845", "#2e1a4b", "#321c51", "#361e57",
                                                       "#3a205d", "#3c2160", "#3e2262"][k]))
    seed = 7
    for _ in range(70):
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        x = seed % 270
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        y = seed % 300
        shapes.append(circle(x, y, 1.0 + (seed % 3) * 0.5, "#ffffffaa"))
    TEXTURES["cp_sky"] = scenegen.texture([270, 480], shapes)
    # A path: a bright core between soft edges; the dots along v flow as the finger drags.
    TEXTURES["cp_path"] = scenegen.texture([64, 64], [
        rect(0, 0, 64, 64, "#ffffff55"), rect(6, 0, 52, 64, "#ffffffaa"), rect(14, 0, 36, 64, "#ffffffe0"),
        circle(32, 32, 9, "#ffffff")], wrap="repeat")
    TEXTURES["cp_path_glow"] = scenegen.texture([64, 64], [
        rect(0, 0, 64, 64, "#ffffff"), circle(32, 32, 12, "#fff4c0")], wrap="repeat")
    # The cauldron seen from above: the pot, its rim and the bubbling brew.
    TEXTURES["cp_cauldron"] = scenegen.texture([128, 128], [
        circle(64, 66, 60, "#00000066"), circle(64, 64, 58, "#1b1b24"), ring(64, 64, 54, 8, "#4a4a5c"),
        circle(64, 64, 44, "#3fbf6a"), circle(50, 54, 9, "#7ee89a"), circle(80, 76, 6, "#7ee89a"),
        circle(74, 48, 4, "#b6f5c5")])
    TEXTURES["cp_lid"] = scenegen.texture([128, 128], [
        circle(64, 64, 50, "#55556a"), ring(64, 64, 46, 5, "#77778e"), circle(64, 64, 10, "#9a9ab0")])
    for name, iris, deep in (("cp_eye_red", RED, RED_DEEP), ("cp_eye_blue", BLUE, BLUE_DEEP)):
        TEXTURES[name] = scenegen.texture([128, 128], [
            circle(64, 66, 60, "#00000055"), circle(64, 64, 58, "#f4f1ea"), ring(64, 64, 56, 4, deep),
            circle(64, 64, 30, deep), circle(64, 64, 25, iris), circle(64, 64, 12, "#111111"),
            circle(52, 52, 7, "#ffffffdd")])
    TEXTURES["cp_end"] = scenegen.texture([128, 128], [
        circle(64, 64, 60, "#ffd34d33"), ring(64, 64, 54, 6, GOLD), star(64, 64, 44, 19, GOLD)])
    TEXTURES["cp_glow"] = scenegen.texture([64, 64], [
        circle(32, 32, 30, "#ffffff40"), circle(32, 32, 20, "#ffffff90"), circle(32, 32, 10, "#ffffff")])
    TEXTURES["cp_spark"] = scenegen.texture([64, 64], [star(32, 32, 30, 10, "#ffffff", 4)])
    TEXTURES["cp_moon"] = scenegen.texture([128, 128], [
        circle(64, 64, 62, "#fff6cc30"), circle(64, 64, 48, "#fff3c4"), circle(48, 52, 9, "#e8dca8"),
        circle(78, 76, 12, "#e8dca8"), circle(76, 44, 5, "#e8dca8")])
    # The wizard's hat seen from above: its brim and the pointed crown, with gold stars.
    TEXTURES["cp_hat"] = scenegen.texture([192, 160], [
        poly([(96 + 92 * math.cos(a * math.pi / 12), 128 + 26 * math.sin(a * math.pi / 12)) for a in range(24)],
             "#3b2a7a"),
        poly([(40, 128), (152, 128), (120, 60), (110, 14), (80, 70)], "#4b36a0"),
        poly([(40, 128), (152, 128), (150, 116), (42, 116)], GOLD),
        star(100, 90, 12, 5, GOLD), star(76, 108, 8, 3, GOLD), star(118, 52, 7, 3, GOLD)])
    # The HUD's plates and the multiplier star.
    TEXTURES["cp_plate"] = scenegen.texture([256, 96], [rect(0, 0, 256, 96, "#ffffff", 40)])
    TEXTURES["cp_star"] = scenegen.texture([96, 96], [star(48, 50, 44, 20, GOLD), star(48, 50, 30, 13, "#ffe98a")])
    TEXTURES["cp_clock"] = scenegen.texture([96, 96], [
        circle(48, 48, 42, "#ffffff"), circle(48, 48, 34, "#2a1845"), rect(45, 20, 6, 30, "#ffffff"),
        rect(45, 45, 22, 6, "#ffffff")])
    TEXTURES["cp_digits"] = scenegen.texture([1280, 160], [
        text(str(d), 64 + 128 * d, 80, 110, INK) for d in range(10)])
    TEXTURES["cp_flash"] = scenegen.texture([64, 64], [circle(32, 32, 31, "#ffffff")])
    TEXTURES["cp_white"] = scenegen.texture([8, 8], [rect(0, 0, 8, 8, "#ffffff")])
    TEXTURES["cp_end_title"] = scenegen.texture([512, 128], [
        rect(0, 0, 512, 128, "#ffffff", 40), text("TIME'S UP!", 256, 66, 50, "#2a1845")])
    TEXTURES["cp_button"] = scenegen.texture([128, 128], [
        circle(64, 68, 60, "#00000060"), circle(64, 64, 58, "#ffffff"), circle(64, 64, 50, "#5b3cc4")])
    TEXTURES["cp_quit"] = scenegen.texture([128, 128], [
        circle(64, 64, 61, [0.08, 0.04, 0.14, 0.9]), ring(64, 64, 55, 6, [1, 1, 1, 1]),
        {"type": "line", "from": [44, 44], "to": [84, 84], "width": 11, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [84, 44], "to": [44, 84], "width": 11, "color": [1, 1, 1, 1]}])


MATERIALS = {}


def mat(name, shader, color=None, texture=None, extra=None, scale=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale=scale, extra=extra)
    return name


def materials():
    mat("cp_sky", "Unlit/Texture", [1, 1, 1, 1], "cp_sky")
    for side, color in (("red", RED), ("blue", BLUE)):
        mat("cp_path_" + side, "Transparent/Blend2", color, "cp_path", scale=[1, 8], extra={
            "textures": {"_MainTex2": {"texture": "cp_path_glow"}}, "floats": {"_BlendValue": 0}})
        mat("cp_eye_" + side, "Transparent/Unlit", [1, 1, 1, 1], "cp_eye_" + side)
    mat("cp_cauldron", "Transparent/Unlit", [1, 1, 1, 1], "cp_cauldron")
    mat("cp_lid", "Transparent/Unlit", [1, 1, 1, 1], "cp_lid")
    mat("cp_end", "Transparent/Unlit", [1, 1, 1, 1], "cp_end")
    mat("cp_moon", "Transparent/Unlit", [1, 1, 1, 1], "cp_moon")
    mat("cp_hat", "Transparent/Unlit", [1, 1, 1, 1], "cp_hat")
    mat("cp_hat_light", "Transparent/Unlit", [1, 0.85, 0.4, 0.45], "cp_glow")
    mat("cp_plate", "Transparent/Unlit", [0.06, 0.03, 0.12, 0.8], "cp_plate")
    mat("cp_star", "Transparent/Unlit", [1, 1, 1, 1], "cp_star")
    mat("cp_clock", "Transparent/Unlit", [1, 1, 1, 1], "cp_clock")
    mat("cp_digits", "Transparent/Unlit", [1, 1, 1, 1], "cp_digits", scale=[0.1, 1])
    mat("cp_digits_ink", "Transparent/Unlit", [0.16, 0.08, 0.28, 1], "cp_digits", scale=[0.1, 1])
    mat("cp_flash", "Transparent/Unlit", [1, 0.95, 0.7, 0], "cp_flash")
    mat("cp_end_title", "Transparent/Unlit", [1, 1, 1, 1], "cp_end_title")
    mat("cp_end_shade", "Transparent/Unlit", [0.05, 0.02, 0.1, 0.7], "cp_white")
    mat("cp_button", "Transparent/Unlit", [1, 1, 1, 1], "cp_button")
    mat("cp_icon_replay", "Transparent/Unlit", [1, 1, 1, 1], "overlay_icon_replay")
    mat("cp_icon_menu", "Transparent/Unlit", [1, 1, 1, 1], "overlay_icon_menu")
    mat("cp_icon_next", "Transparent/Unlit", [1, 1, 1, 1], "overlay_next_cauldronpair")
    mat("cp_quit", "Transparent/Unlit", [1, 1, 1, 0.5], "cp_quit")
    mat("cp_trail", "Particles", [1, 1, 1, 1], "cp_glow")
    mat("cp_bubbles", "Particles", [0.6, 1, 0.7, 1], "SoftDot")
    mat("cp_sparkle", "Particles", [1, 1, 1, 1], "cp_spark")
    mat("cp_fireflies", "Particles", [1, 0.9, 0.5, 1], "SoftDot")


# ------------------------------------------------------------------ sounds


def env(attack, decay, sustain=0, release=None, curve_="exp"):
    e = {"attack": attack, "decay": decay, "sustain": sustain, "curve": curve_}
    if release is not None:
        e["release"] = release
    return e


SOUNDS = {
    # A slow waltz of low strings and a celesta over the night.
    "cp_music": {"channels": 2, "seed": 3, "normalize": 0.45, "parts": [
        {"type": "sequence", "gap": 0.0, "parts": [
            {"type": "layer", "parts": [
                {"type": "chord", "wave": "triangle", "root": root, "intervals": [0, 7, 12], "strum": 0.03,
                 "duration": 0.9, "gain": 0.45, "envelope": env(0.02, 0.8, 0.2, 0.1)},
                {"type": "tone", "wave": "sine", "note": hi, "at": 0.3, "duration": 0.3, "gain": 0.3,
                 "envelope": env(0.003, 0.28)},
                {"type": "tone", "wave": "sine", "note": hi2, "at": 0.6, "duration": 0.3, "gain": 0.25,
                 "envelope": env(0.003, 0.28)}]}
            for root, hi, hi2 in (("D3", "A5", "F5"), ("A2", "E5", "C#5"), ("Bb2", "F5", "D5"), ("A2", "E5", "A5"))]}]},
    "cp_drag_start": {"gain": 0.6, "parts": [
        {"type": "sweep", "wave": "sine", "from": 300, "to": 700, "duration": 0.12, "envelope": env(0.003, 0.11)}]},
    "cp_drag": {"gain": 0.25, "parts": [
        {"type": "noise", "color": "pink", "duration": 1.0, "envelope": env(0.05, 0.9, 0.8, 0.05, "linear"),
         "filter": {"type": "bandpass", "freq": 900, "q": 1.5}}]},
    "cp_drag_lost": {"gain": 0.7, "parts": [
        {"type": "sweep", "wave": "square", "from": 400, "to": 120, "duration": 0.3, "gain": 0.5,
         "envelope": env(0.002, 0.28), "filter": {"type": "lowpass", "freq": 1800}}]},
    "cp_drag_complete": {"gain": 0.6, "parts": [
        {"type": "chord", "wave": "triangle", "root": "E5", "intervals": [0, 4, 7], "strum": 0.04, "duration": 0.3,
         "envelope": env(0.003, 0.26)}]},
    "cp_complete_idle": {"gain": 0.2, "parts": [
        {"type": "tone", "wave": "sine", "note": "B5", "duration": 1.0, "gain": 0.4,
         "envelope": env(0.1, 0.8, 0.6, 0.1, "linear")}]},
    "cp_level_complete": {"gain": 0.8, "parts": [
        {"type": "chord", "wave": "triangle", "root": "C5", "intervals": [0, 4, 7, 12, 16], "strum": 0.06,
         "duration": 0.7, "envelope": env(0.004, 0.6, 0.1, 0.1)},
        {"type": "noise", "duration": 0.4, "gain": 0.2, "at": 0.05, "envelope": env(0.01, 0.35),
         "filter": {"type": "highpass", "freq": 5000}}]},
    "cp_tick": {"gain": 0.6, "parts": [
        {"type": "tone", "wave": "square", "note": "A5", "duration": 0.08, "gain": 0.4, "envelope": env(0.001, 0.07),
         "filter": {"type": "lowpass", "freq": 3000}}]},
    "cp_purchase": {"gain": 0.7, "parts": [
        {"type": "chord", "wave": "sine", "root": "G5", "intervals": [0, 5, 12], "strum": 0.05, "duration": 0.3,
         "envelope": env(0.003, 0.25)}]},
    "cp_not_enough": {"gain": 0.6, "parts": [
        {"type": "tone", "wave": "square", "note": "C3", "duration": 0.25, "gain": 0.4, "envelope": env(0.003, 0.22),
         "filter": {"type": "lowpass", "freq": 900}}]},
    "cp_end": {"gain": 0.7, "parts": [
        {"type": "chord", "wave": "triangle", "root": "D4", "intervals": [0, 5, 9, 12], "strum": 0.09,
         "duration": 1.0, "envelope": env(0.005, 0.9, 0.1, 0.1)}]},
    "cp_quit_hold": {"gain": 0.5, "parts": [
        {"type": "sweep", "wave": "triangle", "from": 220, "to": 660, "duration": 1.2,
         "envelope": {"attack": 0.02, "decay": 1.1, "sustain": 0.3, "release": 0.05}}]},
}


# ------------------------------------------------------------------ clips and the end animator


def key(t, v):
    return round(t, 4), round(v, 4)


def scale_keys(path_, keys, interp="smooth"):
    return scenegen.axis_curves(path_, "localScale", [key(t, v) for t, v in keys], interp, axes="xz")


def clips():
    out = CLIPS
    # The lid over the cauldron: open (hidden), closing, closed, opening.
    out["cp_lid_opened"] = scenegen.clip(0.5, scale_keys("Lid", [(0, 0), (0.5, 0)], "constant"), "loop", "opened")
    out["cp_lid_closing"] = scenegen.clip(0.15, scale_keys("Lid", [(0, 0), (0.15, 1)]), "clampForever", "closing")
    out["cp_lid_closed"] = scenegen.clip(0.5, scale_keys("Lid", [(0, 1), (0.5, 1)], "constant"), "loop", "closed")
    out["cp_lid_opening"] = scenegen.clip(0.2, scale_keys("Lid", [(0, 1), (0.2, 0)]), "clampForever", "opening")
    # The moon crosses the sky once in a match (its speed is set from the match time).
    out["cp_moon"] = scenegen.clip(10.0, [
        curve("", "Transform", "localPosition.x", [key(0, -3.6), key(10, 3.6)], "linear"),
        curve("", "Transform", "localPosition.z", [key(0, 4.9), key(5, 5.7), key(10, 4.9)], "smooth")],
        "clampForever", "moon")
    hat = "Model"
    out["cp_hat_idle"] = scenegen.clip(2.0, [curve(hat, "Transform", "localPosition.z",
                                                   [key(0, 0), key(1, 0.08), key(2, 0)], "smooth")], "loop", "idle")
    out["cp_hat_score"] = scenegen.clip(0.5, scale_keys(hat, [(0, 1), (0.15, 1.25), (0.5, 1)]), "once", "score")
    out["cp_hat_end"] = scenegen.clip(0.6, scale_keys(hat, [(0, 1), (0.3, 1.3), (0.6, 1.15)]), "clampForever", "end")
    out["cp_timer_tick"] = scenegen.clip(0.5, scale_keys("", [(0, 1), (0.25, 1.3), (0.5, 1)]), "once", "tick")
    out["cp_score_get"] = scenegen.clip(0.4, scale_keys("Multiplier", [(0, 1), (0.15, 1.5), (0.4, 1)]), "once",
                                        "multiplierGet")
    out["cp_score_loss"] = scenegen.clip(0.4, [curve("Multiplier", "Transform", "localPosition.x",
                                                     [key(0, 0), key(0.1, -0.12), key(0.2, 0.12), key(0.3, -0.06),
                                                      key(0.4, 0)], "linear")], "once", "multiplierLoss")
    out["cp_score_score"] = scenegen.clip(0.4, scale_keys("Score", [(0, 1), (0.15, 1.2), (0.4, 1)]), "once", "score")
    out["cp_level_fx"] = scenegen.clip(0.5, [
        curve("Flash", "MeshRenderer", "material._Color.a", [key(0, 0.0), key(0.08, 0.55), key(0.5, 0.0)], "smooth")]
        + scale_keys("Flash", [(0, 2), (0.5, 9)]), "once", "flash")
    out["cp_quit_hold"] = scenegen.clip(1.0, [curve("", "MeshRenderer", "material._Color.a",
                                                    [key(0, 0.5), key(1.0, 1.0)], "linear")], "once", "hold")


def end_graph():
    P = "Panel"

    def st(name, length, curves, loop=False, behaviours=None):
        return scenegen.state(name, scenegen.clip(length, curves, "loop" if loop else "once"), loop, behaviours)

    return {"parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
                           {"name": "Outro", "type": "trigger"}],
            "layers": [scenegen.animator_layer([
                st("Hidden", 0.05, scale_keys(P, [(0, 0)], "constant")),
                st("Intro", 0.05, scale_keys(P, [(0, 0)], "constant")),
                st("intro", 0.5, scale_keys(P, [(0, 0), (0.3, 1.05), (0.5, 1.0)])),
                st("IntroComplete", 0.02, scale_keys(P, [(0, 1)], "constant"), behaviours=["OnEndGameIntroComplete"]),
                st("idle", 2.0, scale_keys(P, [(0, 1)], "constant"), loop=True),
                st("Outro", 0.3, scale_keys(P, [(0, 1), (0.3, 0)]), behaviours=["OnEndGameOutroComplete"]),
            ], [
                scenegen.on("any", "Intro", [scenegen.trigger("Intro")]),
                scenegen.on("Hidden", "idle", [scenegen.trigger("Idle")]),
                scenegen.on("idle", "idle", [scenegen.trigger("Idle")]),
                scenegen.after("Intro", "intro"),
                scenegen.after("intro", "IntroComplete"),
                scenegen.after("IntroComplete", "idle"),
                scenegen.on("idle", "Outro", [scenegen.trigger("Outro")]),
                scenegen.after("Outro", "Hidden"),
            ])]}


# ------------------------------------------------------------------ the view


def particles(looping, rate, bursts, lifetime, speed, size, material, radius, count, color_end=None, play=True,
              start_color=None):
    p = {"duration": 1.0, "looping": looping, "playOnAwake": play,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1], "random": True},
         "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
         "startSize": {"min": size[0], "max": size[1], "random": True},
         "maxParticles": count, "bursts": bursts, "rateOverTime": rate, "shape": "Sphere", "radius": radius,
         "colorOverLifetime": True, "colorStart": [1, 1, 1, 0.9], "colorEnd": color_end or [1, 1, 1, 0],
         "materials": [material]}
    if start_color:
        p["startColor"] = start_color
    return p


def sound(name, clip, loop=False, group="Sound"):
    return obj(name, components={"AudioSource": {"clip": clip, "loop": loop, "playOnAwake": False,
                                                 "outputGroup": group}})


def boiler(prefix, x):
    side = prefix.lower()
    return obj(prefix + "Boiler", [x, 0, 0], active=False, components={"CP_Boiler": {
        "mainCamera": ref("Camera"),
        "idleEffectTexture": "cp_glow", "dragEffectTexture": "cp_spark", "trailEffectTexture": "cp_glow",
        "eyeTexture": "cp_eye_" + side,
        "dragTemplate": "@CP_Eyeball", "pathStartTemplate": "@CP_Cauldron", "pathEndTemplate": "@CP_EndStar",
        "dragLostSoundSource": ref(prefix + "Boiler", "Lost", component="AudioSource"),
        "dragCompleteSoundSource": ref(prefix + "Boiler", "Complete", component="AudioSource"),
        "dragStartSoundSource": ref(prefix + "Boiler", "Start", component="AudioSource"),
        "dragSoundSource": ref(prefix + "Boiler", "Drag", component="AudioSource"),
        "dragCompleteIdleSoundSource": ref(prefix + "Boiler", "CompleteIdle", component="AudioSource"),
    }}, children=[sound("Lost", "cp_drag_lost"), sound("Complete", "cp_drag_complete"),
                  sound("Start", "cp_drag_start"), sound("Drag", "cp_drag", True),
                  sound("CompleteIdle", "cp_complete_idle", True)])


def digit_board(name, n, x0, z, size, step):
    return [flat("%s%d" % (name, i), x0 + i * step, 0.1, z, size * 0.8, size, "cp_digits") for i in range(n)]


def hud():
    # The clock on the left plate, the score and the multiplier on the right plate, the hat
    # between them.
    timer = obj("Timer", [-2.9, 2.0, HUD_Z], components={
        "Animation": {"clip": "cp_timer_tick", "clips": ["cp_timer_tick"], "playAutomatically": False}},
        active=False, children=[flat("Plate", 0.3, -0.1, 0, 2.6, 1.0, "cp_plate"),
                                flat("Clock", -0.55, 0, 0, 0.7, 0.7, "cp_clock")] + digit_board("Digit", 2, 0.25, 0, 0.8, 0.6))
    score = obj("InGameScore", [2.5, 2.0, HUD_Z], active=False, components={
        "Animation": {"clip": "cp_score_score", "clips": ["cp_score_get", "cp_score_loss", "cp_score_score"],
                      "playAutomatically": False}}, children=[
        flat("Plate", 0.0, -0.1, 0, 3.2, 1.0, "cp_plate"),
        obj("Score", [0.35, 0, 0], children=digit_board("Digit", 4, -0.9, 0, 0.7, 0.52)),
        obj("Multiplier", [-1.15, 0, 0], children=[
            flat("Star", 0, 0, 0, 0.85, 0.85, "cp_star"),
            flat("Digit0", 0.02, 0.1, -0.02, 0.34, 0.42, "cp_digits_ink")]),
    ])
    return [timer, score]


def hat():
    return obj("Hat", [0, 1.0, HUD_Z - 0.1], active=False, components={
        "Animation": {"clip": "cp_hat_idle", "clips": ["cp_hat_idle", "cp_hat_score", "cp_hat_end"],
                      "playAutomatically": False}}, children=[
        obj("Model", [0, 0, 0], children=[flat("Hat", 0, 0, 0, 2.0, 1.67, "cp_hat")])])


def end_view():
    panel_kids = [
        flat("Shade", 0, 0, 0, 9.5, 17, "cp_end_shade"),
        flat("Title", 0, 0.1, 2.6, 6.0, 1.5, "cp_end_title"),
    ]
    buttons = []
    for name, x, icon in (("Replay", -2.2, "cp_icon_replay"), ("Menu", 0.0, "cp_icon_menu"), ("Next", 2.2, "cp_icon_next")):
        buttons.append(flat(name + "Button", x, 0.2, -1.2, 1.7, 1.7, "cp_button", children=[
            flat("Icon", 0, 0.1, 0, 0.62, 0.62, icon)]))
    panel_kids += buttons
    return obj("EndView", [0, 4.0, 0], components={
        "GameEndGameBaseView": {
            "endGame": ref("EndView", "EndGame"),
            "replayButton": ref("EndView", "EndGame", "Panel", "ReplayButton", component="MeshRenderer"),
            "menuButton": ref("EndView", "EndGame", "Panel", "MenuButton", component="MeshRenderer"),
            "nextGameButton": ref("EndView", "EndGame", "Panel", "NextButton", component="MeshRenderer"),
            "iconNextGame": ref("EndView", "EndGame", "Panel", "NextButton", "Icon", component="MeshRenderer"),
            "endGameAudioSource": ref("EndView", "EndGame", component="AudioSource"),
        }}, children=[obj("EndGame", active=False, components={
            "Animator": {"controller": "cp_end"},
            "AudioSource": {"clip": "cp_end", "playOnAwake": False, "outputGroup": "Sound"}},
            children=[obj("Panel", [0, 0, 0], None, [0, 1, 0], children=panel_kids)])])


def view_root():
    tiers = []
    for t, tier in enumerate(TIERS):
        tiers.append({"paths": ["@CP_Pair_%d_%d" % (t, p) for p in range(len(tier["pairs"]))],
                      "tierBaseScore": tier["score"], "tierBaseCoins": tier["coins"]})
    view = {
        "mainCamera": ref("Camera"),
        "transitionEffectColor": [0.55, 0.3, 0.75, 1],
        "appQuitButton": ref("QuitButton"),
        "appQuitButtonRenderer": ref("QuitButton", component="MeshRenderer"),
        "appQuitAudioSource": ref("QuitButton", component="AudioSource"),
        "tiers": tiers,
        "redBoiler": ref("RedBoiler", component="CP_Boiler"),
        "blueBoiler": ref("BlueBoiler", component="CP_Boiler"),
        "background": ref("Background"),
        "backgroundParticles": ref("Background", "Fireflies", component="ParticleSystem"),
        "moon": ref("Moon"),
        "hat": ref("Hat"),
        "hatLight": ref("HatLight"),
        "timer": ref("Timer"),
        "timerDigits": [ref("Timer", "Digit%d" % i, component="MeshRenderer") for i in range(2)],
        "inGameScore": ref("InGameScore"),
        "inGameScoreDigits": [ref("InGameScore", "Score", "Digit%d" % i, component="MeshRenderer") for i in range(4)],
        "multiplierDigits": [ref("InGameScore", "Multiplier", "Digit0", component="MeshRenderer")],
        "multiplierIcon": ref("InGameScore", "Multiplier", "Star", component="MeshRenderer"),
        "levelTransitionFX": ref("LevelFX"),
        "levelTransitionFXParticles": [ref("LevelFX", "Sparkles", component="ParticleSystem")],
        "backgroundSoundSource": ref("Background", component="AudioSource"),
        "timerSoundSource": ref("Timer", component="AudioSource"),
        "levelCompleteSoundSource": ref("LevelFX", component="AudioSource"),
        "purchaseSound": ref("Sounds", "Purchase", component="AudioSource"),
        "notEnoughCoinsSound": ref("Sounds", "NotEnough", component="AudioSource"),
        "gameInGameView": ref(component="GameInGameBaseView"),
        "gameEndGameView": ref("EndView", component="GameEndGameBaseView"),
    }
    background = flat("Background", 0, -1.0, 0, 2 * VIEW_HALF_W + 0.2, 2 * VIEW_HALF_L + 0.2, "cp_sky", extra={
        "AudioSource": {"clip": "cp_music", "loop": True, "playOnAwake": False, "volume": 0, "outputGroup": "Music"}},
        active=False, children=[obj("Fireflies", [0, 0.5, 0], None, [1 / (2 * VIEW_HALF_W + 0.2), 1, 1 / (2 * VIEW_HALF_L + 0.2)], {
            "ParticleSystem": particles(True, 3, [], (3, 5), (0.1, 0.3), (0.08, 0.18), "cp_fireflies", 4.0, 30,
                                        play=False)})])
    hud_objs = hud()
    # The tick's sound sits on the clock.
    hud_objs[0]["components"]["AudioSource"] = {"clip": "cp_tick", "playOnAwake": False, "outputGroup": "Sound"}
    level_fx = obj("LevelFX", [0, 1.5, 0], components={
        "Animation": {"clip": "cp_level_fx", "clips": ["cp_level_fx"], "playAutomatically": False},
        "AudioSource": {"clip": "cp_level_complete", "playOnAwake": False, "outputGroup": "Sound"}}, children=[
        flat("Flash", 0, 0, 0, 0, 0, "cp_flash"),
        obj("Sparkles", components={"ParticleSystem": particles(False, 0, [{"time": 0, "count": 40}], (0.4, 0.9),
                                                                (2.0, 4.5), (0.15, 0.35), "cp_sparkle", 1.5, 60,
                                                                play=False, start_color={
                                                                    "min": [1, 0.85, 0.3, 1], "max": [0.7, 0.9, 1, 1],
                                                                    "random": True})})])
    quit_button = flat("QuitButton", -3.8, 2.5, -7.3, 0.8, 0.8, "cp_quit", active=False, extra={
        "BoxCollider": {"size": [1, 0.4, 1], "isTrigger": True},
        "Animation": {"clip": "cp_quit_hold", "clips": ["cp_quit_hold"], "playAutomatically": False},
        "AudioSource": {"clip": "cp_quit_hold", "playOnAwake": False, "outputGroup": "Sound"}})
    return obj(ROOT, ORIGIN, components={"CauldronpairView": view, "GameInGameBaseView": {}}, children=[
        obj("Camera", [0, 30, 0], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": SKY, "cullingMask": 1 << LAYER}}, active=False),
        background,
        flat("Moon", -3.6, -0.5, 4.9, 1.3, 1.3, "cp_moon", active=False, extra={
            "Animation": {"clip": "cp_moon", "clips": ["cp_moon"], "playAutomatically": False}}),
        flat("HatLight", 0, 0.8, HUD_Z - 0.1, 3.4, 2.6, "cp_hat_light", active=False),
        hat(),
    ] + hud_objs + [
        boiler("Red", 0),
        boiler("Blue", 0),
        level_fx,
        obj("Sounds", children=[sound("Purchase", "cp_purchase"), sound("NotEnough", "cp_not_enough")]),
        quit_button,
        end_view(),
    ])


def templates():
    out = [pair_template(t, p, name, sides) for t, p, name, sides in PAIRS]
    cauldron = obj("CP_Cauldron", [0, 0, 0], components={
        "CP_BoilerStart": {"meshTemplate": "@CP_CauldronModel"}, "SphereCollider": {"radius": 0.4}}, children=[
        obj("IdleEffect", [0, 0.4, 0], components={"ParticleSystem": particles(
            True, 6, [], (0.5, 0.9), (0.3, 0.7), (0.1, 0.22), "cp_bubbles", 0.25, 20)})])
    model = obj("CP_CauldronModel", [0, 0, 0], components={
        "Animation": {"clip": "cp_lid_opened", "clips": ["cp_lid_opened", "cp_lid_closing", "cp_lid_closed",
                                                         "cp_lid_opening"], "playAutomatically": False}}, children=[
        flat("Pot", 0, 0, 0, 1.3, 1.3, "cp_cauldron"),
        flat("Eye", 0, 0.1, 0, 0.62, 0.62, "cp_eye_red"),
        flat("Lid", 0, 0.2, 0, 0, 0, "cp_lid")])
    end = obj("CP_EndStar", [0, 0, 0], components={
        "CP_BoilerEnd": {"meshTemplate": "@CP_EndModel"}, "SphereCollider": {"radius": 0.3}}, children=[
        obj("IdleEffect", [0, 0.3, 0], components={"ParticleSystem": particles(
            True, 14, [], (0.4, 0.8), (0.6, 1.4), (0.12, 0.26), "cp_sparkle", 0.3, 30, play=False)})])
    end_model = flat("CP_EndModel", 0, 0, 0, 1.2, 1.2, "cp_end")
    eyeball = obj("CP_Eyeball", [0, EYE_Y, 0], components={"CP_BoilerDrag": {"meshTemplate": "@CP_EyeballModel"}},
                  children=[
        obj("IdleEffect", [0, 0.05, 0], components={"ParticleSystem": particles(
            True, 12, [], (0.3, 0.6), (0.2, 0.5), (0.1, 0.2), "cp_sparkle", 0.2, 24, play=False)}),
        obj("TrailEffect", [0, -0.05, 0], components={"TrailRenderer": {
            "time": 0.35, "startWidth": 0.5, "endWidth": 0.05, "startColor": [1, 1, 1, 0.8],
            "endColor": [1, 1, 1, 0], "minVertexDistance": 0.05, "materials": ["cp_trail"]}})])
    eyeball_model = flat("CP_EyeballModel", 0, 0.1, 0, 0.85, 0.85, "cp_eye_red")
    return out + [cauldron, model, end, end_model, eyeball, eyeball_model]


# ------------------------------------------------------------------ checks


def checks():
    pair_paths = []
    for t, p, name, sides in PAIRS:
        pair_paths += [name] + ["%s/%s%s" % (name, prefix, part) for prefix, _, _ in sides
                                for part in ("Path", "Start", "Finish", "Eye")]
    return {
        "scene": "Main",
        "paths": [ROOT, path("Camera"), path("Background"), path("Moon"), path("Hat"), path("HatLight"),
                  path("Timer"), path("InGameScore"), path("RedBoiler"), path("BlueBoiler"), path("LevelFX"),
                  path("QuitButton"), path("EndView"), path("EndView", "EndGame"),
                  "CP_Cauldron", "CP_Cauldron/IdleEffect", "CP_CauldronModel", "CP_CauldronModel/Eye",
                  "CP_EndStar", "CP_EndStar/IdleEffect", "CP_EndModel", "CP_Eyeball", "CP_Eyeball/IdleEffect",
                  "CP_Eyeball/TrailEffect", "CP_EyeballModel", "MainController"] + pair_paths,
        "tags": ["MainController"],
        "states": dict([("CP_CauldronModel:Animation", ["opened", "closing", "closed", "opening"]),
                        (path("Hat") + ":Animation", ["idle", "score", "end"]),
                        (path("Moon") + ":Animation", ["moon"]),
                        (path("Timer") + ":Animation", ["tick"]),
                        (path("InGameScore") + ":Animation", ["multiplierGet", "multiplierLoss", "score"]),
                        (path("EndView", "EndGame") + ":Animator", ["idle", "intro"])] +
                       [(name + ":Animation", [prefix + "Eye" for prefix, _, _ in sides]) for _, _, name, sides in PAIRS]),
    }


def main():
    meshes()
    pairs()
    textures()
    materials()
    clips()
    out = scenegen.AssetWriter()
    for name, m in MESHES.items():
        scenegen.mesh_asset(out, name, **m)
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, s in SOUNDS.items():
        out.json("sounds/%s.json" % name, s)
    for name, c in CLIPS.items():
        out.json("clips/%s.json" % name, c)
    out.json("animators/cp_end.json", end_graph())
    out.json("checks/cauldronpair.json", checks())
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/cauldronpair.json", scene, header="""
Cauldronpair: the night sky seen from above, the moon, the hat, the clock and the score, the two
boilers with their sounds, the plain end screen, and the templates: the path pairs of the four
tiers (ribbon meshes with their eye clips), the cauldron, the end star and the eyeball.
Written by games/cauldronpair/scene/make_cauldronpair_scene.py: change the paths there, not here.""")


if __name__ == "__main__":
    main()
