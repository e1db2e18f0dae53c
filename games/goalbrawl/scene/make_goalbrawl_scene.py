#!/usr/bin/env python3
"""Sections ("# ---... name"): measures, textures, materials, objects, clips, then main().

Writes Goalbrawl's scene data: the stadium seen from above (assets/scenes/main/goalbrawl.json),
its materials (assets/materials/gb_*.json), texture recipes (assets/textures/gb_*.json) and the
clips whose keys are laid out from the same numbers (assets/clips/gb_*.json).

The layout is kept here, in one place, because the table, rails, gates, lamps, crowd, tutorial
paths and label anchors all hang off the same few measures. Run it after changing a measure:
python3 games/goalbrawl/scene/make_goalbrawl_scene.py (tools/scenegen/regenerate_all.sh runs
every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
player 1 (red) defends the bottom gate, player 2 (blue) the top gate. Everything sits on the
layer "Goalbrawl" (1) under the root "Goalbrawl", placed away from the other views at x = 100.
"""

import functools
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Goalbrawl")  # 1, from the layer registry (assets/scenes/main/layers.json)
ORIGIN = [100, 0, 0]

# --- measures (world units)
PITCH_HALF_W = 3.4      # playing field, x
PITCH_HALF_L = 6.6      # playing field, z
RAIL = 0.3              # rail thickness
RAIL_H = 0.6
MOUTH_HALF = 1.35       # half width of each gate's mouth
GOAL_DEPTH = 0.8        # how far the goal box reaches behind the end line
BALL_R = 0.36
BALL_Y = 0.4            # balls slide at this height (frozen), never touching the floor
LAMP_Z = 8.05
LAMP_STEP = 0.85
LAMP_SIZE = 0.62
ORTHO = 8.85

RED = [245 / 255, 63 / 255, 23 / 255, 1]
BLUE = [55 / 255, 113 / 255, 150 / 255, 1]
RED_LIT = "#ff5a2a"
BLUE_LIT = "#49aaff"
# The side colours of the table itself: the blue of the cups is too dark to read as "blue" on a
# dark stadium, so the gate and the areas take a brighter one.
RED_SIDE = "#f5431a"
BLUE_SIDE = "#2f8ae0"
BACKGROUND = "#13202b"

FAN_SHIRTS = ["#f2c14e", "#f78154", "#4d9de0", "#e15554", "#9b7fd1", "#3bb273", "#ffffff", "#ff8fb1"]


# ------------------------------------------------------------------ textures

TEXTURES = {}


def pitch_texture():
    ppu = 50  # pixels per world unit
    w, h = int(PITCH_HALF_W * 2 * ppu), int(PITCH_HALF_L * 2 * ppu)
    shapes = [{"type": "rect", "rect": [0, 0, w, h], "color": "#2f8f46"}]
    bands = 12
    for i in range(bands):
        if i % 2:
            shapes.append({"type": "rect", "rect": [0, i * h / bands, w, h / bands], "color": "#2a8240"})
    line = [1, 1, 1, 0.8]
    box_w, box_d = 220, 120
    bx = (w - box_w) / 2
    # side tints of the two penalty areas: whose end is whose at a glance; dark enough for the
    # white player names on them to read
    shapes.append({"type": "rect", "rect": [bx, 0, box_w, box_d], "color": "#22619f"})
    shapes.append({"type": "rect", "rect": [bx, h - box_d, box_w, box_d], "color": "#ad391d"})
    # border, centre line, circle and spot
    shapes += [
        {"type": "line", "from": [6, 6], "to": [w - 6, 6], "width": 5, "color": line},
        {"type": "line", "from": [6, h - 6], "to": [w - 6, h - 6], "width": 5, "color": line},
        {"type": "line", "from": [6, 6], "to": [6, h - 6], "width": 5, "color": line},
        {"type": "line", "from": [w - 6, 6], "to": [w - 6, h - 6], "width": 5, "color": line},
        {"type": "line", "from": [6, h / 2], "to": [w - 6, h / 2], "width": 5, "color": line},
        {"type": "ring", "center": [w / 2, h / 2], "radius": 64, "width": 5, "color": line},
        {"type": "circle", "center": [w / 2, h / 2], "radius": 7, "color": line},
    ]
    for y0, y1 in ((6, box_d), (h - 6, h - box_d)):
        shapes += [
            {"type": "line", "from": [bx, y0], "to": [bx, y1], "width": 5, "color": line},
            {"type": "line", "from": [bx + box_w, y0], "to": [bx + box_w, y1], "width": 5, "color": line},
            {"type": "line", "from": [bx, y1], "to": [bx + box_w, y1], "width": 5, "color": line},
        ]
    # the arcs of the penalty areas
    shapes.append({"type": "ring", "center": [w / 2, box_d], "radius": 42, "width": 5, "from": 20, "to": 160,
                   "color": line})
    shapes.append({"type": "ring", "center": [w / 2, h - box_d], "radius": 42, "width": 5, "from": 200, "to": 340,
                   "color": line})
    TEXTURES["gb_pitch"] = {"size": [w, h], "wrap": "clamp", "shapes": shapes}


