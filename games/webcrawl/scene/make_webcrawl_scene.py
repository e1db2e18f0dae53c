#!/usr/bin/env python3
"""Writes Webcrawl's scene data: the spider web duel (assets/scenes/main/webcrawl.json), its
materials, texture recipes, spider meshes, clips and sounds (assets/*/wc_*.json, plus the shop's
two sounds shop_purchase and shop_not_enough_coins, which Henrun's shop plays too) and its scene
check (assets/checks/webcrawl.json).

Run it from anywhere: python3 games/webcrawl/scene/make_webcrawl_scene.py
(tools/scenegen/regenerate_all.sh runs every scene script).

World layout: the web hangs in the XY plane of the root "Webcrawl" (at x = 400, away from the
other views) and an orthographic camera looks at it along +z; +y is the top of the portrait
screen. Green (player 1) plays from the bottom, yellow (player 2) from the top. The web is a
radial one: eight spokes (A to H, A pointing up) crossing four rings (1 inner to 4 outer) with
a hub node Z, each strand named by its two node names. The web, its labels and the camera sit
on the layer "Webcrawl"; each spider (and its shop preview) on "Player1" or "Player2", lit only
by its player's light.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402
from scenegen import curve  # noqa: E402

LAYER = scenegen.layer("Webcrawl")    # 22: web, coins, labels, camera
GREEN = scenegen.layer("Player1")     # 30: the bottom spider, lit by its own light
YELLOW = scenegen.layer("Player2")    # 31: the top spider
UI = scenegen.layer("UI")
ORIGIN = [400, 0, 0]
V = "Webcrawl"                        # the root's path

ORTHO = 20.0                          # half the screen's height in world units (24 px a unit)
HALF_W = ORTHO * 540 / 960            # 11.25
BACKGROUND = "#150f24"

# --- the web ------------------------------------------------------------------------------
SPOKES = "ABCDEFGH"                   # A up, then clockwise on screen
RX = [3.4, 5.9, 8.2, 10.1]            # ring radii across ...
RY = [4.4, 8.0, 11.3, 14.2]           # ... and up (room for the players' panels)
# The node each player may start on: the outer nodes nearest their own edge.
START_GREEN = ["E4", "D4", "F4", "E3"]
START_YELLOW = ["A4", "B4", "H4", "A3"]


def node_positions():
    """Node name -> (x, y): the spokes twist a little ring by ring and each node sits a little
    off the ideal crossing, so the web looks spun rather than drawn."""
    rng = random.Random(22)
    pos = {"Z": (0.0, 0.0)}
    for r in range(4):
        twist = (r - 1.5) * 4.0
        for s, letter in enumerate(SPOKES):
            a = math.radians(90 - 45 * s + twist + rng.uniform(-3, 3))
            k = 1 + rng.uniform(-0.02, 0.02)
            pos["%s%d" % (letter, r + 1)] = (round(RX[r] * k * math.cos(a), 3), round(RY[r] * k * math.sin(a), 3))
    return pos


def split(name):
    """The two node names a strand name joins, as the game reads it."""
    n = len(name)
    if n == 2:
        return name[0], name[1]
    if n == 3:
        return (name[:2], name[2]) if name[1] in "12" else (name[0], name[1:])
    if n == 4:
        return name[:2], name[2:]
    return "", ""


def strand_name(a, b):
    """A name that reads back as (a, b) or (b, a)."""
    for first, second in ((a, b), (b, a)):
        if split(first + second) == (first, second):
            return first + second
    raise ValueError("no strand name joins %s and %s" % (a, b))


def web_strands():
    pairs = [("Z", "%s1" % s) for s in SPOKES]
    for r in range(1, 4):
        pairs += [("%s%d" % (s, r), "%s%d" % (s, r + 1)) for s in SPOKES]
    for r in range(1, 5):
        pairs += [("%s%d" % (SPOKES[i], r), "%s%d" % (SPOKES[(i + 1) % 8], r)) for i in range(8)]
    names = [strand_name(a, b) for a, b in pairs]
    assert len(set(frozenset(p) for p in pairs)) == len(pairs), "two strands join the same pair"
    return pairs, names


# --- textures and materials ---------------------------------------------------------------
TEXTURES = {}
MATERIALS = {}


def tex(name, size, shapes, wrap="clamp", background=None, filter=None):
    TEXTURES[name] = scenegen.texture(size, shapes, wrap, filter, background)
    return name


def mat(name, shader, color=None, texture=None, scale=None, offset=None, queue=None, extra=None):
    MATERIALS[name] = scenegen.material(shader, color, texture, scale, offset, queue, extra)
    return name


# Spider variants: name, price (gold), glow and side colour, body, pattern, legs, eye colours.
SPIDERS = [
    ("RUBY", 1, "#ff5a6a", "#c21f3a", "#ff8a5c", "#3a1016", "#fff4e0", "#170606"),
    ("AZURE", 4, "#49a8ff", "#1f5fc2", "#9ad8ff", "#0f2444", "#ffffff", "#061226"),
    ("VIOLET", 6, "#b47bff", "#6c3bc9", "#e3b6ff", "#261145", "#fff6ff", "#12061f"),
    ("CORAL", 8, "#ff8f4d", "#d9572a", "#ffd089", "#40200f", "#fffaf0", "#1f0d05"),
    ("FROST", 10, "#8ff3ff", "#c9e9f2", "#5bb8d6", "#2d4f5c", "#ffffff", "#0a2a3a"),
    ("SPROUT", 0, "#5cf07a", "#2f9e4a", "#c6f76b", "#17331d", "#ffffff", "#0b1a0e"),
    ("ROSE", 12, "#ff7fcf", "#d0459a", "#ffc2e6", "#3d1230", "#fff8fc", "#1e0718"),
    ("HONEY", 0, "#ffd23f", "#e0a21b", "#5a3a12", "#3b2608", "#fffbe8", "#1d1203"),
    ("INK", 15, "#56e0c8", "#1c2733", "#2fd3b5", "#0c1319", "#e9fffb", "#000000"),
    ("EMBER", 20, "#ff6b2d", "#4a1d10", "#ff9d3a", "#1c0905", "#ffe9b0", "#2a0500"),
]
BANDS = 5  # palette bands: body, pattern, legs, eye white, pupil


def band_u(i):
    return (i + 0.5) / BANDS


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(pa, pb))


def rgba(h, a=1.0):
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (1, 3, 5)] + [a]


def textures():
    # Night behind the web: deep violet to blue with a soft moon glow.
    tex("wc_background", [270, 480], [
        {"type": "gradient", "rect": [0, 0, 270, 480], "from": "#0d0a1c", "to": "#1f1740", "vertical": True},
        {"type": "circle", "center": [205, 70], "radius": 95, "color": [0.55, 0.45, 0.9, 0.10]},
        {"type": "circle", "center": [205, 70], "radius": 60, "color": [0.7, 0.62, 1.0, 0.10]},
        {"type": "circle", "center": [205, 70], "radius": 26, "color": [0.95, 0.92, 1.0, 0.55]},
    ] + [{"type": "circle", "center": [x, y], "radius": r, "color": [1, 1, 1, a]} for x, y, r, a in (
        (30, 40, 1.5, 0.7), (80, 120, 1.2, 0.5), (140, 30, 1.0, 0.6), (250, 180, 1.3, 0.5), (20, 260, 1.1, 0.4),
        (120, 210, 0.9, 0.5), (240, 330, 1.2, 0.4), (60, 400, 1.0, 0.4), (180, 440, 1.1, 0.35), (100, 300, 0.8, 0.4))])
    tex("wc_ray", [64, 256], [
        {"type": "gradient", "rect": [0, 0, 64, 256], "from": [1, 0.95, 0.8, 0.9], "to": [1, 0.95, 0.8, 0.0], "vertical": True}])
    # A strand's glow: a soft band with one bright pulse per tile, drifting along the strand.
    tex("wc_strand_glow", [128, 32], [
        {"type": "gradient", "rect": [0, 0, 128, 16], "from": [1, 1, 1, 0], "to": [1, 1, 1, 0.75], "vertical": True},
        {"type": "gradient", "rect": [0, 16, 128, 16], "from": [1, 1, 1, 0.75], "to": [1, 1, 1, 0], "vertical": True},
        {"type": "circle", "center": [64, 16], "radius": 12, "color": [1, 1, 1, 0.9]},
    ], wrap="repeat")
    tex("wc_coin", [128, 128], [
        {"type": "circle", "center": [64, 64], "radius": 63, "color": "#5d6270"},
        {"type": "circle", "center": [64, 64], "radius": 58, "color": "#e9edf3"},
        {"type": "ring", "center": [64, 64], "radius": 49, "width": 4, "color": "#aab2bf"},
        {"type": "circle", "center": [64, 64], "radius": 45, "color": "#f7f9fc"},
        {"type": "ring", "center": [64, 64], "radius": 55, "width": 5, "from": 200, "to": 320, "color": [1, 1, 1, 0.8]},
    ])
    # The halo around a reachable coin, laid on a ring mesh: u runs round the ring (the drift
    # turns the two bright dashes of each tile round it), v from the inner edge out.
    tex("wc_glow_ring", [128, 64], [
        {"type": "gradient", "rect": [0, 0, 128, 32], "from": [1, 1, 1, 0], "to": [1, 1, 1, 0.8], "vertical": True},
        {"type": "gradient", "rect": [0, 32, 128, 32], "from": [1, 1, 1, 0.8], "to": [1, 1, 1, 0], "vertical": True},
        {"type": "rect", "rect": [12, 24, 40, 16], "radius": 8, "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [76, 24, 40, 16], "radius": 8, "color": [1, 1, 1, 1]},
    ], wrap="repeat")
    for i, s in enumerate(SPIDERS):
        body, pattern, legs, eye, pupil = s[3], s[4], s[5], s[6], s[7]
        w = 16
        tex("wc_spider_%d" % i, [w * BANDS, 8], [
            {"type": "rect", "rect": [k * w, 0, w, 8], "color": c} for k, c in enumerate((body, pattern, legs, eye, pupil))
        ], filter="point")
    # The end screen's cup: gold, blended with a strip of the same cup in each spider's colour.
    def cup(x0, gold, shade, shine):
        return [
            {"type": "ring", "center": [x0 + 30, 42], "radius": 15, "width": 7, "from": 90, "to": 270, "color": shade},
            {"type": "ring", "center": [x0 + 98, 42], "radius": 15, "width": 7, "from": 270, "to": 450, "color": shade},
            {"type": "polygon", "points": [[x0 + 30, 20], [x0 + 98, 20], [x0 + 90, 60], [x0 + 38, 60]], "color": gold},
            {"type": "circle", "center": [x0 + 64, 58], "radius": 26, "color": gold},
            {"type": "rect", "rect": [x0 + 26, 14, 76, 10], "radius": 4, "color": shade},
            {"type": "rect", "rect": [x0 + 57, 80, 14, 18], "color": shade},
            {"type": "rect", "rect": [x0 + 42, 96, 44, 10], "radius": 3, "color": gold},
            {"type": "rect", "rect": [x0 + 34, 106, 60, 14], "radius": 4, "color": shade},
            {"type": "circle", "center": [x0 + 50, 40], "radius": 8, "color": shine},
        ]
    tex("wc_cup", [128, 128], cup(0, "#f6c343", "#d8901c", "#fff3b8"))
    strip = []
    for k, s in enumerate(SPIDERS):
        strip += cup(128 * k, s[2], mix(s[2], "#000000", 0.3), mix(s[2], "#ffffff", 0.7))
    tex("wc_cup_strip", [1280, 128], strip)
    tex("wc_quit", [128, 128], [
        {"type": "circle", "center": [64, 64], "radius": 61, "color": [0.06, 0.04, 0.12, 0.9]},
        {"type": "ring", "center": [64, 64], "radius": 55, "width": 6, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [44, 44], "to": [84, 84], "width": 11, "color": [1, 1, 1, 1]},
        {"type": "line", "from": [84, 44], "to": [44, 84], "width": 11, "color": [1, 1, 1, 1]}])
    tex("wc_quit_fill", [128, 128], [{"type": "circle", "center": [64, 64], "radius": 58, "color": [1, 1, 1, 1]}])
    # Canvas pictures.
    tex("wc_pill", [128, 64], [{"type": "rect", "rect": [2, 2, 124, 60], "radius": 28, "color": [1, 1, 1, 1]}])
    # The pill's outline: two half rings joined by two bars.
    tex("wc_pill_ring", [128, 64], [
        {"type": "ring", "center": [32, 32], "radius": 30, "width": 5, "from": 90, "to": 270, "color": [1, 1, 1, 1]},
        {"type": "ring", "center": [96, 32], "radius": 30, "width": 5, "from": 270, "to": 450, "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [32, 2, 64, 5], "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [32, 57, 64, 5], "color": [1, 1, 1, 1]}])
    tex("wc_glow", [128, 64], [
        {"type": "rect", "rect": [0, 0, 128, 64], "radius": 32, "color": [1, 1, 1, 0.25]},
        {"type": "rect", "rect": [6, 6, 116, 52], "radius": 26, "color": [1, 1, 1, 0.45]}])
    star = []
    for k in range(8):
        a = math.radians(-90 + 45 * k)
        r = 30 if k % 2 == 0 else 11
        star.append([round(32 + r * math.cos(a), 2), round(32 + r * math.sin(a), 2)])
    tex("wc_star", [64, 64], [{"type": "polygon", "points": star, "color": [1, 1, 1, 1]}])
    tex("wc_cup_icon", [64, 64], [
        {"type": "ring", "center": [16, 20], "radius": 8, "width": 4, "from": 90, "to": 270, "color": [1, 1, 1, 1]},
        {"type": "ring", "center": [48, 20], "radius": 8, "width": 4, "from": 270, "to": 450, "color": [1, 1, 1, 1]},
        {"type": "polygon", "points": [[16, 10], [48, 10], [44, 30], [20, 30]], "color": [1, 1, 1, 1]},
        {"type": "circle", "center": [32, 30], "radius": 12, "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [29, 40, 6, 10], "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [20, 50, 24, 8], "radius": 3, "color": [1, 1, 1, 1]}])
    tex("wc_lock", [64, 64], [
        {"type": "ring", "center": [32, 26], "radius": 13, "width": 6, "from": 180, "to": 360, "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [19, 24, 6, 8], "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [39, 24, 6, 8], "color": [1, 1, 1, 1]},
        {"type": "rect", "rect": [12, 30, 40, 28], "radius": 6, "color": [1, 1, 1, 1]},
        {"type": "circle", "center": [32, 42], "radius": 5, "color": [0, 0, 0, 1]},
        {"type": "rect", "rect": [30, 42, 4, 9], "color": [0, 0, 0, 1]}])
    tex("wc_stage", [128, 128], [
        {"type": "circle", "center": [64, 64], "radius": 63, "color": [1, 1, 1, 0.25]},
        {"type": "circle", "center": [64, 64], "radius": 52, "color": [1, 1, 1, 0.5]},
        {"type": "ring", "center": [64, 64], "radius": 60, "width": 3, "color": [1, 1, 1, 0.9]}])


def materials():
    mat("wc_background", "Unlit/Texture", [1, 1, 1, 1], "wc_background")
    mat("wc_ray", "Additive", [1, 0.9, 0.7, 0.0], "wc_ray")
    mat("wc_silk", "Transparent/Unlit", [0.9, 0.92, 1.0, 0.78])
    mat("wc_silk_anchor", "Transparent/Unlit", [0.8, 0.82, 0.95, 0.45])
    mat("wc_strand_glow", "Transparent/Unlit", [1, 1, 1, 0], "wc_strand_glow")
    mat("wc_coin_body", "Transparent/Unlit", [1, 1, 1, 1], "wc_coin")
    mat("wc_coin_digits", "Transparent/Unlit", "#20242e", "Digits", scale=[0.1, 1])
    mat("wc_glow_ring", "Transparent/Unlit", [1, 1, 1, 0], "wc_glow_ring")
    mat("wc_spark", "Particles", [1, 1, 1, 1], "SoftDot")
    mat("wc_spider", "Diffuse", [1, 1, 1, 1], "wc_spider_5")
    mat("wc_cup", "Transparent/Blend2", "#ffffff", "wc_cup", extra={
        "textures": {"_MainTex2": {"texture": "wc_cup_strip", "scale": [0.1, 1], "offset": [0, 0]}},
        "floats": {"_BlendValue": 0.65}})
    mat("wc_quit", "Transparent/Unlit", [1, 1, 1, 0.5], "wc_quit")
    mat("wc_quit_fill", "Transparent/Unlit", [0.95, 0.35, 0.3, 0.9], "wc_quit_fill")
    mat("wc_shop_backdrop", "Unlit/Color", "#1a1330")
    mat("wc_stage_green", "Transparent/Unlit", rgba(SPIDERS[5][2], 0.75), "wc_stage")
    mat("wc_stage_yellow", "Transparent/Unlit", rgba(SPIDERS[7][2], 0.75), "wc_stage")
    mat("wc_shop_line", "Transparent/Unlit", [1, 1, 1, 0.35])


# --- spider meshes --------------------------------------------------------------------------
MESHES = {}


class MeshBuilder:
    def __init__(self):
        self.v, self.n, self.uv, self.t = [], [], [], []

    def add(self, p, n, u):
        self.v.append(p)
        self.n.append(n)
        self.uv.append((u, 0.5))
        return len(self.v) - 1

    def tri(self, a, b, c, outward):
        # Front faces wind clockwise seen from outside: the plain cross product of the two
        # edges then points outwards.
        pa, pb, pc = self.v[a], self.v[b], self.v[c]
        e1 = [pb[i] - pa[i] for i in range(3)]
        e2 = [pc[i] - pa[i] for i in range(3)]
        cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        if sum(cr[i] * outward[i] for i in range(3)) < 0:
            b, c = c, b
        self.t += [a, b, c]

    def ellipsoid(self, centre, radii, band, lat=10, lon=16, pattern=None):
        """pattern(point on the unit sphere) -> band, for markings."""
        base = len(self.v)
        for i in range(lat + 1):
            th = math.pi * i / lat
            for j in range(lon + 1):
                ph = 2 * math.pi * j / lon
                s = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
                p = tuple(centre[k] + radii[k] * s[k] for k in range(3))
                nn = [s[k] / radii[k] for k in range(3)]
                ln = math.sqrt(sum(x * x for x in nn)) or 1
                b = pattern(s) if pattern else band
                self.add(p, tuple(x / ln for x in nn), band_u(b))
        for i in range(lat):
            for j in range(lon):
                a = base + i * (lon + 1) + j
                b = a + lon + 1
                mid = [sum(self.v[x][k] for x in (a, b, a + 1, b + 1)) / 4 - centre[k] for k in range(3)]
                if i > 0:
                    self.tri(a, b, a + 1, mid)
                if i < lat - 1:
                    self.tri(a + 1, b, b + 1, mid)

    def tube(self, p0, p1, radius, band, sides=6):
        axis = [p1[k] - p0[k] for k in range(3)]
        ln = math.sqrt(sum(x * x for x in axis))
        d = [x / ln for x in axis]
        helper = (0, 0, 1) if abs(d[2]) < 0.9 else (1, 0, 0)
        u = [d[1] * helper[2] - d[2] * helper[1], d[2] * helper[0] - d[0] * helper[2], d[0] * helper[1] - d[1] * helper[0]]
        lu = math.sqrt(sum(x * x for x in u))
        u = [x / lu for x in u]
        w = [d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]]
        base = len(self.v)
        for end in (p0, p1):
            for s in range(sides):
                a = 2 * math.pi * s / sides
                n = [math.cos(a) * u[k] + math.sin(a) * w[k] for k in range(3)]
                self.add(tuple(end[k] + radius * n[k] for k in range(3)), tuple(n), band_u(band))
        mid = [(p0[k] + p1[k]) / 2 for k in range(3)]
        for s in range(sides):
            a0, a1 = base + s, base + (s + 1) % sides
            b0, b1 = a0 + sides, a1 + sides
            out = [(self.v[a0][k] + self.v[b1][k]) / 2 - mid[k] for k in range(3)]
            self.tri(a0, b0, b1, out)
            self.tri(a0, b1, a1, out)
        # end caps
        for end, off, sign in ((p0, 0, -1), (p1, sides, 1)):
            c = self.add(tuple(end), tuple(sign * x for x in d), band_u(band))
            for s in range(sides):
                self.tri(c, base + off + s, base + off + (s + 1) % sides, [sign * x for x in d])

    def mesh(self, name):
        MESHES[name] = {"vertices": self.v, "triangles": self.t, "uv": self.uv, "normals": self.n}
        return name


HEAD = (0.0, -0.32, 0.0)


def legs_mesh(name, radius):
    m = MeshBuilder()
    for side in (-1, 1):
        for k, ang in enumerate((-58, -22, 18, 52)):
            a = math.radians(ang)
            dx, dy = math.cos(a) * side, math.sin(a)
            hip = (HEAD[0] + 0.26 * dx, HEAD[1] + 0.22 * dy, 0.0)
            knee = (hip[0] + 0.72 * dx, hip[1] + 0.72 * dy, -0.42)
            foot = (knee[0] + 0.78 * dx, knee[1] + 0.95 * dy, 0.22)
            m.tube(hip, knee, radius, 2)
            m.tube(knee, foot, radius * 0.8, 2)
    return m.mesh(name)


def body_mesh(name, slender):
    m = MeshBuilder()
    if slender:
        # A long abdomen ringed with stripes.
        m.ellipsoid((0, 0.72, 0.05), (0.44, 0.88, 0.38), 0,
                    pattern=lambda s: 1 if int((s[1] + 1) * 3.5) % 2 else 0)
        m.ellipsoid(HEAD, (0.36, 0.42, 0.3), 0)
    else:
        # A round abdomen with a mark down its back (the side the camera sees).
        m.ellipsoid((0, 0.56, 0.05), (0.62, 0.7, 0.5), 0,
                    pattern=lambda s: 1 if s[2] < -0.55 and abs(s[0]) < 0.32 else 0)
        m.ellipsoid(HEAD, (0.42, 0.42, 0.33), 0)
    return m.mesh(name)


def eyes_mesh(name, eyes):
    """eyes: (x, y, z, radius) of each eye on the head's front."""
    m = MeshBuilder()
    for x, y, z, r in eyes:
        m.ellipsoid((x, y, z), (r, r, r), 3, lat=6, lon=10)
        m.ellipsoid((x * 1.05, y - r * 0.45, z - r * 0.55), (r * 0.52, r * 0.52, r * 0.52), 4, lat=5, lon=8)
    return m.mesh(name)


