#!/usr/bin/env python3
"""Writes Tombpath's scene (assets/scenes/main/tombpath.json) and everything it uses: the view
with its camera rig, the heroine, the in-game panels and tutorials, the hand-built levels and
the generated maze's template with its fourteen piece templates; the materials, textures,
clips, animator graphs, sounds and the scene check (assets/checks/tombpath.json).

Run it from anywhere: python3 games/tombpath/scene/make_tombpath_scene.py [assets folder]
Everything is built from primitives in one sandstone palette, for a 960x540 landscape window.
A maze cell is 1 x 1 world units centred on whole coordinates; floors have their top at
y = 0.05. The camera looks down the -z axis (yaw 180), so the screen's right is world -x: the
level plans below are drawn as seen on screen and turned into cells by plan_cells."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, on, ref, state, trigger  # noqa: E402

OUT = scenegen.AssetWriter()
write = OUT.json
LAYER = scenegen.layer("Tombpath")
FLOOR_LAYER = scenegen.layer("Floor")
UI_LAYER = scenegen.layer("UI")
# The view's place in the world: far from the other games, on whole coordinates.
VIEW_POSITION = [-1000, 0, -1000]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER, tag=None):
    return scenegen.obj(name, pos, rot, scale, comps, children, active=active, layer=layer, tag=tag)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, extra=None, active=True, layer=LAYER):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat, extra), children, active, layer)


# ------------------------------------------------------------------ textures and materials
def speckles(colour, seed, count, size, radius=1.2):
    pts, x = [], seed
    for _ in range(count):
        x = (x * 1103515245 + 12345) % 2147483648
        px = x % size
        x = (x * 1103515245 + 12345) % 2147483648
        py = x % size
        pts.append({"type": "circle", "center": [px, py], "radius": radius, "color": colour})
    return pts


TEXTURES = {
    # Sand floor slabs: a warm tile with a darker joint round its edge and a few grains.
    "tp_sand": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#b89a62"},
        {"type": "rect", "rect": [2, 2, 60, 60], "radius": 3, "color": "#dcc48e"},
        {"type": "gradient", "rect": [2, 2, 60, 60], "from": "#ffffff18", "to": "#00000014", "vertical": True},
    ] + speckles("#c2a56c", 7, 18, 64) + speckles("#ecdcae", 11, 10, 64, 1.0), wrap="repeat"),
    # Sandstone bricks: two courses a face, offset by half a brick.
    "tp_bricks": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#7c5c34"},
        {"type": "rect", "rect": [1, 1, 30, 30], "radius": 2, "color": "#c59a5a"},
        {"type": "rect", "rect": [33, 1, 30, 30], "radius": 2, "color": "#b98e50"},
        {"type": "rect", "rect": [-15, 33, 30, 30], "radius": 2, "color": "#bb9154"},
        {"type": "rect", "rect": [17, 33, 30, 30], "radius": 2, "color": "#c9a062"},
        {"type": "rect", "rect": [49, 33, 30, 30], "radius": 2, "color": "#bb9154"},
    ] + speckles("#a98048", 5, 14, 64), wrap="repeat"),
    # The outer rock of a fragment: rough and darker, so the walkable maze stands out.
    "tp_rock": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#8a6a42"},
        {"type": "line", "from": [6, 10], "to": [30, 26], "width": 2, "color": "#6e5232"},
        {"type": "line", "from": [30, 26], "to": [58, 20], "width": 2, "color": "#6e5232"},
        {"type": "line", "from": [14, 50], "to": [40, 44], "width": 2, "color": "#6e5232"},
    ] + speckles("#7a5c38", 3, 22, 64, 1.6), wrap="repeat"),
    # The tap marker: a bright ring with a sweep that the marker's offset slides along.
    "tp_marker": scenegen.texture([64, 64], [
        {"type": "ring", "center": [32, 32], "radius": 27, "width": 7, "color": "#ffffff"},
        {"type": "ring", "center": [32, 32], "radius": 17, "width": 3, "color": "#ffffffa0"},
    ]),
}
for name, t in TEXTURES.items():
    write("textures/%s.json" % name, t)

MATERIALS = {
    # The maze's stone
    "tp_floor": scenegen.material("Diffuse", "#ffffff", "tp_sand"),
    "tp_wall": scenegen.material("Diffuse", "#ffffff", "tp_bricks"),
    "tp_wall_top": scenegen.material("Diffuse", "#9a7444"),
    "tp_blank_wall": scenegen.material("Diffuse", "#ffffff", "tp_rock"),
    "tp_blank_wall_top": scenegen.material("Diffuse", "#6a4e30"),
    # Pieces still drawn as plain blocks
    "tp_maze_triggered_trap": scenegen.material("Diffuse", "#c0392b"),
    "tp_maze_periodic_trap": scenegen.material("Diffuse", "#8e3b8e"),
    "tp_maze_amber": scenegen.material("Diffuse", "#e8871e"),
    "tp_maze_gold": scenegen.material("Diffuse", "#ffd23f"),
    "tp_maze_elevator": scenegen.material("Diffuse", "#3b7be5"),
    "tp_maze_item_pedestal": scenegen.material("Diffuse", "#9aa0ad"),
    "tp_maze_traps_disabler": scenegen.material("Diffuse", "#3fbf55"),
    "tp_maze_music_chest": scenegen.material("Diffuse", "#8a5a32"),
    "tp_maze_anubis_statue": scenegen.material("Diffuse", "#22232b"),
    "tp_maze_anubis_staff": scenegen.material("Diffuse", "#3fd6e8"),
    "tp_maze_final_exit": scenegen.material("Diffuse", "#6cb52f"),
    # The heroine: a teal tunic and a gold band, bright against the sand
    "tp_amber_skin": scenegen.material("Diffuse", "#e3a877"),
    "tp_amber_tunic": scenegen.material("Diffuse", "#168c9c"),
    "tp_amber_belt": scenegen.material("Diffuse", "#f2c230"),
    "tp_amber_hair": scenegen.material("Diffuse", "#3a2414"),
    "tp_amber_boot": scenegen.material("Diffuse", "#5a3a22"),
    "tp_amber_eye": scenegen.material("Unlit/Color", "#1a1a1a"),
    "tp_staff": scenegen.material("Diffuse", "#f2c230"),
    "tp_staff_gem": scenegen.material("Unlit/Color", "#3fd6e8"),
    "tp_dust": scenegen.material("Particles", "#e8d4a0", "SoftDot"),
    # Effects
    "tp_marker": scenegen.material("Transparent/Unlit", "#fff1b8", "tp_marker"),
    "tp_coin": scenegen.material("Diffuse", "#ffcc33"),
    "tp_game_mask": scenegen.material("Transparent/Unlit", [0.05, 0.03, 0.01, 0]),
}
for name, m in MATERIALS.items():
    write("materials/%s.json" % name, m)


# ------------------------------------------------------------------ sounds
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, gain, freq, at=0.0, color="brown", kind="lowpass", attack=0.002, release=0.04):
    return {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
            "envelope": {"attack": attack, "release": release}, "filter": {"type": kind, "freq": freq}}


SOUNDS = {
    "tp_collect_all": [tone(523, 0.1, wave="triangle"), tone(659, 0.1, wave="triangle", at=0.1),
                       tone(784, 0.1, wave="triangle", at=0.2), tone(1046, 0.35, wave="triangle", at=0.3)],
    # Soft footfalls on sand, looped under the run (its volume follows her pace).
    "tp_run": [noise(0.05, 0.5, 700, at=0.0), noise(0.05, 0.45, 600, at=0.18)],
    "tp_fall_trap": [tone(700, 0.7, to=120, wave="sine", gain=0.35, release=0.2)],
    "tp_gold_drop": [tone(1568, 0.06, wave="triangle", gain=0.25, at=0.0), tone(1318, 0.06, wave="triangle", gain=0.25, at=0.07),
                     tone(1760, 0.06, wave="triangle", gain=0.25, at=0.13), tone(1175, 0.08, wave="triangle", gain=0.25, at=0.2)],
    "tp_fall_down": [noise(0.18, 0.8, 240, release=0.12)],
    "tp_get_up": [tone(330, 0.08, wave="sine", gain=0.25), tone(440, 0.1, wave="sine", gain=0.25, at=0.08)],
}
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 5, "normalize": 0.7, "parts": parts})


def source(name, clip, volume=1.0, loop=False, play=False):
    c = {"outputGroup": "Sound", "clip": clip, "volume": volume, "playOnAwake": play}
    if loop:
        c["loop"] = True
    return obj(name, comps={"AudioSource": c})


# ------------------------------------------------------------------ clips and graphs
def tcurve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


def ucurve(path, ctype, prop, keys, interp="smooth"):
    return scenegen.curve(path, ctype, prop, keys, interp)


def clip(name, length, curves, wrap="once"):
    return scenegen.clip(length, curves, wrap, name=name)


BODY = "AmberRoot"
CLIPS = {}


def pose(name, length, keys_y, keys_pitch=None, arms=None, wrap="once", scale=None):
    """A heroine clip moving her whole body (AmberRoot) up and down, tipping it and swinging
    her arms; the model stands on its object's origin."""
    curves = [tcurve(BODY, "localPosition.y", keys_y)]
    curves.append(tcurve(BODY, "localEulerAngles.x", keys_pitch or [(0, 0), (length, 0)]))
    swing = arms or [(0, 0), (length, 0)]
    curves.append(tcurve(BODY + "/NodeBody/ArmL", "localEulerAngles.x", swing))
    curves.append(tcurve(BODY + "/NodeBody/ArmR", "localEulerAngles.x", [(t, -v) for t, v in swing]))
    if scale:
        curves += scenegen.axis_curves(BODY, "localScale", scale, "smooth")
    else:
        curves += scenegen.axis_curves(BODY, "localScale", [(0, 1), (length, 1)])
    CLIPS["tp_" + name] = clip(name, length, curves, wrap)


