#!/usr/bin/env python3
"""Writes Gemfall's scene data: the jewel board seen from above (assets/scenes/main/gemfall.json),
its meshes, materials, texture recipes, clips, animator graphs and synthesized sounds
(assets/*/gf_*.json) and its scene check (assets/checks/gemfall.json).

Run it from anywhere: python3 games/gemfall/scene/make_gemfall_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
the 6 x 8 grid of cells lies under Gemfall/Playfield/Root, cell (x, y) at local
(x * 0.23 - 0.57, 0, y * 0.23 - 0.81); row 0 is at the bottom, by player 1 (red), row 7 at the
top, by player 2 (yellow). New jewels come in from beyond the top and bottom edges, under the
players' panels. Each player's panel (score bar and show-jewels button) sits on the screen edge
in front of them, the top one turned half round; the panels lie clear of the grid, since the
game casts every touch into the grid. Everything sits on the layer "Gemfall" under the root
"Gemfall", away from the other views at x = 500.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, curve, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Gemfall")  # 15
UI_LAYER = scenegen.layer("UI")
ORIGIN = [500, 0, 0]
V = "Gemfall"

# --- measures (world units)
COLS, ROWS = 6, 8
CELL = 0.23
OFFSET_X, OFFSET_Z = -0.57, -0.81
ORTHO = 1.40               # half the screen's height: 2.8 units over 960 pixels
GEM_R = 0.095              # a jewel's outer radius (its cell is 0.23 across)
GEM_H = 0.045              # from the girdle to the table
INTRO_Z = 1.275            # the intro rows, at the players' ends below the countdown
INTRO_SPACING = 0.26
INTRO_SCALE = 1.0
RULES_Z = 0.2              # the intro's rules, either side of the centre line
PANEL_H = 150              # canvas units (540 x 960 reference)
BAR_W = 402                # the fill's full width on the canvas at 40 points
BAR_H = 22
BAR_FULL = 1500.0          # the fill's own width at 40 points (the view's number)
BAR_TALL = 300.0           # and its own height

# --- palette
RED = "#c81d35"            # player 1, bottom
RED_LIGHT = "#ff8a9a"
RED_DARK = "#5a0d18"
YELLOW = "#ffc629"         # player 2, top
YELLOW_LIGHT = "#fff1b8"
YELLOW_DARK = "#5c4300"
INK = "#24180a"
NIGHT = "#151026"          # behind the board
TRAY = "#261d44"
WELL = "#332862"
PANEL = "#0f0b1ef5"
TRACK = "#2e2550"


def rgb(hexcolor, alpha=1.0):
    h = hexcolor.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


def cell_x(x):
    return round(x * CELL + OFFSET_X, 4)


def cell_z(y):
    return round(y * CELL + OFFSET_Z, 4)


# ------------------------------------------------------------------ textures

TEXTURES = {}

# Each owner's four types: a shade of the owner's colour and a symbol. The symbol tells the types
# apart, the colour family the owners.
RED_TYPES = ["#d62839", "#e94f73", "#b01030", "#f0604d"]
YELLOW_TYPES = ["#ffc629", "#ffe45c", "#ffad1f", "#f3d27a"]
SYMBOLS = ["circle", "triangle", "square", "cross"]


def symbol(kind, cx, cy, size, colour):
    s = size
    if kind == "circle":
        return [{"type": "circle", "center": [cx, cy], "radius": s * 0.52, "color": colour}]
    if kind == "triangle":
        return [{"type": "polygon", "points": [[cx, cy - s * 0.62], [cx + s * 0.62, cy + s * 0.46],
                                               [cx - s * 0.62, cy + s * 0.46]], "color": colour}]
    if kind == "square":
        return [{"type": "rect", "rect": [cx - s * 0.45, cy - s * 0.45, s * 0.9, s * 0.9], "radius": s * 0.08,
                 "color": colour}]
    return [{"type": "rect", "rect": [cx - s * 0.58, cy - s * 0.17, s * 1.16, s * 0.34], "radius": s * 0.06,
             "color": colour},
            {"type": "rect", "rect": [cx - s * 0.17, cy - s * 0.58, s * 0.34, s * 1.16], "radius": s * 0.06,
             "color": colour}]


def jewel_textures():
    # The whole picture is the jewel seen from above (the model's silhouette crops it); a lit
    # background cell shows all of it, so the corners are the owner's colour too.
    for owner, shades, mark in (("red", RED_TYPES, "#ffffff"), ("yellow", YELLOW_TYPES, INK)):
        for t, (shade, kind) in enumerate(zip(shades, SYMBOLS)):
            shapes = [
                {"type": "rect", "rect": [0, 0, 128, 128], "color": shade},
                {"type": "circle", "center": [46, 42], "radius": 40, "color": [1, 1, 1, 0.22]},
                {"type": "ring", "center": [64, 64], "radius": 61, "width": 5, "color": [0, 0, 0, 0.18]},
            ] + symbol(kind, 64, 66, 50, [0, 0, 0, 0.25]) + symbol(kind, 64, 64, 50, mark)
            TEXTURES["gf_%s_%d" % (owner, t)] = scenegen.texture([128, 128], shapes)


def board_texture():
    # 48 pixels a cell with a 12-pixel rim; the picture's top row is the top of the screen. The
    # bright seam between rows 3 and 4 is the centre line the jewels fall towards.
    c, m = 48, 12
    w, h = COLS * c + 2 * m, ROWS * c + 2 * m
    shapes = [{"type": "rect", "rect": [0, 0, w, h], "radius": 18, "color": TRAY}]
    for x in range(COLS):
        for y in range(ROWS):
            shapes.append({"type": "rect", "rect": [m + x * c + 3, m + y * c + 3, c - 6, c - 6], "radius": 8,
                           "color": WELL})
    shapes.append({"type": "rect", "rect": [m - 4, m + 4 * c - 2, COLS * c + 8, 4], "radius": 2,
                   "color": [1, 1, 1, 0.55]})
    TEXTURES["gf_board"] = scenegen.texture([w, h], shapes)
    return w, h, c


# The jewel models, seen from above: (name, sides, the angle of the first corner in degrees).
MODELS = [("round", 16, 0), ("square", 4, 45), ("diamond", 4, 0), ("hex", 6, 90)]


def outline(sides, start, radius, cx, cy):
    return [[cx + radius * math.cos(math.radians(start + 360 * i / sides)),
             cy - radius * math.sin(math.radians(start + 360 * i / sides))] for i in range(sides)]


def icon_textures():
    # White, so each bar tints its icons with its player's colour: the outline, the table a
    # shade darker and the facet lines from the table's corners to the girdle's.
    for name, sides, start in MODELS:
        radius = 58 if sides != 4 or start == 0 else 66
        outer = outline(sides, start, radius, 64, 64)
        inner = outline(sides, start, radius * 0.58, 64, 64)
        shapes = [{"type": "polygon", "points": outer, "color": [1, 1, 1, 1]},
                  {"type": "polygon", "points": inner, "color": [0.8, 0.8, 0.8, 1]}]
        step = max(1, sides // 8)
        for i in range(0, sides, step):
            shapes.append({"type": "line", "from": inner[i], "to": outer[i], "width": 4, "color": [0.62, 0.62, 0.62, 1]})
        TEXTURES["gf_icon_%s" % name] = scenegen.texture([128, 128], shapes)


LABELS = {
    "gf_label_show": ("SHOW MY JEWELS", 30, 400, 56),
    "gf_label_goal": ("40", 30, 64, 48),
}


def label_textures():
    # Pictures rather than canvas texts: the top panel turns them with it.
    for name, (text, height, width, tall) in LABELS.items():
        TEXTURES[name] = scenegen.texture([width, tall], [
            {"type": "text", "text": text, "center": [width / 2, tall / 2], "height": height, "bold": True,
             "color": [1, 1, 1, 1], "maxWidth": width - 4, "minHeight": height * 0.7}])
    # The intro's caption at each player's end, under the countdown.
    # The intro's box at each player's end: its title over the row of the player's jewels.
    TEXTURES["gf_caption"] = scenegen.texture([512, 160], [
        {"type": "rect", "rect": [4, 4, 504, 152], "radius": 32, "color": [0.04, 0.03, 0.09, 0.9]},
        {"type": "text", "text": "YOUR JEWELS", "center": [256, 30], "height": 24, "bold": True, "color": "#ffffff"},
    ])
    # And the rules, one line for each player by the centre line.
    TEXTURES["gf_rules"] = scenegen.texture([1024, 150], [
        {"type": "text", "text": line, "center": [512 + dx, y + dx], "height": 40, "bold": True, "color": colour}
        for line, y in (("Tap groups of your colour", 42), ("First to 40 points wins", 108))
        for dx, colour in ((3, [0, 0, 0, 0.6]), (0, "#ffffff"))])


def misc_textures():
    TEXTURES["gf_spark"] = scenegen.texture([64, 64], [
        {"type": "circle", "center": [32, 32], "radius": 30, "color": [1, 1, 1, 0.35]},
        {"type": "circle", "center": [32, 32], "radius": 14, "color": [1, 1, 1, 1]}])


# ------------------------------------------------------------------ meshes


def gem_mesh(sides, start):
    """A cut jewel seen from above: a flat table and a ring of crown facets sloping down to the
    girdle. Each facet keeps its own vertices and normal (flat shading); u and v project the
    picture straight down, so the texture reads from above. Faces wind clockwise seen from above."""
    def ring(radius, y):
        # Corners go anticlockwise on the screen (from +x towards +z, the screen's top).
        return [(radius * math.cos(math.radians(start + 360 * i / sides)), y,
                 radius * math.sin(math.radians(start + 360 * i / sides))) for i in range(sides)]

    outer = GEM_R if not (sides == 4 and start == 45) else GEM_R * 1.02
    girdle = ring(outer, 0.005)
    table = ring(outer * 0.58, 0.005 + GEM_H)
    vertices, normals, uv, triangles = [], [], [], []

    def add(points):
        a, b, c = points[0], points[1], points[2]
        u = [b[i] - a[i] for i in range(3)]
        w = [c[i] - a[i] for i in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        if n[1] < 0:
            n = [-x for x in n]
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / length for x in n]
        base = len(vertices)
        for p in points:
            vertices.append(p)
            normals.append(n)
            uv.append((p[0] / (2 * outer) + 0.5, p[2] / (2 * outer) + 0.5))
        for k in range(1, len(points) - 1):
            triangles.extend([base, base + k + 1, base + k])

    add(table)
    for i in range(sides):
        j = (i + 1) % sides
        add([table[i], girdle[i], girdle[j], table[j]])
    return {"vertices": vertices, "triangles": triangles, "uv": uv, "normals": normals}


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, queue=None, scale=None, offset=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, offset, queue=queue)
    return name


def materials():
    mat("gf_board", "Unlit/Texture", [1, 1, 1, 1], "gf_board")
    # The jewels wear their type's picture (the view sets it); the lit facets give them depth.
    mat("gf_gem", "Diffuse", [1, 1, 1, 1], "gf_red_0")
    # A background cell: hidden (alpha 0) until lit with a jewel's picture.
    mat("gf_cell", "Transparent/Unlit", [0, 0, 0, 0], "gf_red_0")
    mat("gf_caption", "Transparent/Unlit", [1, 1, 1, 1], "gf_caption")
    mat("gf_rules", "Transparent/Unlit", [1, 1, 1, 1], "gf_rules")
    mat("gf_spark", "Particles", [1, 1, 1, 1], "gf_spark")


# ------------------------------------------------------------------ objects

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def mesh(name, primitive, material, pos=None, rot=None, scale=None, children=None, extra=None, active=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(primitive, material, extra), children, active=active)


def flat(name, x, y, z, w, l, material, rot_y=0, children=None, active=None):
    """A quad lying flat, facing the camera above (w along x, l along z)."""
    return mesh(name, "Quad", material, [x, y, z], [90, rot_y, 0], [w, l, 1], children, active=active)


def particles(duration, looping, burst=None, rate=0, lifetime=(0.3, 0.6), speed=(0.2, 0.5), size=(0.03, 0.06),
              color_start=(1, 1, 1, 1), color_end=(1, 1, 1, 0), shape="Sphere", radius=0.04, max_particles=30,
              play=True):
    p = {"duration": duration, "looping": looping, "playOnAwake": play,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1], "random": True},
         "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
         "startSize": {"min": size[0], "max": size[1], "random": True},
         "gravityModifier": 0.0, "maxParticles": max_particles, "rateOverTime": rate, "shape": shape,
         "radius": radius, "colorOverLifetime": True, "colorStart": list(color_start), "colorEnd": list(color_end),
         "materials": ["gf_spark"]}
    if burst:
        p["bursts"] = [{"time": 0, "count": burst}]
    return {"ParticleSystem": p}


def source(name, clip=None, loop=False, volume=1.0, group="Sound"):
    comp = {"playOnAwake": False, "volume": volume, "outputGroup": group}
    if clip:
        comp = {"clip": clip, "loop": loop, **comp}
    return obj(name, components={"AudioSource": comp})


def intro_row(n):
    # Player 2's row is turned half round, so its jewels and their symbols face the top player.
    z = -INTRO_Z if n == 1 else INTRO_Z
    items = [obj("Item%d" % i, [round((i - 1.5) * INTRO_SPACING, 4), 0.02, 0], None,
                 [INTRO_SCALE, INTRO_SCALE, INTRO_SCALE]) for i in range(4)]
    return obj("Player%dIntro" % n, [0, 0, z], [0, 0 if n == 1 else 180, 0], children=items)


CAPTION_W, CAPTION_L, CAPTION_Z = 1.16, 0.3625, 1.225  # beyond the countdown, where the panels come in


RULES_W, RULES_L = 1.36, 0.2


def caption(n):
    z = -CAPTION_Z if n == 1 else CAPTION_Z
    return flat("Player%dCaption" % n, 0, 0.005, z, CAPTION_W, CAPTION_L, "gf_caption", rot_y=0 if n == 1 else 180)


def rules(n):
    z = -RULES_Z if n == 1 else RULES_Z
    return flat("Player%dRules" % n, 0, 0.03, z, RULES_W, RULES_L, "gf_rules", rot_y=0 if n == 1 else 180)


def playfield():
    w, h, c = board_texture()
    board_w, board_l = w / c * CELL, h / c * CELL
    centre_x = round((cell_x(0) + cell_x(COLS - 1)) / 2, 4)
    centre_z = round((cell_z(0) + cell_z(ROWS - 1)) / 2, 4)
    glitter = particles(4, True, rate=3, lifetime=(2.0, 3.0), speed=(0.005, 0.02), size=(0.012, 0.028),
                        color_start=(1, 0.95, 1, 0.45), color_end=(0.8, 0.7, 1, 0), shape="Box", radius=0.6,
                        max_particles=12, play=False)
    glitter["ParticleSystem"]["boxSize"] = [1.3, 0.02, 1.8]
    return obj("Playfield", components={"Animator": {"controller": "gf_playfield"}}, children=[
        flat("Board", centre_x, -0.03, centre_z, round(board_w, 4), round(board_l, 4), "gf_board"),
        obj("Root"),
        intro_row(1),
        intro_row(2),
        caption(1),
        caption(2),
        rules(1),
        rules(2),
        obj("BackgroundFX", [centre_x, 0.1, centre_z], [-90, 0, 0], components=glitter),
    ])


# ------------------------------------------------------------------ the players' panels


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, rotation=None, scale=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI_LAYER}
    if not active:
        o["active"] = False
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    o["components"] = c
    if children:
        o["children"] = children
    return o


def shape(color, radius=16, raycast=False):
    return {"VectorShape": {"shape": "Rectangle", "cornerRadius": radius, "color": color, "raycastTarget": raycast}}


def image(color, sprite=None, raycast=False):
    i = {"color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
        i["preserveAspect"] = True
    return {"Image": i}


def show_call(player):
    return {"calls": [{"target": "@MainController", "component": "MainController",
                       "method": "Gemfall_ShowPlayerJewels", "mode": "Int", "intArgument": player}]}


def panel_hidden(n):
    """Where a panel rests off the screen (the GUI animator's "Hidden")."""
    return [0, -PANEL_H] if n == 1 else [0, PANEL_H * 1.5]


def panel_shown(n):
    return [0, 0] if n == 1 else [0, -PANEL_H / 2]


def panel(n):
    main = RED if n == 1 else YELLOW
    light = RED_LIGHT if n == 1 else YELLOW
    text = "#ffffff" if n == 1 else INK
    fill_scale = [round(BAR_W / BAR_FULL, 5), round(BAR_H / BAR_TALL, 5), 1]
    kids = [
        ui("Back", rect((0, 0), (1, 1)), shape(PANEL, 0)),
        ui("Edge", rect((0, 1), (1, 1), (0, 0), (0, 6), (0.5, 1)), shape(main, 0)),
        ui("Score", rect((0, 1), (1, 1), (0, -18), (0, 34), (0.5, 1)), {}, [
            ui("Icon", rect((0, 0.5), (0, 0.5), (12, 0), (36, 36), (0, 0.5)), image(light, "gf_icon_round")),
            ui("Track", rect((0, 0), (1, 1), (30, 0), (-128, 0)), shape(TRACK, 17), [
                ui("Fill", rect((0, 0.5), (0, 0.5), (4, 0), (0, BAR_TALL), (0, 0.5)), image(light),
                   scale=fill_scale)]),
            ui("Goal", rect((1, 0.5), (1, 0.5), (-12, 0), (52, 34), (1, 0.5)), image("#ffffff", "gf_label_goal")),
        ]),
        ui("ShowJewels", rect((0.5, 0), (0.5, 0), (0, 12), (440, 78), (0.5, 0)), {
            "VectorShape": shape(main, 39, raycast=True)["VectorShape"],
            "PointerEvents": {"onPointerDown": show_call(n)}}, [
            ui("Icon", rect((0, 0.5), (0, 0.5), (22, 0), (54, 54), (0, 0.5)), image(text, "gf_icon_round")),
            ui("Label", rect((0, 0.5), (1, 0.5), (38, 0), (-130, 48)), image(text, "gf_label_show")),
        ]),
    ]
    hidden = panel_hidden(n)
    if n == 1:
        return ui("Player1Panel", rect((0, 0), (1, 0), hidden, (0, PANEL_H), (0.5, 0)), {}, kids)
    # The top panel faces the top player: the same layout turned half round on the top edge.
    return ui("Player2Panel", rect((0, 1), (1, 1), hidden, (0, PANEL_H), (0.5, 0.5)), {}, kids,
              rotation=[0, 0, 180])


def in_game_gui():
    canvas = scenegen.canvas(20)
    canvas["multiTouch"] = True
    return ui("InGameGUI", rect((0, 0), (1, 1)), {"Canvas": canvas, "Animator": {"controller": "gf_gui"}},
              [panel(1), panel(2)], active=False)


def panel_paths(n):
    return "%s/InGameGUI/Player%dPanel" % (V, n)


# ------------------------------------------------------------------ the view


def view_root():
    p1, p2 = panel_paths(1), panel_paths(2)
    view = {
        "mainCamera": "@%s/Camera:Camera" % V,
        "transitionEffectColor": [0.75, 0.2, 0.55, 1],
        "root": "@%s/Playfield/Root:Transform" % V,
        "playfield": "@%s/Playfield" % V,
        "inGameGUI": "@%s/InGameGUI" % V,
        "backgroundFX": "@%s/Playfield/BackgroundFX:ParticleSystem" % V,
        "directionalLight": "@%s/Light:Light" % V,
        "backgroundSoundSource": "@%s/Sounds/Music:AudioSource" % V,
        "redProgressBar": "@%s/Score/Track/Fill:RectTransform" % p1,
        "yellowProgressBar": "@%s/Score/Track/Fill:RectTransform" % p2,
        "redProgressBarIcon": ["@%s/Score/Icon:Image" % p1, "@%s/ShowJewels/Icon:Image" % p1],
        "yellowProgressBarIcon": ["@%s/Score/Icon:Image" % p2, "@%s/ShowJewels/Icon:Image" % p2],
        "jewelModelIcons": ["gf_icon_%s" % name for name, _, _ in MODELS],
        "player1IntroItemRoot": "@%s/Playfield/Player1Intro:Transform" % V,
        "player2IntroItemRoot": "@%s/Playfield/Player2Intro:Transform" % V,
        "gameInGameView": "@%s:GameInGameBaseView" % V,
        "jewelTemplate": "@GF_Jewel",
        "jewelModelTemplate": ["@GF_JewelModel_%s" % name for name, _, _ in MODELS],
        "backgroundModelTemplate": "@GF_BackgroundPiece",
        "takeSingleJewelFXTemplate": "@GF_TakeSingleFX",
        "takeManyJewelFXTemplate": "@GF_TakeManyFX",
        "pickupSingleAudioSource": "@%s/Sounds/PickupSingle:AudioSource" % V,
        "pickupSingleAudioClips": ["gf_pick_1", "gf_pick_2"],
        "player1PickupAudioSource": "@%s/Sounds/Player1Pickup:AudioSource" % V,
        "player1PickupAudioClips": ["gf_red_1", "gf_red_2"],
        "player2PickupAudioSource": "@%s/Sounds/Player2Pickup:AudioSource" % V,
        "player2PickupAudioClips": ["gf_yellow_1", "gf_yellow_2"],
    }
    return obj(V, ORIGIN, components={"GemfallView": view, "GameInGameBaseView": {}}, children=[
        obj("Camera", [0, 10, 0], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 20,
            "clearFlags": "SolidColor", "backgroundColor": NIGHT, "cullingMask": 1 << LAYER}}),
        obj("Light", [0, 5, 0], [60, 30, 0], None, {"Light": {
            "type": "Directional", "color": [1, 0.98, 0.94, 1], "intensity": 0.55, "cullingMask": 1 << LAYER}},
            active=False),
        obj("Sounds", children=[
            source("Music", "gf_music", loop=True, volume=0, group="Music"),
            source("PickupSingle"),
            source("Player1Pickup"),
            source("Player2Pickup"),
        ]),
        playfield(),
        in_game_gui(),
    ])