def ring_mesh(name, inner, outer, segments=48, tiles=4):
    m = MeshBuilder()
    for k in range(segments + 1):
        a = 2 * math.pi * k / segments
        c, s_ = math.cos(a), math.sin(a)
        for r, v in ((inner, 0.0), (outer, 1.0)):
            m.v.append((r * c, r * s_, 0.0))
            m.n.append((0.0, 0.0, -1.0))
            m.uv.append((tiles * k / segments, v))
    for k in range(segments):
        a, b, c, d = 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3
        m.tri(a, b, d, (0, 0, -1))
        m.tri(a, d, c, (0, 0, -1))
    return m.mesh(name)


def meshes():
    ring_mesh("wc_glow_ring", 1.1, 1.8)
    legs_mesh("wc_legs_thin", 0.055)
    legs_mesh("wc_legs_fat", 0.1)
    body_mesh("wc_body_round", False)
    body_mesh("wc_body_long", True)
    hy, hz = HEAD[1] - 0.3, -0.2
    eyes_mesh("wc_eyes_two", [(-0.15, hy, hz, 0.13), (0.15, hy, hz, 0.13)])
    eyes_mesh("wc_eyes_four", [(-0.12, hy - 0.02, hz, 0.11), (0.12, hy - 0.02, hz, 0.11),
                               (-0.27, hy + 0.1, hz + 0.02, 0.07), (0.27, hy + 0.1, hz + 0.02, 0.07)])
    eyes_mesh("wc_eyes_eight", [(-0.1, hy - 0.02, hz, 0.085), (0.1, hy - 0.02, hz, 0.085),
                                (-0.25, hy + 0.04, hz + 0.03, 0.07), (0.25, hy + 0.04, hz + 0.03, 0.07),
                                (-0.06, hy + 0.13, hz - 0.08, 0.055), (0.06, hy + 0.13, hz - 0.08, 0.055),
                                (-0.2, hy + 0.18, hz - 0.04, 0.05), (0.2, hy + 0.18, hz - 0.04, 0.05)])


