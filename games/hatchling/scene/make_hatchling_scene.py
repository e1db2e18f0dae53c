#!/usr/bin/env python3
"""Writes Hatchling's scene data: the egg screen in portrait (the egg with its hat, see-through
shell, embryo and veins; the thermometer; the day bar; sun rays), the dragon's corner with the
gold pile's place, the birthday and day popups, the rubbing hint, the gold pile and coin
templates and the six sounds (assets/scenes/main/hatchling.json), its scene checks
(assets/checks/hatchling.json), and the materials, texture recipes, clips, animators, skins
and sounds it uses (assets/{materials,textures,clips,animators,skins,sounds}/hl_*.json).

Run it after changing a measure: python3 games/hatchling/scene/make_hatchling_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout: the camera looks along +z at the view's root from 30 units in front; x is right,
y is up, and the screen shows x in +-4.5 and y in +-8. Nearer the camera (smaller z) draws
on top. Everything sits on the layer "Hatchling" under the root "Hatchling"; the coin pop-up
text is a screen canvas on the layer "UI".

One palette: a warm night nest (deep plum and amber), a cream egg, gold, and white text on
dark bands or dark text on cream panels.
"""

import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import animator_layer, curve, state, trigger  # noqa: E402

LAYER = scenegen.layer("Hatchling")
UI_LAYER = scenegen.layer("UI")
ORIGIN = [0, 0, 700]
ROOT = "Hatchling"

ORTHO = 8.0
HALF_W = 4.5

# Colours
NIGHT = "#2a1633"
NIGHT_LIGHT = "#3d2147"
AMBER = "#f5a623"
CREAM = "#fff3da"
SHELL = "#fbe9c6"
SHELL_DARK = "#e2c48f"
INK = "#3a1d0b"
GOLD = "#ffcc33"
GOLD_DARK = "#c98a12"
BAND = "#1a0d20"

EGG_Y = 0.4      # the egg's centre
EGG_W = 3.6
EGG_H = 4.6
PILE_SLOTS = 101  # the first child shows for any gold, then one slot per 10 coins up to 1000

obj = functools.partial(scenegen.obj, layer=LAYER, digits=4)


def path(*parts):
    return "/".join((ROOT,) + parts)


def ref(*parts, component=None):
    return scenegen.ref(path(*parts), component)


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


def poly(points, color):
    return {"type": "polygon", "points": [[round(x, 2), round(y, 2)] for x, y in points], "color": color}


def text(s, x, y, height, color):
    return {"type": "text", "text": s, "center": [round(x, 2), round(y, 2)], "height": height, "bold": True,
            "color": color}


def egg_points(cx, cy, rx, ry, n=48):
    """An egg outline: narrower at the top (texture y grows downwards)."""
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        s = math.sin(a)
        squeeze = 1 - 0.18 * max(0.0, -s)  # the upper half is slimmer
        pts.append((cx + rx * math.cos(a) * squeeze, cy + ry * s))
    return pts


