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

# The tutorial's two pairs: straight, then a gentle bend.
TUTORIAL_PAIRS = [
    ("CP_Tutorial_1", lambda t: -2.0, lambda t: 2.0, 1.1),
    ("CP_Tutorial_2", wave(-2.2, 0.7, 0.5), wave(2.2, -0.7, 0.5), 1.1),
]
# Tutorial frames (30 a second): red drags its eye from 50 to its end at 180, blue from 64 to
# 180, both let go at 206 (the pair is complete by then); red drags the second pair from 285 and
# strays at 340, at 0.4 of the way. Labels take turns; the clip ends at TUT_END.
TUT_END = 420
LABEL_WINDOWS = [(0, 120), (120, 240), (240, 340), (340, TUT_END + 1)]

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
    for k, (name, red, blue, width) in enumerate(TUTORIAL_PAIRS):
        sides = [("Red", smooth(red), width), ("Blue", smooth(blue), width)]
        for prefix, points, w in sides:
            mesh = "cp_path_tutorial%d_%s" % (k + 1, prefix.lower())
            MESHES[mesh] = scenegen.ribbon([(x, PATH_Y, z) for x, z in points], w, PATH_STEP)
            CLIPS["%s_eye" % mesh] = eye_clip(prefix, points)
        TUTORIAL.append((name, "cp_path_tutorial%d" % (k + 1), sides))


def eye_clip(prefix, points):
    fr = arc_fractions(points)
    keys = {axis: [] for axis in "xyz"}
    for f, (x, z) in zip(fr, points):
        keys["x"].append((round(f * EYE_CLIP_LENGTH, 5), x))
        keys["y"].append((round(f * EYE_CLIP_LENGTH, 5), PATH_Y))
        keys["z"].append((round(f * EYE_CLIP_LENGTH, 5), z))
    return scenegen.clip(EYE_CLIP_LENGTH, [curve(prefix + "Eye", "Transform", "localPosition." + a, keys[a]) for a in "xyz"],
                         "clampForever", name=prefix + "Eye")


TUTORIAL = []  # (template name, mesh prefix, sides)


def pair_template(t, p, name, sides, mesh_prefix=None):
    kids = []
    base = mesh_prefix or "cp_path_%d_%d" % (t, p)
    for prefix, points, _ in sides:
        mesh = "%s_%s" % (base, prefix.lower())
        (x0, z0), (x1, z1) = points[0], points[-1]
        kids += [
            obj(prefix + "Path", [0, 0, 0], None, None, scenegen.mesh_components(mesh, "cp_path_" + prefix.lower())),
            obj(prefix + "Start", [x0, 0.05, z0]),
            obj(prefix + "Finish", [x1, 0.05, z1]),
            obj(prefix + "Eye", [x0, PATH_Y, z0]),
        ]
    clips = ["%s_%s_eye" % (base, prefix.lower()) for prefix, _, _ in sides]
    return obj(name, [0, 0, 0], components={"Animation": {"clip": clips[0], "clips": clips,
                                                          "playAutomatically": False}}, children=kids)


# ------------------------------------------------------------------ meshes, textures, materials


