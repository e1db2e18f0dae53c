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
    # A wall's texture: its cap in the upper half (the darker top the camera sees most), its
    # sandstone bricks in the lower half, two courses a face, offset by half a brick.
    "tp_wall": scenegen.texture([64, 128], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#9a7444"},
        {"type": "rect", "rect": [3, 3, 58, 58], "radius": 3, "color": "#a27c4a"},
        {"type": "rect", "rect": [0, 64, 64, 64], "color": "#7c5c34"},
        {"type": "rect", "rect": [1, 65, 30, 30], "radius": 2, "color": "#c59a5a"},
        {"type": "rect", "rect": [33, 65, 30, 30], "radius": 2, "color": "#b98e50"},
        {"type": "rect", "rect": [-15, 97, 30, 30], "radius": 2, "color": "#bb9154"},
        {"type": "rect", "rect": [17, 97, 30, 30], "radius": 2, "color": "#c9a062"},
        {"type": "rect", "rect": [49, 97, 30, 30], "radius": 2, "color": "#bb9154"},
    ] + speckles("#8c6a3e", 9, 10, 60)),
    # The outer rock of a fragment: rough and darker, so the walkable maze stands out; its cap
    # darker still.
    "tp_rock": scenegen.texture([64, 128], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#6a4e30"},
        {"type": "rect", "rect": [0, 64, 64, 64], "color": "#8a6a42"},
        {"type": "line", "from": [6, 74], "to": [30, 90], "width": 2, "color": "#6e5232"},
        {"type": "line", "from": [30, 90], "to": [58, 84], "width": 2, "color": "#6e5232"},
        {"type": "line", "from": [14, 114], "to": [40, 108], "width": 2, "color": "#6e5232"},
    ] + speckles("#5a4228", 3, 16, 60, 1.6)),
    # The tap marker: a bright ring with a sweep that the marker's offset slides along.
    "tp_marker": scenegen.texture([64, 64], [
        {"type": "ring", "center": [32, 32], "radius": 27, "width": 7, "color": "#ffffff"},
        {"type": "ring", "center": [32, 32], "radius": 17, "width": 3, "color": "#ffffffa0"},
    ]),
    # A trap's slab: the floor's sand split by dark cracks, so a careful eye sees it coming.
    "tp_cracked": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#b89a62"},
        {"type": "rect", "rect": [2, 2, 60, 60], "radius": 3, "color": "#d4b880"},
        {"type": "line", "from": [4, 20], "to": [30, 34], "width": 2.5, "color": "#4a3218"},
        {"type": "line", "from": [30, 34], "to": [60, 26], "width": 2, "color": "#4a3218"},
        {"type": "line", "from": [30, 34], "to": [36, 62], "width": 2, "color": "#4a3218"},
        {"type": "line", "from": [14, 4], "to": [22, 26], "width": 1.5, "color": "#5a4020"},
    ], wrap="repeat"),
    # The periodic trap's doors: bronze with dark grooves.
    "tp_bronze": scenegen.texture([32, 32], [
        {"type": "rect", "rect": [0, 0, 32, 32], "color": "#a8703a"},
        {"type": "rect", "rect": [0, 6, 32, 3], "color": "#6a4220"},
        {"type": "rect", "rect": [0, 15, 32, 3], "color": "#6a4220"},
        {"type": "rect", "rect": [0, 24, 32, 3], "color": "#6a4220"},
    ], wrap="repeat"),
    # Elevator platforms: plain for the entrance, a white arrow up or a dark arrow down (the
    # top face shows the texture's bottom edge at the top of the screen).
    "tp_elevator_plain": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#c9b08a"},
        {"type": "ring", "center": [32, 32], "radius": 22, "width": 5, "color": "#7c5c34"}]),
    "tp_arrow_up": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#c9b08a"},
        {"type": "polygon", "points": [[32, 58], [56, 32], [42, 32], [42, 6], [22, 6], [22, 32], [8, 32]], "color": "#ffffff"},
        {"type": "ring", "center": [32, 32], "radius": 30, "width": 3, "color": "#7c5c34"}]),
    "tp_arrow_down": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#c9b08a"},
        {"type": "polygon", "points": [[32, 6], [56, 32], [42, 32], [42, 58], [22, 58], [22, 32], [8, 32]], "color": "#2a1c10"},
        {"type": "ring", "center": [32, 32], "radius": 30, "width": 3, "color": "#7c5c34"}]),
    # The exit's slab: gold-rimmed, with a sun.
    "tp_exit_slab": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#f2c230"},
        {"type": "rect", "rect": [4, 4, 56, 56], "radius": 4, "color": "#e8cf98"},
        {"type": "circle", "center": [32, 32], "radius": 12, "color": "#f2c230"},
        {"type": "ring", "center": [32, 32], "radius": 20, "width": 3, "color": "#f2c230"}]),
    # A soft ring whose offset the staff tile scrolls.
    "tp_glow": scenegen.texture([64, 64], [
        {"type": "ring", "center": [32, 32], "radius": 26, "width": 8, "color": "#ffffffc0"},
        {"type": "ring", "center": [32, 32], "radius": 18, "width": 3, "color": "#ffffff80"}], wrap="repeat"),
}
for name, t in TEXTURES.items():
    write("textures/%s.json" % name, t)

KEY_COLOURS = [("White", "#f4f4f0"), ("Purple", "#8a4fd0"), ("Red", "#d8382e"), ("Blue", "#2f6fe0"), ("Yellow", "#f2d22e"),
               ("Orange", "#f08a1e"), ("Violet", "#c04ac8"), ("Turquose", "#2fc8c0"), ("Green", "#3ab04a")]

