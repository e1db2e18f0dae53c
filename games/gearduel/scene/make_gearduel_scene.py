#!/usr/bin/env python3
"""Writes Gearduel's scene (assets/scenes/Gearduel.json, the duel's own scene, loaded beside
"Main" while the duel runs), its materials, texture recipes, clips, animator graphs and
synthesized sounds (assets/*/gd_*.json) and its scene check (assets/checks/gearduel.json).

Run it from anywhere: python3 games/gearduel/scene/make_gearduel_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout (y is up, the floor at y 0): a walled arena 30 units across (x) and 44 long (z) in
the middle of a ground plane 160 units square, far from Main's views at x -600. The bottom
player's red robot starts at z -14 facing +z, the top player's blue robot at z +14 facing -z.
Each robot carries its player's chase camera (behind and above it, looking ahead over it); the
bottom player's camera draws the bottom half of the screen, the top player's the top half,
rolled half round so the player opposite sees it upright. The arena's walls are low, so a
camera behind a robot at a wall still sees over it, and every aiming ray ends on the ground.
Each half has its player's joystick (left), fire button with the rocket slots (right), health
bar (along the middle) and reticle (where the other robot shows); the top half's controls are
the same layout turned half round.
"""

import functools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, curve, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Gearduel")  # 24
UI_LAYER = scenegen.layer("UI")
ORIGIN = [-600, 0, 0]
V = "Gearduel"

# --- measures (world units)
ARENA_W = 30
ARENA_L = 44
GROUND = 160
WALL_H = 1.2
START_Z = 14
ROBOT_BOX = [1.3, 1.6, 1.1]   # the robot's collider, lifted clear of the floor
ROBOT_BOX_Y = 0.9
GUN_X = 1.0                  # the guns sit outside the body's collider
GUN_NODE_Y = 1.25
GUN_NODE_Z = 0.75
CAMERA = [0, 4.2, -6.5]      # in the robot's frame
CAMERA_PITCH = 20
PLATFORM_X = 10

# --- canvas units (540 x 960 reference; each half is 540 x 480)
JOY = 190
JOY_AT = (118, 118)
FIRE = 150
FIRE_AT = (540 - 100, 112)
RETICLE_AT = (270, 380)

RED = "#f74834"        # bottom player (247, 72, 52)
BLUE = "#4d75ad"       # top player (77, 117, 173)
RED_DARK = "#6e1a10"
BLUE_DARK = "#1c3252"
INK = "#10131a"


def rgb(hexcolor, alpha=1.0):
    h = hexcolor.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


# ------------------------------------------------------------------ textures

TEXTURES = {}