def meshes():
    # A label band hanging from its top-left corner: its own position is the label's anchor.
    MESHES["cp_corner"] = dict(vertices=[(0, 0, -1), (0, 0, 0), (1, 0, 0), (1, 0, -1)],
                               triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                               normals=[(0, 1, 0)] * 4)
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
    TEXTURES["cp_flash"] = scenegen.texture([64, 64], [circle(32, 32, 30, "#ffffff")])
    TEXTURES["cp_white"] = scenegen.texture([8, 8], [rect(0, 0, 8, 8, "#ffffff")])
    TEXTURES["cp_end_title"] = scenegen.texture([512, 128], [
        rect(0, 0, 512, 128, "#ffffff", 40), text("TIME'S UP!", 256, 66, 50, "#2a1845")])
    TEXTURES["cp_button"] = scenegen.texture([128, 128], [
        circle(64, 68, 60, "#00000060"), circle(64, 64, 58, "#ffffff"), circle(64, 64, 50, "#5b3cc4")])
    # The end screen: stars won and not, the prize's halo, the coin, the bar, the shop entry.
    TEXTURES["cp_star_on"] = scenegen.texture([96, 96], [star(48, 50, 46, 21, "#b8860b"), star(48, 50, 42, 19, GOLD),
                                                         star(48, 50, 26, 12, "#ffe98a")])
    TEXTURES["cp_star_off"] = scenegen.texture([96, 96], [star(48, 50, 46, 21, "#6f6390"), star(48, 50, 40, 18, "#3a2f5c")])
    TEXTURES["cp_halo"] = scenegen.texture([128, 128], [circle(64, 64, 63, "#ffffff30"), circle(64, 64, 52, "#ffffff50"),
                                                        circle(64, 64, 40, "#ffffff70")])
    TEXTURES["cp_coin"] = scenegen.texture([64, 64], [circle(32, 32, 30, "#b8860b"), circle(32, 32, 26, GOLD),
                                                      text("G", 32, 33, 30, "#8a5a00")])
    # The silver bar fills upwards: the strip's upper half is full, its lower half empty; the
    # material shows half the strip, moved down (and round) as silver grows.
    TEXTURES["cp_bar"] = scenegen.texture([32, 128], [rect(0, 0, 32, 64, "#d8d8e8"), rect(0, 64, 32, 64, "#2a1845")],
                                          wrap="repeat")
    TEXTURES["cp_shop_entry"] = scenegen.texture([384, 128], [
        rect(0, 0, 384, 128, "#1d6b3a", 56), rect(6, 6, 372, 116, "#2fa84f", 50),
        circle(64, 64, 38, "#ffffff"), circle(64, 64, 30, "#1d6b3a"), rect(61, 40, 6, 26, "#ffffff"),
        rect(61, 61, 20, 6, "#ffffff"), text("MORE TIME", 236, 66, 32, "#ffffff")])
    TEXTURES["cp_badge"] = scenegen.texture([64, 64], [circle(32, 32, 30, "#ffffff"), circle(32, 32, 25, "#e53935"),
                                                       text("!", 32, 33, 34, "#ffffff")])
    TEXTURES["cp_band"] = scenegen.texture([256, 64], [rect(0, 0, 256, 64, "#ffffff", 22)])
    # The prizes, one for each count of stars: a pebble, a spider, a toad, a bat, a crystal ball,
    # and the golden dragon egg.
    TEXTURES["cp_prize0"] = scenegen.texture([128, 128], [circle(64, 70, 44, "#00000055"), circle(64, 66, 42, "#7d7a86"),
                                                          circle(52, 54, 12, "#9b98a6")])
    TEXTURES["cp_spider_body"] = scenegen.texture([128, 128], [circle(64, 66, 36, "#1a1020"), circle(64, 62, 32, "#3b2450"),
                                                               circle(64, 28, 18, "#3b2450")])
    TEXTURES["cp_spider_body2"] = scenegen.texture([128, 128], [circle(64, 92, 26, "#5a3a78"), star(64, 92, 14, 6, GOLD)])
    TEXTURES["cp_spider_legs"] = scenegen.texture([128, 128], [
        {"type": "line", "from": [64, 60], "to": [x, y], "width": 7, "color": "#1a1020"}
        for x, y in ((6, 30), (4, 66), (10, 104), (122, 30), (124, 66), (118, 104))])
    TEXTURES["cp_spider_legs_thin"] = scenegen.texture([128, 128], [
        {"type": "line", "from": [64, 56], "to": [x, y], "width": 3, "color": "#5a3a78"}
        for x, y in ((20, 8), (108, 8), (30, 124), (98, 124))])
    TEXTURES["cp_spider_eye"] = scenegen.texture([32, 32], [circle(16, 16, 14, "#ff5a4f"), circle(16, 16, 6, "#ffffff")])
    TEXTURES["cp_prize2"] = scenegen.texture([128, 128], [circle(64, 72, 46, "#1f6b2e"), circle(64, 70, 42, "#3fbf6a"),
                                                          circle(42, 34, 16, "#3fbf6a"), circle(86, 34, 16, "#3fbf6a"),
                                                          circle(42, 34, 8, "#111111"), circle(86, 34, 8, "#111111")])
    TEXTURES["cp_prize3"] = scenegen.texture([128, 128], [
        poly([(4, 50), (40, 40), (56, 56), (64, 44), (72, 56), (88, 40), (124, 50), (100, 84), (64, 74), (28, 84)], "#2b1d3d"),
        circle(64, 60, 16, "#3b2a52"), circle(58, 56, 3, "#ffd34d"), circle(70, 56, 3, "#ffd34d")])
    TEXTURES["cp_prize4"] = scenegen.texture([128, 128], [rect(34, 96, 60, 22, "#6b4424", 6), circle(64, 58, 46, "#5a8fd6"),
                                                          circle(64, 58, 40, "#8ec5ff"), circle(48, 42, 12, "#ffffffaa"),
                                                          star(70, 62, 12, 5, "#ffffff")])
    TEXTURES["cp_prize5"] = scenegen.texture([128, 160], [
        poly([(64, 6)] + [(64 + 50 * math.sin(a / 10 * math.pi), 90 - 70 * math.cos(a / 10 * math.pi) * (0.6 if a < 5 else 1.0))
                          for a in range(1, 20)], "#b8860b"),
        circle(64, 96, 48, GOLD), circle(50, 80, 12, "#fff3b0"), star(76, 110, 10, 4, "#fff3b0")])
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
    mat("cp_star_slot", "Transparent/Unlit", [1, 1, 1, 1], "cp_star_off")
    mat("cp_halo", "Transparent/Unlit", [1, 0.9, 0.55, 0.8], "cp_halo")
    mat("cp_items_light", "Transparent/Unlit", [1, 0.95, 0.7, 0.5], "cp_glow")
    mat("cp_coin", "Transparent/Unlit", [1, 1, 1, 1], "cp_coin")
    mat("cp_bar", "Transparent/Unlit", [1, 1, 1, 1], "cp_bar", scale=[1, 0.5])
    mat("cp_shop_entry", "Transparent/Unlit", [1, 1, 1, 1], "cp_shop_entry")
    mat("cp_badge", "Transparent/Unlit", [1, 1, 1, 1], "cp_badge")
    mat("cp_band", "Transparent/Unlit", [0.08, 0.04, 0.16, 0.88], "cp_band")
    for name in ("cp_prize0", "cp_spider_body", "cp_spider_body2", "cp_spider_legs", "cp_spider_legs_thin", "cp_spider_eye",
                 "cp_prize2", "cp_prize3", "cp_prize4", "cp_prize5"):
        mat(name, "Transparent/Unlit", [1, 1, 1, 1], name)
    mat("cp_gold_burst", "Particles", [1, 0.85, 0.3, 1], "cp_spark")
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
    "cp_gain_gold": {"gain": 0.5, "parts": [
        {"type": "tone", "wave": "sine", "note": "E6", "duration": 0.12, "envelope": env(0.002, 0.1)},
        {"type": "tone", "wave": "sine", "note": "B6", "at": 0.05, "duration": 0.12, "gain": 0.6, "envelope": env(0.002, 0.1)}]},
    **{"cp_prize%d" % k: {"gain": 0.6, "parts": [
        {"type": "chord", "wave": "triangle", "root": root, "intervals": iv, "strum": 0.07, "duration": 0.8,
         "envelope": env(0.004, 0.7, 0.1, 0.1)}]}
       for k, (root, iv) in enumerate((("C3", [0, 3]), ("D4", [0, 1, 6]), ("F4", [0, 4, 7]), ("A4", [0, 3, 7]),
                                       ("C5", [0, 4, 7, 11]), ("D5", [0, 4, 7, 12, 16])))},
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


