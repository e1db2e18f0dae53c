#!/usr/bin/env python3
"""Writes tests/replays/webcrawl_rounds_and_shop.txt, the recorded Webcrawl visit ReplayTest plays.

    python3 tests/replays/make_webcrawl_replay.py build/ci/app/twentyfold

A round is played by sweeps of taps over every node of the authored web (read from
assets/scenes/main/webcrawl.json): a tap on a node that is no destination does nothing, so
whatever the round's random web, each sweep moves whoever's turn it is, and the round ends.
Where the round ends depends on the seeded random draws, so the script finds it by running the
game: it plays the visit so far with --frames N and reads the play counter the end screen
writes (TimesPlayed_Webcrawl), narrowing N down; the sweeps stop there and the end screen's
buttons are tapped once it has settled. It plays rounds until the purse holds one gold coin,
then opens the shop, pages the green half to the cheapest spider, buys it, closes the shop and
goes back to the menu. Run it again when the web, the end screen or the launch's random draws
change.
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(REPO, "tests", "replays", "webcrawl_rounds_and_shop.txt")

# Screen points (pixels from the bottom-left of the 540x960 portrait screen).
WEBCRAWL_TILE = (402, 500)
END_REPLAY = (80, 495)
END_MENU = (207, 495)
END_SHOP = (333, 495)
SHOP_GREEN_PREVIOUS = (60, 264)
SHOP_GREEN_BUY = (230, 81)
SHOP_CLOSE = (140, 480)
MENU_SOUND = (42, 920)
ORIGIN_X = 400  # the root's x in the scene
PIXELS_PER_UNIT = 24  # orthographic size 20 over 480 pixels

TAP_EVERY = 4       # frames between taps of a sweep
SETTLE = 150        # frames from the end screen's opening to its buttons taking taps
FIRST_SWEEP = 260   # the transition is over and the round has begun

HEADER = """# A visit to Webcrawl on a fresh save, written by tests/replays/make_webcrawl_replay.py (run
# it again rather than edit this file): consent, the Webcrawl tile on the two-player page, rounds
# played by sweeps of taps over every node of the web (a tap on a node that is no destination
# does nothing, so each sweep moves whoever's turn it is), the end screen's replay button
# between rounds, then its shop button once the purse holds a gold coin: the green half pages
# back to the first spider (one gold), buys it and closes the shop, and the menu button leads
# home, where the sound button is switched off. The date is a gold-rush Saturday (rounds pay
# 2.5 coins a gold).
# Pointer positions are pixels from the bottom-left of the 540x960 portrait screen.
0 seed 1234
0 clock 2026-12-26T16:31:05Z
0 resize 540 960
0 touch_supported 0

# Consent popup: tick "I agree to the use of my data", then "Accept and play".
60 mouse_move 80 375
60 mouse_down 0 80 375
62 mouse_up 0 80 375
80 mouse_move 270 292
80 mouse_down 0 270 292
82 mouse_up 0 270 292
"""


def node_points():
    text = "".join(line for line in open(os.path.join(REPO, "assets", "scenes", "main", "webcrawl.json"))
                   if not line.lstrip().startswith("//"))
    scene = json.loads(text)
    root = scene["objects"][0]

    def child(o, name):
        return next(c for c in o["children"] if c["name"] == name)
    web = child(root, "Web")
    coins = child(web, "CoinsRoot")
    points = []
    for n in coins["children"]:
        x, y = n["position"][0], n["position"][1]
        points.append((n["name"], round(270 + x * PIXELS_PER_UNIT), round(480 + y * PIXELS_PER_UNIT)))
    return points


def tap(frame, point, what=None):
    lines = ["# " + what] if what else []
    x, y = point
    lines += ["%d mouse_move %d %d" % (frame, x, y), "%d mouse_down 0 %d %d" % (frame, x, y),
              "%d mouse_up 0 %d %d" % (frame + 2, x, y)]
    return lines


def sweeps(start, end, points):
    lines = []
    frame = start
    while frame < end:
        for _, x, y in points:
            if frame >= end:
                break
            lines += tap(frame, (x, y))
            frame += TAP_EVERY
    return lines


def run(app, lines, frames):
    """The store the visit leaves when the game quits after `frames` frames."""
    with tempfile.TemporaryDirectory() as d:
        replay = os.path.join(d, "visit.txt")
        with open(replay, "w") as f:
            f.write("\n".join(lines) + "\n%d quit\n" % (frames + 10000))
        save = os.path.join(d, "save")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        subprocess.run([app, "--replay", replay, "--save-dir", save, "--frames", str(frames)], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, cwd=REPO)
        db = sqlite3.connect(os.path.join(save, "store.sqlite3"))
        store = {k: v for k, v in db.execute("SELECT key, value FROM kv")}
        db.close()
        return store


def end_screen_frame(app, lines, rounds, low, high):
    """The first frame count after which the end screen has counted `rounds` rounds."""
    def counted(n):
        return int(run(app, lines, n).get("TimesPlayed_Webcrawl", 0)) >= rounds
    if not counted(high):
        sys.exit("round %d had not ended by frame %d" % (rounds, high))
    while high - low > 1:
        mid = (low + high) // 2
        low, high = (low, mid) if counted(mid) else (mid, high)
    return high


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    app = os.path.abspath(sys.argv[1])
    points = node_points()
    lines = HEADER.rstrip("\n").split("\n")
    lines += [""] + tap(120, WEBCRAWL_TILE, "Two-player page: the Webcrawl tile.")
    start = FIRST_SWEEP
    rounds = 0
    while True:
        rounds += 1
        body = sweeps(start, start + 9000, points)
        end = end_screen_frame(app, lines + body, rounds, start, start + 9000)
        lines += ["", "# Round %d: sweeps over the web until the end screen opens (at frame %d)." % (rounds, end)]
        lines += sweeps(start, end, points)
        coins = int(run(app, lines, end + 5).get("CoinsCollected", 0))
        settled = end + SETTLE
        if coins >= 100:
            break
        lines += [""] + tap(settled, END_REPLAY, "The end screen's replay button (%d coins so far)." % coins)
        start = settled + 120
    frame = settled
    lines += [""] + tap(frame, END_SHOP, "The end screen's shop button (%d coins in the purse)." % coins)
    frame += 60
    lines += ["", "# The green half pages back from spider 5 to spider 0, the one-gold spider, and buys it."]
    for _ in range(5):
        lines += tap(frame, SHOP_GREEN_PREVIOUS)
        frame += 20
    lines += tap(frame, SHOP_GREEN_BUY)
    frame += 60
    lines += [""] + tap(frame, SHOP_CLOSE, "Back to the end screen, which pays nothing again.")
    frame += 60
    lines += [""] + tap(frame, END_MENU, "The menu button leads home.")
    frame += 300
    lines += [""] + tap(frame, MENU_SOUND, "The sound button answers only on the menu: sound off shows the menu is up.")
    frame += 60
    lines += ["", "%d quit" % frame]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    store = run(app, lines[:-1], frame)
    print("written %s: %d rounds; store %s" % (OUT, rounds, {k: v for k, v in store.items() if "WC" in k or k in (
        "CoinsCollected", "TimesPlayed_Webcrawl", "ShowTutorial_Webcrawl", "OptionsSound")}))


if __name__ == "__main__":
    main()