def textures():
    # The night nest: a plum sky with a warm glow round the egg and a straw nest at the bottom.
    W, H = 270, 480
    bg = [rect(0, 0, W, H, NIGHT), circle(135, 230, 150, NIGHT_LIGHT), circle(135, 230, 110, "#4a2752")]
    for k, (x, y) in enumerate(((30, 40), (230, 70), (60, 120), (210, 160), (25, 300), (250, 330), (120, 20))):
        bg.append(circle(x, y, 2 + k % 2, "#f8e7ff99"))
    TEXTURES["hl_background"] = scenegen.texture([W, H], bg)
    TEXTURES["hl_glow"] = scenegen.texture([128, 128], [circle(64, 64, 62, "#f5a62322"), circle(64, 64, 46, "#f5a62333"),
                                                        circle(64, 64, 30, "#ffd27a33")])
    nest = [poly([(10, 60), (40, 20), (216, 20), (246, 60), (216, 110), (40, 110)], "#6b4423")]
    for k in range(14):
        x = 20 + k * 16
        nest.append(line((x, 30 + (k % 3) * 8), (x + 40, 95 - (k % 4) * 6), 4, "#a8793f"))
    TEXTURES["hl_nest"] = scenegen.texture([256, 128], nest)
    # A sun ray: a soft golden wedge, its alpha from the ray's material.
    TEXTURES["hl_ray"] = scenegen.texture([64, 256], [poly([(24, 256), (40, 256), (64, 0), (0, 0)], "#ffe08a"),
                                                      poly([(28, 256), (36, 256), (50, 0), (14, 0)], "#fff3c4")])
    # The egg: the see-through inside (a warm red glow), the veins, the shell and the hat.
    TEXTURES["hl_egg_inside"] = scenegen.texture([180, 230], [poly(egg_points(90, 118, 84, 110), "#c2413a"),
                                                             poly(egg_points(90, 122, 70, 92), "#e0644f")])
    veins = []
    for k in range(6):
        x = 20 + k * 28
        veins += [line((x, 0), (x + 10, 64), 3, "#8e1f2b"), line((x + 10, 64), (x - 4, 128), 3, "#8e1f2b"),
                  line((x + 10, 64), (x + 22, 90), 2, "#8e1f2b")]
    TEXTURES["hl_veins"] = scenegen.texture([180, 128], veins, wrap="repeat")
    # The embryo's light: a bright disc that the offset lifts into view as the egg ages.
    TEXTURES["hl_fetus_circle"] = scenegen.texture([128, 256], [circle(64, 192, 56, "#ffb38a"), circle(64, 192, 36, "#ffd2b0")])
    TEXTURES["hl_fetus"] = scenegen.texture([128, 128], [
        circle(70, 66, 40, "#7e2a3a"), circle(48, 48, 22, "#7e2a3a"), circle(44, 44, 6, "#1a0d20"),
        poly([(90, 90), (116, 112), (96, 78)], "#7e2a3a")])
    TEXTURES["hl_shell"] = scenegen.texture([180, 230], [poly(egg_points(90, 118, 86, 112), SHELL_DARK),
                                                         poly(egg_points(88, 114, 80, 106), SHELL),
                                                         circle(58, 70, 16, "#ffffffaa")])
    TEXTURES["hl_hat"] = scenegen.texture([160, 128], [
        poly([(20, 110), (80, 6), (140, 110)], "#3a6fd8"), rect(8, 98, 144, 24, "#e8eefc", 10),
        circle(80, 10, 12, "#ffd23f"), line((50, 70), (110, 70), 6, "#ffd23f")])
    # The day bar: the left half empty, the right half filled (the offset slides it).
    TEXTURES["hl_daybar"] = scenegen.texture([256, 32], [rect(0, 0, 128, 32, "#5b3b66"), rect(128, 0, 128, 32, AMBER)],
                                             wrap="repeat")
    TEXTURES["hl_band"] = scenegen.texture([256, 64], [rect(0, 0, 256, 64, [1, 1, 1, 1], 24)])
    # The thermometer tube: warm or cold, and its fill.
    TEXTURES["hl_thermo_hot"] = scenegen.texture([320, 64], [rect(0, 0, 320, 64, "#5a1d1d", 30), rect(4, 4, 312, 56, "#2a0f14", 26),
                                                             circle(32, 32, 28, "#ff5a3c")])
    TEXTURES["hl_thermo_cold"] = scenegen.texture([320, 64], [rect(0, 0, 320, 64, "#1d3a5a", 30), rect(4, 4, 312, 56, "#0f1a2a", 26),
                                                              circle(32, 32, 28, "#7fb4ff")])
    TEXTURES["hl_thermo_fill"] = scenegen.texture([64, 32], [rect(0, 0, 64, 32, "#ff7a3c", 12)])
    # The dragon: a friendly green dragon facing the player, its wings apart.
    TEXTURES["hl_dragon"] = scenegen.texture([256, 256], [
        poly([(128, 60), (60, 150), (80, 236), (176, 236), (196, 150)], "#3fae5a"),
        circle(128, 70, 52, "#47c464"), circle(106, 62, 12, "#ffffff"), circle(150, 62, 12, "#ffffff"),
        circle(108, 64, 6, "#1a0d20"), circle(148, 64, 6, "#1a0d20"),
        line((110, 96), (146, 96), 5, "#1a5c2a"), poly([(96, 24), (104, 0), (112, 26)], GOLD),
        poly([(144, 26), (152, 0), (160, 24)], GOLD), poly([(100, 150), (128, 220), (156, 150)], "#b8f0a0")])
    TEXTURES["hl_wings"] = scenegen.texture([256, 128], [
        poly([(128, 100), (10, 10), (40, 120)], "#2f8a46"), poly([(128, 100), (246, 10), (216, 120)], "#2f8a46")])
    TEXTURES["hl_pile"] = scenegen.texture([256, 128], [poly([(0, 128), (60, 40), (128, 10), (196, 40), (256, 128)], GOLD_DARK)])
    TEXTURES["hl_coin"] = scenegen.texture([64, 64], [circle(32, 32, 30, GOLD_DARK), circle(32, 32, 25, GOLD),
                                                      rect(26, 18, 12, 28, "#fff0a0", 4)])
    TEXTURES["hl_spark"] = scenegen.texture([32, 32], [circle(16, 16, 14, "#fff3a0"), circle(16, 16, 7, "#ffffff")])
    # Popups: cream panels with dark ink.
    TEXTURES["hl_popup"] = scenegen.texture([400, 560], [rect(0, 0, 400, 560, GOLD_DARK, 36), rect(8, 8, 384, 544, CREAM, 30),
                                                         text("HAPPY BIRTHDAY!", 200, 56, 24, INK),
                                                         text("DAY", 120, 140, 32, INK), text("GOLD", 120, 228, 32, INK)])
    TEXTURES["hl_daypopup"] = scenegen.texture([400, 240], [rect(0, 0, 400, 240, GOLD_DARK, 36), rect(8, 8, 384, 224, CREAM, 30),
                                                            text("DAYS TO HATCH", 200, 52, 28, INK)])
    TEXTURES["hl_close"] = scenegen.texture([200, 80], [rect(0, 0, 200, 80, "#1f6b34", 30), rect(4, 4, 192, 72, "#2e8b47", 26),
                                                        text("OK", 100, 40, 40, "#ffffff")])
    TEXTURES["hl_quit"] = scenegen.texture([96, 96], [circle(48, 48, 46, "#ffffff"), circle(48, 48, 40, "#8e1f2b"),
                                                      line((30, 30), (66, 66), 9, "#ffffff"), line((66, 30), (30, 66), 9, "#ffffff")])
    digits = []
    for d in range(10):
        digits.append(text(str(d), 64 * d + 32, 48, 80, INK))
    TEXTURES["hl_digits"] = scenegen.texture([640, 96], digits)
    TEXTURES["hl_hand"] = scenegen.texture([128, 128], [circle(64, 64, 60, [1, 1, 1, 0.25]), ring(64, 64, 56, 6, [1, 1, 1, 0.95]),
                                                        circle(64, 64, 18, [1, 1, 1, 0.95])])


