#!/usr/bin/env python3
"""Writes Lanedash's scene, clips, animator graphs, materials, textures, sounds and scene check.

Run it from anywhere: python3 games/lanedash/scene/make_lanedash_scene.py
Everything is built from primitives; the view is landscape (960x540).

The stage sits at world x 6040: the wheelchair stays at the view's origin and the road scrolls
toward -x under it, while the traffic rows' own clips carry the vehicles toward it along -x, so a
vehicle passes world x 6050 (its pass sound) just before it reaches the wheelchair. Lanes run
at z -2, 0 and 2; the camera looks down +x, so lane -1 is on the right of the screen.

Sections ("# --- name"): palette, materials and textures, sounds, clips and animators, scene
helpers, road, vehicles, traffic rows, wheelchair, camera, stage, check."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, on, state, trigger  # noqa: E402

LAYER = scenegen.layer("Lanedash")  # 8
STAGE_X = 6040
write = scenegen.AssetWriter().json

# --- palette ---------------------------------------------------------------------------
FOG = "#c6edf9"  # (198, 237, 249): the fog and the sky meet in it
ASPHALT = "#4a4f5a"
GRASS = "#6fbf5a"
PAINT = {"red": "#e63946", "yellow": "#f4c430", "blue": "#2f6fd6", "green": "#2a9d5c", "orange": "#f08a24",
         "purple": "#8e5bd6", "white": "#f2f2f2"}

# --- materials and textures ------------------------------------------------------------
TEXTURES = {
    # The road: asphalt with dashed lane lines between the three lanes and solid edges. The
    # quad's u runs along the road (40 units), v across it (7.2 units: lanes at v 0.22, 0.5, 0.78).
    "ld_road": scenegen.texture([256, 64], [
        {"type": "rect", "rect": [0, 0, 256, 64], "color": ASPHALT},
        {"type": "rect", "rect": [0, 1, 256, 3], "color": "#f2f2f2"},
        {"type": "rect", "rect": [0, 60, 256, 3], "color": "#f2f2f2"},
        *[{"type": "rect", "rect": [x, 22, 20, 2], "color": "#f2f2f2"} for x in range(0, 256, 32)],
        *[{"type": "rect", "rect": [x, 40, 20, 2], "color": "#f2f2f2"} for x in range(0, 256, 32)],
    ], wrap="repeat"),
    "ld_sky": scenegen.texture([8, 128], [
        {"type": "gradient", "rect": [0, 0, 8, 128], "from": "#7cc4ec", "to": FOG, "vertical": True},
    ]),
    "ld_finish": scenegen.texture([64, 16], [
        {"type": "rect", "rect": [0, 0, 64, 16], "color": "#ffffff"},
        *[{"type": "rect", "rect": [x, y, 8, 8], "color": "#1d1d1d"}
          for x in range(0, 64, 8) for y in (0, 8) if (x // 8 + y // 8) % 2 == 0],
    ], wrap="repeat"),
}
# The vehicles' paint: a body colour with a lighter stripe and dark windows along the top. The
# body cube's faces all sample the one picture, so every side reads as a painted panel.
for name, colour in PAINT.items():
    TEXTURES["ld_paint_" + name] = scenegen.texture([64, 64], [
        {"type": "rect", "rect": [0, 0, 64, 64], "color": colour},
        {"type": "rect", "rect": [0, 28, 64, 6], "color": "#ffffff60"},
        {"type": "rect", "rect": [4, 4, 56, 16], "color": "#26323fd0"},
    ])
for name, t in TEXTURES.items():
    write("textures/%s.json" % name, t)

MATS = {
    "ld_road": scenegen.material("Diffuse", "#ffffff", "ld_road", [1, 1]),
    "ld_grass": scenegen.material("Diffuse", GRASS),
    "ld_trunk": scenegen.material("Diffuse", "#7a5230"),
    "ld_leaves": scenegen.material("Diffuse", "#2f8f3a"),
    "ld_leaves_light": scenegen.material("Diffuse", "#4caf50"),
    "ld_sky": scenegen.material("Transparent/Unlit", "#ffffff", "ld_sky"),
    "ld_finish": scenegen.material("Diffuse", "#ffffff", "ld_finish", [4, 1]),
    "ld_pole": scenegen.material("Diffuse", "#f2f2f2"),
    "ld_hospital": scenegen.material("Diffuse", "#f4f6f8"),
    "ld_hospital_trim": scenegen.material("Diffuse", "#9fb3c8"),
    "ld_cross": scenegen.material("Unlit/Color", "#e02424"),
    "ld_glass": scenegen.material("Diffuse", "#5d7d99"),
    "ld_chair": scenegen.material("Diffuse", "#3a86ff"),
    "ld_chair_frame": scenegen.material("Diffuse", "#c9ced6"),
    "ld_tyre": scenegen.material("Diffuse", "#1f2329"),
    "ld_gown": scenegen.material("Diffuse", "#8fd3e8"),
    "ld_skin": scenegen.material("Diffuse", "#f1c27d"),
    "ld_hair": scenegen.material("Diffuse", "#f5f5f5"),
    "ld_eye": scenegen.material("Unlit/Color", "#1d1d1d"),
    "ld_paint": scenegen.material("Diffuse", "#ffffff", "ld_paint_red"),
    "ld_lamp": scenegen.material("Unlit/Color", "#fff3b0"),
}
for name, m in MATS.items():
    write("materials/%s.json" % name, m)


# --- sounds ----------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, freq, color="brown", gain=0.5, at=0.0, attack=0.01, release=0.1, kind="lowpass"):
    return {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
            "envelope": {"attack": attack, "release": release}, "filter": {"type": kind, "freq": freq}}


def laugh(base, count, step):
    return [tone(base - i * step, 0.12, to=base - i * step - 60, wave="saw", gain=0.28, at=i * 0.17, release=0.04)
            for i in range(count)]


SOUNDS = {
    "ld_roll": [noise(1.0, 300, gain=0.35, attack=0.0, release=0.0)],
    "ld_turn": [noise(0.25, 1800, color="white", gain=0.25, kind="bandpass")],
    "ld_laugh1": laugh(520, 5, 20),
    "ld_laugh2": laugh(600, 4, 35),
    "ld_laugh3": laugh(450, 6, 12),
    "ld_crash": [noise(0.6, 1200, color="white", gain=0.6, release=0.4), tone(90, 0.4, to=40, wave="square", gain=0.4)],
    "ld_ambulance": [tone(960 if i % 2 == 0 else 720, 0.45, wave="triangle", gain=0.3, at=0.5 + i * 0.45) for i in range(6)],
    "ld_traffic": [noise(2.0, 220, gain=0.3, attack=0.0, release=0.0)],
    "ld_horn1": [tone(330, 0.45, wave="square", gain=0.22), tone(415, 0.45, wave="square", gain=0.18)],
    "ld_horn2": [tone(262, 0.3, wave="square", gain=0.22), tone(262, 0.35, wave="square", gain=0.22, at=0.38)],
    "ld_skid": [noise(0.55, 2600, color="white", gain=0.3, kind="bandpass", release=0.2)],
    "ld_pass1": [noise(0.9, 500, gain=0.5, attack=0.3, release=0.5)],
    "ld_pass2": [noise(0.8, 700, gain=0.45, attack=0.25, release=0.45)],
}
for name, parts in SOUNDS.items():
    write("sounds/%s.json" % name, {"channels": 1, "seed": 7, "normalize": 0.7, "parts": parts})


# --- clips and animators ---------------------------------------------------------------
def curve(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, "Transform", prop, keys, interp)


INTRO = 2.5  # seconds of the camera's and the wheelchair's intro
ROW_CLIP = 6.0  # the rows' "Idle" clip; played at 0.9, a row takes 6.67 s
ROW_FROM, ROW_TO = 110.0, -40.0  # RowMovement's x along the clip
CAM_PLAY = (-7.5, 3.6, 0)  # the camera's place behind the wheelchair in play

CLIPS = {
    # The wheelchair rolls out of the hospital door (the model starts 9 units back) and wobbles.
    "ld_chair_intro": scenegen.clip(INTRO, [
        curve("Model", "localPosition.x", [(0, -9), (INTRO * 0.8, 0), (INTRO, 0)]),
        curve("Model", "localEulerAngles.x", [(0, 0), (INTRO * 0.85, 0), (INTRO * 0.92, -8), (INTRO, 0)]),
    ], "clampForever", "ld_chair_intro"),
    "ld_chair_idle": scenegen.clip(0.6, [
        curve("Model", "localPosition.x", [(0, 0), (0.6, 0)]),
        curve("Model", "localPosition.y", [(0, 0), (0.3, 0.05), (0.6, 0)]),
        curve("Model", "localEulerAngles.x", [(0, 0), (0.6, 0)]),
    ], "loop", "ld_chair_idle"),
    # A lean into the turn: rolling about the road's axis (x), toward the side it goes.
    "ld_chair_turn_right": scenegen.clip(0.35, [
        curve("Model", "localPosition.x", [(0, 0), (0.35, 0)]),
        curve("Model", "localPosition.y", [(0, 0), (0.15, 0.15), (0.35, 0)]),
        curve("Model", "localEulerAngles.x", [(0, 0), (0.12, 14), (0.35, 0)]),
    ], "once", "ld_chair_turn_right"),
    "ld_chair_turn_left": scenegen.clip(0.35, [
        curve("Model", "localPosition.x", [(0, 0), (0.35, 0)]),
        curve("Model", "localPosition.y", [(0, 0), (0.15, 0.15), (0.35, 0)]),
        curve("Model", "localEulerAngles.x", [(0, 0), (0.12, -14), (0.35, 0)]),
    ], "once", "ld_chair_turn_left"),
    # The camera swings from in front of the hospital, round the chair's left, to its place
    # behind the chair (it always looks at CameraTarget, ahead of the chair);
    # the sky fades in with it (the background's alpha is minus BackgroundOpacity's x).
    "ld_camera_intro": scenegen.clip(INTRO, [
        curve("Arm", "localPosition.x", [(0, 24), (INTRO * 0.45, 8), (INTRO, CAM_PLAY[0])]),
        curve("Arm", "localPosition.y", [(0, 5), (INTRO * 0.45, 6), (INTRO, CAM_PLAY[1])]),
        curve("Arm", "localPosition.z", [(0, -10), (INTRO * 0.45, -13), (INTRO, CAM_PLAY[2])]),
        curve("BackgroundOpacity", "localPosition.x", [(0, 0), (INTRO, -1)], "linear"),
    ], "clampForever", "ld_camera_intro"),
    "ld_camera_idle": scenegen.clip(1.0, [
        curve("Arm", "localPosition.x", [(0, CAM_PLAY[0]), (1, CAM_PLAY[0])]),
        curve("Arm", "localPosition.y", [(0, CAM_PLAY[1]), (1, CAM_PLAY[1])]),
        curve("Arm", "localPosition.z", [(0, CAM_PLAY[2]), (1, CAM_PLAY[2])]),
        curve("BackgroundOpacity", "localPosition.x", [(0, -1), (1, -1)]),
    ], "loop", "ld_camera_idle"),
    # A vehicle's body bounces a little on its springs.
    "ld_vehicle_drive": scenegen.clip(0.5, [
        curve("Body", "localPosition.y", [(0, 0), (0.25, 0.04), (0.5, 0)]),
    ], "loop", "ld_vehicle_drive"),
    # A traffic row runs once down the road toward the wheelchair and stays at its end.
    "ld_row_idle": scenegen.clip(ROW_CLIP, [
        curve("RowMovement", "localPosition.x", [(0, ROW_FROM), (ROW_CLIP, ROW_TO)], "linear"),
    ], "clampForever", "Idle"),
}
for name, c in CLIPS.items():
    write("clips/%s.json" % name, c)

write("animators/ld_wheelchair.json", {
    "parameters": [{"name": "TurnRight", "type": "trigger"}, {"name": "TurnLeft", "type": "trigger"}],
    "layers": [animator_layer([
        state("Idle", "ld_chair_idle", loop=True),
        state("Intro", "ld_chair_intro"),
        state("TurnRight", "ld_chair_turn_right"),
        state("TurnLeft", "ld_chair_turn_left"),
    ], [
        after("Intro", "Idle"),
        on("Idle", "TurnRight", [trigger("TurnRight")]),
        on("Idle", "TurnLeft", [trigger("TurnLeft")]),
        on("TurnRight", "TurnLeft", [trigger("TurnLeft")]),
        on("TurnLeft", "TurnRight", [trigger("TurnRight")]),
        after("TurnRight", "Idle"),
        after("TurnLeft", "Idle"),
    ], default_state="Idle")]})
write("animators/ld_camera.json", {
    "parameters": [],
    "layers": [animator_layer([
        state("InGame_Idle", "ld_camera_idle", loop=True),
        state("Intro", "ld_camera_intro"),
    ], [after("Intro", "InGame_Idle")], default_state="InGame_Idle")]})
write("animators/ld_vehicle.json", {
    "parameters": [],
    "layers": [animator_layer([state("Drive", "ld_vehicle_drive", loop=True)], [], default_state="Drive")]})


# --- scene helpers ---------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER):
    return scenegen.obj(name, pos, rot, scale, comps or {}, children, active=active, layer=layer)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True, extra=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat, extra), children, active)


def src(name, clip, vol=1.0, loop=False):
    c = {"outputGroup": "Sound", "clip": clip or "", "volume": vol, "playOnAwake": False}
    if loop:
        c["loop"] = True
    return obj(name, None, None, None, {"AudioSource": c}, layer=None)


V = "@Lanedash/"
T = V + "Templates/"

# --- road ------------------------------------------------------------------------------
ROAD_WIDTH = 7.2


def tree(name, x, z, tall, light):
    leaves = "ld_leaves_light" if light else "ld_leaves"
    return obj(name, [x, 0, z], None, None, {}, [
        mesh("Trunk", "Cylinder", "ld_trunk", [0, tall / 2, 0], None, [0.5, tall / 2, 0.5]),
        mesh("Crown", "Sphere", leaves, [0, tall + 1.0, 0], None, [2.6, 3.0, 2.6]),
    ])


TREES = []
for i in range(10):
    side = 1 if i % 2 == 0 else -1
    x = -18 + i * 4 + (1.5 if i % 3 == 0 else 0)
    z = side * (ROAD_WIDTH / 2 + 2.5 + (i % 3) * 1.6)
    TREES.append(tree("Tree%d" % i, x, z, 2.2 + (i % 4) * 0.5, i % 3 == 1))

road_model = obj("RoadModel", None, None, None, {}, [
    mesh("Road", "Quad", "ld_road", [0, 0.01, 0], [90, 0, 0], [40, ROAD_WIDTH, 1]),
    mesh("Verge", "Cube", "ld_grass", [0, -0.06, 0], None, [40.02, 0.1, 40]),
    obj("TreesRoot", None, None, None, {}, TREES),
], active=False)
segment = obj("HighwaySegment", None, None, None, {"LD_Highway": {"modelTemplate": T + "RoadModel"}}, active=False)

# --- vehicles --------------------------------------------------------------------------
# name, body length, height, width, colours, wheel count per side
KINDS = {
    "Car": (3.8, 1.1, 1.7, ["red", "yellow", "blue", "green", "purple"], 2),
    "Bus": (8.0, 2.6, 2.0, ["yellow", "orange", "white"], 3),
    "Truck": (7.0, 2.4, 2.0, ["blue", "red", "green", "white"], 3),
}


def vehicle_model(kind):
    length, height, width, _, wheels = KINDS[kind]
    parts = [mesh("Body", "Cube", "ld_paint", [0, 0.45 + height / 2, 0], None, [length, height, width])]
    if kind == "Car":
        parts.append(mesh("Cabin", "Cube", "ld_glass", [0.3, 0.45 + height + 0.35, 0], None, [length * 0.5, 0.7, width * 0.9]))
    if kind == "Truck":
        parts.append(mesh("Cab", "Cube", "ld_glass", [-length / 2 - 0.7, 0.45 + 0.9, 0], None, [1.4, 1.8, width * 0.95]))
    front = -length / 2 - (1.4 if kind == "Truck" else 0)
    parts.append(mesh("LampL", "Cube", "ld_lamp", [front - 0.02, 0.8, -width * 0.32], None, [0.1, 0.25, 0.35]))
    parts.append(mesh("LampR", "Cube", "ld_lamp", [front - 0.02, 0.8, width * 0.32], None, [0.1, 0.25, 0.35]))
    for i in range(wheels):
        x = -length / 2 + 0.9 + i * (length - 1.8) / max(1, wheels - 1)
        for side, z in (("L", -width / 2), ("R", width / 2)):
            parts.append(mesh("Wheel%d%s" % (i, side), "Cylinder", "ld_tyre", [x, 0.45, z], [90, 0, 0], [0.9, 0.12, 0.9]))
    # The first child ("Body") wears the vehicle's random paint.
    return obj(kind + "Model", None, None, None, {"Animator": {}}, parts, active=False)


def vehicle(name, kind):
    length, height, width, colours, _ = KINDS[kind]
    total = length + (1.4 if kind == "Truck" else 0)
    centre = -0.7 if kind == "Truck" else 0
    comps = {
        "LD_Car": {
            "modelTemplate": T + kind + "Model", "modelAnimatorTemplate": "ld_vehicle",
            "hornAudioSource": T + name + "/Horn:AudioSource", "hornSounds": ["ld_horn1", "ld_horn2"],
            "skidAudioSource": T + name + "/Skid:AudioSource", "skidSounds": ["ld_skid"],
            "carPassAudioSource": T + name + "/Pass:AudioSource", "carPassSounds": ["ld_pass1", "ld_pass2"],
            "colorVariations": ["ld_paint_" + c for c in colours],
        },
        # A trigger and no body: the wheelchair's kinematic body reports it, and the front
        # trigger below reports only to itself.
        "BoxCollider": {"isTrigger": True, "center": [centre, 0.45 + height / 2, 0], "size": [total, height, width * 0.9]},
    }
    front = -total / 2 + centre
    return obj(name, None, None, None, comps, [
        # In front of the vehicle, over its lane: a chair that comes this close hears the horn.
        obj("FrontTrigger", [front - 2.5, 0.8, 0], None, None, {
            "BoxCollider": {"isTrigger": True, "size": [5.0, 1.6, 1.8]}, "LD_CarTrigger": {}}),
        src("Horn", None), src("Skid", None, 0.8), src("Pass", None, 0.7),
    ], active=False)


VEHICLES = {"Car": ["CarA", "CarB"], "Bus": ["Bus"], "Truck": ["Truck"]}
vehicle_objs = [vehicle_model(k) for k in KINDS] + [vehicle(n, k) for k, names in VEHICLES.items() for n in names]

# --- traffic rows ----------------------------------------------------------------------
# Each row holds one slot a lane, staggered along the road so that even a full row leaves a way
# through: (kind, lane, x offset). A slot is turned so that a vehicle turned Euler(90, 0, 0)
# in it stands upright, facing the wheelchair.
ROWS = [
    [("Bus", -1, 0), ("Car", 0, 14), ("Truck", 1, 28)],
    [("Car", 1, 0), ("Truck", -1, 14), ("Bus", 0, 30)],
    [("Truck", 0, 0), ("Car", -1, 16), ("Car", 1, 16)],
    [("Car", -1, 0), ("Car", 0, 12), ("Bus", 1, 26)],
]
ROOTS = {"Bus": "BusesRoot", "Car": "CarsRoot", "Truck": "TrucksRoot"}


def row(i, slots):
    groups = {k: [] for k in ROOTS}
    for n, (kind, lane, x) in enumerate(slots):
        groups[kind].append(obj("Slot%d" % n, [x, 0, 2 * lane], [-90, 0, 0]))
    roots = [obj(ROOTS[k], None, None, None, {}, groups[k]) for k in ("Bus", "Car", "Truck")]
    return obj("Row%d" % (i + 1), None, None, None, {
        "Animation": {"clips": ["ld_row_idle"], "playAutomatically": False}},
        [obj("RowMovement", [ROW_FROM, 0, 0], None, None, {}, roots)], active=False)


row_objs = [row(i, s) for i, s in enumerate(ROWS)]

# --- wheelchair ------------------------------------------------------------------------
wheel = lambda n, x, z, r: mesh(n, "Cylinder", "ld_tyre", [x, r, z], [90, 0, 0], [2 * r, 0.06, 2 * r])
chair_model = obj("Model", None, None, None, {}, [
    mesh("Seat", "Cube", "ld_chair", [0, 0.75, 0], None, [0.8, 0.14, 0.8]),
    mesh("Back", "Cube", "ld_chair", [-0.42, 1.2, 0], None, [0.1, 0.8, 0.8]),
    mesh("FrameL", "Cube", "ld_chair_frame", [0, 0.6, -0.45], None, [0.9, 0.06, 0.06]),
    mesh("FrameR", "Cube", "ld_chair_frame", [0, 0.6, 0.45], None, [0.9, 0.06, 0.06]),
    wheel("WheelL", -0.1, -0.5, 0.55), wheel("WheelR", -0.1, 0.5, 0.55),
    wheel("CasterL", 0.42, -0.35, 0.15), wheel("CasterR", 0.42, 0.35, 0.15),
    mesh("Body", "Cube", "ld_gown", [-0.1, 1.25, 0], None, [0.45, 0.75, 0.6]),
    mesh("Legs", "Cube", "ld_gown", [0.3, 0.88, 0], None, [0.6, 0.2, 0.5]),
    mesh("Head", "Sphere", "ld_skin", [-0.05, 1.88, 0], None, [0.5, 0.5, 0.5]),
    mesh("Hair", "Sphere", "ld_hair", [-0.15, 2.02, 0], None, [0.46, 0.3, 0.6]),
    mesh("EyeL", "Sphere", "ld_eye", [0.19, 1.92, -0.1], None, [0.08, 0.1, 0.08]),
    mesh("EyeR", "Sphere", "ld_eye", [0.19, 1.92, 0.1], None, [0.08, 0.1, 0.08]),
    mesh("ArmL", "Cube", "ld_gown", [0.1, 1.6, -0.38], [0, 0, 60], [0.55, 0.14, 0.14]),
    mesh("ArmR", "Cube", "ld_gown", [0.1, 1.6, 0.38], [0, 0, 60], [0.55, 0.14, 0.14]),
])
wheelchair = obj("Wheelchair", None, None, None, {
    "Animator": {"controller": "ld_wheelchair"},
    "BoxCollider": {"center": [0, 0.9, 0], "size": [1.0, 1.8, 1.0]},
    "Rigidbody": {"isKinematic": True, "useGravity": False},
}, [chair_model], active=False)

# --- camera ----------------------------------------------------------------------------
camera = obj("Camera", None, None, None, {
    "Camera": {"fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 260, "clearFlags": "SolidColor",
               "backgroundColor": [198 / 255, 237 / 255, 249 / 255, 1], "cullingMask": 1 << LAYER},
    "AudioListener": {}}, [
    # The sky behind everything, far enough to sit behind the road's end, faded in by the intro.
    mesh("Background", "Quad", "ld_sky", [0, 18, 95], None, [260, 100, 1]),
])
rig = obj("CameraRig", None, None, None, {"Animator": {"controller": "ld_camera"}}, [
    obj("Arm", list(CAM_PLAY), None, None, {}, [camera]),
    obj("CameraTarget", [9, 1.0, 0]),
    obj("BackgroundOpacity", [-1, 0, 0]),
], active=False)

light = obj("Light", None, [48, 120, 0], None, {
    "Light": {"type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.0, "cullingMask": 1 << LAYER}}, active=False)

# --- stage -----------------------------------------------------------------------------
hospital = obj("Hospital", None, None, None, {}, [
    mesh("Building", "Cube", "ld_hospital", [-16, 4, 0], None, [12, 8, 16]),
    mesh("Roof", "Cube", "ld_hospital_trim", [-16, 8.2, 0], None, [12.4, 0.4, 16.4]),
    mesh("Door", "Cube", "ld_glass", [-9.95, 1.4, 0], None, [0.1, 2.8, 2.6]),
    mesh("Canopy", "Cube", "ld_hospital_trim", [-9.2, 3.0, 0], None, [1.6, 0.2, 4.0]),
    *[mesh("Window%d" % i, "Cube", "ld_glass", [-9.95, 5.2, z], None, [0.1, 1.4, 1.8]) for i, z in enumerate((-5.5, -2.5, 2.5, 5.5))],
    mesh("CrossV", "Cube", "ld_cross", [-9.9, 5.2, 0], None, [0.1, 2.0, 0.6]),
    mesh("CrossH", "Cube", "ld_cross", [-9.9, 5.2, 0], None, [0.1, 0.6, 2.0]),
    mesh("Yard", "Cube", "ld_hospital_trim", [-14, -0.04, 0], None, [20, 0.1, ROAD_WIDTH]),
], active=False)

finish = obj("FinishLine", [55, 0, 0], None, None, {}, [
    mesh("Stripe", "Quad", "ld_finish", [0, 0.03, 0], [90, 0, 0], [1.2, ROAD_WIDTH, 1]),
    mesh("PoleL", "Cylinder", "ld_pole", [0, 2.2, -ROAD_WIDTH / 2 - 0.3], None, [0.25, 2.2, 0.25]),
    mesh("PoleR", "Cylinder", "ld_pole", [0, 2.2, ROAD_WIDTH / 2 + 0.3], None, [0.25, 2.2, 0.25]),
    mesh("Banner", "Cube", "ld_finish", [0, 4.2, 0], None, [0.1, 0.9, ROAD_WIDTH + 0.6]),
], active=False)

sounds = obj("Sounds", None, None, None, {}, [
    src("Wheelchair", "ld_roll", 0.5, loop=True), src("Turn", "ld_turn", 0.8), src("MadLaugh", None),
    src("Crash", "ld_crash"), src("Ambulance", "ld_ambulance", 0.7), src("Traffic", "ld_traffic", 0.6, loop=True),
], layer=None)

# Templates sit at the world origin: a copy takes its template's world position as its local
# one under its new parent, so every template stands at zero.
templates = obj("Templates", [-STAGE_X, 0, 0], None, None, {}, [segment, road_model] + vehicle_objs + row_objs)

S = V + "Sounds/"
view = {
    "mainCamera": V + "CameraRig/Arm/Camera:Camera", "transitionEffectColor": [0.4, 0.45, 0.55, 1],
    "trafficTemplate": [T + "Row%d" % (i + 1) for i in range(len(ROWS))],
    "carTemplate": [T + n for n in VEHICLES["Car"]], "busTemplate": [T + n for n in VEHICLES["Bus"]],
    "truckTemplate": [T + n for n in VEHICLES["Truck"]],
    "highwayTemplate": T + "HighwaySegment", "highwayRoot": V + "Highway", "trafficRoot": V + "Traffic",
    "mainCameraNode": V + "CameraRig", "mainCameraTarget": V + "CameraRig/CameraTarget",
    "mainCameraAnimator": V + "CameraRig:Animator",
    "wheelchairGO": V + "Wheelchair", "wheelchairAnimator": V + "Wheelchair:Animator",
    "hospitalGO": V + "Hospital", "finishLineGO": V + "Highway/FinishLine", "directionalLight": V + "Light",
    "background": V + "CameraRig/Arm/Camera/Background:MeshRenderer",
    "backgroundOpacityNode": V + "CameraRig/BackgroundOpacity",
    "wheelchairAudioSource": S + "Wheelchair:AudioSource", "wheelchairTurnAudioSource": S + "Turn:AudioSource",
    "madLaughAudioSource": S + "MadLaugh:AudioSource", "madLaughSounds": ["ld_laugh1", "ld_laugh2", "ld_laugh3"],
    "carCrashAudioSource": S + "Crash:AudioSource", "ambulanceAudioSource": S + "Ambulance:AudioSource",
    "trafficAudioSource": S + "Traffic:AudioSource",
}

root = obj("Lanedash", [STAGE_X, 0, 0], None, None, {"LanedashView": view}, [
    rig, light, wheelchair, obj("Highway", None, None, None, {}, [finish], active=False), hospital,
    obj("Traffic"), templates, sounds], layer=None)
scenegen.AssetWriter().json_lines("scenes/main/lanedash.json", {"format": 1, "objects": [root]}, [
    "Lanedash: the camera rig, the wheelchair, the scrolling highway with its finish line, the",
    "hospital, the traffic root and the templates of road segments, vehicles and traffic rows.",
    "Written by games/lanedash/scene/make_lanedash_scene.py; edit the script and run it again."])

# --- check -----------------------------------------------------------------------------
paths = ["Lanedash/CameraRig", "Lanedash/CameraRig/Arm/Camera", "Lanedash/CameraRig/CameraTarget",
         "Lanedash/CameraRig/BackgroundOpacity", "Lanedash/Wheelchair", "Lanedash/Highway/FinishLine",
         "Lanedash/Hospital", "Lanedash/Traffic", "Lanedash/Templates/HighwaySegment",
         "Lanedash/Templates/RoadModel/TreesRoot"]
for i in range(len(ROWS)):
    for r in ("BusesRoot", "CarsRoot", "TrucksRoot"):
        paths.append("Lanedash/Templates/Row%d/RowMovement/%s" % (i + 1, r))
for names in VEHICLES.values():
    for n in names:
        paths.append("Lanedash/Templates/%s/FrontTrigger" % n)
check = {"scene": "Main", "paths": paths, "tags": ["MainController"],
         "states": {"Lanedash/CameraRig:Animator": ["Intro", "InGame_Idle"],
                    "Lanedash/Wheelchair:Animator": ["Intro", "TurnRight", "TurnLeft"]},
         "assets": {"AnimationClip": sorted(CLIPS.keys()), "Material": sorted(MATS.keys()),
                    "AnimatorController": ["ld_camera", "ld_vehicle", "ld_wheelchair"], "Texture": sorted(TEXTURES.keys())}}
write("checks/lanedash.json", check)
print("written")
