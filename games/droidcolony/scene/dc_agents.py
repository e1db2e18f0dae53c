"""Droidcolony's agents: the droid and virus templates (agent, navigation agent, trigger, AI
animator), their models with every part the code names, the four state graphs, their clips,
bars, effects and sounds. build() writes the assets and returns the template objects."""
from dc_common import *  # noqa: F401,F403

# --- materials ---------------------------------------------------------------------------
# "Color1" to "Color3" and "VirusColor" are the names the agents look for to paint.
MATS = {
    "Color1": {"shader": "Diffuse", "color": "#ffffff"},
    "Color2": {"shader": "Diffuse", "color": "#ffffff"},
    "Color3": {"shader": "Diffuse", "color": "#ffffff"},
    "VirusColor": {"shader": "Diffuse", "color": "#ffffff"},
    "dc_droid_dark": {"shader": "Diffuse", "color": "#262a33"},
    "dc_droid_metal": {"shader": "Diffuse", "color": "#a3acb8"},
    "dc_droid_eye": {"shader": "Unlit/Color", "color": "#7ff3ff"},
    "dc_droid_pink": {"shader": "Diffuse", "color": "#ff6fb1"},
    "dc_droid_gold": {"shader": "Diffuse", "color": "#f4c430"},
    "dc_droid_yellow": {"shader": "Diffuse", "color": "#ffd21f"},
    "dc_droid_white": {"shader": "Diffuse", "color": "#f4f6f8"},
    "dc_droid_red": {"shader": "Unlit/Color", "color": "#e8202a"},
    "dc_droid_book": {"shader": "Diffuse", "color": "#3f6fd8"},
    "dc_droid_lamp": {"shader": "Unlit/Color", "color": "#fff3a0"},
    "dc_select": {"shader": "Unlit/Color", "color": "#ffe14a"},
    "dc_overcharge": {"shader": "Additive", "color": [0.5, 0.9, 1, 0.6]},
    "dc_halo": {"shader": "Additive", "mainTexture": "dc_ring", "color": [0.4, 0.9, 1, 0.9]},
    "dc_pulse10": {"shader": "Additive", "mainTexture": "dc_ring_stripes", "color": [0.45, 0.85, 1, 0.9]},
    "dc_flashlight": {"shader": "Additive", "mainTexture": "dc_beam", "color": [1, 0.95, 0.6, 0.7]},
    "dc_bar_back": {"shader": "Unlit/Color", "color": "#14171c"},
    "dc_bar_fill": {"shader": "Unlit/Color", "color": "#6eae0e"},
    "dc_xp": {"shader": "Unlit/Texture", "mainTexture": "dc_xp", "mainTextureScale": [1, 0.5]},
    "dc_level_digits": {"shader": "Transparent/Unlit", "mainTexture": "DigitsOutlined", "mainTextureScale": [0.1, 1],
                        "color": "#ffffff"},
    "dc_virus_spike": {"shader": "Diffuse", "color": "#2c1838"},
    "dc_virus_eye": {"shader": "Unlit/Color", "color": "#ffe14a"},
    "dc_virus_pulse": {"shader": "Additive", "mainTexture": "dc_ring_stripes", "color": [0.85, 0.3, 1, 0.8]},
    "dc_deathray": {"shader": "Additive", "mainTexture": "dc_ray", "color": [1, 0.25, 0.5, 0.9]},
    "dc_spawn_ring": {"shader": "Additive", "mainTexture": "dc_ring", "color": [0.4, 0.9, 1, 1]},
    "dc_levelup": {"shader": "Additive", "mainTexture": "dc_ring_stripes", "color": [1, 0.85, 0.3, 1]},
    "dc_blast": {"shader": "Transparent/Unlit", "color": [1, 0.6, 0.2, 0.75]},
    "dc_virus_blast": {"shader": "Transparent/Unlit", "color": [0.8, 0.3, 1, 0.75]},
    "dc_lightning": {"shader": "Additive", "mainTexture": "dc_lightning", "color": [0.85, 0.6, 1, 1]},
    "dc_particle": {"shader": "Particles", "color": "#ffffff"},
}

