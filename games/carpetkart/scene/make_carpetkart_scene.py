#!/usr/bin/env python3
"""Writes Carpetkart's scene data: the toy car race on a carpet seen from straight above
(assets/scenes/main/carpetkart.json), its scene checks (assets/checks/carpetkart.json), and the
materials, texture recipes, meshes, clips, animator graphs, sounds, physic materials and skin it
uses (assets/{materials,textures,meshes,clips,animators,sounds,physicmaterials,skins}/ck_*.json).

Run it after changing a measure: python3 games/carpetkart/scene/make_carpetkart_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

Frames. The view's camera looks straight down from 35 units and is turned half round about the
vertical, so on the portrait screen "up" is world -z and "right" is world -x. Everything below is
written in screen units (sx to the right, sy up, both in world units at the floor) and converted
with world() or layout(). The red car belongs to the bottom player, the yellow car to the top one.

The track layouts are built standing up, a quarter turn off the floor (the track lays each copy
down with a local rotation of (270, 0, 0) or, turned half round, (270, 180, 0)): inside a layout
+z is up and a screen point (sx, sy) at height h sits at (-sx, sy, h). Wall, post, windmill and
flag templates are attached under nodes of a layout, so they are built z-up too.

Layers: the road pieces the wheel rays hit are on "Floor"; the carpet the cars rest on is on
"Ground" (tagged "Ground"); everything else is on "Carpetkart". The cars never touch the road
pieces (the layer pair is ignored in layers.json), so only the carpet holds them up.

Launch budget: the layouts, rooms and pieces are templates (they count at launch), so the
layouts hold bare nodes and the walls, posts, windmills and flags are copied onto them only
when a track is laid.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Carpetkart")
FLOOR = scenegen.layer("Floor")
GROUND = scenegen.layer("Ground")
ORIGIN = [600, 0, 0]
ROOT = "Carpetkart"

# --- measures (world units)
CAM_H = 35.0
FOV = 60.0
VIEW_HALF_H = CAM_H * math.tan(math.radians(FOV / 2))   # 20.2 at the floor
VIEW_HALF_W = VIEW_HALF_H * 540 / 960                    # 11.4
ROAD_W = 4.0
WALL_GAP = 0.25      # between the road's edge and a wall's face
WALL_T = 0.5
WALL_H = 0.9
POST = 0.8
PANEL_Y = -150.0     # the round panel's camera and the hold-to-quit button, far below the floor

# Colours: one palette for the game.
RED = "#f35e27"      # the bottom player, as on the cups and the end screen
YELLOW = "#ffcf34"   # the top player
RED_DEEP = "#a8360f"
YELLOW_DEEP = "#a87d00"
INK = "#1e1e1e"
ROAD = "#4a4f5a"
WALL = "#f4f1ea"
POST_C = "#3d7fd6"
BACKGROUND = "#2b2420"

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def path(*parts):
    return "/".join((ROOT,) + parts)


def ref(*parts, component=None):
    return scenegen.ref(path(*parts), component)


def world(sx, sy, h=0.0):
    """A screen point at height h, in the view's (y-up) frame."""
    return [round(-sx, 4), round(h, 4), round(-sy, 4)]


def layout(sx, sy, h=0.0):
    """A screen point at height h, in a layout's z-up frame."""
    return [round(-sx, 4), round(sy, 4), round(h, 4)]


def world_yaw(dx, dy):
    """The yaw (degrees about world up) of something heading along screen direction (dx, dy)."""
    return round(math.degrees(math.atan2(-dx, -dy)), 3)


def layout_angle(dx, dy):
    """The rotation about a layout's z that turns its +x along screen direction (dx, dy)."""
    return round(math.degrees(math.atan2(dy, -dx)), 3)


# ------------------------------------------------------------------ track layouts

# Each layout is a closed centre line (screen units, counter-clockwise on the screen), the start
# points and headings of the two cars, six or more checkpoints on the road, and its extras.
LAYOUTS = [
    # 0: the tutorial's plain ring
    {"line": [(-7, -13), (7, -13), (7, 13), (-7, 13)],
     "red": ((-3, -13), (1, 0)), "yellow": ((3, 13), (-1, 0)),
     "checkpoints": [(2, -13), (7, -5), (7, 5), (-2, 13), (-7, 5), (-7, -5)],
     "tutorial": [(3.5, -13), (-3.5, 13)], "flags": [(-3.2, -9.4), (3.2, 9.4)], "windmills": []},
    # 1: a ring with a long bay on the right
    {"line": [(-7, -13), (7, -13), (7, -8), (3, -8), (3, 8), (7, 8), (7, 13), (-7, 13)],
     "red": ((-2, -13), (1, 0)), "yellow": ((2, 13), (-1, 0)),
     "checkpoints": [(3, -13), (5, -8), (3, 0), (-3, 13), (-7, 5), (-7, -5), (5, 8)],
     "flags": [], "windmills": [(-2, 0)]},
    # 2: a ring with its corners cut
    {"line": [(-4, -13), (4, -13), (7, -10), (7, 10), (4, 13), (-4, 13), (-7, 10), (-7, -10)],
     "red": ((-1.5, -13), (1, 0)), "yellow": ((1.5, 13), (-1, 0)),
     "checkpoints": [(3, -13), (7, -4), (7, 6), (-3, 13), (-7, 4), (-7, -6)],
     "flags": [(0.0, -8.5), (0.0, 8.5)], "windmills": []},
    # 3: a ring with a bay on one side
    {"line": [(-7, -13), (7, -13), (7, 13), (-7, 13), (-7, 6), (-2, 6), (-2, -6), (-7, -6)],
     "red": ((-2, -13), (1, 0)), "yellow": ((2, 13), (-1, 0)),
     "checkpoints": [(3, -13), (7, -6), (7, 6), (-3, 13), (-2, 0), (-6, -13), (5, 13)],
     "flags": [], "windmills": [(2.5, 0)]},
]


def offset_polygon(points, d):
    """The closed polygon moved d to the left of each edge (outwards for a counter-clockwise
    polygon when d < 0 ... here: d > 0 moves to the left of the direction of travel)."""
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        e1 = (p1[0] - p0[0], p1[1] - p0[1])
        e2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*e1), math.hypot(*e2)
        n1 = (-e1[1] / l1, e1[0] / l1)
        n2 = (-e2[1] / l2, e2[0] / l2)
        s = 1 + n1[0] * n2[0] + n1[1] * n2[1]
        out.append((p1[0] + (n1[0] + n2[0]) / s * d, p1[1] + (n1[1] + n2[1]) / s * d))
    return out


def edges(points):
    n = len(points)
    return [(points[i], points[(i + 1) % n]) for i in range(n)]


def node(name, p, angle=None, scale=None, h=0.0):
    return obj(name, layout(p[0], p[1], h), [0, 0, angle] if angle is not None else None, scale)