END_ROWS = {"title": 6.2, "stars": 4.6, "prize": 2.2, "coins": -1.2, "buttons": -3.2, "shop": -5.2}


def end_view():
    E = ("EndView", "EndGame", "Panel")
    stars = [flat("Star%d" % i, -2.4 + 1.2 * i, 0.1, END_ROWS["stars"], 1.0, 1.0, "cp_star_slot") for i in range(5)]
    coins_row = obj("Coins", [1.1, 0.1, END_ROWS["coins"]], children=[
        flat("Plate", 0, -0.05, 0, 3.0, 1.0, "cp_plate"),
        flat("Coin", -1.0, 0, 0, 0.7, 0.7, "cp_coin"),
        flat("Bar", -0.45, 0, 0, 0.2, 0.7, "cp_bar"),
    ] + digit_board("Digit", 4, -0.05, 0, 0.7, 0.5))
    time_row = obj("Time", [-2.3, 0.1, END_ROWS["coins"]], children=[
        flat("Plate", 0.1, -0.05, 0, 2.2, 1.0, "cp_plate"),
        flat("Clock", -0.55, 0, 0, 0.7, 0.7, "cp_clock"),
    ] + digit_board("Digit", 2, 0.1, 0, 0.7, 0.5))
    buttons = []
    for name, x, icon in (("Replay", -2.2, "cp_icon_replay"), ("Menu", 0.0, "cp_icon_menu"), ("Next", 2.2, "cp_icon_next")):
        buttons.append(flat(name + "Button", x, 0.2, END_ROWS["buttons"], 1.7, 1.7, "cp_button", children=[
            flat("Icon", 0, 0.1, 0, 0.62, 0.62, icon)]))
    shop = flat("ShopEntry", 0, 0.2, END_ROWS["shop"], 4.2, 1.4, "cp_shop_entry", children=[
        flat("Badge", 0.47, 0.1, 0.42, 0.16, 0.45, "cp_badge", active=False)])
    panel_kids = [
        flat("Shade", 0, 0, 0, 9.5, 17, "cp_end_shade"),
        flat("Title", 0, 0.1, END_ROWS["title"], 6.0, 1.5, "cp_end_title"),
    ] + stars + [
        obj("CircleRoot", [0, 0.05, END_ROWS["prize"]], active=False, children=[flat("Halo", 0, 0, 0, 3.4, 3.4, "cp_halo")]),
        flat("ItemsLight", 0, 0.07, END_ROWS["prize"], 4.4, 4.4, "cp_items_light", active=False),
        obj("ItemNode", [0, 0.15, END_ROWS["prize"]]),
        coins_row, time_row] + buttons + [shop]
    P = "/".join(E)

    def st(name, length, curves, loop=False, behaviours=None):
        return scenegen.state(name, scenegen.clip(length, curves, "loop" if loop else "once"), loop, behaviours)

    item = "Panel/ItemNode"
    graph = {"parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
                            {"name": "Outro", "type": "trigger"}],
             "layers": [scenegen.animator_layer([
                 st("Hidden", 0.05, scale_keys("Panel", [(0, 0)], "constant") + scale_keys(item, [(0, 0)], "constant")),
                 # The panel comes in, then the purse counts up from 0.28 to 0.55 of the way.
                 st("intro", 1.2, scale_keys("Panel", [(0, 0), (0.3, 1.05), (0.45, 1.0)]) +
                    scale_keys(item, [(0, 0)], "constant")),
                 st("rollin", 0.5, scale_keys("Panel", [(0, 1)], "constant") +
                    scale_keys(item, [(0, 0), (0.35, 1.2), (0.5, 1.0)])),
                 st("IntroComplete", 0.02, scale_keys("Panel", [(0, 1)], "constant") + scale_keys(item, [(0, 1)], "constant"),
                    behaviours=["OnEndGameIntroComplete"]),
                 st("idle", 2.0, scale_keys("Panel", [(0, 1)], "constant") + scale_keys(item, [(0, 1)], "constant"),
                    loop=True),
                 st("Outro", 0.3, scale_keys("Panel", [(0, 1), (0.3, 0)]) + scale_keys(item, [(0, 1)], "constant"),
                    behaviours=["OnEndGameOutroComplete"]),
             ], [
                 # Straight into "intro": the first update after the showing already counts up.
                 scenegen.on("any", "intro", [scenegen.trigger("Intro")]),
                 scenegen.on("Hidden", "idle", [scenegen.trigger("Idle")]),
                 scenegen.on("idle", "idle", [scenegen.trigger("Idle")]),
                 scenegen.after("intro", "rollin"),
                 scenegen.after("rollin", "IntroComplete"),
                 scenegen.after("IntroComplete", "idle"),
                 scenegen.on("idle", "Outro", [scenegen.trigger("Outro")]),
                 scenegen.after("Outro", "Hidden"),
             ])]}
    ANIMATORS["cp_end"] = graph
    items = {"level%dItem" % k: {"model": "@CP_Prize%d" % k, "sound": "cp_prize%d" % k} for k in range(6)}
    return obj("EndView", [0, 4.0, 0], components={
        "CauldronpairEndGameView": dict({
            "endGame": ref("EndView", "EndGame"),
            "replayButton": ref(*E, "ReplayButton", component="MeshRenderer"),
            "menuButton": ref(*E, "MenuButton", component="MeshRenderer"),
            "nextGameButton": ref(*E, "NextButton", component="MeshRenderer"),
            "iconNextGame": ref(*E, "NextButton", "Icon", component="MeshRenderer"),
            "shopRoot": ref(*E, "ShopEntry"),
            "shopItemsAvailable": ref(*E, "ShopEntry", "Badge"),
            "hasShop": True,
            "endGameSoundSource": ref("EndView", "EndGame", component="AudioSource"),
            "endGameItemSoundSource": ref("EndView", "ItemSound", component="AudioSource"),
            "gainGoldSoundSource": ref("EndView", "GainGold", component="AudioSource"),
            "gainGoldParticles": [ref("EndView", "GainGold", component="ParticleSystem")],
            "stars": [ref(*E, "Star%d" % i, component="MeshRenderer") for i in range(5)],
            "particles": [ref("EndView", "Confetti", component="ParticleSystem")],
            "coinsDiggits": [ref(*E, "Coins", "Digit%d" % i, component="MeshRenderer") for i in range(4)],
            "endGameTimerDigits": [ref(*E, "Time", "Digit%d" % i, component="MeshRenderer") for i in range(2)],
            "coinsProgressBar": ref(*E, "Coins", "Bar", component="MeshRenderer"),
            "itemNode": ref(*E, "ItemNode"),
            "circleRoot": ref(*E, "CircleRoot"),
            "itemsLight": ref(*E, "ItemsLight"),
            "hatLight": ref("HatLight"),
            "starEnabled": "cp_star_on",
            "starDisabled": "cp_star_off",
        }, **items)}, children=[
        obj("EndGame", active=False, components={
            "Animator": {"controller": "cp_end"},
            "AudioSource": {"clip": "cp_end", "playOnAwake": False, "outputGroup": "Sound"}},
            children=[obj("Panel", [0, 0, 0], None, [0, 1, 0], children=panel_kids)]),
        sound("ItemSound", "cp_prize0"),
        obj("GainGold", [1.1, 0.5, END_ROWS["coins"]], components={
            "ParticleSystem": particles(False, 0, [{"time": 0, "count": 14}], (0.3, 0.6), (1.5, 3.0), (0.12, 0.26),
                                        "cp_gold_burst", 0.3, 30, play=False),
            "AudioSource": {"clip": "cp_gain_gold", "playOnAwake": False, "outputGroup": "Sound"}}),
        obj("Confetti", [0, 0.6, END_ROWS["stars"]], components={
            "ParticleSystem": particles(False, 0, [{"time": 0, "count": 50}], (0.6, 1.2), (2.5, 5.0), (0.15, 0.35),
                                        "cp_sparkle", 2.5, 70, play=False, start_color={
                                            "min": [1, 0.85, 0.3, 1], "max": [0.7, 0.9, 1, 1], "random": True})}),
        obj("ShopSparkles", [0, 0.6, 3.0], components={
            "ParticleSystem": particles(False, 0, [{"time": 0, "count": 30}], (0.4, 0.8), (2.0, 4.0), (0.15, 0.3),
                                        "cp_gold_burst", 1.0, 40, play=False)}),
    ])


