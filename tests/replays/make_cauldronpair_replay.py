#!/usr/bin/env python3
"""Writes tests/replays/cauldronpair_daily_match.txt, the recorded visit ReplayTest plays back.

Its long stretch is the match: two fingers dragging the eyes along the paths, written out here
from the scene generator's own path data rather than by hand.
Run it after changing a frame or a path: python3 tests/replays/make_cauldronpair_replay.py

Screen positions are pixels from the bottom-left of the 540x960 portrait screen. Cauldronpair's
camera shows 60 pixels a world unit with the view's centre at (270, 480). A pair turned half
round (later pairs, by chance) has its points at (-x, -z + 0.2).

The recording cannot see which pair is laid, so it tries the layouts of a tier in turn: both
fingers come down on the cauldrons of one layout, follow its two paths and move on into the end
stars. A try whose cauldrons are not there begins no drag; one whose cauldrons are shared with
the laid pair but whose paths are not strays off and loses its drags (a failure, as in play).
Three rounds over a tier's layouts, then the next tier's, then every layout over and over until
the clock ends the match.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "games", "cauldronpair", "scene"))
import make_cauldronpair_scene as scene  # noqa: E402

OUT = os.path.join(HERE, "cauldronpair_daily_match.txt")

TUTORIAL = 860         # the tutorial's clip (14 s) and its way into the intro
MATCH_START = 820 + TUTORIAL  # the first try (the intro's countdown is over by then)
MATCH_END = MATCH_START + 20 * 60 - 90  # the last try ends before the clock does
STEPS = 10             # moves along the paths, one every STEP_FRAMES
STEP_FRAMES = 2
END_SCREEN = MATCH_END + 240   # the end screen at rest: stars, prize and the counted purse
SHOP = END_SCREEN
BUY = SHOP + 40
BACK = BUY + 40
REPLAY = BACK + 60
REPLAY_MATCH_END = REPLAY + 300 + 21 * 60
MENU = REPLAY_MATCH_END + 240
QUIT = MENU + 300

lines = []


def say(*text):
    lines.append("")
    for t in text:
        lines.append("# " + t)


def ev(frame, *parts):
    lines.append("%d %s" % (frame, " ".join(str(p) for p in parts)))


def screen(x, z):
    return round(270 + 60 * x), round(480 + 60 * z)


def click(frame, x, y):
    ev(frame, "mouse_move", x, y)
    ev(frame, "mouse_down", 0, x, y)
    ev(frame + 2, "mouse_up", 0, x, y)


def layouts(tier):
    out = []
    for red, blue, _ in scene.TIERS[tier]["pairs"]:
        for turned in (False, True):
            paths = []
            for fn in (red, blue):
                pts = scene.smooth(fn)
                if turned:
                    pts = [(-x, -z + 0.2) for x, z in pts]
                paths.append(pts)
            out.append(paths)
    return out


def beyond(pts):
    (x0, z0), (x1, z1) = pts[-3], pts[-1]
    d = math.hypot(x1 - x0, z1 - z0)
    return x1 + (x1 - x0) / d * 0.22, z1 + (z1 - z0) / d * 0.22


def try_layout(frame, paths):
    """Both fingers along one layout; returns the frame after the try."""
    for finger, pts in enumerate(paths, start=1):
        ev(frame, "touch_down", finger, *screen(*pts[0]))
    for k in range(1, STEPS + 1):
        f = frame + k * STEP_FRAMES
        for finger, pts in enumerate(paths, start=1):
            i = min(len(pts) - 1, round(k * (len(pts) - 1) / STEPS))
            ev(f, "touch_move", finger, *screen(*pts[i]))
    f = frame + (STEPS + 1) * STEP_FRAMES
    for finger, pts in enumerate(paths, start=1):
        ev(f, "touch_move", finger, *screen(*beyond(pts)))
    for finger, pts in enumerate(paths, start=1):
        ev(f + 2, "touch_up", finger, *screen(*beyond(pts)))
    return f + 4


def main():
    lines.extend([
        "# A first visit to Cauldronpair from the two-player daily tile, on a fresh save: consent,",
        "# five reveals of the daily tile (the clock jumps twelve hours between them, so the tile",
        "# closes again) until it holds Cauldronpair again at the head of its list, the tutorial, the",
        "# intro, a match of two-finger drags until the clock ends it, the end screen with its stars",
        "# and prize, the time shop (one second bought for 1 gold, then back), the replay, a second",
        "# match of 21 s left to run out, the end screen's menu button, and the back key that saves",
        "# and quits.",
        "# Written by tests/replays/make_cauldronpair_replay.py: change the frames there, not here.",
        "0 seed 5151",
        "0 clock 2027-03-02T10:00:00Z",
        "0 resize 540 960",
        "0 touch_supported 0",
    ])
    say("Consent popup: tick \"I agree to the use of my data\", then \"Accept and play\".")
    click(60, 80, 375)
    click(80, 270, 292)
    say("The closed daily tile: each tap reveals the next game of its list (Sumduel, Carpetkart,",
        "Balloonsiege, Gemfall, then Cauldronpair); twelve hours later it is closed again.")
    f = 200
    ev(f, "mouse_move", 270, 160)
    for k in range(5):
        ev(f, "mouse_down", 0, 270, 160)
        ev(f + 2, "mouse_up", 0, 270, 160)
        if k < 4:
            hours = 10 + 12 * (k + 1)
            day, hour = 2 + hours // 24, hours % 24
            ev(f + 30, "clock", "2027-03-%02dT%02d:%02d:00Z" % (day, hour, k + 1))
        f += 60
    say("The open tile starts Cauldronpair: its tutorial plays, then the two-player intro counts down.")
    click(f, 270, 160)

    say("The match: tries over the tiers' layouts until the clock ends it.")
    f = MATCH_START
    plan = [t for t in range(len(scene.TIERS)) for _ in range(3)]
    every = [lay for t in range(len(scene.TIERS)) for lay in layouts(t)]
    for t in plan:
        for paths in layouts(t):
            if f + 30 >= MATCH_END:
                break
            f = try_layout(f, paths)
    k = 0
    while f + 30 < MATCH_END:
        f = try_layout(f, every[k % len(every)])
        k += 1

    say("The end screen's time shop entry, its buy button (1 gold for the 21st second) and its back",
        "button; then the end screen's replay, and a second match of 21 s left to run out.")
    click(SHOP, 270, 168)
    click(BUY, 270, 697)
    click(BACK, 270, 570)
    click(REPLAY, 138, 288)
    say("The end screen's menu button, then the back key saves and quits from the menu.")
    click(MENU, 270, 288)
    ev(QUIT, "key_down", "Escape")
    ev(QUIT + 2, "key_up", "Escape")
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