def ball_texture():
    c = 64
    shapes = [
        {"type": "circle", "center": [c, c], "radius": 62, "color": "#1c1f24"},
        {"type": "circle", "center": [c, c], "radius": 58, "color": "#f7f7f2"},
    ]
    pent = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        pent.append([round(c + 17 * math.cos(a), 2), round(c + 17 * math.sin(a), 2)])
    shapes.append({"type": "polygon", "points": pent, "color": "#24272d"})
    for i in range(5):
        a = math.radians(-90 + 36 + i * 72)
        cx, cy = c + 47 * math.cos(a), c + 47 * math.sin(a)
        pts = []
        for k in range(5):
            b = a + math.radians(180 + (k - 2) * 50)
            pts.append([round(cx + 13 * math.cos(b), 2), round(cy + 13 * math.sin(b), 2)])
        shapes.append({"type": "polygon", "points": pts, "color": "#24272d"})
        # seams from the centre patch to the outer patches
        shapes.append({"type": "line", "from": [round(c + 17 * math.cos(a), 2), round(c + 17 * math.sin(a), 2)],
                       "to": [round(c + 36 * math.cos(a), 2), round(c + 36 * math.sin(a), 2)], "width": 2.5,
                       "color": "#9aa0a6"})
    shapes.append({"type": "circle", "center": [c - 20, c - 22], "radius": 14, "color": [1, 1, 1, 0.55]})
    TEXTURES["gb_ball"] = {"size": [128, 128], "wrap": "clamp", "shapes": shapes}


def lamp_textures():
    c = 64
    TEXTURES["gb_lamp_blank"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [c, c], "radius": 54, "color": "#0b1015"},
        {"type": "circle", "center": [c, c], "radius": 46, "color": "#2c3844"},
        {"type": "circle", "center": [c, c], "radius": 30, "color": "#344250"},
        {"type": "circle", "center": [c - 14, c - 16], "radius": 9, "color": [1, 1, 1, 0.18]},
    ]}
    for name, lit, core in (("gb_lamp_red", RED_LIT, "#ffd2bd"), ("gb_lamp_blue", BLUE_LIT, "#d6efff")):
        TEXTURES[name] = {"size": [128, 128], "wrap": "clamp", "shapes": [
            {"type": "circle", "center": [c, c], "radius": 63, "color": lit + "55"},
            {"type": "circle", "center": [c, c], "radius": 54, "color": "#0b1015"},
            {"type": "circle", "center": [c, c], "radius": 47, "color": lit},
            {"type": "circle", "center": [c, c], "radius": 28, "color": core},
            {"type": "circle", "center": [c - 14, c - 16], "radius": 9, "color": [1, 1, 1, 0.6]},
        ]}


