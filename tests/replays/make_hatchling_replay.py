#!/usr/bin/env python3
"""Writes the two recorded Hatchling visits ReplayTest plays:

    python3 tests/replays/make_hatchling_replay.py

hatchling_egg_visit.txt, on a fresh save: consent, Goalbrawl's tutorial (a finished two-player
tutorial is what reveals the page switch) left by its hold-to-quit button, the one-player
page, the Hatchling tile (the day popup counts 270 days down), rubbing the egg to full warmth,
the back key to the menu, the application paused, the clock moved three days on and resumed
(the egg's birthday is paid at once, on the menu), the Hatchling tile again with its birthday
popup closed by its button, and the back key.

hatchling_dragon_collect.txt, on a save ReplayTest writes first (a hatched egg whose pile was
emptied four hours before the recording's clock): the page switch, the Hatchling tile, a tap
on the dragon's pile, and the back key.

Pointer positions are pixels from the bottom-left of the 540x960 portrait screen; the egg's
centre, the popup's close button and the pile follow from the scene's measures (the camera
shows 16 units over 960 pixels, centred on the view's root).
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PPU = 60  # pixels per world unit
EGG = (270, 480 + int(0.4 * PPU))
CLOSE = (270, 480 + int(-4.1 * PPU))
PILE = (270, 480 + int(-2.6 * PPU))
HATCHLING_TILE = (402, 330)
PAGE_SWITCH = (270, 45)


def click(frame, at):
    x, y = at
    return ["%d mouse_move %d %d" % (frame, x, y), "%d mouse_down 0 %d %d" % (frame, x, y),
            "%d mouse_up 0 %d %d" % (frame + 2, x, y)]


def key(frame, name):
    return ["%d key_down %s" % (frame, name), "%d key_up %s" % (frame + 2, name)]


def egg_visit():
    lines = ["# Written by tests/replays/make_hatchling_replay.py: change it there, not here.",
             "0 seed 1234", "0 clock 2026-12-14T12:00:00Z", "0 resize 540 960", "0 touch_supported 0", "",
             "# Consent popup: tick the box, then \"Accept and play\"."]
    lines += click(60, (80, 375)) + click(80, (270, 292))
    lines += ["", "# Goalbrawl: tutorial and intro, then hold the quit button on the left touchline."]
    lines += click(120, (402, 670))
    lines += ["1200 mouse_move 27 480", "1200 mouse_down 0 27 480", "1500 mouse_up 0 27 480"]
    lines += ["", "# The page switch, then the Hatchling tile (right column, bottom row)."]
    lines += click(1650, PAGE_SWITCH) + click(1800, HATCHLING_TILE)
    lines += ["", "# The day popup has gone by 2200: rub the egg, 60 pixels a frame, until it is full."]
    x, y = EGG
    lines.append("2200 mouse_move %d %d" % (x, y))
    lines.append("2200 mouse_down 0 %d %d" % (x, y))
    for i in range(1, 321):
        lines.append("%d mouse_move %d %d" % (2200 + i, x + (30 if i % 2 else -30), y))
    lines.append("2522 mouse_up 0 %d %d" % (x, y))
    lines += ["", "# Back to the menu, then three days away."]
    lines += key(2560, "Escape")
    lines += ["2700 pause", "2701 clock 2026-12-17T12:00:00Z", "2702 resume"]
    lines += ["", "# The egg again: the day popup plays, then the birthday popup is closed."]
    lines += click(2800, HATCHLING_TILE) + click(3200, CLOSE)
    lines += key(3400, "Escape")
    lines += ["3600 quit"]
    return lines


def dragon_visit():
    lines = ["# Written by tests/replays/make_hatchling_replay.py: change it there, not here.",
             "# ReplayTest writes the save first: consent given, the page switch revealed, a hatched",
             "# egg whose pile was emptied at 8:00 (four hours before the clock).",
             "0 seed 1234", "0 clock 2026-12-14T12:00:00Z", "0 resize 540 960", "0 touch_supported 0", ""]
    lines += click(150, PAGE_SWITCH) + click(300, HATCHLING_TILE)
    lines += ["", "# The pile, once the transition is over."]
    lines += click(500, PILE)
    lines += key(600, "Escape")
    lines += ["800 quit"]
    return lines


def main():
    for name, lines in (("hatchling_egg_visit.txt", egg_visit()), ("hatchling_dragon_collect.txt", dragon_visit())):
        with open(os.path.join(HERE, name), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
