#!/usr/bin/env python3
"""Writes the shared overlays' scene file (assets/scenes/main/shared_gui.json) and their assets:
materials, texture recipes, clips, animator graphs, the badge skin, the countdown sound and the
scene checks. Run it from anywhere: python3 shell/views/scene/make_overlays.py

Sections ("# ---... name"): materials, textures, scene helpers, clips, animators, the overlays
(intro countdown, winner cups, the end screens' shared buttons, two-player and one-player end
screens, score bar and coin counter), then the writes and the scene checks."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, clip, curve, on, ref, trigger  # noqa: E402

OUT = scenegen.AssetWriter()
L = scenegen.layer("Overlay")  # 21; the overlay camera draws only this one
MASK = 1 << L
write = OUT.json

# ---------------------------------------------------------------------------- materials

MATERIALS = {}


def mat(name, **kw):
    d = {"shader": kw.pop("shader", "Transparent/Unlit")}
    d.update(kw)
    MATERIALS[name] = d
    return "overlay_" + name


M_WHITE = mat("white", color="#ffffff")
M_STRIP = mat("strip", color=[0.06, 0.07, 0.12, 0.97])
M_SHADE = mat("shade", color=[0.0, 0.0, 0.0, 0.35])
M_DIGITS = mat("digits", mainTexture="Digits", mainTextureScale=[0.1, 1], color="#ffffff")
M_DIGITS_GOLD = mat("digits_gold", mainTexture="Digits", mainTextureScale=[0.1, 1], color="#ffd54a")
# The two-player scores sit on whatever colour each game gives its sides, white ones included:
# each digit is white on a dark tile of its own, so it reads on any side.
M_DIGIT_TILES = mat("digit_tiles", mainTexture="overlay_digit_tiles", mainTextureScale=[0.1, 1], color="#ffffff")
# The round-wins caption's dark backing, for the same reason.
M_CAPTION_PILL = mat("caption_pill", mainTexture="overlay_pill", color="#ffffff")
M_BUTTON = mat("button", mainTexture="overlay_button", color="#ffffff")
M_BUTTON_SHADOW = mat("button_shadow", mainTexture="overlay_button", color=[0, 0, 0, 0.4])
# A light disc behind each two-player button: a game's dark button colour stands out on it,
# and its light rim stands out on the dark strip.
M_BUTTON_PLATE = mat("button_plate", mainTexture="overlay_button_plate", color="#eef0f6")
M_ICON_REPLAY = mat("icon_replay", mainTexture="overlay_icon_replay", color="#ffffff")
M_ICON_MENU = mat("icon_menu", mainTexture="overlay_icon_menu", color="#ffffff")
M_ICON_SHOP = mat("icon_shop", mainTexture="overlay_icon_shop", color="#ffffff")
# The one-player screen keeps its own colours (the two-player one takes the game's).
M_BUTTON_GOLD = mat("button_gold", mainTexture="overlay_button", color="#ffc83d")
M_ICON_REPLAY_DARK = mat("icon_replay_dark", mainTexture="overlay_icon_replay", color="#2a2238")
M_ICON_MENU_DARK = mat("icon_menu_dark", mainTexture="overlay_icon_menu", color="#2a2238")
M_ICON_SHOP_DARK = mat("icon_shop_dark", mainTexture="overlay_icon_shop", color="#2a2238")
M_NEXT_GAME = mat("next_game", mainTexture="overlay_next_unknown", color="#ffffff")
M_BADGE = mat("badge", mainTexture="overlay_badge", color="#ffffff")
M_CUP = mat("cup_gold", mainTexture="overlay_cup", color="#ffffff")
M_COIN = mat("coin", mainTexture="overlay_coin", color="#ffffff")
M_PLATE = mat("plate", mainTexture="overlay_plate", color="#ffffff")
M_RAYS = mat("rays", mainTexture="overlay_rays", color=[1, 0.95, 0.7, 0.55])
M_DISC = mat("countdown_disc", mainTexture="overlay_countdown_disc", color="#ffffff")
M_CARD = mat("card", mainTexture="overlay_card", color="#ffffff")
M_GIFT = mat("gift", mainTexture="overlay_gift", color="#ffffff")
M_PROGRESS_BACK = mat("progress_back", color=[0.02, 0.03, 0.07, 0.85])
M_PROGRESS_FILL = mat("progress_fill", color="#4fd08a")
M_CONFETTI = mat("confetti", shader="Particles", mainTexture="SoftDot", color="#ffffff")
M_SPARKLE = mat("sparkle", shader="Additive", mainTexture="SoftDot", color="#ffe08a")

# ---------------------------------------------------------------------------- textures

TEXTURES = {}


def tex(name, size, shapes, wrap="clamp"):
    TEXTURES["overlay_" + name] = scenegen.texture(size, shapes, wrap)


def circle(c, r, color):
    return {"type": "circle", "center": c, "radius": r, "color": color}


def ring(c, r, w, color, a=None, b=None):
    d = {"type": "ring", "center": c, "radius": r, "width": w, "color": color}
    if a is not None:
        d["from"], d["to"] = a, b
    return d


def rect(x, y, w, h, color, radius=0):
    d = {"type": "rect", "rect": [x, y, w, h], "color": color}
    if radius:
        d["radius"] = radius
    return d


def poly(points, color):
    return {"type": "polygon", "points": points, "color": color}


def text(t, c, h, color, bold=True, max_width=None, min_height=None):
    d = {"type": "text", "text": t, "center": c, "height": h, "bold": bold, "color": color}
    if max_width is not None:
        d["maxWidth"] = max_width
        d["minHeight"] = min_height
    return d


def line(a, b, w, color):
    return {"type": "line", "from": a, "to": b, "width": w, "color": color}


# A round button face: white (the game's button colour tints it) with a lighter rim and a
# darker lower half so it reads as raised.
tex("button", [128, 128], [
    circle([64, 64], 62, "#d9d9d9"),
    circle([64, 60], 57, "#ffffff"),
    ring([64, 64], 60, 3, [1, 1, 1, 0.9]),
])
# Icons: white on clear, tinted by the game's icon colour.
tex("icon_replay", [128, 128], [
    ring([64, 66], 36, 14, "#ffffff", 200, 500),
    poly([[26, 40], [56, 40], [30, 70]], "#ffffff"),
])
tex("icon_menu", [128, 128], [
    poly([[64, 18], [114, 62], [100, 62], [64, 32], [28, 62], [14, 62]], "#ffffff"),
    rect(30, 58, 68, 52, "#ffffff", 4),
    rect(34, 18, 14, 26, "#ffffff"),
])
tex("icon_shop", [128, 128], [
    ring([64, 44], 22, 9, "#ffffff", 180, 360),
    rect(22, 44, 84, 66, "#ffffff", 10),
])
tex("button_plate", [128, 128], [circle([64, 64], 63, "#ffffff")])
tex("badge", [64, 64], [circle([32, 32], 31, "#ffffff"), circle([32, 32], 27, "#e53935")])
# Ten cells, 0 to 9: a white digit on a dark rounded tile (the digit boards take one cell each).
tex("digit_tiles", [1280, 168], [shape for i in range(10) for shape in (
    rect(128 * i + 6, 6, 116, 156, [0.086, 0.1, 0.16, 0.94], 20),
    text(str(i), [128 * i + 64, 84], 100, "#ffffff"))])
# The default gold cup of the end screens and the winner cups.
GOLD, GOLD_DARK, GOLD_LIGHT = "#ffc83d", "#c98a00", "#fff1a8"
tex("cup", [128, 128], [
    ring([30, 44], 16, 8, GOLD_DARK, 90, 270),
    ring([98, 44], 16, 8, GOLD_DARK, -90, 90),
    poly([[24, 18], [104, 18], [100, 58], [84, 80], [44, 80], [28, 58]], GOLD),
    poly([[30, 22], [50, 22], [48, 62], [40, 70], [32, 56]], GOLD_LIGHT),
    rect(56, 78, 16, 18, GOLD_DARK),
    rect(36, 94, 56, 12, GOLD, 4),
    rect(28, 104, 72, 14, GOLD_DARK, 4),
    rect(20, 14, 88, 8, GOLD_DARK, 4),
])
tex("coin", [128, 128], [
    circle([64, 64], 60, GOLD_DARK),
    circle([64, 62], 54, GOLD),
    ring([64, 62], 42, 5, GOLD_DARK),
    text("G", [64, 62], 40, GOLD_DARK),
])
tex("plate", [128, 128], [circle([64, 64], 63, [1, 1, 1, 0.55]), circle([64, 64], 54, "#ffffff")])
rays = []
for i in range(12):
    a0 = i * 30
    rays.append(ring([64, 64], 40, 48, [1, 1, 1, 0.9], a0, a0 + 12))
tex("rays", [128, 128], rays)
# The countdown's disc takes the game's colour on its rim; the white digits sit on its dark
# middle, which stays dark whatever the colour (a light cream included).
tex("countdown_disc", [128, 128], [
    circle([64, 64], 63, [0, 0, 0, 0.45]),
    circle([64, 64], 58, "#ffffff"),
    circle([64, 64], 49, "#1a1e2c"),
    ring([64, 64], 50, 3, [1, 1, 1, 0.7]),
])
tex("card", [256, 230], [
    rect(0, 0, 256, 230, [0.95, 0.76, 0.25, 1], 30),
    rect(5, 5, 246, 220, [0.09, 0.11, 0.22, 0.97], 26),
    rect(5, 5, 246, 36, [0.16, 0.19, 0.36, 1], 26),
    rect(5, 26, 246, 15, [0.16, 0.19, 0.36, 1]),
])
tex("gift", [128, 128], [
    rect(18, 50, 92, 70, "#e53935", 6),
    rect(12, 36, 104, 22, "#ff5a52", 6),
    rect(56, 36, 16, 84, GOLD),
    circle([48, 28], 16, GOLD),
    circle([80, 28], 16, GOLD),
    circle([48, 28], 7, "#e53935"),
    circle([80, 28], 7, "#e53935"),
])
# Next-game pictures: the game's colour with its name.
GAMES = [
    # state, GameName, two-line label, colour
    ("Goalbrawl", "Goalbrawl", ("GOAL", "BRAWL"), "#33a64d"),
    ("Balloonsiege", "Balloonsiege", ("BALLOON", "SIEGE"), "#59a6f2"),
    ("Cauldronpair", "Potiondrag", ("CAULDRON", "PAIR"), "#8c4dbf"),
    ("Bubbleburst", "Bubbleburst", ("BUBBLE", "BURST"), "#f273b3"),
    ("Carpetkart", "Carpetkart", ("CARPET", "KART"), "#f28c33"),
    ("Sumduel", "Sumduel", ("SUM", "DUEL"), "#269aa6"),
    ("Hatchling", "Hatchling", ("HATCH", "LING"), "#e0b030"),
    ("Lanedash", "Lanedash", ("LANE", "DASH"), "#66738c"),
    ("Tilehop", "Tilehop", ("TILE", "HOP"), "#80c040"),
    ("Paperraid", "Paperraid", ("PAPER", "RAID"), "#c8a060"),
    ("Quicksum", "Quicksum", ("QUICK", "SUM"), "#d94040"),
    ("Droidcolony", "Droidcolony", ("DROID", "COLONY"), "#40b0c8"),
    ("Webcrawl", "Webcrawl", ("WEB", "CRAWL"), "#6a4d99"),
    ("Duoblaster", "Duoblaster", ("DUO", "BLASTER"), "#3348a6"),
    ("Gemfall", "Gemfall", ("GEM", "FALL"), "#bf338c"),
    ("Hopchords", "Hopchords", ("HOP", "CHORDS"), "#40bfa8"),
    ("Spearkeep", "Spearkeep", ("SPEAR", "KEEP"), "#99663f"),
    ("Tombpath", "Tombpath", ("TOMB", "PATH"), "#c8a050"),
    ("Henrun", "Henrun", ("HEN", "RUN"), "#d9a640"),
    ("Gearduel", "Gearduel", ("GEAR", "DUEL"), "#44608f"),
]
for state, name, (l1, l2), color in GAMES:
    # The name on one line across the disc, smaller where it must be; only a name too long even
    # then goes on two lines, broken between its words.
    tex("next_" + state.lower(), [128, 128], [
        circle([64, 64], 63, "#ffffff"),
        circle([64, 64], 60, color),
        text(l1 + " " + l2, [64, 64], 19, "#ffffff", max_width=114, min_height=14),
    ])
tex("next_unknown", [128, 128], [circle([64, 64], 63, "#ffffff"), circle([64, 64], 58, "#555566"),
                                 text("?", [64, 64], 44, "#ffffff")])
tex("pill", [128, 48], [rect(0, 0, 128, 48, [0.05, 0.06, 0.12, 0.88], 24),
                        rect(2, 2, 124, 44, [0.1, 0.12, 0.22, 0.9], 22)])

# ---------------------------------------------------------------------------- scene helpers


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=L, tag=None):
    # On the overlay layer unless told otherwise (canvas objects take none).
    return scenegen.obj(name, pos, rot, scale, comps, children, active=active, tag=tag, layer=layer)


def quad(name, material, pos, scale, **kw):
    return obj(name, pos, scale=scale, comps=scenegen.mesh_components("Quad", material), **kw)


def label(name, t, pos, size, color="#ffffff", bold=True, anchor="MiddleCenter", rot=None, children=None, active=None,
          max_width=None, min_size=None):
    comp = {"text": t, "characterSize": size, "bold": bold, "color": color, "anchor": anchor, "fontSize": 96}
    if max_width is not None:
        comp["maxWidth"] = max_width
        comp["minCharacterSize"] = min_size
    return obj(name, pos, rot=rot, active=active, children=children, comps={"TextMesh": comp})


def shadowed(name, t, pos, size, color="#ffffff", off=None, max_width=None, min_size=None, **kw):
    """A text with a soft dark copy behind it, so it reads over any background."""
    o = off if off is not None else size * 0.06
    fit = {"max_width": max_width, "min_size": min_size}
    return obj(name, pos, children=[
        label("Shadow", t, [o, -o, 0.01], size, color=[0, 0, 0, 0.55], **fit),
        label("Text", t, [0, 0, 0], size, color=color, **fit),
    ], **kw)


def sound(name, clip, loop=False, volume=1.0):
    comp = {"outputGroup": "Sound", "clip": clip, "playOnAwake": False, "volume": volume}
    if loop:
        comp["loop"] = True
    return obj(name, comps={"AudioSource": comp})


def particles(name, pos, color_a, color_b, material=M_CONFETTI, count=40, speed=(1.2, 2.6), size=(0.05, 0.12),
              life=(0.9, 1.6), gravity=0.25, shape="Sphere", radius=0.15, rot=None):
    return obj(name, pos, rot=rot, comps={"ParticleSystem": {
        "duration": 1.0, "looping": False, "playOnAwake": False,
        "startLifetime": {"min": life[0], "max": life[1], "random": True},
        "startSpeed": {"min": speed[0], "max": speed[1], "random": True},
        "startSize": {"min": size[0], "max": size[1], "random": True},
        "startColor": {"min": color_a, "max": color_b, "random": True},
        "gravityModifier": gravity, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
        "shape": shape, "radius": radius, "maxParticles": 200,
        "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0],
        "materials": [material]}})


# ---------------------------------------------------------------------------- clips

CLIPS = {}


def scale_curves(path, keys, interp="smooth"):
    return scenegen.axis_curves(path, "localScale", keys, interp)


def active_curve(path, keys):
    return curve(path, "GameObject", "m_IsActive", keys, "constant")


# The countdown: each number pops in and shrinks away over 0.8 s, then "GO!" holds; both sides.
def countdown_clip():
    curves = []
    steps = [("Three", 0.0), ("Two", 0.8), ("One", 1.6), ("Go", 2.4)]
    for side in ("Bottom", "Top"):
        for name, t0 in steps:
            p = side + "/" + name
            end = t0 + 0.8
            curves.append(active_curve(p, [(0, 0), (t0, 1), (end, 0)] if t0 > 0 else [(0, 1), (end, 0)]))
            curves += scale_curves(p, [(t0, 0.2), (t0 + 0.18, 1.25), (t0 + 0.32, 1.0), (end - 0.05, 0.85), (end, 0.6)])
        curves += scale_curves(side + "/Disc", [(0, 0.0), (0.2, 1.1), (0.32, 1.0), (3.0, 1.0), (3.2, 0.0)])
    return clip(3.2, curves)


CLIPS["overlay_countdown"] = countdown_clip()


def cup_clip():
    curves = scale_curves("Cup", [(0, 0), (0.35, 1.2), (0.5, 1.0), (2.2, 1.0)])
    curves += [curve("Cup", "Transform", "localEulerAngles.z", [(0, -25), (0.35, 8), (0.55, 0), (2.2, 0)], "smooth")]
    curves += scale_curves("Plate", [(0, 0), (0.25, 1.1), (0.4, 1.0)])
    curves += scale_curves("Rays", [(0, 0), (0.4, 1.0), (2.2, 1.15)])
    curves += [curve("Rays", "Transform", "localEulerAngles.z", [(0, 0), (2.2, 60)], "linear")]
    curves += scale_curves("Title", [(0, 0), (0.35, 0), (0.55, 1.15), (0.7, 1.0)])
    return clip(2.2, curves)


CLIPS["overlay_cup"] = cup_clip()

# ---------------------------------------------------------------------------- animators


def state(name, length, curves, loop=False, behaviours=None, wrap=None):
    # The overlays' states carry their clips inline.
    return scenegen.state(name, clip(length, curves, wrap or ("loop" if loop else "once")), loop, behaviours)


def pos_curves(path, axis, keys, interp="smooth"):
    return [curve(path, "Transform", "localPosition." + axis, keys, interp)]


def two_player_end_graph():
    P = "Panel"
    return {"parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
                           {"name": "Outro", "type": "trigger"}],
            "layers": [animator_layer([
                state("Hidden", 0.05, scale_curves(P, [(0, 0)], "constant")),
                state("Intro", 0.05, scale_curves(P, [(0, 0)], "constant")),
                # Held at 0 for the first frames: the digits change to the held-back score in the
                # first update that sees "intro", after this state's first pose.
                state("intro", 0.5, scale_curves(P, [(0, 0), (0.04, 0), (0.3, 1.05), (0.5, 1.0)])),
                state("IntroComplete", 0.02, scale_curves(P, [(0, 1)], "constant"), behaviours=["OnEndGameIntroComplete"]),
                state("idle", 2.0, scale_curves(P, [(0, 1)], "constant"), loop=True),
                state("Outro", 0.3, scale_curves(P, [(0, 1), (0.3, 0)]), behaviours=["OnEndGameOutroComplete"]),
            ], [
                on("any", "Intro", [trigger("Intro")]),
                on("Hidden", "idle", [trigger("Idle")]),
                on("idle", "idle", [trigger("Idle")]),
                after("Intro", "intro"),
                after("intro", "IntroComplete"),
                after("IntroComplete", "idle"),
                on("idle", "Outro", [trigger("Outro")]),
                after("Outro", "Hidden"),
            ])]}


def one_player_end_graph():
    P, G, B = "Panel", "Panel/Gift", "Panel/Record/Bonus"
    shown = scale_curves(P, [(0, 1)], "constant")
    return {"parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
                           {"name": "Outro", "type": "trigger"}, {"name": "IsWinner", "type": "bool"}],
            "layers": [animator_layer([
                state("Hidden", 0.05, scale_curves(P, [(0, 0)], "constant")),
                state("Intro", 0.05, scale_curves(P, [(0, 0)], "constant") + scale_curves(G, [(0, 0)], "constant")
                      + scale_curves(B, [(0, 0)], "constant")),
                state("IntroWinner", 0.9, scale_curves(P, [(0, 0.3), (0.3, 1.05), (0.45, 1.0)])
                      + scale_curves(G, [(0, 0), (0.45, 0), (0.7, 1.2), (0.9, 1.0)]) + scale_curves(B, [(0, 0)], "constant")),
                state("IdleGift", 1.2, shown + scale_curves(G, [(0, 1.0), (0.6, 1.1), (1.2, 1.0)])
                      + pos_curves(G, "y", [(0, -12.5), (0.6, -11.6), (1.2, -12.5)]) + scale_curves(B, [(0, 0)], "constant"),
                      loop=True),
                state("PickupGift", 0.6, shown + scale_curves(G, [(0, 1.0), (0.25, 1.5), (0.5, 0)])
                      + scale_curves(B, [(0, 0), (0.35, 0), (0.5, 1.25), (0.6, 1.0)])),
                state("intro", 0.45, scale_curves(P, [(0, 0.3), (0.3, 1.05), (0.45, 1.0)]) + scale_curves(G, [(0, 0)], "constant")),
                state("IntroComplete", 0.02, shown + scale_curves(B, [(0, 1)], "constant"),
                      behaviours=["OnEndGameIntroComplete"]),
                state("idle", 2.0, shown + scale_curves(B, [(0, 1)], "constant") + scale_curves(G, [(0, 0)], "constant"),
                      loop=True),
                state("Outro", 0.3, scale_curves(P, [(0, 1), (0.3, 0)]), behaviours=["OnEndGameOutroComplete"]),
            ], [
                on("any", "Intro", [trigger("Intro")]),
                on("Hidden", "idle", [trigger("Idle")]),
                on("idle", "idle", [trigger("Idle")]),
                after("Intro", "IntroWinner", [{"parameter": "IsWinner", "mode": "if"}]),
                after("Intro", "intro", [{"parameter": "IsWinner", "mode": "ifNot"}]),
                after("IntroWinner", "IdleGift"),
                after("PickupGift", "IntroComplete"),
                after("intro", "IntroComplete"),
                after("IntroComplete", "idle"),
                on("idle", "Outro", [trigger("Outro")]),
                after("Outro", "Hidden"),
            ])]}


def rect_y(path, keys, interp="smooth"):
    return [curve(path, "RectTransform", "anchoredPosition.y", keys, interp)]


def gold_counter_graph():
    return {"layers": [animator_layer([
        state("Hidden", 0.05, rect_y("", [(0, -140)], "constant")),
        state("Intro", 0.35, rect_y("", [(0, -140), (0.35, 20)])),
        state("Idle", 1.0, rect_y("", [(0, 20)], "constant"), loop=True),
        state("Outro", 0.35, rect_y("", [(0, 20), (0.35, -140)])),
    ], [after("Intro", "Idle"), after("Outro", "Hidden")])]}


def gold_fx_graph():
    return {"layers": [animator_layer([
        state("Rest", 0.1, scale_curves("", [(0, 1)], "constant")),
        state("BombRechargePlay", 0.45, scale_curves("", [(0, 1), (0.15, 1.45), (0.45, 1)])),
    ], [after("BombRechargePlay", "Rest")], "Rest")]}


ANIMATORS = {
    "overlay_end_two_player": two_player_end_graph(),
    "overlay_end_one_player": one_player_end_graph(),
    "overlay_gold_counter": gold_counter_graph(),
    "overlay_gold_fx": gold_fx_graph(),
}

# ---------------------------------------------------------------------------- the overlays

S = "SharedGUI"

# --- intro countdown: one copy per side, the top one turned half round for player 2


def countdown_side(name, y, rot):
    kids = [quad("Disc", M_DISC, [0, 0, 0.2], [1.3, 1.3, 1])]
    for n, t in (("Three", "3"), ("Two", "2"), ("One", "1"), ("Go", "GO!")):
        kids.append(shadowed(n, t, [0, 0.02, 0], 0.8 if t != "GO!" else 0.5, off=0.035, active=False))
    return obj(name, [0, y, 2], rot=rot, children=kids)


intro = obj("TwoPlayerIntro", [0, 0, 0], comps={"TwoPlayerIntroGUI": {
    "model": ref(S + "/TwoPlayerIntro/Model"),
    "countdownSoundSource": ref(S + "/TwoPlayerIntro/Sound", "AudioSource"),
    "particles": [ref(S + "/TwoPlayerIntro/Model/Bottom/Sparks", "ParticleSystem"),
                  ref(S + "/TwoPlayerIntro/Model/Top/Sparks", "ParticleSystem")]}},
    children=[
        obj("Model", active=False, comps={"Animation": {"clip": "overlay_countdown", "playAutomatically": False}},
            children=[
                dict(countdown_side("Bottom", -0.95, None), children=countdown_side("Bottom", -0.95, None)["children"] + [
                    particles("Sparks", [0, 0, 0.1], [1, 1, 1, 1], [1, 0.9, 0.5, 1], M_SPARKLE, count=24, gravity=0)]),
                dict(countdown_side("Top", 0.95, [0, 0, 180]), children=countdown_side("Top", 0.95, [0, 0, 180])["children"] + [
                    particles("Sparks", [0, 0, 0.1], [1, 1, 1, 1], [1, 0.9, 0.5, 1], M_SPARKLE, count=24, gravity=0)]),
            ]),
        sound("Sound", "overlay_countdown"),
    ])

# --- winner cups


# The winner cups show the duels' end-screen cup (Goalbrawl's endGameCupMaterial, which the
# duels hand the two-player end screen); without it, the overlays' own gold cup.
CUP_OF_THE_DUELS = "gb_cup" if os.path.exists(OUT.path("materials/gb_cup.json")) else M_CUP


def cup_side(name, y, rot):
    return obj(name, [0, y, 1.5], rot=rot, active=False,
               comps={"Animation": {"clip": "overlay_cup", "playAutomatically": False}},
               children=[
                   quad("Rays", M_RAYS, [0, 0.08, 0.3], [2.0, 2.0, 1]),
                   quad("Plate", M_PLATE, [0, 0.08, 0.2], [1.35, 1.35, 1]),
                   quad("Cup", CUP_OF_THE_DUELS, [0, 0.12, 0.1], [0.95, 0.95, 1]),
                   obj("Title", [0, -0.66, 0], children=[
                       label("Shadow", "WINNER!", [0.025, -0.025, 0.01], 0.34, color=[0, 0, 0, 0.6]),
                       label("Text", "WINNER!", [0, 0, 0], 0.34, color="#ffe14d")]),
                   particles("Confetti", [0, 0.1, 0], [1, 0.3, 0.3, 1], [0.3, 0.8, 1, 1], count=60),
               ])


winner = obj("TwoPlayerWinner", [0, 0, 0], comps={"TwoPlayerWinnerGUI": {
    "winnerSound": ref(S + "/TwoPlayerWinner/Sound", "AudioSource"),
    "top": {"go": ref(S + "/TwoPlayerWinner/TopCup"),
            "particles": [ref(S + "/TwoPlayerWinner/TopCup/Confetti", "ParticleSystem")],
            "colored": ref(S + "/TwoPlayerWinner/TopCup/Plate", "MeshRenderer")},
    "bottom": {"go": ref(S + "/TwoPlayerWinner/BottomCup"),
               "particles": [ref(S + "/TwoPlayerWinner/BottomCup/Confetti", "ParticleSystem")],
               "colored": ref(S + "/TwoPlayerWinner/BottomCup/Plate", "MeshRenderer")}}},
    children=[cup_side("TopCup", 0.88, [0, 0, 180]), cup_side("BottomCup", -0.88, None), sound("Sound", "win_fanfare")])


# --- buttons shared by both end screens


def badge(name, pos, size, path):
    """A red badge; the number is drawn by the GUI pass between its two anchor nodes."""
    h = size / 2
    return obj(name, pos, active=False, children=[
        quad("Dot", M_BADGE, [0, 0, 0], [size, size, 1]),
        obj("TopLeft", [-h, h, 0]),
        obj("BottomRight", [h, -h, 0]),
    ], comps={"LabelViewSkinned": {"topLeftNode": ref(path + "/TopLeft", "Transform"),
                                   "bottomRightNode": ref(path + "/BottomRight", "Transform"),
                                   "skin": "overlay_badge", "sizeMultiplier": 1}})


def fix_refs(o, base):
    if isinstance(o, dict):
        return {k: fix_refs(v, base) for k, v in o.items()}
    if isinstance(o, list):
        return [fix_refs(v, base) for v in o]
    if isinstance(o, str):
        return o.replace("{base}", base)
    return o


def button_row(base, y, size, spacing, label_size, label_gap, z=-0.2, face_mat=M_BUTTON,
               icons=(M_ICON_REPLAY, M_ICON_MENU, M_ICON_SHOP), plate=False):
    """Replay, menu, shop, next game; returns the row object (base is the row's path). The code
    centres the buttons it shows; each caption keeps to its button's width of the row."""
    xs = [-1.5 * spacing, -0.5 * spacing, 0.5 * spacing, 1.5 * spacing]
    icon = size * 0.58
    lab = lambda t: shadowed("Label", t, [0, -size / 2 - label_gap, 0], label_size, off=label_size * 0.07,
                             max_width=spacing * 0.92, min_size=label_size * 0.75)
    shadow = lambda: quad("Shadow", M_BUTTON_SHADOW, [size * 0.04, -size * 0.06, 0.05], [size, size, 1])
    plate_size = size * 1.16
    backing = lambda: [quad("Plate", M_BUTTON_PLATE, [0, 0, 0.03], [plate_size, plate_size, 1])] if plate else []

    def face(name, x, icon_mat, caption, extra=None):
        kids = [shadow()] + backing() + [quad("Icon", icon_mat, [0, 0, -0.05], [icon, icon, 1]), lab(caption)] + (extra or [])
        return obj(name, [x, y, z], scale=None, children=[
            dict(quad("Button", face_mat, [0, 0, 0], [size, size, 1]))] + kids)

    replay = face("Replay", xs[0], icons[0], "REPLAY")
    menu = face("Menu", xs[1], icons[1], "MENU")
    # The shop button's own renderer is its tap area (shopRoot).
    unit_plate = [quad("Plate", M_BUTTON_PLATE, [0, 0, 0.03], [1.16, 1.16, 1])] if plate else []
    shop = obj("Shop", [xs[2], y, z], scale=[size, size, 1],
               comps=scenegen.mesh_components("Quad", face_mat),
               children=[quad("Shadow", M_BUTTON_SHADOW, [0.04, -0.06, 0.05], [1, 1, 1])] + unit_plate + [
                         quad("Icon", icons[2], [0, 0, -0.05], [0.58, 0.58, 1]),
                         obj("Caption", [0, 0, 0], scale=[1 / size, 1 / size, 1],
                             children=[lab("SHOP")]),
                         badge("Badge", [0.36, 0.36, -0.1], 0.42, base + "/Shop/Badge")])
    # The next-game button's own renderer is its tap area too, so hiding it hides the whole button.
    nxt = obj("Next", [xs[3], y, z], scale=[size, size, 1],
              comps=scenegen.mesh_components("Quad", face_mat),
              children=[quad("Shadow", M_BUTTON_SHADOW, [0.04, -0.06, 0.05], [1, 1, 1])] + unit_plate + [
                        quad("Picture", M_NEXT_GAME, [0, 0, -0.05], [0.94, 0.94, 1]),
                        obj("Caption", [0, 0, 0], scale=[1 / size, 1 / size, 1], children=[lab("NEXT")]),
                        badge("Badge", [0.36, 0.36, -0.1], 0.42, base + "/Next/Badge")])
    row = obj("Buttons", [0, 0, 0], children=[replay, menu, shop, nxt])
    return fix_refs(row, base)


def end_fields(base, row, shop_icon=M_ICON_SHOP):
    b = base + "/" + row
    return {
        "endGame": ref(base),
        "replayButton": ref(b + "/Replay/Button", "MeshRenderer"),
        "menuButton": ref(b + "/Menu/Button", "MeshRenderer"),
        "nextGameButton": ref(b + "/Next", "MeshRenderer"),
        "iconNextGame": ref(b + "/Next/Picture", "MeshRenderer"),
        "iconShop": ref(b + "/Shop/Icon", "MeshRenderer"),
        "shopRoot": ref(b + "/Shop"),
        "shopItemsAvailable": ref(b + "/Shop/Badge"),
        "nextGameNotificationRoot": ref(b + "/Next/Badge"),
        "nextGameNotificationLabel": ref(b + "/Next/Badge", "LabelViewSkinned"),
        "shopItemsAvailableLabel": ref(b + "/Shop/Badge", "LabelViewSkinned"),
        "defaultShopMaterial": shop_icon,
    }


# --- two-player end screen. Each side's background is a band reaching from its screen edge to
# the middle line; its children (placed by the code) hold the round wins and the cup.
K = 0.45  # the sides' scale: the placement numbers of the code are in these units


FLIP = [0, 180, 0]


def digit(name, material):
    # The code places and scales the digit node; the quad below gives the glyph its shape. The
    # background is turned round (see below), so the quads are turned back to face the camera.
    return obj(name, children=[
        obj("Glyph", [0, 0, 0], rot=FLIP, scale=[0.26, 0.34, 1],
            comps=scenegen.mesh_components("Quad", material))])


def side(name, y, rot, prefix, cup):
    digits = [digit(prefix + "Digit1", M_DIGIT_TILES), digit(prefix + "Digit2", M_DIGIT_TILES)]
    return obj(name, [0, y, 0], rot=rot, children=[
        # The background is turned half round about y so that its children's depths (in front
        # of it) and sides (cup first, then the digits) come out as the code places them; its
        # band is a billboard, so it still faces the camera. Only the code's named children go
        # below it: it is stretched in landscape.
        obj("Background", [0, 0, 1.0], rot=FLIP,
            comps={"QuadRenderer": {"size": [5.6, 6.0], "billboard": True, "materials": [M_WHITE]}},
            children=digits + [obj(cup, children=[
                obj("Cup", [0, 0.02, 0], rot=FLIP, scale=[1.25, 1.25, 1],
                    comps=scenegen.mesh_components("Quad", M_CUP))])]),
        # The caption reads under the score, on one line on a dark pill, on any side colour.
        obj("Caption", [0.35, 0.42, 0.5], children=[
            quad("Pill", M_CAPTION_PILL, [0, 0, 0.05], [2.8, 0.52, 1]),
            label("Text", "ROUNDS WON", [0, 0, 0], 0.3, max_width=2.2, min_size=0.22),
        ]),
        particles("Trophies", [-1.0, 1.32, -0.5], [1, 0.85, 0.3, 1], [1, 1, 1, 1], M_SPARKLE, count=30,
                  speed=(0.4, 1.1), size=(0.05, 0.12), gravity=0.05, life=(0.6, 1.2), radius=0.2),
    ])


E2 = S + "/TwoPlayerEndGame/EndGame"
two_fields = end_fields(E2, "Panel/Middle/Buttons")
two_fields.update({
    # Boards run from the digit next to the cup outwards (the number starts at the first slot).
    "top": {"digits": [ref(E2 + "/Panel/Sides/Top/Background/TopDigit1/Glyph", "MeshRenderer"),
                       ref(E2 + "/Panel/Sides/Top/Background/TopDigit2/Glyph", "MeshRenderer")],
            "trophyParticles": [ref(E2 + "/Panel/Sides/Top/Trophies", "ParticleSystem")],
            "background": ref(E2 + "/Panel/Sides/Top/Background", "QuadRenderer"),
            "cup": ref(E2 + "/Panel/Sides/Top/Background/WhiteCupYellow/Cup", "MeshRenderer")},
    "bottom": {"digits": [ref(E2 + "/Panel/Sides/Bottom/Background/BottomDigit1/Glyph", "MeshRenderer"),
                          ref(E2 + "/Panel/Sides/Bottom/Background/BottomDigit2/Glyph", "MeshRenderer")],
               "trophyParticles": [ref(E2 + "/Panel/Sides/Bottom/Trophies", "ParticleSystem")],
               "background": ref(E2 + "/Panel/Sides/Bottom/Background", "QuadRenderer"),
               "cup": ref(E2 + "/Panel/Sides/Bottom/Background/WhiteCupRed/Cup", "MeshRenderer")},
    "button": [ref(E2 + "/Panel/Middle/Buttons/" + b, "MeshRenderer") for b in
               ("Replay/Button", "Menu/Button", "Shop", "Next")],
    "buttonIcon": [ref(E2 + "/Panel/Middle/Buttons/" + b, "MeshRenderer") for b in
                   ("Replay/Icon", "Menu/Icon", "Shop/Icon")],
    "introSound": ref(S + "/TwoPlayerEndGame/Sound", "AudioSource"),
})

two_player_end = obj("TwoPlayerEndGame", [0, 0, 0], comps={"TwoPlayerEndGameGUI": two_fields}, children=[
    obj("EndGame", [0, 0, 0], active=False, comps={"Animator": {"controller": "overlay_end_two_player"}}, children=[
        obj("Panel", [0, 0, 0], children=[
            obj("Sides", [0, 0, 0], scale=[K, K, K], children=[
                side("Top", 3.0, [0, 0, 180], "Top", "WhiteCupYellow"),
                side("Bottom", -3.0, None, "Bottom", "WhiteCupRed"),
            ]),
            obj("Middle", [0, 0, 0], children=[
                quad("Strip", M_STRIP, [0, 0, 0.4], [8.0, 0.78, 1]),
                button_row(E2 + "/Panel/Middle/Buttons", 0.06, 0.42, 0.5, 0.085, 0.06, plate=True),
            ]),
        ]),
    ]),
    sound("Sound", "whoosh"),
])

# --- one-player end screen, modelled in card units (the code scales the root by 0.025 or 0.035)
E1 = S + "/OnePlayerEndGame/EndGame"
R1 = E1 + "/Panel"


def big_digits(name, count, x0, step, y, w, h, material=M_DIGITS):
    return [obj(name + str(i), [x0 + i * step, y, -0.1], children=[
        quad("Glyph", material, [0, 0, 0], [w, h, 1])]) for i in range(count)]


one_children = [
    quad("Card", M_CARD, [0, 0, 2], [80, 72, 1]),
    obj("Record", [0, 0, 0], children=[
        shadowed("Title", "LEVEL COMPLETE!", [0, 30.4, 0], 5.2, color="#ffd54a"),
        obj("Bonus", [0, -12.5, -0.2], children=[
            quad("Coin", M_COIN, [-8.5, 0, 0], [8.4, 8.4, 1]),
            shadowed("Plus", "+", [-2.2, 0.4, 0], 7.5, color="#ffd54a"),
        ] + big_digits("Bonus9_", 1, 3.4, 6.0, 0, 5.6, 8.0, M_DIGITS_GOLD)
          + big_digits("Bonus99_", 2, 3.4, 6.0, 0, 5.6, 8.0, M_DIGITS_GOLD)),
    ]),
    obj("NotRecord", [0, 0, 0], active=False, children=[
        shadowed("Title", "LEVEL NOT COMPLETE", [0, 30.4, 0], 4.6, color="#ff8a80"),
        shadowed("Hint", "TRY AGAIN!", [0, -12.5, 0], 5.0, color="#ffffff"),
    ]),
    obj("Level", [0, 19, 0], children=[
        shadowed("Caption", "LEVEL", [-6.5, 0.2, 0], 5.0, color="#c9d3ff"),
    ] + big_digits("Digit", 2, 5.5, 5.0, 0, 4.8, 7.0)),
    obj("Percent", [0, 3.0, 0], children=big_digits("Digit", 3, -10.5, 8.0, 0, 7.6, 11.0) + [
        shadowed("Sign", "%", [12.8, 0.0, -0.1], 8.5, color="#ffffff"),
        shadowed("Caption", "OF THE LEVEL'S TARGET", [0, -8.2, -0.1], 2.6, color="#c9d3ff"),
    ]),
    obj("Gift", [0, -12.5, -1.0], scale=[0, 0, 0], active=False, children=[
        quad("Box", M_GIFT, [0, 0, 0], [9.0, 9.0, 1]),
        shadowed("Hint", "TAP!", [13, 0, 0], 4.0, color="#ffffff"),
        particles("Sparkles", [0, 0, -0.5], [1, 0.9, 0.4, 1], [1, 1, 1, 1], M_SPARKLE, count=40,
                  speed=(8, 18), size=(1.0, 2.4), life=(0.6, 1.1), gravity=0, radius=2),
    ]),
]
# The row and its captions stay inside the card's gold frame (the card reaches down to -36).
one_children.append(button_row(R1 + "/Buttons", -23.4, 10.5, 17.5, 2.8, 1.4, face_mat=M_BUTTON_GOLD,
                               icons=(M_ICON_REPLAY_DARK, M_ICON_MENU_DARK, M_ICON_SHOP_DARK)))

one_fields = end_fields(E1, "Panel/Buttons", M_ICON_SHOP_DARK)
one_fields.update({
    "distanceRecord": [ref(R1 + "/Record")],
    "distanceNotRecord": [ref(R1 + "/NotRecord")],
    "percentDigits": [ref(R1 + "/Percent/Digit%d/Glyph" % i, "MeshRenderer") for i in range(3)],
    "levelsDigits": [ref(R1 + "/Level/Digit%d/Glyph" % i, "MeshRenderer") for i in range(2)],
    "coinBonusDigits9": [ref(R1 + "/Record/Bonus/Bonus9_0/Glyph", "MeshRenderer")],
    "coinBonusDigits99": [ref(R1 + "/Record/Bonus/Bonus99_%d/Glyph" % i, "MeshRenderer") for i in range(2)],
    "levels": [ref(R1 + "/Level")],
    "gift": ref(R1 + "/Gift"),
    "giftIdleAudioSource": ref(S + "/OnePlayerEndGame/Sounds/GiftIdle", "AudioSource"),
    "loserRollInAudioSource": ref(S + "/OnePlayerEndGame/Sounds/LoserRollIn", "AudioSource"),
    "takeGiftAudioSource": ref(S + "/OnePlayerEndGame/Sounds/TakeGift", "AudioSource"),
    "winnerRollInAudioSource": ref(S + "/OnePlayerEndGame/Sounds/WinnerRollIn", "AudioSource"),
    "winnerFX": ref(R1 + "/Gift/Sparkles", "ParticleSystem"),
})

one_player_end = obj("OnePlayerEndGame", [0, 0, 0], comps={"OnePlayerEndGameGUI": one_fields}, children=[
    obj("EndGame", [0, 0, 0], scale=[0.025, 0.025, 0.025], active=False,
        comps={"Animator": {"controller": "overlay_end_one_player"}},
        children=[obj("Panel", [0, 0, 0], children=one_children)]),
    obj("Sounds", children=[
        sound("GiftIdle", "chord_note", loop=True, volume=0.4),
        sound("LoserRollIn", "knock"),
        sound("TakeGift", "purchase"),
        sound("WinnerRollIn", "win_fanfare"),
    ]),
])

# --- the canvas overlays: score bar (top) and coin counter (bottom right)


def rt(anchor_min, anchor_max, pivot, pos, size):
    return {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot, "anchoredPosition": pos,
            "sizeDelta": size}


def ui(name, rect_t, comps=None, children=None, active=None):
    c = {"RectTransform": rect_t}
    if comps:
        c.update(comps)
    return obj(name, comps=c, children=children, active=active, layer=None)


C = S + "/Canvas"
canvas = obj("Canvas", layer=None, comps={"Canvas": scenegen.canvas(40)},
             children=[
    obj("ScoreCounter", layer=None, comps={"ScoreCounterGUI": {
        "go": ref(C + "/ScoreCounter/Bar"), "scoreIcon": ref(C + "/ScoreCounter/Bar/Fill", "Image")}}, children=[
        ui("Bar", rt([0.5, 1], [0.5, 1], [0.5, 1], [0, -18], [380, 34]), active=False,
           comps={"Image": {"sprite": "overlay_pill", "color": [1, 1, 1, 1]}}, children=[
            ui("Back", rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, -14]),
               comps={"Image": {"color": [0.02, 0.03, 0.07, 0.9]}}),
            ui("Fill", rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, -14]),
               comps={"Image": {"color": [0.31, 0.82, 0.54, 1], "type": "Filled", "fillMethod": "Horizontal",
                                "fillOrigin": 0, "fillAmount": 0}}),
            ui("Goal", rt([1, 0.5], [1, 0.5], [0.5, 0.5], [-4, 0], [40, 40]),
               comps={"Image": {"sprite": "overlay_cup", "preserveAspect": True}}),
        ]),
    ]),
    obj("GoldCounter", layer=None, comps={"GoldCounterGUI": {
        "go": ref(C + "/GoldCounter/Counter"),
        "coinsIcon": ref(C + "/GoldCounter/Counter/SilverBar", "Image"),
        "coinsLabel": ref(C + "/GoldCounter/Counter/Count", "Text"),
        "gainGoldFX": ref(C + "/GoldCounter/Counter/Coin", "Animator"),
        "gainGoldAudioSource": ref(C + "/GoldCounter/Sounds/GainGold", "AudioSource"),
        "coinCounterSoundSource": ref(C + "/GoldCounter/Sounds/Tick", "AudioSource"),
        "coinCounterSounds": ["coin_tick", "coin_tick"]}}, children=[
        ui("Counter", rt([1, 0], [1, 0], [1, 0], [-8, -140], [170, 72]), active=False,
           comps={"Image": {"sprite": "overlay_pill"}, "Animator": {"controller": "overlay_gold_counter"}}, children=[
            ui("Coin", rt([0, 0.5], [0, 0.5], [0.5, 0.5], [38, 0], [56, 56]),
               comps={"Image": {"sprite": "overlay_coin"}, "Animator": {"controller": "overlay_gold_fx"}}),
            ui("Count", rt([0, 0], [1, 1], [0, 0.5], [74, 9], [-84, -20]),
               comps={"Text": {"text": "0", "fontSize": 36, "fontStyle": "Bold", "alignment": "MiddleLeft",
                               "color": [1, 0.88, 0.35, 1], "wordWrap": False}}),
            ui("SilverBack", rt([0, 0], [0, 0], [0, 0.5], [76, 16], [80, 10]),
               comps={"Image": {"color": [0.02, 0.03, 0.07, 0.95]}}),
            ui("SilverBar", rt([0, 0], [0, 0], [0, 0.5], [76, 16], [80, 10]),
               comps={"Image": {"color": [0.82, 0.86, 0.9, 1], "type": "Filled", "fillMethod": "Horizontal",
                                "fillAmount": 0}}),
        ]),
        obj("Sounds", layer=None, children=[sound("GainGold", "cheer"), sound("Tick", "coin_tick")]),
    ]),
])