def misc_textures():
    TEXTURES["gb_net"] = {"size": [128, 48], "wrap": "repeat", "shapes": [
        {"type": "rect", "rect": [0, 0, 128, 48], "color": [1, 1, 1, 0.22]}] + [
        {"type": "line", "from": [x, 0], "to": [x, 48], "width": 2.5, "color": [1, 1, 1, 0.9]} for x in range(0, 129, 12)] + [
        {"type": "line", "from": [0, y], "to": [128, y], "width": 2.5, "color": [1, 1, 1, 0.9]} for y in range(0, 49, 12)]}
    for n in (1, 2):
        TEXTURES["gb_player_%d" % n] = {"size": [256, 64], "wrap": "clamp", "shapes": [
            {"type": "text", "text": "PLAYER %d" % n, "center": [128, 32], "height": 30, "bold": True,
             "color": [1, 1, 1, 1]}]}
    TEXTURES["gb_bar"] = {"size": [256, 64], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [2, 2, 252, 60], "radius": 28, "color": [1, 1, 1, 1]}]}
    TEXTURES["gb_ring"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "ring", "center": [64, 64], "radius": 54, "width": 9, "color": [1, 1, 1, 1]}]}
    TEXTURES["gb_touch"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 60, "color": [1, 1, 1, 0.18]},
        {"type": "ring", "center": [64, 64], "radius": 57, "width": 6, "color": [1, 1, 1, 0.95]}]}
    # The hold-to-quit button: a dark face in a white ring; the fill grows over the face, inside
    # the ring, and the cross stays on top of both.
    TEXTURES["gb_quit"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 61, "color": [0.05, 0.08, 0.1, 0.85]},
        {"type": "ring", "center": [64, 64], "radius": 55, "width": 6, "color": [1, 1, 1, 1]}]}
    TEXTURES["gb_quit_icon"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "line", "from": [44, 44], "to": [84, 84], "width": 11, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [84, 44], "to": [44, 84], "width": 11, "color": [1, 1, 1, 1]}]}
    TEXTURES["gb_quit_fill"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 52, "color": [1, 1, 1, 1]}]}
    # The trophy of the end screens: a gold cup with two handles on a stepped foot.
    gold, shade, light = "#f6c343", "#d8901c", "#fff3b8"
    TEXTURES["gb_cup"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "ring", "center": [30, 42], "radius": 15, "width": 7, "from": 90, "to": 270, "color": shade},
        {"type": "ring", "center": [98, 42], "radius": 15, "width": 7, "from": 270, "to": 450, "color": shade},
        {"type": "polygon", "points": [[30, 20], [98, 20], [90, 60], [38, 60]], "color": gold},
        {"type": "circle", "center": [64, 58], "radius": 26, "color": gold},
        {"type": "polygon", "points": [[74, 24], [94, 24], [86, 58], [72, 76]], "color": shade},
        {"type": "polygon", "points": [[40, 26], [50, 26], [46, 58], [40, 56]], "color": light},
        {"type": "rect", "rect": [26, 14, 76, 10], "radius": 4, "color": shade},
        {"type": "rect", "rect": [57, 80, 14, 18], "color": shade},
        {"type": "rect", "rect": [42, 96, 44, 10], "radius": 3, "color": gold},
        {"type": "rect", "rect": [34, 106, 60, 14], "radius": 4, "color": shade},
        {"type": "circle", "center": [64, 46], "radius": 9, "color": light}]}
    TEXTURES["gb_band"] = {"size": [256, 64], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [0, 4, 256, 56], "radius": 20, "color": [0.03, 0.06, 0.09, 0.78]}]}
    for i, shirt in enumerate(FAN_SHIRTS):
        TEXTURES["gb_fan_%d" % i] = {"size": [64, 64], "wrap": "clamp", "shapes": [
            {"type": "rect", "rect": [6, 20, 52, 28], "radius": 13, "color": shirt},
            {"type": "circle", "center": [32, 34], "radius": 12, "color": "#e9c29b"},
            {"type": "ring", "center": [32, 34], "radius": 10, "width": 5, "from": 180, "to": 360,
             "color": ["#3b2616", "#1b1b1b", "#8a5a2b", "#d9b36a"][i % 4]}]}


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, queue=None, scale=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, queue=queue)
    return name


def materials():
    mat("gb_ground", "Unlit/Color", BACKGROUND)
    mat("gb_pitch", "Unlit/Texture", [1, 1, 1, 1], "gb_pitch")
    mat("gb_rail", "Unlit/Color", "#e8eef2")
    mat("gb_rail_edge", "Unlit/Color", "#9fb0bd")
    mat("gb_shadow", "Transparent/Unlit", [0, 0, 0, 0.3], "SoftDot")
    mat("gb_goal_floor", "Unlit/Color", "#0c1217")
    mat("gb_net_red", "Transparent/Unlit", RED_SIDE, "gb_net", scale=[2, 1])
    mat("gb_net_blue", "Transparent/Unlit", BLUE_SIDE, "gb_net", scale=[2, 1])
    mat("gb_post_red", "Unlit/Color", RED_SIDE)
    mat("gb_post_blue", "Unlit/Color", BLUE_SIDE)
    mat("gb_player_1", "Transparent/Unlit", [1, 1, 1, 1], "gb_player_1")
    mat("gb_player_2", "Transparent/Unlit", [1, 1, 1, 1], "gb_player_2")
    mat("gb_frame_red", "Transparent/Unlit", [0.42, 0.12, 0.05, 1], "gb_bar")
    mat("gb_frame_blue", "Transparent/Unlit", [0.09, 0.25, 0.42, 1], "gb_bar")
    mat("gb_lamp", "Transparent/Unlit", [1, 1, 1, 1], "gb_lamp_blank")
    mat("gb_stand_0", "Unlit/Color", "#1c2a37")
    mat("gb_stand_1", "Unlit/Color", "#223446")
    mat("gb_stand_2", "Unlit/Color", "#293f55")
    mat("gb_floodlight", "Additive", [1, 0.93, 0.75, 1], "SoftDot")
    mat("gb_ball", "Transparent/Unlit", [1, 1, 1, 1], "gb_ball")
    mat("gb_ring", "Transparent/Unlit", [1, 1, 1, 1], "gb_ring")
    mat("gb_spark", "Particles", [1, 0.85, 0.4, 1], "SoftDot")
    mat("gb_touch", "Transparent/Unlit", [1, 1, 1, 1], "gb_touch")
    mat("gb_quit", "Transparent/Unlit", [1, 1, 1, 0.5], "gb_quit")
    mat("gb_quit_fill", "Transparent/Unlit", [0.96, 0.3, 0.2, 1], "gb_quit_fill")
    mat("gb_quit_icon", "Transparent/Unlit", [1, 1, 1, 1], "gb_quit_icon")
    mat("gb_band", "Transparent/Unlit", [1, 1, 1, 1], "gb_band")
    mat("gb_cup", "Transparent/Unlit", [1, 1, 1, 1], "gb_cup")
    for i in range(len(FAN_SHIRTS)):
        mat("gb_fan_%d" % i, "Transparent/Unlit", [1, 1, 1, 1], "gb_fan_%d" % i)