# --- clips ----------------------------------------------------------------------------------
def key(t, v):
    return round(t, 4), round(v, 4)


LEGS = "SpiderRotationDummy/SpiderLegsMovement"
BODY = LEGS + "/SpiderBodyMovement"


def clips():
    out = {}
    out["wc_spider_idle"] = {"name": "Idle", "length": 1.6, "wrapMode": "loop", "curves": [
        curve(BODY, "Transform", "localScale.x", [key(0, 1), key(0.8, 1.05), key(1.6, 1)], "smooth"),
        curve(BODY, "Transform", "localScale.y", [key(0, 1), key(0.8, 0.97), key(1.6, 1)], "smooth"),
        curve(LEGS, "Transform", "localScale.x", [key(0, 1), key(1.6, 1)]),
        curve(LEGS, "Transform", "localScale.y", [key(0, 1), key(1.6, 1)]),
        curve(LEGS, "Transform", "localScale.z", [key(0, 1), key(1.6, 1)]),
        curve(LEGS, "Transform", "localEulerAngles.z", [key(0, 0), key(1.6, 0)]),
        curve(LEGS, "Transform", "localPosition.z", [key(0, 0), key(1.6, 0)]),
        curve(LEGS + "/SpiderLegsThin", "Transform", "localEulerAngles.z", [key(0, 0), key(1.6, 0)]),
        curve(LEGS + "/SpiderLegsFat", "Transform", "localEulerAngles.z", [key(0, 0), key(1.6, 0)]),
    ]}
    wiggle = [key(0, -7), key(0.1, 7), key(0.2, -7), key(0.3, 7), key(0.4, -7)]
    out["wc_spider_walk"] = {"name": "Walk", "length": 0.4, "wrapMode": "loop", "curves": [
        curve(LEGS + "/SpiderLegsThin", "Transform", "localEulerAngles.z", wiggle, "smooth"),
        curve(LEGS + "/SpiderLegsFat", "Transform", "localEulerAngles.z", wiggle, "smooth"),
        curve(BODY, "Transform", "localPosition.z", [key(0, 0), key(0.1, -0.08), key(0.2, 0), key(0.3, -0.08), key(0.4, 0)], "smooth"),
        curve(BODY, "Transform", "localScale.x", [key(0, 1), key(0.4, 1)]),
        curve(BODY, "Transform", "localScale.y", [key(0, 1), key(0.4, 1)]),
    ]}
    # The fall: the spider tumbles away from the web into the dark, and stays gone.
    out["wc_spider_fall"] = {"name": "Fall", "length": 1.1, "wrapMode": "clampForever", "curves": [
        curve(LEGS, "Transform", "localScale.x", [key(0, 1), key(0.15, 1.15), key(1.1, 0.05)], "smooth"),
        curve(LEGS, "Transform", "localScale.y", [key(0, 1), key(0.15, 1.15), key(1.1, 0.05)], "smooth"),
        curve(LEGS, "Transform", "localScale.z", [key(0, 1), key(0.15, 1.15), key(1.1, 0.05)], "smooth"),
        curve(LEGS, "Transform", "localEulerAngles.z", [key(0, 0), key(1.1, 300)]),
        curve(LEGS, "Transform", "localPosition.z", [key(0, 0), key(1.1, 6)]),
    ]}
    out["wc_background_idle"] = {"name": "Idle", "length": 8.0, "wrapMode": "loop", "curves": [
        curve("Moon", "Transform", "localScale.x", [key(0, 1), key(4, 1.12), key(8, 1)], "smooth"),
        curve("Moon", "Transform", "localScale.y", [key(0, 1), key(4, 1.12), key(8, 1)], "smooth"),
        curve("Moon", "Renderer", "material._Color.a", [key(0, 0.35), key(4, 0.55), key(8, 0.35)], "smooth"),
    ]}
    # Each ray's hidden opacity node: alpha = -x.
    ray_curves = []
    for i, phase in enumerate((0.0, 1.3, 2.6)):
        ks = [key(t, -(0.16 + 0.1 * math.sin(2 * math.pi * (t + phase) / 4.0))) for t in (0, 1, 2, 3, 4)]
        ray_curves.append(curve("Opacity%d" % i, "Transform", "localPosition.x", ks, "smooth"))
    out["wc_sunray"] = {"name": "Shimmer", "length": 4.0, "wrapMode": "loop", "curves": ray_curves}
    out["wc_quit_hold"] = {"name": "hold", "length": 1.2, "wrapMode": "once", "curves": [
        curve("Fill", "Transform", "localScale.x", [key(0, 0.0), key(1.2, 1.0)]),
        curve("Fill", "Transform", "localScale.y", [key(0, 0.0), key(1.2, 1.0)])]}
    return out