def textures():
    TEXTURES["gd_ground"] = {"size": [128, 128], "wrap": "repeat", "shapes": [
        {"type": "rect", "rect": [0, 0, 128, 128], "color": "#5d6b4a"},
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#55633f"},
        {"type": "rect", "rect": [64, 64, 64, 64], "color": "#55633f"}]}
    TEXTURES["gd_floor"] = {"size": [128, 128], "wrap": "repeat", "shapes": [
        {"type": "rect", "rect": [0, 0, 128, 128], "color": "#5a5d63"},
        {"type": "rect", "rect": [3, 3, 122, 122], "color": "#6a6d73"},
        {"type": "line", "from": [0, 64], "to": [128, 64], "width": 2, "color": "#55585e"},
        {"type": "line", "from": [64, 0], "to": [64, 128], "width": 2, "color": "#55585e"}]}
    TEXTURES["gd_crate"] = {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#9a6a36"},
        {"type": "rect", "rect": [6, 6, 52, 52], "color": "#b98446"},
        {"type": "line", "from": [6, 6], "to": [58, 58], "width": 6, "color": "#9a6a36"},
        {"type": "line", "from": [6, 58], "to": [58, 6], "width": 6, "color": "#9a6a36"}]}
    TEXTURES["gd_ring"] = {"size": [256, 256], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [128, 128], "radius": 124, "color": [0.06, 0.07, 0.1, 0.55]},
        {"type": "ring", "center": [128, 128], "radius": 118, "width": 10, "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_knob"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [64, 64], "radius": 62, "color": [1, 1, 1, 1]},
        {"type": "ring", "center": [64, 64], "radius": 46, "width": 6, "color": [0, 0, 0, 0.35]}]}
    TEXTURES["gd_round"] = {"size": [256, 256], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [128, 128], "radius": 126, "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_fire_label"] = {"size": [256, 64], "wrap": "clamp", "shapes": [
        {"type": "text", "text": "FIRE", "center": [128, 32], "height": 46, "bold": True, "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_move_label"] = {"size": [256, 64], "wrap": "clamp", "shapes": [
        {"type": "text", "text": "MOVE", "center": [128, 32], "height": 40, "bold": True, "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_rocket_icon"] = {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "polygon", "points": [[32, 2], [44, 20], [44, 50], [20, 50], [20, 20]], "color": [1, 1, 1, 1]},
        {"type": "polygon", "points": [[20, 42], [8, 60], [20, 54]], "color": [1, 1, 1, 1]},
        {"type": "polygon", "points": [[44, 42], [56, 60], [44, 54]], "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_reticle"] = {"size": [128, 128], "wrap": "clamp", "shapes": [
        {"type": "ring", "center": [64, 64], "radius": 40, "width": 9, "color": [0, 0, 0, 0.55]},
        {"type": "ring", "center": [64, 64], "radius": 40, "width": 5, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [64, 2], "to": [64, 30], "width": 6, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [64, 98], "to": [64, 126], "width": 6, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [2, 64], "to": [30, 64], "width": 6, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [98, 64], "to": [126, 64], "width": 6, "color": [1, 1, 1, 1]},
        {"type": "circle", "center": [64, 64], "radius": 5, "color": [1, 1, 1, 1]}]}
    TEXTURES["gd_heart"] = {"size": [64, 64], "wrap": "clamp", "shapes": [
        {"type": "circle", "center": [21, 24], "radius": 15, "color": [1, 1, 1, 1]},
        {"type": "circle", "center": [43, 24], "radius": 15, "color": [1, 1, 1, 1]},
        {"type": "polygon", "points": [[7, 28], [57, 28], [32, 58]], "color": [1, 1, 1, 1]}]}


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, shader, color=None, texture=None, scale=None, queue=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, queue=queue)
    return name


def materials():
    mat("gd_ground", "Diffuse", [1, 1, 1, 1], "gd_ground", scale=[40, 40])
    mat("gd_floor", "Diffuse", [1, 1, 1, 1], "gd_floor", scale=[8, 11])
    mat("gd_wall", "Diffuse", "#4a4f5a")
    mat("gd_wall_top", "Diffuse", "#f0c419")
    mat("gd_crate", "Diffuse", [1, 1, 1, 1], "gd_crate")
    mat("gd_pillar", "Diffuse", "#c9c3b5")
    mat("gd_pillar_band", "Diffuse", "#7b7466")
    mat("gd_platform", "Diffuse", "#2f343d")
    mat("gd_platform_glow", "Additive", [0.35, 1, 0.5, 1], "gd_ring")
    mat("gd_pickup", "Diffuse", "#3ddc6a")
    mat("gd_heal", "Additive", [0.4, 1, 0.55, 0.9], "gd_ring")
    mat("gd_red", "Diffuse", RED)
    mat("gd_red_dark", "Diffuse", RED_DARK)
    mat("gd_blue", "Diffuse", BLUE)
    mat("gd_blue_dark", "Diffuse", BLUE_DARK)
    mat("gd_metal", "Diffuse", "#30343b")
    mat("gd_eye", "Unlit/Color", "#fff4a3")
    mat("gd_rocket", "Diffuse", "#e8e8e8")
    mat("gd_rocket_tip", "Unlit/Color", "#ff8a1f")
    mat("gd_fire", "Particles", [1, 0.6, 0.2, 1], "SoftDot")
    mat("gd_smoke", "Particles", [1, 1, 1, 1], "SoftDot")
    mat("gd_splinter", "Particles", [0.72, 0.5, 0.26, 1], "SoftDot")
    mat("gd_heal_spark", "Particles", [0.5, 1, 0.6, 1], "SoftDot")


# ------------------------------------------------------------------ objects

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def mesh(name, primitive, material, pos=None, rot=None, scale=None, children=None, extra=None, active=None, tag=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(primitive, material, extra), children, active=active,
               tag=tag)


def box_collider(size, center=(0, 0, 0)):
    return {"BoxCollider": {"size": list(size), "center": list(center)}}


def particles(duration, looping, burst=None, rate=0, lifetime=(0.4, 0.8), speed=(1, 3), size=(0.15, 0.3),
              color_start=(1, 1, 1, 1), color_end=(1, 1, 1, 0), material="gd_fire", shape="Sphere", radius=0.2,
              gravity=0.0, max_particles=60, size_end=None):
    p = {"duration": duration, "looping": looping, "playOnAwake": True,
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


def source(name, clip=None, loop=False, volume=1.0, group="Sound", play=False, pos=None):
    comp = {"playOnAwake": play, "volume": volume, "outputGroup": group}
    if clip:
        comp = {"clip": clip, "loop": loop, **comp}
    return obj(name, pos, components={"AudioSource": comp})


# --- the arena


def crate_stack(name, x, z, turn, high):
    """A stack of crates knocked out as one: the tagged parent, its crates (with colliders) as
    children, so a rocket on any crate takes the whole stack."""
    kids = [mesh(name + "Low", "Cube", "gd_crate", [0, 0.6, 0], None, [1.2, 1.2, 1.2], extra=box_collider([1, 1, 1]))]
    if high:
        kids.append(mesh(name + "High", "Cube", "gd_crate", [0.1, 1.7, -0.05], [0, 20, 0], [1.0, 1.0, 1.0],
                         extra=box_collider([1, 1, 1])))
    return obj(name, [x, 0, z], [0, turn, 0], tag="GD_Destructible", children=kids)


def pillar(name, x, z):
    """A pillar knocked out by one rocket: its collider is on the tagged object itself."""
    return mesh(name, "Cylinder", "gd_pillar", [x, 1.25, z], None, [1.1, 1.25, 1.1], tag="GD_Destructible",
                extra={"CapsuleCollider": {"radius": 0.5, "height": 2, "direction": 1}},
                children=[mesh(name + "Band", "Cylinder", "gd_pillar_band", [0, 0.55, 0], None, [1.08, 0.08, 1.08])])


def platform(n, x):
    return obj("PickupPlatform%d" % n, [x, 0, 0], components={
        "GD_PickupPlatform": {"availablePickups": ["@GD_HealthPickup"]}}, children=[
        mesh("Base", "Cylinder", "gd_platform", [0, 0.04, 0], None, [2.6, 0.04, 2.6]),
        mesh("Glow", "Quad", "gd_platform_glow", [0, 0.1, 0], [90, 0, 0], [3.2, 3.2, 1]),
    ])


def arena():
    hw, hl = ARENA_W / 2, ARENA_L / 2
    walls = []
    for name, pos, size in (("WallNorth", [0, WALL_H / 2, hl + 0.5], [ARENA_W + 2, WALL_H, 1]),
                            ("WallSouth", [0, WALL_H / 2, -hl - 0.5], [ARENA_W + 2, WALL_H, 1]),
                            ("WallEast", [hw + 0.5, WALL_H / 2, 0], [1, WALL_H, ARENA_L]),
                            ("WallWest", [-hw - 0.5, WALL_H / 2, 0], [1, WALL_H, ARENA_L])):
        walls.append(mesh(name, "Cube", "gd_wall", pos, None, size, extra=box_collider([1, 1, 1]), children=[
            mesh(name + "Stripe", "Cube", "gd_wall_top", [0, 0.52, 0], None, [1.01, 0.06, 1.01])]))
    stacks = [crate_stack("CratesA", -6, -6, 10, True), crate_stack("CratesB", 6, 6, -15, True),
              crate_stack("CratesC", 7, -8, 30, False), crate_stack("CratesD", -7, 8, -25, False),
              crate_stack("CratesE", -11, -15, 5, False), crate_stack("CratesF", 11, 15, 40, False)]
    pillars = [pillar("PillarA", -3, 0), pillar("PillarB", 3, 0), pillar("PillarC", -12, 4), pillar("PillarD", 12, -4)]
    return obj("Map", children=[
        mesh("Ground", "Cube", "gd_ground", [0, -0.5, 0], None, [GROUND, 1, GROUND], extra=box_collider([1, 1, 1])),
        mesh("Floor", "Quad", "gd_floor", [0, 0.01, 0], [90, 0, 0], [ARENA_W, ARENA_L, 1]),
    ] + walls + stacks + pillars + [platform(1, -PLATFORM_X), platform(2, PLATFORM_X)])


# --- the robots


def robot(side):
    top = side == "Top"
    colour = "blue" if top else "red"
    other = "BottomRobot" if top else "TopRobot"
    hud = "%s/GUI/%sHUD" % (V, side)
    me = "%s/%sRobot" % (V, side)
    player = {
        "animator": "@%s/Model:Animator" % me,
        "joystick": "@%s/Joystick:Joystick" % hud,
        "reverseJoistick": top,
        "otherPlayer": "@%s/%s" % (V, other),
        "targetHUD": "@%s/Reticle" % hud,
        "bulletTemplate": "@GD_Rocket",
        "leftBulletNode": "@%s/LeftGunNode:Transform" % me,
        "rightBulletNode": "@%s/RightGunNode:Transform" % me,
        "buttonBombActive": "@%s/Fire/Fill:Image" % hud,
        "energyBar": "@%s/Health/Track/Fill:RectTransform" % hud,
        "buttonBombSlots": ["@%s/Slots/Slot%d" % (hud, i) for i in range(4)],
        "playerCamera": "@%s/Camera:Camera" % me,
        "healFXNode": "@%s/HealFX:Transform" % me,
        "healFXTemplate": "@GD_HealEffect",
        "takeDamageSound": "@%s/DamageSound:AudioSource" % me,
        "shootAudioSource": "@%s/ShootSound:AudioSource" % me,
        "shootSounds": ["gd_shoot_1", "gd_shoot_2"],
        "walkAudioSource": "@%s/WalkSound:AudioSource" % me,
        "walkSounds": ["gd_step_1", "gd_step_2"],
        "fireKey": "Return" if top else "Space",
    }
    body = "gd_" + colour
    dark = "gd_%s_dark" % colour
    model = obj("Model", components={"Animator": {"controller": "gd_robot"}}, children=[
        mesh("Tracks", "Cube", "gd_metal", [0, 0.22, 0], None, [1.3, 0.4, 1.3]),
        obj("Body", [0, 0.95, 0], children=[
            mesh("Hull", "RoundedBox", body, None, None, [1.2, 0.95, 1.0]),
            mesh("Plate", "Cube", dark, [0, 0.05, 0.5], None, [0.9, 0.5, 0.06]),
        ]),
        obj("Head", [0, 1.72, 0], children=[
            mesh("Dome", "Sphere", body, None, None, [0.72, 0.6, 0.72]),
            mesh("Eye", "Cube", "gd_eye", [0, 0.05, 0.32], None, [0.42, 0.12, 0.06]),
        ]),
        obj("LeftGun", [-GUN_X + 0.1, GUN_NODE_Y, 0.1], children=[
            mesh("Barrel", "Cylinder", "gd_metal", [0, 0, 0.25], [90, 0, 0], [0.28, 0.45, 0.28]),
            mesh("Mount", "Sphere", dark, None, None, [0.42, 0.42, 0.42])]),
        obj("RightGun", [GUN_X - 0.1, GUN_NODE_Y, 0.1], children=[
            mesh("Barrel", "Cylinder", "gd_metal", [0, 0, 0.25], [90, 0, 0], [0.28, 0.45, 0.28]),
            mesh("Mount", "Sphere", dark, None, None, [0.42, 0.42, 0.42])]),
    ])
    camera = obj("Camera", CAMERA, [CAMERA_PITCH, 0, 180 if top else 0], components={
        "Camera": {"fieldOfView": 48, "nearClipPlane": 0.3, "farClipPlane": 200, "clearFlags": "SolidColor",
                   "backgroundColor": "#9cc3e6", "depth": 2 if top else 1,
                   "rect": [0, 0.5, 1, 0.5] if top else [0, 0, 1, 0.5], "cullingMask": 1 << LAYER},
        "CameraShake": {"maxOffset": [0.25, 0.25, 0], "maxAngle": [2, 2, 3], "seed": 2 if top else 1}})
    z = START_Z if top else -START_Z
    return obj("%sRobot" % side, [0, 0, z], [0, 180 if top else 0, 0], components={
        "BoxCollider": {"size": ROBOT_BOX, "center": [0, ROBOT_BOX_Y, 0]},
        "Rigidbody": {"mass": 5, "useGravity": False, "constraints": "FreezeRotation"},
        "GD_Player": player,
    }, children=[
        model,
        obj("LeftGunNode", [-GUN_X, GUN_NODE_Y, GUN_NODE_Z]),
        obj("RightGunNode", [GUN_X, GUN_NODE_Y, GUN_NODE_Z]),
        camera,
        obj("HealFX", [0, 1.0, 0], components={"AudioSource": {"clip": "gd_heal", "loop": False, "playOnAwake": False,
                                                                "volume": 1.0, "outputGroup": "Sound"}}),
        source("DamageSound", "gd_hit"),
        source("ShootSound"),
        source("WalkSound", volume=0.6),
    ])


# --- the controls


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, rotation=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI_LAYER}
    if not active:
        o["active"] = False
    if rotation:
        o["rotation"] = rotation
    o["components"] = c
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=False, fill=None):
    i = {"color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if fill:
        i.update({"type": "Filled", "fillMethod": fill, "fillOrigin": 0})
    return {"Image": i}


def shape(color, radius=12):
    return {"VectorShape": {"shape": "Rectangle", "cornerRadius": radius, "color": color, "raycastTarget": False}}


def hud(side):
    top = side == "Top"
    main = BLUE if top else RED
    dark = BLUE_DARK if top else RED_DARK
    robot_path = "@%s/%sRobot" % (V, side)
    keys = ({"keyUp": "UpArrow", "keyDown": "DownArrow", "keyLeft": "LeftArrow", "keyRight": "RightArrow"} if top
            else {"keyUp": "W", "keyDown": "S", "keyLeft": "A", "keyRight": "D"})
    anchor = (0, 0)
    joystick = ui("Joystick", rect(anchor, anchor, JOY_AT, (JOY, JOY)), dict(
        image(rgb("#ffffff", 0.9), "gd_ring", raycast=True),
        Joystick={"knob": "@%s/GUI/%sHUD/Joystick/Knob:RectTransform" % (V, side), **keys}), [
        ui("Caption", rect((0.5, 1), (0.5, 1), (0, 24), (104, 34)), shape(rgb(INK, 0.85), 17), [
            ui("Label", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (96, 26)), image(rgb("#ffffff"), "gd_move_label"))]),
        ui("Knob", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), image(rgb(main), "gd_knob")),
    ])
    click = {"calls": [{"target": robot_path, "component": "GD_Player", "method": "Shoot"}]}
    fire = ui("Fire", rect(anchor, anchor, FIRE_AT, (FIRE, FIRE)), dict(
        image(rgb(dark), "gd_round", raycast=True), Button={"onClick": click}), [
        # The fill rises as the next rocket loads: full while one is ready.
        ui("Fill", rect((0, 0), (1, 1), (0, 0), (-14, -14)), image(rgb(main), "gd_round", fill="Vertical")),
        ui("Caption", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (104, 38)), shape(rgb(INK, 0.85), 19), [
            ui("Label", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (96, 28)), image(rgb("#ffffff"), "gd_fire_label"))]),
    ])
    slots = ui("Slots", rect(anchor, anchor, (FIRE_AT[0], FIRE_AT[1] + FIRE / 2 + 26), (136, 34)),
               shape(rgb(INK, 0.55), 10), [
        ui("Slot%d" % i, rect((0, 0.5), (0, 0.5), (18 + 33.3 * i, 0), (28, 28)), image(rgb("#ffffff"), "gd_rocket_icon"))
        for i in range(4)])
    # The health bar runs along the middle of the screen, on each player's side of it.
    health = ui("Health", rect((0, 1), (1, 1), (0, -10), (-40, 30), (0.5, 1)), shape(rgb(INK, 0.7), 10), [
        ui("Heart", rect((0, 0.5), (0, 0.5), (18, 0), (24, 24)), image(rgb(main), "gd_heart")),
        ui("Track", rect((0, 0), (1, 1), (20, 0), (-56, -12)), shape(rgb("#2a2d33"), 6), [
            ui("Fill", rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), shape(rgb(main), 6))]),
    ])
    reticle = ui("Reticle", rect(anchor, anchor, RETICLE_AT, (70, 70)), {"Animator": {"controller": "gd_reticle"}}, [
        ui("Ring", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (70, 70)), image(rgb("#ffffff"), "gd_reticle"))])
    edge = ui("Edge", rect((0, 1), (1, 1), (0, 0), (0, 6), (0.5, 1)), shape(rgb(main), 0))
    kids = [edge, health, reticle, joystick, fire, slots]
    if top:
        return ui("TopHUD", rect((0, 0.5), (1, 1)), {}, kids, rotation=[0, 0, 180])
    return ui("BottomHUD", rect((0, 0), (1, 0.5)), {}, kids)


