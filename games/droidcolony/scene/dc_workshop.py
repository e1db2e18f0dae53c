"""Droidcolony's workshop: a stage far from the map (its camera sees only the stage: the
backdrop, the turntable and the display droid) and a canvas beside the droid with the skin's
name, description and price, the unlock, build, apply and close buttons, the skin arrows, the
three colour slots and the palette row. build() returns the objects, view fields and checks."""
from dc_common import *  # noqa: F401,F403
import dc_agents
from dc_hud import UI, PANEL, TEXT, MUTED, GOLD, BUILD, REPAINT, BACK, rect, ui, text, shape, calls

STAGE = (30000.0, 0.0, 0.0)  # away from the map: the colony camera never sees it
W = V + "Workshop/"
SKINS = [("WORKER", "The first droid: digs, builds and fights a little of everything."),
         ("BRAWLER", "A heavy frame that takes more hits before it falls."),
         ("GUNNER", "A faster gun: hits viruses half as often again."),
         ("SCHOLAR", "A bright bulb on its head: it learns twice as fast."),
         ("SPRINTER", "Light tracks that carry it across the map quicker."),
         ("JETTER", "Four turbines: the fastest walker of them all."),
         ("GUARDIAN", "A sturdy shell: more health at every level."),
         ("MINER", "A flashlight and a sharp pick: digs rubble three times as fast."),
         ("BUILDER", "Its tools lay floor three times as fast."),
         ("MEDIC", "Heals the droids it meets while it works."),
         ("HOVER", "Floats over the ground on a pulsing field.")]
MATS = {
    "dc_ws_backdrop": {"shader": "Unlit/Color", "color": "#1d2a3d"},
    "dc_ws_floor": {"shader": "Diffuse", "color": "#3a4a60"},
    "dc_ws_rim": {"shader": "Unlit/Color", "color": "#5fc8ff"},
}

# The stage is turned like the colony's view (yaw 135), so the colony's sun lights it the same.
stage = obj("Workshop3D", list(STAGE), [0, 135, 0], None, {}, [
    mesh("Backdrop", "Quad", "dc_ws_backdrop", [0.6, 0.4, 2.5], None, [8, 5, 1]),
    mesh("Floor", "Cylinder", "dc_ws_floor", [0, -0.03, 0], None, [1.5, 0.03, 1.5]),
    mesh("Rim", "Cylinder", "dc_ws_rim", [0, -0.05, 0], None, [1.62, 0.02, 1.62]),
    obj("Turntable", None, [0, 200, 0], [1.25, 1.25, 1.25], {}, [
        obj("Droid", None, None, None, {}, [dc_agents.droid_model("DisplayDroid", with_animator=False)])]),
    obj("Camera", [0.63, 1.3, -5], [12, 0, 0], None, {
        "Camera": {"orthographic": True, "orthographicSize": 0.95, "nearClipPlane": 0.3, "farClipPlane": 20, "depth": 5,
                   "clearFlags": "SolidColor", "backgroundColor": "#1d2a3d", "cullingMask": 1 << LAYER}}),
], active=False)


def button(name, rt, color, label, method, arg=None, size=24, children=None, extra=None):
    call = {"target": "@MainController", "component": "MainController", "method": method}
    if arg is not None:
        call["mode"] = "Int"
        call["intArgument"] = arg
    comps = {"VectorShape": shape(color, 14, raycast=True), "Button": {"onClick": {"calls": [call]}}}
    comps.update(extra or {})
    kids = ([ui("Label", rect((0, 0), (1, 1), (0, 0), (-12, -6)), {"Text": text(label, size)})] if label else []) + (children or [])
    return ui(name, rt, comps, kids)


def swatch_button(name, x, y, size, method, arg, count=False):
    """A button whose own image is its outline, with the swatch inside (and its count)."""
    kids = [ui("Color", rect((0, 0), (1, 1), (0, 0), (-12, -12)), {"Image": {"color": "#ffffff", "raycastTarget": False}})]
    if count:
        kids.append(ui("Count", rect((1, 0), (1, 0), (2, -2), (30, 22), (1, 0)),
                       {"VectorShape": shape("#101620", 6)}, [
                           ui("Text", rect((0, 0), (1, 1)), {"Text": text("0", 15)})]))
    return ui(name, rect((0, 0), (0, 0), (x, y), (size, size), (0, 0)),
              {"Image": {"color": "#2e3a4d", "raycastTarget": True},
               "Button": {"onClick": {"calls": [{"target": "@MainController", "component": "MainController",
                                                  "method": method, "mode": "Int", "intArgument": arg}]}}}, kids)


slots = [swatch_button("Slot%d" % (i + 1), 24 + 92 * i, 24, 80, "Droidcolony_OnBuildDroid_SetColorSelectID", i + 1)
         for i in range(3)]
palette = ui("Palette", rect((0, 0), (1, 0), (0, 0), (0, 130), (0.5, 0)), {}, [
    swatch_button("Color%d" % i, 318 + 70 * i, 32, 62, "Droidcolony_OnBuildDroid_SetCurrentColor", i, count=i >= 3)
    for i in range(len(PALETTE))], active=False)