MATERIALS = {
    # The maze's stone
    "tp_floor": scenegen.material("Diffuse", "#ffffff", "tp_sand"),
    "tp_wall": scenegen.material("Diffuse", "#ffffff", "tp_wall"),
    "tp_wall_top": scenegen.material("Diffuse", "#9a7444"),
    "tp_blank_wall": scenegen.material("Diffuse", "#ffffff", "tp_rock"),
    # The pieces
    "tp_pit": scenegen.material("Unlit/Color", "#140c06"),
    "tp_cracked": scenegen.material("Diffuse", "#ffffff", "tp_cracked"),
    "tp_bronze": scenegen.material("Diffuse", "#ffffff", "tp_bronze"),
    "tp_elevator_platform": scenegen.material("Diffuse", "#ffffff", "tp_elevator_plain"),
    "tp_elevator_blue": scenegen.material("Diffuse", "#2f7de0"),
    "tp_elevator_gold": scenegen.material("Diffuse", "#ffc824"),
    "tp_exit_slab": scenegen.material("Diffuse", "#ffffff", "tp_exit_slab"),
    "tp_chest": scenegen.material("Diffuse", "#7a3f1c"),
    "tp_chest_gold": scenegen.material("Diffuse", "#f2c230"),
    "tp_statue": scenegen.material("Diffuse", "#2c2a33"),
    "tp_statue_eye": scenegen.material("Unlit/Color", "#ffd23f"),
    "tp_glow": scenegen.material("Transparent/Unlit", "#ffffff", "tp_glow"),
    "tp_hint_bubble": scenegen.material("Transparent/Unlit", [1, 1, 1, 0.85]),
    "tp_pedestal": scenegen.material("Diffuse", "#b89058"),
    "tp_amber_gem": scenegen.material("Diffuse", "#ff8c12"),
    "tp_sparkle": scenegen.material("Particles", "#ffffff", "SoftDot"),
    "tp_maze_traps_disabler": scenegen.material("Diffuse", "#3fbf55"),
    "tp_maze_traps_disabler": scenegen.material("Diffuse", "#3fbf55"),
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
for n, c in KEY_COLOURS:
    MATERIALS["tp_key_" + n.lower()] = scenegen.material("Unlit/Color", c)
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
    # Three coin chimes played in turn.
    "tp_gold1": [tone(1318, 0.05, wave="triangle", gain=0.3), tone(1976, 0.12, wave="triangle", gain=0.25, at=0.05)],
    "tp_gold2": [tone(1480, 0.05, wave="triangle", gain=0.3), tone(2217, 0.12, wave="triangle", gain=0.25, at=0.05)],
    "tp_gold3": [tone(1661, 0.05, wave="triangle", gain=0.3), tone(2489, 0.12, wave="triangle", gain=0.25, at=0.05)],
    "tp_amber": [tone(880, 0.08, wave="sine", gain=0.3), tone(1320, 0.08, wave="sine", gain=0.3, at=0.06),
                 tone(1760, 0.2, wave="sine", gain=0.25, at=0.12)],
    "tp_shatter": [noise(0.25, 0.7, 2500, color="white", kind="highpass", release=0.15), noise(0.2, 0.6, 300, at=0.05)],
    "tp_elevator_ride": [tone(110, 0.9, to=160, wave="saw", gain=0.15, release=0.2)],
    "tp_elevator_arrive": [tone(160, 0.3, to=110, wave="saw", gain=0.15), noise(0.1, 0.5, 200, at=0.28)],
    "tp_elevator_hide": [noise(0.4, 0.5, 350, release=0.2)],
    "tp_exit": [tone(523, 0.12, wave="triangle"), tone(659, 0.12, wave="triangle", at=0.12), tone(784, 0.12, wave="triangle", at=0.24),
                tone(1046, 0.5, wave="triangle", at=0.36)],
    "tp_take_staff": [tone(392, 0.1, wave="sine"), tone(587, 0.1, wave="sine", at=0.1), tone(784, 0.3, wave="sine", at=0.2)],
    "tp_take_amber": [tone(784, 0.08, wave="sine"), tone(1175, 0.25, wave="sine", at=0.08)],
    "tp_deny1": [tone(196, 0.25, wave="square", gain=0.2), tone(147, 0.3, wave="square", gain=0.2, at=0.25)],
    "tp_deny2": [tone(147, 0.2, wave="square", gain=0.25), tone(147, 0.2, wave="square", gain=0.25, at=0.25),
                 tone(110, 0.4, wave="square", gain=0.25, at=0.5)],
    "tp_allow": [tone(262, 0.15, wave="triangle"), tone(392, 0.15, wave="triangle", at=0.15), tone(523, 0.4, wave="triangle", at=0.3)],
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
pose("amber_fall", 0.4, [(0, 0), (0.1, 0.12), (0.4, -1.3)], [(0, 10), (0.4, -20)], [(0, 0), (0.4, -150)],
     scale=[(0, 1), (0.4, 0.7)])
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
# The treasury's music box: the camera comes down before the chest and holds there while the
# tune is played; on the completed tune it closes in on the open chest; the outro (its state
# left: back to the end screen) and the exit rise away from it. The rig stands on the chest.
BOX_FAR, BOX_FAR_LOOK = [0, 7.5, 7.5], [0, 0.5, 0]
BOX_CLOSE, BOX_CLOSE_LOOK = [0, 3.0, 4.5], [0, 1.45, -0.5]
BOX_OPEN, BOX_OPEN_LOOK = [0, 2.9, 3.3], [0, 1.45, -0.2]


def rig_move(name, length, cam_from, cam_to, look_from, look_to):
    curves = []
    for i, axis in enumerate("xyz"):
        curves.append(tcurve("CameraPosition", "localPosition." + axis, [(0, cam_from[i]), (length, cam_to[i])]))
        curves.append(tcurve("LookAt", "localPosition." + axis, [(0, look_from[i]), (length, look_to[i])]))
    CLIPS["tp_cinematic_" + name.lower()] = clip(name, length, curves)


rig_move("MusicBox_Intro", 1.4, BOX_FAR, BOX_CLOSE, BOX_FAR_LOOK, BOX_CLOSE_LOOK)
rig_move("MusicBox_Hold", 1.0, BOX_CLOSE, BOX_CLOSE, BOX_CLOSE_LOOK, BOX_CLOSE_LOOK)
rig_move("MusicBox_Complete", 1.2, BOX_CLOSE, BOX_OPEN, BOX_CLOSE_LOOK, BOX_OPEN_LOOK)
rig_move("MusicBox_CompleteHold", 1.0, BOX_OPEN, BOX_OPEN, BOX_OPEN_LOOK, BOX_OPEN_LOOK)
rig_move("MusicBox_Outro", 1.2, BOX_OPEN, BOX_FAR, BOX_OPEN_LOOK, BOX_FAR_LOOK)
rig_move("MusicBox_Exit", 1.0, BOX_CLOSE, BOX_FAR, BOX_CLOSE_LOOK, BOX_FAR_LOOK)
write("animators/tp_cinematic.json", {"parameters": [], "layers": [animator_layer([
    state("None", "tp_cinematic_none", loop=True),
    state("PyramidIntro", "tp_cinematic_pyramid_intro"),
    state("MoveToTargetDestination", "tp_cinematic_glide"),
    state("MusicBox_Intro", "tp_cinematic_musicbox_intro"),
    state("MusicBox_Hold", "tp_cinematic_musicbox_hold", loop=True),
    state("MusicBox_Complete", "tp_cinematic_musicbox_complete"),
    state("MusicBox_CompleteHold", "tp_cinematic_musicbox_completehold", loop=True),
    state("MusicBox_Outro", "tp_cinematic_musicbox_outro", behaviours=["TP_MusicBoxOutroComplete"]),
    state("MusicBox_Exit", "tp_cinematic_musicbox_exit"),
], [after("PyramidIntro", "MoveToTargetDestination"), after("MoveToTargetDestination", "None"),
    after("MusicBox_Intro", "MusicBox_Hold"), after("MusicBox_Complete", "MusicBox_CompleteHold"),
    after("MusicBox_Outro", "None"), after("MusicBox_Exit", "None")],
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



# ------------------------------------------------------------------ the maze's pieces
WALL_HEIGHT = 0.8  # low enough that the camera sees over the wall in front of her
GROUND = {"BoxCollider": {"size": [1, 0.1, 1]}}  # what touch rays hit on a cell that is no floor slab


def ground():
    return obj("Ground", comps=GROUND, layer=FLOOR_LAYER)


def wall_mesh(name):
    """A wall block standing on its cell, 1 x WALL_HEIGHT x 1 from y = 0, without a bottom face.
    Its sides take the lower half of the wall's texture (the stone), its top the upper half
    (the cap), so a wall is one object."""
    h, e = WALL_HEIGHT, 0.5
    # Corners in order round each face; the engine's axes are left-handed (seen from outside a
    # face, x runs to the left when z points at the viewer), which makes these clockwise.
    faces = [
        ([(-e, 0, e), (-e, h, e), (e, h, e), (e, 0, e)], (0, 0, 1)),
        ([(e, 0, -e), (e, h, -e), (-e, h, -e), (-e, 0, -e)], (0, 0, -1)),
        ([(e, 0, e), (e, h, e), (e, h, -e), (e, 0, -e)], (1, 0, 0)),
        ([(-e, 0, -e), (-e, h, -e), (-e, h, e), (-e, 0, e)], (-1, 0, 0)),
        ([(-e, h, e), (-e, h, -e), (e, h, -e), (e, h, e)], (0, 1, 0)),
    ]
    vertices, uv, normals, triangles = [], [], [], []
    for corners, n in faces:
        base = len(vertices)
        lo, hi = (0.5, 1.0) if n == (0, 1, 0) else (0.0, 0.5)
        vertices += corners
        uv += [(0, lo), (0, hi), (1, hi), (1, lo)]
        normals += [n] * 4
        triangles += [base, base + 2, base + 1, base, base + 3, base + 2]
    scenegen.mesh_asset(OUT, name, vertices, triangles, uv=uv, normals=normals,
                        header="A Tombpath wall block: stone sides, its cap on top. Written by make_tombpath_scene.py.")


wall_mesh("tp_wall_block")


def wall_piece(name, material):
    """A wall standing on its cell: one block with its collider."""
    return mesh(name, "tp_wall_block", material, extra={"BoxCollider": {"center": [0, WALL_HEIGHT / 2, 0],
                                                                     "size": [1, WALL_HEIGHT, 1]}})


def floor_piece(name):
    """One floor slab, top at y = 0.05, on the floor layer the heroine's touch rays hit."""
    return mesh(name, "Cube", "tp_floor", None, None, [1, 0.1, 1], extra={"BoxCollider": {}}, layer=FLOOR_LAYER)


def slab(name="Slab", material="tp_floor", pos=(0, 0, 0)):
    return mesh(name, "Cube", material, list(pos), None, [1, 0.1, 1])


def trigger_box(size, centre_y=0.4):
    return {"isTrigger": True, "center": [0, centre_y, 0], "size": size}


def sound_child(name, clip, volume=1.0):
    return obj(name, comps={"AudioSource": {"outputGroup": "Sound", "clip": clip, "volume": volume, "playOnAwake": False}})


def burst(name, colour_a, colour_b, count=24, speed=(1.2, 2.6), pos=(0, 0.3, 0), active=True):
    return obj(name, list(pos), comps={"ParticleSystem": {
        "materials": ["tp_sparkle"], "playOnAwake": False, "looping": False, "duration": 0.6,
        "startLifetime": {"min": 0.5, "max": 0.9, "random": True}, "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
        "startSize": {"min": 0.08, "max": 0.18, "random": True}, "gravityModifier": 0.4, "maxParticles": count * 2,
        "bursts": [{"time": 0, "count": count}], "rateOverTime": 0, "shape": "Sphere", "radius": 0.15,
        "startColor": {"min": colour_a, "max": colour_b, "random": True}}}, active=active)


def state_clips(prefix, clips):
    """Writes one clip per state of a piece's graph (name: (length, curves, wrap))."""
    for state_name, (length, curves, wrap) in clips.items():
        CLIPS["tp_%s_%s" % (prefix, state_name.lower())] = clip(state_name, length, curves, wrap)


def graph(name, parameters, states, transitions, default):
    write("animators/%s.json" % name, {"parameters": parameters, "layers": [animator_layer(states, transitions, default)]})


# The triggered trap: a cracked slab whose four quarters drop away when she steps on it.
QUARTERS = [("SlabA", 0.25, 0.25), ("SlabB", -0.25, 0.25), ("SlabC", 0.25, -0.25), ("SlabD", -0.25, -0.25)]


def quarters_at(t_keys):
    """Curves for the four quarters: each key (t, y, tilt) moves all of them alike."""
    curves = []
    for n, x, z in QUARTERS:
        curves.append(tcurve(n, "localPosition.y", [(t, y) for t, y, _ in t_keys]))
        curves.append(tcurve(n, "localEulerAngles.x", [(t, tilt * (1 if z > 0 else -1)) for t, _, tilt in t_keys]))
    return curves


state_clips("area_trap", {
    "closed": (0.5, quarters_at([(0, 0, 0), (0.5, 0, 0)]), "loop"),
    "open": (0.3, quarters_at([(0, 0, 0), (0.1, 0.03, 8), (0.3, -1.2, 40)]), "once"),
    "OpenIdle": (0.5, quarters_at([(0, -1.2, 40), (0.5, -1.2, 40)]), "loop"),
    "disableIdle": (0.5, quarters_at([(0, -1.2, 40), (0.5, -1.2, 40)]), "loop"),
})
graph("tp_area_trap", [{"name": "Enabled", "type": "bool", "default": True}, {"name": "Shatter", "type": "trigger"}], [
    state("closed", "tp_area_trap_closed"), state("open", "tp_area_trap_open"),
    state("OpenIdle", "tp_area_trap_openidle"), state("disableIdle", "tp_area_trap_disableidle")], [
    on("any", "disableIdle", [{"parameter": "Enabled", "mode": "ifNot"}]),
    on("closed", "open", [trigger("Shatter")]), after("open", "OpenIdle")], "closed")
area_trap_model = obj("TP_AreaTrapModel", comps={"Animator": {}}, children=[
    mesh("Pit", "Cube", "tp_pit", [0, -0.06, 0], None, [0.96, 0.02, 0.96])] + [
    mesh(n, "Cube", "tp_cracked", [x, 0, z], None, [0.49, 0.1, 0.49]) for n, x, z in QUARTERS])

# The periodic trap: two bronze doors that slide apart over a pit and close again.
def doors(keys):
    return [tcurve("DoorL", "localPosition.x", [(t, 0.24 + g) for t, g in keys]),
            tcurve("DoorR", "localPosition.x", [(t, -0.24 - g) for t, g in keys])]


state_clips("periodic_trap", {
    "closed": (1.4, doors([(0, 0), (1.4, 0)]), "once"),
    "open": (0.25, doors([(0, 0), (0.25, 0.46)]), "once"),
    "OpenIdle": (1.0, doors([(0, 0.46), (1.0, 0.46)]), "once"),
    "closing": (0.3, doors([(0, 0.46), (0.3, 0)]), "once"),
    "disableIdle": (0.5, doors([(0, 0), (0.5, 0)]), "loop"),
})
graph("tp_periodic_trap", [{"name": "Enabled", "type": "bool", "default": True}], [
    state("closed", "tp_periodic_trap_closed"), state("open", "tp_periodic_trap_open"),
    state("OpenIdle", "tp_periodic_trap_openidle"), state("closing", "tp_periodic_trap_closing"),
    state("disableIdle", "tp_periodic_trap_disableidle")], [
    on("any", "disableIdle", [{"parameter": "Enabled", "mode": "ifNot"}]),
    after("closed", "open", [{"parameter": "Enabled"}]), after("open", "OpenIdle"), after("OpenIdle", "closing"),
    after("closing", "closed")], "closed")
periodic_trap_model = obj("TP_PeriodicTrapModel", comps={"Animator": {}}, children=[
    mesh("Pit", "Cube", "tp_pit", [0, -0.06, 0], None, [0.96, 0.02, 0.96]),
    mesh("Frame", "Cube", "tp_wall_top", [0, -0.02, 0], None, [1, 0.06, 1]),
    mesh("DoorL", "Cube", "tp_bronze", [0.24, 0.0, 0], None, [0.47, 0.1, 0.94]),
    mesh("DoorR", "Cube", "tp_bronze", [-0.24, 0.0, 0], None, [0.47, 0.1, 0.94])])

# The elevator: a platform in a frame of four posts. The platform carries its arrow (up or
# down, set by the code), a blue or gold rim (treasure on the other side) and sinks into the
# floor slab below it when the entrance turns into floor.
PLATFORM_Y = 0.09


def platform_y(keys):
    return [tcurve("ExitRoot", "localPosition.y", keys)]


state_clips("elevator", {
    "Idle": (0.5, platform_y([(0, PLATFORM_Y), (0.5, PLATFORM_Y)]), "loop"),
    "EntranceUp": (0.8, platform_y([(0, -1.4), (0.8, PLATFORM_Y)]), "once"),
    "EntranceDown": (0.8, platform_y([(0, 1.6), (0.8, PLATFORM_Y)]), "once"),
    "ExitUp": (1.0, platform_y([(0, PLATFORM_Y), (0.25, PLATFORM_Y + 0.04), (1.0, 1.6)]), "once"),
    "ExitDown": (1.0, platform_y([(0, PLATFORM_Y), (0.25, PLATFORM_Y - 0.03), (1.0, -1.4)]), "once"),
    "ConvertToFloor": (0.6, platform_y([(0, PLATFORM_Y), (0.6, -0.3)]) + [
        tcurve("Posts", "localPosition.y", [(0, 0), (0.6, -1.0)])], "once"),
    "FloorIdle": (0.5, platform_y([(0, -0.3), (0.5, -0.3)]) + [tcurve("Posts", "localPosition.y", [(0, -1.0), (0.5, -1.0)])], "loop"),
})
graph("tp_elevator", [{"name": "IsConvertedToFloor", "type": "bool"}], [
    state("Idle", "tp_elevator_idle"), state("EntranceUp", "tp_elevator_entranceup"),
    state("EntranceDown", "tp_elevator_entrancedown"),
    state("ExitUp", "tp_elevator_exitup", behaviours=["TP_OnElevatorExit"]),
    state("ExitDown", "tp_elevator_exitdown", behaviours=["TP_OnElevatorExit"]),
    state("ConvertToFloor", "tp_elevator_converttofloor"), state("FloorIdle", "tp_elevator_flooridle")], [
    on("Idle", "FloorIdle", [{"parameter": "IsConvertedToFloor"}]),
    after("EntranceUp", "Idle"), after("EntranceDown", "Idle"), after("ExitUp", "Idle"), after("ExitDown", "Idle"),
    after("ConvertToFloor", "FloorIdle")], "Idle")


def post(n, x, z):
    return mesh(n, "Cube", "tp_wall_top", [x, 0.3, z], None, [0.1, 0.6, 0.1])


elevator = obj("TP_MazeElevator", comps={
    "TP_Elevator": {"elevatorDirectionUpTexture": "tp_arrow_up", "elevatorDirectionDownTexture": "tp_arrow_down"},
    "BoxCollider": trigger_box([0.6, 0.8, 0.6])}, children=[
    ground(), slab("FloorSlab"),
    obj("Model", comps={"Animator": {"controller": "tp_elevator"}}, children=[
        obj("Posts", children=[post("PostA", 0.44, 0.44), post("PostB", -0.44, 0.44), post("PostC", 0.44, -0.44),
                               post("PostD", -0.44, -0.44)]),
        obj("ExitRoot", [0, PLATFORM_Y, 0], children=[
            mesh("ElevatorPlatform", "Cube", "tp_elevator_platform", None, None, [0.8, 0.06, 0.8], children=[
                mesh("ElevatorBlue", "Cube", "tp_elevator_blue", [0, -0.25, 0], None, [1.1, 1.0, 1.1]),
                mesh("ElevatorGold", "Cube", "tp_elevator_gold", [0, -0.25, 0], None, [1.1, 1.0, 1.1], active=False)])])]),
    sound_child("ElevatorEntranceSound", "tp_elevator_arrive"), sound_child("ElevatorExitSound", "tp_elevator_ride"),
    sound_child("ElevatorAppearSound", "tp_elevator_arrive"), sound_child("ElevatorHideSound", "tp_elevator_hide")])

# The exit: the chest on a lit slab; her step on it ends the level.
exit_piece = obj("TP_MazeFinalExit", comps={
    "TP_FinalExit": {"pickupAudioSource": ref("TP_MazeFinalExit/PickupSound", "AudioSource")},
    "BoxCollider": trigger_box([0.6, 0.8, 0.6])}, children=[
    ground(), slab("Slab", "tp_exit_slab"),
    obj("PuzzleChest", [0, 0.05, 0], children=[
        mesh("Body", "Cube", "tp_chest", [0, 0.14, 0], None, [0.5, 0.28, 0.34]),
        mesh("Lid", "Cube", "tp_chest_gold", [0, 0.31, 0], None, [0.52, 0.08, 0.36]),
        mesh("Band", "Cube", "tp_chest_gold", [0, 0.15, 0.171], None, [0.08, 0.3, 0.01]),
        mesh("Lock", "Sphere", "tp_staff_gem", [0, 0.22, 0.18], None, [0.07, 0.07, 0.04])]),
    burst("Sparkles", [1, 0.9, 0.4, 1], [1, 0.75, 0.2, 1], 40, (1.5, 3.2), (0, 0.4, 0)),
    sound_child("PickupSound", "tp_exit")])

# The staff tile: the statue's staff standing on a small base with a glowing ring.
state_clips("staff_tile", {
    "idle": (1.6, [tcurve("StaffTile/StaffBase/AnubisStaff", "localPosition.y", [(0, 0.1), (0.8, 0.16), (1.6, 0.1)])] +
             scenegen.axis_curves("StaffTile/StaffBase/AnubisStaff", "localScale", [(0, 1), (1.6, 1)]), "loop"),
    "Pickup": (0.4, [tcurve("StaffTile/StaffBase/AnubisStaff", "localPosition.y", [(0, 0.1), (0.4, 0.9)])] +
               scenegen.axis_curves("StaffTile/StaffBase/AnubisStaff", "localScale", [(0, 1), (0.4, 0)]), "once"),
    "idleTaken": (0.5, [tcurve("StaffTile/StaffBase/AnubisStaff", "localPosition.y", [(0, 0.9), (0.5, 0.9)])] +
                  scenegen.axis_curves("StaffTile/StaffBase/AnubisStaff", "localScale", [(0, 0), (0.5, 0)]), "loop"),
})
graph("tp_staff_tile", [], [state("idle", "tp_staff_tile_idle"), state("Pickup", "tp_staff_tile_pickup"),
                            state("idleTaken", "tp_staff_tile_idletaken")], [after("Pickup", "idleTaken")], "idle")


def staff_mesh(name="AnubisStaff", pos=(0, 0, 0), rot=None, active=True, scale=1.0):
    k = scale
    return obj(name, list(pos), rot, children=[
        mesh("Pole", "Cylinder", "tp_staff", [0, 0.3 * k, 0], None, [0.05 * k, 0.3 * k, 0.05 * k]),
        mesh("Head", "Sphere", "tp_staff_gem", [0, 0.65 * k, 0], None, [0.12 * k, 0.12 * k, 0.12 * k]),
        mesh("Hook", "Cube", "tp_staff", [0, 0.6 * k, 0.06 * k], [30, 0, 0], [0.05 * k, 0.05 * k, 0.16 * k])], active=active)


staff_tile_model = obj("TP_StaffTileModel", comps={"Animator": {}}, children=[
    obj("StaffTile", children=[slab("Slab", "tp_floor"), obj("StaffBase", [0, 0.05, 0], children=[
        mesh("Base", "Cylinder", "tp_wall_top", [0, 0.04, 0], None, [0.4, 0.04, 0.4]),
        mesh("ColorGlow", "Quad", "tp_glow", [0, 0.1, 0], [90, 0, 0], [0.9, 0.9, 1]),
        staff_mesh("AnubisStaff", (0, 0.1, 0))])])])
staff_tile = obj("TP_MazeAnubisStaff", comps={
    "TP_PickupTile": {"modelTemplate": ref("TP_StaffTileModel"), "modelAnimationController": "tp_staff_tile",
                      "glowColorStaff": [0.35, 0.9, 1.0, 0.9]},
    "BoxCollider": trigger_box([0.6, 0.8, 0.6])}, children=[
    ground(), sound_child("TakeSound", "tp_take_staff"), burst("Sparkles", [0.4, 0.9, 1, 1], [1, 1, 1, 1], 30)])

# The statue: a dark jackal-headed guardian on a plinth; it sits down once it holds the staff.
ARM = "Body/LeftUpperArm"
state_clips("statue", {
    "Idle": (2.0, [tcurve("Body", "localPosition.y", [(0, 0), (1, 0.015), (2, 0)]),
                   tcurve(ARM, "localEulerAngles.x", [(0, 0), (2, 0)]),
                   tcurve("Body/Head", "localEulerAngles.y", [(0, 0), (2, 0)])], "loop"),
    "DenyEntrance": (0.8, [tcurve("Body", "localPosition.y", [(0, 0), (0.8, 0)]),
                           tcurve(ARM, "localEulerAngles.x", [(0, 0), (0.2, -80), (0.6, -80), (0.8, 0)]),
                           tcurve("Body/Head", "localEulerAngles.y", [(0, 0), (0.2, 20), (0.4, -20), (0.6, 20), (0.8, 0)])], "once"),
    "DenyEntrance2": (1.0, [tcurve("Body", "localPosition.y", [(0, 0), (0.3, 0.08), (0.5, 0), (1.0, 0)]),
                            tcurve(ARM, "localEulerAngles.x", [(0, 0), (0.2, -100), (0.8, -100), (1.0, 0)]),
                            tcurve("Body/Head", "localEulerAngles.y", [(0, 0), (0.15, 30), (0.35, -30), (0.55, 30),
                                                                       (0.75, -30), (1.0, 0)])], "once"),
    "AllowEntrance": (1.0, [tcurve("Body", "localPosition.y", [(0, 0), (1.0, 0)]),
                            tcurve(ARM, "localEulerAngles.x", [(0, 0), (0.4, -90), (1.0, -40)]),
                            tcurve("Body/Head", "localEulerAngles.y", [(0, 0), (1.0, 0)])], "once"),
    "IdleSit": (1.0, [tcurve("Body", "localPosition.y", [(0, -0.45), (1.0, -0.45)]),
                      tcurve(ARM, "localEulerAngles.x", [(0, -40), (1.0, -40)]),
                      tcurve("Body/Head", "localEulerAngles.y", [(0, 0), (1.0, 0)])], "loop"),
})
graph("tp_statue", [], [state("Idle", "tp_statue_idle"), state("DenyEntrance", "tp_statue_denyentrance"),
                        state("DenyEntrance2", "tp_statue_denyentrance2"), state("AllowEntrance", "tp_statue_allowentrance"),
                        state("IdleSit", "tp_statue_idlesit")], [
    after("DenyEntrance", "Idle"), after("DenyEntrance2", "Idle"), after("AllowEntrance", "IdleSit")], "Idle")
statue_model = obj("TP_StatueModel", comps={"Animator": {}}, children=[
    mesh("Plinth", "Cube", "tp_wall_top", [0, 0.08, 0], None, [0.7, 0.16, 0.6]),
    obj("Body", children=[
        mesh("Legs", "Cube", "tp_statue", [0, 0.4, 0], None, [0.34, 0.5, 0.26]),
        mesh("Torso", "Cube", "tp_statue", [0, 0.82, 0], None, [0.42, 0.4, 0.26]),
        mesh("Collar", "Cube", "tp_chest_gold", [0, 1.0, 0.02], None, [0.46, 0.07, 0.3]),
        obj("Head", [0, 1.16, 0], children=[
            mesh("Skull", "Cube", "tp_statue", [0, 0.06, 0], None, [0.22, 0.2, 0.22]),
            mesh("Snout", "Cube", "tp_statue", [0, 0.02, 0.16], None, [0.1, 0.08, 0.16]),
            mesh("EarL", "Cube", "tp_statue", [0.07, 0.24, -0.02], [0, 0, -10], [0.05, 0.2, 0.05]),
            mesh("EarR", "Cube", "tp_statue", [-0.07, 0.24, -0.02], [0, 0, 10], [0.05, 0.2, 0.05]),
            mesh("EyeL", "Cube", "tp_statue_eye", [0.05, 0.1, 0.111], None, [0.04, 0.02, 0.01]),
            mesh("EyeR", "Cube", "tp_statue_eye", [-0.05, 0.1, 0.111], None, [0.04, 0.02, 0.01])]),
        obj("LeftUpperArm", [0.25, 0.98, 0], children=[
            mesh("Limb", "Cube", "tp_statue", [0, -0.15, 0], None, [0.09, 0.3, 0.09]),
            obj("LeftLowerArm", [0, -0.3, 0], [-60, 0, 0], children=[
                mesh("Limb", "Cube", "tp_statue", [0, -0.12, 0], None, [0.08, 0.24, 0.08]),
                obj("LeftLowerArmBracelet", [0, -0.2, 0], children=[
                    mesh("Bracelet", "Cube", "tp_chest_gold", None, None, [0.1, 0.04, 0.1]),
                    obj("LeftHand", [0, -0.06, 0], children=[staff_mesh("AnubisStaff", (0, -0.3, 0), active=False, scale=1.2)])])])]),
        obj("RightArm", [-0.25, 0.98, 0], children=[mesh("Limb", "Cube", "tp_statue", [0, -0.25, 0], None, [0.09, 0.5, 0.09])])]),
    obj("StaffAppearFXRoot", [0, 1.0, 0.3], children=[obj("StaffAppearSpriteNode1", [0.25, 0, 0]),
                                                      obj("StaffAppearSpriteNode2", [-0.25, 0, 0])])])
staff_hint = obj("TP_StaffHint", comps={"Animation": {"clips": ["tp_staff_hint_idle"], "clip": "tp_staff_hint_idle",
                                                      "playAutomatically": True}}, children=[
    obj("Float", [0, 1.9, 0], children=[mesh("Bubble", "Sphere", "tp_hint_bubble", None, None, [0.5, 0.5, 0.1]),
                                        staff_mesh("Staff", (0, -0.28, -0.06), None, scale=0.75)])])
CLIPS["tp_staff_hint_idle"] = clip("Idle", 2.0, [
    tcurve("Float", "localPosition.y", [(0, 1.7), (0.3, 1.95), (1.0, 1.85), (1.7, 1.95), (2.0, 1.9)])] +
    scenegen.axis_curves("Float", "localScale", [(0, 0), (0.25, 1.1), (0.4, 1), (1.8, 1), (2.0, 0)]))
staff_reveal = burst("TP_StaffReveal", [0.4, 0.9, 1, 1], [1, 0.9, 0.4, 1], 24, (0.8, 1.8), (0, 0, 0))
statue = obj("TP_MazeAnubisStatue", comps={
    "TP_AnubisStatue": {"anubisStatueTemplate": ref("TP_StatueModel"), "anubisStatueAnimatorTemplate": "tp_statue",
                        "staffRevealParticlesTemplate": ref("TP_StaffReveal"), "tutorialAnubisStaffTemplate": ref("TP_StaffHint")},
    "BoxCollider": [{"center": [0, 0.8, 0], "size": [0.6, 1.6, 0.6]}, dict(trigger_box([1.2, 1.0, 1.2]), center=[0, 0.5, 0])]},
    children=[sound_child("DenyEntrance1Sound", "tp_deny1"), sound_child("DenyEntrance2Sound", "tp_deny2"),
              sound_child("AllowEntranceSound", "tp_allow")])

# The pedestal: a short pillar on a pressure plate ringed with nine coloured keys, the amber on
# top; her body pushing against it takes the ambers.
keys = []
for i, (n, c) in enumerate(KEY_COLOURS):
    a = 2 * math.pi * i / len(KEY_COLOURS)
    keys.append(mesh("KeyAmber" + n, "Cube", "tp_key_" + n.lower(), [round(0.3 * math.sin(a), 3), 0.07, round(0.3 * math.cos(a), 3)],
                     [0, round(math.degrees(a), 1), 0], [0.07, 0.04, 0.07]))
state_clips("pedestal", {
    "idle": (1.0, [tcurve("PressurePlate", "localPosition.y", [(0, 0), (1, 0)]),
                   tcurve("ItemAmber", "localPosition.y", [(0, 0.62), (1, 0.62)])], "loop"),
    "takeSimple": (0.4, [tcurve("PressurePlate", "localPosition.y", [(0, 0), (0.2, -0.04), (0.4, -0.04)]),
                         tcurve("ItemAmber", "localPosition.y", [(0, 0.62), (0.4, 0.62)])], "once"),
})
graph("tp_pedestal", [], [state("idle", "tp_pedestal_idle"), state("takeSimple", "tp_pedestal_takesimple")], [], "idle")
pedestal_model = obj("TP_PedestalModel", comps={"Animator": {}}, children=[
    obj("PressurePlate", children=[mesh("Plate", "Cylinder", "tp_wall_top", [0, 0.06, 0], None, [0.76, 0.02, 0.76])] + keys),
    mesh("Pillar", "Cylinder", "tp_pedestal", [0, 0.3, 0], None, [0.3, 0.24, 0.3]),
    mesh("Cap", "Cylinder", "tp_chest_gold", [0, 0.56, 0], None, [0.36, 0.02, 0.36]),
    mesh("ColorGlow", "Quad", "tp_glow", [0, 0.09, 0], [90, 0, 0], [0.9, 0.9, 1]),
    obj("ItemAmber", [0, 0.62, 0])])
pedestal_amber = obj("TP_PedestalAmber", comps={"Animation": {"clips": ["tp_amber_spin"], "clip": "tp_amber_spin",
                                                             "playAutomatically": True}}, children=[
    mesh("Gem", "Cube", "tp_amber_gem", [0, 0.12, 0], [45, 0, 45], [0.17, 0.17, 0.17])])
take_ambers = burst("TP_TakeAmbers", [1, 0.6, 0.1, 1], [1, 0.85, 0.3, 1], 30, (1.0, 2.4), (0, 0.1, 0))
pedestal = obj("TP_MazeItemPedestal", comps={
    "TP_ItemPedestal": {"itemPedestalTemplate": ref("TP_PedestalModel"), "itemPedestalAnimatorTemplate": "tp_pedestal",
                        "amberTemplate": ref("TP_PedestalAmber"), "takeAmbersEffectTemplate": ref("TP_TakeAmbers"),
                        "takeAmberAudioSource": ref("TP_MazeItemPedestal/TakeSound", "AudioSource")},
    "BoxCollider": {"center": [0, 0.4, 0], "size": [0.42, 0.8, 0.42]}}, children=[sound_child("TakeSound", "tp_take_amber")])

# Pickups: a little stack of coins or an amber gem turning over the cell; taken, it jumps and
# shrinks away.
CLIPS["tp_gold_idle"] = clip("idle", 2.0, [tcurve("Spin", "localEulerAngles.y", [(0, 0), (2.0, 360)], "linear")], "loop")
CLIPS["tp_amber_spin"] = clip("spin", 2.4, [tcurve("Gem", "localEulerAngles.y", [(0, 0), (2.4, 360)], "linear")], "loop")
CLIPS["tp_pickup_take"] = clip("pickup", 0.6, [tcurve("Spin", "localPosition.y", [(0, 0), (0.25, 0.5), (0.6, 0.7)])] +
                               scenegen.axis_curves("Spin", "localScale", [(0, 1), (0.25, 1.3), (0.6, 0)]))
gold_model = obj("TP_GoldModel", comps={"Animation": {"clips": ["tp_gold_idle", "tp_pickup_take"], "clip": "tp_gold_idle",
                                                      "playAutomatically": True}}, children=[
    obj("Spin", children=[
        mesh("Coin0", "Cylinder", "tp_coin", [0, 0.08, 0], None, [0.26, 0.025, 0.26]),
        mesh("Coin1", "Cylinder", "tp_coin", [0.03, 0.14, 0.02], None, [0.26, 0.025, 0.26]),
        mesh("Coin2", "Cylinder", "tp_coin", [-0.02, 0.2, -0.01], None, [0.26, 0.025, 0.26])])])
amber_model = obj("TP_AmberModel", comps={"Animation": {"clips": ["tp_gold_idle", "tp_pickup_take"], "clip": "tp_gold_idle",
                                                        "playAutomatically": True}}, children=[
    obj("Spin", children=[mesh("Gem", "Cube", "tp_amber_gem", [0, 0.22, 0], [45, 0, 45], [0.2, 0.2, 0.2])])])
GOLD_SOUNDS = ["tp_gold1", "tp_gold2", "tp_gold3"]


def pickup(name, model, values):
    return obj(name, comps={"TP_Pickup": dict({"modelTemplate": ref(model)}, **values),
                            "BoxCollider": trigger_box([0.36, 0.8, 0.36]),
                            "AudioSource": {"outputGroup": "Sound", "playOnAwake": False}})


def marked(name, material, scale, extra=None):
    """A piece the game never asks the maze for (music chests and traps disablers stay off): a
    block on an unscaled root, so the floor copy beneath it keeps its own size."""
    return obj(name, comps=extra or {}, children=[
        mesh("Block", "Cube", material, [0, round(scale[1] / 2, 3), 0], None, scale)])


def trap(name, component, model, controller, sound):
    return obj(name, comps={component: {"modelTemplate": ref(model), "modelAnimationController": controller},
                            "BoxCollider": trigger_box([0.56, 0.8, 0.56]),
                            "AudioSource": {"outputGroup": "Sound", "clip": sound, "playOnAwake": False}},
               children=[ground()])


# Field name, template, in the order of TP_SmartMaze's fields.
PIECES = [
    ("wallTemplate", wall_piece("TP_MazeWall", "tp_wall")),
    ("blankWallTemplate", wall_piece("BlankWall", "tp_blank_wall")),
    ("floorTemplate", floor_piece("TP_MazeFloor")),
    ("triggeredTrapsTemplate", trap("TP_MazeTriggeredTrap", "TP_AreaTraps", "TP_AreaTrapModel", "tp_area_trap", "tp_shatter")),
    ("periodicTrapsTemplate", trap("TP_MazePeriodicTrap", "TP_PeriodicTrap", "TP_PeriodicTrapModel", "tp_periodic_trap",
                                   "tp_shatter")),
    ("amberTemplate", pickup("TP_MazeAmber", "TP_AmberModel", {"ambers": 1, "ambersSound": "tp_amber"})),
    ("goldTemplate", pickup("TP_MazeGold", "TP_GoldModel", {"gold": 1, "goldSounds": GOLD_SOUNDS})),
    ("elevatorTemplate", elevator),
    ("itemPedestalTemplate", pedestal),
    ("trapsDisablerTemplate", marked("TP_MazeTrapsDisabler", "tp_maze_traps_disabler", [0.6, 0.5, 0.6])),
    ("musicChestTemplate", marked("TP_MazeMusicChest", "tp_chest", [0.6, 0.5, 0.6])),
    ("anubisStatueTemplate", statue),
    ("anubisStaffTemplate", staff_tile),
    ("finalExitTemplate", exit_piece),
]
PIECE = {field: t["name"] for field, t in PIECES}
PIECE_MODELS = [area_trap_model, periodic_trap_model, staff_tile_model, statue_model, staff_hint, staff_reveal,
                pedestal_model, pedestal_amber, take_ambers, gold_model, amber_model]
maze = obj("TP_Maze", comps={"TP_SmartMaze": {field: ref(t["name"]) for field, t in PIECES}})


# ------------------------------------------------------------------ hand-built levels
def plan_cells(rows, start):
    """The cells of a plan drawn as seen on screen: rows top to bottom are z from low to high,
    columns left to right are x from high to low (the camera looks down -z). `start` is the
    (row, column) of the level's start, which lands on (0, 0). Yields (character, x, z)."""
    sr, sc = start
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != " ":
                yield ch, sc - c, r - sr


def start_of(rows):
    found = [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "S"]
    assert len(found) == 1, "a plan has one start"
    return found[0]


def piece_at(template, name, x, z, comps=None):
    p = {"template": template, "name": name, "position": [x, 0, z]}
    if comps:
        p["components"] = comps
    return p


# A plan's marks: '#' wall; '.' floor with gold; 'a' floor with an amber; 'o' floor alone; 'S'
# the start (floor alone); 'X' the exit; 'T' a triggered trap, 'P' a periodic trap; 'E' an
# elevator; 'K' the staff; 'A' the statue (on a floor); 'D' a pedestal (on a floor).
def fragment(fid, rows, active, start, links=None):
    """A fragment of a hand-built level from its plan. `links` gives, for each 'E' or trap
    mark by its (row, column), the components it needs (destinations, direction)."""
    links = links or {}
    kids = []
    for ch, x, z in plan_cells(rows, start):
        cell = "%d_%d" % (x, z)
        rc = (start[0] + z, start[1] - x)
        if ch == "#":
            kids.append(piece_at(PIECE["wallTemplate"], "Wall_" + cell, x, z))
            continue
        if ch in ".aoSAD":
            kids.append(piece_at(PIECE["floorTemplate"], "Floor_" + cell, x, z))
        if ch == ".":
            kids.append(piece_at(PIECE["goldTemplate"], "Gold_" + cell, x, z))
        elif ch == "a":
            kids.append(piece_at(PIECE["amberTemplate"], "Amber_" + cell, x, z))
        elif ch == "X":
            kids.append(piece_at(PIECE["finalExitTemplate"], "Exit_" + cell, x, z))
        elif ch == "T":
            kids.append(piece_at(PIECE["triggeredTrapsTemplate"], "Trap_" + cell, x, z, links[rc]))
            kids.append(piece_at(PIECE["goldTemplate"], "Gold_" + cell, x, z))
        elif ch == "P":
            kids.append(piece_at(PIECE["periodicTrapsTemplate"], "Trap_" + cell, x, z, links[rc]))
        elif ch == "E":
            kids.append(piece_at(PIECE["elevatorTemplate"], "Elevator_" + cell, x, z, links[rc]))
        elif ch == "K":
            kids.append(piece_at(PIECE["anubisStaffTemplate"], "Staff_" + cell, x, z))
        elif ch == "A":
            kids.append(piece_at(PIECE["anubisStatueTemplate"], "Statue_" + cell, x, z))
        elif ch == "D":
            kids.append(piece_at(PIECE["itemPedestalTemplate"], "Pedestal_" + cell, x, z))
    return obj("Fragment%d" % fid, comps={}, children=kids, active=active)


def level(number, floors):
    """A hand-built level: its fragments' plans (the first one's 'S' is the start), each with
    the links of its elevators and traps."""
    start = start_of(floors[0][0])
    return obj("TP_Level%d" % number, comps={}, children=[
        fragment(i, rows, i == 0, start, links) for i, (rows, links) in enumerate(floors)])


# Level 1: one corridor winding to the exit, gold all along it and an amber half way.
LEVEL1 = [
    "#########",
    "#X..#...#",
    "###.#.#.#",
    "#...#.#.#",
    "#a###.#.#",
    "#.....#S#",
    "#########",
]
# Level 2: two floors. Upstairs an elevator (top left) leads down and a trap (right) drops
# her; downstairs the elevator leads back up, and the exit (top right) is reached from the
# elevator and from the trap's landing alike.
LEVEL2_TOP = [
    "#########",
    "#..E....#",
    "#.#####.#",
    "#.#####.#",
    "#.#####T#",
    "#a..S...#",
    "#########",
]
LEVEL2_BOTTOM = [
    "#########",
    "#..E...X#",
    "#####.#.#",
    "#####.#a#",
    "#####...#",
    "#########",
]
down = {"TP_Elevator": {"destinationFragment": 1, "directionUp": False}}
up = {"TP_Elevator": {"destinationFragment": 0, "directionUp": True}}
drop = {"TP_AreaTraps": {"destinationFragment": 1}}
# Level 3: the statue bars the way to the exit; its staff lies at the left end of the hall,
# a pedestal at the right end.
LEVEL3 = [
    "#########",
    "###X#####",
    "###A#####",
    "#K....aD#",
    "####.####",
    "####S####",
    "#########",
]
levels = [level(1, [(LEVEL1, None)]),
          level(2, [(LEVEL2_TOP, {(1, 3): down, (4, 7): drop}), (LEVEL2_BOTTOM, {(1, 3): up})]),
          level(3, [(LEVEL3, None)])]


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

# ------------------------------------------------------------------ the treasury
# A lit chamber behind the hidden maze with the spawn tile the chest stands on. The chest is a
# music box: its lid opens upright facing the camera, with seven strings down its inner face
# and a lever with a round button at the top of each; the tune is played on the strings and
# the buttons glow as they sound. A completed tune raises one of four artifacts in a glow.
TREASURY_TEXTURES = {
    # Gold tile of the treasury's spawn point: a border and a diamond inlay.
    "tp_treasury_tile": scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": "#8a6420"},
        {"type": "rect", "rect": [3, 3, 58, 58], "radius": 4, "color": "#d8a834"},
        {"type": "polygon", "points": [[32, 8], [56, 32], [32, 56], [8, 32]], "color": "#f4d060"},
        {"type": "polygon", "points": [[32, 18], [46, 32], [32, 46], [18, 32]], "color": "#b9861e"}], wrap="repeat"),
    # A string's glint: a bright stripe the string's offset slides along it while it sounds.
    "tp_chest_string": scenegen.texture([64, 8], [
        {"type": "rect", "rect": [0, 0, 64, 8], "color": "#d9c9a0"},
        {"type": "gradient", "rect": [20, 0, 12, 8], "from": "#d9c9a0", "to": "#ffffff", "vertical": False},
        {"type": "gradient", "rect": [32, 0, 12, 8], "from": "#ffffff", "to": "#d9c9a0", "vertical": False}], wrap="repeat"),
    # Rays behind a raised artifact, swept sideways by the chest.
    "tp_chest_rays": scenegen.texture([64, 64], [
        {"type": "circle", "center": [32, 32], "radius": 30, "color": "#fff0b040"},
        {"type": "circle", "center": [32, 32], "radius": 20, "color": "#fff4c060"},
        {"type": "rect", "rect": [6, 0, 6, 64], "color": "#ffffff30"},
        {"type": "rect", "rect": [30, 0, 5, 64], "color": "#ffffff28"},
        {"type": "rect", "rect": [50, 0, 7, 64], "color": "#ffffff30"}], wrap="repeat"),
    # A wall hanging of the chamber: a dark cloth with a gold eye.
    "tp_treasury_banner": scenegen.texture([32, 64], [
        {"type": "rect", "rect": [0, 0, 32, 64], "color": "#5c1f1a"},
        {"type": "rect", "rect": [2, 2, 28, 60], "color": "#7e2a22"},
        {"type": "circle", "center": [16, 24], "radius": 7, "color": "#e9b640"},
        {"type": "circle", "center": [16, 24], "radius": 3, "color": "#2a120c"},
        {"type": "rect", "rect": [6, 44, 20, 3], "color": "#e9b640"}]),
}
for name, t in TREASURY_TEXTURES.items():
    write("textures/%s.json" % name, t)
TREASURY_MATERIALS = {
    "tp_treasury_tile": scenegen.material("Diffuse", "#ffffff", "tp_treasury_tile"),
    "tp_treasury_tile_plain": scenegen.material("Diffuse", "#9c7a44"),
    "tp_treasury_glow": scenegen.material("Transparent/Unlit", [1.0, 0.85, 0.35, 1], "tp_glow"),
    "tp_treasury_banner": scenegen.material("Diffuse", "#ffffff", "tp_treasury_banner"),
    "tp_treasury_flame": scenegen.material("Unlit/Color", "#ffb43a"),
    "tp_chest_wood": scenegen.material("Diffuse", "#7a3f1c"),
    "tp_chest_inner": scenegen.material("Unlit/Color", "#2a160b"),
    "tp_chest_string": scenegen.material("Unlit/Texture", "#ffffff", "tp_chest_string"),
    "tp_chest_button": scenegen.material("Diffuse", "#2fb4c8"),
    "tp_chest_button_glow": scenegen.material("Transparent/Unlit", [0.75, 1.0, 1.0, 1], "SoftDot"),
    "tp_chest_rays": scenegen.material("Transparent/Unlit", "#ffffff", "tp_chest_rays"),
    "tp_chest_scarab": scenegen.material("Diffuse", "#1fa88a"),
    "tp_chest_jar": scenegen.material("Diffuse", "#e8d8b4"),
}
for name, m in TREASURY_MATERIALS.items():
    write("materials/%s.json" % name, m)
MATERIALS.update(TREASURY_MATERIALS)

# One plucked note a string, rising up a pentatonic scale; two fail clips (the last is kept
# back by the chest) and the chest's own sounds.
STRING_NOTES = [523, 587, 659, 784, 880, 1046, 1175]


def pluck(freq):
    return [tone(freq, 0.6, wave="triangle", gain=0.35, attack=0.003, release=0.45),
            tone(freq * 2, 0.25, wave="sine", gain=0.1, attack=0.003, release=0.2)]


TREASURY_SOUNDS = {"tp_string%d" % (i + 1): pluck(f) for i, f in enumerate(STRING_NOTES)}
TREASURY_SOUNDS.update({
    "tp_chest_fail1": [tone(220, 0.18, wave="square", gain=0.2), tone(208, 0.3, wave="square", gain=0.2, at=0.18)],
    "tp_chest_fail2": [tone(196, 0.12, wave="saw", gain=0.18), tone(185, 0.12, wave="saw", gain=0.18, at=0.13),
                       tone(175, 0.3, wave="saw", gain=0.18, at=0.26)],
    "tp_chest_fail3": [tone(160, 0.45, to=120, wave="square", gain=0.2)],
    "tp_chest_open": [noise(0.5, 0.4, 500, release=0.2), tone(659, 0.3, wave="triangle", gain=0.2, at=0.45)],
    "tp_chest_final_open": [tone(523, 0.12, wave="triangle"), tone(659, 0.12, wave="triangle", at=0.12),
                            tone(784, 0.12, wave="triangle", at=0.24), tone(1046, 0.6, wave="triangle", at=0.36)],
    "tp_chest_close": [noise(0.2, 0.7, 260, release=0.12), tone(120, 0.2, wave="sine", gain=0.3, at=0.12)],
    "tp_chest_take": [tone(1318, 0.08, wave="sine", gain=0.3), tone(1760, 0.08, wave="sine", gain=0.3, at=0.08),
                      tone(2093, 0.3, wave="sine", gain=0.25, at=0.16)],
})
for name, parts in TREASURY_SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 5, "normalize": 0.7, "parts": parts})

# The chest's graph: closed, opening, open while the tune is played, the artifact rising, open
# over it, and closing on the way out.
LID_OPEN = -105
ARTIFACTS = ["ItemScarabAmulet", "ItemAnkhAmulet", "ItemCanopicJar", "ItemStatue"]
ITEM_LOW, ITEM_HIGH = 0.55, 1.75


def chest_state(name, length, lid, items=None, glow=None, spin=False, wrap="once"):
    curves = [tcurve("Chest/ChestLid", "localEulerAngles.x", lid)]
    for item in ARTIFACTS:
        curves.append(tcurve("Chest/" + item, "localPosition.y", items or [(0, ITEM_LOW), (length, ITEM_LOW)]))
        if spin:
            curves.append(tcurve("Chest/" + item, "localEulerAngles.y", [(0, 0), (length, 360)], "linear"))
    curves += scenegen.axis_curves("Chest/ChestGlow", "localScale", glow or [(0, 0), (length, 0)], "smooth", axes="xy")
    CLIPS["tp_chest_" + name.lower()] = clip(name, length, curves, wrap)


chest_state("closed", 0.5, [(0, 0), (0.5, 0)], wrap="loop")
chest_state("open", 1.0, [(0, 0), (0.8, LID_OPEN - 5), (1.0, LID_OPEN)])
chest_state("openIdle", 1.0, [(0, LID_OPEN), (1.0, LID_OPEN)], wrap="loop")
chest_state("finalOpen", 1.2, [(0, LID_OPEN), (1.2, LID_OPEN)], [(0, ITEM_LOW), (1.0, ITEM_HIGH + 0.1), (1.2, ITEM_HIGH)],
            [(0, 0), (1.0, 2.6), (1.2, 2.4)])
chest_state("finalOpenIdle", 4.0, [(0, LID_OPEN), (4.0, LID_OPEN)], [(0, ITEM_HIGH), (2.0, ITEM_HIGH + 0.08), (4.0, ITEM_HIGH)],
            [(0, 2.4), (2.0, 2.6), (4.0, 2.4)], spin=True, wrap="loop")
chest_state("quit", 0.6, [(0, LID_OPEN), (0.6, 0)])
graph("tp_music_chest", [], [
    state("closed", "tp_chest_closed", loop=True), state("open", "tp_chest_open"),
    state("openIdle", "tp_chest_openidle", loop=True), state("finalOpen", "tp_chest_finalopen"),
    state("finalOpenIdle", "tp_chest_finalopenidle", loop=True), state("quit", "tp_chest_quit")],
    [after("open", "openIdle"), after("finalOpen", "finalOpenIdle"), after("quit", "closed")], "closed")

# A string's graph: still, or sounding (its glint slides along and it shivers).
STRING_W = 0.045
CLIPS["tp_chest_string_idle"] = clip("idle", 0.5, [tcurve("StringOffset", "localPosition.x", [(0, 0), (0.5, 0)]),
                                                    tcurve("String", "localScale.x", [(0, STRING_W), (0.5, STRING_W)])], "loop")
CLIPS["tp_chest_string_play"] = clip("play", 0.6, [
    tcurve("StringOffset", "localPosition.x", [(0, 0), (0.6, -2)], "linear"),
    tcurve("String", "localScale.x", [(0, STRING_W * 2.6), (0.1, STRING_W), (0.2, STRING_W * 2.2), (0.3, STRING_W),
                                      (0.4, STRING_W * 1.6), (0.6, STRING_W)], "linear")])
graph("tp_chest_string", [], [state("idle", "tp_chest_string_idle", loop=True), state("play", "tp_chest_string_play")],
      [after("play", "idle")], "idle")

# String 1 on the left of the screen (the camera looks down -z: the screen's right is world -x).
STRING_X = [(4 - n) * 0.46 for n in range(1, 8)]


def lever(n):
    x = STRING_X[n - 1]
    return obj("Lever%d" % n, [x, -0.04, 1.52], children=[
        mesh("Arm", "Cube", "tp_chest_gold", [0, -0.04, -0.06], None, [0.08, 0.08, 0.2]),
        obj("Button%d" % n, [0, -0.1, 0], children=[
            mesh("Cap", "Cylinder", "tp_chest_button", [0, 0, 0], None, [0.34, 0.05, 0.34]),
            mesh("Rim", "Cylinder", "tp_chest_gold", [0, 0.02, 0], None, [0.4, 0.03, 0.4]),
            mesh("ButtonGlow%d" % n, "Cylinder", "tp_chest_button_glow", [0, -0.04, 0], None, [0.62, 0.01, 0.62])])])


def artifact(name, parts):
    return obj(name, [0, ITEM_LOW, 0.05], children=parts, active=False)


artifacts = [
    artifact("ItemScarabAmulet", [
        mesh("Ring", "Cylinder", "tp_chest_gold", [0, 0, 0], [90, 0, 0], [0.62, 0.04, 0.62]),
        mesh("Scarab", "Sphere", "tp_chest_scarab", [0, 0, 0.02], None, [0.38, 0.46, 0.2]),
        mesh("Head", "Sphere", "tp_chest_scarab", [0, 0.28, 0.02], None, [0.2, 0.14, 0.14]),
        mesh("WingL", "Cube", "tp_chest_gold", [0.17, 0, 0.05], [0, 0, -15], [0.06, 0.4, 0.06]),
        mesh("WingR", "Cube", "tp_chest_gold", [-0.17, 0, 0.05], [0, 0, 15], [0.06, 0.4, 0.06])]),
    artifact("ItemAnkhAmulet", [
        mesh("Stem", "Cube", "tp_chest_gold", [0, -0.12, 0], None, [0.12, 0.5, 0.1]),
        mesh("Bar", "Cube", "tp_chest_gold", [0, 0.12, 0], None, [0.46, 0.1, 0.1]),
        mesh("Loop", "Cylinder", "tp_chest_gold", [0, 0.3, 0], [90, 0, 0], [0.3, 0.05, 0.36]),
        mesh("Gem", "Sphere", "tp_amber_gem", [0, 0.12, 0.06], None, [0.1, 0.1, 0.06])]),
    artifact("ItemCanopicJar", [
        mesh("Jar", "Cylinder", "tp_chest_jar", [0, -0.05, 0], None, [0.36, 0.24, 0.36]),
        mesh("Band", "Cylinder", "tp_chest_gold", [0, 0.05, 0], None, [0.38, 0.03, 0.38]),
        mesh("Lid", "Sphere", "tp_statue", [0, 0.28, 0], None, [0.3, 0.26, 0.3]),
        mesh("Ear", "Cube", "tp_statue", [0, 0.42, 0], None, [0.2, 0.14, 0.05])]),
    artifact("ItemStatue", [
        mesh("Base", "Cube", "tp_chest_gold", [0, -0.28, 0], None, [0.34, 0.08, 0.26]),
        mesh("Body", "Cube", "tp_chest_gold", [0, -0.04, 0], None, [0.2, 0.42, 0.16]),
        mesh("Head", "Sphere", "tp_chest_gold", [0, 0.25, 0], None, [0.18, 0.18, 0.18]),
        mesh("Crown", "Cylinder", "tp_statue_eye", [0, 0.37, 0], None, [0.1, 0.1, 0.1])]),
]

chest_lid = obj("ChestLid", [0, 1.1, -0.85], children=[
    mesh("LidSlab", "Cube", "tp_chest_wood", [0, 0.1, 0.86], None, [3.7, 0.2, 1.76]),
    mesh("LidTrim", "Cube", "tp_chest_gold", [0, 0.1, 1.72], None, [3.76, 0.22, 0.1]),
    mesh("LidInner", "Cube", "tp_chest_inner", [0, -0.005, 0.86], None, [3.45, 0.02, 1.55]),
] + [obj("String%d" % n, [STRING_X[n - 1], -0.03, 0.78]) for n in range(1, 8)] + [lever(n) for n in range(1, 8)])

chest_model = obj("Model", comps={"Animator": {"controller": "tp_music_chest"}}, children=[
    obj("Chest", children=[
        mesh("Body", "Cube", "tp_chest_wood", [0, 0.55, 0], None, [3.6, 1.1, 1.7]),
        mesh("BandLow", "Cube", "tp_chest_gold", [0, 0.16, 0], None, [3.66, 0.1, 1.76]),
        mesh("BandHigh", "Cube", "tp_chest_gold", [0, 0.98, 0], None, [3.66, 0.1, 1.76]),
        mesh("CornerL", "Cube", "tp_chest_gold", [1.78, 0.55, 0.83], None, [0.1, 1.12, 0.1]),
        mesh("CornerR", "Cube", "tp_chest_gold", [-1.78, 0.55, 0.83], None, [0.1, 1.12, 0.1]),
        mesh("Lock", "Cube", "tp_chest_gold", [0, 0.82, 0.87], None, [0.3, 0.36, 0.06]),
        mesh("Inside", "Cube", "tp_chest_inner", [0, 1.105, 0.02], None, [3.3, 0.02, 1.4]),
        chest_lid,
        mesh("ChestGlow", "Quad", "tp_chest_rays", [0, 1.7, -0.1], [0, 180, 0], [0, 0, 1]),
    ] + artifacts)])

chest_template = obj("TP_TreasuryChest", [0, 0.06, -0.6], comps={"TP_MusicChest": {
    "stringTemplate": ref("TP_ChestString"), "stringAnimatorTemplate": "tp_chest_string",
    "buttonColliderTemplate": ref("TP_ChestButtonCollider"),
    "failSounds": ["tp_chest_fail1", "tp_chest_fail2", "tp_chest_fail3"],
    "stringSounds": ["tp_string%d" % (i + 1) for i in range(7)]}}, children=[
    chest_model, source("OpenSound", "tp_chest_open"), source("FinalOpenSound", "tp_chest_final_open"),
    source("CloseSound", "tp_chest_close"), source("FailSound", "tp_chest_fail1"), source("StringSound", "tp_string1"),
    source("TakeTreasureSound", "tp_chest_take")])
chest_string = obj("TP_ChestString", children=[
    mesh("String", "Cube", "tp_chest_string", [0, 0, 0], None, [STRING_W, 0.02, 1.3]), obj("StringOffset")])
# Larger than the button's cap, so a click near it still counts.
button_collider = obj("TP_ChestButtonCollider", comps={"BoxCollider": {"size": [0.46, 0.2, 0.46]}})
spawn_model = obj("TP_SpawnTileModel", children=[
    mesh("SpawnTIle", "Cube", "tp_treasury_tile_plain", [0, 0, 0], None, [4.6, 0.06, 2.8], children=[
        mesh("SpawnTIleCenterGlow", "Quad", "tp_treasury_glow", [0, 0.7, 0], [90, 0, 0], [1.12, 1.2, 1])])])


def torch(name, x):
    return obj(name, [x, 0, -2.9], children=[
        mesh("Pole", "Cylinder", "tp_bronze", [0, 0.9, 0], None, [0.14, 0.9, 0.14]),
        mesh("Bowl", "Cylinder", "tp_chest_gold", [0, 1.82, 0], None, [0.42, 0.08, 0.42]),
        mesh("Flame", "Sphere", "tp_treasury_flame", [0, 2.0, 0], None, [0.3, 0.42, 0.3]),
        obj("Light", [0, 2.2, 0.4], comps={"Light": {"type": "Point", "color": [1, 0.72, 0.38, 1], "intensity": 1.2}})])


treasury = obj("Treasury", children=[
    mesh("Floor", "Cube", "tp_floor", [0, -0.05, -1], None, [12, 0.1, 9]),
    mesh("BackWall", "Cube", "tp_wall", [0, 2.5, -3.6], None, [12, 5, 0.6]),
    mesh("PillarL", "Cube", "tp_blank_wall", [4.2, 2.5, -3.0], None, [0.9, 5, 0.9]),
    mesh("PillarR", "Cube", "tp_blank_wall", [-4.2, 2.5, -3.0], None, [0.9, 5, 0.9]),
    mesh("BannerL", "Quad", "tp_treasury_banner", [2.9, 2.6, -3.28], [0, 180, 0], [0.9, 1.8, 1]),
    mesh("BannerR", "Quad", "tp_treasury_banner", [-2.9, 2.6, -3.28], [0, 180, 0], [0.9, 1.8, 1]),
    torch("TorchL", 2.9), torch("TorchR", -2.9),
    obj("SpawnTile", [0, 0.03, -0.6], comps={"SK_SpawnTile": {"modelTemplate": ref("TP_SpawnTileModel")}}),
], active=False)

# The "+N" of a chest's payment where the artifact was touched: it pops up and fades.
CLIPS["tp_treasure_gain_hidden"] = clip("Hidden", 0.1, scenegen.axis_curves("Label", "localScale", [(0, 0), (0.1, 0)]))
CLIPS["tp_treasure_gain_show"] = clip("Show", 1.0, scenegen.axis_curves(
    "Label", "localScale", [(0, 0.4), (0.18, 1.25), (0.32, 1.0), (1.0, 1.0)], "smooth"))
write("animators/tp_treasure_gain.json", {"parameters": [{"name": "Show", "type": "trigger"}], "layers": [animator_layer([
    state("Hidden", "tp_treasure_gain_hidden", loop=True), state("Show", "tp_treasure_gain_show")],
    [on("Hidden", "Show", [trigger("Show")])], default_state="Hidden")]})
gain_label = ui("TP_GainTreasureLabel", rect((0, 0), (0, 0), (0, 0), (180, 64)), {
    "Animator": {"controller": "tp_treasure_gain"}, "TP_GainTreasureEffectGUI": {}}, [
    ui("Label", rect((0, 0), (1, 1)), {"VectorShape": shape(PANEL, 22)}, [
        ui("Text", rect((0, 0), (1, 1)), {"Text": text("+0", 40, GOLD)})])])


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
    "treasuryRoot": ref(V + "/Treasury"), "treasurySpawn": ref(V + "/Treasury/SpawnTile", "SK_SpawnTile"),
    "treasurySpawnMaterial": "tp_treasury_tile", "treasuryChestTemplate": ref("TP_TreasuryChest"),
    "gainTreasureEffectGUITemplate": ref("TP_GainTreasureLabel"),
}