def gui():
    canvas = scenegen.canvas(20)
    canvas["multiTouch"] = True
    return ui("GUI", rect((0, 0), (1, 1)), {"Canvas": canvas}, [hud("Bottom"), hud("Top")])


def view_root():
    view = {
        "transitionEffectColor": [68 / 255, 96 / 255, 143 / 255, 1],
        "gui": "@%s/GUI" % V,
        "topPlayer": "@%s/TopRobot" % V,
        "bottomPlayer": "@%s/BottomRobot" % V,
        "map": "@%s/Map" % V,
        "audioListener": "@%s/AudioListener" % V,
        "idleCamera": "@%s/IdleCamera" % V,
    }
    return obj(V, ORIGIN, components={"GearduelView": view, "GD_Controller": {"view": "@%s:GearduelView" % V}},
               children=[
        obj("Light", [0, 20, 0], [50, 30, 0], components={"Light": {
            "type": "Directional", "color": [1, 0.97, 0.92, 1], "intensity": 1.0, "cullingMask": 1 << LAYER}}),
        obj("IdleCamera", [0, 34, -30], [48, 0, 0], components={"Camera": {
            "fieldOfView": 50, "nearClipPlane": 1, "farClipPlane": 200, "clearFlags": "SolidColor",
            "backgroundColor": "#9cc3e6", "depth": 0, "cullingMask": 1 << LAYER}}, active=False),
        obj("AudioListener", components={"AudioListener": {}, "AudioSource": {
            "clip": "gd_music", "loop": True, "playOnAwake": False, "volume": 0, "outputGroup": "Music"}}, active=False),
        arena(),
        robot("Bottom"),
        robot("Top"),
        gui(),
    ])