shared = obj(S, [0, 5000, 0], layer=L, comps={"SharedGUI": {
    "mainCamera": ref(S + "/Camera", "Camera"),
    "twoPlayerIntro": ref(S + "/TwoPlayerIntro", "TwoPlayerIntroGUI"),
    "twoPlayerWinner": ref(S + "/TwoPlayerWinner", "TwoPlayerWinnerGUI"),
    "twoPlayerEndGame": ref(S + "/TwoPlayerEndGame", "TwoPlayerEndGameGUI"),
    "onePlayerEndGame": ref(S + "/OnePlayerEndGame", "OnePlayerEndGameGUI"),
    "scoreCounter": ref(C + "/ScoreCounter", "ScoreCounterGUI"),
    "goldCounter": ref(C + "/GoldCounter", "GoldCounterGUI"),
    "leaguesInfo": "@LeaguesInfo:LeaguesInfoGUI"}},
    children=[
        obj("Camera", [0, 0, -10], active=False, comps={"Camera": {
            "orthographic": True, "orthographicSize": 1.9, "nearClipPlane": 0.3, "farClipPlane": 40,
            "clearFlags": "DepthOnly", "depth": 50, "cullingMask": MASK}}),
        intro, winner, two_player_end, one_player_end, canvas,
    ])