view = obj(V, VIEW_POSITION, comps={"TombpathView": view_fields}, children=[
    obj("Root", children=[player]), treasury, camera, cinematic, light, sounds, gui])

# ------------------------------------------------------------------ templates of the effects
marker_model = obj("TP_DestinationModel", comps={"Animation": {"clips": ["tp_destination_idle"], "playAutomatically": False}},
                   children=[mesh("Destination", "Quad", "tp_marker", [0, 0.07, 0], [90, 0, 0], [0.9, 0.9, 1]),
                             obj("DestinationFlashOffset"), obj("DestinationOpacity", [-1, 0, 0])])
marker = obj("TP_DestinationMarker", comps={"TP_Destination": {"modelTemplate": ref("TP_DestinationModel"),
                                                                "startAnimation": "idle"}})
lose_model = obj("TP_LoseCoinsModel", comps={"Animation": {"clips": ["tp_lose_coins_idle"], "playAutomatically": False}},
                 children=[mesh(n, "Cylinder", "tp_coin", [0, 0.6, 0], [70, 0, 0], [0.22, 0.22, 0.22]) for n, _, _ in coin_paths])
lose_coins = obj("TP_LoseCoins", comps={"TP_LoseCoins": {"modelTemplate": ref("TP_LoseCoinsModel"), "startAnimation": "idle"}})