# ------------------------------------------------------------------ templates


def templates():
    rocket = obj("GD_Rocket", components={
        "SphereCollider": {"radius": 0.25},
        "Rigidbody": {"mass": 0.2, "useGravity": False},
        "GD_Bullet": {"explosionTemplate": "@GD_Explosion", "destructibleExplosionTemplate": "@GD_CrateExplosion"},
    }, children=[
        mesh("Shell", "Capsule", "gd_rocket", None, [90, 0, 0], [0.26, 0.3, 0.26]),
        mesh("Tip", "Sphere", "gd_rocket_tip", [0, 0, 0.28], None, [0.2, 0.2, 0.2]),
        obj("Trail", [0, 0, -0.3], components=particles(1, True, rate=40, lifetime=(0.2, 0.35), speed=(0.2, 0.5),
                                                        size=(0.15, 0.3), color_start=(1, 0.7, 0.3, 1),
                                                        color_end=(0.5, 0.5, 0.5, 0), radius=0.05, max_particles=20)),
    ])
    explosion = obj("GD_Explosion", components={"GD_Explosion": {"lifetime": 1.2}}, children=[
        obj("Fire", components=particles(0.6, False, burst=30, lifetime=(0.3, 0.6), speed=(2, 5), size=(0.3, 0.7),
                                         color_start=(1, 0.75, 0.3, 1), color_end=(0.6, 0.2, 0.1, 0), max_particles=30)),
        obj("Smoke", components=particles(1.0, False, burst=14, lifetime=(0.6, 1.0), speed=(0.5, 1.5),
                                          size=(0.6, 1.0), color_start=(0.35, 0.35, 0.35, 0.8),
                                          color_end=(0.3, 0.3, 0.3, 0), material="gd_smoke", max_particles=14,
                                          size_end=2.0)),
        source("Sound", "gd_boom", play=True),
    ])
    crate_explosion = obj("GD_CrateExplosion", components={"GD_Explosion": {"lifetime": 1.4}}, children=[
        obj("Splinters", [0, 0.6, 0], components=particles(0.8, False, burst=36, lifetime=(0.5, 0.9), speed=(2, 6),
                                                            size=(0.15, 0.35), color_start=(0.85, 0.6, 0.3, 1),
                                                            color_end=(0.5, 0.35, 0.2, 0), material="gd_splinter",
                                                            gravity=1.0, max_particles=36)),
        obj("Dust", [0, 0.6, 0], components=particles(1.2, False, burst=12, lifetime=(0.8, 1.2), speed=(0.5, 1.2),
                                                       size=(0.8, 1.4), color_start=(0.7, 0.65, 0.55, 0.7),
                                                       color_end=(0.7, 0.65, 0.55, 0), material="gd_smoke",
                                                       max_particles=12, size_end=2.0)),
        source("Sound", "gd_crash", play=True),
    ])
    pickup = obj("GD_HealthPickup", components={"GD_Pickup": {}}, children=[
        mesh("Across", "Cube", "gd_pickup", None, [0, 45, 0], [0.9, 0.3, 0.3]),
        mesh("Along", "Cube", "gd_pickup", None, [0, 45, 0], [0.3, 0.3, 0.9]),
        mesh("Up", "Cube", "gd_pickup", None, [0, 45, 0], [0.3, 0.9, 0.3]),
    ])
    # Attached to a robot's heal node at a quarter of its size.
    heal = obj("GD_HealEffect", children=[
        mesh("Halo", "Quad", "gd_heal", [0, -3.6, 0], [90, 0, 0], [12, 12, 1]),
        obj("Sparks", components=particles(1.0, False, burst=40, lifetime=(0.6, 1.0), speed=(4, 8), size=(0.6, 1.2),
                                           color_start=(0.5, 1, 0.6, 1), color_end=(0.5, 1, 0.6, 0),
                                           material="gd_heal_spark", radius=2, max_particles=40)),
    ])
    return [rocket, explosion, crate_explosion, pickup, heal]