# ------------------------------------------------------------------ objects


# Positions, angles and scales are rounded to 4 places: the measures are computed and the
# scene file should not carry float noise.
obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def flat(name, x, y, z, w, l, material, rot_y=0, extra=None, children=None, active=None):
    """A quad lying on the table, facing the camera above (w along x, l along z)."""
    comps = scenegen.mesh_components("Quad", material, extra)
    return obj(name, [x, y, z], [90, rot_y, 0], [w, l, 1], comps, children, active=active)


def box(name, x, y, z, sx, sy, sz, material, collider=True, extra=None, physic="gb_rail"):
    comps = scenegen.mesh_components("Cube", material)
    if collider:
        comps["BoxCollider"] = {"material": physic}
    if extra:
        comps.update(extra)
    return obj(name, [x, y, z], None, [sx, sy, sz], comps)


def rails():
    kids = []
    side_len = 2 * (PITCH_HALF_L + RAIL)
    x = PITCH_HALF_W + RAIL / 2
    for name, sx in (("Left", -1), ("Right", 1)):
        kids.append(box(name + "Rail", sx * x, RAIL_H / 2, 0, RAIL, RAIL_H, side_len, "gb_rail"))
    seg = PITCH_HALF_W + RAIL - MOUTH_HALF
    cx = MOUTH_HALF + seg / 2
    z = PITCH_HALF_L + RAIL / 2
    for end, sz in (("Bottom", -1), ("Top", 1)):
        for side, sx in (("Left", -1), ("Right", 1)):
            kids.append(box(end + side + "Rail", sx * cx, RAIL_H / 2, sz * z, seg, RAIL_H, RAIL, "gb_rail"))
    # inner edges: a darker strip on the pitch side of each rail gives the rails some depth
    kids.append(flat("LeftEdge", -(PITCH_HALF_W + 0.03), 0.02, 0, 0.06, 2 * PITCH_HALF_L, "gb_rail_edge"))
    kids.append(flat("RightEdge", PITCH_HALF_W + 0.03, 0.02, 0, 0.06, 2 * PITCH_HALF_L, "gb_rail_edge"))
    return obj("Rails", children=kids)


def gate(side):
    sz = -1 if side == "Red" else 1
    colour = side.lower()
    z_line = PITCH_HALF_L + RAIL       # the back face of the end rail
    zc = sz * (z_line + GOAL_DEPTH / 2)
    post_x = MOUTH_HALF + 0.15
    post_len = GOAL_DEPTH + RAIL + 0.1
    post_z = sz * (PITCH_HALF_L + post_len / 2)
    gate_component = "GB_RedSoccerGate" if side == "Red" else "GB_BlueSoccerGate"
    kids = [
        flat("Floor", 0, 0.01, zc, 2 * MOUTH_HALF + 0.3, GOAL_DEPTH + 0.2, "gb_goal_floor"),
        box("LeftPost", -post_x, RAIL_H / 2, post_z, 0.3, RAIL_H, post_len, "gb_post_" + colour),
        box("RightPost", post_x, RAIL_H / 2, post_z, 0.3, RAIL_H, post_len, "gb_post_" + colour),
        box("BackPost", 0, RAIL_H / 2, sz * (z_line + GOAL_DEPTH + 0.12), 2 * post_x + 0.3, RAIL_H, 0.24,
            "gb_post_" + colour, physic="gb_rail"),
        # The scoring body: fills the goal box from the end line back, so a ball that crosses
        # the line between the posts is a goal.
        obj("Goal", [0, RAIL_H / 2, zc], None, [2 * MOUTH_HALF + 0.2, RAIL_H, GOAL_DEPTH],
            {"BoxCollider": {}, gate_component: {}}),
        flat("Net", 0, RAIL_H + 0.04, zc, 2 * MOUTH_HALF + 0.3, GOAL_DEPTH + 0.2, "gb_net_" + colour,
             rot_y=0 if side == "Red" else 180),
    ]
    return obj(side + "Gate", children=kids)