for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)

scene = {"format": 1, "objects": [view],
         "templates": [maze] + [t for _, t in PIECES] + PIECE_MODELS + levels + [marker, marker_model, lose_coins, lose_model,
                       chest_template, chest_string, button_collider, spawn_model, gain_label]}
OUT.json_lines("scenes/main/tombpath.json", scene, header="""
Tombpath: the view with its camera rig, the heroine, the panels and tutorials, the hand-built
levels (templates copied at each level start) and the generated maze's template with the piece
templates it copies into each fragment. Written by games/tombpath/scene/make_tombpath_scene.py:
change the script, not this file.""")

EL = "TP_MazeElevator/"
STATUE_STAFF = "TP_StatueModel/Body/LeftUpperArm/LeftLowerArm/LeftLowerArmBracelet/LeftHand/AnubisStaff"
check = {"scene": "Main", "paths": [
    P + "/Model/MainCharacter", P + "/Model/MainCharacter/AmberRoot/NodeBody/BoneRobe5/AnubisStaff",
    P + "/RunSound", P + "/FallIntoTrapSound", P + "/GoldDropSound", P + "/FallDownSound", P + "/DustParticles",
    "TP_DestinationModel/Destination", "TP_DestinationModel/DestinationFlashOffset", "TP_DestinationModel/DestinationOpacity",
    G + "/CoinsGain/Label", G + "/AmbersGain/Label",
    "TP_Level1/Fragment0", "TP_Level2/Fragment0", "TP_Level2/Fragment1", "TP_Level3/Fragment0",
    EL + "Model", EL + "Model/ExitRoot/ElevatorPlatform", EL + "Model/ExitRoot/ElevatorPlatform/ElevatorBlue",
    EL + "Model/ExitRoot/ElevatorPlatform/ElevatorGold", EL + "ElevatorEntranceSound", EL + "ElevatorExitSound",
    EL + "ElevatorAppearSound", EL + "ElevatorHideSound",
    "TP_MazeFinalExit/PuzzleChest", "TP_MazeAnubisStaff/TakeSound",
    "TP_StaffTileModel/StaffTile/StaffBase/AnubisStaff", "TP_StaffTileModel/StaffTile/StaffBase/ColorGlow",
    STATUE_STAFF, "TP_StatueModel/StaffAppearFXRoot/StaffAppearSpriteNode1", "TP_StatueModel/StaffAppearFXRoot/StaffAppearSpriteNode2",
    "TP_MazeAnubisStatue/DenyEntrance1Sound", "TP_MazeAnubisStatue/DenyEntrance2Sound", "TP_MazeAnubisStatue/AllowEntranceSound",
    "TP_PedestalModel/ItemAmber", "TP_PedestalModel/ColorGlow"] + [
    "TP_PedestalModel/PressurePlate/KeyAmber" + n for n, _ in KEY_COLOURS] + [
    "TP_TreasuryChest/Model", "TP_TreasuryChest/Model/Chest/ChestGlow", "TP_ChestString/String", "TP_ChestString/StringOffset",
    "TP_SpawnTileModel/SpawnTIle/SpawnTIleCenterGlow", "TP_GainTreasureLabel/Label/Text"] + [
    "TP_TreasuryChest/Model/Chest/" + a for a in ARTIFACTS] + [
    "TP_TreasuryChest/" + s for s in ["OpenSound", "FinalOpenSound", "CloseSound", "FailSound", "StringSound",
                                      "TakeTreasureSound"]] + [
    "TP_TreasuryChest/Model/Chest/ChestLid/String%d" % n for n in range(1, 8)] + [
    "TP_TreasuryChest/Model/Chest/ChestLid/Lever%d/Button%d/ButtonGlow%d" % (n, n, n) for n in range(1, 8)],
    "tags": ["MainController"],
    "states": {
        P + "/Model/MainCharacter:Animator": ["Locomotion", "ElevatorEntranceDown", "ElevatorEntranceUp"],
        V + "/Cinematic:Animator": ["None", "PyramidIntro", "MoveToTargetDestination", "MusicBox_Intro", "MusicBox_Complete",
                                    "MusicBox_Outro", "MusicBox_Exit"],
        "TP_TreasuryChest/Model:Animator": ["open", "openIdle", "finalOpen", "finalOpenIdle", "quit"],
        "TP_GainTreasureLabel:Animator": ["Show"],
        G + "/Tutorial:Animator": ["Show", "None"],
        G + "/TutorialAnubis:Animator": ["Show", "None"],
        G + "/CoinsGain:Animator": ["Show"],
        G + "/AmbersGain:Animator": ["Show"],
        EL + "Model:Animator": ["Idle", "EntranceUp", "EntranceDown", "ExitUp", "ExitDown", "ConvertToFloor", "FloorIdle"],
    },
    "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATERIALS.keys()),
               "AnimatorController": ["tp_amber", "tp_area_trap", "tp_cinematic", "tp_elevator", "tp_gain", "tp_pedestal",
                                      "tp_periodic_trap", "tp_staff_tile", "tp_statue", "tp_tutorial", "tp_tutorial_anubis",
                                      "tp_chest_string", "tp_music_chest", "tp_treasure_gain"]}}
write("checks/tombpath.json", check)
print("written")