ANIMATORS = {}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": scenegen.layer("UI"), "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui_text(t, size, color="#ffffff", fit=False):
    d = {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": True, "color": color,
         "raycastTarget": False, "fontStyle": "Bold"}
    if fit:
        d["bestFit"] = True
        d["minFontSize"] = max(10, size * 2 // 3)
    return d


def shape(color, radius=18, kind="Rectangle", raycast=True):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def forward(method):
    # Through the controller's forwarders, which act only while Cauldronpair is current.
    return {"onClick": {"calls": [{"target": "@MainController", "component": "MainController", "method": method}]}}


def shop_gui():
    # A sheet over the top of the end screen; the end screen's buttons below stay as they are.
    return ui("ShopGUI", rt((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60)}, [
        ui("Sheet", rt((0, 1), (1, 1), (0, 0), (0, 520), (0.5, 1)), {"VectorShape": shape("#1b1030f2", 0, raycast=True)}, [
            ui("Title", rt((0, 1), (1, 1), (0, -24), (-40, 64), (0.5, 1)), {"Text": ui_text("TIME SHOP", 46, GOLD)}),
            ui("Info", rt((0, 1), (1, 1), (0, -100), (-80, 90), (0.5, 1)),
               {"Text": ui_text("ONE MORE SECOND FOR EVERY MATCH", 28)}),
            ui("Buy", rt((0.5, 1), (0.5, 1), (0, -215), (300, 96), (0.5, 1)),
               {"VectorShape": shape("#2fa84f", 30), "Button": forward("Cauldronpair_Shop_Buy")}, [
                ui("Caption", rt((0, 0), (0.55, 1), (16, 0), (-16, 0)), {"Text": ui_text("+1 s", 38, fit=True)}),
                ui("Coin", rt((0.58, 0.5), (0.58, 0.5), (0, 0), (40, 40)), {"VectorShape": shape(GOLD, 20, "Circle", False)}),
                ui("Label", rt((0.66, 0), (1, 1), (0, 0), (-12, 0)), {"Text": ui_text("1", 40, fit=True)}),
            ]),
            ui("Close", rt((0.5, 1), (0.5, 1), (0, -350), (240, 80), (0.5, 1)),
               {"VectorShape": shape("#c0392b", 28), "Button": forward("Cauldronpair_Shop_Close")}, [
                ui("Label", rt((0, 0), (1, 1)), {"Text": ui_text("BACK", 38, fit=True)})]),
        ]),
    ], active=False)


def tutorial():
    kids = [obj("Finger1"), obj("Finger2")]
    for n in range(1, 5):
        label = path("Tutorial", "Label%d" % n)
        kids.append(obj("Label%d" % n, [40, 3.0, -6.6], None, [7.6, 1, 1.3], {
            "MeshFilter": {"mesh": "cp_corner"}, "MeshRenderer": {"material": "cp_band"},
            "LabelViewSkinned": {"topLeftNode": scenegen.ref(label), "bottomRightNode": scenegen.ref(label + "/BottomRight"),
                                 "skin": "cp_tutorial"}}, [obj("BottomRight", [1, 0, -1])]))
    f = lambda n: round(n / 30.0, 4)  # noqa: E731
    red = [(f(0), 0), (f(50), 0), (f(180), 0.0102), (f(206), 0.0102), (f(207), 0), (f(285), 0), (f(330), 0.004),
           (f(341), 0.004), (f(342), 0)]
    blue = [(f(0), 0), (f(64), 0), (f(180), 0.0102), (f(206), 0.0102), (f(207), 0)]
    curves = [curve("Finger1", "Transform", "localPosition.x", red), curve("Finger2", "Transform", "localPosition.x", blue)]
    for n, (a, b) in enumerate(LABEL_WINDOWS, start=1):
        keys = [(f(0), 40.0)] + ([(f(a), -3.8)] if a > 0 else [(0, -3.8)]) + [(f(b), 40.0)]
        keys = sorted(dict(keys).items())
        curves.append(curve("Label%d" % n, "Transform", "localPosition.x", keys, "constant"))
    CLIPS["cp_tutorial"] = scenegen.clip(f(TUT_END), curves, "clampForever", name="tutorial")
    return obj("Tutorial", active=False, components={
        "Animation": {"clip": "cp_tutorial", "clips": ["cp_tutorial"], "playAutomatically": False}}, children=kids)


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
        "gameEndGameView": ref("EndView", component="CauldronpairEndGameView"),
        "gameTutorialView": ref(component="CauldronpairTutorialView"),
        "tutorialPath1": "@CP_Tutorial_1",
        "tutorialPath2": "@CP_Tutorial_2",
        "shopGUI": ref("ShopGUI"),
        "shopGUIBuySelectButtonLabel": ref("ShopGUI", "Sheet", "Buy", "Label", component="Text"),
        "shopGUIBuyParticles": [ref("EndView", "ShopSparkles", component="ParticleSystem")],
    }
    tutorial_view = {"tutorial": ref("Tutorial"), "finger1Dummy": ref("Tutorial", "Finger1"),
                     "finger2Dummy": ref("Tutorial", "Finger2")}
    for n in range(1, 5):
        tutorial_view["tutorialPart%dLabel" % n] = ref("Tutorial", "Label%d" % n, component="LabelViewSkinned")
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
    return obj(ROOT, ORIGIN, components={"CauldronpairView": view, "GameInGameBaseView": {},
                                         "CauldronpairTutorialView": tutorial_view}, children=[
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
        tutorial(),
        shop_gui(),
    ])