def lamps(side):
    sz = -1 if side == "Red" else 1
    colour = side.lower()
    kids = [flat("Frame", 0, 0.02, sz * LAMP_Z, 9 * LAMP_STEP + 0.35, LAMP_SIZE + 0.3, "gb_frame_" + colour)]
    # Lamp 0 sits at each player's left hand: the top player faces down the table.
    for i in range(9):
        x = (i - 4) * LAMP_STEP * (1 if side == "Red" else -1)
        kids.append(flat("Lamp%d" % i, x, 0.05, sz * LAMP_Z, LAMP_SIZE, LAMP_SIZE, "gb_lamp"))
    return obj(side + "Lamps", children=kids)


def stands():
    kids = []
    inner = PITCH_HALF_W + RAIL
    widths = [0.45, 0.45, 0.6]
    for side, sx in (("Left", -1), ("Right", 1)):
        x0 = inner
        for t, w in enumerate(widths):
            kids.append(flat("%sTier%d" % (side, t), sx * (x0 + w / 2), -0.05 + 0.01 * t, 0, w, 17.4,
                             "gb_stand_%d" % t))
            x0 += w
    return obj("Stands", children=kids)


def crowd():
    rng = random.Random(7)
    rows = []
    inner = PITCH_HALF_W + RAIL
    for side, sx in (("Left", -1), ("Right", 1)):
        for row, off in enumerate((0.24, 0.68, 1.12)):
            fans = []
            z = -7.9
            i = 0
            while z <= 7.9:
                # leave the middle of the left stand free for the hold-to-quit button
                if not (side == "Left" and abs(z) < 0.75):
                    jitter = rng.uniform(-0.04, 0.04)
                    fans.append(flat("Fan%d" % i, jitter, 0.0, z + rng.uniform(-0.03, 0.03), 0.42, 0.42,
                                     "gb_fan_%d" % rng.randrange(len(FAN_SHIRTS)),
                                     rot_y=(90 if sx < 0 else -90) + rng.uniform(-25, 25)))
                    i += 1
                z += 0.44
            rows.append(obj("%sRow%d" % (side, row), [sx * (inner + off), 0.02, 0], children=fans))
    return obj("Crowd", [0, 0, 0], components={
        "Animation": {"clip": "gb_crowd", "clips": ["gb_crowd"], "playAutomatically": True}}, children=rows)


SPAWN_POINTS = [(0, 0), (-2.0, 1.5), (2.0, 1.5), (-2.0, -1.5), (2.0, -1.5), (0, 2.6), (0, -2.6)]


def stadium():
    kids = [
        flat("Ground", 0, -0.2, 0, 14, 20, "gb_ground"),
        flat("Pitch", 0, 0, 0, 2 * PITCH_HALF_W, 2 * PITCH_HALF_L, "gb_pitch"),
        # Each player's name in their own penalty area, turned to face them.
        flat("Player1", 0, 0.01, -(PITCH_HALF_L - 1.2), 3.2, 0.8, "gb_player_1"),
        flat("Player2", 0, 0.01, PITCH_HALF_L - 1.2, 3.2, 0.8, "gb_player_2", rot_y=180),
        # The finger rays' floor: wide enough that a finger dragging off the table still hits it.
        obj("Floor", [0, -0.25, 0], None, [12, 0.5, 19], {"BoxCollider": {}}),
        rails(),
        gate("Red"),
        gate("Blue"),
        lamps("Red"),
        lamps("Blue"),
        stands(),
        obj("Floodlights", children=[
            flat("Light%d" % i, x, 0.9, z, 6, 6, "gb_floodlight")
            for i, (x, z) in enumerate(((-4.6, -8.2), (4.6, -8.2), (-4.6, 8.2), (4.6, 8.2)))]),
        obj("SpawnPoints", children=[obj("Point%d" % i, [x, BALL_Y, z]) for i, (x, z) in enumerate(SPAWN_POINTS)]),
    ]
    return obj("Stadium", components={
        "Animation": {"clips": ["gb_stadium_intro", "gb_stadium_outro"], "playAutomatically": False}}, children=kids)


# Tutorial timing, in frames of 30 a second (the tutorial reads its clip time x 30).
TUT_END = 360
LABELS = [(0, 110), (110, 215), (215, 300), (300, TUT_END + 1)]