# --- sounds ---------------------------------------------------------------------------------
def tone(freq, dur, wave="sine", gain=0.3, at=0.0, attack=0.005, release=0.05, to=None, decay=None, sustain=None):
    env = {"attack": attack, "release": release}
    if decay is not None:
        env["decay"] = decay
        env["sustain"] = sustain
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at, "envelope": env}
    if to:
        t["to"] = to
    return t


def noise(dur, at=0.0, gain=0.4, color="white", low=None, high=None):
    n = {"type": "noise", "color": color, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": 0.002, "release": min(0.05, dur / 2)}}
    if low:
        n["filter"] = {"type": "lowpass", "freq": low}
    if high:
        n["filter"] = {"type": "bandpass", "freq": high, "q": 2.0}
    return n


def music():
    # A slow plucked arpeggio in A minor over a soft pad, 16 s, looped.
    notes = ["A3", "C4", "E4", "A4", "E4", "C4", "F3", "A3", "C4", "F4", "C4", "A3",
             "G3", "B3", "D4", "G4", "D4", "B3", "E3", "G#3", "B3", "E4", "B3", "G#3"]
    step = 16.0 / 32
    parts = []
    seq = notes + notes[:8]
    for i, n in enumerate(seq):
        parts.append({"type": "tone", "wave": "pluck", "note": n, "duration": 0.9, "gain": 0.28, "at": round(i * step, 3)})
    for i, root in enumerate(("A2", "F2", "G2", "E2")):
        parts.append({"type": "chord", "root": root, "intervals": [0, 7, 12], "wave": "triangle", "duration": 4.0,
                      "gain": 0.12, "at": 4.0 * i, "envelope": {"attack": 0.8, "release": 1.2}})
    return {"channels": 1, "seed": 5, "normalize": 0.5, "parts": parts}


SOUNDS = {
    "wc_music": music(),
    "wc_take_coin_green": {"channels": 1, "seed": 1, "normalize": 0.7, "parts": [
        tone(880, 0.07, "triangle"), tone(1320, 0.16, "triangle", at=0.06)]},
    "wc_take_coin_yellow": {"channels": 1, "seed": 1, "normalize": 0.7, "parts": [
        tone(740, 0.07, "triangle"), tone(1110, 0.16, "triangle", at=0.06)]},
    # Soft ticking while a spider waits, a quick patter while it runs (both looped).
    "wc_spider_idle": {"channels": 1, "seed": 2, "normalize": 0.25, "parts": [
        noise(0.02, at=t, gain=0.3, high=2400) for t in (0.0, 0.9)] + [{"type": "silence", "duration": 1.8}]},
    "wc_spider_run": {"channels": 1, "seed": 3, "normalize": 0.55, "parts": [
        noise(0.018, at=round(t * 0.05, 3), gain=0.35, high=3200 - 400 * (t % 3)) for t in range(8)] +
        [{"type": "silence", "duration": 0.4}]},
    "wc_link_broken": {"channels": 1, "seed": 4, "normalize": 0.7, "parts": [
        noise(0.05, gain=0.6, high=1800), tone(420, 0.18, "saw", gain=0.2, to=140)]},
    "wc_quit_hold": {"channels": 1, "seed": 1, "normalize": 0.5, "parts": [tone(330, 1.2, "sine", to=660, gain=0.3)]},
    # The spider shop's sounds; Henrun's chicken shop plays them too.
    "shop_purchase": {"channels": 1, "seed": 1, "normalize": 0.75, "parts": [
        tone(784, 0.09, "triangle"), tone(988, 0.09, "triangle", at=0.08), tone(1319, 0.25, "triangle", at=0.16)]},
    "shop_not_enough_coins": {"channels": 1, "seed": 1, "normalize": 0.7, "parts": [
        tone(196, 0.13, "square", gain=0.3), tone(147, 0.24, "square", gain=0.3, at=0.15)]},
}


# --- scene objects ------------------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=LAYER, tag=None):
    return scenegen.obj(name, pos, rot, scale, comps, children, active=active, tag=tag, layer=layer, digits=4)


def mesh(name, m, material, pos=None, rot=None, scale=None, children=None, active=None, layer=LAYER, extra=None):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, material, extra), children, active, layer)