def layout_template(i, spec):
    line = spec["line"]
    # The road: one thin box per edge of the centre line, long enough to fill the corners.
    road = []
    for k, (a, b) in enumerate(edges(line)):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) + ROAD_W
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        road.append(obj("Road%d" % k, layout(mid[0], mid[1], -0.02), [0, 0, layout_angle(dx, dy)],
                        [round(length, 3), ROAD_W, 0.04],
                        scenegen.mesh_components("Cube", "ck_road", {"BoxCollider": {}}), layer=FLOOR))
    # Walls along both sides of the road, a post at every corner.
    inner = offset_polygon(line, ROAD_W / 2 + WALL_GAP + WALL_T / 2)
    outer = offset_polygon(line, -(ROAD_W / 2 + WALL_GAP + WALL_T / 2))
    walls, posts = [], []
    for side, poly in (("In", inner), ("Out", outer)):
        for k, (a, b) in enumerate(edges(poly)):
            dx, dy = b[0] - a[0], b[1] - a[1]
            walls.append(node("Wall%s%d" % (side, k), ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), layout_angle(dx, dy),
                              [round(math.hypot(dx, dy), 3), 1, 1]))
        # Posts on the outer corners only (the island's corners meet at a wall's end anyway).
        if side == "Out":
            for k, p in enumerate(poly):
                posts.append(node("Post%s%d" % (side, k), p))
    model = [
        node("CarNodeRed", spec["red"][0]),
        node("CarNodeYellow", spec["yellow"][0]),
        obj("Walls", children=walls),
        obj("WallNodes", children=posts),
        obj("Checkpoints", children=[node("Checkpoint%d" % k, p) for k, p in enumerate(spec["checkpoints"])]),
        obj("Road", children=road),
        # The carpet the cars rest on (their shells pass over it), under the whole view.
        obj("Carpet", layout(0, 0, -0.5), None, [2 * VIEW_HALF_W + 4, 2 * VIEW_HALF_H + 4, 1],
            {"BoxCollider": {"material": "ck_carpet"}}, tag="Ground", layer=GROUND),
    ]
    # A car's heading comes from its node: the car faces the node's yaw - 180 degrees.
    for n, key in ((model[0], "red"), (model[1], "yellow")):
        d = spec[key][1]
        n["rotation"] = [0, 0, round(world_yaw(*d) + 180, 3)]
    if spec["windmills"]:
        model.append(obj("Windmills", children=[node("Windmill%d" % k, p) for k, p in enumerate(spec["windmills"])]))
    if spec["flags"]:
        model.append(obj("Flags", children=[node("Flag%d" % k, p) for k, p in enumerate(spec["flags"])]))
    children = [obj("Model", children=model)]
    if "tutorial" in spec:
        children.append(obj("TutorialCheckpoints", children=[
            node("TutorialCheckpoint%d" % (k + 1), p) for k, p in enumerate(spec["tutorial"])]))
    return obj("CK_Layout%d" % i, children=children)


def track_templates():
    wall = obj("CK_Wall", [0, 0, WALL_H / 2], None, [1, WALL_T, WALL_H],
               scenegen.mesh_components("Cube", "ck_wall", {"BoxCollider": {"material": "ck_wall"}}))
    post = obj("CK_WallNode", [0, 0, (WALL_H + 0.3) / 2], None, [POST, POST, WALL_H + 0.3],
               scenegen.mesh_components("Cylinder", "ck_post", {"BoxCollider": {"material": "ck_wall"}}))
    # A pinwheel on a stand that spins in the island.
    windmill = obj("CK_Windmill", [0, 0, 0], None, None, {
        "Animation": {"clip": "ck_windmill", "clips": ["ck_windmill"], "playAutomatically": True}}, [
        obj("Stand", [0, 0, 0.6], None, [1.2, 1.2, 1.2], scenegen.mesh_components("Cylinder", "ck_post",
                                                                                 {"BoxCollider": {}})),
        obj("Blades", [0, 0, 1.35], None, [4.2, 4.2, 1], scenegen.mesh_components("ck_flat_z", "ck_pinwheel"))])
    flag = obj("CK_Flag", [0, 0, 0], None, None, None, [
        obj("Pole", [0, 0, 1.0], None, [0.3, 0.3, 2.0], scenegen.mesh_components("Cylinder", "ck_wall",
                                                                                 {"BoxCollider": {}})),
        obj("Cloth", [0.0, 0.95, 2.05], None, [1.8, 1.6, 1], scenegen.mesh_components("ck_flat_z", "ck_flag"))])
    track = obj("CK_RaceTrack", components={"CK_RaceTrack": {
        "raceTrackTemplates": ["@CK_Layout%d" % i for i in range(len(LAYOUTS))],
        "wallTemplate": "@CK_Wall", "wallNodeTemplate": "@CK_WallNode",
        "windmillTemplate": "@CK_Windmill", "flagTemplate": "@CK_Flag"}})
    return [track, wall, post, windmill, flag] + [layout_template(i, s) for i, s in enumerate(LAYOUTS)]


# ------------------------------------------------------------------ rooms

ROOMS = [
    # (name, furniture [(name, mesh, material, screen x, screen y, size x, size y, height)], cubes)
    ("CK_Room0", [("Sofa", "Cube", "ck_sofa", 0, 19.6, 16, 3.2, 2.0), ("Table", "Cylinder", "ck_wood", -11.6, -8, 4, 4, 2.4),
                  ("Plant", "Sphere", "ck_plant", 11.4, 16.5, 3.2, 3.2, 2.2)],
     [(-8.3, 14.3, 0.8), (8.3, -14.3, 1.0), (10.4, -2, 0.9)]),
    ("CK_Room1", [("Bed", "Cube", "ck_bed", -1, -20.4, 18, 4, 1.6), ("Shelf", "Cube", "ck_wood", 11.8, 6, 2.2, 12, 3.0),
                  ("Lamp", "Cylinder", "ck_lamp", -11.2, 16, 2.6, 2.6, 3.0)],
     [(8.3, 14.3, 0.9), (-8.3, -14.3, 0.8), (-10.4, 3, 1.1)]),
    ("CK_Room2", [("Chest", "Cube", "ck_chest", 0, 20.3, 12, 3, 2.0), ("Stool", "Cylinder", "ck_wood", 11.8, -13, 3, 3, 1.8),
                  ("Ball", "Sphere", "ck_ball", -11.4, -17, 3.4, 3.4, 3.4)],
     [(-8.3, 14.3, 1.0), (8.3, 14.3, 0.7), (8.3, -14.3, 0.9)]),
]
CUBE_MATERIALS = ["ck_cube_a", "ck_cube_b", "ck_cube_c"]
GROUND_COLORS = ["#8a6a4a", "#6f7d88", "#9b8a73"]
CARPET_COLORS = ["#5d8c6a", "#7a6aa6", "#b26a5a", "#4f7ea8"]


def room_templates():
    out = []
    for name, furniture, cubes in ROOMS:
        kids = [obj("Carpet", world(0, 0, 0.05), [0, 180, 0], [2 * 10.8, 1, 2 * 17.6],
                    scenegen.mesh_components("ck_flat", "ck_carpet"))]
        for f, mesh, mat, sx, sy, w, d, h in furniture:
            kids.append(obj(f, world(sx, sy, h / 2), None, [w, h, d], scenegen.mesh_components(mesh, mat)))
        for k, (sx, sy, s) in enumerate(cubes):
            kids.append(obj("Cube%d" % k, world(sx, sy, s / 2 + 0.14), [0, 17 * k + 10, 0], [s, s, s],
                            scenegen.mesh_components("Cube", CUBE_MATERIALS[k % 3], {
                                "BoxCollider": {"material": "ck_cube"},
                                "Rigidbody": {"mass": 0.5, "drag": 2.5, "angularDrag": 3.0},
                                "CK_ToyCube": {}}), tag="Cube"))
        # The floor of the room, under everything the camera sees.
        out.append(obj(name, world(0, 0, -0.12), None, [2 * VIEW_HALF_W + 6, 1, 2 * VIEW_HALF_H + 6],
                       scenegen.mesh_components("ck_flat", "ck_floor"), kids))
    out.append(obj("CK_Room", components={"CK_RaceTrackBackground": {
        "models": ["@%s" % r[0] for r in ROOMS], "groundColors": GROUND_COLORS, "carpetColors": CARPET_COLORS}}))
    return out