HEADER = """The shared overlays every game uses, far above the other views (y 5000) on their own layer
(21) and seen through their own orthographic camera, which SharedGUI switches on while a
two-player overlay or the one-player end screen is shown: the two-player intro countdown (one
copy per side, the top one turned for player 2), the winner cups, the two end screens with
their buttons and badges (badge numbers are drawn by the GUI pass), and on a canvas the score
bar (top) and the coin counter (bottom right, clear of the leagues panel at the top).
The one-player end screen is modelled in card units; the code scales it by 0.025 (portrait) or
0.035 (landscape). The two-player sides are in units of 0.45: the code places each side's
digits and cup at fixed numbers of those units."""

write("scenes/main/shared_gui.json", {"format": 1, "objects": [shared]}, HEADER)
for name, d in MATERIALS.items():
    write("materials/overlay_" + name + ".json", d, compact=True)
for name, d in TEXTURES.items():
    write("textures/" + name + ".json", d, compact=True)
for name, d in CLIPS.items():
    write("clips/" + name + ".json", d)
for name, d in ANIMATORS.items():
    write("animators/" + name + ".json", d)
write("skins/overlay_badge.json", {"label": {"font": "DejaVuSans-Bold", "fontSize": 11, "fontStyle": "Bold",
                                             "textColor": "#ffffff", "alignment": "MiddleCenter"}})