# ------------------------------------------------------------------ templates


def templates():
    out = [
        obj("GF_Jewel", components={"GF_Jewel": {
            "player1Textures": ["gf_red_%d" % t for t in range(4)],
            "player2Textures": ["gf_yellow_%d" % t for t in range(4)]}}),
        # One cell's piece, exactly the cell's size: a touch's ray crosses one piece.
        mesh("GF_BackgroundPiece", "Quad", "gf_cell", [0, 0, 0], [90, 0, 0], [CELL, CELL, 1], active=False),
        obj("GF_TakeSingleFX", components=particles(0.5, False, burst=10, lifetime=(0.25, 0.45), speed=(0.2, 0.45),
                                                     size=(0.025, 0.05), color_start=(1, 1, 1, 1),
                                                     color_end=(1, 0.9, 0.7, 0), max_particles=12)),
        obj("GF_TakeManyFX", components=particles(0.7, False, burst=18, lifetime=(0.35, 0.65), speed=(0.3, 0.8),
                                                   size=(0.03, 0.07), color_start=(1, 1, 0.9, 1),
                                                   color_end=(1, 0.6, 0.9, 0), max_particles=20)),
    ]
    for name, _, _ in MODELS:
        out.append(mesh("GF_JewelModel_%s" % name, "gf_gem_%s" % name, "gf_gem"))
    return out