# ------------------------------------------------------------------ cars

CAR_W, CAR_L = 1.7, 2.8


def car(name, colour_name, other, finger, bomb_state):
    me = path("World", name)
    sounds = path("World", name, "Sounds")

    def src(i):
        return scenegen.ref(sounds, "AudioSource" + ("#%d" % i if i > 1 else ""))

    wheels = []
    for k, (sx, sy) in enumerate(((-0.84, 0.92), (0.84, 0.92), (-0.84, -0.92), (0.84, -0.92)), start=1):
        # Wheel nodes in the car's frame: +z is the car's front.
        wheels.append(obj(str(k), [sx, 1.15, sy], None, [0.42, 1, 0.7], scenegen.mesh_components("ck_flat", "ck_wheel")))
    kids = [
        # The shell: the first collider, tagged "Car"; its picture is the car seen from above.
        obj("Body", [0, 0.75, 0], None, None, {
            "BoxCollider": {"size": [CAR_W, 0.9, CAR_L], "material": "ck_shell"}}, [
            obj("Picture", [0, 0.5, 0], None, [CAR_W - 0.2, 1, CAR_L + 0.1],
                scenegen.mesh_components("ck_flat", "ck_car_" + colour_name))], tag="Car"),
        # The lower collider the car rests on, inside the shell's outline.
        obj("Base", [0, 0.15, 0], None, None, {"BoxCollider": {"size": [CAR_W - 0.3, 0.3, CAR_L - 0.4],
                                                               "material": "ck_base"}}),
        obj("Wheels", children=wheels),
        obj("CarGlow", [0, 0, 0], None, [4.0, 1, 4.0], scenegen.mesh_components("ck_glow", "ck_glow_" + colour_name, {
            "SphereCollider": {"radius": 0.5, "enabled": False}})),
        obj("Sounds", components={"AudioSource": [
            {"clip": "ck_drive", "loop": True, "playOnAwake": True, "volume": 0, "outputGroup": "Sound"},
            {"clip": "ck_carpet", "loop": True, "playOnAwake": True, "volume": 0, "outputGroup": "Sound"},
            {"clip": "ck_star", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_bomb", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_wall1", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_wall2", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_cube1", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_cube2", "playOnAwake": False, "outputGroup": "Sound"}]}),
    ]
    return obj(name, [0, 0, 0], None, None, {
        "Rigidbody": {"mass": 1, "drag": 5, "angularDrag": 5, "useGravity": True, "constraints": "FreezeRotation"},
        "CK_ToyCar": {
            "otherCar": ref("World", other, component="CK_ToyCar"),
            "guiCamera": ref("Panel", "Camera", component="Camera"),
            "wheels": [scenegen.ref(me + "/Wheels/%d" % k, "MeshRenderer") for k in range(1, 5)],
            "carGlowTexture": "ck_glow_on_" + colour_name,
            "carGlowInactiveTexture": "ck_glow_off_" + colour_name,
            "carDriveAudioSource": src(1), "carDriveCarpetAudioSource": src(2),
            "pickupStarAudioSource": src(3), "bombAudioSource": src(4),
            "wallBounceAudioSource": [src(5), src(6)], "cubeBounceAudioSource": [src(7), src(8)],
            "tutorialFingerNode": ref("Tutorial", finger),
            "tutorialFingerTouchAnimationTime": TUT_TOUCH, "tutorialFingerReleaseAnimationTime": TUT_RELEASE,
            "bombAnimationName": bomb_state}}, kids, active=False)


# ------------------------------------------------------------------ pieces

def pickup_templates():
    digit = {"MeshFilter": {"mesh": "ck_flat"}, "MeshRenderer": {"material": "ck_digit"}}
    model = obj("CK_PickupModel", [0, 0, 0], None, None, {"Animator": {"controller": "ck_pickup"}}, [
        obj("CoinRotate", [0, 0.6, 0], children=[
            obj("CoinSilver", [0, 0, 0], None, [1.9, 1, 1.9], scenegen.mesh_components("ck_flat", "ck_coin"), [
                obj("SingleDigit", [0, 0.05, 0], [0, 180, 0], [0.42, 1, 0.62], digit),
                obj("Digit1", [-0.16, 0.05, 0], [0, 180, 0], [0.3, 1, 0.5], digit),
                obj("Digit2", [0.16, 0.05, 0], [0, 180, 0], [0.3, 1, 0.5], digit)])])])
    pickup = obj("CK_Pickup", [0, 0, 0], None, None, {
        "CK_Pickup": {"modelTemplate": "@CK_PickupModel", "takeEffectTemplate": "@CK_PickupTake",
                      "takeEffectRedColor": RED, "takeEffectYellowColor": YELLOW},
        "SphereCollider": {"center": [0, 0.6, 0], "radius": 0.95, "isTrigger": True}}, tag="CK_Pickup")
    take = obj("CK_PickupTake", [0, 0.5, 0], None, None, {"ParticleSystem": {
        "duration": 0.3, "looping": False, "playOnAwake": True,
        "startLifetime": {"min": 0.35, "max": 0.7, "random": True}, "startSpeed": {"min": 2.5, "max": 5.0, "random": True},
        "startSize": {"min": 0.25, "max": 0.5, "random": True}, "maxParticles": 40,
        "bursts": [{"time": 0, "count": 28}], "rateOverTime": 0, "shape": "Sphere", "radius": 0.3,
        "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "materials": ["ck_spark"]}})
    bars = []
    for k in range(1, 9):
        a = math.radians(90 - (k - 1) * 45)
        bars.append(obj("ProgressBar%d" % k, [round(1.05 * math.cos(a), 3), 0.05, round(1.05 * math.sin(a), 3)],
                        [0, round(90 - math.degrees(a), 2), 0], [0.34, 1, 0.5],
                        scenegen.mesh_components("ck_flat", "ck_bombbar%d" % k)))
    bomb_model = obj("CK_BombModel", [0, 0, 0], None, None, {"Animator": {}}, [
        obj("Bomb", [0, 0.6, 0], None, [1.9, 1, 1.9], scenegen.mesh_components("ck_flat", "ck_bomb")),
        obj("ProgressBarRoot", [0, 0.6, 0], children=bars),
        obj("ProgressBarOffset", [0, 0, 0])])
    bomb = obj("CK_Bomb", [0, 0, 0], None, None, {
        "CK_Bomb": {"collider": "@CK_Bomb:SphereCollider", "modelTemplate": "@CK_BombModel",
                    "takeEffectTemplate": ["@CK_BombBlast"], "modelAnimator": "ck_bomb"},
        "SphereCollider": {"center": [0, 0.6, 0], "radius": 0.95, "isTrigger": True}}, tag="CK_Bomb")
    blast = obj("CK_BombBlast", [0, 0.5, 0], None, None, {
        "ParticleSystem": {
            "duration": 0.4, "looping": False, "playOnAwake": True,
            "startLifetime": {"min": 0.4, "max": 0.9, "random": True}, "startSpeed": {"min": 3.0, "max": 7.0, "random": True},
            "startSize": {"min": 0.5, "max": 1.1, "random": True},
            "startColor": {"min": [1, 0.85, 0.35, 1], "max": [1, 0.35, 0.1, 1], "random": True},
            "maxParticles": 90, "bursts": [{"time": 0, "count": 60}], "rateOverTime": 0, "shape": "Sphere", "radius": 0.5,
            "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": [0.4, 0.35, 0.3, 0], "materials": ["ck_fire"]}})
    return [pickup, model, take, bomb, bomb_model, blast]


# ------------------------------------------------------------------ the round panel

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, rotation=None, scale=None):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": LAYER}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    o["components"] = c
    if children:
        o["children"] = children
    return o


def image(color, sprite=None):
    i = {"color": color, "raycastTarget": False}
    if sprite:
        i["sprite"] = sprite
        i["preserveAspect"] = True
    return {"Image": i}


BAR_W = 360          # the track of a coin bar, reference pixels
BAR_H = 26
STRIP_H = 46
FILL_SCALE = round((BAR_W - 8) / 1500.0, 5)


def strip(name, colour, deep, top):
    """One player's coin strip: the coin, the bar filling to 50, the goal. The top strip is the
    bottom one turned half round on the top edge, so it reads from the top player's side."""
    kids = [
        ui("Back", rect((0, 0), (1, 1)), image("#1b1714e0")),
        ui("Coin", rect((0.5, 0.5), (0.5, 0.5), (-BAR_W / 2 - 26, 0), (34, 34)), image("#ffffff", "ck_panel_coin")),
        ui("Track", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (BAR_W, BAR_H)), image(deep), [
            ui("Fill", rect((0, 0.5), (0, 0.5), (4, 0), (0, 300), (0, 0.5)), image(colour),
               scale=[FILL_SCALE, round((BAR_H - 8) / 300.0, 5), 1])]),
        ui("Goal", rect((0.5, 0.5), (0.5, 0.5), (BAR_W / 2 + 30, 0), (44, 30)), image("#ffffff", "ck_panel_goal")),
    ]
    if not top:
        return ui(name, rect((0, 0), (1, 0), (0, 0), (0, STRIP_H), (0.5, 0)), {}, kids)
    return ui(name, rect((0, 1), (1, 1), (0, -STRIP_H / 2), (0, STRIP_H), (0.5, 0.5)), {}, kids, rotation=[0, 0, 180])


def panel():
    canvas = scenegen.canvas(5)
    return ui("InGameGUI", rect((0, 0), (1, 1)), {"Canvas": canvas, "Animator": {"controller": "ck_panel"}},
              [strip("Bottom", RED, RED_DEEP, False), strip("Top", YELLOW, YELLOW_DEEP, True)])


# ------------------------------------------------------------------ the tutorial

TUT_END = 300        # frames of 30 a second
TUT_TOUCH = 25
TUT_RELEASE = 250
LABEL_W, LABEL_H = 13.0, 3.0


def finger_keys(points):
    """Keys for a finger node's x and z from (frame, screen x, screen y) points."""
    xs = [(round(f / 30.0, 4), round(-sx, 4)) for f, sx, sy in points]
    zs = [(round(f / 30.0, 4), round(-sy, 4)) for f, sx, sy in points]
    return xs, zs


def tutorial_clip():
    f = lambda n: round(n / 30.0, 4)  # noqa: E731
    # Each finger leads its car along its straight to the tutorial coin and round the corner.
    red = [(0, -1.0, -13), (TUT_TOUCH, -1.0, -13), (110, 6.0, -13), (170, 7.0, -7), (TUT_RELEASE, 7.0, 1)]
    yellow = [(0, 1.0, 13), (TUT_TOUCH, 1.0, 13), (110, -6.0, 13), (170, -7.0, 7), (TUT_RELEASE, -7.0, -1)]
    curves = []
    for n, pts in (("RedFinger", red), ("YellowFinger", yellow)):
        xs, zs = finger_keys(pts)
        curves.append(curve(n, "Transform", "localPosition.x", xs, "smooth"))
        curves.append(curve(n, "Transform", "localPosition.z", zs, "smooth"))
        curves.append(curve(n, "MeshRenderer", "enabled", [(0, 0), (f(TUT_TOUCH), 1), (f(TUT_RELEASE), 0)], "constant"))
    # The labels take turns in the middle of the track.
    curves.append(curve("Label1", "Transform", "localPosition.x", [(0, LABEL_X), (f(150), 60.0)], "constant"))
    curves.append(curve("Label2", "Transform", "localPosition.x", [(0, 60.0), (f(150), LABEL_X)], "constant"))
    return {"name": "tutorial", "length": f(TUT_END), "frameRate": 30, "wrapMode": "clampForever", "curves": curves}


LABEL_X = round(LABEL_W / 2, 3)   # the band's top-left corner, screen x = -LABEL_W / 2


def tutorial():
    kids = []
    for n, (sx, sy), mat in (("RedFinger", (-1.0, -13), "ck_finger"), ("YellowFinger", (1.0, 13), "ck_finger")):
        kids.append(obj(n, world(sx, sy, 1.6), None, [1.6, 1, 1.6], scenegen.mesh_components("ck_flat", mat)))
    for n, top in ((1, 1.3), (2, 1.3)):
        label = path("Tutorial", "Label%d" % n)
        kids.append(obj("Label%d" % n, [LABEL_X if n == 1 else 60.0, 2.0, -top], None, [LABEL_W, 1, LABEL_H], {
            "MeshFilter": {"mesh": "ck_corner"}, "MeshRenderer": {"material": "ck_band"},
            "LabelViewSkinned": {"topLeftNode": scenegen.ref(label), "bottomRightNode": scenegen.ref(label + "/BottomRight"),
                                 "skin": "ck_tutorial"}}, [obj("BottomRight", [-1, 0, 1])]))
    return obj("Tutorial", active=False, components={
        "Animation": {"clip": "ck_tutorial", "clips": ["ck_tutorial"], "playAutomatically": False}}, children=kids)


# ------------------------------------------------------------------ the view

def view_root():
    view = {
        "mainCamera": ref("Camera", component="Camera"),
        "transitionEffectColor": [0.95, 0.55, 0.2, 1],
        "appQuitButton": ref("Panel", "QuitButton"),
        "appQuitButtonRenderer": ref("Panel", "QuitButton", component="MeshRenderer"),
        "appQuitAudioSource": ref("Panel", "QuitButton", component="AudioSource"),
        "light": ref("World", "Light", component="Light"),
        "carRed": ref("World", "RedCar", component="CK_ToyCar"),
        "carYellow": ref("World", "YellowCar", component="CK_ToyCar"),
        "guiCamera": ref("Panel", "Camera", component="Camera"),
        "raceTrackTemplate": "@CK_RaceTrack",
        "raceTrackBackroundTemplate": "@CK_Room",
        "inGameGUI": ref("InGameGUI", component="Animator"),
        "fingerCollider": ref("FingerFloor", component="BoxCollider"),
        "ambientColor": [0.62, 0.6, 0.58, 1],
        "redProgressBar": ref("InGameGUI", "Bottom", "Track", "Fill", component="RectTransform"),
        "yellowProgressBar": ref("InGameGUI", "Top", "Track", "Fill", component="RectTransform"),
        "ambienceAudioSource": ref("Sounds", component="AudioSource"),
        "carBounceSoundSource": [ref("Sounds", component="AudioSource#2"), ref("Sounds", component="AudioSource#3")],
        "tutorialView": ref(component="CarpetkartTutorialView"),
        "ballSpawner": ref("Spawner", component="BallSpawner"),
        # Goalbrawl's cup, the one every duel's end screen shows.
        "endGameCupMaterial": "gb_cup",
    }
    tutorial_view = {"tutorial": ref("Tutorial"),
                     "tutorialPart1Label": ref("Tutorial", "Label1", component="LabelViewSkinned"),
                     "tutorialPart2Label": ref("Tutorial", "Label2", component="LabelViewSkinned")}
    spawner = {
        "ballInfo": [{"name": "Coin", "template": "@CK_Pickup", "chance": 5},
                     {"name": "Bomb", "template": "@CK_Bomb", "chance": 1, "maxBalls": 2}],
        "ballSpawnPoint": [],
        "maxBalls": 6,
        "initialBallAppearTime": 0.9,
        "finalBallAppearTime": 1.6,
        "initialToFinalTime": 30,
    }
    return obj(ROOT, ORIGIN, components={"CarpetkartView": view, "CarpetkartTutorialView": tutorial_view}, children=[
        obj("Camera", [0, CAM_H, 0], [90, 180, 0], None, {"Camera": {
            "fieldOfView": FOV, "nearClipPlane": 1, "farClipPlane": 70, "clearFlags": "SolidColor",
            "backgroundColor": BACKGROUND, "cullingMask": (1 << LAYER) | (1 << FLOOR) | (1 << GROUND)}}),
        obj("World", children=[
            obj("Light", [0, 20, 0], [65, 200, 0], None, {"Light": {"type": "Directional", "color": [1, 0.97, 0.92, 1],
                                                                    "intensity": 0.55}}, active=False),
            car("RedCar", "red", "YellowCar", "RedFinger", "RedBomb"),
            car("YellowCar", "yellow", "RedCar", "YellowFinger", "YellowBomb"),
        ]),
        # The floor the finger rays meet, just under the carpet (a trigger: nothing rests on it).
        obj("FingerFloor", [0, -0.6, 0], None, None, {"BoxCollider": {
            "size": [2 * VIEW_HALF_W + 8, 0.2, 2 * VIEW_HALF_H + 8], "isTrigger": True}}),
        obj("Panel", [0, PANEL_Y, 0], children=[
            obj("Camera", [0, 10, 0], [90, 0, 0], None, {"Camera": {
                "orthographic": True, "orthographicSize": 8, "nearClipPlane": 1, "farClipPlane": 20,
                "clearFlags": "DepthOnly", "depth": 1, "cullingMask": 1 << LAYER}}, active=False),
            obj("QuitButton", [-3.95, 0, 0], None, [0.85, 0.85, 0.85], {
                "MeshFilter": {"mesh": "ck_flat"}, "MeshRenderer": {"material": "ck_quit"},
                "BoxCollider": {"size": [1, 0.4, 1], "isTrigger": True},
                "Animation": {"clip": "ck_quit_hold", "clips": ["ck_quit_hold"], "playAutomatically": False},
                "AudioSource": {"clip": "ck_quit_hold", "playOnAwake": False, "outputGroup": "Sound"}}, active=False),
        ]),
        dict(panel(), active=False),
        tutorial(),
        obj("Spawner", components={"BallSpawner": spawner}, active=False),
        obj("Sounds", components={"AudioSource": [
            {"clip": "ck_ambience", "loop": True, "playOnAwake": False, "volume": 0, "outputGroup": "Music"},
            {"clip": "ck_carhit1", "playOnAwake": False, "outputGroup": "Sound"},
            {"clip": "ck_carhit2", "playOnAwake": False, "outputGroup": "Sound"}]}),
    ])


# ------------------------------------------------------------------ meshes

MESHES = {}


def meshes():
    # A unit square lying on the floor (x and z in +-0.5), facing the camera above.
    MESHES["ck_flat"] = dict(vertices=[(-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5), (0.5, 0, -0.5)],
                             triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                             normals=[(0, 1, 0)] * 4)
    # The glow's square, a little above its object (which sits at the car's floor point).
    MESHES["ck_glow"] = dict(vertices=[(-0.5, 0.08, -0.5), (-0.5, 0.08, 0.5), (0.5, 0.08, 0.5), (0.5, 0.08, -0.5)],
                             triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                             normals=[(0, 1, 0)] * 4)
    # The same square in a layout's z-up frame.
    MESHES["ck_flat_z"] = dict(vertices=[(-0.5, 0.5, 0), (-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0)],
                               triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                               normals=[(0, 0, 1)] * 4)
    # A label band hanging from its top-left corner as the turned camera sees it (screen right is
    # -x, screen down is +z): the object's own position is the label's top-left anchor.
    MESHES["ck_corner"] = dict(vertices=[(0, 0, 1), (0, 0, 0), (-1, 0, 0), (-1, 0, 1)],
                               triangles=[0, 1, 2, 0, 2, 3], uv=[(0, 0), (0, 1), (1, 1), (1, 0)],
                               normals=[(0, 1, 0)] * 4)


# ------------------------------------------------------------------ textures and materials

TEXTURES = {}
MATERIALS = {}


def rect_s(x, y, w, h, color, radius=None):
    s = {"type": "rect", "rect": [round(x, 2), round(y, 2), round(w, 2), round(h, 2)], "color": color}
    if radius:
        s["radius"] = radius
    return s


def circle(x, y, r, color):
    return {"type": "circle", "center": [round(x, 2), round(y, 2)], "radius": round(r, 2), "color": color}


def ring(x, y, r, width, color):
    return {"type": "ring", "center": [round(x, 2), round(y, 2)], "radius": round(r, 2), "width": width, "color": color}


def line_s(a, b, width, color):
    return {"type": "line", "from": [round(a[0], 2), round(a[1], 2)], "to": [round(b[0], 2), round(b[1], 2)],
            "width": width, "color": color}


def text(s, x, y, height, color):
    return {"type": "text", "text": s, "center": [round(x, 2), round(y, 2)], "height": height, "bold": True,
            "color": color}


def car_texture(body, deep):
    # Seen from above, the front at the top of the picture.
    return scenegen.texture([128, 200], [
        rect_s(6, 6, 116, 188, "#00000055", 30),
        rect_s(10, 8, 108, 184, deep, 28), rect_s(16, 12, 96, 176, body, 24),
        rect_s(26, 40, 76, 38, "#bfe3f5", 10), rect_s(30, 44, 68, 10, "#ffffff88", 4),
        rect_s(28, 120, 72, 30, "#9cc6dc", 8),
        rect_s(58, 14, 12, 172, "#ffffffcc"),
        circle(28, 18, 7, "#fff6c8"), circle(100, 18, 7, "#fff6c8"),
        rect_s(20, 182, 20, 8, "#c0392b"), rect_s(88, 182, 20, 8, "#c0392b")])


def glow_texture(colour, on):
    if on:
        return scenegen.texture([128, 128], [circle(64, 64, 62, colour + "55"), ring(64, 64, 58, 8, colour),
                                             ring(64, 64, 58, 3, "#ffffff")])
    dashes = []
    for k in range(12):
        a0 = math.radians(k * 30)
        a1 = math.radians(k * 30 + 16)
        dashes.append(line_s((64 + 57 * math.cos(a0), 64 + 57 * math.sin(a0)),
                             (64 + 57 * math.cos(a1), 64 + 57 * math.sin(a1)), 7, "#ffffff"))
    return scenegen.texture([128, 128], [circle(64, 64, 62, colour + "30"), ring(64, 64, 58, 9, colour + "cc")] + dashes)


def bar_texture(k):
    # A fuse bar: lit below its threshold along v, dark above; the offset node slides v from 0
    # to 1 through the bomb's idle time, so the bars go dark one after another.
    # Bar k is lit for v below k / 16: with the offset running from 0 to 0.5 the bars go dark
    # one after another, the last as the fuse ends. (Rows count down from v = 1.)
    lit = int(round(256 * k / 16.0))
    return scenegen.texture([4, 256], [rect_s(0, 0, 4, 256, "#3a2a24"), rect_s(0, 256 - lit, 4, lit, "#ff7a2a")])


def textures():
    TEXTURES["ck_car_red"] = car_texture(RED, RED_DEEP)
    TEXTURES["ck_car_yellow"] = car_texture(YELLOW, YELLOW_DEEP)
    for name, colour in (("red", RED), ("yellow", YELLOW)):
        TEXTURES["ck_glow_on_" + name] = glow_texture(colour, True)
        TEXTURES["ck_glow_off_" + name] = glow_texture(colour, False)
    TEXTURES["ck_wheel"] = scenegen.texture([32, 64], [rect_s(0, 0, 32, 64, "#1c1c1c")] + [
        rect_s(2, 4 + k * 8, 28, 3, "#4a4a4a") for k in range(8)], wrap="repeat")
    TEXTURES["ck_carpet"] = scenegen.texture([256, 256], [rect_s(0, 0, 256, 256, "#ffffff")] + [
        rect_s(0, k * 32 + 14, 256, 4, "#ffffffd0") for k in range(8)] + [
        rect_s(6, 6, 244, 244, "#00000000")] + [ring(128, 128, 110, 3, "#e8e8e8")], wrap="repeat")
    TEXTURES["ck_coin"] = scenegen.texture([128, 128], [
        circle(66, 68, 60, "#00000055"), circle(64, 64, 60, "#8c9299"), circle(64, 64, 54, "#dfe4ea"),
        ring(64, 64, 46, 3, "#a9b0b8")])
    TEXTURES["ck_bomb"] = scenegen.texture([128, 128], [
        circle(66, 68, 58, "#00000066"), circle(64, 64, 54, "#262a33"), circle(64, 64, 44, "#353b48"),
        circle(48, 46, 10, "#ffffff55"), rect_s(56, 2, 16, 14, "#6a6f7a", 3),
        text("!", 64, 70, 56, "#ff5a2a")])
    for k in range(1, 9):
        TEXTURES["ck_bombbar%d" % k] = bar_texture(k)
    TEXTURES["ck_finger"] = scenegen.texture([128, 128], [
        circle(64, 64, 60, [1, 1, 1, 0.25]), ring(64, 64, 56, 7, [1, 1, 1, 0.95]), circle(64, 64, 14, [1, 1, 1, 0.9])])
    TEXTURES["ck_band"] = scenegen.texture([256, 64], [rect_s(0, 0, 256, 64, [1, 1, 1, 1], 22)])
    TEXTURES["ck_quit"] = scenegen.texture([128, 128], [
        circle(64, 64, 61, [0.08, 0.07, 0.06, 0.9]), ring(64, 64, 55, 6, [1, 1, 1, 1]),
        line_s((44, 44), (84, 84), 11, [1, 1, 1, 1]), line_s((84, 44), (44, 84), 11, [1, 1, 1, 1])])
    TEXTURES["ck_pinwheel"] = scenegen.texture([128, 128], [
        {"type": "polygon", "points": [[64, 64], [64, 4], [100, 40]], "color": RED},
        {"type": "polygon", "points": [[64, 64], [124, 64], [88, 100]], "color": "#3d7fd6"},
        {"type": "polygon", "points": [[64, 64], [64, 124], [28, 88]], "color": YELLOW},
        {"type": "polygon", "points": [[64, 64], [4, 64], [40, 28]], "color": "#5bbf6a"},
        circle(64, 64, 8, "#ffffff")])
    TEXTURES["ck_flag"] = scenegen.texture([64, 64], [rect_s(x * 16, y * 16, 16, 16, "#111111" if (x + y) % 2 else "#ffffff")
                                                       for x in range(4) for y in range(4)])
    TEXTURES["ck_panel_coin"] = scenegen.texture([64, 64], [circle(32, 32, 30, "#8c9299"), circle(32, 32, 26, "#dfe4ea"),
                                                            text("$", 32, 33, 30, "#5a6068")])
    TEXTURES["ck_panel_goal"] = scenegen.texture([96, 64], [text("50", 48, 33, 46, "#ffffff")])


def mat(name, shader, color=None, texture=None, **kw):
    MATERIALS[name] = scenegen.material(shader, color, texture, **kw)


def materials():
    mat("ck_car_red", "Transparent/Unlit", [1, 1, 1, 1], "ck_car_red")
    mat("ck_car_yellow", "Transparent/Unlit", [1, 1, 1, 1], "ck_car_yellow")
    mat("ck_glow_red", "Transparent/Unlit", [1, 1, 1, 1], "ck_glow_off_red")
    mat("ck_glow_yellow", "Transparent/Unlit", [1, 1, 1, 1], "ck_glow_off_yellow")
    mat("ck_wheel", "Unlit/Texture", [1, 1, 1, 1], "ck_wheel")
    mat("ck_road", "Diffuse", ROAD)
    mat("ck_wall", "Diffuse", WALL)
    mat("ck_post", "Diffuse", POST_C)
    mat("ck_pinwheel", "Transparent/Unlit", [1, 1, 1, 1], "ck_pinwheel")
    mat("ck_flag", "Unlit/Texture", [1, 1, 1, 1], "ck_flag")
    mat("ck_floor", "Diffuse", "#8a6a4a")
    mat("ck_carpet", "Unlit/Texture", "#5d8c6a", "ck_carpet", scale=[3, 5])
    for name, colour in (("ck_sofa", "#5a6fa8"), ("ck_wood", "#9a6a3c"), ("ck_plant", "#3f8f46"), ("ck_bed", "#d9d2e9"),
                         ("ck_lamp", "#f2e2a0"), ("ck_chest", "#b2502c"), ("ck_ball", "#e84a5f"),
                         ("ck_cube_a", "#e84a5f"), ("ck_cube_b", "#2fa4d8"), ("ck_cube_c", "#f2c230")):
        mat(name, "Diffuse", colour)
    mat("ck_coin", "Transparent/Unlit", [1, 1, 1, 1], "ck_coin")
    mat("ck_digit", "Transparent/Unlit", INK, "Digits", scale=[0.1, 1])
    mat("ck_bomb", "Transparent/Unlit", [1, 1, 1, 1], "ck_bomb")
    for k in range(1, 9):
        mat("ck_bombbar%d" % k, "Unlit/Texture", [1, 1, 1, 1], "ck_bombbar%d" % k, scale=[1, 0.01])
    mat("ck_finger", "Transparent/Unlit", [1, 1, 1, 1], "ck_finger")
    mat("ck_band", "Transparent/Unlit", [0.1, 0.08, 0.07, 0.88], "ck_band")
    mat("ck_quit", "Transparent/Unlit", [1, 1, 1, 0.5], "ck_quit")
    mat("ck_spark", "Particles", [1, 1, 1, 1], "SoftDot")
    mat("ck_fire", "Particles", [1, 0.6, 0.2, 1], "SoftDot")


PHYSIC = {
    "ck_shell": {"dynamicFriction": 0.1, "staticFriction": 0.1, "bounciness": 0.4, "frictionCombine": "Minimum",
                 "bounceCombine": "Maximum"},
    "ck_base": {"dynamicFriction": 0.0, "staticFriction": 0.0, "bounciness": 0.0, "frictionCombine": "Minimum",
                "bounceCombine": "Minimum"},
    "ck_carpet": {"dynamicFriction": 0.0, "staticFriction": 0.0, "bounciness": 0.0, "frictionCombine": "Minimum",
                  "bounceCombine": "Minimum"},
    "ck_wall": {"dynamicFriction": 0.1, "staticFriction": 0.1, "bounciness": 0.5, "frictionCombine": "Minimum",
                "bounceCombine": "Maximum"},
    "ck_cube": {"dynamicFriction": 0.5, "staticFriction": 0.5, "bounciness": 0.3},
}


# ------------------------------------------------------------------ sounds


def knock(freq, gain, seed):
    return {"gain": gain, "seed": seed, "parts": [
        {"type": "noise", "color": "pink", "duration": 0.08, "gain": 0.7,
         "envelope": {"attack": 0.001, "decay": 0.07, "sustain": 0, "curve": "exp"},
         "filter": {"type": "bandpass", "freq": freq, "q": 1.5}},
        {"type": "sweep", "wave": "sine", "from": freq * 0.5, "to": freq * 0.25, "duration": 0.1, "gain": 0.5,
         "envelope": {"attack": 0.001, "decay": 0.09, "sustain": 0, "curve": "exp"}}]}


SOUNDS = {
    # A light toy-box tune under the race: plucked chords over a soft tick.
    "ck_ambience": {"channels": 2, "seed": 7, "normalize": 0.45, "parts": [
        {"type": "sequence", "gap": 0.0, "parts": [
            {"type": "layer", "parts": [
                {"type": "chord", "wave": "pluck", "root": root, "intervals": [0, 4, 7], "strum": 0.03, "duration": 0.5,
                 "gain": 0.45},
                {"type": "tone", "wave": "triangle", "note": hi, "at": 0.25, "duration": 0.25, "gain": 0.2}]}
            for root, hi in (("C3", "G4"), ("C3", "E5"), ("F2", "A4"), ("F2", "C5"),
                             ("G2", "B4"), ("G2", "D5"), ("C3", "E5"), ("C3", "G4"))]}]},
    # The motor: a buzzing saw the car's speed pitches up.
    "ck_drive": {"gain": 0.5, "parts": [
        {"type": "tone", "wave": "saw", "freq": 110, "duration": 1.0, "gain": 0.4,
         "filter": {"type": "lowpass", "freq": 900}},
        {"type": "tone", "wave": "square", "freq": 55, "duration": 1.0, "gain": 0.2,
         "filter": {"type": "lowpass", "freq": 400}}]},
    # Wheels on the carpet: a soft brushing hiss.
    "ck_carpet": {"seed": 3, "gain": 0.5, "parts": [
        {"type": "noise", "color": "brown", "duration": 1.0, "gain": 0.6, "filter": {"type": "lowpass", "freq": 700}}]},
    "ck_star": {"gain": 0.6, "parts": [
        {"type": "chord", "wave": "triangle", "root": "E6", "intervals": [0, 5, 12], "strum": 0.04, "duration": 0.3,
         "gain": 0.5, "envelope": {"attack": 0.002, "decay": 0.25, "sustain": 0, "curve": "exp"}}]},
    "ck_bomb": {"channels": 2, "seed": 11, "normalize": 0.9, "parts": [
        {"type": "noise", "color": "brown", "duration": 1.0, "pan": -0.2,
         "envelope": {"attack": 0.003, "decay": 0.9, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 2200, "to": 160}},
        {"type": "noise", "color": "brown", "at": 0.01, "duration": 0.9, "pan": 0.2,
         "envelope": {"attack": 0.003, "decay": 0.85, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 1800, "to": 150}},
        {"type": "sweep", "wave": "sine", "from": 110, "to": 35, "duration": 0.45, "gain": 0.8,
         "envelope": {"attack": 0.002, "decay": 0.4, "sustain": 0, "curve": "exp"}}]},
    "ck_wall1": knock(500, 0.8, 1),
    "ck_wall2": knock(420, 0.8, 2),
    "ck_cube1": knock(1300, 0.7, 3),
    "ck_cube2": knock(1600, 0.7, 4),
    "ck_carhit1": knock(900, 0.8, 5),
    "ck_carhit2": knock(760, 0.8, 6),
    "ck_quit_hold": {"gain": 0.5, "parts": [
        {"type": "sweep", "wave": "triangle", "from": 220, "to": 660, "duration": 1.2,
         "envelope": {"attack": 0.02, "decay": 1.1, "sustain": 0.3, "release": 0.05}}]},
}


# ------------------------------------------------------------------ clips and animator graphs


def key(t, v):
    return round(t, 4), round(v, 4)


PICKUP_LIFE = 9.0
BOMB_IDLE = 7.0


def clips():
    out = {"ck_tutorial": tutorial_clip()}
    out["ck_windmill"] = {"name": "spin", "length": 2.0, "wrapMode": "loop", "curves": [
        curve("Blades", "Transform", "localEulerAngles.z", [key(0, 0), key(2.0, 360)])]}
    out["ck_quit_hold"] = {"name": "hold", "length": 1.2, "wrapMode": "once", "curves": [
        curve("", "MeshRenderer", "material._Color.g", [key(0, 1.0), key(1.2, 0.3)]),
        curve("", "MeshRenderer", "material._Color.b", [key(0, 1.0), key(1.2, 0.25)])]}
    # The coin: pops up, bobs for its life, shrinks away.
    out["ck_pickup_appear"] = {"name": "appear", "length": 0.35, "wrapMode": "once", "curves":
                               scenegen.axis_curves("CoinRotate", "localScale", [key(0, 0.0), key(0.25, 1.2), key(0.35, 1.0)])}
    out["ck_pickup_idle"] = {"name": "idle", "length": PICKUP_LIFE, "wrapMode": "once", "curves":
                             scenegen.axis_curves("CoinRotate", "localScale",
                                                  [key(t * 0.5, 1.0 if t % 2 == 0 else 1.08) for t in range(int(PICKUP_LIFE * 2) + 1)],
                                                  "smooth", axes="xz")}
    out["ck_pickup_vanish"] = {"name": "vanish", "length": 0.3, "wrapMode": "once", "curves":
                               scenegen.axis_curves("CoinRotate", "localScale", [key(0, 1.0), key(0.3, 0.0)])}
    out["ck_pickup_dead"] = {"name": "dead", "length": 0.1, "wrapMode": "once", "curves":
                             scenegen.axis_curves("CoinRotate", "localScale", [key(0, 0.0)], "constant")}
    # The bomb: drops in, burns its fuse (the offset node carries the bars' v), shrinks away.
    out["ck_bomb_appear"] = {"name": "appear", "length": 0.6, "wrapMode": "once", "curves":
                             scenegen.axis_curves("", "localScale", [key(0, 0.0), key(0.45, 1.2), key(0.6, 1.0)])}
    out["ck_bomb_idle"] = {"name": "idle", "length": BOMB_IDLE, "wrapMode": "once", "curves": [
        curve("ProgressBarOffset", "Transform", "localPosition.y", [key(0, 0.0), key(BOMB_IDLE, 0.5)])] +
        scenegen.axis_curves("Bomb", "localScale", [key(t * 0.5, 1.9 if t % 2 == 0 else 2.05)
                                                    for t in range(int(BOMB_IDLE * 2) + 1)], "smooth", axes="xz")}
    out["ck_bomb_vanish"] = {"name": "vanish", "length": 0.4, "wrapMode": "once", "curves":
                             scenegen.axis_curves("", "localScale", [key(0, 1.0), key(0.4, 0.0)])}
    out["ck_bomb_dead"] = {"name": "dead", "length": 0.1, "wrapMode": "once", "curves":
                           scenegen.axis_curves("", "localScale", [key(0, 0.0)], "constant")}
    # The round panel: the strips slide in and out; a bomb flashes its car's bar.
    hidden, shown = -STRIP_H - 4, 0
    out["ck_panel_hidden"] = {"name": "hidden", "length": 0.1, "wrapMode": "once", "curves": [
        curve("Bottom", "RectTransform", "anchoredPosition.y", [key(0, hidden)], "constant"),
        curve("Top", "RectTransform", "anchoredPosition.y", [key(0, -hidden - STRIP_H / 2)], "constant")]}
    out["ck_panel_intro"] = {"name": "intro", "length": 0.4, "wrapMode": "once", "curves": [
        curve("Bottom", "RectTransform", "anchoredPosition.y", [key(0, hidden), key(0.4, shown)], "smooth"),
        curve("Top", "RectTransform", "anchoredPosition.y", [key(0, -hidden - STRIP_H / 2), key(0.4, -STRIP_H / 2)],
              "smooth")]}
    out["ck_panel_shown"] = {"name": "shown", "length": 0.1, "wrapMode": "once", "curves": [
        curve("Bottom", "RectTransform", "anchoredPosition.y", [key(0, shown)], "constant"),
        curve("Top", "RectTransform", "anchoredPosition.y", [key(0, -STRIP_H / 2)], "constant")]}
    out["ck_panel_outro"] = {"name": "outro", "length": 0.4, "wrapMode": "once", "curves": [
        curve("Bottom", "RectTransform", "anchoredPosition.y", [key(0, shown), key(0.4, hidden)], "smooth"),
        curve("Top", "RectTransform", "anchoredPosition.y", [key(0, -STRIP_H / 2), key(0.4, -hidden - STRIP_H / 2)],
              "smooth")]}
    for name, strip_name, deep in (("red", "Bottom", RED_DEEP), ("yellow", "Top", YELLOW_DEEP)):
        r, g, b = (int(deep[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
        flash = []
        for ch, base in (("r", r), ("g", g), ("b", b)):
            flash.append(curve(strip_name + "/Track", "Image", "color." + ch,
                               [key(0, base), key(0.1, 1.0), key(0.25, base), key(0.4, 1.0), key(0.6, base)]))
        out["ck_panel_bomb_" + name] = {"name": "bomb_" + name, "length": 0.6, "wrapMode": "once", "curves": flash + [
            curve("Bottom", "RectTransform", "anchoredPosition.y", [key(0, shown)], "constant"),
            curve("Top", "RectTransform", "anchoredPosition.y", [key(0, -STRIP_H / 2)], "constant")]}
    return out


def graphs():
    s, t = scenegen.state, scenegen.trigger
    pickup = {"layers": [scenegen.animator_layer(
        [s("Appear", "ck_pickup_appear"), s("Idle", "ck_pickup_idle"), s("Vanish", "ck_pickup_vanish"),
         s("Dead", "ck_pickup_dead", behaviours=["CK_PickupDead"])],
        [scenegen.after("Appear", "Idle"), scenegen.after("Idle", "Vanish"), scenegen.after("Vanish", "Dead")],
        default_state="Appear")]}
    bomb = {"layers": [scenegen.animator_layer(
        [s("Appear", "ck_bomb_appear"), s("Idle", "ck_bomb_idle"), s("Vanish", "ck_bomb_vanish"),
         s("Dead", "ck_bomb_dead", behaviours=["CK_PickupDead"])],
        [scenegen.after("Appear", "Idle"), scenegen.after("Idle", "Vanish"), scenegen.after("Vanish", "Dead")],
        default_state="Appear")]}
    shown_states = ["Shown", "RedBomb", "YellowBomb"]
    transitions = [scenegen.on("Hidden", "Intro", [t("Intro")]), scenegen.after("Intro", "Shown"),
                   scenegen.after("RedBomb", "Shown"), scenegen.after("YellowBomb", "Shown"),
                   scenegen.on("Intro", "Outro", [t("Outro")]), scenegen.after("Outro", "Hidden")]
    transitions += [scenegen.on(st, "Outro", [t("Outro")]) for st in shown_states]
    transitions += [scenegen.on(st, "Intro", [t("Intro")]) for st in shown_states]
    panel_graph = {
        "parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Outro", "type": "trigger"}],
        "layers": [scenegen.animator_layer(
            [s("Hidden", "ck_panel_hidden"), s("Intro", "ck_panel_intro"), s("Shown", "ck_panel_shown"),
             s("Outro", "ck_panel_outro"), s("RedBomb", "ck_panel_bomb_red"), s("YellowBomb", "ck_panel_bomb_yellow")],
            transitions, default_state="Hidden")]}
    return {"ck_pickup": pickup, "ck_bomb": bomb, "ck_panel": panel_graph}


# ------------------------------------------------------------------ checks


def checks():
    layouts = ["CK_Layout%d" % i for i in range(len(LAYOUTS))]
    model_paths = [l + "/Model/" + g for l in layouts for g in ("CarNodeRed", "CarNodeYellow", "Walls", "WallNodes",
                                                                 "Checkpoints")]
    car_paths = [path("World", c, p) for c in ("RedCar", "YellowCar")
                 for p in ("Body", "CarGlow", "Wheels/1", "Wheels/2", "Wheels/3", "Wheels/4")]
    return {
        "scene": "Main",
        "paths": [ROOT, path("Camera"), path("World"), path("World", "Light"), path("FingerFloor"), path("Panel", "Camera"),
                  path("Panel", "QuitButton"), path("InGameGUI"), path("Tutorial"), path("Spawner"), path("Sounds"),
                  "CK_RaceTrack", "CK_Room", "CK_Pickup", "CK_PickupModel",
                  "CK_PickupModel/CoinRotate/CoinSilver/SingleDigit", "CK_PickupModel/CoinRotate/CoinSilver/Digit1",
                  "CK_PickupModel/CoinRotate/CoinSilver/Digit2", "CK_PickupTake", "CK_Bomb", "CK_BombModel",
                  "CK_BombModel/ProgressBarOffset", "CK_BombBlast", "CK_Wall", "CK_WallNode", "CK_Windmill", "CK_Flag",
                  "CK_Layout0/TutorialCheckpoints/TutorialCheckpoint1",
                  "CK_Layout0/TutorialCheckpoints/TutorialCheckpoint2", "MainController"] +
                 ["CK_BombModel/ProgressBarRoot/ProgressBar%d" % k for k in range(1, 9)] +
                 ["%s/Carpet" % r[0] for r in ROOMS] + model_paths + car_paths,
        "tags": ["Car", "Cube", "Ground", "CK_Pickup", "CK_Bomb", "MainController"],
        "states": {path("InGameGUI") + ":Animator": ["Hidden", "Intro", "Outro", "RedBomb", "YellowBomb"],
                   "CK_PickupModel:Animator": ["Idle", "Dead"],
                   path("Tutorial") + ":Animation": ["tutorial"],
                   path("Panel", "QuitButton") + ":Animation": ["hold"]},
        "assets": {"Material": ["gb_cup"], "GUISkin": ["ck_tutorial"], "AnimatorController": ["ck_bomb"],
                   "Texture": ["ck_glow_on_red", "ck_glow_off_red", "ck_glow_on_yellow", "ck_glow_off_yellow"]},
    }


SKIN = {"label": {"font": "DejaVuSans-Bold", "fontSize": 11, "fontStyle": "Bold", "textColor": "#ffffff",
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
    for name, g in graphs().items():
        out.json("animators/%s.json" % name, g)
    out.json("skins/ck_tutorial.json", SKIN)
    out.json("checks/carpetkart.json", checks())
    templates = track_templates() + room_templates() + pickup_templates()
    scene = {"format": 1, "objects": [view_root()], "templates": templates}
    out.json_lines("scenes/main/carpetkart.json", scene, header="""
Carpetkart: the toy car race on a carpet seen from straight above: the two cars, the finger floor,
the round panel and its camera, the tutorial's fingers and labels, and the templates of the track
layouts, rooms, walls, pickups and bombs.
Written by games/carpetkart/scene/make_carpetkart_scene.py: change the measures there, not here.""")


if __name__ == "__main__":
    main()