def prizes():
    spider = obj("CP_Prize1", [0, 0, 0], children=[
        obj("SpiderRotationDummy", children=[obj("SpiderLegsMovement", children=[
            flat("SpiderLegsThin", 0, 0.00, 0, 2.6, 2.6, "cp_spider_legs_thin"),
            flat("SpiderLegs", 0, 0.01, 0, 2.4, 2.4, "cp_spider_legs"),
            obj("SpiderBodyMovement", [0, 0.02, 0], children=[
                flat("SpiderBody2", 0, 0, -0.3, 1.6, 1.6, "cp_spider_body2"),
                flat("SpiderBody", 0, 0.01, 0, 1.8, 1.8, "cp_spider_body"),
                flat("Eyes1", -0.18, 0.02, 0.55, 0.22, 0.22, "cp_spider_eye"),
                flat("Eyes2", 0.18, 0.02, 0.55, 0.22, 0.22, "cp_spider_eye"),
            ])])])])
    size = {0: 1.6, 2: 2.2, 3: 2.6, 4: 2.6, 5: 2.6}
    out = [spider]
    for k in (0, 2, 3, 4, 5):
        out.append(flat("CP_Prize%d" % k, 0, 0, 0, size[k], size[k] * (1.25 if k == 5 else 1), "cp_prize%d" % k))
    return sorted(out, key=lambda o: o["name"])