# ------------------------------------------------------------------ clips and animator graphs


def clips():
    out = {}
    out["gd_robot_idle"] = scenegen.clip(1.6, [
        curve("Body", "Transform", "localPosition.y", [(0, 0.95), (0.8, 0.99), (1.6, 0.95)], "smooth"),
        curve("Head", "Transform", "localPosition.y", [(0, 1.72), (0.8, 1.77), (1.6, 1.72)], "smooth"),
    ], wrap="loop", name="Idle")
    out["gd_robot_walk"] = scenegen.clip(0.5, [
        curve("Body", "Transform", "localPosition.y", [(0, 0.95), (0.125, 1.02), (0.25, 0.95), (0.375, 1.02),
                                                       (0.5, 0.95)], "smooth"),
        curve("Body", "Transform", "localEulerAngles.z", [(0, -3), (0.25, 3), (0.5, -3)], "smooth"),
        curve("Head", "Transform", "localPosition.y", [(0, 1.72), (0.125, 1.8), (0.25, 1.72), (0.375, 1.8),
                                                       (0.5, 1.72)], "smooth"),
    ], wrap="loop", name="Walk")
    for side, x in (("Left", -GUN_X + 0.1), ("Right", GUN_X - 0.1)):
        out["gd_robot_%s_attack" % side.lower()] = scenegen.clip(0.3, [
            curve(side + "Gun", "Transform", "localPosition.z", [(0, -0.25), (0.3, 0.1)], "smooth"),
            curve(side + "Gun", "Transform", "localPosition.x", [(0, x), (0.3, x)]),
        ], wrap="once", name=side + "Attack")
    out["gd_robot_damage"] = scenegen.clip(0.4, [
        curve("Body", "Transform", "localEulerAngles.x", [(0, -14), (0.4, 0)], "smooth"),
        curve("Head", "Transform", "localEulerAngles.x", [(0, -22), (0.4, 0)], "smooth"),
    ], wrap="once", name="TakeDamage")
    out["gd_reticle_idle"] = scenegen.clip(0.2, [
        curve("Ring", "Transform", "localScale.x", [(0, 1), (0.2, 1)]),
        curve("Ring", "Transform", "localScale.y", [(0, 1), (0.2, 1)]),
    ], wrap="clampForever", name="Idle")
    out["gd_reticle_shoot"] = scenegen.clip(0.3, [
        curve("Ring", "Transform", "localScale.x", [(0, 1.6), (0.3, 1)], "smooth"),
        curve("Ring", "Transform", "localScale.y", [(0, 1.6), (0.3, 1)], "smooth"),
    ], wrap="once", name="Shoot")
    return out


