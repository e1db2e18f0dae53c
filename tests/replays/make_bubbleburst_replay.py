#!/usr/bin/env python3
"""Writes tests/replays/bubbleburst_daily_colours.txt, the recorded visit ReplayTest plays back.

Its long stretches are fingers held on the field, written out here once rather than by hand.
Run it after changing a frame or a position below: python3 tests/replays/make_bubbleburst_replay.py

Screen positions are pixels from the bottom-left of the 540x960 portrait screen. Bubbleburst's
camera shows 60 pixels a world unit with the field's centre at (270, 408); its spawn points sit
at x -2.5, 0, 2.5 and z -3.8, 0, 3.8 from the centre.
"""

import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bubbleburst_daily_colours.txt")

# Five fingers held on the field, each sweeping its own band across it (bands round the spawn
# rows and between them, each finger weaving up and down within its band as it crosses), a
# step every third frame: a sweep outruns a fleeing blob, and a live blob under a finger pops.
BANDS = [-3.8, -1.9, 0.0, 1.9, 3.8]   # world z of each finger's band, from the field's centre
REACH_X = 3.6                         # each sweep crosses x in +-REACH_X
WEAVE_Z = 1.0                         # and weaves +-WEAVE_Z about its band
CROSS_FRAMES = 72                     # frames for one crossing
WEAVE_FRAMES = 30                     # frames for one weave up and down
STEP = 3


def screen(x, z):
    return 270 + 60 * x, 408 + 60 * z


def tri(t, period):
    """A triangle wave in -1..1."""
    p = (t % period) / float(period)
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def finger_at(k, t):
    phase = k * 17
    x = REACH_X * tri(t + phase, 2 * CROSS_FRAMES)
    z = BANDS[k] + WEAVE_Z * tri(t + phase * 2, WEAVE_FRAMES)
    return screen(x, z)

# Frames (60 a second).
GAME_ONE = 2150        # fingers down in the first level
GAME_ONE_UP = int(sys.argv[1]) if len(sys.argv) > 1 else 3100
LEAGUES_CLOSE = GAME_ONE_UP + 150
GIFT = LEAGUES_CLOSE + 150
SHOP = GIFT + 200
REPLAY = SHOP + 400
GAME_TWO = REPLAY + 200
GAME_TWO_UP = GAME_TWO + (int(sys.argv[2]) if len(sys.argv) > 2 else 150)
MENU = GAME_TWO_UP + 360
QUIT = MENU + 300

lines = []


def say(*text):
    lines.append("")
    lines.extend("# " + t for t in text)


def tap(frame, x, y):
    lines.extend(["%d mouse_move %d %d" % (frame, x, y), "%d mouse_down 0 %d %d" % (frame, x, y),
                  "%d mouse_up 0 %d %d" % (frame + 2, x, y)])


def fingers(down, up):
    for k in range(len(BANDS)):
        lines.append("%d touch_down %d %d %d" % ((down, k + 1) + tuple(round(v) for v in finger_at(k, 0))))
    for t in range(STEP, up - down, STEP):
        for k in range(len(BANDS)):
            lines.append("%d touch_move %d %d %d" % ((down + t, k + 1) + tuple(round(v) for v in finger_at(k, t))))
    for k in range(len(BANDS)):
        lines.append("%d touch_up %d %d %d" % ((up, k + 1) + tuple(round(v) for v in finger_at(k, up - down))))


lines += [
    "# A first visit to Bubbleburst from the one-player daily tile, on a fresh save: consent,",
    "# Goalbrawl's tutorial (a finished two-player tutorial reveals the page switch), the page",
    "# switch, two reveals of the one-player daily tile (Lanedash, then Bubbleburst twelve hours",
    "# later), the first level with the tutorial's overlays, popped to its target by five fingers",
    "# held on the field, the end screen with the leagues (their first-visit list closed), the",
    "# colour shop (a colour's price, then its purchase), back, a replay: the second level, in",
    "# which bombs come and one ends up under a finger, then the menu and the back key, which",
    "# saves and quits.",
    "# Written by tests/replays/make_bubbleburst_replay.py; change the frames there.",
    "# Pointer positions are pixels from the bottom-left of the 540x960 portrait screen.",
    "0 seed 4646",
    "0 clock 2026-12-23T09:00:00Z",
    "0 resize 540 960",
    "0 touch_supported 0",
]
say("Consent popup: tick the box, then \"Accept and play\".")
tap(60, 80, 375)
tap(80, 270, 292)
say("Goalbrawl: tutorial and intro, then hold the quit button on the left touchline.")
tap(120, 402, 670)
lines += ["1200 mouse_move 27 480", "1200 mouse_down 0 27 480", "1500 mouse_up 0 27 480"]
say("The page switch at the bottom; the closed one-player daily tile reveals Lanedash, and",
    "twelve hours later Bubbleburst; then the open tile starts it.")
tap(1650, 270, 45)
tap(1800, 270, 160)
lines.append("1830 clock 2026-12-23T21:01:00Z")
tap(1860, 270, 160)
tap(1920, 270, 160)
say("The first level: five fingers held on the field until the target is reached.")
fingers(GAME_ONE, GAME_ONE_UP)
say("The end screen: its first-visit leagues list closed, the level's gift opened, then its",
    "shop button.")
tap(LEAGUES_CLOSE, 478, 689)
tap(GIFT, 270, 405)
tap(SHOP, 325, 330)
say("The shop: colour 1 (second in the top row) shows its price, then is bought; back.")
tap(SHOP + 90, 209, 660)
tap(SHOP + 150, 209, 660)
tap(SHOP + 240, 138, 68)
say("The end screen again: replay.")
tap(REPLAY, 104, 330)
say("The second level: the fingers again; bombs come now, and one is live under a finger.")
fingers(GAME_TWO, GAME_TWO_UP)
say("The second end screen: the menu button.")
tap(MENU, 214, 330)
say("The back key on the menu saves and quits.")
lines += ["%d key_down Escape" % QUIT, "%d key_up Escape" % (QUIT + 2)]

with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
print(OUT)