tray = ui("Tray", rect((0, 0), (1, 0), (0, 0), (0, 140), (0.5, 0)), {"VectorShape": shape(PANEL, 0, raycast=True)}, [
    ui("Hint", rect((0, 1), (0, 1), (24, -4), (280, 20), (0, 1)), {"Text": text("COLOURS: TAP A SLOT", 15, MUTED, "MiddleLeft")}),
] + slots)
side = ui("Side", rect((1, 0), (1, 1), (0, 140), (360, -140 - 76), (1, 0)), {"VectorShape": shape(PANEL, 0, raycast=True)}, [
    ui("Name", rect((0, 1), (1, 1), (0, -16), (-30, 44), (0.5, 1)), {"Text": text("WORKER", 34)}),
    ui("Description", rect((0, 1), (1, 1), (0, -66), (-36, 96), (0.5, 1)),
       {"Text": {"text": SKINS[0][1], "fontSize": 20, "alignment": "UpperCenter", "wordWrap": True, "color": MUTED,
                 "raycastTarget": False}}),
    button("Unlock", rect((0.5, 0), (0.5, 0), (0, 84), (300, 60), (0.5, 0)), "#8a6a12", "", "Droidcolony_OnBuildDroid_UnlockSkin",
           children=[ui("Label", rect((0, 0), (1, 1), (0, 0), (-12, -6)), {"Text": text("UNLOCK FOR 100 G", 24)})]),
    button("Build", rect((0.5, 0), (0.5, 0), (0, 84), (300, 60), (0.5, 0)), BUILD, "", "Droidcolony_OnBuildDroid_Buy",
           children=[ui("Label", rect((0, 0), (0.62, 1), (10, 0), (-10, -6)), {"Text": text("BUILD", 26)}),
                     ui("Coin", rect((0.62, 0.5), (0.62, 0.5), (8, 0), (30, 30), (0, 0.5)), {"VectorShape": shape(GOLD, 15, "Circle")}),
                     ui("Price", rect((0.62, 0), (1, 1), (44, 0), (-50, -6)), {"Text": text("2", 26, TEXT, "MiddleLeft")})]),
    button("Apply", rect((0.5, 0), (0.5, 0), (0, 84), (300, 60), (0.5, 0)), REPAINT, "REPAINT FOR 1 G", "Droidcolony_OnRecolourApply"),
    button("Close", rect((0.5, 0), (0.5, 0), (0, 14), (300, 56), (0.5, 0)), BACK, "CLOSE", "Droidcolony_OnBuildDroid_Close"),
])
arrows = [button("Left", rect((0, 0.5), (0, 0.5), (20, 30), (64, 100), (0, 0.5)), "#3b4f6b", "<", "Droidcolony_OnBuildDroid_PreviousSkin",
                 size=44),
          button("Right", rect((0, 0.5), (0, 0.5), (516, 30), (64, 100), (0, 0.5)), "#3b4f6b", ">", "Droidcolony_OnBuildDroid_NextSkin",
                 size=44)]
lock = ui("Lock", rect((0, 1), (0, 1), (300, -96), (180, 44), (0.5, 1)), {"VectorShape": shape("#7a1410", 12)}, [
    ui("Label", rect((0, 0), (1, 1), (0, 0), (-12, -4)), {"Text": text("LOCKED", 26)})], active=False)
panel = ui("BuildDroidGUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(30, (960, 540))},
           [tray, palette, side, lock] + arrows, active=False)


def build():
    for name, m in MATS.items():
        write("materials/%s.json" % name, m)
    P = W + "BuildDroidGUI/"
    S = P + "Side/"
    view = {
        "buildDroidGUI": W + "BuildDroidGUI", "buildDroidGUICamera": V + "Colony/Workshop3D",
        "buildDroidGUIDroid": V + "Colony/Workshop3D/Turntable/Droid", "buildDroidGUIDroidNode": V + "Colony/Workshop3D/Turntable",
        "buildDroidGUISkinLock": P + "Lock", "buildDroidGUIUnlockButton": S + "Unlock", "buildDroidGUIBuildButton": S + "Build",
        "buildDroidGUIApplyButton": S + "Apply", "buildDroidGUILeftButton": P + "Left", "buildDroidGUIRightButton": P + "Right",
        "buildDroidGUIColorSelection": P + "Palette",
        "buildDroidGUIColorSelectButton": [P + "Tray/Slot%d" % (i + 1) for i in range(3)],
        "buildDroidGUIColorSelectButtonColor": [P + "Tray/Slot%d/Color:Image" % (i + 1) for i in range(3)],
        "buildDroidGUIColorSelectionButton": [P + "Palette/Color%d" % i for i in range(len(PALETTE))],
        "buildDroidGUIColorSelectionButtonColor": [P + "Palette/Color%d/Color:Image" % i for i in range(len(PALETTE))],
        "buildDroidGUIColorSelectionButtonColorCount": [(P + "Palette/Color%d/Count/Text:Text" % i) if i >= 3 else None
                                                         for i in range(len(PALETTE))],
        "buildDroidGUIBuildButtonPrice": S + "Build/Price:Text", "buildDroidGUIName": S + "Name:Text",
        "buildDroidGUIDescription": S + "Description:Text",
        "buildDroidGUIOutlineActiveColor": "#ffd24a", "buildDroidGUIOutlineInactiveColor": "#2e3a4d",
        "skinNames": [n for n, _ in SKINS], "skinDescriptions": [d for _, d in SKINS],
        "notEnoughCoinsSound": "@Quicksum/Sounds/NotEnoughCoins:AudioSource",
    }
    paths = ["Droidcolony/Workshop/BuildDroidGUI", "Droidcolony/Colony/Workshop3D/Turntable/Droid/DisplayDroid"]
    return {"panel": obj("Workshop", None, None, None, {}, [panel], layer=None), "stage": stage, "view": view,
            "paths": paths, "assets": {"Material": sorted(MATS)}}