def strand_object(name, p, q, children_glow, material="wc_silk", thickness=0.13):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    mid = [(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, 0.3]
    kids = []
    if children_glow:
        # The glow is a child of the stretched strand: its scale is relative to the strand's.
        glow_scale = 0.55 / thickness
        kids.append(mesh("Glow" + name, "Quad", "wc_strand_glow", [0, 0, -0.05], None, [1, glow_scale, 1]))
    return mesh(name, "Quad", material, mid, [0, 0, round(angle, 3)], [round(length, 4), thickness, 1], kids)


def web():
    pos = node_positions()
    pairs, names = web_strands()
    nodes = [obj(n, [x, y, 0]) for n, (x, y) in sorted(pos.items(), key=lambda kv: (kv[0] != "Z", kv[0]))]
    strands = [strand_object(name, pos[a], pos[b], True) for (a, b), name in zip(pairs, names)]
    # Anchor threads from the outer ring to the screen's edge: decoration hanging off a node,
    # which breaks with it.
    for letter in SPOKES:
        n = letter + "4"
        x, y = pos[n]
        d = math.hypot(x / RX[3], y / RY[3])
        far = (x / d * 1.5, y / d * 1.5)
        strands.append(strand_object(n + n, (x, y), far, False, "wc_silk_anchor", 0.09))
    starts_green = [obj("Start" + n) for n in START_GREEN]
    starts_yellow = [obj("Start" + n) for n in START_YELLOW]
    return obj("Web", [0, 0, 0], children=[
        obj("CoinsRoot", children=nodes),
        obj("StartGreen", children=starts_green),
        obj("StartYellow", children=starts_yellow),
        obj("SpiderWebRoot", children=strands),
    ], active=False), pos, names


def scenery():
    background = obj("Background", [0, 0, 20], None, None, {
        "Animation": {"clip": "wc_background_idle", "clips": ["wc_background_idle"], "playAutomatically": True}}, [
        mesh("Sky", "Quad", "wc_background", [0, 0, 0], None, [2 * HALF_W + 1, 2 * ORTHO + 1, 1]),
        mesh("Moon", "Quad", "wc_spark", [6.8, 15.2, -0.5], None, [9, 9, 1]),
    ], active=False)
    rays = []
    for i, (x, rot, w) in enumerate(((-7.5, -28, 3.4), (-3.0, -24, 2.2), (1.5, -30, 2.8))):
        rays.append(mesh("Ray%d" % i, "Quad", "wc_ray", [x, 9, 10], [0, 0, rot], [w, 34, 1]))
    opacity = [obj("Opacity%d" % i, [-0.16, 0, 0]) for i in range(3)]
    sunray = obj("Sunray", [0, 0, 0], None, None, {
        "Animation": {"clip": "wc_sunray", "clips": ["wc_sunray"], "playAutomatically": True}}, rays + opacity,
        active=False)
    fx = obj("BackgroundFX", [0, 0, 12], None, None, {"ParticleSystem": {
        "duration": 8, "looping": True, "playOnAwake": True, "startLifetime": {"min": 6, "max": 9, "random": True},
        "startSpeed": {"min": 0.2, "max": 0.6, "random": True}, "startSize": {"min": 0.1, "max": 0.3, "random": True},
        "startColor": {"min": [0.8, 0.75, 1, 0.35], "max": [1, 0.95, 0.8, 0.6], "random": True},
        "maxParticles": 60, "rateOverTime": 6, "shape": "Box", "boxSize": [22, 40, 1],
        "colorOverLifetime": True, "colorStart": [1, 1, 1, 0.6], "colorEnd": [1, 1, 1, 0],
        "materials": ["wc_spark"]}}, active=False)
    return background, sunray, fx


def mask(*layers):
    """A culling mask as the signed 32-bit number scene files hold (layer 31 is the sign bit)."""
    m = sum(1 << n for n in layers)
    return m - (1 << 32) if m >= 1 << 31 else m


def lights():
    def light(name, layer):
        return obj(name, [0, 0, -10], [28, -18, 0], None, {"Light": {
            "type": "Directional", "color": [1, 0.97, 0.92, 1], "intensity": 1.0, "cullingMask": mask(layer)}},
            active=False)
    return light("GreenSpiderLight", GREEN), light("YellowSpiderLight", YELLOW)


QUIT_POS = [-10.0, 5.9, -2]


def quit_button():
    return mesh("AppClose", "Quad", "wc_quit", QUIT_POS, None, [2.1, 2.1, 1], extra={
        "BoxCollider": {"size": [1, 1, 0.4]},
        "Animation": {"clip": "wc_quit_hold", "clips": ["wc_quit_hold"], "playAutomatically": False},
    }, children=[mesh("Fill", "Quad", "wc_quit_fill", [0, 0, -0.01], None, [0, 0, 1])], active=False)


def sounds():
    def src(name, clip, loop=False, volume=1.0, group="Sound"):
        return obj(name, comps=components_of(clip, loop, volume, group), layer=None)
    return obj("Sounds", children=[
        src("Music", "wc_music", loop=True, volume=0, group="Music"),
        src("TakeCoinGreen", "wc_take_coin_green", volume=0.8),
        src("TakeCoinYellow", "wc_take_coin_yellow", volume=0.8),
        src("GreenIdle", "wc_spider_idle", loop=True, volume=0.25),
        src("GreenRun", "wc_spider_run", loop=True, volume=0.5),
        src("YellowIdle", "wc_spider_idle", loop=True, volume=0.25),
        src("YellowRun", "wc_spider_run", loop=True, volume=0.5),
        src("LinkBroken", "wc_link_broken", volume=0.8),
        src("QuitHold", "wc_quit_hold", volume=0.8),
        # The shop's sounds, each on its own object: Henrun's chicken shop binds them by path.
        src("Purchase", "shop_purchase"),
        src("NotEnoughCoins", "shop_not_enough_coins"),
    ], layer=None)


def components_of(clip, loop, volume, group):
    return {"AudioSource": {"clip": clip, "loop": loop, "playOnAwake": False, "volume": volume, "outputGroup": group}}


# --- canvases -----------------------------------------------------------------------------------
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=None, rot=None):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI}
    if active is False:
        o["active"] = False
    if rot is not None:
        o["rotation"] = rot
    o["components"] = c
    if children:
        o["children"] = children
    return o