TEXTURES = {
    "dc_ring": scenegen.texture([64, 64], [
        {"type": "ring", "center": [32, 32], "radius": 26, "width": 8, "color": [1, 1, 1, 1]}]),
    "dc_ring_stripes": scenegen.texture([64, 64], [
        {"type": "ring", "center": [32, 32], "radius": 26, "width": 10, "from": 0, "to": 60, "color": [1, 1, 1, 1]},
        {"type": "ring", "center": [32, 32], "radius": 26, "width": 10, "from": 120, "to": 180, "color": [1, 1, 1, 1]},
        {"type": "ring", "center": [32, 32], "radius": 26, "width": 10, "from": 240, "to": 300, "color": [1, 1, 1, 1]},
    ], wrap="repeat"),
    "dc_beam": scenegen.texture([32, 64], [
        {"type": "gradient", "rect": [0, 0, 32, 64], "from": [1, 1, 1, 0], "to": [1, 1, 1, 1], "vertical": True}],
        wrap="repeat"),
    "dc_ray": scenegen.texture([16, 64], [
        {"type": "rect", "rect": [4, 0, 8, 64], "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [0, 20, 16, 8], "color": [1, 1, 1, 0.6]},
        {"type": "rect", "rect": [0, 48, 16, 8], "color": [1, 1, 1, 0.6]}], wrap="repeat"),
    # The level badge: the lower half dark, the upper half blue, slid like the construction bar.
    "dc_xp": scenegen.texture([16, 64], [
        {"type": "rect", "rect": [0, 0, 16, 32], "color": "#3a86ff"},
        {"type": "rect", "rect": [0, 32, 16, 32], "color": "#1c2028"}], wrap="repeat", filter="point"),
    "dc_lightning": scenegen.texture([32, 128], [
        {"type": "line", "from": [16, 0], "to": [8, 40], "width": 5, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [8, 40], "to": [22, 70], "width": 5, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [22, 70], "to": [10, 128], "width": 5, "color": [1, 1, 1, 1]}], wrap="repeat"),
}


def part(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True):
    return mesh(name, m, mat, pos, rot, scale, children, active)


def node(name, pos=None, rot=None, children=None, active=True, comps=None):
    return obj(name, pos, rot, None, comps if comps is not None else {}, children, active)


# --- the droid model ---------------------------------------------------------------------
# About 0.6 tall on tracks, facing +z; the head sits on the body node. Eleven skins: a head
# each (HeadSkin0..10) and a body part each for skins 1..10.
HEAD_Y = 0.36


def P(name, m, mat, pos=None, rot=None, scale=None, kids=None, active=True):
    """A part for tree(): sizes and places in the frame of the tree's parent."""
    return (name, m, mat, pos, rot, scale, kids, active)


def N(name, pos=None, rot=None, kids=None):
    return (name, None, None, pos, rot, None, kids)


def head_skins():
    # Heads around the Head node's origin, about 0.22 across; each skin its own outline.
    visor = lambda y=0.0, z=0.105, w=0.15: P("Visor", "Cube", "dc_droid_eye", [0, y, z], None, [w, 0.045, 0.02])
    specs = [
        P("HeadSkin0", "Sphere", "Color2", None, None, [0.22, 0.2, 0.22], [visor()]),
        P("HeadSkin1", "Sphere", "Color2", None, None, [0.22, 0.2, 0.22], [
            visor(), P("Stalk", "Cylinder", "dc_droid_dark", [0, 0.13, 0], None, [0.02, 0.03, 0.02]),
            P("Antenna", "Sphere", "dc_droid_pink", [0, 0.17, 0], None, [0.07, 0.07, 0.07])]),
        P("HeadSkin2", "Cube", "Color2", None, None, [0.26, 0.15, 0.2], [
            P("Slit", "Cube", "dc_droid_red", [0, 0, 0.101], None, [0.2, 0.03, 0.01]),
            P("Horns", "Cube", "Color3", [0, 0.09, -0.02], None, [0.3, 0.04, 0.04])]),
        P("HeadSkin3", "Sphere", "Color2", None, None, [0.24, 0.17, 0.24], [
            visor(0.0, 0.11, 0.12),
            P("HeadSkin3Lamp", "Sphere", "dc_droid_lamp", [0, 0.1, 0], None, [0.08, 0.08, 0.08]),
            N("HeadSkin3FXGlowNode", [0, 0.14, 0], [-90, 0, 0])]),
        P("HeadSkin4", "Cylinder", "Color3", [0, 0.03, 0], None, [0.18, 0.08, 0.18], [
            P("Brim", "Cylinder", "Color3", [0, -0.045, 0], None, [0.28, 0.012, 0.28]),
            P("Band", "Cylinder", "dc_droid_gold", [0, -0.025, 0], None, [0.185, 0.02, 0.185])]),
        P("HeadSkin5", "Capsule", "Color2", None, [90, 0, 0], [0.17, 0.13, 0.17], [
            visor(0.0, 0.13, 0.12),
            P("Fin", "Cube", "Color3", [0, 0.09, -0.03], None, [0.03, 0.09, 0.16])]),
        P("HeadSkin6", "Cube", "Color2", None, None, [0.3, 0.2, 0.26], [
            P("Eyes", "Cube", "dc_droid_eye", [0, 0.02, 0.131], None, [0.22, 0.04, 0.01])]),
        P("HeadSkin7", "Cylinder", "Color2", None, None, [0.21, 0.08, 0.21], [
            visor(0.0, 0.106),
            P("HeadSkin7Flashlight", "Cylinder", "dc_droid_dark", [0, 0.1, 0.05], [90, 0, 0], [0.07, 0.04, 0.07], [
                P("HeadSkin7FlashlightFX", "Quad", "dc_flashlight", [0, 0.06, 0.45], [90, 0, 0], [0.18, 0.7, 1])])]),
        P("HeadSkin8", "Sphere", "dc_droid_yellow", [0, 0.02, 0], None, [0.23, 0.17, 0.23], [
            P("Brim", "Cylinder", "dc_droid_yellow", [0, -0.02, 0.02], None, [0.28, 0.01, 0.29]),
            P("Face", "Cube", "dc_droid_eye", [0, -0.06, 0.1], None, [0.14, 0.035, 0.02])]),
        P("HeadSkin9", "Sphere", "dc_droid_white", None, None, [0.22, 0.2, 0.22], [
            P("CrossV", "Cube", "dc_droid_red", [0, 0.02, 0.1], None, [0.035, 0.1, 0.02]),
            P("CrossH", "Cube", "dc_droid_red", [0, 0.02, 0.1], None, [0.1, 0.035, 0.02])]),
        P("HeadSkin10", "Sphere", "Color2", None, None, [0.2, 0.2, 0.2], [
            visor(), P("Halo", "Quad", "dc_halo", [0, 0.16, 0], FACE_UP, [0.26, 0.26, 1])]),
    ]
    return [tree(sp) for sp in specs]


def body_skins():
    # Parts around the body node's origin (the body's base at y 0.01 .. top at 0.27).
    def turbine(pod, turbine_node, n1, n2, x):
        return N(pod, [x, 0.12, -0.02], None, [
            P(pod + "Pod", "Capsule", "Color1", [x, 0.12, -0.02], [90, 0, 0], [0.08, 0.1, 0.08]),
            N(turbine_node, [x, 0.12, -0.14], None, [
                P(turbine_node + "Mesh", "Cylinder", "dc_droid_dark", [x, 0.12, -0.14], [90, 0, 0], [0.07, 0.03, 0.07]),
                N(n1, [x, 0.14, -0.17], [180, 0, 0]), N(n2, [x, 0.10, -0.17], [180, 0, 0])])])
    specs = [
        P("BodySkin1", "Cylinder", "dc_droid_pink", [0, 0.15, 0.135], [90, 0, 0], [0.16, 0.012, 0.16]),
        P("BodySkin2", "Cylinder", "Color3", [0.13, 0.3, 0.02], [90, 0, 0], [0.06, 0.12, 0.06], [
            P("CannonLeft", "Cylinder", "Color3", [-0.13, 0.3, 0.02], [90, 0, 0], [0.06, 0.12, 0.06])]),
        P("BodySkin3", "Cube", "dc_droid_book", [0, 0.17, -0.16], None, [0.26, 0.2, 0.07]),
        P("BodySkin4", "Cylinder", "dc_droid_gold", [0, 0.14, 0.135], [90, 0, 0], [0.17, 0.015, 0.17]),
        N("BodySkin5", None, None, [
            turbine("BodySkin5Color1Left", "BodySkin5TurbineLeft", "BodySkin5FXNode1", "BodySkin5FXNode2", -0.22),
            turbine("BodySkin5Color1Right", "BodySkin5TurbineRight", "BodySkin5FXNode3", "BodySkin5FXNode4", 0.22)]),
        P("BodySkin6", "Cube", "Color3", [0, 0.15, 0], None, [0.4, 0.2, 0.32]),
        P("BodySkin7", "Capsule", "dc_droid_metal", [-0.21, 0.1, 0.12], [90, 0, 0], [0.09, 0.1, 0.09]),
        P("BodySkin8", "Torus", "dc_droid_yellow", [0, 0.06, 0], None, [0.42, 0.3, 0.36]),
        P("BodySkin9", "Cube", "dc_droid_white", [0, 0.2, -0.16], None, [0.22, 0.18, 0.08], [
            P("CrossV", "Cube", "dc_droid_red", [0, 0.2, -0.205], None, [0.05, 0.14, 0.01]),
            P("CrossH", "Cube", "dc_droid_red", [0, 0.2, -0.205], None, [0.14, 0.05, 0.01])]),
        P("BodySkin10", "Sphere", "Color1", [0, 0.13, 0], None, [0.42, 0.2, 0.42]),
    ]
    return [tree(sp) for sp in specs]


def droid_model(name, with_animator=True, layer=LAYER):
    # The body node's frame: base body, arms, the outline, the head node and the skin parts.
    base = tree(P("Cube.001", "Cube", "Color1", [0, 0.14, 0], None, [0.32, 0.26, 0.26], [
        P("Tracks", "Cube", "dc_droid_dark", [0, -0.02, 0], None, [0.4, 0.1, 0.29])]))
    arm = tree(N("ArmRight", [0.2, 0.2, 0], None, [
        P("ArmRightMesh", "Cube", "Color2", [0.2, 0.15, 0], None, [0.06, 0.14, 0.06]),
        N("HandRight", [0.2, 0.1, 0.04], None, [
            N("WeaponNode", [0.2, 0.1, 0.08], None, [
                P("WeaponColorUnlit", "Cylinder", "Color3", [0.2, 0.1, 0.1], [90, 0, 0], [0.05, 0.07, 0.05], [
                    N("WeaponFXNode", [0.2, 0.1, 0.18])])])])]))
    body = node("DroidBodyNode", [0, 0.1, 0], None, [
        base,
        part("Overcharge", "Sphere", "dc_overcharge", [0, 0.18, 0], None, [0.6, 0.6, 0.6]),
        part("SelectionBody", "Torus", "dc_select", [0, -0.08, 0], None, [0.9, 0.4, 0.9]),
        node("Head", [0, HEAD_Y, 0], None, head_skins() + [
            part("SelectionHead", "Cube", "dc_select", [0, 0.24, 0], [45, 0, 45], [0.08, 0.08, 0.08])]),
        arm,
        part("ArmLeft", "Cube", "Color2", [-0.2, 0.15, 0], None, [0.06, 0.14, 0.06]),
    ] + body_skins())
    root = node("DroidRoot", None, None, [
        body, part("Skin10Pulse", "Quad", "dc_pulse10", [0, 0.03, 0], FACE_UP, [0.6, 0.6, 1])])
    comps = {"Animator": {"controller": "dc_droid_model"}} if with_animator else {}
    return obj(name, None, None, None, comps, [root], layer=layer)


# --- the virus model ---------------------------------------------------------------------
def virus_model():
    # Around the Virus node's origin: a spiky ball, the colour on its body, two eyes, the ray.
    spikes = [P("Spike%d" % i, "Cube", "dc_virus_spike", [0.22 * math.cos(k * math.pi / 2), 0.0, 0.22 * math.sin(k * math.pi / 2)],
                [0, 45 + 90 * k, 0], [0.12, 0.12, 0.12]) for i, k in enumerate(range(4))]
    virus = tree(N("Virus", None, None, [
        P("VirusColor", "Sphere", "VirusColor", None, None, [0.42, 0.38, 0.42]),
        P("Crown", "Cube", "dc_virus_spike", [0, 0.2, 0], [0, 45, 0], [0.12, 0.12, 0.12]),
        P("EyeLeft", "Sphere", "dc_virus_eye", [-0.08, 0.05, 0.18], None, [0.08, 0.08, 0.05]),
        P("EyeRight", "Sphere", "dc_virus_eye", [0.08, 0.05, 0.18], None, [0.08, 0.08, 0.05]),
        P("DeathRay", "Quad", "dc_deathray", [0, 0.0, 0.45], FACE_UP, [0.08, 0.7, 1], None, False),
    ] + spikes))
    root = node("VirusRoot", None, None, [
        part("VirusPulse", "Quad", "dc_virus_pulse", [0, 0.02, 0], FACE_UP, [0.75, 0.75, 1], active=False),
        node("VIrusPulseOffset"), node("VIrusDeathRayOffset"),
        node("VIrusNode", [0, 0.24, 0], None, [virus])])
    return obj("DC_VirusModel", None, None, None, {"Animator": {"controller": "dc_virus_model"}}, [root])


# --- bars ----------------------------------------------------------------------------------
# A bar's root lies in a z-up frame (the agents keep it turned (-90, -yaw, 0)); its parts face
# the camera above the agent.
RIGHT = (math.cos(math.radians(CAM_YAW)), 0.0, -math.sin(math.radians(CAM_YAW)))  # screen right on the ground
BAR_Y = 0.82


def at_screen(dx, y):
    return zup_position(RIGHT[0] * dx, y, RIGHT[2] * dx)


droid_bars = obj("DC_DroidBars", None, None, None, {}, [
    node("HealhBarNode", at_screen(0.06, BAR_Y), zup_rotation(CAM_ROT)),
    part("LevelProgressBar", "Quad", "dc_xp", at_screen(-0.28, BAR_Y), zup_rotation(CAM_ROT), [0.16, 0.16, 1], [
        part("LevelDigit", "Quad", "dc_level_digits", [0, 0, -0.05], None, [0.75, 0.95, 1])]),
])
virus_bars = obj("DC_VirusBars", None, None, None, {}, [
    node("HealhBarNode", at_screen(0, 0.68), zup_rotation(CAM_ROT))])
health_bar = obj("DC_HealthBar", None, None, None, {}, [
    part("Back", "Quad", "dc_bar_back", [0, 0, 0.01], None, [0.48, 0.085, 1]),
    node("HealthBar", [-0.22, 0, 0], None, [part("Fill", "Quad", "dc_bar_fill", [0.22, 0, 0], None, [0.44, 0.05, 1])]),
])


# --- effects -------------------------------------------------------------------------------
def particles(**kw):
    p = {"materials": ["dc_particle"], "playOnAwake": False, "looping": False}
    for key, value in kw.items():
        # The start values are ranges: a plain number or colour is a range of one value.
        if key in ("startLifetime", "startSpeed", "startSize", "startColor") and not isinstance(value, dict):
            value = {"min": value, "max": value}
        p[key] = value
    return {"ParticleSystem": p}


def puff(lo, hi):
    return {"min": lo, "max": hi, "random": True}


smoke = obj("DC_Smoke", [0, 0.45, 0], [-90, 0, 0], None, particles(
    looping=True, duration=1, rateOverTime=7, startLifetime=1, startSpeed=puff(0.25, 0.5), startSize=puff(0.12, 0.2),
    startColor=[0.6, 0.6, 0.6, 0.8], shape="Cone", radius=0.05, coneAngle=20, maxParticles=40,
    colorOverLifetime=True, colorStart=[1, 1, 1, 1], colorEnd=[1, 1, 1, 0]))
shoot_fx = obj("DC_ShootFX", None, None, None, particles(
    duration=0.2, rateOverTime=0, bursts=[{"time": 0, "count": 10}], startLifetime=0.2, startSpeed=puff(1.5, 3),
    startSize=0.06, startColor=[1, 0.9, 0.3, 1], shape="Cone", radius=0.01, coneAngle=15, maxParticles=20))
bulb_fx = obj("DC_BulbFX", None, [-90, 0, 0], None, particles(
    looping=True, duration=1, rateOverTime=10, startLifetime=0.6, startSpeed=0.12, startSize=puff(0.06, 0.1),
    startColor=[1, 0.95, 0.5, 1], shape="Cone", radius=0.02, coneAngle=30, maxParticles=20,
    colorOverLifetime=True, colorStart=[1, 1, 1, 1], colorEnd=[1, 1, 1, 0]))
turbine_fx = obj("DC_TurbineFX", None, None, None, particles(
    looping=True, duration=1, rateOverTime=30, startLifetime=0.22, startSpeed=0.9, startSize=puff(0.04, 0.07),
    startColor=[0.4, 0.85, 1, 1], shape="Cone", radius=0.01, coneAngle=10, maxParticles=20,
    colorOverLifetime=True, colorStart=[1, 1, 1, 1], colorEnd=[1, 1, 1, 0]))
heal_fx = obj("DC_HealFX", [0, 0.3, 0], [-90, 0, 0], None, particles(
    duration=0.8, rateOverTime=14, startLifetime=0.7, startSpeed=0.4, startSize=puff(0.06, 0.1),
    startColor=[0.35, 1, 0.5, 1], shape="Cone", radius=0.25, coneAngle=10, maxParticles=30,
    colorOverLifetime=True, colorStart=[1, 1, 1, 1], colorEnd=[1, 1, 1, 0]))
levelup_fx = obj("DC_LevelUpFX", None, None, None, {"Animation": {"clips": ["dc_levelup_idle"], "clip": "dc_levelup_idle",
                                                                  "playAutomatically": True}}, [
    part("LevelUpFX", "Quad", "dc_levelup", [0, 0, -0.02], [180, 0, 0], [1, 1, 1]),
    node("OpacityNode", [-1, 0, 0])])
burrow = lambda name, color: obj(name, None, [-90, 0, 0], None, particles(
    playOnAwake=True, duration=0.4, rateOverTime=0, bursts=[{"time": 0, "count": 18}], startLifetime=0.6,
    startSpeed=puff(0.6, 1.4), startSize=puff(0.05, 0.1), startColor=color, gravityModifier=0.4,
    shape="Cone", radius=0.15, coneAngle=35, maxParticles=30))


def explosion(name, blast, color, lightning=False):
    kids = [obj("Sphere", [0, 0.3, 0], None, [0.3, 0.3, 0.3],
                dict(scenegen.mesh_components("Sphere", blast), DC_ExplosionSphere={}))]
    if lightning:
        kids.append(obj("Strike", None, None, None, {"DC_Lightning": {"modelTemplate": "@DC_LightningModel"}}))
    comps = {"DC_Explosion": {}}
    comps.update(particles(playOnAwake=True, duration=0.5, rateOverTime=0, bursts=[{"time": 0, "count": 28}],
                           startLifetime=0.55, startSpeed=puff(1.2, 2.6), startSize=puff(0.06, 0.12),
                           startColor=color, shape="Sphere", radius=0.15, maxParticles=40,
                           colorOverLifetime=True, colorStart=[1, 1, 1, 1], colorEnd=[1, 1, 1, 0]))
    return obj(name, None, None, None, comps, kids)


lightning_model = obj("DC_LightningModel", None, None, None, {"Animation": {"clips": ["dc_lightning_idle"],
                                                                           "playAutomatically": False}}, [
    node("Alpha"), part("Lightning", "Quad", "dc_lightning", [0, 1.4, 0], CAM_ROT, [0.35, 2.8, 1])])
spawn_ring = part("DC_SpawnRing", "Quad", "dc_spawn_ring", None, FACE_UP, [1.3, 1.3, 1])

# --- clips ---------------------------------------------------------------------------------
T = "Transform"
BODY = "DroidRoot/DroidBodyNode"


def c(path, prop, keys, interp="smooth"):
    return scenegen.curve(path, T, prop, keys, interp)


def hold(path, prop, v, length):
    return c(path, prop, [(0, v), (length, v)], "linear")


def droid_pose(length, body_y=0.1, body_x=0, arm_r=0, head_x=0, body_z=0):
    return [hold(BODY, "localPosition.y", body_y, length), hold(BODY, "localEulerAngles.x", body_x, length),
            hold(BODY, "localEulerAngles.z", body_z, length),
            hold(BODY + "/ArmRight", "localEulerAngles.x", arm_r, length),
            hold(BODY + "/Head", "localEulerAngles.x", head_x, length)]


def replace(curves, path, prop, keys, interp="smooth"):
    out = [k for k in curves if not (k["path"] == path and k["property"] == prop)]
    out.append(c(path, prop, keys, interp))
    return out


CLIPS = {
    "dc_droid_idle": scenegen.clip(2.0, replace(droid_pose(2.0), BODY, "localPosition.y", [(0, 0.1), (1, 0.115), (2, 0.1)]),
                                   "loop", "Idle"),
    "dc_droid_walk": scenegen.clip(0.5, replace(replace(droid_pose(0.5, body_x=6), BODY, "localPosition.y",
                                                        [(0, 0.1), (0.125, 0.125), (0.25, 0.1), (0.375, 0.125), (0.5, 0.1)]),
                                                BODY + "/ArmRight", "localEulerAngles.x", [(0, -20), (0.25, 20), (0.5, -20)]),
                                   "loop", "Walk"),
    # One swing: raised, struck at 0.68 s (30000 samples at speed 1), back.
    "dc_droid_dig": scenegen.clip(1.0, replace(replace(droid_pose(1.0), BODY + "/ArmRight", "localEulerAngles.x",
                                                       [(0, 0), (0.4, -110), (0.68, 40), (1.0, 0)]),
                                               BODY, "localEulerAngles.x", [(0, 0), (0.4, -6), (0.68, 14), (1.0, 0)]),
                                  "once", "Dig"),
    "dc_droid_construction": scenegen.clip(0.6, replace(replace(droid_pose(0.6, body_x=10), BODY + "/ArmRight",
                                                                "localEulerAngles.x", [(0, 30), (0.15, 45), (0.3, 30), (0.45, 45), (0.6, 30)]),
                                                        BODY, "localPosition.y", [(0, 0.1), (0.3, 0.09), (0.6, 0.1)]),
                                           "loop", "Construction"),
    "dc_droid_attack": scenegen.clip(0.5, replace(replace(droid_pose(0.5), BODY + "/ArmRight", "localEulerAngles.x",
                                                          [(0, -90), (0.08, -75), (0.5, -90)]),
                                                  BODY, "localEulerAngles.x", [(0, 0), (0.08, -8), (0.5, 0)]),
                                     "once", "Attack"),
    "dc_droid_inactive": scenegen.clip(2.0, droid_pose(2.0, body_y=0.08, body_x=14, arm_r=20, head_x=28), "loop", "Inactive"),
    "dc_droid_dying": scenegen.clip(0.8, replace(replace(droid_pose(0.8), BODY, "localEulerAngles.z", [(0, 0), (0.8, 75)]),
                                                 BODY, "localPosition.y", [(0, 0.1), (0.8, 0.02)]), "once", "Dying"),
    "dc_droid_dead": scenegen.clip(0.1, droid_pose(0.1, body_y=0.02, body_z=75), "once", "Dead"),
}
VROOT, VNODE = "VirusRoot", "VirusRoot/VIrusNode"


def virus_pose(length, root_y=0.0, scale=1.0):
    return [hold(VROOT, "localPosition.y", root_y, length)] + \
        [hold(VNODE, "localScale." + a, scale, length) for a in "xyz"]


def loops(length, curves):
    return curves + [c("VirusRoot/VIrusPulseOffset", "localPosition.x", [(0, 0), (length, -1)], "linear"),
                     c("VirusRoot/VIrusDeathRayOffset", "localPosition.x", [(0, 0), (length, -2)], "linear")]


CLIPS.update({
    "dc_virus_burrow_out": scenegen.clip(1.0, [c(VROOT, "localPosition.y", [(0, -0.45), (1.0, 0)])] +
                                         [c(VNODE, "localScale." + a, [(0, 0.6), (1.0, 1)]) for a in "xyz"],
                                         "once", "BurrowOut"),
    "dc_virus_walk": scenegen.clip(0.8, loops(0.8, virus_pose(0.8) + [
        c(VNODE, "localEulerAngles.y", [(0, 0), (0.8, 360)], "linear"),
        c(VNODE, "localPosition.y", [(0, 0.24), (0.4, 0.3), (0.8, 0.24)])]), "loop", "Walk"),
    "dc_virus_attack": scenegen.clip(0.4, loops(0.4, [hold(VROOT, "localPosition.y", 0, 0.4)] +
                                                [c(VNODE, "localScale." + a, [(0, 1), (0.2, 1.15), (0.4, 1)]) for a in "xyz"]),
                                     "loop", "Attack"),
    "dc_virus_burrow_in": scenegen.clip(0.8, [c(VROOT, "localPosition.y", [(0, 0), (0.8, -0.2)])] +
                                        [hold(VNODE, "localScale." + a, 1, 0.8) for a in "xyz"], "once", "BurrowIn"),
    "dc_virus_burrowed": scenegen.clip(1.2, loops(1.2, virus_pose(1.2, root_y=-0.2) + [
        c(VNODE, "localEulerAngles.y", [(0, 0), (1.2, 120)], "linear")]), "loop", "Burrowed"),
    "dc_virus_dying": scenegen.clip(0.6, [hold(VROOT, "localPosition.y", 0, 0.6)] +
                                    [c(VNODE, "localScale." + a, [(0, 1), (0.6, 0.1)]) for a in "xyz"], "once", "Dying"),
    "dc_virus_dead": scenegen.clip(0.1, virus_pose(0.1, scale=0.1), "once", "Dead"),
    "dc_levelup_idle": scenegen.clip(1.2, [c("OpacityNode", "localPosition.x", [(0, -1), (0.7, -1), (1.2, 0)], "linear")] +
                                     [c("LevelUpFX", "localScale." + a, [(0, 0.5), (1.2, 1.6)]) for a in "xy"],
                                     "clampForever", "Idle"),
    "dc_lightning_idle": scenegen.clip(0.6, [c("Alpha", "localPosition.x", [(0, 0), (0.08, -1), (0.35, -1), (0.6, 0)],
                                               "linear")], "once", "Idle"),
})

# --- state graphs ----------------------------------------------------------------------------
# The thresholds the graphs read from the code's "DistanceToDestination" (units on the ground):
ARRIVE = 0.2        # at the dig site: dig
ATTACK_REACH = 0.7  # at the enemy: fight (triggers of 0.3 touch below 0.6)
CHASE_AGAIN = 0.9   # the enemy got away: chase
HEAL_ARRIVE = 0.5   # at the motherbase centre: heal


def cond(name, mode=None, threshold=None):
    d = {"parameter": name}
    if mode:
        d["mode"] = mode
    if threshold is not None:
        d["threshold"] = threshold
    return d


def go(frm, to, *conds, exit_time=None):
    t = {"from": frm, "to": to}
    if conds:
        t["conditions"] = list(conds)
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit_time
    return t


ALIVE, DEAD = cond("IsAlive"), cond("IsAlive", "ifNot")
ENEMY, NO_ENEMY = cond("EnemyDetected"), cond("EnemyDetected", "ifNot")
INACTIVE, ACTIVE = cond("IsInactive"), cond("IsInactive", "ifNot")
DAMAGED = cond("Damaged")
NEAR = lambda d: cond("DistanceToDestination", "less", d)
FAR = lambda d: cond("DistanceToDestination", "greater", d)
AI_PARAMS = [{"name": "IsAlive", "type": "bool", "default": True}, {"name": "EnemyDetected", "type": "bool"},
             {"name": "IsInactive", "type": "bool"}, {"name": "Damaged", "type": "bool"},
             {"name": "FinishedDiging", "type": "bool"}, {"name": "DistanceToDestination", "type": "float", "default": 100}]
MODEL_PARAMS = [{"name": n, "type": "float", "default": 1} for n in ("WalkSpeed", "ConstructionSpeed", "DigSpeed", "AttackSpeed")] + \
    [{"name": "IsAlive", "type": "bool", "default": True}] + \
    [{"name": n, "type": "bool"} for n in ("IsInactive", "Dig", "Construction", "Walk", "Attack")]


def st(name, clip=None, behaviours=None, speed=None, loop=None):
    s = {"name": name}
    if clip:
        s["clip"] = clip
    if speed:
        s["speedParameter"] = speed
    if loop is not None:
        s["loop"] = loop
    if behaviours:
        s["behaviours"] = behaviours
    return s


GRAPHS = {
    "dc_droid_ai": {"parameters": AI_PARAMS, "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        st("Idle"), st("TravelToDigsite", behaviours=["DC_AI_OnTravelToDigsite"]), st("Dig"), st("TravelToEnemy"),
        st("Attack"), st("TravelToHeal", behaviours=["DC_AI_OnTravelToHeal"]),
        st("Heal", clip=scenegen.clip(0.5, [], "once"), behaviours=["DC_AI_OnHeal"]),
        st("Die", behaviours=["DC_AI_OnDie"])], "transitions": [
        go("any", "Die", DEAD), go("any", "Idle", INACTIVE, ALIVE),
        go("Idle", "TravelToEnemy", ENEMY, ACTIVE), go("Idle", "TravelToHeal", DAMAGED, ACTIVE),
        go("Idle", "TravelToDigsite", ALIVE, ACTIVE),
        go("TravelToDigsite", "TravelToEnemy", ENEMY), go("TravelToDigsite", "TravelToHeal", DAMAGED),
        go("TravelToDigsite", "Dig", NEAR(ARRIVE)),
        go("Dig", "TravelToEnemy", ENEMY), go("Dig", "TravelToHeal", DAMAGED), go("Dig", "TravelToDigsite", cond("FinishedDiging")),
        go("TravelToEnemy", "Idle", NO_ENEMY), go("TravelToEnemy", "Attack", NEAR(ATTACK_REACH)),
        go("Attack", "Idle", NO_ENEMY), go("Attack", "TravelToEnemy", FAR(CHASE_AGAIN)),
        go("TravelToHeal", "Heal", NEAR(HEAL_ARRIVE)), go("Heal", "Idle", exit_time=1)]}]},
    # A virus burrows in at its site and stays there, pulsing, until something to fight comes.
    "dc_virus_ai": {"parameters": AI_PARAMS, "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        st("Idle"), st("TravelToDigsite", behaviours=["DC_AI_OnTravelToDigsite"]), st("Dig"), st("TravelToEnemy"),
        st("Attack"), st("Die", behaviours=["DC_AI_OnDie"])], "transitions": [
        go("any", "Die", DEAD),
        go("Idle", "TravelToEnemy", ENEMY), go("Idle", "TravelToDigsite", ALIVE),
        go("TravelToDigsite", "TravelToEnemy", ENEMY), go("TravelToDigsite", "Dig", NEAR(ARRIVE)),
        go("Dig", "TravelToEnemy", ENEMY),
        go("TravelToEnemy", "Idle", NO_ENEMY), go("TravelToEnemy", "Attack", NEAR(ATTACK_REACH)),
        go("Attack", "Idle", NO_ENEMY), go("Attack", "TravelToEnemy", FAR(CHASE_AGAIN))]}]},
    "dc_droid_model": {"parameters": MODEL_PARAMS, "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        st("Idle", "dc_droid_idle"), st("Walk", "dc_droid_walk", speed="WalkSpeed"),
        st("Dig", "dc_droid_dig", ["DC_Droid_OnDig"], speed="DigSpeed"),
        st("DigAgain", "dc_droid_dig", ["DC_Droid_OnDig"], speed="DigSpeed"),
        st("Construction", "dc_droid_construction", speed="ConstructionSpeed"),
        st("Attack", "dc_droid_attack", ["DC_Droid_Attack"], speed="AttackSpeed"),
        st("AttackAgain", "dc_droid_attack", ["DC_Droid_Attack"], speed="AttackSpeed"),
        st("Inactive", "dc_droid_inactive"), st("Dying", "dc_droid_dying"),
        st("Dead", "dc_droid_dead", ["DC_AI_OnDead"])], "transitions": [
        go("any", "Dying", DEAD), go("any", "Inactive", INACTIVE, ALIVE), go("Inactive", "Idle", ACTIVE),
        go("Idle", "Attack", cond("Attack")), go("Idle", "Dig", cond("Dig")), go("Idle", "Construction", cond("Construction")),
        go("Idle", "Walk", cond("Walk")),
        go("Walk", "Attack", cond("Attack")), go("Walk", "Dig", cond("Dig")), go("Walk", "Construction", cond("Construction")),
        go("Walk", "Idle", cond("Walk", "ifNot")),
        go("Dig", "Idle", cond("Dig", "ifNot")), go("DigAgain", "Idle", cond("Dig", "ifNot")),
        go("Dig", "DigAgain", cond("Dig"), exit_time=1), go("DigAgain", "Dig", cond("Dig"), exit_time=1),
        go("Construction", "Idle", cond("Construction", "ifNot")),
        go("Attack", "Idle", cond("Attack", "ifNot")), go("AttackAgain", "Idle", cond("Attack", "ifNot")),
        go("Attack", "AttackAgain", cond("Attack"), exit_time=1), go("AttackAgain", "Attack", cond("Attack"), exit_time=1),
        go("Dying", "Dead", exit_time=1)]}]},
    "dc_virus_model": {"parameters": MODEL_PARAMS + [{"name": "BurrowIn", "type": "bool"}], "layers": [{
        "name": "Base Layer", "defaultState": "BurrowOut", "states": [
            st("BurrowOut", "dc_virus_burrow_out"), st("Walk", "dc_virus_walk"), st("Attack", "dc_virus_attack"),
            st("BurrowIn", "dc_virus_burrow_in", ["DC_AI_OnBurrowIn"]), st("Burrowed", "dc_virus_burrowed"),
            st("Dying", "dc_virus_dying"), st("Dead", "dc_virus_dead", ["DC_AI_OnDead"])], "transitions": [
            go("any", "Dying", DEAD), go("BurrowOut", "Walk", exit_time=1),
            go("Walk", "BurrowIn", cond("BurrowIn")), go("Walk", "Attack", cond("Attack")),
            go("Attack", "BurrowIn", cond("BurrowIn")), go("Attack", "Walk", cond("Attack", "ifNot")),
            go("BurrowIn", "Burrowed", exit_time=1), go("Dying", "Dead", exit_time=1)]}]},
}
GRAPH_NOTES = {
    "dc_droid_ai": ["The droid's decisions. The code sets the bools and \"DistanceToDestination\" each frame; the",
                    "thresholds below are units on the ground: dig at %.2f from the site, fight within %.2f of" % (ARRIVE, ATTACK_REACH),
                    "the enemy and chase again beyond %.2f, heal within %.2f of the motherbase centre." % (CHASE_AGAIN, HEAL_ARRIVE),
                    "Dig is left on the first evaluation after FinishedDiging, so the finish sounds play once."],
    "dc_virus_ai": ["The virus's decisions: walk to its site, burrow in (Dig, where it stays), fight what it meets.",
                    "Dig at %.2f from the site, fight within %.2f, chase again beyond %.2f." % (ARRIVE, ATTACK_REACH, CHASE_AGAIN)],
    "dc_droid_model": ["The droid model: each swing of Dig and DigAgain times the dig sound, each shot of Attack and",
                       "AttackAgain fires the weapon; Dead removes the droid."],
    "dc_virus_model": ["The virus model: BurrowOut first, BurrowIn raises the tile, Dead removes the virus."],
}