pose("amber_start", 0.2, [(0, 0), (0.2, 0)])
pose("amber_idle", 1.6, [(0, 0), (0.8, 0.025), (1.6, 0)], wrap="loop")
pose("amber_run", 0.5, [(0, 0.02), (0.125, 0.07), (0.25, 0.02), (0.375, 0.07), (0.5, 0.02)],
     [(0, 10), (0.5, 10)], [(0, 40), (0.25, -40), (0.5, 40)], wrap="loop")
pose("amber_fall", 0.5, [(0, 0), (0.12, 0.12), (0.5, -1.3)], [(0, 10), (0.5, -20)], [(0, 0), (0.5, -150)],
     scale=[(0, 1), (0.5, 0.7)])
pose("amber_hidden", 0.3, [(0, -1.3), (0.3, -1.3)], scale=[(0, 0.7), (0.3, 0.7)])
pose("amber_fall_back", 0.45, [(0, 2.6), (0.4, 0), (0.45, 0)], [(0, 0), (0.45, 0)], [(0, -150), (0.45, -60)],
     scale=[(0, 1), (0.4, 1), (0.45, 1)])
pose("amber_get_up", 0.55, [(0, -0.18), (0.55, 0)], [(0, 30), (0.55, 0)], [(0, -60), (0.55, 0)],
     scale=[(0, 1.1), (0.55, 1)])