def text(t, size, color="#ffffff", align="MiddleCenter"):
    # Texts turn with a half-turned element, so the top player reads theirs the right way up.
    return {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color,
            "raycastTarget": False, "fontStyle": "Bold", "followHalfTurn": True}


def shape(color, radius=18, kind="Rectangle", raycast=False):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def image(sprite, color="#ffffff"):
    return {"sprite": sprite, "color": color, "raycastTarget": False}


G = V + "/GUI"


def side_panel(name, top):
    """One player's gold count at their own edge: the panel in their spider's colours, a glow
    and a sparkle while they lead, and a cup badge."""
    return ui(name, rect((0.5, 0), (0.5, 0), (0, 8), (280, 56), (0.5, 0)), None, [
        ui("Highlight", rect((0, 0), (1, 1), (0, 0), (28, 28)), {"Image": image("wc_glow")}, [
            ui("Sparkle", rect((1, 1), (1, 1), (-14, -10), (34, 34)), {"Image": image("wc_star")})], active=False),
        ui("Fill", rect((0, 0), (1, 1)), {"Image": image("wc_pill", "#120c22e8")}),
        ui("Contour", rect((0, 0), (1, 1)), {"Image": image("wc_pill_ring")}),
        ui("Cup", rect((0, 0.5), (0, 0.5), (8, 0), (44, 44), (0, 0.5)), {"VectorShape": shape("#ffffff", 22, "Circle")}, [
            ui("Icon", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (30, 30)), {"Image": image("wc_cup_icon", "#120c22")})]),
        ui("Coins", rect((0, 0), (1, 1), (20, 0), (-52, 0)), {"Text": text("0", 40)}),
    ], rot=[0, 0, 180] if top else None)


def gui():
    tutorial = ui("Tutorial", rect((0, 0), (1, 1)), None, [
        ui("Bottom", rect((0.5, 0), (0.5, 0), (0, 68), (520, 30), (0.5, 0)), {"Text": text("TAP A GLOWING COIN TO MOVE", 22, "#f4efff")}),
        ui("Top", rect((0.5, 1), (0.5, 1), (0, -68), (520, 30), (0.5, 0)), {"Text": text("TAP A GLOWING COIN TO MOVE", 22, "#f4efff")},
           rot=[0, 0, 180]),
    ], active=False)
    # The top player's panel is the bottom one turned half round at the top edge.
    top = side_panel("Top", True)
    top["components"]["RectTransform"] = rect((0.5, 1), (0.5, 1), (0, -8), (280, 56), (0.5, 0))
    return ui("GUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(10)},
              [side_panel("Bottom", False), top, tutorial], active=False)


S = V + "/ShopGUI"
FORWARDERS = {"OnShop_Close": "Webcrawl_Shop_Close", "OnShop_NextSpider": "Webcrawl_Shop_NextSpider",
              "OnShop_PreviousSpider": "Webcrawl_Shop_PreviousSpider", "OnShop_BuySelect": "Webcrawl_Shop_BuySelect"}


def call(method, green=None):
    # Buttons go through the controller's forwarders, which act only while Webcrawl is current.
    c = {"target": "@MainController", "component": "MainController", "method": FORWARDERS[method]}
    if green is not None:
        c["mode"] = "Bool"
        c["boolArgument"] = green
    return {"onClick": {"calls": [c]}}


def button(name, rt, color, method, green, kids, active=None):
    return ui(name, rt, {"VectorShape": shape(color, 24, raycast=True), "Button": call(method, green)}, kids, active)


def shop_half(name, green):
    """One player's half of the shop, drawn for the bottom half; the top one is turned round."""
    colour = SPIDERS[5 if green else 7][2]
    return ui(name, rect((0, 0), (1, 0.5)), None, [
        ui("Name", rect((0.5, 1), (0.5, 1), (0, -44), (420, 52), (0.5, 1)), {"Text": text("SPROUT", 40, colour)}),
        ui("Lock", rect((0.5, 0.5), (0.5, 0.5), (96, 64), (56, 56)), {"Image": image("wc_lock", "#ffd84a")}),
        button("Previous", rect((0, 0.5), (0, 0.5), (18, 24), (84, 110), (0, 0.5)), "#2b2148f0", "OnShop_PreviousSpider", green,
               [ui("Label", rect((0, 0), (1, 1)), {"Text": text("<", 64)})]),
        button("Next", rect((1, 0.5), (1, 0.5), (-18, 24), (84, 110), (1, 0.5)), "#2b2148f0", "OnShop_NextSpider", green,
               [ui("Label", rect((0, 0), (1, 1)), {"Text": text(">", 64)})]),
        # Left of the middle: the shared coin counter sits in the bottom right corner.
        button("Buy", rect((0.5, 0), (0.5, 0), (-40, 42), (230, 78), (0.5, 0)), "#2f9e4a", "OnShop_BuySelect", green, [
            ui("Coin", rect((0, 0.5), (0, 0.5), (22, 0), (42, 42), (0, 0.5)), {"VectorShape": shape("#f1c232", 21, "Circle")}),
            ui("Cost", rect((0, 0), (1, 1), (24, 0), (-60, 0)), {"Text": text("0", 40)}),
        ]),
        button("Select", rect((0.5, 0), (0.5, 0), (-40, 42), (230, 78), (0.5, 0)), "#3a6fd8", "OnShop_BuySelect", green, [
            ui("Label", rect((0, 0), (1, 1)), {"Text": text("SELECT", 38)})]),
        ui("Check", rect((0.5, 0), (0.5, 0), (-40, 42), (230, 78), (0.5, 0)), {"Text": text("IN PLAY", 38, colour)}),
    ], rot=None if green else [0, 0, 180])