# ------------------------------------------------------------------ materials

MATERIALS = {}


def mat(name, color=None, texture=None, shader="Transparent/Unlit", scale=None):
    MATERIALS[name] = scenegen.material(shader, color or [1, 1, 1, 1], texture, scale=scale)
    return name


def materials():
    mat("hl_background", texture="hl_background", shader="Unlit/Texture")
    for name in ("glow", "nest", "egg_inside", "veins", "fetus_circle", "fetus", "shell", "hat", "thermo_hot",
                 "thermo_fill", "dragon", "wings", "pile", "coin", "popup", "daypopup", "close", "quit", "hand"):
        mat("hl_" + name, texture="hl_" + name)
    mat("hl_ray", [1, 1, 1, 0], "hl_ray")
    mat("hl_band", [0.1, 0.05, 0.125, 0.85], "hl_band")
    mat("hl_digits", texture="hl_digits", scale=[0.1, 1])
    mat("hl_daybar", texture="hl_daybar", scale=[0.5, 1])
    mat("hl_spark", texture="hl_spark", shader="Particles")


# ------------------------------------------------------------------ sounds


def tone(note, duration, wave="sine", gain=0.5, at=0.0):
    return {"type": "tone", "wave": wave, "note": note, "duration": duration, "gain": gain, "at": at,
            "envelope": {"attack": 0.01, "decay": duration * 0.8, "sustain": 0, "curve": "exp"}}


SOUNDS = {
    "hl_intro": {"gain": 0.5, "parts": [tone("C5", 0.3), tone("E5", 0.3, at=0.12), tone("G5", 0.5, at=0.24)]},
    "hl_music": {"gain": 0.35, "parts": [
        {"type": "chord", "wave": "triangle", "root": "C4", "intervals": [0, 4, 7], "duration": 4.0, "gain": 0.4,
         "envelope": {"attack": 0.8, "decay": 1.0, "sustain": 0.6, "release": 1.5}}]},
    "hl_heartbeat": {"gain": 0.7, "parts": [
        {"type": "sweep", "wave": "sine", "from": 90, "to": 50, "duration": 0.14, "gain": 0.8,
         "envelope": {"attack": 0.005, "decay": 0.13, "sustain": 0, "curve": "exp"}},
        {"type": "sweep", "wave": "sine", "from": 80, "to": 45, "duration": 0.14, "gain": 0.6, "at": 0.25,
         "envelope": {"attack": 0.005, "decay": 0.13, "sustain": 0, "curve": "exp"}},
        {"type": "tone", "wave": "sine", "note": "C1", "duration": 0.6, "gain": 0.0, "at": 0.4}]},
    "hl_dragon_idle": {"gain": 0.3, "parts": [
        {"type": "noise", "color": "brown", "duration": 2.4, "gain": 0.4,
         "envelope": {"attack": 1.0, "decay": 1.2, "sustain": 0.2, "release": 0.2},
         "filter": {"type": "lowpass", "freq": 400}}]},
    "hl_dragon_take_gold": {"gain": 0.5, "parts": [
        {"type": "sweep", "wave": "saw", "from": 180, "to": 90, "duration": 0.5, "gain": 0.5,
         "envelope": {"attack": 0.02, "decay": 0.45, "sustain": 0, "curve": "exp"},
         "filter": {"type": "lowpass", "freq": 900}}]},
    "hl_take_gold": {"gain": 0.5, "parts": [tone("E6", 0.15, "triangle"), tone("B6", 0.25, "triangle", at=0.08),
                                             tone("E7", 0.3, "triangle", 0.3, at=0.16)]},
}


# ------------------------------------------------------------------ clips


def key(t, v):
    return round(t, 4), round(v, 4)


def scale_xy(node, keys, interp="smooth"):
    return scenegen.axis_curves(node, "localScale", keys, interp, axes="xy")


DRAGON_PATH = "Dragonplace/Dragonspot/Dragon"
SUNRAYS = 3


