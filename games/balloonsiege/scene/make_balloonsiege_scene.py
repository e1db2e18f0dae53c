#!/usr/bin/env python3
"""Writes Balloonsiege's scene data: the walled field between two castles seen from above
(assets/scenes/main/balloonsiege.json), its scene checks (assets/checks/balloonsiege.json), and
the materials, texture recipes, meshes, clips, tower animator and sounds it uses
(assets/{materials,textures,meshes,clips,animators,sounds}/bs_*.json).

The layout is kept here, in one place, because the field, walls, castles, pieces, tutorial
paths and label bands all hang off the same few measures. Run it after changing a measure:
python3 games/balloonsiege/scene/make_balloonsiege_scene.py (tools/scenegen/regenerate_all.sh
runs every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
player 1 (red) defends the bottom castle, player 2 (blue) the top castle. Everything sits on the
layer "Balloonsiege" under the root "Balloonsiege", placed away from the other views.

The game's launch budget is small (tests/support/LaunchBudget.h), so objects do double duty
where the game allows it: the finger slots and the spawner share one object (they are shown and
hidden together), the castles are the field's end walls, each castle's repair sound serves its
five towers, one dust burst per tower is both its fall and its rebuild, the wave's particles and
sound sit on the node that brings the decorations in, and each tutorial label is its own band
and top-left corner. The tutorial uses the spawner's piece templates.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Balloonsiege")
ORIGIN = [300, 0, 0]
ROOT = "Balloonsiege"

# --- measures (world units)
ORTHO = 8.0          # the camera sees x in +-4.5 and z in +-8 on a 540 x 960 screen
VIEW_HALF_W = 4.5
VIEW_HALF_L = 8.0
PPU = 60             # texture pixels per world unit on the field
HALF_W = 3.4         # the field's inner half width (wall faces)
WALL_T = 0.3
WALL_H = 1.2
TOWER_W = 1.14       # across
TOWER_D = 1.1        # along the field
TOWER_Z = 6.45       # tower centres, +- for blue / red
TOWER_Y = 0.6
TOWER_X = [-2.72, -1.36, 0.0, 1.36, 2.72]  # red's castle order, left to right on the screen
BACK_D = 0.6         # the castle's back wall behind the towers
BACK_Z = TOWER_Z + TOWER_D / 2 + BACK_D / 2
PIECE_Y = 0.6        # pieces slide at this height (frozen), never touching the floor
BALLOON_R = 0.3
BIG_R = 0.5
LABEL_Y = 1.6

# Colours: one palette for the whole game.
RED = "#fa4c3f"       # the bottom player, as on the cups and the end screen
BLUE = "#2c8fa3"      # the top player
RED_DEEP = "#b8322a"
BLUE_DEEP = "#1d6778"
GRASS = "#5f8f3e"
GRASS_DARK = "#557f37"
MARGIN = "#33471f"
STONE = "#d9d0c1"
STONE_DARK = "#8d8578"
BACKGROUND = "#26361a"
BALLOON_COLORS = ["#ffd23f", "#ff7bc0", "#b58cff", "#ff9f1c", "#9be564", "#ffffff"]

# Tutorial timing, in frames of 30 a second (the tutorial reads its clip time x 30). The
# pieces come at 145 (balloon), 270 (shovel) and 382 (big balloon); the big balloon is held in
# [412, 460) and [500, 525) and its fuse (FUSE seconds of running) burns out at about
# 382 + FUSE x 30 + 48 + 25 = 590, well before the clip ends.
FUSE = 4.5
TUT_END = 650
LABELS = [(0, 140), (140, 268), (268, 378), (378, TUT_END + 1)]

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def path(*parts):
    return "/".join((ROOT,) + parts)


def ref(*parts, component=None):
    return scenegen.ref(path(*parts), component)


# ------------------------------------------------------------------ meshes

MESHES = {}


def meshes():
    # A unit square lying on the ground (x and z in +-0.5), facing the camera above; objects
    # scale it, so colliders on the same object scale with it.
    MESHES["bs_flat"] = dict(vertices=[(-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5), (0.5, 0, -0.5)],
                             triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                             normals=[(0, 1, 0)] * 4)
    # The same square hanging from its top-left corner: a label band whose own position is the
    # label's top-left anchor.
    MESHES["bs_corner"] = dict(vertices=[(0, 0, -1), (0, 0, 0), (1, 0, 0), (1, 0, -1)],
                               triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                               normals=[(0, 1, 0)] * 4)
    # The field: two halves, each showing its half of the texture as its player sees it. The
    # top half is the texture's top half turned half round, so its writing faces the top player.
    w, l = VIEW_HALF_W, VIEW_HALF_L
    verts = [(-w, 0, -l), (-w, 0, 0), (w, 0, 0), (w, 0, -l),   # bottom half
             (w, 0, l), (w, 0, 0), (-w, 0, 0), (-w, 0, l)]     # top half, corners turned round
    uv = [(0, 0), (0, 0.5), (1, 0.5), (1, 0),
          (0, 0.5), (0, 1), (1, 1), (1, 0.5)]
    # Both quads wind clockwise seen from above.
    MESHES["bs_field"] = dict(vertices=verts, triangles=[0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7], uv=uv,
                              normals=[(0, 1, 0)] * 8)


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


def field_half(y0, team, team_deep, player):
    """One player's half of the field texture, painted as that player sees it: their castle at
    the bottom of the region (rows y0 .. y0 + 480), the middle line at its top."""
    W, H = int(2 * VIEW_HALF_W * PPU), int(VIEW_HALF_L * PPU)

    def py(z_from_edge):  # distance from the player's own screen edge -> texture row
        return y0 + H - z_from_edge * PPU

    def px(x):
        return (x + VIEW_HALF_W) * PPU

    shapes = [rect(0, y0, W, H, MARGIN)]
    inner_l, inner_r = px(-HALF_W), px(HALF_W)
    shapes.append(rect(inner_l, y0, inner_r - inner_l, H, GRASS))
    for k in range(6):  # mown stripes across the field
        if k % 2:
            shapes.append(rect(inner_l, py(1.6 + k * 1.1), inner_r - inner_l, 1.1 * PPU, GRASS_DARK))
    # the team's ground in front of the castle: a worn path in the team colour
    front = VIEW_HALF_L - TOWER_Z + TOWER_D / 2  # the towers' front, from the edge
    # the player's name on a band in the deep team colour (white on it reads at 6:1)
    shapes.append(rect(inner_l, py(front + 0.6), inner_r - inner_l, 0.6 * PPU, team_deep))
    shapes.append(text(player, W / 2, py(front + 0.3), 18, "#ffffff"))
    # the castle's back wall and its battlements
    back_top = py(VIEW_HALF_L - BACK_Z + BACK_D / 2)
    shapes.append(rect(inner_l, back_top, inner_r - inner_l, py(0) - back_top, STONE_DARK))
    shapes.append(rect(inner_l, back_top, inner_r - inner_l, 0.28 * PPU, STONE))
    for k in range(14):
        x = inner_l + 4 + k * (inner_r - inner_l - 8) / 13.0
        shapes.append(rect(x - 6, back_top - 4, 12, 10, STONE))
    shapes.append(rect(inner_l, py(0.25), inner_r - inner_l, 0.25 * PPU, team_deep))
    # side walls: stone strips along the field
    for x0 in (px(-HALF_W - WALL_T), px(HALF_W)):
        shapes.append(rect(x0, y0, WALL_T * PPU, H, STONE_DARK))
        shapes.append(rect(x0 + 3, y0, WALL_T * PPU - 6, H, STONE))
    # the middle line
    shapes.append(rect(inner_l, y0, inner_r - inner_l, 3, "#ffffffaa"))
    return shapes


def textures():
    W, H = int(2 * VIEW_HALF_W * PPU), int(2 * VIEW_HALF_L * PPU)
    TEXTURES["bs_field"] = scenegen.texture(
        [W, H], field_half(0, BLUE, BLUE_DEEP, "PLAYER 2") + field_half(H // 2, RED, RED_DEEP, "PLAYER 1"))

    # Towers: a two-frame strip, the standing tower on the left, its rubble on the right (the
    # fallen state shifts the texture by half).
    for name, roof, roof_deep in (("bs_tower_red", RED, RED_DEEP), ("bs_tower_blue", BLUE, BLUE_DEEP)):
        c = 64
        shapes = [circle(c, c, 60, "#00000055"), circle(c, c, 56, STONE_DARK), circle(c, c, 50, STONE)]
        for k in range(10):  # battlements round the top
            a = math.radians(k * 36)
            shapes.append(rect(c + 47 * math.cos(a) - 7, c + 47 * math.sin(a) - 7, 14, 14, STONE_DARK, 3))
        shapes += [circle(c, c, 38, roof_deep), circle(c, c, 33, roof)]
        for k in range(8):  # roof ridges
            a = math.radians(k * 45 + 22.5)
            shapes.append(line((c, c), (c + 33 * math.cos(a), c + 33 * math.sin(a)), 3, roof_deep))
        shapes.append(circle(c, c, 6, "#f6d365"))
        # rubble
        r = 192
        shapes += [circle(r, c, 50, "#00000040"), circle(r, c, 44, "#6d665c")]
        for k, (dx, dy, s) in enumerate(((-22, -14, 15), (14, -22, 12), (24, 10, 14), (-8, 20, 13), (-26, 14, 10),
                                         (4, -2, 16), (30, -8, 8), (-14, -30, 9))):
            shapes.append(rect(r + dx - s / 2, c + dy - s / 2, s, s * 0.8, STONE if k % 2 else STONE_DARK, 3))
        shapes.append(rect(r - 18, c + 28, 36, 9, roof_deep, 3))
        TEXTURES[name] = scenegen.texture([256, 128], shapes)

    # The balloon: white so that its colour comes from the material; knot and string below.
    TEXTURES["bs_balloon"] = scenegen.texture([128, 160], [
        line((64, 112), (58, 132), 3, "#f0f0f0"), line((58, 132), (68, 152), 3, "#f0f0f0"),
        circle(64, 58, 52, "#00000050"),
        circle(64, 56, 50, "#d9d9d9"), circle(60, 52, 46, "#f2f2f2"), circle(56, 48, 38, "#ffffff"),
        {"type": "polygon", "points": [[56, 104], [72, 104], [64, 116]], "color": "#d0d0d0"},
        circle(44, 34, 11, "#ffffffee"), circle(40, 30, 5, "#ffffff")])
    # The shovel: wooden shaft, grip and an iron blade, pointing up.
    TEXTURES["bs_shovel"] = scenegen.texture([64, 128], [
        rect(4, 4, 56, 120, "#00000030", 12),
        rect(22, 4, 20, 10, "#7a4e26", 4), rect(16, 8, 32, 8, "#7a4e26", 4),
        rect(27, 12, 10, 62, "#b07a43"), rect(29, 12, 4, 62, "#d09a5f"),
        {"type": "polygon", "points": [[12, 72], [52, 72], [50, 108], [32, 124], [14, 108]], "color": "#8f99a3"},
        {"type": "polygon", "points": [[18, 76], [30, 76], [28, 108], [20, 104]], "color": "#c8d0d6"},
        line((12, 72), (52, 72), 4, "#5e6770")])
    # The big balloon: a dark bomb-balloon with a fuse and its spark.
    TEXTURES["bs_bigballoon"] = scenegen.texture([128, 128], [
        circle(66, 68, 56, "#00000055"), circle(64, 66, 54, "#1f2433"), circle(60, 62, 48, "#2e3548"),
        circle(46, 46, 12, "#ffffff55"), circle(42, 42, 5, "#ffffffaa"),
        rect(56, 6, 16, 12, "#5b6272", 3), line((64, 8), (76, 2), 4, "#e8c07a")])
    TEXTURES["bs_spark"] = scenegen.texture([64, 64], [
        circle(32, 32, 30, "#ffb34766"), circle(32, 32, 18, "#ffd36b"), circle(32, 32, 9, "#ffffff")])
    # The fuse's timer ring: red while it burns, blue while a finger holds it (Blend2 lerps them).
    TEXTURES["bs_ring_burning"] = scenegen.texture([128, 128], [
        ring(64, 64, 58, 9, "#ff5a3c"), ring(64, 64, 58, 3, "#ffd0c0")])
    TEXTURES["bs_ring_held"] = scenegen.texture([128, 128], [
        ring(64, 64, 58, 9, "#7fe3ff"), ring(64, 64, 58, 3, "#e6fbff")])
    # A barrel, the decoration the waves wash up and take away again.
    TEXTURES["bs_junk"] = scenegen.texture([96, 96], [
        circle(48, 50, 44, "#00000044"), circle(48, 48, 42, "#6b4424"), circle(48, 48, 36, "#9a6736"),
        ring(48, 48, 40, 5, "#3f4247"), ring(48, 48, 24, 4, "#3f4247"),
        line((20, 48), (76, 48), 3, "#6b4424"), circle(48, 48, 6, "#3f4247")])
    # The finger the tutorial shows on its pieces.
    TEXTURES["bs_touch"] = scenegen.texture([128, 128], [
        circle(64, 64, 60, [1, 1, 1, 0.2]), ring(64, 64, 57, 6, [1, 1, 1, 0.95])])
    TEXTURES["bs_band"] = scenegen.texture([256, 64], [rect(0, 0, 256, 64, [1, 1, 1, 1], 18)])
    TEXTURES["bs_quit"] = scenegen.texture([128, 128], [
        circle(64, 64, 61, [0.05, 0.07, 0.03, 0.9]), ring(64, 64, 55, 6, [1, 1, 1, 1]),
        line((44, 44), (84, 84), 11, [1, 1, 1, 1]), line((84, 44), (44, 84), 11, [1, 1, 1, 1])])


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, extra=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, extra=extra)
    return name


def materials():
    mat("bs_field", "Unlit/Texture", [1, 1, 1, 1], "bs_field")
    # The tower strip shows one of its two frames at a time.
    for side in ("red", "blue"):
        MATERIALS["bs_tower_" + side] = scenegen.material("Transparent/Unlit", [1, 1, 1, 1], "bs_tower_" + side,
                                                          scale=[0.5, 1], offset=[0, 0])
    mat("bs_balloon", "Transparent/Unlit", [1, 1, 1, 1], "bs_balloon")
    mat("bs_shovel", "Transparent/Unlit", [1, 1, 1, 1], "bs_shovel")
    mat("bs_bigballoon", "Transparent/Unlit", [1, 1, 1, 1], "bs_bigballoon")
    mat("bs_glow", "Transparent/Unlit", [1, 0.78, 0.35, 0], "SoftDot")
    mat("bs_fuse_ring", "Transparent/Blend2", [1, 1, 1, 1], "bs_ring_burning", extra={
        "textures": {"_MainTex2": {"texture": "bs_ring_held"}}, "floats": {"_BlendValue": 0}})
    mat("bs_junk", "Transparent/Unlit", [1, 1, 1, 1], "bs_junk")
    mat("bs_touch", "Transparent/Unlit", [1, 1, 1, 1], "bs_touch")
    mat("bs_band", "Transparent/Unlit", [0.07, 0.1, 0.05, 0.86], "bs_band")
    mat("bs_quit", "Transparent/Unlit", [1, 1, 1, 0.5], "bs_quit")
    mat("bs_dust", "Particles", [0.85, 0.78, 0.66, 1], "SoftDot")
    mat("bs_spray", "Particles", [0.85, 0.95, 1, 1], "SoftDot")
    mat("bs_fire", "Particles", [1, 0.6, 0.2, 1], "SoftDot")
    mat("bs_sparkle", "Particles", [1, 1, 1, 1], "SoftDot")


PHYSIC = {
    "bs_wall": {"dynamicFriction": 0.1, "staticFriction": 0.1, "bounciness": 0.6, "frictionCombine": "Minimum",
                "bounceCombine": "Maximum"},
    "bs_piece": {"dynamicFriction": 0.1, "staticFriction": 0.1, "bounciness": 0.5, "frictionCombine": "Minimum",
                 "bounceCombine": "Maximum"},
}


# ------------------------------------------------------------------ sounds

SOUNDS = {
    # A light marching loop under the siege: plucked fifths over a soft drum.
    "bs_ambience": {"channels": 2, "seed": 5, "normalize": 0.5, "parts": [
        {"type": "sequence", "gap": 0.0, "parts": [
            {"type": "layer", "parts": [
                {"type": "chord", "wave": "pluck", "root": root, "intervals": [0, 7, 12], "strum": 0.02,
                 "duration": 0.5, "gain": 0.5},
                {"type": "noise", "color": "brown", "duration": 0.18, "gain": 0.35,
                 "envelope": {"attack": 0.002, "decay": 0.16, "sustain": 0, "curve": "exp"},
                 "filter": {"type": "lowpass", "freq": 400}},
                {"type": "tone", "wave": "pluck", "note": hi, "at": 0.25, "duration": 0.25, "gain": 0.25}]}
            for root, hi in (("D3", "A4"), ("D3", "F4"), ("A2", "E4"), ("A2", "C#5"),
                             ("G2", "D5"), ("G2", "B4"), ("A2", "C#5"), ("A2", "E4"))]}]},
    "bs_pop": {"gain": 0.8, "parts": [
        {"type": "noise", "duration": 0.06, "gain": 0.7,
         "envelope": {"attack": 0.0005, "decay": 0.05, "sustain": 0, "curve": "exp"},
         "filter": {"type": "highpass", "freq": 1200}},
        {"type": "sweep", "wave": "sine", "from": 900, "to": 200, "duration": 0.08, "gain": 0.5,
         "envelope": {"attack": 0.001, "decay": 0.07, "sustain": 0, "curve": "exp"}}]},
    "bs_blast": {"channels": 2, "seed": 9, "normalize": 0.9, "parts": [
        {"type": "noise", "color": "brown", "duration": 1.2, "pan": -0.2,
         "envelope": {"attack": 0.003, "decay": 1.0, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 2400, "to": 180}},
        {"type": "noise", "color": "brown", "at": 0.012, "duration": 1.1, "pan": 0.2,
         "envelope": {"attack": 0.003, "decay": 0.95, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 2000, "to": 160}},
        {"type": "sweep", "wave": "sine", "from": 120, "to": 38, "duration": 0.5, "gain": 0.8,
         "envelope": {"attack": 0.002, "decay": 0.45, "sustain": 0, "curve": "exp"}}]},
    # The fuse ticks: one short click a quarter second, as a loop.
    "bs_timer": {"gain": 0.5, "parts": [
        {"type": "sequence", "gap": 0.19, "parts": [
            {"type": "tone", "wave": "square", "note": "E6", "duration": 0.06, "gain": 0.35,
             "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0, "curve": "exp"},
             "filter": {"type": "lowpass", "freq": 3500}} for _ in range(4)]}]},
    "bs_repair": {"gain": 0.8, "parts": [
        {"type": "sequence", "gap": 0.05, "parts": [
            {"type": "noise", "duration": 0.05, "gain": 0.6,
             "envelope": {"attack": 0.001, "decay": 0.045, "sustain": 0, "curve": "exp"},
             "filter": {"type": "bandpass", "freq": 2500, "q": 2}},
            {"type": "noise", "duration": 0.05, "gain": 0.6,
             "envelope": {"attack": 0.001, "decay": 0.045, "sustain": 0, "curve": "exp"},
             "filter": {"type": "bandpass", "freq": 3000, "q": 2}}]},
        {"type": "chord", "wave": "triangle", "root": "C5", "intervals": [0, 4, 7, 12], "strum": 0.05, "at": 0.12,
         "duration": 0.4, "gain": 0.4, "envelope": {"attack": 0.005, "decay": 0.3, "sustain": 0.2, "release": 0.08}}]},
    "bs_wave": {"channels": 2, "seed": 4, "normalize": 0.8, "parts": [
        {"type": "noise", "color": "pink", "duration": 1.3, "pan": -0.3,
         "envelope": {"attack": 0.35, "decay": 0.9, "sustain": 0, "curve": "linear"},
         "filter": {"type": "bandpass", "freq": 500, "to": 1800, "q": 0.8}},
        {"type": "noise", "color": "pink", "at": 0.1, "duration": 1.2, "pan": 0.3,
         "envelope": {"attack": 0.3, "decay": 0.85, "sustain": 0, "curve": "linear"},
         "filter": {"type": "bandpass", "freq": 600, "to": 2000, "q": 0.8}},
        {"type": "sweep", "wave": "saw", "from": 80, "to": 55, "duration": 0.9, "gain": 0.25,
         "envelope": {"attack": 0.05, "decay": 0.8, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 600}}]},
    "bs_appear": {"gain": 0.35, "parts": [
        {"type": "sweep", "wave": "sine", "from": 500, "to": 1000, "duration": 0.09,
         "envelope": {"attack": 0.003, "decay": 0.08, "sustain": 0, "curve": "exp"}}]},
    "bs_quit_hold": {"gain": 0.5, "parts": [
        {"type": "sweep", "wave": "triangle", "from": 220, "to": 660, "duration": 1.2,
         "envelope": {"attack": 0.02, "decay": 1.1, "sustain": 0.3, "release": 0.05}}]},
}


# ------------------------------------------------------------------ clips and the tower animator


def key(t, v):
    return round(t, 4), round(v, 4)


def frames(n):
    return n / 30.0


def clips():
    out = {}
    const = "constant"
    out["bs_field_idle"] = {"name": "idle", "length": 1.0, "wrapMode": "loop", "curves": [
        curve("", "MeshRenderer", "material._Color." + ch, [key(0, 1.0), key(1.0, 1.0)]) for ch in "rgb"]}
    # A wave: the field flashes cold and warms again.
    wave_keys = {"r": 0.72, "g": 0.86, "b": 1.0}
    out["bs_field_wave"] = {"name": "wave", "length": 1.2, "wrapMode": "once", "curves": [
        curve("", "MeshRenderer", "material._Color." + ch, [key(0, 1.0), key(0.15, v), key(1.2, 1.0)], "smooth")
        for ch, v in wave_keys.items()]}
    junk_nodes = ["JunkNode0", "JunkNode1"]
    out["bs_junk_intro"] = {"name": "intro", "length": 0.6, "wrapMode": "once", "curves": [
        c for n in junk_nodes for c in scenegen.axis_curves(n, "localScale", [key(0, 0.0), key(0.45, 1.15), key(0.6, 1.0)],
                                                             "smooth")]}
    out["bs_junk_outro"] = {"name": "outro", "length": 0.6, "wrapMode": "once", "curves": [
        c for n in junk_nodes for c in scenegen.axis_curves(n, "localScale", [key(0, 1.0), key(0.2, 1.15), key(0.6, 0.0)],
                                                             "smooth")]}
    # The fuse: the balloon swells a little and reddens as it burns down.
    out["bs_fuse"] = {"name": "fuse", "length": FUSE, "wrapMode": "clampForever", "curves": [
        c for c in scenegen.axis_curves("BigBaloon", "localScale", [key(0, 0.8), key(FUSE * 0.7, 0.85), key(FUSE, 0.95)],
                                        "smooth", axes="xz")] + [
        curve("BigBaloon", "MeshRenderer", "material._Color.g", [key(0, 1.0), key(FUSE, 0.55)]),
        curve("BigBaloon", "MeshRenderer", "material._Color.b", [key(0, 1.0), key(FUSE, 0.5)])]}
    out["bs_tower_healthy"] = {"name": "healthy", "length": 0.1, "wrapMode": "once", "curves": [
        curve("", "MeshRenderer", "material.mainTextureOffset.x", [key(0, 0.0)], const)]}
    out["bs_tower_fallen"] = {"name": "fallen", "length": 0.1, "wrapMode": "once", "curves": [
        curve("", "MeshRenderer", "material.mainTextureOffset.x", [key(0, 0.5)], const)]}
    out["bs_quit_hold"] = {"name": "hold", "length": 1.2, "wrapMode": "once", "curves": [
        curve("", "MeshRenderer", "material._Color.g", [key(0, 1.0), key(1.2, 0.3)]),
        curve("", "MeshRenderer", "material._Color.b", [key(0, 1.0), key(1.2, 0.25)])]}

    # The tutorial. Blue tower 2 sits at (0, TOWER_Z); the balloon is flicked into it from the red
    # half, the shovel brings it back from the blue half, and the big balloon is held twice in the
    # middle, then let go and drifts towards the red castle, where it bursts.
    f = frames
    hit_z = TOWER_Z - TOWER_D / 2 - BALLOON_R + 0.1
    bx = [key(0, 0.9), key(f(150), 0.9), key(f(172), 1.15), key(f(205), 0.0), key(f(269), 0.0)]
    bz = [key(0, -3.2), key(f(150), -3.2), key(f(172), -3.9), key(f(205), hit_z), key(f(269), hit_z)]
    sx = [key(0, -1.7), key(f(272), -1.7), key(f(292), -1.95), key(f(330), 0.0), key(f(379), 0.0)]
    sz = [key(0, 3.4), key(f(272), 3.4), key(f(292), 3.9), key(f(330), hit_z), key(f(379), hit_z)]
    gx = [key(0, -0.6), key(f(392), -0.6), key(f(412), 0.0), key(f(460), 0.0), key(f(500), 0.6), key(f(525), 0.6),
          key(f(588), 0.7), key(f(TUT_END), 0.7)]
    gz = [key(0, 0.8), key(f(392), 0.8), key(f(412), 0.0), key(f(460), 0.0), key(f(500), -1.2), key(f(525), -1.2),
          key(f(588), -TOWER_Z + TOWER_D / 2 + BIG_R + 0.6), key(f(TUT_END), -TOWER_Z + TOWER_D / 2 + BIG_R + 0.6)]
    tut = [
        curve("BalloonDummy", "Transform", "localPosition.x", bx),
        curve("BalloonDummy", "Transform", "localPosition.z", bz),
        curve("ShowelDummy", "Transform", "localPosition.x", sx),
        curve("ShowelDummy", "Transform", "localPosition.z", sz),
        curve("BigBalloonDummy", "Transform", "localPosition.x", gx),
        curve("BigBalloonDummy", "Transform", "localPosition.z", gz),
        # The finger that flicks, and the one that holds.
        curve("BalloonDummy", "MeshRenderer", "enabled", [key(0, 0), key(f(150), 1), key(f(206), 0)], const),
        curve("ShowelDummy", "MeshRenderer", "enabled", [key(0, 0), key(f(274), 1), key(f(331), 0)], const),
        curve("BigBalloonDummy", "MeshRenderer", "enabled",
              [key(0, 0), key(f(412), 1), key(f(460), 0), key(f(500), 1), key(f(525), 0)], const),
    ]
    for n, (a, b) in enumerate(LABELS, start=1):
        keys = [key(0, LABEL_X if a == 0 else 40.0)]
        if a > 0:
            keys.append(key(f(a), LABEL_X))
        if b <= TUT_END:
            keys.append(key(f(b), 40.0))
        tut.append(curve("Label%d" % n, "Transform", "localPosition.x", keys, const))
    out["bs_tutorial"] = {"name": "tutorial", "length": f(TUT_END), "frameRate": 30, "wrapMode": "clampForever",
                          "curves": tut}
    return out


TOWER_ANIMATOR = {
    "parameters": [{"name": "IsAlive", "type": "bool", "default": True}],
    "layers": [scenegen.animator_layer(
        [scenegen.state("healthy", "bs_tower_healthy"), scenegen.state("fallen", "bs_tower_fallen")],
        [scenegen.on("healthy", "fallen", [{"parameter": "IsAlive", "mode": "ifNot"}]),
         scenegen.on("fallen", "healthy", [{"parameter": "IsAlive", "mode": "if"}])],
        default_state="healthy")],
}


# ------------------------------------------------------------------ objects

LABEL_X = -3.7
LABEL_W = 7.4
LABEL_H = 1.6
# Each label's top edge: clear of where its part of the tutorial moves the pieces (the balloon
# flies up the field, the shovel works in the blue half, the big balloon drifts down).
LABEL_Z = [0.8, 4.3, -2.2, 3.0]


def flat(name, x, y, z, sx, sz, material, extra=None, children=None, active=None, tag=None, sy=1.0):
    comps = scenegen.mesh_components("bs_flat", material, extra)
    return obj(name, [x, y, z], None, [sx, sy, sz], comps, children, active=active, tag=tag)


def dust(color_a, color_b):
    return {"duration": 0.5, "looping": False, "playOnAwake": False,
            "startLifetime": {"min": 0.45, "max": 0.9, "random": True},
            "startSpeed": {"min": 0.8, "max": 2.4, "random": True},
            "startSize": {"min": 0.18, "max": 0.42, "random": True},
            "maxParticles": 40, "bursts": [{"time": 0, "count": 22}], "rateOverTime": 0, "shape": "Sphere",
            "radius": 0.45, "colorOverLifetime": True, "colorStart": color_a, "colorEnd": color_b,
            "materials": ["bs_dust"]}


def castle(side):
    sz = -1 if side == "Red" else 1
    towers = []
    for i, x in enumerate(TOWER_X):
        # Blue's castle is red's turned half round: each player's tower 0 is on their own left.
        wx = x if side == "Red" else -x
        # Neighbours in the order a hit passes on: the inner one first.
        n = [j for j in (i - 1, i + 1) if 0 <= j < len(TOWER_X)]
        n.sort(key=lambda j: abs(j - 2))
        neighbours = [ref("Castle" + side, "Tower%d" % j, component="BS_CastleTower") for j in n]
        me = path("Castle" + side, "Tower%d" % i)
        towers.append(obj("Tower%d" % i, [wx, TOWER_Y, sz * TOWER_Z], None, [TOWER_W, 1, TOWER_D], {
            "MeshFilter": {"mesh": "bs_flat"}, "MeshRenderer": {"material": "bs_tower_" + side.lower()},
            "BoxCollider": {"size": [1, WALL_H, 1], "material": "bs_wall"},
            "Animator": {"controller": "bs_tower"},
            "ParticleSystem": dust([0.92, 0.86, 0.74, 0.95], [0.6, 0.55, 0.48, 0]),
            "BS_CastleTower": {
                "towerModel": scenegen.ref(me), "damageEffect": scenegen.ref(me, "ParticleSystem"),
                "repairEffect": scenegen.ref(me, "ParticleSystem"),
                "repairSoundSource": ref("Castle" + side, component="AudioSource"),
                "adjacentFriendlyTowers": neighbours}}))
    # The castle itself is the field's end wall behind its towers.
    return obj("Castle" + side, [0, WALL_H / 2, sz * BACK_Z], None, None, {
        "BoxCollider": {"size": [2 * HALF_W + 2 * WALL_T, WALL_H, BACK_D], "material": "bs_wall"},
        "AudioSource": {"clip": "bs_repair", "playOnAwake": False, "outputGroup": "Sound"},
    }, [obj(t["name"], [t["position"][0], TOWER_Y - WALL_H / 2, t["position"][2] - sz * BACK_Z], None, t["scale"],
            t["components"]) for t in towers], tag="Boundaries")


def field():
    walls = [obj(name + "Wall", [sx * (HALF_W + WALL_T / 2), WALL_H / 2, 0], None, None, {
        "BoxCollider": {"size": [WALL_T, WALL_H, 2 * VIEW_HALF_L], "material": "bs_wall"}}, tag="Boundaries")
        for name, sx in (("Left", -1), ("Right", 1))]
    wave = obj("Wave", [0, 0.9, 0], components={
        "Animation": {"clips": ["bs_junk_intro", "bs_junk_outro"], "playAutomatically": False},
        "ParticleSystem": {"duration": 0.8, "looping": False, "playOnAwake": False,
                           "startLifetime": {"min": 0.6, "max": 1.1, "random": True},
                           "startSpeed": {"min": 3.0, "max": 5.5, "random": True},
                           "startSize": {"min": 0.25, "max": 0.55, "random": True},
                           "maxParticles": 160, "bursts": [{"time": 0, "count": 90}, {"time": 0.15, "count": 50}],
                           "rateOverTime": 0, "shape": "Sphere", "radius": 0.8, "colorOverLifetime": True,
                           "colorStart": [0.9, 0.97, 1, 0.95], "colorEnd": [0.55, 0.8, 1, 0], "materials": ["bs_spray"]},
        "AudioSource": {"clip": "bs_wave", "playOnAwake": False, "outputGroup": "Sound"},
    }, children=[obj("JunkNode0", [-2.3, -0.5, 1.2], None, [0, 0, 0]), obj("JunkNode1", [2.3, -0.5, -1.2], None, [0, 0, 0])])
    return obj("Field", [0, 0, 0], None, None, {
        "MeshFilter": {"mesh": "bs_field"}, "MeshRenderer": {"material": "bs_field"},
        # The finger rays' floor under the whole view, its top at the ground.
        "BoxCollider": {"center": [0, -0.25, 0], "size": [2 * VIEW_HALF_W, 0.5, 2 * VIEW_HALF_L]},
        "Animation": {"clip": "bs_field_idle", "clips": ["bs_field_idle", "bs_field_wave"], "playAutomatically": False},
        "AudioSource": {"clip": "bs_ambience", "loop": True, "playOnAwake": False, "volume": 0, "outputGroup": "Music"},
    }, walls + [wave], tag="Boundaries")


SPAWN_POINTS = [(-2.0, 0.0), (0.0, 0.0), (2.0, 0.0)]


def play():
    spawner = {
        "ballInfo": [
            {"name": "Balloon", "template": "@BS_Balloon", "chance": 6},
            {"name": "Resource", "template": "@BS_Shovel", "chance": 2, "maxBalls": 2},
            {"name": "LargeBalloon", "template": "@BS_BigBalloon", "chance": 1, "maxBalls": 1},
        ],
        "ballSpawnPoint": [ref("Play", "Spawn%d" % i) for i in range(len(SPAWN_POINTS))],
        "maxBalls": 8,
        "initialBallAppearTime": 0.8,
        "finalBallAppearTime": 1.8,
        "initialToFinalTime": 25,
    }
    # Fingers and spawner are shown and hidden together, so they share their object.
    return obj("Play", components={"FingerManager": {"mainCamera": ref("Camera")}, "BallSpawner": spawner}, children=[
        obj("Spawn%d" % i, [x, PIECE_Y, z]) for i, (x, z) in enumerate(SPAWN_POINTS)])


def tutorial():
    # The dummies carry the finger ring the tutorial shows; a piece on a dummy takes its height,
    # just above the pieces' own.
    kids = [flat(name, 0, PIECE_Y + 0.1, 0, 1.25, 1.25, "bs_touch")
            for name in ("BalloonDummy", "ShowelDummy", "BigBalloonDummy")]
    for n in range(1, 5):
        label = path("Tutorial", "Label%d" % n)
        kids.append(obj("Label%d" % n, [40, LABEL_Y, LABEL_Z[n - 1]], None, [LABEL_W, 1, LABEL_H], {
            "MeshFilter": {"mesh": "bs_corner"}, "MeshRenderer": {"material": "bs_band"},
            "LabelViewSkinned": {"topLeftNode": scenegen.ref(label), "bottomRightNode": scenegen.ref(label + "/BottomRight"),
                                 "skin": "bs_tutorial"}}, [obj("BottomRight", [1, 0, -1])]))
    return obj("Tutorial", active=False, components={
        "Animation": {"clip": "bs_tutorial", "clips": ["bs_tutorial"], "playAutomatically": False}}, children=kids)


def quit_button():
    return flat("QuitButton", -(HALF_W + WALL_T + 0.35), 1.4, 0, 0.8, 0.8, "bs_quit", extra={
        # A trigger: pieces sliding along the wall pass under it without popping on it.
        "BoxCollider": {"size": [1, 0.4, 1], "isTrigger": True},
        "Animation": {"clip": "bs_quit_hold", "clips": ["bs_quit_hold"], "playAutomatically": False},
        "AudioSource": {"clip": "bs_quit_hold", "playOnAwake": False, "outputGroup": "Sound"}}, sy=0.8)


def view_root():
    view = {
        "mainCamera": ref("Camera"),
        "transitionEffectColor": [0.35, 0.65, 0.95, 1],
        "appQuitButton": ref("QuitButton"),
        "appQuitButtonRenderer": ref("QuitButton", component="MeshRenderer"),
        "appQuitAudioSource": ref("QuitButton", component="AudioSource"),
        "background": ref("Field"),
        "ballSpawner": ref("Play", component="BallSpawner"),
        "fingerManager": ref("Play", component="FingerManager"),
        "backgroundSoundSource": ref("Field", component="AudioSource"),
        "waveSoundSource": ref("Field", "Wave", component="AudioSource"),
        "redTower": [ref("CastleRed", "Tower%d" % i, component="BS_CastleTower") for i in range(5)],
        "blueTower": [ref("CastleBlue", "Tower%d" % i, component="BS_CastleTower") for i in range(5)],
        "castleRed": ref("CastleRed"),
        "castleBlue": ref("CastleBlue"),
        "junkRoot": ref("Field", "Wave"),
        "junkNodes": [ref("Field", "Wave", "JunkNode%d" % i) for i in range(2)],
        "junks": ["@BS_Junk"],
        "waveParticles": [ref("Field", "Wave", component="ParticleSystem")],
        # Goalbrawl's cup, the one every duel's end screen shows.
        "endGameCupMaterial": "gb_cup",
        "gameTutorialView": ref(component="BalloonsiegeTutorialView"),
        "gameInGameView": ref(component="GameInGameBaseView"),
    }
    tutorial_view = {
        "tutorial": ref("Tutorial"),
        "balloonTemplate": "@BS_Balloon",
        "showelTemplate": "@BS_Shovel",
        "bigBalloonTemplate": "@BS_BigBalloon",
        "balloonDummy": ref("Tutorial", "BalloonDummy"),
        "showelDummy": ref("Tutorial", "ShowelDummy"),
        "bigBalloonDummy": ref("Tutorial", "BigBalloonDummy"),
    }
    for n in range(1, 5):
        tutorial_view["tutorialPart%dLabel" % n] = ref("Tutorial", "Label%d" % n, component="LabelViewSkinned")
    return obj(ROOT, ORIGIN, components={"BalloonsiegeView": view, "BalloonsiegeTutorialView": tutorial_view,
                                         "GameInGameBaseView": {}}, children=[
        obj("Camera", [0, 30, 0], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": BACKGROUND, "cullingMask": 1 << LAYER}}),
        play(),
        field(),
        castle("Red"),
        castle("Blue"),
        quit_button(),
        tutorial(),
    ])


def piece_body(mass, drag):
    return {"mass": mass, "drag": drag, "angularDrag": 1.5, "useGravity": False, "constraints": "FreezePositionY_Rotation"}


def templates():
    balloon = obj("BS_Balloon", [0, PIECE_Y, 0], tag="BS_Balloon", components={
        "BS_Balloon": {"meshTemplate": "@BS_BalloonModel", "explosionTemplate": "@BS_BalloonPop",
                       "itemAppearTemplate": "@BS_ItemAppear", "colors": BALLOON_COLORS},
        "Rigidbody": piece_body(0.75, 0.3)})
    # The picture is drawn a little larger than the hit circle; its knot and string hang below.
    d = 2 * BALLOON_R
    # The balloon's circle sits 0.15 of the picture above its middle: the model is lowered so
    # that the circle, and the hit circle on it, are centred on the piece.
    balloon_model = obj("BS_BalloonModel", [0, 0, -0.14], None, [d * 1.25, d * 1.25, d * 1.25 * 1.25], {
        "MeshFilter": {"mesh": "bs_flat"}, "MeshRenderer": {"material": "bs_balloon"},
        "SphereCollider": {"center": [0, 0, 0.15], "radius": round(BALLOON_R / (d * 1.25 * 1.25), 4),
                           "material": "bs_piece"}}, tag="Balloon")
    shovel = obj("BS_Shovel", [0, PIECE_Y, 0], tag="BS_Shovel", components={
        "BS_Resource": {"meshTemplate": "@BS_ShovelModel", "itemAppearTemplate": "@BS_ItemAppear"},
        "Rigidbody": piece_body(0.8, 0.35)})
    shovel_model = obj("BS_ShovelModel", [0, 0, 0], None, [0.48, 0.6, 0.96], {
        "MeshFilter": {"mesh": "bs_flat"}, "MeshRenderer": {"material": "bs_shovel"},
        "BoxCollider": {"size": [0.9, 0.5, 0.9], "material": "bs_piece"}}, tag="Resource")
    big = obj("BS_BigBalloon", [0, PIECE_Y, 0], tag="BS_BigBalloon", components={
        "BS_LargeBalloon": {"meshTemplate": "@BS_BigBalloonModel", "explosionTemplate": "@BS_BigBlast",
                            "itemAppearTemplate": "@BS_ItemAppear", "timerSoundSource": "@BS_BigBalloon:AudioSource"},
        "Rigidbody": piece_body(1.2, 0.4),
        "AudioSource": {"clip": "bs_timer", "loop": True, "playOnAwake": True, "volume": 1, "outputGroup": "Sound"}})
    # The model: the timer ring (the one gradient) with the hit circle and the fuse clip, the
    # balloon below it and the glow below that.
    g = 2 * BIG_R
    big_model = obj("BS_BigBalloonModel", [0, 0, 0], None, [g * 1.35, g * 1.35, g * 1.35], {
        "MeshFilter": {"mesh": "bs_flat"}, "MeshRenderer": {"material": "bs_fuse_ring"},
        "SphereCollider": {"radius": 0.5 / 1.35, "material": "bs_piece"},
        "Animation": {"clip": "bs_fuse", "clips": ["bs_fuse"], "playAutomatically": True}}, children=[
        obj("BigBaloon", [0, -0.02, 0], None, [0.8, 1, 0.8], scenegen.mesh_components("bs_flat", "bs_bigballoon"),
            [obj("BombGlow", [0, -0.02, 0], None, [1.7, 1, 1.7], scenegen.mesh_components("bs_flat", "bs_glow"))])],
        tag="LargeBalloon")
    pop = obj("BS_BalloonPop", [0, PIECE_Y + 0.1, 0], tag="BS_ItemSplash", components={
        "BS_BalloonExplosion": {},
        "ParticleSystem": {"duration": 0.3, "looping": False, "playOnAwake": True,
                           "startLifetime": {"min": 0.25, "max": 0.55, "random": True},
                           "startSpeed": {"min": 2.0, "max": 4.5, "random": True},
                           "startSize": {"min": 0.1, "max": 0.24, "random": True},
                           "startColor": {"min": [1, 0.85, 0.3, 1], "max": [1, 0.5, 0.8, 1], "random": True},
                           "maxParticles": 40, "bursts": [{"time": 0, "count": 26}], "rateOverTime": 0,
                           "shape": "Sphere", "radius": 0.2, "colorOverLifetime": True,
                           "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "materials": ["bs_sparkle"]},
        "AudioSource": {"clip": "bs_pop", "playOnAwake": True, "outputGroup": "Sound"}})
    # The blast: a burst of fire whose trigger knocks down every tower it reaches and pops every
    # balloon, for as long as its particles live. The kinematic body lets it meet the towers.
    blast = obj("BS_BigBlast", [0, PIECE_Y, 0], tag="LargeBalloonExplosion", components={
        "BS_BalloonExplosion": {},
        "ParticleSystem": {"duration": 0.4, "looping": False, "playOnAwake": True,
                           "startLifetime": {"min": 0.35, "max": 0.8, "random": True},
                           "startSpeed": {"min": 2.5, "max": 6.0, "random": True},
                           "startSize": {"min": 0.35, "max": 0.8, "random": True},
                           "startColor": {"min": [1, 0.85, 0.35, 1], "max": [1, 0.35, 0.1, 1], "random": True},
                           "maxParticles": 90, "bursts": [{"time": 0, "count": 60}], "rateOverTime": 0,
                           "shape": "Sphere", "radius": 0.4, "colorOverLifetime": True,
                           "colorStart": [1, 1, 1, 1], "colorEnd": [0.4, 0.35, 0.3, 0], "materials": ["bs_fire"]},
        "SphereCollider": {"radius": 1.7, "isTrigger": True},
        "Rigidbody": {"isKinematic": True, "useGravity": False},
        "AudioSource": {"clip": "bs_blast", "playOnAwake": True, "outputGroup": "Sound"}})
    appear = obj("BS_ItemAppear", [0, PIECE_Y - 0.1, 0], tag="BS_ItemSplash", components={
        "BS_ItemSplash": {},
        "ParticleSystem": {"duration": 0.2, "looping": False, "playOnAwake": True,
                           "startLifetime": {"min": 0.3, "max": 0.5, "random": True},
                           "startSpeed": {"min": 1.2, "max": 2.2, "random": True},
                           "startSize": {"min": 0.12, "max": 0.22, "random": True},
                           "maxParticles": 30, "bursts": [{"time": 0, "count": 16}], "rateOverTime": 0,
                           "shape": "Sphere", "radius": 0.3, "colorOverLifetime": True,
                           "colorStart": [1, 1, 0.85, 0.9], "colorEnd": [1, 1, 1, 0], "materials": ["bs_sparkle"]},
        "AudioSource": {"clip": "bs_appear", "playOnAwake": True, "outputGroup": "Sound"}})
    junk = flat("BS_Junk", 0, 0, 0, 1.1, 1.1, "bs_junk")
    return [balloon, balloon_model, shovel, shovel_model, big, big_model, pop, blast, appear, junk]


# ------------------------------------------------------------------ checks


def checks():
    towers = [path("Castle" + s, "Tower%d" % i) for s in ("Red", "Blue") for i in range(5)]
    return {
        "scene": "Main",
        "paths": [ROOT, path("Camera"), path("Play"), path("Field"), path("Field", "Wave"), path("CastleRed"),
                  path("CastleBlue"), path("QuitButton"), path("Tutorial"), "BS_Balloon", "BS_BalloonModel",
                  "BS_Shovel", "BS_ShovelModel", "BS_BigBalloon", "BS_BigBalloonModel",
                  "BS_BigBalloonModel/BigBaloon/BombGlow", "BS_BalloonPop", "BS_BigBlast", "BS_ItemAppear", "BS_Junk",
                  "MainController"] + towers,
        "tags": ["Balloon", "LargeBalloon", "Resource", "Boundaries", "LargeBalloonExplosion", "BS_ItemSplash",
                 "MainController"],
        "states": dict([(path("Field") + ":Animation", ["idle", "wave"]),
                        (path("Field", "Wave") + ":Animation", ["intro", "outro"]),
                        (path("Tutorial") + ":Animation", ["tutorial"]),
                        (path("QuitButton") + ":Animation", ["hold"])] +
                       [(t + ":Animator", ["healthy"]) for t in towers]),
        "assets": {"Material": ["gb_cup"], "GUISkin": ["bs_tutorial"]},
    }


SKIN = {"label": {"font": "DejaVuSans-Bold", "fontSize": 12, "fontStyle": "Bold", "textColor": "#ffffff",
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
    out.json("animators/bs_tower.json", TOWER_ANIMATOR)
    out.json("skins/bs_tutorial.json", SKIN)
    out.json("checks/balloonsiege.json", checks())
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/balloonsiege.json", scene, header="""
Balloonsiege: the walled field between the two castles seen from above, their towers, the finger
slots and the piece spawner, the wave and its decorations, the tutorial's dummies and labels, and
the piece and effect templates.
Written by games/balloonsiege/scene/make_balloonsiege_scene.py: change the measures there, not here.""")


if __name__ == "__main__":
    main()