pose("amber_ride_up", 1.1, [(0, 0), (0.3, 0.05), (1.1, 1.6)], scale=[(0, 1), (0.8, 1), (1.1, 0.6)])
pose("amber_ride_down", 1.1, [(0, 0), (0.3, -0.05), (1.1, -1.4)], scale=[(0, 1), (0.8, 1), (1.1, 0.6)])
pose("amber_arrive_from_below", 0.8, [(0, -1.4), (0.8, 0)], scale=[(0, 0.6), (0.4, 1), (0.8, 1)])
pose("amber_arrive_from_above", 0.8, [(0, 1.6), (0.8, 0)], scale=[(0, 0.6), (0.4, 1), (0.8, 1)])

write("animators/tp_amber.json", {
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "MazeReady", "type": "trigger"},
                   {"name": "ElevatorEntrance", "type": "trigger"}, {"name": "FallDown", "type": "trigger"},
                   {"name": "ElevatorUp", "type": "trigger"}, {"name": "ElevatorDown", "type": "trigger"},
                   {"name": "FallBack", "type": "bool"}],
    "layers": [animator_layer([
        state("Idle", "tp_amber_idle"),
        state("MazeStart", "tp_amber_start"),
        state("Locomotion", "tp_amber_run"),
        state("FallIntoTrap", "tp_amber_fall"),
        state("FallDownComplete", "tp_amber_hidden", behaviours=["TP_AmberFallDownComplete"]),
        state("FallBack", "tp_amber_fall_back", behaviours=["TP_AmberFallBack"]),
        state("GetUp", "tp_amber_get_up", behaviours=["TP_OnAmberGetUp"]),
        state("ElevatorUp", "tp_amber_ride_up"),
        state("ElevatorDown", "tp_amber_ride_down"),
        state("ElevatorEntranceUp", "tp_amber_arrive_from_below"),
        state("ElevatorEntranceDown", "tp_amber_arrive_from_above"),
    ], [
        dict(on("any", "MazeStart", [trigger("MazeReady")]), canTransitionToSelf=True),
        on("MazeStart", "Idle", [trigger("ElevatorEntrance")]),
        after("MazeStart", "Idle"),
        on("Idle", "FallIntoTrap", [trigger("FallDown")]),
        on("Idle", "ElevatorUp", [trigger("ElevatorUp")]),
        on("Idle", "ElevatorDown", [trigger("ElevatorDown")]),
        on("Idle", "Locomotion", [{"parameter": "Speed", "mode": "greater", "threshold": 0.01}]),
        on("Locomotion", "FallIntoTrap", [trigger("FallDown")]),
        on("Locomotion", "ElevatorUp", [trigger("ElevatorUp")]),
        on("Locomotion", "ElevatorDown", [trigger("ElevatorDown")]),
        on("Locomotion", "Idle", [{"parameter": "Speed", "mode": "less", "threshold": 0.01}]),
        after("FallIntoTrap", "FallDownComplete"),
        after("FallDownComplete", "FallBack"),
        after("FallBack", "GetUp"),
        after("GetUp", "Idle"),
        after("ElevatorUp", "Idle"),
        after("ElevatorDown", "Idle"),
        after("ElevatorEntranceUp", "Idle"),
        after("ElevatorEntranceDown", "Idle"),
    ], default_state="Idle")]})