def clips():
    out = {}
    out["hl_intro"] = scenegen.clip(0.6, [curve("Glow", "Transform", "localScale.x", [key(0, 4), key(0.6, 8.5)], "smooth"),
                                          curve("Glow", "Transform", "localScale.y", [key(0, 4), key(0.6, 8.5)], "smooth")],
                                    "clampForever", name="intro")
    out["hl_dragon_idle"] = scenegen.clip(2.0, scale_xy(DRAGON_PATH + "/Wings", [key(0, 1), key(1.0, 1.08), key(2.0, 1)]),
                                          "loop", name="dragon_idle")
    bg = [curve("Glow/Pulse", "Transform", "localScale.x", [key(0, 1), key(2, 1.06), key(4, 1)], "smooth"),
          curve("Veinsnode", "Transform", "localPosition.x", [key(0, 0), key(4, -0.01)])]
    for i in range(SUNRAYS):
        o = 0.3 * i
        bg.append(curve("Sunrays/Opacity%d" % i, "Transform", "localPosition.x",
                        [key(0, -0.006), key(1 + o, -0.009), key(2.5 + o, -0.005), key(4, -0.006)], "smooth"))
    out["hl_background_idle"] = scenegen.clip(4.0, bg, "loop", name="background_idle")
    thermo = "Bottom/Thermometer"
    out["hl_thermometer_idle1"] = scenegen.clip(2.0, scale_xy(thermo, [key(0, 1), key(1, 1.02), key(2, 1)]), "loop",
                                                name="thermometerIdle1")
    out["hl_thermometer_idle2"] = scenegen.clip(1.6, [curve(thermo, "Transform", "localScale.y",
                                                            [key(0, 1), key(0.8, 1.05), key(1.6, 1)], "smooth")],
                                                "loop", name="thermometerIdle2")
    out["hl_thermometer_grow"] = scenegen.clip(0.4, scale_xy(thermo, [key(0, 1), key(0.2, 1.1), key(0.4, 1)]), "once",
                                               name="thermometerGrow")
    out["hl_eggrub"] = scenegen.clip(0.3, [curve("Egg", "Transform", "localEulerAngles.z", [key(0, 0), key(0.08, 3), key(0.22, -3),
                                                                                          key(0.3, 0)])],
                                     "loop", name="eggrub")
    out["hl_birthday"] = scenegen.clip(2.5, scale_xy("Daypopup/Panel", [key(0, 0.2), key(0.25, 1.08), key(0.4, 1), key(2.2, 1),
                                                                        key(2.5, 0.01)]),
                                       "clampForever", name="Birthday")
    out["hl_dragon_goldpickup"] = scenegen.clip(0.6, scale_xy("Body", [key(0, 1), key(0.2, 1.15), key(0.6, 1)]), "once",
                                                name="GoldPickup")
    out["hl_dragon_rest"] = scenegen.clip(2.0, [curve("Body", "Transform", "localPosition.y", [key(0, 0), key(1, 0.08), key(2, 0)],
                                                      "smooth")], "loop", name="idle")
    out["hl_popup_idle"] = scenegen.clip(1.0, scale_xy("Panel", [key(0, 1), key(1.0, 1)]), "loop", name="popup_idle")
    out["hl_popup_outro"] = scenegen.clip(0.3, scale_xy("Panel", [key(0, 1), key(0.3, 0.01)]), "once", name="popup_outro")
    out["hl_coinfx_show"] = scenegen.clip(1.0, scale_xy("", [key(0, 0.6), key(0.2, 1.2), key(1.0, 1)]), "once", name="coinfx_show")
    out["hl_coinfx_hidden"] = scenegen.clip(0.1, scale_xy("", [key(0, 0.01), key(0.1, 0.01)]), "once", name="coinfx_hidden")
    return out


def animators():
    popup = {"parameters": [], "layers": [animator_layer([state("Idle", "hl_popup_idle", loop=True),
                                                          state("Outro", "hl_popup_outro")], [], default_state="Idle")]}
    coinfx = {"parameters": [{"name": "Show", "type": "trigger"}],
              "layers": [animator_layer([state("Hidden", "hl_coinfx_hidden"), state("Show", "hl_coinfx_show")],
                                        [{"from": "any", "to": "Show", "conditions": [trigger("Show")]}],
                                        default_state="Hidden")]}
    return {"hl_popup": popup, "hl_coinfx": coinfx}


# ------------------------------------------------------------------ objects


def quad(name, material, x, y, z, w, h, extra=None, children=None, active=None):
    return obj(name, [x, y, z], None, [w, h, 1], scenegen.mesh_components("Quad", material, extra), children, active=active)


def label(name, x, y, w, h, skin, z=-0.5):
    """A label's box: its own position is the top-left corner, its child the bottom-right."""
    return obj(name, [x - w / 2, y + h / 2, z], None, None, {
        "LabelViewSkinned": {"topLeftNode": ref(*name_path[name]), "bottomRightNode": ref(*(name_path[name] + ["BottomRight"])),
                             "skin": skin}}, [obj("BottomRight", [w, -h, 0])])


name_path = {}


def labelled(parent_parts, name, *args, **kw):
    name_path[name] = list(parent_parts) + [name]
    return label(name, *args, **kw)


