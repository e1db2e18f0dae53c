#!/usr/bin/env python3
"""Writes Spearkeep's scene data: the duel field seen from above (assets/scenes/main/spearkeep.json),
its materials, texture recipes, clips, animator graphs and synthesized sounds (assets/*/sk_*.json,
plus the player-coloured material "SoldierPlayer" the towers recolour by name) and its scene
check (assets/checks/spearkeep.json).

Run it from anywhere: python3 games/spearkeep/scene/make_spearkeep_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout (y is up, the camera looks straight down, +z is the top of the portrait screen):
player 1 (blue) keeps the bottom tower, player 2 (amber) the top one; the towers face each other
along z (the top tower is turned half round, so "forward" is toward the enemy for both). Each
player's button panel sits on the screen edge in front of them, the top one turned half round;
the towers stay clear of the panels, since a touch on a button also reaches the towers' tap test.
Everything sits on the layer "Spearkeep" under the root "Spearkeep", away from the other views
at x = 300 so their colliders never meet the towers' rays and triggers.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, curve, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Spearkeep")  # 17
UI_LAYER = scenegen.layer("UI")
ORIGIN = [300, 0, 0]
V = "Spearkeep"

# --- measures (world units)
ORTHO = 9.5            # half the screen's height: 19 units over 960 pixels
SCREEN_W = ORTHO * 2 * 540 / 960
TOWER_Z = 4.6          # each tower's distance from the middle
TRIGGER = [2.4, 3.0, 2.4]
TILE_Z = 2.4           # the spawn tiles, in front of each tower and outside its trigger
TILE_X = [-2.4, 0.0, 2.4]  # from the player's left to right
SPEAR_NODE = [0, 2.6, 0.9]  # in the tower's frame: the cannon's mouth
SOLDIER_R = 0.35
PANEL_H = 170          # canvas units (540 x 960 reference)

BLUE = "#3c6ea9"       # player 1, bottom: (60, 110, 169)
AMBER = "#eead21"      # player 2, top: (238, 173, 33)
BLUE_DARK = "#1d3553"
AMBER_DARK = "#6b4a0a"
BLUE_FIELD = "#24466e"
AMBER_FIELD = "#8a6414"
INK = "#1b1b1b"
PANEL = "#0f1522f5"


def rgb(hexcolor, alpha=1.0):
    h = hexcolor.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


# ------------------------------------------------------------------ textures

TEXTURES = {}


def tug_texture():
    # Blue and amber with a bright seam between: the field's background. A picture's top row is
    # v = 1; the quad is turned so that v grows down the screen, which puts the picture's top
    # (blue) at the bottom of the screen, and a positive offset (player 1 ahead) lifts the seam
    # toward the top tower: the leader's colour grows.
    w, h = 16, 256
    TEXTURES["sk_tug"] = {"size": [w, h], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [0, 0, w, h / 2], "color": BLUE_FIELD},
        {"type": "rect", "rect": [0, h / 2, w, h / 2], "color": AMBER_FIELD},
        {"type": "gradient", "rect": [0, h / 2 - 10, w, 10], "from": BLUE_FIELD, "to": "#cfe2ff", "vertical": True},
        {"type": "gradient", "rect": [0, h / 2, w, 10], "from": "#f7e6b0", "to": AMBER_FIELD, "vertical": True},
    ]}


def health_texture():
    # Each row of the strip is one health: the bar samples a single row (texture scale 0 on v)
    # at offset 0.5 - health / 2, and row v (v = 0 is the picture's bottom row) is filled from
    # the left up to 1 - 2v.
    w, h = 128, 128
    TEXTURES["sk_health"] = {"size": [w, h], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [0, 0, w, h], "color": "#4a1414"},
        {"type": "polygon", "points": [[0, h], [w, h], [0, h / 2]], "color": "#55d66b"},
    ]}


def soldier_textures():
    for name, base, light in (("sk_soldier_blue", BLUE, "#9cc4f2"), ("sk_soldier_amber", AMBER, "#ffe39a")):
        TEXTURES[name] = {"size": [64, 64], "wrap": "repeat", "shapes": [
            {"type": "rect", "rect": [0, 0, 64, 64], "color": base},
            {"type": "rect", "rect": [0, 26, 64, 12], "color": light},
        ]}


def misc_textures():
    TEXTURES["sk_shield"] = {"size": [128, 64], "wrap": "repeat", "shapes": [
        {"type": "rect", "rect": [0, 0, 128, 64], "color": [1, 1, 1, 0.28]}] + [
        {"type": "line", "from": [x, 0], "to": [x + 32, 64], "width": 5, "color": [1, 1, 1, 0.95]} for x in range(-32, 129, 32)] + [
        {"type": "line", "from": [0, 32], "to": [128, 32], "width": 3, "color": [1, 1, 1, 0.6]}]}
    TEXTURES["sk_glow"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 62, "color": [1, 1, 1, 0.25]},
        {"type": "circle", "center": [64, 64], "radius": 46, "color": [1, 1, 1, 0.55]},
        {"type": "ring", "center": [64, 64], "radius": 52, "width": 8, "color": [1, 1, 1, 1]}]}
    TEXTURES["sk_plate"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [8, 8, 112, 112], "radius": 22, "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [24, 24, 80, 80], "radius": 14, "color": [0.72, 0.72, 0.72, 1]}]}
    TEXTURES["sk_arrow"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "polygon", "points": [[64, 124], [8, 64], [40, 64], [40, 4], [88, 4], [88, 64], [120, 64]],
         "color": "#1b1b1b"},
        {"type": "polygon", "points": [[64, 112], [22, 70], [48, 70], [48, 12], [80, 12], [80, 70], [106, 70]],
         "color": "#ffd84a"}]}
    TEXTURES["sk_ring"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "ring", "center": [64, 64], "radius": 54, "width": 10, "color": [1, 1, 1, 1]}]}


# Captions of the tutorial's four steps: a title and a line under it.
STEPS = [
    ("SPEARKEEP", "Bring the other keep down!"),
    ("PLAYER 1: PRESS ATTACK", "Attack sends a soldier at the enemy keep"),
    ("TAP YOUR KEEP", "Each tap fires a spear at the enemy keep"),
    ("PLAYER 1: HOLD DEFEND", "A shield sends spears back and stops soldiers"),
]


def caption_textures():
    for i, (title, line) in enumerate(STEPS):
        TEXTURES["sk_step_%d" % i] = {"size": [1024, 240], "wrap": "clamp", "shapes": [
            {"type": "rect", "rect": [6, 6, 1012, 228], "radius": 40, "color": [0.04, 0.06, 0.1, 0.9]},
            {"type": "rect", "rect": [6, 6, 1012, 228], "radius": 40, "color": [0, 0, 0, 0]},
            {"type": "text", "text": title, "center": [512, 90], "height": 46, "bold": True, "color": "#ffd84a"},
            {"type": "text", "text": line, "center": [512, 168], "height": 26, "bold": True, "color": "#ffffff"},
        ]}


# Labels on the button panels are pictures (an image turned half round with the top panel turns
# with it; a text element would stay upright), white, tinted by each image's colour.
LABELS = {
    "sk_label_attack": ("ATTACK", 44, 256),
    "sk_label_defend": ("DEFEND", 44, 256),
    "sk_label_spear": ("SPEAR", 40, 256),
    "sk_label_energy": ("ENERGY", 30, 192),
    "sk_hint_attack": ("send a soldier", 24, 256),
    "sk_hint_defend": ("hold: shield", 24, 256),
    "sk_hint_spear": ("tap your keep", 24, 256),
}


def label_textures():
    for name, (text, height, width) in LABELS.items():
        TEXTURES[name] = {"size": [width, 64], "wrap": "clamp", "shapes": [
            {"type": "text", "text": text, "center": [width / 2, 32], "height": height, "bold": True,
             "color": [1, 1, 1, 1]}]}


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, queue=None, scale=None, offset=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, offset, queue=queue)
    return name


def materials():
    mat("sk_background", "Unlit/Texture", [1, 1, 1, 1], "sk_tug")
    mat("sk_stone", "Diffuse", "#a9a49a")
    mat("sk_stone_light", "Diffuse", "#cdc8bd")
    mat("sk_stone_dark", "Diffuse", "#6e6a62")
    mat("sk_rubble", "Diffuse", "#57534c")
    mat("sk_soot", "Transparent/Unlit", [0, 0, 0, 0.45], "SoftDot")
    mat("sk_iron", "Diffuse", "#2c3036")
    mat("sk_shadow", "Transparent/Unlit", [0, 0, 0, 0.35], "SoftDot")
    mat("sk_ready_glow", "Additive", [1, 0.85, 0.4, 0], "sk_glow")
    mat("sk_health", "Unlit/Texture", [1, 1, 1, 1], "sk_health", scale=[1, 0])
    mat("sk_health_frame", "Unlit/Color", "#0b0b0b")
    mat("sk_forcefield", "Transparent/Unlit", [0.55, 0.9, 1, 0.5], "sk_shield", scale=[6, 3])
    mat("sk_tile_glow", "Additive", [1, 1, 1, 1], "sk_glow")
    mat("sk_tile_rim", "Transparent/Unlit", [1, 1, 1, 0.7], "sk_plate")
    mat("sk_soldier", "Unlit/Texture", [1, 1, 1, 1], "sk_soldier_blue")
    mat("sk_soldier_dark", "Unlit/Texture", [0.5, 0.5, 0.5, 1], "sk_soldier_blue")
    mat("sk_wood", "Diffuse", "#8a5a2b")
    mat("sk_tip_blue", "Unlit/Color", "#cfe6ff")
    mat("sk_tip_amber", "Unlit/Color", "#fff0b8")
    mat("sk_fletch_blue", "Unlit/Color", BLUE)
    mat("sk_fletch_amber", "Unlit/Color", AMBER)
    mat("sk_spark", "Particles", [1, 0.75, 0.3, 1], "SoftDot")
    mat("sk_smoke", "Particles", [1, 1, 1, 1], "SoftDot")
    mat("sk_dust", "Particles", [0.62, 0.58, 0.5, 0.9], "SoftDot")
    mat("sk_reflect_ring", "Additive", [0.6, 0.95, 1, 1], "sk_ring")
    mat("sk_arrow", "Transparent/Unlit", [1, 1, 1, 1], "sk_arrow")
    for i in range(len(STEPS)):
        mat("sk_step_%d" % i, "Transparent/Unlit", [1, 1, 1, 1], "sk_step_%d" % i)
    # The towers and tiles recolour the renderers of this material by its name.
    MATERIALS["SoldierPlayer"] = scenegen.material("Diffuse", [1, 1, 1, 1], "sk_soldier_blue")


# ------------------------------------------------------------------ objects

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def mesh(name, primitive, material, pos=None, rot=None, scale=None, children=None, extra=None, active=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(primitive, material, extra), children, active=active)


def flat(name, x, y, z, w, l, material, rot_y=0, children=None, active=None):
    """A quad lying flat, facing the camera above (w along x, l along z)."""
    return mesh(name, "Quad", material, [x, y, z], [90, rot_y, 0], [w, l, 1], children, active=active)


def particles(duration, looping, burst=None, rate=0, lifetime=(0.4, 0.8), speed=(1, 3), size=(0.15, 0.3),
              color_start=(1, 1, 1, 1), color_end=(1, 1, 1, 0), material="sk_spark", shape="Sphere", radius=0.2,
              gravity=0.0, max_particles=60, play=True, size_end=None):
    p = {"duration": duration, "looping": looping, "playOnAwake": play,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1], "random": True},
         "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
         "startSize": {"min": size[0], "max": size[1], "random": True},
         "gravityModifier": gravity, "maxParticles": max_particles, "rateOverTime": rate, "shape": shape,
         "radius": radius, "colorOverLifetime": True, "colorStart": list(color_start), "colorEnd": list(color_end),
         "materials": [material]}
    if burst:
        p["bursts"] = [{"time": 0, "count": burst}]
    if size_end is not None:
        p["sizeOverLifetime"] = True
        p["sizeStart"] = 1
        p["sizeEnd"] = size_end
    return {"ParticleSystem": p}


def source(name, clip=None, loop=False, volume=1.0, group="Sound"):
    comp = {"playOnAwake": False, "volume": volume, "outputGroup": group}
    if clip:
        comp = {"clip": clip, "loop": loop, **comp}
    elif loop:
        comp = {"loop": True, **comp}
    return obj(name, components={"AudioSource": comp})


def tower(n):
    z = -TOWER_Z if n == 1 else TOWER_Z
    enemy = 2 if n == 1 else 1
    colour = "blue" if n == 1 else "amber"
    tiles = [V + "/Player%dTiles/Tile%d:SK_SpawnTile" % (n, i) for i in range(3)]
    panel = V + "/InGameGUI/Player%dPanel" % n
    tower_component = {
        "spearRoot": "@%s/Player%dTower/SpearRoot:Transform" % (V, n),
        "enemyTower": "@%s/Player%dTower:SK_Tower" % (V, enemy),
        "soldierSpawnPoints": ["@" + t for t in tiles],
        "soldierModelTemplate": "@SK_SoldierModel",
        "soldierTexture": ["sk_soldier_" + colour],
        "spearTemplate": "@SK_Spear%d" % n,
        "forcefieldTemplate": "@SK_Forcefield",
        "modelTemplate": "@SK_TowerModel",
        "modelCollapsedTemplate": "@SK_TowerCollapsedModel",
        "spierExplosionFXTemplate": ["@SK_TowerHit"],
        "collapseFXTemplate": ["@SK_TowerCollapse"],
        "modelAnimationController": "sk_tower",
        "cannonBar": "@%s/Spear/Bar/Fill:Image" % panel,
        "defenceBar": "@%s/Defend/Bar/Fill:Image" % panel,
        "soldierBar": "@%s/Attack/Bar/Fill:Image" % panel,
        "energyBar": "@%s/Energy/Track/Fill:RectTransform" % panel,
        "fxDamageLow": "@%s/Player%dTower/SmokeLow:ParticleSystem" % (V, n),
        "fxDamageHigh": "@%s/Player%dTower/SmokeHigh:ParticleSystem" % (V, n),
        "cannonShootAudioClip": ["sk_cannon_1", "sk_cannon_2"],
        "soldierDamageRawAudioClip": ["sk_hit_1", "sk_hit_2"],
        "soldierDamageForcefield1AudioClip": ["sk_shield_hit_1", "sk_shield_hit_2"],
        "soldierDamageForcefield2AudioClip": ["sk_shield_hum"],
    }
    smoke = dict(lifetime=(1.0, 1.5), speed=(0.3, 0.7), size=(0.55, 0.85), color_start=(0.6, 0.6, 0.62, 0.85),
                 color_end=(0.45, 0.45, 0.45, 0), material="sk_smoke", shape="Cone", radius=0.3, play=False, size_end=1.8)
    return obj("Player%dTower" % n, [0, 0, z], [0, 0 if n == 1 else 180, 0], tag="SK_Tower", components={
        "BoxCollider": {"isTrigger": True, "size": TRIGGER, "center": [0, TRIGGER[1] / 2, 0]},
        "SK_Tower": tower_component,
    }, children=[
        obj("SpearRoot"),
        source("CannonShoot"),
        source("ForcefieldSound", "sk_shield_hum", loop=True, volume=0),
        source("SoldierDamageRaw"),
        source("SoldierDamageForcefield1"),
        source("SoldierDamageForcefield2", volume=0.6),
        source("ExplosionSound", "sk_collapse"),
        obj("SmokeLow", [0.4, 2.2, -0.3], [-90, 0, 0], components=particles(1, True, rate=8, max_particles=24, **smoke)),
        obj("SmokeHigh", [-0.4, 2.4, 0.3], [-90, 0, 0], components=particles(1, True, rate=8, max_particles=24, **dict(
            smoke, color_start=(0.12, 0.1, 0.1, 0.8), color_end=(0.05, 0.05, 0.05, 0)))),
    ])


def tiles(n):
    sz = -1 if n == 1 else 1
    # Tile 0 is at the player's left hand: the top player faces down the field.
    xs = TILE_X if n == 1 else [-x for x in TILE_X]
    return obj("Player%dTiles" % n, children=[
        obj("Tile%d" % i, [x, 0, sz * TILE_Z], [0, 0 if n == 1 else 180, 0],
            components={"SK_SpawnTile": {"modelTemplate": "@SK_SpawnTileModel"}})
        for i, x in enumerate(xs)])


def background():
    # Turned half round about its normal, so v grows down the screen (see tug_texture).
    return obj("Background", children=[
        flat("Tile", 0, -0.5, 0, SCREEN_W + 0.4, ORTHO * 2 + 0.4, "sk_background", rot_y=180),
    ])


def tutorial():
    card_w, card_h = 8.6, 2.0
    steps = []
    arrows = {1: (-2.95, -5.55, 0), 2: (-2.35, -4.6, 90), 3: (2.95, -5.55, 0)}
    for i in range(len(STEPS)):
        kids = [flat("Card", 0, 0, 0.6, card_w, card_h, "sk_step_%d" % i)]
        if i in arrows:
            x, z, turn = arrows[i]
            # The arrow texture points down the screen; the second one turns to point right.
            kids.append(obj("Arrow", [x, 0, z], children=[flat("Picture", 0, 0, 0, 1.0, 1.0, "sk_arrow",
                                                                rot_y=turn)]))
        steps.append(obj("Step%d" % i, children=kids, active=False))
    return obj("Tutorial", [0, 6, 0], active=False, components={"Animator": {"controller": "sk_tutorial"}},
               children=steps)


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


def image(color, sprite=None, filled=False, raycast=False):
    i = {"color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
        i["preserveAspect"] = True
    if filled:
        i.update({"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0})
    return {"Image": i}


def calls(*methods):
    return {"calls": [{"target": "@MainController", "component": "MainController", "method": m} for m in methods]}


def bar(track, fill, width):
    return ui("Bar", rect((0.5, 0), (0.5, 0), (0, 12), (width, 12), (0.5, 0)), shape(track, 6), [
        ui("Fill", rect((0, 0), (1, 1), (0, 0), (-4, -4)), image(fill, filled=True))])


def panel(n):
    main = BLUE if n == 1 else AMBER
    dark = BLUE_DARK if n == 1 else AMBER_DARK
    text = "#ffffff" if n == 1 else INK
    track = BLUE_DARK if n == 1 else "#fff3c4"
    fill = "#ffffff" if n == 1 else INK
    player = "Player%d" % n

    def button(name, x, width, label, hint, comps, colour, text_colour, bar_track, bar_fill):
        return ui(name, rect((0, 0), (0, 0), (x, 10), (width, 104), (0, 0)), comps, [
            ui("Label", rect((0.5, 1), (0.5, 1), (0, -12), (width - 30, 40), (0.5, 1)),
               image(text_colour, label)),
            ui("Hint", rect((0.5, 1), (0.5, 1), (0, -54), (width - 30, 24), (0.5, 1)), image(text_colour, hint)),
            bar(bar_track, bar_fill, width - 40),
        ])

    attack = {"VectorShape": shape(main, 18, raycast=True)["VectorShape"],
              "PointerEvents": {"onPointerDown": calls("Spearkeep_%sAttack" % player)}}
    defend = {"VectorShape": shape(main, 18, raycast=True)["VectorShape"],
              "PointerEvents": {"onPointerDown": calls("Spearkeep_%sStartDefend" % player),
                                "onPointerUp": calls("Spearkeep_%sStopDefend" % player)}}
    kids = [
        ui("Back", rect((0, 0), (1, 1)), shape(PANEL, 0)),
        ui("Edge", rect((0, 1), (1, 1), (0, 0), (0, 6), (0.5, 1)), shape(main, 0)),
        ui("Energy", rect((0, 1), (1, 1), (0, -12), (0, 34), (0.5, 1)), {}, [
            ui("Caption", rect((0, 0.5), (0, 0.5), (14, 0), (112, 28), (0, 0.5)), image("#ffffff", "sk_label_energy")),
            ui("Track", rect((0, 0), (1, 1), (64, 0), (-156, 0)), shape("#05080d", 10), [
                ui("Fill", rect((0, 0.5), (0, 0.5), (4, 0), (3800, 300), (0, 0.5)), shape(main, 10),
                   scale=[0.1, 0.08, 1])]),
        ]),
        button("Attack", 14, 172, "sk_label_attack", "sk_hint_attack", attack, main, text, track, fill),
        button("Spear", 194, 152, "sk_label_spear", "sk_hint_spear", shape("#1b2538", 18), "#1b2538", "#ffffff",
               "#05080d", main),
        button("Defend", 354, 172, "sk_label_defend", "sk_hint_defend", defend, main, text, track, fill),
    ]
    if n == 1:
        return ui("Player1Panel", rect((0, 0), (1, 0), (0, 0), (0, PANEL_H), (0.5, 0)), {}, kids)
    # The top panel faces the top player: the same layout turned half round on the top edge.
    return ui("Player2Panel", rect((0, 1), (1, 1), (0, -PANEL_H / 2), (0, PANEL_H), (0.5, 0.5)), {}, kids,
              rotation=[0, 0, 180])


def in_game_gui():
    canvas = scenegen.canvas(20)
    canvas["multiTouch"] = True
    return ui("InGameGUI", rect((0, 0), (1, 1)), {"Canvas": canvas}, [panel(1), panel(2)], active=False)


def view_root():
    view = {
        "mainCamera": "@%s/Camera:Camera" % V,
        "transitionEffectColor": [0.6, 0.4, 0.25, 1],
        "directionalLight": "@%s/Light:Light" % V,
        "fingerManager": "@%s/FingerManager:FingerManager" % V,
        "background": "@%s/Background" % V,
        "backgroundTile": "@%s/Background/Tile:MeshRenderer" % V,
        "tutorial": "@%s/Tutorial" % V,
        "tutorials": ["@%s/Tutorial/Step%d" % (V, i) for i in range(len(STEPS))],
        "inGameGUI": "@%s/InGameGUI" % V,
        "soldierRoot": "@%s/Soldiers:Transform" % V,
        "soldierTemplate": "@SK_Soldier",
        "player1Tower": "@%s/Player1Tower:SK_Tower" % V,
        "player2Tower": "@%s/Player2Tower:SK_Tower" % V,
        "backgroundSoundSource": "@%s/Music:AudioSource" % V,
    }
    return obj(V, ORIGIN, components={"SpearkeepView": view}, children=[
        obj("Camera", [0, 30, 0], [90, 0, 0], None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": "#10151f", "cullingMask": 1 << LAYER}}),
        obj("Light", [0, 10, 0], [55, 25, 0], None, {"Light": {
            "type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.0, "cullingMask": 1 << LAYER}},
            active=False),
        obj("FingerManager", components={"FingerManager": {"mainCamera": "@%s/Camera:Camera" % V}}),
        source("Music", "sk_music", loop=True, volume=0, group="Music"),
        background(),
        tiles(1),
        tiles(2),
        tower(1),
        tower(2),
        obj("Soldiers"),
        tutorial(),
        in_game_gui(),
    ])


# ------------------------------------------------------------------ templates


def tower_model():
    kids = [
        flat("Shadow", 0.15, 0.01, -0.15, 3.2, 3.2, "sk_shadow"),
        mesh("Base", "Cylinder", "sk_stone_dark", [0, 0.5, 0], None, [2.4, 0.5, 2.4]),
        mesh("Wall", "Cylinder", "sk_stone", [0, 1.6, 0], None, [2.0, 0.75, 2.0]),
        mesh("Roof", "Cylinder", "SoldierPlayer", [0, 2.42, 0], None, [1.62, 0.04, 1.62]),
    ]
    for i in range(10):
        a = 2 * math.pi * i / 10
        kids.append(mesh("Merlon%d" % i, "Cube", "sk_stone_light", [0.92 * math.sin(a), 2.6, 0.92 * math.cos(a)],
                         [0, math.degrees(a), 0], [0.36, 0.4, 0.26]))
    kids += [
        mesh("ReadyGlow", "Quad", "sk_ready_glow", [0, 2.5, 0.45], [90, 0, 0], [1.5, 1.5, 1]),
        obj("Cannon", [0, 2.75, 0.45], children=[
            mesh("Barrel", "Cylinder", "sk_iron", [0, 0, 0.1], [90, 0, 0], [0.42, 0.45, 0.42]),
            mesh("Mouth", "Torus", "sk_iron", [0, 0, 0.55], [90, 0, 0], [0.55, 0.55, 0.55]),
            mesh("Hub", "Sphere", "sk_iron", [0, 0, -0.3], None, [0.6, 0.6, 0.6]),
        ]),
        # The health bar lies in front of the tower, on the ground between it and its tiles.
        flat("HealthFrame", 0, 0.02, 1.45, 2.0, 0.34, "sk_health_frame"),
        flat("HealthBar", 0, 0.03, 1.45, 1.86, 0.22, "sk_health"),
        obj("SpearNode", SPEAR_NODE),
    ]
    return obj("SK_TowerModel", components={"Animator": {"controller": "sk_tower"}}, children=kids)


def collapsed_model():
    kids = [
        flat("Soot", 0, 0.01, 0, 3.6, 3.6, "sk_soot"),
        mesh("Stump", "Cylinder", "sk_rubble", [0, 0.3, 0], None, [2.3, 0.3, 2.3]),
        mesh("Banner", "Cube", "SoldierPlayer", [0.3, 0.66, -0.2], [8, 25, 12], [1.4, 0.06, 0.9]),
    ]
    blocks = [(-0.7, 0.45, 35, 0.6), (0.8, 0.55, -20, 0.5), (0.2, -0.8, 60, 0.55), (-0.4, -0.3, 10, 0.7),
              (1.2, -0.6, 75, 0.4), (-1.2, 0.9, -40, 0.45), (0.6, 1.1, 15, 0.5)]
    for i, (x, z, turn, s) in enumerate(blocks):
        kids.append(mesh("Block%d" % i, "Cube", "sk_stone" if i % 2 else "sk_stone_dark", [x, 0.6 + 0.1 * (i % 3), z],
                         [15 * (i % 3), turn, 20 * ((i + 1) % 2)], [s, s * 0.6, s * 0.8]))
    return obj("SK_TowerCollapsedModel", children=kids)


def forcefield():
    # The tower turns the dome's root to Euler(-90, t * 30, 0) while it is up; the dome sits on the
    # root's z axis, which that turn points up.
    return obj("SK_Forcefield", children=[mesh("Dome", "Sphere", "sk_forcefield", [0, 0, 1.2], None, [4.2, 4.2, 4.2])])


def spawn_tile_model():
    return obj("SK_SpawnTileModel", children=[obj("SpawnTIle", children=[
        flat("Rim", 0, 0.015, 0, 1.32, 1.32, "sk_tile_rim"),
        flat("Plate", 0, 0.02, 0, 1.1, 1.1, "SoldierPlayer"),
        flat("SpawnTIleCenterGlow", 0, 0.05, 0, 1.7, 1.7, "sk_tile_glow"),
    ])])


def soldier():
    return obj("SK_Soldier", tag="SK_Soldier", components={
        "SphereCollider": {"isTrigger": True, "radius": SOLDIER_R, "center": [0, 0.45, 0]},
        "Rigidbody": {"isKinematic": True, "useGravity": False},
        "SK_Soldier": {"sparkFXTemplate": "@SK_SoldierSpark", "destroyFXTemplate": ["@SK_SoldierBreak"]},
    })


def soldier_model():
    body = obj("Body", [0, 0.5, 0], children=[
        mesh("Ball", "Sphere", "sk_soldier", None, None, [0.7, 0.7, 0.7]),
        mesh("Helmet", "Sphere", "sk_soldier_dark", [0, 0.26, -0.02], None, [0.46, 0.26, 0.46]),
        mesh("Pike", "Cube", "sk_soldier_dark", [0.32, 0.05, 0.32], None, [0.1, 0.1, 1.0]),
        mesh("Shield", "Cylinder", "sk_soldier_dark", [-0.34, 0, 0.12], [0, 0, 90], [0.48, 0.05, 0.48]),
        obj("FuseParticleNode", [0, 0.38, -0.12]),
    ])
    root = obj("SoldierRoot", children=[
        body,
        mesh("FootL", "Sphere", "sk_soldier_dark", [-0.14, 0.1, 0], None, [0.18, 0.14, 0.26]),
        mesh("FootR", "Sphere", "sk_soldier_dark", [0.14, 0.1, 0], None, [0.18, 0.14, 0.26]),
    ])
    return obj("SK_SoldierModel", children=[obj("RootRoot", components={
        "Animation": {"clip": "sk_soldier_walk", "clips": ["sk_soldier_walk"], "playAutomatically": True}},
        children=[root])])


def spear(n):
    # Placed where the cannon's mouth is in the tower's frame: a copy under a tower's spear root
    # starts at the spear node, so the turn toward the target is taken from there.
    return obj("SK_Spear%d" % n, SPEAR_NODE, tag="SK_Spear", components={
        "SphereCollider": {"isTrigger": True, "radius": 0.3},
        "Rigidbody": {"isKinematic": True, "useGravity": False},
        "SK_Spear": {"destroyFXTemplate": ["@SK_SpearBreak"], "reflectFXTemplate": ["@SK_SpearReflect"],
                     "reflectAudioClip": ["sk_reflect"], "modelTemplate": "@SK_SpearModel%d" % n},
    }, children=[source("ReflectSound")])


def spear_model(n):
    colour = "blue" if n == 1 else "amber"
    return obj("SK_SpearModel%d" % n, children=[
        mesh("Shaft", "Cube", "sk_wood", [0, 0, -0.1], None, [0.14, 0.14, 1.5]),
        mesh("Tip", "Cube", "sk_tip_" + colour, [0, 0, 0.72], [0, 45, 0], [0.34, 0.1, 0.34]),
        mesh("Fletch", "Cube", "sk_fletch_" + colour, [0, 0, -0.78], [0, 45, 0], [0.4, 0.08, 0.4]),
    ])


def effects():
    return [
        obj("SK_SoldierSpark", components=particles(1, True, rate=18, lifetime=(0.2, 0.4), speed=(0.5, 1.2),
                                                   size=(0.08, 0.16), color_start=(1, 0.9, 0.5, 1),
                                                   color_end=(1, 0.3, 0.1, 0), radius=0.05, max_particles=12)),
        obj("SK_SoldierBreak", [0, 0.5, 0], components=particles(0.6, False, burst=18, lifetime=(0.3, 0.6),
                                                                 speed=(1.5, 3.5), size=(0.12, 0.28),
                                                                 color_start=(1, 0.8, 0.4, 1),
                                                                 color_end=(0.4, 0.4, 0.4, 0), max_particles=24)),
        obj("SK_SpearBreak", components=particles(0.5, False, burst=12, lifetime=(0.25, 0.5), speed=(1.5, 3.0),
                                                 size=(0.08, 0.2), color_start=(0.9, 0.7, 0.45, 1),
                                                 color_end=(0.5, 0.35, 0.2, 0), max_particles=16)),
        obj("SK_SpearReflect", components=particles(0.4, False, burst=16, lifetime=(0.2, 0.4), speed=(2, 4),
                                                   size=(0.1, 0.22), color_start=(0.7, 0.95, 1, 1),
                                                   color_end=(0.3, 0.7, 1, 0), max_particles=20),
            children=[flat("Ring", 0, 0, 0, 1.4, 1.4, "sk_reflect_ring")]),
        obj("SK_TowerHit", [0, 2.2, 0], components=particles(0.7, False, burst=26, lifetime=(0.35, 0.7),
                                                             speed=(2, 4.5), size=(0.15, 0.35),
                                                             color_start=(1, 0.75, 0.3, 1),
                                                             color_end=(0.35, 0.3, 0.3, 0), max_particles=30)),
        obj("SK_TowerCollapse", [0, 1.0, 0], components=particles(1.6, False, burst=40, lifetime=(0.8, 1.5),
                                                                  speed=(1.5, 3.5), size=(0.6, 1.2),
                                                                  color_start=(1, 1, 1, 0.9), color_end=(1, 1, 1, 0),
                                                                  material="sk_dust", radius=1.0, max_particles=40,
                                                                  size_end=2.0)),
    ]


def templates():
    return [tower_model(), collapsed_model(), forcefield(), spawn_tile_model(), soldier(), soldier_model(),
            spear(1), spear(2), spear_model(1), spear_model(2)] + effects()


# ------------------------------------------------------------------ clips and animator graphs


def clips():
    out = {}
    glow = "ReadyGlow"
    out["sk_tower_idle"] = scenegen.clip(0.2, [
        curve(glow, "Renderer", "material._Color.a", [(0, 0.0), (0.2, 0.0)]),
        curve("Cannon", "Transform", "localPosition.z", [(0, 0.25), (0.2, 0.25)]),
    ], wrap="clampForever", name="Idle")
    out["sk_tower_ready"] = scenegen.clip(1.2, [
        curve(glow, "Renderer", "material._Color.a", [(0, 0.55), (0.6, 0.9), (1.2, 0.55)], "smooth"),
        curve("Cannon", "Transform", "localPosition.z", [(0, 0.45), (1.2, 0.45)]),
    ], wrap="loop", name="IdleReady")
    out["sk_tower_shoot"] = scenegen.clip(0.3, [
        curve(glow, "Renderer", "material._Color.a", [(0, 1.0), (0.3, 0.3)]),
        curve("Cannon", "Transform", "localPosition.z", [(0, 0.1), (0.3, 0.45)], "smooth"),
    ], wrap="once", name="Shoot")
    out["sk_soldier_walk"] = scenegen.clip(0.4, [
        curve("SoldierRoot/Body", "Transform", "localPosition.y", [(0, 0.5), (0.1, 0.58), (0.2, 0.5), (0.3, 0.58),
                                                                   (0.4, 0.5)], "smooth"),
        curve("SoldierRoot/FootL", "Transform", "localPosition.z", [(0, -0.12), (0.2, 0.12), (0.4, -0.12)]),
        curve("SoldierRoot/FootR", "Transform", "localPosition.z", [(0, 0.12), (0.2, -0.12), (0.4, 0.12)]),
    ], wrap="loop", name="walk")
    # The tutorial's opening: the title card grows in and holds, then the steps begin.
    cards = ["Step%d/Card" % i for i in range(len(STEPS))]
    intro = []
    for c in cards:
        for axis in ("x", "y"):
            base = 8.6 if axis == "x" else 2.0
            intro.append(curve(c, "Transform", "localScale." + axis, [(0, base * 0.3), (0.35, base * 1.05),
                                                                      (0.5, base), (3.0, base)], "smooth"))
    out["sk_tutorial_intro"] = scenegen.clip(3.0, intro, wrap="clampForever", name="Intro")
    idle = []
    for c in cards:
        idle += [curve(c, "Transform", "localScale.x", [(0, 8.6), (1, 8.6)]),
                 curve(c, "Transform", "localScale.y", [(0, 2.0), (1, 2.0)])]
    for i in (1, 2, 3):
        axis = "localPosition.x" if i == 2 else "localPosition.z"
        base = {1: -5.55, 2: -2.35, 3: -5.55}[i]
        swing = -0.25 if i == 2 else 0.25
        idle.append(curve("Step%d/Arrow" % i, "Transform", axis, [(0, base), (0.5, base + swing), (1, base)], "smooth"))
    out["sk_tutorial_idle"] = scenegen.clip(1.0, idle, wrap="loop", name="Idle")
    return out


def animators():
    tower_graph = {"parameters": [{"name": "IsReady", "type": "bool", "default": True}, {"name": "Shoot", "type": "trigger"}],
                   "layers": [animator_layer([
                       state("IdleReady", "sk_tower_ready", loop=True),
                       state("Idle", "sk_tower_idle"),
                       state("Shoot", "sk_tower_shoot"),
                   ], [
                       {"from": "any", "to": "Shoot", "conditions": [trigger("Shoot")], "canTransitionToSelf": True},
                       on("IdleReady", "Idle", [{"parameter": "IsReady", "mode": "ifNot"}]),
                       on("Idle", "IdleReady", [{"parameter": "IsReady", "mode": "if"}]),
                       after("Shoot", "IdleReady", [{"parameter": "IsReady", "mode": "if"}]),
                       after("Shoot", "Idle", [{"parameter": "IsReady", "mode": "ifNot"}]),
                   ], default_state="IdleReady")]}
    tutorial_graph = {"parameters": [], "layers": [animator_layer([
        state("Intro", "sk_tutorial_intro"),
        state("Idle", "sk_tutorial_idle", loop=True),
    ], [after("Intro", "Idle")], default_state="Intro")]}
    return {"sk_tower": tower_graph, "sk_tutorial": tutorial_graph}


# ------------------------------------------------------------------ sounds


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
    # A marching loop of eight beats at 120 a minute: drum on every beat, a bass line and a horn
    # call that answers itself.
    beat = 0.5
    parts = []
    for b in range(16):
        parts.append(noise(0.12, b * beat, 0.55 if b % 4 == 0 else 0.35, "brown", 300, release=0.1))
        if b % 2:
            parts.append(noise(0.05, b * beat + beat / 2, 0.18, "white", 5000, release=0.04))
    bass = ["D2", "D2", "A1", "A1", "F2", "F2", "C2", "C2", "D2", "D2", "A1", "A1", "Bb1", "Bb1", "A1", "A1"]
    for b, note in enumerate(bass):
        parts.append({"type": "tone", "wave": "triangle", "note": note, "duration": beat * 0.8, "gain": 0.35,
                      "at": b * beat, "envelope": {"attack": 0.01, "release": 0.1}})
    melody = [("D4", 0, 1), ("F4", 1, 0.5), ("A4", 1.5, 1.5), ("G4", 3, 0.5), ("F4", 3.5, 0.5), ("E4", 4, 1),
              ("C4", 5, 1), ("D4", 6, 2), ("A4", 8, 1), ("C5", 9, 0.5), ("A4", 9.5, 1.5), ("G4", 11, 0.5),
              ("F4", 11.5, 0.5), ("E4", 12, 1), ("F4", 13, 1), ("D4", 14, 2)]
    for note, start, length in melody:
        parts.append({"type": "tone", "wave": "square", "duty": 0.3, "note": note, "duration": length * beat * 0.9,
                      "gain": 0.16, "at": start * beat, "envelope": {"attack": 0.02, "release": 0.08},
                      "filter": {"type": "lowpass", "freq": 2400}})
    return {"channels": 1, "seed": 17, "normalize": 0.6, "parts": [{"type": "layer", "parts": parts}]}


def sounds():
    s = {
        "sk_cannon_1": [noise(0.35, 0, 0.9, "brown", 900, to=200, release=0.3), tone(90, 0.25, 0, "sine", 0.6, to=45)],
        "sk_cannon_2": [noise(0.32, 0, 0.9, "brown", 1100, to=250, release=0.28), tone(110, 0.22, 0, "sine", 0.6, to=50)],
        "sk_hit_1": [noise(0.22, 0, 0.8, "pink", 1800, to=400, release=0.18), tone(160, 0.15, 0, "square", 0.2, to=80)],
        "sk_hit_2": [noise(0.2, 0, 0.8, "pink", 2200, to=500, release=0.16), tone(140, 0.14, 0, "square", 0.2, to=70)],
        "sk_shield_hit_1": [tone(880, 0.25, 0, "sine", 0.35, to=660, release=0.2), tone(1320, 0.18, 0, "sine", 0.2)],
        "sk_shield_hit_2": [tone(990, 0.25, 0, "sine", 0.35, to=740, release=0.2), tone(1480, 0.18, 0, "sine", 0.2)],
        "sk_shield_hum": [tone(220, 2.0, 0, "saw", 0.12, attack=0.05, release=0.05),
                          tone(221.5, 2.0, 0, "saw", 0.12, attack=0.05, release=0.05)],
        "sk_reflect": [tone(600, 0.2, 0, "triangle", 0.4, to=1400, release=0.12)],
        "sk_collapse": [noise(1.4, 0, 1.0, "brown", 700, to=120, release=1.0), tone(60, 1.0, 0, "sine", 0.5, to=30)],
    }
    out = {name: {"channels": 1, "seed": 5, "normalize": 0.7, "parts": parts} for name, parts in s.items()}
    out["sk_music"] = music()
    return out


# ------------------------------------------------------------------ checks


def checks():
    t = ["Player1Tower", "Player2Tower"]
    paths = ["Spearkeep", "Spearkeep/Camera", "Spearkeep/Soldiers", "Spearkeep/Tutorial", "Spearkeep/InGameGUI",
             "Spearkeep/Background/Tile"]
    for name in t:
        paths += ["Spearkeep/%s/%s" % (name, c) for c in (
            "SpearRoot", "CannonShoot", "ForcefieldSound", "SoldierDamageRaw", "SoldierDamageForcefield1",
            "SoldierDamageForcefield2", "ExplosionSound", "SmokeLow", "SmokeHigh")]
    paths += ["SK_TowerModel/HealthBar", "SK_TowerModel/SpearNode", "SK_TowerCollapsedModel", "SK_Forcefield",
              "SK_SpawnTileModel/SpawnTIle/SpawnTIleCenterGlow", "SK_SoldierModel/RootRoot/SoldierRoot/Body/FuseParticleNode",
              "SK_Soldier", "SK_Spear1/ReflectSound", "SK_Spear2/ReflectSound", "SK_SpearModel1", "SK_SpearModel2"]
    return {"scene": "Main", "paths": paths, "tags": ["MainController", "SK_Tower", "SK_Soldier", "SK_Spear"],
            "assets": {"Material": sorted(MATERIALS.keys()), "AnimatorController": ["sk_tower", "sk_tutorial"]},
            "states": {"SK_TowerModel:Animator": ["IdleReady"], "Spearkeep/Tutorial:Animator": ["Intro", "Idle"]}}


def main():
    tug_texture()
    health_texture()
    soldier_textures()
    misc_textures()
    caption_textures()
    label_textures()
    materials()
    out = scenegen.AssetWriter()
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    for name, a in animators().items():
        out.json("animators/%s.json" % name, a)
    for name, s in sounds().items():
        out.json("sounds/%s.json" % name, s)
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/spearkeep.json", scene, header="""
Spearkeep: the duel field seen from above, the two towers with their spawn tiles, sounds and
smokes, the soldier root, the tutorial's step pictures, the two button panels, and the tower,
shield, tile, soldier, spear and effect templates.
Written by games/spearkeep/scene/make_spearkeep_scene.py: change the script, not this file.""")
    out.json("checks/spearkeep.json", checks())


if __name__ == "__main__":
    main()