# The camera rig: the intro sweeps down from high behind the start onto the follow view.
FOLLOW = [0, 9, 4.8]  # the camera controller's offset (0, 15, 8) at the phone's 0.6
CLIPS["tp_cinematic_none"] = clip("None", 0.1, [tcurve("CameraPosition", "localPosition.y", [(0, 0), (0.1, 0)])])
CLIPS["tp_cinematic_pyramid_intro"] = clip("PyramidIntro", 1.8, [
    tcurve("CameraPosition", "localPosition.x", [(0, 4), (1.8, FOLLOW[0])]),
    tcurve("CameraPosition", "localPosition.y", [(0, 17), (1.8, FOLLOW[1])]),
    tcurve("CameraPosition", "localPosition.z", [(0, 13), (1.8, FOLLOW[2])]),
    tcurve("LookAt", "localPosition.z", [(0, -4), (1.8, 0)]),
])
CLIPS["tp_cinematic_glide"] = clip("MoveToTargetDestination", 0.5, [
    tcurve("LookAt", "localPosition.z", [(0, 0), (0.5, 0)])])
write("animators/tp_cinematic.json", {"parameters": [], "layers": [animator_layer([
    state("None", "tp_cinematic_none", loop=True),
    state("PyramidIntro", "tp_cinematic_pyramid_intro"),
    state("MoveToTargetDestination", "tp_cinematic_glide"),
], [after("PyramidIntro", "MoveToTargetDestination"), after("MoveToTargetDestination", "None")],
    default_state="None")]})

# The tap marker: the ring shrinks onto the cell while its sweep turns and it fades.
CLIPS["tp_destination_idle"] = clip("idle", 0.6, [
    tcurve("DestinationFlashOffset", "localPosition.x", [(0, 0), (0.6, -1)], "linear"),
    tcurve("DestinationOpacity", "localPosition.x", [(0, -1), (0.35, -1), (0.6, 0)], "linear"),
] + scenegen.axis_curves("Destination", "localScale", [(0, 1.3), (0.25, 0.85), (0.6, 0.8)], "smooth", axes="xy"))
# Coins spilling from the heroine: three coins flung up and out, falling back and shrinking.
coin_paths = [("Coin0", 0.35, 0.0), ("Coin1", -0.3, 0.2), ("Coin2", 0.05, -0.35)]
lose = []
for n, dx, dz in coin_paths:
    lose += [tcurve(n, "localPosition.x", [(0, 0), (1.0, dx * 2)], "linear"),
             tcurve(n, "localPosition.z", [(0, 0), (1.0, dz * 2)], "linear"),
             tcurve(n, "localPosition.y", [(0, 0.6), (0.4, 1.5), (1.0, 0.1)])]
    lose += scenegen.axis_curves(n, "localScale", [(0, 0.22), (0.7, 0.22), (1.0, 0.0)])
CLIPS["tp_lose_coins_idle"] = clip("idle", 1.0, lose)

# Tutorial panels slide up into view, wait, and slide away; a tap plays them ten times faster.
PANEL_IN, PANEL_OUT = 24, -220


def panel_clips(key, hold, slide_away):
    show = [(0, PANEL_OUT), (0.35, PANEL_IN), (hold, PANEL_IN)]
    if slide_away:
        show.append((hold + 0.4, PANEL_OUT))
    CLIPS["tp_%s_show" % key] = clip("%s_show" % key, show[-1][0], [
        ucurve("Panel", "RectTransform", "anchoredPosition.y", show)])
    CLIPS["tp_%s_none" % key] = clip("%s_none" % key, 0.1, [
        ucurve("Panel", "RectTransform", "anchoredPosition.y", [(0, PANEL_OUT), (0.1, PANEL_OUT)])])
    write("animators/tp_%s.json" % key, {"parameters": [], "layers": [animator_layer([
        state("Show", "tp_%s_show" % key), state("None", "tp_%s_none" % key, loop=True)],
        [after("Show", "None")], default_state="Show")]})


panel_clips("tutorial", 6.0, True)
panel_clips("tutorial_anubis", 5.0, True)

# The "+N" of a collect-all bonus: it pops up beside its panel, rises and fades.
CLIPS["tp_gain_hidden"] = clip("gain_hidden", 0.1, [
    ucurve("Label", "Text", "color.a", [(0, 0), (0.1, 0)])])
CLIPS["tp_gain_show"] = clip("gain_show", 1.6, [
    ucurve("Label", "Text", "color.a", [(0, 0), (0.15, 1), (1.2, 1), (1.6, 0)]),
    ucurve("Label", "RectTransform", "anchoredPosition.y", [(0, -6), (0.25, 6), (1.6, 18)]),
] + scenegen.axis_curves("Label", "localScale", [(0, 0.4), (0.2, 1.25), (0.4, 1)], "smooth", axes="xy"))
write("animators/tp_gain.json", {"parameters": [], "layers": [animator_layer([
    state("Hidden", "tp_gain_hidden", loop=True), state("Show", "tp_gain_show")],
    [after("Show", "Hidden")], default_state="Hidden")]})

for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)


# ------------------------------------------------------------------ the maze's pieces
WALL_HEIGHT = 0.8  # low enough that the camera sees over the wall in front of her


def wall_piece(name, material, top):
    """A wall standing on its cell: its collider on the piece, the stone and its cap below it."""
    return obj(name, comps={"BoxCollider": {"center": [0, WALL_HEIGHT / 2, 0], "size": [1, WALL_HEIGHT, 1]}}, children=[
        mesh("Block", "Cube", material, [0, WALL_HEIGHT / 2, 0], None, [1, WALL_HEIGHT, 1]),
        mesh("Top", "Cube", top, [0, WALL_HEIGHT + 0.02, 0], None, [1.02, 0.04, 1.02])])