def digit_slots(prefix, parent_parts, count, x0, y, step, size, z=-0.3):
    slots = [quad("%s%d" % (prefix, i), "hl_digits", x0 + i * step, y, z, size * 0.75, size) for i in range(count)]
    refs = [ref(*(list(parent_parts) + ["%s%d" % (prefix, i)]), component="MeshRenderer") for i in range(count)]
    return slots, refs


def background():
    rays = []
    for i in range(SUNRAYS):
        a = (i - (SUNRAYS - 1) / 2) * 32
        rays.append(obj("Ray%d" % i, [0, EGG_Y, 3.5], [0, 0, a], None, {}, [
            quad("Beam", "hl_ray", 0, 4.2, 0, 2.2, 8.4)]))
        rays.append(obj("Opacity%d" % i, [-0.006, 0, 0]))
    glow = quad("Glow", "hl_glow", 0, EGG_Y, 4, 8.5, 8.5, children=[obj("Pulse")])
    return [quad("Background", "hl_background", 0, 0, 5, 9, 16), glow, obj("Sunrays", [0, 0, 0], None, None, {}, rays),
            obj("Veinsnode", [0, 0, 0])]


def egg():
    return obj("Egg", [0, EGG_Y, 0], None, None, {}, [
        quad("Nest", "hl_nest", 0, -EGG_H / 2 + 0.3, 1.5, EGG_W * 1.5, 1.6),
        quad("Inside", "hl_egg_inside", 0, 0, 1.0, EGG_W, EGG_H),
        quad("FetusCircle", "hl_fetus_circle", 0, -0.2, 0.9, EGG_W * 0.7, EGG_H * 0.8),
        obj("Fetus", [0, -0.2, 0.8], None, [0, 0, 1], {}, [quad("Embryo", "hl_fetus", 0, 0, 0, 2.4, 2.4)]),
        quad("Veins", "hl_veins", 0, -0.2, 0.7, EGG_W * 0.55, EGG_H * 0.55),
        quad("Shell", "hl_shell", 0, 0, 0.5, EGG_W, EGG_H),
        quad("Hat", "hl_hat", 0.1, EGG_H / 2 - 0.05, 0.4, 2.0, 1.6),
    ])


def timer_bar():
    return obj("Timerbar", [0, 6.1, 0], None, None, {}, [
        quad("Band", "hl_band", 0, 0, 0, 8.2, 1.5),
        quad("Daybar", "hl_daybar", 0, -0.45, -0.1, 7.4, 0.32),
        labelled(["Gui", "Timerbar"], "Daylabel", 0, 0.18, 7.6, 0.8, "hl_light", z=-0.3),
    ])


def bottom():
    thermo_children = [
        obj("Bar", [-0.5, 0, -0.1], None, [0, 1, 1], {}, [quad("Fill", "hl_thermo_fill", 0.5, 0, 0, 1, 0.55)]),
    ]
    return obj("Bottom", [0, 0, 0], None, None, {}, [
        quad("Panel", "hl_band", 0, -6.3, 0, 8.2, 2.2),
        obj("Thermometer", [0.3, -6.7, -0.2], None, None, {}, [
            quad("Tube", "hl_thermo_hot", 0, 0, 0, 6.8, 0.9, children=thermo_children)]),
        labelled(["Gui", "Bottom"], "Thermolabel", 0, -5.85, 6.0, 0.7, "hl_light", z=-0.3),
    ])


def dragon_place():
    dragon = obj("Dragon", [0, 0.9, 0.2], None, None, {
        "Animation": {"clips": ["hl_dragon_goldpickup", "hl_dragon_rest"], "playAutomatically": False}}, [
        obj("Wings", [0, 0.9, 0.1], None, None, {}, [quad("Picture", "hl_wings", 0, 0, 0, 5.0, 2.5)]),
        obj("Body", [0, 0, 0], None, None, {}, [quad("Picture", "hl_dragon", 0, 0, 0, 4.2, 4.2)]),
    ], active=False)
    particles = []
    for i in range(3):
        particles.append(obj("TakeGold%d" % i, [0, -2.4, -1.5], None, None, {"ParticleSystem": take_gold(20 + 25 * i)}))
        particles.append(obj("IdleGold%d" % i, [0, -2.6, -1.4], None, None, {"ParticleSystem": idle_gold(2 + 3 * i)}))
    return obj("Dragonplace", [0, 0, 0], None, None, {}, [
        obj("Dragonspot", [0, 0, 0], None, None, {}, [dragon]),
        obj("Pilearea", [0, -2.6, -0.1], None, None, {"BoxCollider": {"size": [7.0, 3.0, 1.0]}}),
    ] + particles)


def take_gold(count):
    return {"duration": 0.4, "looping": False, "playOnAwake": False,
            "startLifetime": {"min": 0.5, "max": 0.9, "random": True},
            "startSpeed": {"min": 3, "max": 6, "random": True},
            "startSize": {"min": 0.2, "max": 0.4, "random": True},
            "maxParticles": count + 10, "bursts": [{"time": 0, "count": count}], "rateOverTime": 0,
            "shape": "Sphere", "radius": 0.6, "colorOverLifetime": True,
            "colorStart": [1, 1, 1, 1], "colorEnd": [1, 0.9, 0.4, 0], "materials": ["hl_spark"]}