def animators():
    moving = [{"parameter": "Velocity", "mode": "greater", "threshold": 0.1}]
    backing = [{"parameter": "Velocity", "mode": "less", "threshold": -0.1}]
    robot_graph = {"parameters": [{"name": "Velocity", "type": "float"}, {"name": "LeftAttack", "type": "trigger"},
                                  {"name": "RightAttack", "type": "trigger"}, {"name": "TakeDamage", "type": "trigger"}],
                   "layers": [animator_layer([
                       state("Idle", "gd_robot_idle", loop=True),
                       state("Walk", "gd_robot_walk", loop=True),
                       state("LeftAttack", "gd_robot_left_attack"),
                       state("RightAttack", "gd_robot_right_attack"),
                       state("TakeDamage", "gd_robot_damage"),
                   ], [
                       {"from": "any", "to": "TakeDamage", "conditions": [trigger("TakeDamage")], "canTransitionToSelf": True},
                       {"from": "any", "to": "LeftAttack", "conditions": [trigger("LeftAttack")], "canTransitionToSelf": True},
                       {"from": "any", "to": "RightAttack", "conditions": [trigger("RightAttack")], "canTransitionToSelf": True},
                       on("Idle", "Walk", moving),
                       on("Idle", "Walk", backing),
                       on("Walk", "Idle", [{"parameter": "Velocity", "mode": "less", "threshold": 0.1},
                                           {"parameter": "Velocity", "mode": "greater", "threshold": -0.1}]),
                       after("LeftAttack", "Idle"),
                       after("RightAttack", "Idle"),
                       after("TakeDamage", "Idle"),
                   ], default_state="Idle")]}
    reticle_graph = {"parameters": [], "layers": [animator_layer([
        state("Idle", "gd_reticle_idle"),
        state("Shoot", "gd_reticle_shoot"),
    ], [after("Shoot", "Idle")], default_state="Idle")]}
    return {"gd_robot": robot_graph, "gd_reticle": reticle_graph}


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
    # A driving loop of sixteen beats at 132 a minute: kick and snare, a pulsing bass and a
    # square-wave riff.
    beat = 60 / 132
    parts = []
    for b in range(16):
        parts.append(noise(0.1, b * beat, 0.6 if b % 2 == 0 else 0.2, "brown", 260, release=0.08))
        if b % 4 == 2:
            parts.append(noise(0.12, b * beat, 0.35, "white", 4000, release=0.1))
    bass = ["E2", "E2", "G2", "E2", "A2", "A2", "G2", "D2", "E2", "E2", "G2", "E2", "C2", "C2", "D2", "B1"]
    for b, note in enumerate(bass):
        for half in (0, 0.5):
            parts.append({"type": "tone", "wave": "saw", "note": note, "duration": beat * 0.4, "gain": 0.22,
                          "at": (b + half) * beat, "envelope": {"attack": 0.005, "release": 0.05},
                          "filter": {"type": "lowpass", "freq": 900}})
    riff = [("E4", 0, 1), ("G4", 1.5, 0.5), ("A4", 2, 1), ("B4", 3, 1), ("D5", 4, 1.5), ("B4", 6, 1), ("A4", 7, 1),
            ("E4", 8, 1), ("G4", 9.5, 0.5), ("A4", 10, 1), ("G4", 11, 1), ("E4", 12, 2), ("D4", 14, 1), ("E4", 15, 1)]
    for note, start, length in riff:
        parts.append({"type": "tone", "wave": "square", "duty": 0.25, "note": note, "duration": length * beat * 0.85,
                      "gain": 0.12, "at": start * beat, "envelope": {"attack": 0.01, "release": 0.06},
                      "filter": {"type": "lowpass", "freq": 2600}})
    return {"channels": 1, "seed": 24, "normalize": 0.6, "parts": [{"type": "layer", "parts": parts}]}