write("sounds/overlay_countdown.json", {"normalize": 0.7, "parts": [
    {"type": "tone", "wave": "sine", "note": "A5", "duration": 0.14, "at": t,
     "envelope": {"attack": 0.001, "decay": 0.12, "sustain": 0, "curve": "exp"}} for t in (0.0, 0.8, 1.6)] + [
    {"type": "chord", "wave": "square", "root": "A5", "intervals": [0, 12], "duration": 0.55, "at": 2.4,
     "envelope": {"attack": 0.002, "decay": 0.15, "sustain": 0.5, "release": 0.25},
     "filter": {"type": "lowpass", "freq": 4000}}]})

# --- the lookups the overlay code makes, checked by `twentyfold --check-scenes`
paths = [S, S + "/Camera", S + "/TwoPlayerIntro/Model", S + "/TwoPlayerWinner/TopCup", S + "/TwoPlayerWinner/BottomCup",
         E2, E1, C + "/ScoreCounter/Bar", C + "/GoldCounter/Counter"]
for side_name, prefix, cup in (("Top", "Top", "WhiteCupYellow"), ("Bottom", "Bottom", "WhiteCupRed")):
    for child in (prefix + "Digit1", prefix + "Digit2", cup):
        paths.append(E2 + "/Panel/Sides/" + side_name + "/Background/" + child)
checks = {"scene": "Main", "paths": paths, "tags": ["MainController"],
          "assets": {"Material": [M_ICON_SHOP, M_CUP], "AnimationClip": ["overlay_countdown", "overlay_cup"],
                     "AnimatorController": list(ANIMATORS)},
          "states": {
              E2 + ":Animator": ["Intro", "intro", "idle", "Outro"],
              E1 + ":Animator": ["Intro", "IntroWinner", "IdleGift", "PickupGift", "idle", "Outro"],
              C + "/GoldCounter/Counter:Animator": ["Hidden", "Intro", "Idle", "Outro"],
              C + "/GoldCounter/Counter/Coin:Animator": ["BombRechargePlay"]}}
write("checks/overlays.json", checks)

print("ok", len(MATERIALS), "materials", len(TEXTURES), "textures")