def idle_gold(rate):
    return {"duration": 1.0, "looping": True, "playOnAwake": False,
            "startLifetime": {"min": 0.6, "max": 1.2, "random": True},
            "startSpeed": {"min": 0.2, "max": 0.6, "random": True},
            "startSize": {"min": 0.12, "max": 0.25, "random": True},
            "maxParticles": 40, "rateOverTime": rate,
            "shape": "Sphere", "radius": 1.6, "colorOverLifetime": True,
            "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 0.6, 0], "materials": ["hl_spark"]}


def gui():
    clips_ = ["hl_intro", "hl_dragon_idle", "hl_background_idle", "hl_thermometer_idle1", "hl_thermometer_idle2",
              "hl_thermometer_grow", "hl_eggrub"]
    return obj("Gui", [0, 0, 0], None, None, {"Animation": {"clips": clips_, "playAutomatically": False}},
               background() + [egg(), timer_bar(), bottom(), dragon_place(), quit_button()], active=False)


def quit_button():
    return quad("Quit", "hl_quit", -3.8, 7.4, -1.0, 0.8, 0.8, extra={"BoxCollider": {"size": [1, 1, 0.2]}})


def popups():
    p = ["Popups", "Birthdaypopup"]
    day_slots, day_refs = digit_slots("Day", p + ["Panel"], 3, 0.4, 3.05, 0.8, 0.95)
    single, single_refs = digit_slots("Coin", p + ["Panel"], 1, 0.6, 1.38, 0.72, 0.95)
    double, double_refs = digit_slots("Coins", p + ["Panel"], 2, 0.6, 1.38, 0.8, 0.95)
    close = quad("Close", "hl_close", 0, -3.7, -0.3, 2.6, 1.04)
    birthday = obj("Birthdaypopup", [0, -0.4, -3.4], None, None, {"Animator": {"controller": "hl_popup"}}, [
        obj("Panel", [0, 0, 0], None, None, {}, [
            quad("Board", "hl_popup", 0, 0.4, 0, 7.6, 10.6),
            # Coin icons beside the gold numbers.
            quad("CoinIcon", "hl_coin", 2.7, 1.38, -0.3, 0.8, 0.8),
            labelled(p + ["Panel"], "Didyouknow", 0, 0.25, 6.6, 0.7, "hl_dark_title", z=-0.3),
            labelled(p + ["Panel"], "Trivia", 0, -1.4, 6.6, 2.4, "hl_dark", z=-0.3),
            close] + day_slots + single + double)], active=False)
    dp = ["Popups", "Daypopup", "Panel"]
    days_left, days_left_refs = digit_slots("Days", dp, 3, -0.85, -0.5, 0.85, 1.0)
    day_popup = obj("Daypopup", [0, 0, -3.0], None, None, {}, [
        obj("Panel", [0, 0, 0], None, None, {}, [quad("Board", "hl_daypopup", 0, 0, 0, 7.6, 4.56)] + days_left)],
        active=False)
    root = obj("Popups", [0, 0, 0], None, None, {"Animation": {"clips": ["hl_birthday"], "playAutomatically": False}},
               [birthday, day_popup], active=False)
    return root, {"birthday_close": ref(*(p + ["Panel", "Close"]), component="MeshRenderer"), "day": day_refs,
                  "single": single_refs, "double": double_refs, "days_left": days_left_refs}


def tutorials():
    t = ["Tutorials", "Rubhint"]
    hint = obj("Rubhint", [0, 0, 0], None, None, {}, [
        quad("Hand", "hl_hand", 1.2, EGG_Y - 0.6, -1.5, 1.3, 1.3),
        quad("Band", "hl_band", 0, -3.5, -1.4, 8.2, 1.0),
        labelled(t, "Hintlabel", 0, -3.5, 7.8, 0.8, "hl_hint", z=-1.6)], active=False)
    return obj("Tutorials", [0, 0, 0], None, None, {}, [hint], active=False)


def sounds():
    def src(name, clip, loop=False, group="Sound", volume=1.0):
        return obj(name, components={"AudioSource": {"clip": clip, "playOnAwake": False, "loop": loop,
                                                     "volume": volume, "outputGroup": group}})
    return obj("Sounds", children=[
        src("Intro", "hl_intro"), src("Music", "hl_music", True, "Music", 0), src("Heartbeat", "hl_heartbeat", True, volume=0),
        src("DragonIdle", "hl_dragon_idle", True), src("DragonTakeGold", "hl_dragon_take_gold"), src("TakeGold", "hl_take_gold")])


def coin_canvas():
    fx = {"name": "GainCoinFX", "layer": UI_LAYER, "active": False, "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [220, 70],
                          "pivot": [0.5, 0.5]},
        "Animator": {"controller": "hl_coinfx"}}, "children": [
        {"name": "Label", "layer": UI_LAYER, "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
                              "pivot": [0.5, 0.5]},
            "Text": {"text": "+0", "fontSize": 48, "alignment": "MiddleCenter", "wordWrap": False, "color": "#ffe066",
                     "raycastTarget": False, "fontStyle": "Bold"}}}]}
    return {"name": "Coincanvas", "layer": UI_LAYER, "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
                          "pivot": [0.5, 0.5]},
        "Canvas": scenegen.canvas(40)}, "children": [fx]}