def sounds():
    s = {
        "gd_shoot_1": [noise(0.3, 0, 0.8, "white", 3000, to=500, release=0.25), tone(520, 0.22, 0, "saw", 0.25, to=140)],
        "gd_shoot_2": [noise(0.28, 0, 0.8, "white", 3400, to=600, release=0.22), tone(600, 0.2, 0, "saw", 0.25, to=160)],
        "gd_step_1": [noise(0.09, 0, 0.7, "brown", 500, release=0.06), tone(70, 0.08, 0, "square", 0.15)],
        "gd_step_2": [noise(0.09, 0, 0.7, "brown", 420, release=0.06), tone(62, 0.08, 0, "square", 0.15)],
        "gd_hit": [tone(180, 0.3, 0, "square", 0.35, to=60, release=0.2), noise(0.25, 0, 0.6, "pink", 1500, to=300)],
        "gd_heal": [tone(523, 0.12, 0, "sine", 0.35), tone(659, 0.12, 0.1, "sine", 0.35),
                    tone(784, 0.25, 0.2, "sine", 0.35, release=0.2)],
        "gd_boom": [noise(0.8, 0, 1.0, "brown", 1200, to=150, release=0.6), tone(70, 0.5, 0, "sine", 0.6, to=30)],
        "gd_crash": [noise(0.6, 0, 0.9, "pink", 2500, to=400, release=0.4), tone(110, 0.3, 0, "square", 0.2, to=50)],
    }
    out = {name: {"channels": 1, "seed": 7, "normalize": 0.7, "parts": parts} for name, parts in s.items()}
    out["gd_music"] = music()
    return out