# ------------------------------------------------------------------ clips and animator graphs


def clips():
    out = {}
    scale = lambda path, keys: [curve(path, "Transform", "localScale." + a, keys, "smooth")  # noqa: E731
                                for a in "xyz"]
    cap_w, cap_l = CAPTION_W, CAPTION_L

    def caption_keys(base, shown):
        return [(0, 0.0), (0.15, 0.0), (0.4, base * 1.06), (0.55, base), (2.8, base), (3.1, 0.0)] if shown else \
            [(0, 0.0), (0.1, 0.0)]

    def captions(shown):
        curves = []
        for n in (1, 2):
            for name, w, l in (("Caption", cap_w, cap_l), ("Rules", RULES_W, RULES_L)):
                path = "Player%d%s" % (n, name)
                curves.append(curve(path, "Transform", "localScale.x", caption_keys(w, shown), "smooth"))
                curves.append(curve(path, "Transform", "localScale.y", caption_keys(l, shown), "smooth"))
        return curves

    out["gf_playfield_idle"] = scenegen.clip(0.1, scale("Root", [(0, 1.0), (0.1, 1.0)]) + captions(False),
                                             wrap="clampForever", name="Idle")
    out["gf_playfield_intro"] = scenegen.clip(3.2, scale("Root", [(0, 0.88), (0.5, 1.02), (0.7, 1.0), (3.2, 1.0)]) +
                                              captions(True), wrap="clampForever", name="Intro")
    out["gf_playfield_outro"] = scenegen.clip(0.6, scale("Root", [(0, 1.0), (0.6, 0.9)]) + captions(False),
                                              wrap="clampForever", name="Outro")

    def panels(frm, to, length):
        curves = []
        for n in (1, 2):
            a, b = frm(n), to(n)
            curves.append(curve("Player%dPanel" % n, "RectTransform", "anchoredPosition.y", [(0, a[1]), (length, b[1])],
                                "smooth"))
        return curves

    out["gf_gui_hidden"] = scenegen.clip(0.1, panels(panel_hidden, panel_hidden, 0.1), wrap="clampForever",
                                         name="Hidden")
    out["gf_gui_intro"] = scenegen.clip(0.45, panels(panel_hidden, panel_shown, 0.45), wrap="clampForever",
                                        name="Intro")
    out["gf_gui_idle"] = scenegen.clip(0.1, panels(panel_shown, panel_shown, 0.1), wrap="clampForever", name="Idle")
    out["gf_gui_outro"] = scenegen.clip(0.4, panels(panel_shown, panel_hidden, 0.4), wrap="clampForever",
                                        name="Outro")
    return out


