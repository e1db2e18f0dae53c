#!/usr/bin/env python3
"""Writes tests/replays/hopchords_duel.txt, the recorded Hopchords visit ReplayTest plays.

    python3 tests/replays/make_hopchords_replay.py build/ci/app/twentyfold

Two players on a touch screen: consent, the Hopchords tile on the two-player page, then each
player taps their half of the landscape screen (a finger down for 20 frames, then lifted) just
before their runner's next gap, so both runners hop from chunk to chunk for ten seconds; then
nobody taps and the first runner to run out of platform drowns. Where the gaps are depends on
the seeded random track, so the script finds the taps by running the game: it plays the visit
with --frames N and reads the store the game leaves when it quits (the play counter says the
end screen has opened, so the round ended about CUPS frames before). It moves a horizon forward
and, whenever the round would end before it, adds the latest tap (of one half, else of both)
that keeps both runners going past it. Then it opens the end screen's shop (a page on each half,
a refused purchase, close), taps its replay button, lets the second round run out untouched,
taps the menu button and quits with the back key. Run it again when the track, the end screen
or the launch's random draws change.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(REPO, "tests", "replays", "hopchords_duel.txt")
TILE = (138, 670)       # portrait 540x960: the two-player page's top-left tile
END_REPLAY = (324, 282)  # landscape 960x540: the end screen's middle row
END_MENU = (428, 282)
END_SHOP = (532, 282)
SHOP_BOTTOM_NEXT = (497, 108)   # the bottom half's shop
SHOP_BOTTOM_BUY = (709, 108)
SHOP_TOP_NEXT = (463, 432)      # the top half's, turned over: its next arrow is on the left
SHOP_CLOSE = (630, 270)         # the strip between the halves
BOTTOM = (480, 120)      # a point of each half
TOP = (480, 420)
FIRST_TAP = 240          # the transition is over and the round has begun
SETTLE = 200             # frames from the end screen's opening to its buttons taking taps
HOLD = 20                # frames a jump's finger stays down
STEP = 30                # frames the horizon moves at a time
PLAY = 600               # frames of the first round the search keeps both runners going for
CUPS = 100               # frames from a drowning to the end screen counting the round

HEADER = """# A Hopchords duel on a fresh save, written by tests/replays/make_hopchords_replay.py (run it
# again rather than edit this file): consent, the Hopchords tile on the two-player page, a round
# in which both players tap their halves of the landscape screen just before their gaps so both
# runners hop over several chunks, then stop and the first to run out of platform drowns, the winner's cup and the end screen, its
# shop (the bottom half pages to a locked character and is refused it: a fresh purse holds no 10
# gold; the top half pages on; close), its replay button, a second round left to run out, the
# menu button, and the back key that saves and quits from the menu.
# Pointer and touch positions are pixels from the bottom-left: the 540x960 portrait screen on
# the menu, the 960x540 landscape screen in the game.
0 seed 3030
0 clock 2026-12-23T15:00:00Z
0 resize 540 960
0 touch_supported 1
# Consent popup: tick the box, then "Accept and play".
60 mouse_move 80 375
60 mouse_down 0 80 375
62 mouse_up 0 80 375
80 mouse_move 270 292
80 mouse_down 0 270 292
82 mouse_up 0 270 292
# The Hopchords tile (two-player page, left column, top row).
120 mouse_move %d %d
120 mouse_down 0 %d %d
122 mouse_up 0 %d %d
""" % (TILE * 3)


def tap(frame, point, what=None):
    lines = ["# " + what] if what else []
    x, y = point
    lines += ["%d mouse_move %d %d" % (frame, x, y), "%d mouse_down 0 %d %d" % (frame, x, y),
              "%d mouse_up 0 %d %d" % (frame + 2, x, y)]
    return lines


def jumps(events):
    """The touch lines of the jumps: (frame, finger, hold) each, a finger down on its half then lifted."""
    lines = []
    for frame, finger, hold in events:
        x, y = BOTTOM if finger == 1 else TOP
        lines.append((frame, "%d touch_down %d %d %d" % (frame, finger, x, y)))
        lines.append((frame + hold, "%d touch_up %d %d %d" % (frame + hold, finger, x, y)))
    return [l for _, l in sorted(lines, key=lambda e: e[0])]


def run(app, lines, frames):
    """The store the visit leaves when the game quits after `frames` frames."""
    with tempfile.TemporaryDirectory() as d:
        replay = os.path.join(d, "visit.txt")
        with open(replay, "w") as f:
            f.write("\n".join(lines) + "\n%d quit\n" % (frames + 10000))
        save = os.path.join(d, "save")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        subprocess.run([app, "--headless", "--replay", replay, "--save-dir", save, "--frames", str(frames)], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, cwd=REPO)
        db = sqlite3.connect(os.path.join(save, "store.sqlite3"))
        store = {k: v for k, v in db.execute("SELECT key, value FROM kv")}
        db.close()
        return store


def end_frame(app, lines, low, high):
    """The first frame by which the end screen has counted the rounds so far."""
    rounds = str(1 + sum(1 for l in lines if "Replay" in l and l.startswith("#")))
    if str(run(app, lines, high).get("TimesPlayed_Hopchords")) != rounds:
        return None
    while high - low > 4:
        mid = (low + high) // 2
        if str(run(app, lines, mid).get("TimesPlayed_Hopchords")) == rounds:
            high = mid
        else:
            low = mid
    return high


def alive(app, head, events, frame):
    """Whether the round is still on at `frame`: its end screen has not counted it CUPS later."""
    return str(run(app, head + jumps(events), frame + CUPS).get("TimesPlayed_Hopchords")) != "1"


def main():
    app = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build", "ci", "app", "twentyfold"))
    head = HEADER.rstrip("\n").split("\n")
    # Greedy: move a horizon forward a step at a time; when the round would end before it, add
    # the one jump (or one jump a half) that keeps both runners going past it.
    events = []
    last = {1: FIRST_TAP - HOLD, 2: FIRST_TAP - HOLD}
    horizon = FIRST_TAP
    while horizon < FIRST_TAP + PLAY:
        horizon += STEP
        if alive(app, head, events, horizon):
            continue
        found = None
        for finger in (1, 2):
            for t in range(horizon - 4, last[finger] + HOLD + 6, -4):
                trial = events + [(t, finger, HOLD)]
                if alive(app, head, trial, horizon):
                    found = trial
                    last[finger] = t
                    break
            if found:
                break
        if not found:
            for tb in range(horizon - 4, last[1] + HOLD + 6, -8):
                for tt in range(horizon - 4, last[2] + HOLD + 6, -8):
                    trial = events + [(tb, 1, HOLD), (tt, 2, HOLD)]
                    if alive(app, head, trial, horizon):
                        found = trial
                        last[1], last[2] = tb, tt
                        break
                if found:
                    break
        if not found:
            print("no jump carries both runners past frame %d" % horizon)
            break
        events = found
        print("frame %d: %d jumps" % (horizon, len(events)))
    end = end_frame(app, head + jumps(events), FIRST_TAP, horizon + 2000)
    print("round 1 ends by frame %s" % end)
    if end is None:
        sys.exit("the round never ended")
    lines = head + ["# Round 1: each player taps their half just before their runner's next gap."] + jumps(events)
    coins = run(app, lines, end).get("CoinsCollected", 0)
    print("end screen by frame %d, %s coins" % (end, coins))
    f = end + SETTLE
    lines += tap(f, END_SHOP, "End screen: the shop.")
    lines += tap(f + 60, SHOP_BOTTOM_NEXT, "Bottom half: next character (8, locked).")
    lines += tap(f + 100, SHOP_BOTTOM_BUY, "Bottom half: buy it; the purse holds no 10 gold, so it is refused.")
    lines += tap(f + 140, SHOP_TOP_NEXT, "Top half: next character (5).")
    lines += tap(f + 180, SHOP_CLOSE, "Close: back to the same end screen.")
    f += 240
    lines += tap(f, END_REPLAY, "End screen: Replay; round 2 runs out untouched, in the environment it draws.")
    second = end_frame(app, lines, f, f + 2000)
    if second is None:
        sys.exit("the second round never reached its end screen")
    f = second + SETTLE
    lines += tap(f, END_MENU, "End screen: Menu.")
    lines += ["# The back key on the menu saves and quits.", "%d key_down Escape" % (f + 150), "%d key_up Escape" % (f + 152)]
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