def floor_piece(name):
    """One floor slab, top at y = 0.05, on the floor layer the heroine's touch rays hit."""
    return mesh(name, "Cube", "tp_floor", None, None, [1, 0.1, 1], extra={"BoxCollider": {}}, layer=FLOOR_LAYER)


def block(name, material, scale, extra=None):
    return mesh(name, "Cube", material, None, None, scale, extra=extra)


def marked(name, material, scale, extra=None):
    """A piece standing on the floor: an unscaled root (the floor copy some pieces get beneath
    them keeps its own size) holding the piece's component, and the block on top of it."""
    return obj(name, comps=extra or {}, children=[
        mesh("Block", "Cube", material, [0, round(scale[1] / 2, 3), 0], None, scale)])


MARK = [0.6, 0.5, 0.6]
PICKUP = [0.3, 0.3, 0.3]

# Field name, template, in the order of TP_SmartMaze's fields.
PIECES = [
    ("wallTemplate", wall_piece("TP_MazeWall", "tp_wall", "tp_wall_top")),
    ("blankWallTemplate", wall_piece("BlankWall", "tp_blank_wall", "tp_blank_wall_top")),
    ("floorTemplate", floor_piece("TP_MazeFloor")),
    ("triggeredTrapsTemplate", block("TP_MazeTriggeredTrap", "tp_maze_triggered_trap", [0.9, 0.12, 0.9],
                                     {"TP_AreaTraps": {}})),
    ("periodicTrapsTemplate", block("TP_MazePeriodicTrap", "tp_maze_periodic_trap", [0.9, 0.12, 0.9],
                                    {"TP_PeriodicTrap": {}})),
    ("amberTemplate", block("TP_MazeAmber", "tp_maze_amber", PICKUP, {"TP_Pickup": {"ambers": 1}})),
    ("goldTemplate", block("TP_MazeGold", "tp_maze_gold", PICKUP, {"TP_Pickup": {"gold": 1}})),
    ("elevatorTemplate", block("TP_MazeElevator", "tp_maze_elevator", [0.9, 0.2, 0.9], {"TP_Elevator": {}})),
    ("itemPedestalTemplate", marked("TP_MazeItemPedestal", "tp_maze_item_pedestal", MARK)),
    ("trapsDisablerTemplate", marked("TP_MazeTrapsDisabler", "tp_maze_traps_disabler", MARK)),
    ("musicChestTemplate", marked("TP_MazeMusicChest", "tp_maze_music_chest", MARK)),
    ("anubisStatueTemplate", marked("TP_MazeAnubisStatue", "tp_maze_anubis_statue", [0.7, 2.2, 0.7],
                                   {"TP_AnubisStatue": {}})),
    ("anubisStaffTemplate", marked("TP_MazeAnubisStaff", "tp_maze_anubis_staff", [0.15, 1.4, 0.15])),
    ("finalExitTemplate", marked("TP_MazeFinalExit", "tp_maze_final_exit", MARK)),
]
PIECE = {field: t["name"] for field, t in PIECES}
maze = obj("TP_Maze", comps={"TP_SmartMaze": {field: ref(t["name"]) for field, t in PIECES}})


# ------------------------------------------------------------------ hand-built levels
def plan_cells(rows):
    """The cells of a plan drawn as seen on screen: rows top to bottom are z from low to high,
    columns left to right are x from high to low (the camera looks down -z). 'S' marks the
    start, which lands on (0, 0). Yields (character, x, z)."""
    start = [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "S"]
    assert len(start) == 1, "a plan has one start"
    sr, sc = start[0]
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != " ":
                yield ch, sc - c, r - sr


def piece_at(template, name, x, z):
    return {"template": template, "name": name, "position": [x, 0, z]}


def fragment(fid, rows, active):
    """A fragment of a hand-built level from its plan: '#' a wall, every other mark a floor."""
    kids = []
    for ch, x, z in plan_cells(rows):
        cell = "%d_%d" % (x, z)
        if ch == "#":
            kids.append(piece_at(PIECE["wallTemplate"], "Wall_" + cell, x, z))
        else:
            kids.append(piece_at(PIECE["floorTemplate"], "Floor_" + cell, x, z))
    return obj("Fragment%d" % fid, comps={}, children=kids, active=active)


LEVEL1 = [
    "#########",
    "#...#...#",
    "###.#.#.#",
    "#...#.#.#",
    "#.###.#.#",
    "#.....#S#",
    "#########",
]
levels = [obj("TP_Level1", comps={}, children=[fragment(0, LEVEL1, True)])]


# ------------------------------------------------------------------ the view's objects
V = "Tombpath"
P = V + "/Root/Player"


def limb(name, pos, material, scale, pivot_children=None):
    return obj(name, pos, children=[mesh("Limb", "Cube", material, [0, -scale[1] / 2, 0], None, scale)] + (pivot_children or []))