TRIVIA = [
    "A dragon egg stays warm for up to 34 hours after a good rub.",
    "Baby dragons hear their keeper's heartbeat through the shell.",
    "A dragon's first word is usually a small puff of smoke.",
    "Dragons count their gold every night before they sleep.",
    "The veins in the shell glow brighter when the egg is happy.",
    "A hatchling's scales start soft and harden in a week.",
    "Dragons can tell real gold from brass by its smell.",
    "The hat keeps the top of the egg warm, where the head grows.",
    "A dragon egg turns slowly in its nest to warm every side.",
    "Young dragons love shiny things more than anything to eat.",
    "A dragon's wings are folded like paper inside the egg.",
    "Dragons hum to their eggs; the eggs hum back, very quietly.",
    "A cold egg does not grow, but it waits patiently for you.",
    "The first tooth of a dragon is called its gold tooth.",
    "Dragons sleep on their gold because coins keep them cool.",
    "A hatchling can fly a little on its first birthday.",
    "Dragon eggs are heavier on the side where the tail grows.",
    "Each dragon picks one favourite coin and keeps it for life.",
    "A dragon's sneeze can light a whole row of candles.",
    "Dragons grow one new scale for every day spent in the egg.",
    "A rubbed egg rocks gently in its nest: that is a dragon smiling.",
    "Dragons remember the voice of whoever kept them warm.",
]


def view_root():
    popup_root, popup_refs = popups()
    g = ["Gui"]
    view = {
        "mainCamera": ref("Camera", component="Camera"),
        "transitionEffectColor": [0.98, 0.8, 0.35, 1],
        "appQuitButton": ref(*(g + ["Quit"])),
        "appQuitButtonRenderer": ref(*(g + ["Quit"]), component="MeshRenderer"),
        "gui": ref("Gui"),
        "popupsGUI": ref("Popups"),
        "tutorialsGUI": ref("Tutorials"),
        "currentDayPopup": ref("Popups", "Daypopup"),
        "birthDayPopup": ref("Popups", "Birthdaypopup"),
        "dragon": ref(*(g + DRAGON_PATH.split("/"))),
        "egg": ref("Gui", "Egg"),
        "timerBar": ref("Gui", "Timerbar"),
        "bottomGUI": ref("Gui", "Bottom"),
        "eggCaped": ref("Gui", "Egg", "Hat"),
        "eggShell": ref("Gui", "Egg", "Shell"),
        "fetus": ref("Gui", "Egg", "Fetus"),
        "fetusCircle": ref("Gui", "Egg", "FetusCircle", component="MeshRenderer"),
        "eggInsigeVeins": ref("Gui", "Egg", "Veins", component="MeshRenderer"),
        "eggInsigeVeinsTransform": ref("Gui", "Veinsnode"),
        "currentDayProgressBar": ref("Gui", "Timerbar", "Daybar", component="MeshRenderer"),
        "thermometerProgressBar": ref("Gui", "Bottom", "Thermometer", "Tube", "Bar"),
        "thermometerHotTexture": "hl_thermo_hot",
        "thermometerColdTexture": "hl_thermo_cold",
        "colorChangingObjects": [ref("Gui", "Egg", "Shell", component="MeshRenderer"),
                                 ref("Gui", "Egg", "Nest", component="MeshRenderer")],
        "sunray": [ref("Gui", "Sunrays", "Ray%d" % i, "Beam", component="MeshRenderer") for i in range(SUNRAYS)],
        "sunrayOpacity": [ref("Gui", "Sunrays", "Opacity%d" % i) for i in range(SUNRAYS)],
        "backgroundIdleAnimated": [ref("Gui", "Glow"), ref("Gui", "Veinsnode"), ref("Gui", "Sunrays")],
        "thermometerAnimated": [ref("Gui", "Bottom", "Thermometer")],
        "eggCollider": ref("Gui", "Egg", "Shell", component="MeshRenderer"),
        "coinsCollider": ref("Gui", "Dragonplace", "Pilearea", component="BoxCollider"),
        "coinPileTemplate": "@HL_CoinPile",
        "coinTemplate": "@HL_Coin",
        "gainCoinFXTemplate": ref("Coincanvas", "GainCoinFX"),
        "takeGoldParticles": [ref("Gui", "Dragonplace", "TakeGold%d" % i, component="ParticleSystem") for i in range(3)],
        "idleGoldParticles": [ref("Gui", "Dragonplace", "IdleGold%d" % i, component="ParticleSystem") for i in range(3)],
        "introSoundSource": ref("Sounds", "Intro", component="AudioSource"),
        "musicSoundSource": ref("Sounds", "Music", component="AudioSource"),
        "heartbeatSoundSource": ref("Sounds", "Heartbeat", component="AudioSource"),
        "dragonIdleSoundSource": ref("Sounds", "DragonIdle", component="AudioSource"),
        "dragonTakeGoldSoundSource": ref("Sounds", "DragonTakeGold", component="AudioSource"),
        "takeGoldAudioSource": ref("Sounds", "TakeGold", component="AudioSource"),
        "currentDayLabel": ref("Gui", "Timerbar", "Daylabel", component="LabelViewSkinned"),
        "thermometerLabel": ref("Gui", "Bottom", "Thermolabel", component="LabelViewSkinned"),
        "tutorial1Label": ref("Tutorials", "Rubhint", "Hintlabel", component="LabelViewSkinned"),
        "birthdayPopupDidYouKnowLabel": ref("Popups", "Birthdaypopup", "Panel", "Didyouknow", component="LabelViewSkinned"),
        "birthdayPopupTriviaLabel": ref("Popups", "Birthdaypopup", "Panel", "Trivia", component="LabelViewSkinned"),
        "tutorial1": [ref("Tutorials", "Rubhint")],
        "birthdayPopupCloseButton": popup_refs["birthday_close"],
        "currentDayPopupDigits": popup_refs["days_left"],
        "birthdayPopupDayDigits": popup_refs["day"],
        "birthdayPopupCoinDigitsSingle": popup_refs["single"],
        "birthdayPopupCoinDigitsDouble": popup_refs["double"],
        "birthdayPopupTrivia": TRIVIA,
    }
    return obj(ROOT, ORIGIN, components={"HatchlingView": view}, children=[
        obj("Camera", [0, 0, -30], None, None, {"Camera": {
            "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 60,
            "clearFlags": "SolidColor", "backgroundColor": NIGHT, "cullingMask": 1 << LAYER}}),
        gui(), popup_root, tutorials(), sounds(), coin_canvas()])