# ------------------------------------------------------------------ checks


def checks():
    paths = [V, V + "/GUI", V + "/Map", V + "/IdleCamera", V + "/AudioListener"]
    for side in ("Top", "Bottom"):
        me = "%s/%sRobot" % (V, side)
        hud_path = "%s/GUI/%sHUD" % (V, side)
        paths += [me + "/Model", me + "/Camera", me + "/LeftGunNode", me + "/RightGunNode", me + "/HealFX",
                  hud_path + "/Joystick", hud_path + "/Fire/Fill", hud_path + "/Reticle", hud_path + "/Health/Track/Fill"]
    paths += ["GD_Rocket", "GD_Explosion", "GD_CrateExplosion", "GD_HealthPickup", "GD_HealEffect"]
    return {"scene": "Gearduel", "paths": paths, "tags": ["GD_Destructible"],
            "assets": {"Material": sorted(MATERIALS.keys()), "AnimatorController": ["gd_robot", "gd_reticle"]},
            "states": {V + "/TopRobot/Model:Animator": ["Idle", "Walk", "LeftAttack", "RightAttack", "TakeDamage"],
                       V + "/GUI/TopHUD/Reticle:Animator": ["Idle", "Shoot"]}}


def main():
    textures()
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
    scene = {"format": 1, "name": "Gearduel", "includes": ["main/layers.json"],
             "settings": {"ambientColor": [0.45, 0.47, 0.52, 1], "ambientIntensity": 1, "fog": False},
             "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/Gearduel.json", scene, header="""
Gearduel: the robot duel's own scene, loaded beside "Main" while the duel runs. The view and its
scene driver on the root, the light, the idle camera, the listener with the music, the arena,
the two robots with their chase cameras, the split-screen controls, and the rocket, explosion,
pickup and heal templates.
Written by games/gearduel/scene/make_gearduel_scene.py: change the script, not this file.""")
    out.json("checks/gearduel.json", checks())


if __name__ == "__main__":
    main()