def tutorial():
    kids = []
    for n in (1, 2):
        kids.append(obj("Puck%dDummy" % n, [0, BALL_Y, 0], children=[
            flat("Touch", 0, 0.3, 0, 1.35, 1.35, "gb_touch", active=False)]))
    for n in range(1, 5):
        kids.append(obj("Label%d" % n, [40, 1.2, 2.2], components={"LabelViewSkinned": {
            "topLeftNode": "@Goalbrawl/Tutorial/Label%d/TopLeft" % n,
            "bottomRightNode": "@Goalbrawl/Tutorial/Label%d/BottomRight" % n, "skin": "gb_tutorial"}}, children=[
            obj("TopLeft", [-4.2, 0, 0.75]),
            obj("BottomRight", [4.2, 0, -0.75]),
            flat("Band", 0, 0, 0, 9.2, 1.8, "gb_band"),
        ]))
    return obj("Tutorial", active=False, components={
        "Animation": {"clip": "gb_tutorial", "clips": ["gb_tutorial"], "playAutomatically": False}}, children=kids)


def sounds():
    def src(name, clip, loop=False, volume=1.0, group="Sound"):
        return obj(name, components={"AudioSource": {"clip": clip, "loop": loop, "playOnAwake": False,
                                                      "volume": volume, "outputGroup": group}})
    return obj("Sounds", children=[
        src("Music", "gb_music", loop=True, volume=0, group="Music"),
        src("Cheer", "gb_cheer", volume=0.8),
        src("Goal", "gb_goal"),
        src("QuitHold", "gb_quit_hold"),
    ])


def quit_button():
    return obj("QuitButton", [-(PITCH_HALF_W + RAIL + 0.78), 0.8, 0], [90, 90, 0], [0.95, 0.95, 1],
               scenegen.mesh_components("Quad", "gb_quit", {
                   "BoxCollider": {"size": [1, 1, 0.2]},
                   "Animation": {"clip": "gb_quit_hold", "clips": ["gb_quit_hold"], "playAutomatically": False},
               }), children=[
                   # Nearer the camera than the face (local -z points up, towards it).
                   obj("Fill", [0, 0, -0.01], None, [0, 0, 1], scenegen.mesh_components("Quad", "gb_quit_fill")),
                   obj("Icon", [0, 0, -0.02], None, None, scenegen.mesh_components("Quad", "gb_quit_icon"))])