def animators():
    playfield_graph = {"parameters": [], "layers": [animator_layer([
        state("Idle", "gf_playfield_idle"),
        state("Intro", "gf_playfield_intro"),
        state("Outro", "gf_playfield_outro"),
    ], [after("Intro", "Idle")], default_state="Idle")]}
    gui_graph = {"parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Outro", "type": "trigger"}],
                 "layers": [animator_layer([
                     state("Hidden", "gf_gui_hidden"),
                     state("Intro", "gf_gui_intro"),
                     state("Idle", "gf_gui_idle"),
                     state("Outro", "gf_gui_outro"),
                 ], [
                     {"from": "any", "to": "Intro", "conditions": [trigger("Intro")]},
                     {"from": "any", "to": "Outro", "conditions": [trigger("Outro")]},
                     after("Intro", "Idle"),
                     after("Outro", "Hidden"),
                 ], default_state="Hidden")]}
    return {"gf_playfield": playfield_graph, "gf_gui": gui_graph}


# ------------------------------------------------------------------ sounds


def tone(freq=None, dur=0.2, at=0.0, wave="sine", gain=0.3, to=None, attack=0.004, release=0.08, note=None):
    t = {"type": "tone", "wave": wave, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if note:
        t["note"] = note
    else:
        t["freq"] = freq
    if to:
        t["to"] = to
    return t


def chime(notes, wave="triangle", gain=0.32, step=0.045, dur=0.32):
    return [tone(note=n, dur=dur, at=i * step, wave=wave, gain=gain, release=dur * 0.7) for i, n in enumerate(notes)]


def music():
    # A calm loop of 16 beats at 120 a minute: a soft pulse, a bass walking the chords and a
    # glassy arpeggio over them.
    beat = 0.5
    parts = []
    chords = [("A2", ["A4", "C5", "E5"]), ("F2", ["F4", "A4", "C5"]), ("C3", ["G4", "C5", "E5"]),
              ("G2", ["G4", "B4", "D5"])]
    for bar, (bass, arp) in enumerate(chords):
        for b in range(4):
            t = (bar * 4 + b) * beat
            parts.append({"type": "noise", "color": "pink", "duration": 0.05, "gain": 0.12 if b % 2 else 0.2, "at": t,
                          "envelope": {"attack": 0.002, "release": 0.04}, "filter": {"type": "lowpass", "freq": 2500}})
            parts.append(tone(note=bass, dur=beat * 0.9, at=t, wave="triangle", gain=0.3, attack=0.01, release=0.1))
            for k in range(2):
                parts.append(tone(note=arp[(b * 2 + k) % 3], dur=beat * 0.45, at=t + k * beat / 2, wave="sine",
                                  gain=0.13, attack=0.005, release=0.18))
    return {"channels": 1, "seed": 21, "normalize": 0.55, "parts": [{"type": "layer", "parts": parts}]}


def sounds():
    s = {
        "gf_pick_1": [tone(1320, 0.12, 0, "sine", 0.4, to=1760, release=0.09)],
        "gf_pick_2": [tone(1480, 0.12, 0, "sine", 0.4, to=1980, release=0.09)],
        "gf_red_1": chime(["C5", "E5", "G5", "C6"]),
        "gf_red_2": chime(["D5", "F5", "A5", "D6"]),
        "gf_yellow_1": chime(["E5", "G5", "B5", "E6"], wave="sine"),
        "gf_yellow_2": chime(["G5", "B5", "D6", "G6"], wave="sine"),
    }
    out = {name: {"channels": 1, "seed": 3, "normalize": 0.7, "parts": parts} for name, parts in s.items()}
    out["gf_music"] = music()
    return out


# ------------------------------------------------------------------ checks


def checks():
    p1, p2 = panel_paths(1), panel_paths(2)
    paths = [V, V + "/Camera", V + "/Light", V + "/Playfield", V + "/Playfield/Root", V + "/Playfield/BackgroundFX",
             V + "/Playfield/Player1Intro", V + "/Playfield/Player2Intro", V + "/InGameGUI",
             V + "/Sounds/Music", V + "/Sounds/PickupSingle", V + "/Sounds/Player1Pickup", V + "/Sounds/Player2Pickup"]
    for p in (p1, p2):
        paths += [p + "/Score/Track/Fill", p + "/Score/Icon", p + "/ShowJewels", p + "/ShowJewels/Icon"]
    paths += ["GF_Jewel", "GF_BackgroundPiece", "GF_TakeSingleFX", "GF_TakeManyFX"]
    paths += ["GF_JewelModel_%s" % name for name, _, _ in MODELS]
    return {"scene": "Main", "paths": paths, "tags": ["MainController"],
            "assets": {"Material": sorted(MATERIALS.keys()), "AnimatorController": ["gf_gui", "gf_playfield"]},
            "states": {V + "/Playfield:Animator": ["Idle", "Intro", "Outro"],
                       V + "/InGameGUI:Animator": ["Hidden", "Intro", "Idle", "Outro"]}}


def main():
    jewel_textures()
    icon_textures()
    label_textures()
    misc_textures()
    materials()
    out = scenegen.AssetWriter()
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, sides, start in MODELS:
        scenegen.mesh_asset(out, "gf_gem_%s" % name, **gem_mesh(sides, start),
                            header="Gemfall's %s jewel, written by games/gemfall/scene/make_gemfall_scene.py." % name)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    for name, a in animators().items():
        out.json("animators/%s.json" % name, a)
    for name, s in sounds().items():
        out.json("sounds/%s.json" % name, s)
    out.json_lines("scenes/main/gemfall.json", scene, header="""
Gemfall: the jewel board seen from above with its grid root, the players' intro rows and captions,
the glitter, the two players' panels (score bar, show-jewels button) on a multi-touch canvas, and
the jewel, jewel model, background piece and effect templates.
Written by games/gemfall/scene/make_gemfall_scene.py: change the script, not this file.""")
    out.json("checks/gemfall.json", checks())


if __name__ == "__main__":
    main()