# --- sounds ---------------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


def noise(dur, gain=0.4, color="white", lo=None, hi=None, at=0.0):
    n = {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": 0.005, "release": min(0.1, dur / 2)}}
    if lo or hi:
        n["filter"] = {"type": "lowpass" if lo else "highpass", "freq": lo or hi}
    return n


SOUNDS = {
    "dc_explode": [noise(0.5, 0.6, "brown", lo=900), tone(140, 0.4, to=50, wave="saw", gain=0.3)],
    "dc_data_spawn": [tone(880, 0.07, wave="sine"), tone(1320, 0.07, wave="sine", at=0.07), tone(1760, 0.12, wave="sine", at=0.14)],
    "dc_attack": [tone(1400, 0.09, to=500, wave="saw", gain=0.25)],
    "dc_repair": [tone(520, 0.1, wave="triangle"), tone(780, 0.18, wave="triangle", at=0.1)],
    "dc_dig": [noise(0.08, 0.5, "brown", lo=1500), tone(240, 0.06, wave="triangle", gain=0.3)],
    "dc_construction": [noise(0.5, 0.25, "pink", hi=2500), tone(180, 0.5, wave="square", gain=0.06)],
    "dc_construction_complete": [tone(660, 0.08, wave="square", gain=0.22), tone(990, 0.16, wave="square", gain=0.22, at=0.08)],
    "dc_heal": [tone(440, 0.6, to=660, wave="sine", gain=0.18)],
    "dc_level_up": [tone(523, 0.1, wave="triangle"), tone(659, 0.1, wave="triangle", at=0.1),
                    tone(784, 0.1, wave="triangle", at=0.2), tone(1046, 0.3, wave="triangle", at=0.3)],
    "dc_burrow_out": [noise(0.35, 0.4, "brown", lo=600), tone(120, 0.3, to=260, wave="sine", gain=0.25)],
    "dc_burrow_in": [noise(0.35, 0.4, "brown", lo=600), tone(260, 0.3, to=110, wave="sine", gain=0.25)],
    "dc_ground_damage": [noise(0.4, 0.25, "white", hi=3000)],
}


def sources(entries):
    """AudioSource components of an agent, all through the colony's mixer group."""
    out = []
    for clip, loop in entries:
        s = {"outputGroup": "Mechlings", "clip": clip, "volume": 0.6, "playOnAwake": False}
        if loop:
            s["loop"] = True
        out.append(s)
    return out


def source_ref(root, i):
    return "@%s:AudioSource%s" % (root, "" if i == 0 else "#%d" % (i + 1))


DROID_SOUNDS = [("dc_explode", False), ("dc_data_spawn", False), ("dc_attack", False), ("dc_repair", False),
                ("dc_dig", False), ("dc_construction", True), ("dc_construction_complete", False), ("dc_heal", True),
                ("dc_level_up", False)]
VIRUS_SOUNDS = [("dc_explode", False), ("dc_attack", False), ("dc_burrow_in", False), ("dc_burrow_out", False),
                ("dc_ground_damage", True)]

# --- the agent templates ----------------------------------------------------------------------
AGENT_BODY = {"Rigidbody": {"isKinematic": True, "useGravity": False},
              "SphereCollider": {"isTrigger": True, "center": [0, 0.35, 0], "radius": 0.3}}


def droid_template():
    s = lambda i: source_ref("DC_Droid", i)
    comps = {"Animator": {"controller": "dc_droid_ai"}, "NavMeshAgent": {"angularSpeed": 540}}
    comps.update(AGENT_BODY)
    comps["AudioSource"] = sources(DROID_SOUNDS)
    comps["DC_Droid"] = {
        "modelTemplate": "@DC_DroidModel", "modelAnimationControllerTemplate": "dc_droid_model",
        "explodeSounds": [s(0)], "dataSpawnSounds": [s(1)], "attackSound": s(2), "repairSound": s(3), "digSound": s(4),
        "constructionSound": s(5), "constructionCompleteAudioSource": s(6), "healAudioSource": s(7),
        "levelUpAudioSource": s(8), "smokingEffectTemplate": "@DC_Smoke", "explosionTemplate": "@DC_DroidExplosion",
        "navAgent": "@DC_Droid:NavMeshAgent", "progressBarTemplate": "@DC_DroidBars", "healthBarTemplate": "@DC_HealthBar",
        "shootFXTemplate": "@DC_ShootFX", "experienceSkinBulbFXTemplate": "@DC_BulbFX",
        "speedSkinTurbineFXTemplate": "@DC_TurbineFX", "doctorSkinHealFXTemplate": "@DC_HealFX",
        "levelUpFXTemplate": "@DC_LevelUpFX"}
    return obj("DC_Droid", None, None, None, comps, [
        obj("SpawnFX", None, None, None, {"DC_DroidSpawnFX": {"modelTemplate": "@DC_SpawnRing", "spawnColor": [0.4, 0.9, 1, 1]}})])


def virus_template():
    s = lambda i: source_ref("DC_Virus", i)
    comps = {"Animator": {"controller": "dc_virus_ai"}, "NavMeshAgent": {"angularSpeed": 360}}
    comps.update(AGENT_BODY)
    comps["AudioSource"] = sources(VIRUS_SOUNDS)
    comps["DC_Virus"] = {
        "modelTemplate": "@DC_VirusModel", "modelAnimationControllerTemplate": "dc_virus_model",
        "explodeSounds": [s(0)], "attackSound": s(1), "burrowInSoundSource": s(2), "burrowOutSoundSource": s(3),
        "groundDamageAudioSource": s(4), "explosionTemplate": "@DC_VirusExplosion", "navAgent": "@DC_Virus:NavMeshAgent",
        "burrowInEffect": "@DC_BurrowIn", "burrowOutEffect": "@DC_BurrowOut", "progressBarTemplate": "@DC_VirusBars",
        "healthBarTemplate": "@DC_HealthBar"}
    return obj("DC_Virus", None, None, None, comps)


def build():
    """Writes the agents' assets; returns (templates, view fields, check paths, check states,
    check assets)."""
    for name, m in MATS.items():
        write("materials/%s.json" % name, m)
    for name, t in TEXTURES.items():
        write("textures/%s.json" % name, t)
    for name, clip in CLIPS.items():
        write("clips/%s.json" % name, clip)
    for name, graph in GRAPHS.items():
        write("animators/%s.json" % name, graph, GRAPH_NOTES[name] + [
            "Written by games/droidcolony/scene/dc_agents.py; edit the script and run it again."])
    for name, parts in SOUNDS.items():
        write("sounds/%s.json" % name, {"channels": 1, "seed": 5, "normalize": 0.7, "parts": parts})
    templates = [droid_template(), droid_model("DC_DroidModel"), virus_template(), virus_model(), droid_bars, virus_bars,
                 health_bar, smoke, shoot_fx, bulb_fx, turbine_fx, heal_fx, levelup_fx,
                 burrow("DC_BurrowIn", [0.45, 0.33, 0.22, 1]), burrow("DC_BurrowOut", [0.5, 0.38, 0.26, 1]),
                 explosion("DC_DroidExplosion", "dc_blast", [1, 0.65, 0.2, 1]),
                 explosion("DC_VirusExplosion", "dc_virus_blast", [0.85, 0.35, 1, 1], lightning=True),
                 lightning_model, spawn_ring]
    view = {"droidTemplate": "@DC_Droid", "virusTemplate": "@DC_Virus"}
    m = "DC_DroidModel/DroidRoot/DroidBodyNode/"
    paths = [m + "Overcharge", m + "SelectionBody", m + "Head/SelectionHead", m + "Cube.001", "DC_DroidModel/DroidRoot/Skin10Pulse",
             m + "ArmRight/HandRight/WeaponNode/WeaponColorUnlit/WeaponFXNode", m + "Head/HeadSkin3/HeadSkin3FXGlowNode",
             m + "Head/HeadSkin7/HeadSkin7Flashlight/HeadSkin7FlashlightFX",
             m + "BodySkin5/BodySkin5Color1Left/BodySkin5TurbineLeft/BodySkin5FXNode1",
             m + "BodySkin5/BodySkin5Color1Left/BodySkin5TurbineLeft/BodySkin5FXNode2",
             m + "BodySkin5/BodySkin5Color1Right/BodySkin5TurbineRight/BodySkin5FXNode3",
             m + "BodySkin5/BodySkin5Color1Right/BodySkin5TurbineRight/BodySkin5FXNode4"]
    paths += [m + "BodySkin%d" % j for j in range(1, 11)] + [m + "Head/HeadSkin%d" % i for i in range(11)]
    paths += ["DC_VirusModel/VirusRoot/VirusPulse", "DC_VirusModel/VirusRoot/VIrusPulseOffset",
              "DC_VirusModel/VirusRoot/VIrusDeathRayOffset", "DC_VirusModel/VirusRoot/VIrusNode/Virus/DeathRay",
              "DC_VirusModel/VirusRoot/VIrusNode/Virus/VirusColor",
              "DC_DroidBars/HealhBarNode", "DC_DroidBars/LevelProgressBar", "DC_DroidBars/LevelProgressBar/LevelDigit",
              "DC_VirusBars/HealhBarNode", "DC_HealthBar/HealthBar", "DC_LevelUpFX/LevelUpFX", "DC_LevelUpFX/OpacityNode",
              "DC_LightningModel/Alpha", "DC_LightningModel/Lightning"]
    states = {"DC_Droid:Animator": ["Idle", "TravelToDigsite", "Dig", "TravelToEnemy", "Attack", "TravelToHeal"],
              "DC_Virus:Animator": ["Idle", "TravelToDigsite", "Dig", "TravelToEnemy", "Attack"],
              "DC_DroidModel:Animator": ["Walk"], "DC_VirusModel:Animator": ["BurrowOut"]}
    assets = {"Material": sorted(MATS), "Texture": sorted(TEXTURES), "AnimationClip": sorted(CLIPS),
              "AnimatorController": sorted(GRAPHS)}
    return templates, view, paths, states, assets