staff = obj("AnubisStaff", [0.2, 0.1, 0.12], [0, 0, -8], None, comps={}, children=[
    mesh("Pole", "Cylinder", "tp_staff", [0, 0.25, 0], None, [0.05, 0.42, 0.05]),
    mesh("Head", "Sphere", "tp_staff_gem", [0, 0.7, 0], None, [0.12, 0.12, 0.12]),
    mesh("Hook", "Cube", "tp_staff", [0, 0.66, 0.05], [30, 0, 0], [0.05, 0.05, 0.16])], active=False)

amber = obj("MainCharacter", comps={"Animator": {"controller": "tp_amber"}}, children=[
    obj("AmberRoot", children=[
        obj("NodeBody", children=[
            mesh("BootL", "Cube", "tp_amber_boot", [0.08, 0.05, 0], None, [0.09, 0.1, 0.14]),
            mesh("BootR", "Cube", "tp_amber_boot", [-0.08, 0.05, 0], None, [0.09, 0.1, 0.14]),
            mesh("Tunic", "Cylinder", "tp_amber_tunic", [0, 0.3, 0], None, [0.3, 0.2, 0.26]),
            mesh("Belt", "Cylinder", "tp_amber_belt", [0, 0.42, 0], None, [0.31, 0.025, 0.27]),
            mesh("Chest", "Cube", "tp_amber_tunic", [0, 0.52, 0], None, [0.26, 0.2, 0.18]),
            mesh("Head", "Sphere", "tp_amber_skin", [0, 0.74, 0], None, [0.24, 0.24, 0.24]),
            mesh("Hair", "Sphere", "tp_amber_hair", [0, 0.79, -0.03], None, [0.26, 0.2, 0.25]),
            mesh("Braid", "Cube", "tp_amber_hair", [0, 0.66, -0.14], None, [0.07, 0.22, 0.07]),
            mesh("Band", "Cylinder", "tp_amber_belt", [0, 0.8, 0], None, [0.265, 0.02, 0.265]),
            mesh("EyeL", "Sphere", "tp_amber_eye", [0.05, 0.75, 0.11], None, [0.035, 0.045, 0.02]),
            mesh("EyeR", "Sphere", "tp_amber_eye", [-0.05, 0.75, 0.11], None, [0.035, 0.045, 0.02]),
            limb("ArmL", [0.16, 0.6, 0], "tp_amber_skin", [0.07, 0.3, 0.07]),
            limb("ArmR", [-0.16, 0.6, 0], "tp_amber_skin", [0.07, 0.3, 0.07]),
            obj("BoneRobe5", [-0.16, 0.36, 0.04], children=[staff]),
        ])])])

dust = obj("DustParticles", [0, 0.05, 0], comps={"ParticleSystem": {
    "materials": ["tp_dust"], "playOnAwake": True, "looping": True, "duration": 1.0,
    "startLifetime": {"min": 0.4, "max": 0.7, "random": True}, "startSpeed": {"min": 0.2, "max": 0.5, "random": True},
    "startSize": {"min": 0.12, "max": 0.22, "random": True}, "gravityModifier": -0.05, "maxParticles": 40,
    "rateOverTime": 14, "shape": "Sphere", "radius": 0.12,
    "startColor": {"min": [0.91, 0.83, 0.63, 0.7], "max": [0.85, 0.74, 0.52, 0.5], "random": True}}})

player = obj("Player", comps={
    "TP_Player": {"destinationTemplate": ref("TP_DestinationMarker"), "loseTreasureTemplate": ref("TP_LoseCoins"),
                  "getUpAudioSource": ref(P + "/GetUpSound", "AudioSource")},
    "Rigidbody": {"mass": 1, "useGravity": False, "constraints": "FreezePositionY_Rotation"},
    "SphereCollider": {"center": [0, 0.45, 0], "radius": 0.28}}, children=[
    obj("Model", scale=[1.2, 1.2, 1.2], children=[amber]), dust,
    source("RunSound", "tp_run", 0.0, loop=True, play=True), source("FallIntoTrapSound", "tp_fall_trap"),
    source("GoldDropSound", "tp_gold_drop"), source("FallDownSound", "tp_fall_down"), source("GetUpSound", "tp_get_up", 0.8)],
    active=False)

camera = obj("Camera", comps={
    "Camera": {"fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 80, "clearFlags": "SolidColor",
               "backgroundColor": [56 / 255, 43 / 255, 29 / 255, 1], "cullingMask": (1 << LAYER) | (1 << FLOOR_LAYER)},
    "AudioListener": {},
    "TP_CameraController": {"mainCamera": ref(V + "/Camera", "Camera"), "target": ref(P), "offset": [0, 15, 8],
                            "cinematicGO": ref(V + "/Cinematic"), "cinematicCameraPosition": ref(V + "/Cinematic/CameraPosition"),
                            "cinematicCameraLookAt": ref(V + "/Cinematic/LookAt")}}, children=[
    # The end of a level darkens the maze behind the end screen.
    mesh("GameMask", "Quad", "tp_game_mask", [0, 0, 0.35], None, [2, 2, 1], active=False)],
    active=False)