def shop_gui():
    bottom = shop_half("Bottom", True)
    top = shop_half("Top", False)
    top["components"]["RectTransform"] = rect((0, 0.5), (1, 1))
    return ui("ShopGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(60)}, [
        bottom, top,
        ui("Gold", rect((0.5, 0.5), (0.5, 0.5), (60, 0), (200, 60)), {"VectorShape": shape("#f1d27a", 30)}, [
            ui("Coin", rect((0, 0.5), (0, 0.5), (12, 0), (40, 40), (0, 0.5)), {"VectorShape": shape("#d9a520", 20, "Circle")}),
            ui("Label", rect((0, 0), (1, 1), (22, 0), (-44, 0)), {"Text": text("0", 40, "#303030")}),
        ]),
        button("Close", rect((0.5, 0.5), (0.5, 0.5), (-130, 0), (170, 60)), "#c0392b", "OnShop_Close", None,
               [ui("Label", rect((0, 0), (1, 1)), {"Text": text("BACK", 34)})]),
    ], active=False)


STAGE_Y = 9.6


def shop_scene():
    return obj("Shop", [0, 0, 0], children=[
        # In front of the web (the camera looks along +z from z = -30), the previews in front of it.
        mesh("Backdrop", "Quad", "wc_shop_backdrop", [0, 0, -2.5], None, [2 * HALF_W + 1, 2 * ORTHO + 1, 1]),
        mesh("Line", "Quad", "wc_shop_line", [0, 0, -2.6], None, [2 * HALF_W + 1, 0.08, 1]),
        mesh("BottomStage", "Quad", "wc_stage_green", [0, -STAGE_Y, -2.8], None, [8.5, 8.5, 1]),
        mesh("TopStage", "Quad", "wc_stage_yellow", [0, STAGE_Y, -2.8], None, [8.5, 8.5, 1]),
        obj("BottomSpiderRoot", [0, -STAGE_Y, -3.5], None, [1.9, 1.9, 1.9]),
        obj("TopSpiderRoot", [0, STAGE_Y, -3.5], [0, 0, 180], [1.9, 1.9, 1.9]),
    ], active=False)