def templates():
    # The pile: the first child is the heap itself, then one coin slot per 10 coins, laid in
    # rows that widen towards the bottom.
    slots = [quad("Heap", "hl_pile", 0, 0, 0.3, 12, 5)]
    k = 1
    row = 0
    while k < PILE_SLOTS:
        n = 6 + row
        y = 1.6 - row * 0.55
        for i in range(n):
            if k >= PILE_SLOTS:
                break
            x = (i - (n - 1) / 2) * (10.5 / (n + 1)) + (0.25 if row % 2 else 0)
            slots.append(obj("Slot%d" % k, [round(x, 3), round(y, 3), 0.1 - 0.001 * k]))
            k += 1
        row += 1
    pile = obj("HL_CoinPile", [0, -2.3, -0.15], None, None, {}, slots)
    coin = quad("HL_Coin", "hl_coin", 0, 0, 0, 1.1, 1.1)
    return [pile, coin]


def checks():
    return {
        "scene": "Main",
        "paths": [ROOT, path("Camera"), path("Gui"), path("Popups"), path("Tutorials"), path("Popups", "Daypopup"),
                  path("Popups", "Birthdaypopup"), path("Gui", DRAGON_PATH), path("Gui", "Egg"), path("Coincanvas", "GainCoinFX"),
                  "HL_CoinPile", "HL_Coin", "MainController"],
        "tags": ["MainController"],
        "states": {
            path("Gui") + ":Animation": ["intro", "dragon_idle", "background_idle", "thermometerIdle1", "thermometerIdle2",
                                         "thermometerGrow", "eggrub"],
            path("Popups") + ":Animation": ["Birthday"],
            path("Gui", DRAGON_PATH) + ":Animation": ["GoldPickup", "idle"],
            path("Popups", "Birthdaypopup") + ":Animator": ["Idle", "Outro"],
            path("Coincanvas", "GainCoinFX") + ":Animator": ["Show"],
        },
        "assets": {"Texture": ["hl_thermo_hot", "hl_thermo_cold"], "GUISkin": ["hl_light", "hl_hint", "hl_dark", "hl_dark_title"]},
    }


def skin(color, size, align="MiddleCenter", wrap=False):
    return {"label": {"font": "DejaVuSans-Bold", "fontSize": size, "fontStyle": "Bold", "textColor": color,
                      "alignment": align, "wordWrap": wrap}}


SKINS = {"hl_light": skin("#ffffff", 20), "hl_hint": skin("#ffffff", 12), "hl_dark": skin(INK, 16, wrap=True), "hl_dark_title": skin("#8a3b0f", 20)}


def main():
    textures()
    materials()
    out = scenegen.AssetWriter()
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, s in SOUNDS.items():
        out.json("sounds/%s.json" % name, s)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    for name, a in animators().items():
        out.json("animators/%s.json" % name, a)
    for name, s in SKINS.items():
        out.json("skins/%s.json" % name, s)
    out.json("checks/hatchling.json", checks())
    scene = {"format": 1, "objects": [view_root()], "templates": templates()}
    out.json_lines("scenes/main/hatchling.json", scene, header="""
Hatchling: the egg screen (egg, thermometer, day bar, sun rays), the dragon's place with its
pile area and gold particles, the birthday and day popups, the rubbing hint, the six sounds,
the coin pop-up canvas, and the gold pile and coin templates.
Written by games/hatchling/scene/make_hatchling_scene.py: change the measures there, not here.""")


if __name__ == "__main__":
    main()