cinematic = obj("Cinematic", comps={"Animator": {"controller": "tp_cinematic"}}, children=[
    obj("CameraPosition", FOLLOW), obj("LookAt", [0, 0, 0])])

light = obj("Light", None, [52, 150, 0], comps={"Light": {"type": "Directional", "color": [1, 0.94, 0.82, 1],
                                                           "intensity": 1.0}}, active=False)


# ------------------------------------------------------------------ the panels
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    return obj(name, comps=c, children=children, active=active, layer=UI_LAYER)


def text(t, size, color="#ffffff", align="MiddleCenter", bold=True):
    d = {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color, "raycastTarget": False}
    if bold:
        d["fontStyle"] = "Bold"
    return d


def shape(color, radius=14, kind="Rectangle", raycast=False):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


PANEL = "#1c130bea"  # behind every label: white text on it is far above 4.5:1
GOLD = "#ffd23f"
AMBER = "#ff9a1f"


def bar_panel(name, y, caption, colour, icon):
    return ui(name, rect((0, 1), (0, 1), (14, y), (270, 48), (0, 1)), {"VectorShape": shape(PANEL, 16)}, [
        icon,
        ui("Caption", rect((0, 0), (0, 1), (54, 0), (80, 0), (0, 0.5)), {"Text": text(caption, 18, colour, "MiddleLeft")}),
        ui("Bar", rect((0, 0.5), (0, 0.5), (134, 0), (122, 16), (0, 0.5)), {"VectorShape": shape("#00000099", 8)}, [
            ui("Fill", rect((0, 0), (1, 1), (0, 0), (-6, -6)),
               {"Image": {"color": colour, "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                          "fillAmount": 0, "raycastTarget": False}})]),
    ], active=False)


def done_panel(name, y, caption, colour):
    """Shown in place of a bar once everything of its kind is collected."""
    return ui(name, rect((0, 1), (0, 1), (14, y), (270, 48), (0, 1)), {"VectorShape": shape(PANEL, 16)}, [
        ui("Ring", rect((0, 0.5), (0, 0.5), (12, 0), (30, 30), (0, 0.5)), {"VectorShape": shape(colour, 15, "Ring")}),
        ui("Label", rect((0, 0), (1, 1), (54, 0), (-60, 0), (0, 0.5)), {"Text": text(caption, 22, colour, "MiddleLeft")}),
    ], active=False)


def gain_fx(name, y, colour):
    return ui(name, rect((0, 1), (0, 1), (294, y), (120, 48), (0, 1)), {"Animator": {"controller": "tp_gain"}}, [
        ui("Label", rect((0, 0), (1, 1)), {"Text": text("+0", 32, colour, "MiddleLeft")})], active=False)


coin_icon = ui("Icon", rect((0, 0.5), (0, 0.5), (12, 0), (30, 30), (0, 0.5)), {"VectorShape": shape(GOLD, 15, "Circle")}, [
    ui("Inner", rect((0, 0), (1, 1), (0, 0), (-12, -12)), {"VectorShape": shape("#c99a10", 9, "Circle")})])
amber_icon = ui("Icon", rect((0, 0.5), (0, 0.5), (16, 0), (22, 22), (0, 0.5)), {"VectorShape": shape(AMBER, 4)})


def tutorial_panel(name, controller, anchor_y, title, hint):
    return ui(name, rect((0, 0), (1, 1)), {"Animator": {"controller": controller}}, [
        ui("Panel", rect((0.5, anchor_y), (0.5, anchor_y), (0, PANEL_OUT), (600, 92), (0.5, 0)), {"VectorShape": shape(PANEL, 20)}, [
            ui("Title", rect((0, 0.5), (1, 1), (0, -4), (0, 0)), {"Text": text(title, 26)}),
            ui("Hint", rect((0, 0), (1, 0.5), (0, 6), (0, 0)), {"Text": text(hint, 20, "#f2d38a", bold=False)}),
        ])], active=False)


FORWARD_QUIT = {"onClick": {"calls": [{"target": "@MainController", "component": "MainController",
                                       "method": "Tombpath_OnQuit"}]}}
G = V + "/GUI"
gui = ui("GUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(30, resolution=(960, 540))}, [
    bar_panel("Coins", -12, "GOLD", GOLD, coin_icon),
    done_panel("CoinsDone", -12, "ALL GOLD!", GOLD),
    gain_fx("CoinsGain", -12, GOLD),
    bar_panel("Ambers", -66, "AMBER", AMBER, amber_icon),
    done_panel("AmbersDone", -66, "ALL AMBER!", AMBER),
    gain_fx("AmbersGain", -66, AMBER),
    # Top right, inside the corner the heroine's touches leave alone.
    ui("ExitButton", rect((1, 1), (1, 1), (-8, -6), (80, 42), (1, 1)), {"VectorShape": shape("#b8392b", 12, raycast=True),
                                                                        "Button": FORWARD_QUIT}, [
        ui("Label", rect((0, 0), (1, 1)), {"Text": text("EXIT", 22)})], active=False),
    tutorial_panel("Tutorial", "tp_tutorial", 0, "HOLD OR DRAG ON THE FLOOR TO WALK",
                   "Collect the gold and find the way out"),
    tutorial_panel("TutorialAnubis", "tp_tutorial_anubis", 0, "THE STATUE GUARDS THE EXIT",
                   "Find its staff and bring it back"),
])

sounds = obj("Sounds", children=[source("CollectAll", "tp_collect_all")])

view_fields = {
    "mainCamera": ref(V + "/Camera", "Camera"), "transitionEffectColor": [0.8, 0.65, 0.35, 1],
    "player": ref(P, "TP_Player"), "root": ref(V + "/Root"), "directionalLight": ref(V + "/Light"),
    "mazeTemplate": ref("TP_Maze"), "gameMask": ref(V + "/Camera/GameMask", "MeshRenderer"),
    "guiExitButton": ref(G + "/ExitButton"), "levels": [ref(level["name"]) for level in levels],
    "guiTutorial": ref(G + "/Tutorial"), "guiTutorialAnubis": ref(G + "/TutorialAnubis"),
    "inGameCoinGO": ref(G + "/Coins"), "inGameAmberGO": ref(G + "/Ambers"),
    "inGameCoinFX": ref(G + "/CoinsDone"), "inGameAmberFX": ref(G + "/AmbersDone"),
    "inGameCoinGainFX": ref(G + "/CoinsGain"), "inGameAmberGainFX": ref(G + "/AmbersGain"),
    "inGameCoinProgress": ref(G + "/Coins/Bar/Fill", "Image"), "inGameAmberProgress": ref(G + "/Ambers/Bar/Fill", "Image"),
    "onCollectAllSound": ref(V + "/Sounds/CollectAll", "AudioSource"), "iconShopMaterial": "overlay_icon_shop",
}

view = obj(V, VIEW_POSITION, comps={"TombpathView": view_fields}, children=[
    obj("Root", children=[player]), camera, cinematic, light, sounds, gui])

# ------------------------------------------------------------------ templates of the effects
marker_model = obj("TP_DestinationModel", comps={"Animation": {"clips": ["tp_destination_idle"], "playAutomatically": False}},
                   children=[mesh("Destination", "Quad", "tp_marker", [0, 0.07, 0], [90, 0, 0], [0.9, 0.9, 1]),
                             obj("DestinationFlashOffset"), obj("DestinationOpacity", [-1, 0, 0])])
marker = obj("TP_DestinationMarker", comps={"TP_Destination": {"modelTemplate": ref("TP_DestinationModel"),
                                                                "startAnimation": "idle"}})
lose_model = obj("TP_LoseCoinsModel", comps={"Animation": {"clips": ["tp_lose_coins_idle"], "playAutomatically": False}},
                 children=[mesh(n, "Cylinder", "tp_coin", [0, 0.6, 0], [70, 0, 0], [0.22, 0.22, 0.22]) for n, _, _ in coin_paths])
lose_coins = obj("TP_LoseCoins", comps={"TP_LoseCoins": {"modelTemplate": ref("TP_LoseCoinsModel"), "startAnimation": "idle"}})

scene = {"format": 1, "objects": [view],
         "templates": [maze] + [t for _, t in PIECES] + levels + [marker, marker_model, lose_coins, lose_model]}
OUT.json_lines("scenes/main/tombpath.json", scene, header="""
Tombpath: the view with its camera rig, the heroine, the panels and tutorials, the hand-built
levels (templates copied at each level start) and the generated maze's template with the piece
templates it copies into each fragment. Written by games/tombpath/scene/make_tombpath_scene.py:
change the script, not this file.""")

check = {"scene": "Main", "paths": [
    P + "/Model/MainCharacter", P + "/Model/MainCharacter/AmberRoot/NodeBody/BoneRobe5/AnubisStaff",
    P + "/RunSound", P + "/FallIntoTrapSound", P + "/GoldDropSound", P + "/FallDownSound", P + "/DustParticles",
    "TP_DestinationModel/Destination", "TP_DestinationModel/DestinationFlashOffset", "TP_DestinationModel/DestinationOpacity",
    "TP_Level1/Fragment0", G + "/CoinsGain/Label", G + "/AmbersGain/Label"],
    "states": {
        P + "/Model/MainCharacter:Animator": ["Locomotion", "ElevatorEntranceDown", "ElevatorEntranceUp"],
        V + "/Cinematic:Animator": ["None", "PyramidIntro", "MoveToTargetDestination"],
        G + "/Tutorial:Animator": ["Show", "None"],
        G + "/TutorialAnubis:Animator": ["Show", "None"],
        G + "/CoinsGain:Animator": ["Show"],
        G + "/AmbersGain:Animator": ["Show"],
        "TP_DestinationModel:Animation": ["idle"],
        "TP_LoseCoinsModel:Animation": ["idle"],
    },
    "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATERIALS.keys())}}
write("checks/tombpath.json", check)
print("written")
