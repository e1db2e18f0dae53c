#!/usr/bin/env python3
"""Writes tests/replays/duoblaster_rounds_and_shop.txt, the recorded visit ReplayTest plays back.

Its long stretches are two fingers steering the twin ships, written out here once rather than by
hand. Run it after changing a frame or a position below: python3 tests/replays/make_duoblaster_replay.py

Screen positions are pixels from the bottom-left of the 540x960 portrait screen. The fingers
hold the lower field (y 200), where neither the end screen nor the shop has a button.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "duoblaster_rounds_and_shop.txt")

LEFT = (110, 200)     # holds the left half: pulls the orange ship towards the blue one
RIGHT = (330, 200)    # holds the right half: pulls the blue ship towards the orange one

ROUND_ONE = 300        # the round is up by now
STEER_FRAMES = 3600    # a minute of steering; the ships are lost before the target
END_ONE = 6200         # the end screen of the lost round is up
ROUND_TWO = END_ONE + 600
ROUND_TWO_HOLD = 5800   # the merged pair held in the middle until the target is reached
END_TWO = ROUND_TWO + ROUND_TWO_HOLD + 200

lines = [
    "# A visit to Duoblaster on a fresh save, written by tests/replays/make_duoblaster_replay.py (run",
    "# it again rather than edit this file): consent, the Duoblaster tile on the two-player page, a",
    "# level-1 round steered by two fingers (merged with both halves held, which moves the tutorial",
    "# on, one half let go so the pair slides as one, both let go to split, which ends the tutorial),",
    "# then apart until both ships are lost; the end screen (its first-visit leagues list closed, the",
    "# replay), a second round won with the merged pair held in the middle, its end screen (the",
    "# level's gift, the shop button), the shop (a health level bought, back) and the menu.",
    "# The clock is a Wednesday: the reward factor is 2.",
    "# Pointer positions are pixels from the bottom-left of the 540x960 portrait screen.",
    "0 seed 2929",
    "0 clock 2026-12-23T16:31:05Z",
    "0 resize 540 960",
    "0 touch_supported 0",
]


def say(*text):
    lines.append("")
    for t in text:
        lines.append("# " + t)


def tap(frame, x, y):
    lines.extend(["%d mouse_move %d %d" % (frame, x, y), "%d mouse_down 0 %d %d" % (frame, x, y),
                  "%d mouse_up 0 %d %d" % (frame + 2, x, y)])


def down(frame, finger, p):
    lines.append("%d touch_down %d %d %d" % (frame, finger, p[0], p[1]))


def up(frame, finger, p):
    lines.append("%d touch_up %d %d %d" % (frame, finger, p[0], p[1]))


say("Consent popup: tick the box, then \"Accept and play\".")
tap(60, 80, 375)
tap(80, 270, 292)
say("The Duoblaster tile (two-player page, left column, middle row).")
tap(120, 138, 500)
say("Round 1: every eight seconds both halves held (the ships meet and merge), the right let go",
    "after three (the pair slides right as one), the left after five (the ships split).")
for start in range(ROUND_ONE, ROUND_ONE + STEER_FRAMES, 480):
    down(start, 1, LEFT)
    down(start, 2, RIGHT)
    up(start + 180, 2, RIGHT)
    up(start + 300, 1, LEFT)
say("The end screen of the lost round: its first-visit leagues list closed by its X, then replay.")
tap(END_ONE, 478, 689)
tap(END_ONE + 450, 104, 330)
say("Round 2: both halves held, the merged pair in the middle, until the target.")
down(ROUND_TWO, 1, LEFT)
down(ROUND_TWO, 2, RIGHT)
up(ROUND_TWO + ROUND_TWO_HOLD, 1, LEFT)
up(ROUND_TWO + ROUND_TWO_HOLD, 2, RIGHT)
say("The end screen of the won round: the level's gift, then the shop button.")
tap(END_TWO, 270, 405)
tap(END_TWO + 500, 325, 330)
say("The shop: one health level (1 gold), then back.")
tap(END_TWO + 650, 430, 520)
tap(END_TWO + 800, 120, 58)
say("The end screen again: the menu button; the back key on the menu saves and quits.")
tap(END_TWO + 1200, 214, 330)
lines += ["%d key_down Escape" % (END_TWO + 1500), "%d key_up Escape" % (END_TWO + 1502)]

with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
print(OUT)