def view_root():
    red = ["@Goalbrawl/Stadium/RedLamps/Lamp%d:MeshRenderer" % i for i in range(9)]
    blue = ["@Goalbrawl/Stadium/BlueLamps/Lamp%d:MeshRenderer" % i for i in range(9)]
    view = {
        "mainCamera": "@Goalbrawl/Camera",
        "transitionEffectColor": [0.2, 0.62, 0.32, 1],
        "appQuitButton": "@Goalbrawl/QuitButton",
        "appQuitButtonRenderer": "@Goalbrawl/QuitButton:MeshRenderer",
        "appQuitAudioSource": "@Goalbrawl/Sounds/QuitHold",
        "stadium": "@Goalbrawl/Stadium",
        "crowd": "@Goalbrawl/Crowd",
        "ballSpawner": "@Goalbrawl/BallSpawner",
        "fingerManager": "@Goalbrawl/FingerManager",
        "backgroundSoundSource": "@Goalbrawl/Sounds/Music",
        "cheerSoundSource": "@Goalbrawl/Sounds/Cheer",
        "goalSoundSource": "@Goalbrawl/Sounds/Goal",
        "redLightTexture": "gb_lamp_red",
        "blueLightTexture": "gb_lamp_blue",
        "blankLightTexture": "gb_lamp_blank",
        "redlights": red,
        "bluelights": blue,
        "lampEffectTemplate": "@GB_LampEffect",
        "endGameCupMaterial": "gb_cup",
    }
    view.update(VIEW_SUBVIEWS)
    spawner = {
        "ballInfo": [{"name": "Ball", "template": "@GB_Ball", "chance": 1}],
        "ballSpawnPoint": ["@Goalbrawl/Stadium/SpawnPoints/Point%d" % i for i in range(len(SPAWN_POINTS))],
        "maxBalls": 8,
        "initialBallAppearTime": 0.6,
        "finalBallAppearTime": 2.2,
        "initialToFinalTime": 30,
    }
    return obj("Goalbrawl", ORIGIN, components={"GoalbrawlView": view, "GoalbrawlTutorialView": TUTORIAL_VIEW,
                                                "GameInGameBaseView": {}}, children=[
        obj("Camera", [0, 30, 0], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": BACKGROUND, "cullingMask": 1 << LAYER}}),
        obj("FingerManager", components={"FingerManager": {"mainCamera": "@Goalbrawl/Camera"}}),
        obj("BallSpawner", components={"BallSpawner": spawner}),
        sounds(),
        stadium(),
        crowd(),
        tutorial(),
        quit_button(),
    ])


# The sub-views sit beside the view on its root object; the labels on the tutorial's label nodes.
VIEW_SUBVIEWS = {
    "gameTutorialView": "@Goalbrawl:GoalbrawlTutorialView",
    "gameInGameView": "@Goalbrawl:GameInGameBaseView",
}
TUTORIAL_VIEW = {
    "tutorial": "@Goalbrawl/Tutorial",
    "tutorialPuckTemplate": "@GB_TutorialPuck",
    "tutorialPuck1Dummy": "@Goalbrawl/Tutorial/Puck1Dummy",
    "tutorialPuck2Dummy": "@Goalbrawl/Tutorial/Puck2Dummy",
}
for _n in range(1, 5):
    TUTORIAL_VIEW["tutorialPart%dLabel" % _n] = "@Goalbrawl/Tutorial/Label%d" % _n


def ball_look(name):
    return obj(name, [0, 0, 0], components=None, children=[
        flat("Shadow", 0.07, -0.33, -0.07, 0.95, 0.95, "gb_shadow"),
        flat("Ball", 0, 0, 0, 2 * BALL_R + 0.02, 2 * BALL_R + 0.02, "gb_ball"),
    ])


def templates():
    ball = obj("GB_Ball", [0, BALL_Y, 0], tag="GB_Ball", components={
        "GB_SoccerBall": {"meshTemplate": "@GB_BallLook", "itemAppearTemplate": "@GB_BallAppear",
                          "ballCollisionSoundSource": "@GB_Ball:AudioSource"},
        "AudioSource": {"clip": "gb_knock", "playOnAwake": False, "outputGroup": "Sound"},
    }, children=[obj("Body", tag="SoccerBall", components={
        "Rigidbody": {"mass": 0.8, "drag": 0.35, "angularDrag": 1.5, "useGravity": False,
                      "constraints": "FreezePositionY_Rotation"},
        "SphereCollider": {"radius": BALL_R, "material": "gb_ball"},
    })])
    appear = obj("GB_BallAppear", [0, 0, 0], tag="BS_ItemSplash", components={
        "GB_EffectLifetime": {"lifetime": 1.0},
        "Animation": {"clip": "gb_appear", "clips": ["gb_appear"], "playAutomatically": True},
    }, children=[flat("Ring", 0, 0, 0, 1, 1, "gb_ring", extra=None)])
    lamp_fx = obj("GB_LampEffect", [0, 0, 0], tag="BS_ItemSplash", components={
        "GB_EffectLifetime": {"lifetime": 2.0},
        "Animation": {"clip": "gb_lamp_flash", "clips": ["gb_lamp_flash"], "playAutomatically": True},
    }, children=[
        flat("Ring", 0, 0, 0, 1, 1, "gb_ring"),
        obj("Sparks", [0, 0.1, 0], components={"ParticleSystem": {
            "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": {"min": 0.35, "max": 0.7,
                                                                                       "random": True},
            "startSpeed": {"min": 1.5, "max": 3.2, "random": True}, "startSize": {"min": 0.12, "max": 0.26,
                                                                                "random": True},
            "maxParticles": 40, "bursts": [{"time": 0, "count": 24}], "rateOverTime": 0, "shape": "Sphere",
            "radius": 0.15, "colorOverLifetime": True, "colorStart": [1, 0.95, 0.7, 1], "colorEnd": [1, 0.5, 0.1, 0],
            "materials": ["gb_spark"]}}),
    ])
    return [ball, ball_look("GB_BallLook"), ball_look("GB_TutorialPuck"), appear, lamp_fx]


# ------------------------------------------------------------------ clips


def key(t, v):
    return round(t, 4), round(v, 4)


def clips():
    out = {}
    lights = ["Floodlights/Light%d" % i for i in range(4)]
    out["gb_stadium_intro"] = {"name": "intro", "length": 1.0, "wrapMode": "once", "curves": [
        curve(p, "Renderer", "material._Color.a", [key(0, 0.0), key(0.15 + 0.1 * i, 0.0), key(0.75 + 0.05 * i, 0.35)],
              "smooth") for i, p in enumerate(lights)]}
    out["gb_stadium_outro"] = {"name": "outro", "length": 1.0, "wrapMode": "once", "curves": [
        curve(p, "Renderer", "material._Color.a", [key(0, 0.35), key(0.8, 0.0)], "smooth") for p in lights]}

    # The crowd sways: each row breathes a little out of step with its neighbours.
    crowd_curves = []
    for side in ("Left", "Right"):
        for row in range(3):
            phase = (row * 0.33 + (0.17 if side == "Right" else 0)) % 1.0
            keys = []
            for k in range(9):
                t = k * 0.25
                keys.append(key(t, 1.0 + 0.09 * math.sin(2 * math.pi * (t / 2.0 + phase))))
            for axis in ("x", "z"):
                crowd_curves.append(curve("%sRow%d" % (side, row), "Transform", "localScale." + axis, keys, "smooth"))
    out["gb_crowd"] = {"name": "crowd", "length": 2.0, "wrapMode": "loop", "curves": crowd_curves}

    out["gb_quit_hold"] = {"name": "hold", "length": 1.2, "wrapMode": "once", "curves": [
        curve("Fill", "Transform", "localScale.x", [key(0, 0.0), key(1.2, 1.0)]),
        curve("Fill", "Transform", "localScale.y", [key(0, 0.0), key(1.2, 1.0)])]}

    out["gb_appear"] = {"name": "appear", "length": 0.5, "wrapMode": "clampForever", "curves": [
        curve("Ring", "Transform", "localScale.x", [key(0, 0.3), key(0.45, 1.5)]),
        curve("Ring", "Transform", "localScale.y", [key(0, 0.3), key(0.45, 1.5)]),
        curve("Ring", "Renderer", "material._Color.a", [key(0, 0.9), key(0.45, 0.0)])]}
    out["gb_lamp_flash"] = {"name": "flash", "length": 0.7, "wrapMode": "clampForever", "curves": [
        curve("Ring", "Transform", "localScale.x", [key(0, 0.4), key(0.6, 2.4)]),
        curve("Ring", "Transform", "localScale.y", [key(0, 0.4), key(0.6, 2.4)]),
        curve("Ring", "Renderer", "material._Color.a", [key(0, 1.0), key(0.6, 0.0)])]}

    # The tutorial: frames at 30 a second. A puck appears at 115 in the red half, is pulled
    # back and flicked into the blue gate; at 220 a second one comes from the blue half towards
    # the red gate, the red player catches it and sends it back up.
    f = lambda n: n / 30.0  # noqa: E731
    # Each dummy waits at its starting point (its touch ring hidden) until its puck comes, so the
    # puck, placed a frame behind the dummy, never shows where the dummy waited.
    d1x = [key(0, 0.9), key(f(115), 0.9), key(f(145), 1.3), key(f(170), 0.1), key(f(219), 0.1)]
    d1z = [key(0, -3.0), key(f(115), -3.0), key(f(145), -4.4), key(f(170), 7.25), key(f(219), 7.25)]
    d2x = [key(0, -1.6), key(f(220), -1.6), key(f(238), -1.1), key(f(262), -0.2), key(f(292), 0.5),
           key(f(318), 0.0), key(f(TUT_END), 0.0)]
    d2z = [key(0, 4.6), key(f(220), 4.6), key(f(238), 3.6), key(f(262), -4.3), key(f(292), -2.4), key(f(318), 7.25),
           key(f(TUT_END), 7.25)]
    const = "constant"
    tut = [
        curve("Puck1Dummy", "Transform", "localPosition.x", d1x, "linear"),
        curve("Puck1Dummy", "Transform", "localPosition.z", d1z, "linear"),
        curve("Puck2Dummy", "Transform", "localPosition.x", d2x, "linear"),
        curve("Puck2Dummy", "Transform", "localPosition.z", d2z, "linear"),
        curve("Puck1Dummy/Touch", "GameObject", "m_IsActive", [key(0, 0), key(f(115), 1), key(f(146), 0)], const),
        curve("Puck2Dummy/Touch", "GameObject", "m_IsActive",
              [key(0, 0), key(f(220), 1), key(f(239), 0), key(f(262), 1), key(f(293), 0)], const),
    ]
    for n, (a, b) in enumerate(LABELS, start=1):
        keys = [key(0, 40.0)]
        if a == 0:
            keys = [key(0, 0.0)]
        else:
            keys.append(key(f(a), 0.0))
        if b <= TUT_END:
            keys.append(key(f(b), 40.0))
        tut.append(curve("Label%d" % n, "Transform", "localPosition.x", keys, const))
    out["gb_tutorial"] = {"name": "tutorial", "length": f(TUT_END), "frameRate": 30, "wrapMode": "clampForever",
                          "curves": tut}
    return out


def main():
    pitch_texture()
    ball_texture()
    lamp_textures()
    misc_textures()
    materials()
    out = scenegen.AssetWriter()
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    scene = {"format": 1, "layers": {str(LAYER): "Goalbrawl"}, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/goalbrawl.json", scene, header="""
Goalbrawl: the stadium table seen from above, the gates, rails, lamp rows, stands and crowd, the
ball spawner and finger slots, the tutorial's pucks and labels, and the ball and effect templates.
Written by games/goalbrawl/scene/make_goalbrawl_scene.py: change the measures there, not here.""")


if __name__ == "__main__":
    main()