# --- templates ----------------------------------------------------------------------------------
def templates():
    spider_model = obj("WC_SpiderModel", [0, 0, -1.0], None, [1.2, 1.2, 1.2], {
        "Animation": {"clips": ["wc_spider_idle", "wc_spider_walk", "wc_spider_fall"], "playAutomatically": False}}, [
        obj("SpiderRotationDummy", children=[
            obj("SpiderLegsMovement", children=[
                mesh("SpiderLegsThin", "wc_legs_thin", "wc_spider"),
                mesh("SpiderLegsFat", "wc_legs_fat", "wc_spider"),
                obj("SpiderBodyMovement", children=[
                    mesh("SpiderBody1", "wc_body_round", "wc_spider"),
                    mesh("SpiderBody2", "wc_body_long", "wc_spider"),
                    mesh("Eyes1", "wc_eyes_two", "wc_spider"),
                    mesh("Eyes2", "wc_eyes_four", "wc_spider"),
                    mesh("Eyes3", "wc_eyes_eight", "wc_spider"),
                ]),
            ]),
        ]),
    ], layer=GREEN)
    spider = obj("WC_Spider", [0, 0, 0], None, None, {"WC_Spider": {
        "modelTemplate": "@WC_SpiderModel", "colors": ["wc_spider_%d" % i for i in range(len(SPIDERS))]}}, layer=GREEN)
    coin = obj("WC_Coin", [0, 0, -0.2], children=[
        obj("CoinRotate", children=[
            mesh("CoinSilver", "Disc", "wc_coin_body", [0, 0, 0], None, [1.85, 1.85, 1], children=[
                mesh("SingleDigit", "Quad", "wc_coin_digits", [0, 0, -0.02], None, [0.52, 0.62, 1])])])])
    glow_ring = mesh("WC_GlowRing", "wc_glow_ring", "wc_glow_ring", [0, 0, 0])
    glow = obj("WC_CoinGlow", [0, 0, 0.05], None, None, {"WC_CoinGlow": {"modelTemplate": "@WC_GlowRing"}}, [
        obj("Sparkles", [0, 0, -0.3], None, None, {"ParticleSystem": {
            "duration": 1.0, "looping": True, "playOnAwake": False, "startLifetime": {"min": 0.5, "max": 0.9, "random": True},
            "startSpeed": {"min": 0.4, "max": 1.0, "random": True}, "startSize": {"min": 0.15, "max": 0.35, "random": True},
            "maxParticles": 16, "rateOverTime": 9, "shape": "Sphere", "radius": 1.0,
            "colorOverLifetime": True, "colorStart": [1, 1, 1, 0.9], "colorEnd": [1, 1, 1, 0],
            "materials": ["wc_spark"]}})])
    # The effects are put at a node (z = 0); their particles fly in front of the coins.
    take = obj("WC_TakeCoin", [0, 0, 0], children=[obj("Burst", [0, 0, -1.5], None, None, {"ParticleSystem": {
        "duration": 0.5, "looping": False, "playOnAwake": True, "startLifetime": {"min": 0.35, "max": 0.7, "random": True},
        "startSpeed": {"min": 2.5, "max": 5.5, "random": True}, "startSize": {"min": 0.2, "max": 0.45, "random": True},
        "startColor": {"min": [1, 0.9, 0.45, 1], "max": [1, 1, 0.85, 1], "random": True},
        "maxParticles": 30, "bursts": [{"time": 0, "count": 22}], "rateOverTime": 0, "shape": "Sphere", "radius": 0.3,
        "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": [1, 0.8, 0.3, 0], "materials": ["wc_spark"]}})])
    broken = obj("WC_LinkBroken", [0, 0, -0.5], None, None, {"ParticleSystem": {
        "duration": 0.5, "looping": False, "playOnAwake": True, "startLifetime": {"min": 0.5, "max": 1.0, "random": True},
        "startSpeed": {"min": 1.0, "max": 3.0, "random": True}, "startSize": {"min": 0.1, "max": 0.25, "random": True},
        "startColor": {"min": [0.9, 0.92, 1, 0.9], "max": [1, 1, 1, 1], "random": True}, "gravityModifier": 0.4,
        "maxParticles": 20, "bursts": [{"time": 0, "count": 12}], "rateOverTime": 0, "shape": "Sphere", "radius": 0.4,
        "colorOverLifetime": True, "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "materials": ["wc_spark"]}})
    return [spider, spider_model, coin, glow, glow_ring, take, broken]


def view_root(names):
    spiders = [{"name": s[0], "price": s[1], "color": rgba(s[2]), "inGameScoreColor": rgba(mix(s[2], "#ffffff", 0.55)),
                "inGameContourColor": rgba(s[2]), "inGameBackgroundColor": rgba(s[2], 0.9),
                "inGameCupColor": rgba(mix(s[2], "#ffffff", 0.25))} for s in SPIDERS]
    view = {
        "mainCamera": "@Webcrawl/Camera",
        "transitionEffectColor": [0.35, 0.25, 0.5, 1],
        "appQuitButton": "@Webcrawl/AppClose",
        "appQuitButtonRenderer": "@Webcrawl/AppClose:MeshRenderer",
        "appQuitAudioSource": "@Webcrawl/Sounds/QuitHold",
        "webRoot": "@Webcrawl/Web",
        "coinTemplate": "@WC_Coin",
        "coinTemplateBodyMaterial": "wc_coin_body",
        "coinTemplateDigitsMaterial": "wc_coin_digits",
        "coinGlowTemplate": "@WC_CoinGlow",
        "linkBrokenEffectTemplate": "@WC_LinkBroken",
        "linkBrokenAudioSource": "@Webcrawl/Sounds/LinkBroken",
        "spiders": spiders,
        "spiderTemplate": "@WC_Spider",
        "background": "@Webcrawl/Background",
        "inGameBackgroundFX": "@Webcrawl/BackgroundFX",
        "sunray": "@Webcrawl/Sunray",
        "sunrayRenderer": ["@Webcrawl/Sunray/Ray%d:MeshRenderer" % i for i in range(3)],
        "sunrayOpacity": ["@Webcrawl/Sunray/Opacity%d" % i for i in range(3)],
        "guiRoot": "@" + G,
        "guiTutorial": "@" + G + "/Tutorial",
        "bottomHighlightGUI": "@" + G + "/Bottom/Highlight",
        "topHighlightGUI": "@" + G + "/Top/Highlight",
        "inGameBottomCoinsLabel": "@" + G + "/Bottom/Coins:Text",
        "inGameTopCoinsLabel": "@" + G + "/Top/Coins:Text",
        "inGameBottomContourImage": ["@" + G + "/Bottom/Contour:Image"],
        "inGameTopContourImage": ["@" + G + "/Top/Contour:Image"],
        "inGameBottomSparkleImage": "@" + G + "/Bottom/Highlight/Sparkle:Image",
        "inGameTopSparkleImage": "@" + G + "/Top/Highlight/Sparkle:Image",
        "inGameBottomCupImage": "@" + G + "/Bottom/Cup:VectorShape",
        "inGameTopCupImage": "@" + G + "/Top/Cup:VectorShape",
        "greenSpiderLight": "@Webcrawl/GreenSpiderLight:Light",
        "yellowSpiderLight": "@Webcrawl/YellowSpiderLight:Light",
        "takeCoinTemplate": "@WC_TakeCoin",
        "endGameCupMaterial": "wc_cup",
        "takeCoinGreen": "@Webcrawl/Sounds/TakeCoinGreen",
        "takeCoinYellow": "@Webcrawl/Sounds/TakeCoinYellow",
        "backgroundAudioSource": "@Webcrawl/Sounds/Music",
        "greenSpiderIdleAudioSouce": "@Webcrawl/Sounds/GreenIdle",
        "greenSpiderRunAudioSouce": "@Webcrawl/Sounds/GreenRun",
        "yellowSpiderIdleAudioSource": "@Webcrawl/Sounds/YellowIdle",
        "yellowSpiderRunAudioSouce": "@Webcrawl/Sounds/YellowRun",
        "shopGO": "@Webcrawl/Shop",
        "shopGUI": "@" + S,
        "shopBottomSpiderRoot": "@Webcrawl/Shop/BottomSpiderRoot",
        "shopTopSpiderRoot": "@Webcrawl/Shop/TopSpiderRoot",
        "shopGUIGoldOwnedLabel": "@" + S + "/Gold/Label:Text",
        "shopGUIBottomBuyButton": "@" + S + "/Bottom/Buy",
        "shopGUIBottomSelectButton": "@" + S + "/Bottom/Select",
        "shopGUITopBuyButton": "@" + S + "/Top/Buy",
        "shopGUITopSelectButton": "@" + S + "/Top/Select",
        "shopGUITopLockIcon": "@" + S + "/Top/Lock",
        "shopGUIBottomLockIcon": "@" + S + "/Bottom/Lock",
        "shopGUIBottomSelectButtonSelect": "@" + S + "/Bottom/Select/Label",
        "shopGUITopSelectButtonSelect": "@" + S + "/Top/Select/Label",
        "shopGUIBottomSelectButtonCheck": "@" + S + "/Bottom/Check",
        "shopGUITopSelectButtonCheck": "@" + S + "/Top/Check",
        "shopGUITopSpiderNameLabel": "@" + S + "/Top/Name:Text",
        "shopGUIBottomSpiderNameLabel": "@" + S + "/Bottom/Name:Text",
        "shopGUITopSpiderCostLabel": "@" + S + "/Top/Buy/Cost:Text",
        "shopGUIBottomSpiderCostLabel": "@" + S + "/Bottom/Buy/Cost:Text",
        "purchaseSound": "@Webcrawl/Sounds/Purchase",
        "notEnoughCoinsSound": "@Webcrawl/Sounds/NotEnoughCoins",
    }
    web_obj, _, _ = web()
    background, sunray, fx = scenery()
    green_light, yellow_light = lights()
    camera = obj("Camera", [0, 0, -30], None, None, {"Camera": {
        "orthographic": True, "orthographicSize": ORTHO, "nearClipPlane": 1, "farClipPlane": 80,
        "clearFlags": "SolidColor", "backgroundColor": BACKGROUND,
        "cullingMask": mask(LAYER, GREEN, YELLOW)}}, active=False)
    return obj("Webcrawl", ORIGIN, None, None, {"WebcrawlView": view}, [
        camera, green_light, yellow_light, background, sunray, fx, web_obj, quit_button(), sounds(), gui(),
        shop_scene(), shop_gui()], layer=LAYER)


def check(names):
    paths = ["Webcrawl/Camera", "Webcrawl/Web/CoinsRoot", "Webcrawl/Web/StartGreen", "Webcrawl/Web/StartYellow",
             "Webcrawl/Web/SpiderWebRoot", "Webcrawl/AppClose", "Webcrawl/Sounds/Purchase",
             "Webcrawl/Sounds/NotEnoughCoins", "WC_Coin/CoinRotate/CoinSilver", "WC_Coin/CoinRotate/CoinSilver/SingleDigit",
             "WC_SpiderModel/SpiderRotationDummy"]
    for part in ("SpiderLegsThin", "SpiderLegsFat"):
        paths.append("WC_SpiderModel/" + LEGS + "/" + part)
    for part in ("SpiderBody1", "SpiderBody2", "Eyes1", "Eyes2", "Eyes3"):
        paths.append("WC_SpiderModel/" + BODY + "/" + part)
    return {"scene": "Main", "paths": paths,
            "states": {"WC_SpiderModel:Animation": ["Idle", "Walk", "Fall"],
                       "Webcrawl/Background:Animation": ["Idle"],
                       "Webcrawl/AppClose:Animation": ["hold"]},
            "assets": {"Material": sorted(MATERIALS.keys()), "AnimationClip": sorted(clips().keys()),
                       "Texture": sorted(TEXTURES.keys())}}


def main():
    textures()
    materials()
    meshes()
    out = scenegen.AssetWriter()
    for name, recipe in TEXTURES.items():
        out.json("textures/%s.json" % name, recipe)
    for name, m in MATERIALS.items():
        out.json("materials/%s.json" % name, m)
    for name, m in MESHES.items():
        scenegen.mesh_asset(out, name, m["vertices"], m["triangles"], uv=m["uv"], normals=m["normals"],
                            header="Webcrawl's spider part %s, written by games/webcrawl/scene/make_webcrawl_scene.py." % name)
    for name, c in clips().items():
        out.json("clips/%s.json" % name, c)
    for name, s in SOUNDS.items():
        out.json("sounds/%s.json" % name, s)
    _, _, names = web()
    scene = {"format": 1, "objects": [view_root(names)], "templates": templates()}
    out.json_lines("scenes/main/webcrawl.json", scene, header="""
Webcrawl: the spider web (nodes, start lists, strands with their glows), the night scenery, the
players' lights, the in-game display, the hold-to-quit button, the sounds, the spider shop and
the spider, coin, glow and effect templates. Written by games/webcrawl/scene/make_webcrawl_scene.py:
change the script, not this file.""")
    out.json("checks/webcrawl.json", check(names))
    print("written")


if __name__ == "__main__":
    main()