def templates():
    out = [pair_template(t, p, name, sides) for t, p, name, sides in PAIRS]
    out += [pair_template(0, 0, name, sides, mesh_prefix) for name, mesh_prefix, sides in TUTORIAL]
    out += prizes()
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
                  "CP_Eyeball/TrailEffect", "CP_EyeballModel", "MainController", path("Tutorial"), path("ShopGUI"),
                  "CP_Tutorial_1", "CP_Tutorial_2"] + ["CP_Prize%d" % k for k in range(6)] +
                 ["CP_Prize1/" + p for p in (
                     "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/SpiderBody2",
                     "SpiderRotationDummy/SpiderLegsMovement/SpiderLegsThin",
                     "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/Eyes1",
                     "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/Eyes2")] + pair_paths,
        "tags": ["MainController"],
        "assets": {"GUISkin": ["cp_tutorial"], "Texture": ["cp_star_on", "cp_star_off"]},
        "states": dict([("CP_CauldronModel:Animation", ["opened", "closing", "closed", "opening"]),
                        (path("Hat") + ":Animation", ["idle", "score", "end"]),
                        (path("Moon") + ":Animation", ["moon"]),
                        (path("Timer") + ":Animation", ["tick"]),
                        (path("InGameScore") + ":Animation", ["multiplierGet", "multiplierLoss", "score"]),
                        (path("EndView", "EndGame") + ":Animator", ["idle", "intro", "rollin"]),
                        (path("Tutorial") + ":Animation", ["tutorial"])] +
                       [(name + ":Animation", [prefix + "Eye" for prefix, _, _ in sides]) for _, _, name, sides in PAIRS]),
    }


SKIN = {"label": {"font": "DejaVuSans-Bold", "fontSize": 13, "fontStyle": "Bold", "textColor": "#ffffff",
                  "alignment": "MiddleCenter", "wordWrap": True}}


def main():
    meshes()
    pairs()
    textures()
    materials()
    clips()
    # The view's parts add their own clips and animator graphs as they are made.
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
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
    for name, graph in ANIMATORS.items():
        out.json("animators/%s.json" % name, graph)
    out.json("skins/cp_tutorial.json", SKIN)
    out.json("checks/cauldronpair.json", checks())
    out.json_lines("scenes/main/cauldronpair.json", scene, header="""
Cauldronpair: the night sky seen from above, the moon, the hat, the clock and the score, the two
boilers with their sounds, the plain end screen, and the templates: the path pairs of the four
tiers (ribbon meshes with their eye clips), the cauldron, the end star and the eyeball.
Written by games/cauldronpair/scene/make_cauldronpair_scene.py: change the paths there, not here.""")


if __name__ == "__main__":
    main()
