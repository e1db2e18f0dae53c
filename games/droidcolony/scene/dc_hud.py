"""Droidcolony's on-screen side: the colony HUD (a 960x540 canvas), the three tutorial cards,
the out-of-energy warning, the flag-progress and virus-target markers, the collection effects
and the colony's own sounds. build() writes the assets and returns the objects, templates, view
fields and check entries."""
from dc_common import *  # noqa: F401,F403

UI = scenegen.layer("UI")
H = V + "GUI/"  # the HUD's path

# --- palette of the HUD ----------------------------------------------------------------------
PANEL = "#161c26"       # dark panels behind every label
PANEL_EDGE = "#2e3a4d"
TEXT = "#ffffff"
MUTED = "#c9d3e0"
GOLD = "#ffd24a"
ENERGY = "#5fe08a"
RECHARGE = "#1f8f55"
BUILD = "#2f6fd6"
REPAINT = "#7a4fd0"
BACK = "#b8362b"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": UI, "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(t, size, color=TEXT, align="MiddleCenter", fit=True):
    d = {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color, "raycastTarget": False,
         "fontStyle": "Bold"}
    if fit:
        d["bestFit"] = True
        d["minFontSize"] = max(10, size * 2 // 3)
    return d


def wrapped(t, size, color=TEXT):
    return {"text": t, "fontSize": size, "alignment": "MiddleCenter", "wordWrap": True, "color": color,
            "raycastTarget": False, "fontStyle": "Bold"}


def shape(color, radius=14, kind="Rectangle", raycast=False):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def calls(*methods):
    return {"calls": [{"target": "@MainController", "component": "MainController", "method": m} for m in methods]}


def button(name, rt, color, label, method, size=26, extra=None, children=None, active=True):
    comps = {"VectorShape": shape(color, 16, raycast=True), "Button": {"onClick": calls(method)}}
    comps.update(extra or {})
    kids = [ui("Label", rect((0, 0), (1, 1), (0, 0), (-16, -8)), {"Text": text(label, size)})] + (children or [])
    return ui(name, rt, comps, kids, active)


def panel(name, rt, children, color=PANEL):
    return ui(name, rt, {"VectorShape": shape(color, 14)}, children)


# --- the HUD -----------------------------------------------------------------------------------
top = 1
droids_panel = panel("Droids", rect((0, top), (0, top), (146, -10), (150, 58), (0, 1)), [
    ui("Caption", rect((0, 0), (0.45, 1), (6, 0), (-6, 0)), {"Text": text("DROIDS", 16, MUTED)}),
    ui("Count", rect((0.45, 0), (1, 1), (-6, 0), (-8, 0)), {"Text": text("1/9", 30)}),
])
gold_panel = panel("Gold", rect((0, top), (0, top), (308, -10), (190, 58), (0, 1)), [
    ui("Coin", rect((0, 0.5), (0, 0.5), (10, 4), (36, 36), (0, 0.5)), {"VectorShape": shape(GOLD, 18, "Circle")}, [
        ui("G", rect((0, 0), (1, 1)), {"Text": text("G", 20, "#4a3300")})]),
    ui("Amount", rect((0, 0.2), (1, 1), (24, 0), (-70, 0)), {"Text": text("0", 30)}),
    ui("SilverBack", rect((0, 0), (1, 0), (24, 9), (-70, 8), (0.5, 0)), {"VectorShape": shape("#39404d", 4)}),
    ui("Silver", rect((0, 0), (1, 0), (24, 9), (-70, 8), (0.5, 0)),
       {"Image": {"color": "#d8dde6", "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0,
                  "raycastTarget": False}}),
])
energy_panel = panel("Energy", rect((1, top), (1, top), (-10, -10), (330, 58), (1, 1)), [
    ui("Caption", rect((0, 0.4), (0, 1), (10, 0), (90, 0), (0, 0.5)), {"Text": text("ENERGY", 16, MUTED)}),
    ui("Clock", rect((0, 0.35), (0, 1), (96, 0), (124, 0), (0, 0.5)), {"Text": text("0:00:00", 28, ENERGY)}),
    ui("BarBack", rect((0, 0), (0, 0), (10, 8), (210, 10), (0, 0)), {"VectorShape": shape("#39404d", 4)}),
    ui("Bar", rect((0, 0), (0, 0), (10, 8), (210, 10), (0, 0)), {"VectorShape": shape(ENERGY, 4)}),
    button("Upgrade", rect((1, 0.5), (1, 0.5), (-6, 0), (96, 46), (1, 0.5)), "#8a6a12", "", "Droidcolony_OnBuyUpgradeWithData",
           children=[ui("Plus", rect((0, 0.5), (1, 1), (0, -1), (-8, -2)), {"Text": text("+1 MIN", 17)}),
                     ui("Price", rect((0, 0), (1, 0.5), (0, 2), (-8, -2)), {"Text": text("1", 17, GOLD)})]),
])
back = button("Quit", rect((0, 1), (0, 1), (10, -10), (124, 58), (0, 1)), BACK, "BACK", "Droidcolony_OnQuit", 26)
recharge = ui("Recharge", rect((1, 0), (1, 0), (-14, 14), (230, 92), (1, 0)),
              {"VectorShape": shape(RECHARGE, 20, raycast=True),
               "PointerEvents": {"onPointerDown": calls("Droidcolony_OnRechargeStart"),
                                 "onPointerUp": calls("Droidcolony_OnRechargeEnd")}},
              [ui("Label", rect((0, 0.45), (1, 1), (0, -4), (-16, -8)), {"Text": text("RECHARGE", 30)}),
               ui("Hint", rect((0, 0), (1, 0.45), (0, 6), (-16, -8)), {"Text": text("hold", 18, "#d7f7e2")})])
build_dots = [ui("Dot%d" % i, rect((0, 0), (0, 0), (24 + 22 * i, 12), (16, 16), (0.5, 0.5)),
                 {"Image": {"color": PALETTE[i], "raycastTarget": False}}) for i in range(3)]
build = ui("Build", rect((0, 0), (0, 0), (14, 14), (180, 92), (0, 0)),
           {"Button": {"onClick": calls("Droidcolony_OnBuildDroid")}, "Animator": {"controller": "dc_gui_build"}}, [
    ui("Background", rect((0, 0), (1, 1)), {"Image": {"color": BUILD, "raycastTarget": True}}),
    ui("BuildLabel", rect((0, 0.3), (1, 1), (0, 0), (-16, -8)), {"Text": text("BUILD", 30)}),
] + build_dots)
repaint = button("Recolour", rect((0, 0), (0, 0), (206, 78), (150, 56), (0, 0)), REPAINT, "REPAINT", "Droidcolony_OnRecolour", 24,
                 active=False)
locate = button("LocateNext", rect((0, 0), (0, 0), (206, 14), (150, 56), (0, 0)), "#3b4f6b", "FIND DROID",
                "Droidcolony_OnLocateNextDroid", 20)
bell = button("Notifications", rect((1, 1), (1, 1), (-10, -76), (150, 44), (1, 1)), "#3b4f6b", "REMIND ME",
              "Droidcolony_OnNotifyMe", 18, active=False)
gain_gold = ui("GainGold", rect((0, 1), (0, 1), (403, -39), (10, 10)), {"Animator": {"controller": "dc_gui_gold"}})
out_of_energy = ui("OutOfEnergy", rect((0.5, 1), (0.5, 1), (0, -80), (420, 48), (0.5, 1)),
                   {"VectorShape": shape("#7a1410", 14), "Animation": {"clips": ["dc_gui_alarm"], "clip": "dc_gui_alarm",
                                                                       "playAutomatically": True}},
                   [ui("Label", rect((0, 0), (1, 1), (0, 0), (-20, -6)), {"Text": text("OUT OF ENERGY - HOLD RECHARGE", 22)})],
                   active=False)


def card(name, lines, extra=None, anchor=(0.5, 0.5), pos=(0, 10), size=(460, 150)):
    kids = [ui("Text", rect((0, 0.3 if extra else 0), (1, 1), (0, 0), (-36, -20)), {"Text": text(lines, 24)})]
    kids += extra or []
    return ui(name, rect(anchor, anchor, pos, size), {"VectorShape": {"shape": "Rectangle", "cornerRadius": 18,
                                                                         "color": "#101620f0", "raycastTarget": False}},
              kids, active=False)


tutorial_recharge = card("TutorialRecharge", "Your droids have no energy.\nHOLD RECHARGE until the bar is half full.",
                         anchor=(1, 0), pos=(-240, 150), size=(450, 120))
tutorial_build = card("TutorialBuild", "You have gold! Tap BUILD\nto make another droid.", anchor=(0, 0), pos=(250, 215),
                      size=(420, 110))
tutorial_notifications = card("TutorialNotifications", "Your droids work while you are away\nas long as they have energy.", [
    button("NotifyMe", rect((0.5, 0), (0.5, 0), (0, 14), (220, 50), (0.5, 0)), RECHARGE, "GOT IT", "Droidcolony_OnNotifyMe", 24)],
    size=(470, 170))

hud = ui("GUI", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(20, (960, 540))}, [
    back, droids_panel, gold_panel, energy_panel, out_of_energy, recharge, build, repaint, locate, bell, gain_gold,
    tutorial_recharge, tutorial_build, tutorial_notifications], active=False)

# --- markers and effects (3D, on the colony's layer) -----------------------------------------------
MATS = {
    "dc_flag_progress": {"shader": "Unlit/Texture", "mainTexture": "dc_progress", "mainTextureScale": [1, 0.5]},
    "dc_flag_progress_back": {"shader": "Unlit/Color", "color": "#161c26"},
    "dc_target_ring": {"shader": "Unlit/Color", "color": "#ff3b30"},
    "dc_hold_ring": {"shader": "Unlit/Color", "color": "#ffffff"},
}

progress = obj("FlagProgress", None, None, None, {}, [
    mesh("Ring", "Disc", "dc_hold_ring", [0, 0.03, 0], FACE_UP, [0.9, 0.9, 1]),
    obj("Flag", [0, 0.9, 0], CAM_ROT, None, {}, [
        mesh("Back", "Quad", "dc_flag_progress_back", [0, 0, 0.01], None, [0.24, 0.8, 1]),
        mesh("ProgressBar", "Quad", "dc_flag_progress", [0, 0, 0], None, [0.18, 0.74, 1])]),
], active=False)
target = obj("VirusTarget", None, None, None, {}, [
    mesh("Marker", "Cube", "dc_target_ring", [0, 1.05, 0], [0, 45, 45], [0.2, 0.2, 0.2]),
    mesh("Ring", "Torus", "dc_target_ring", [0, 0.05, 0], None, [0.9, 0.3, 0.9]),
], active=False)


def burst(name, color, count):
    return obj(name, None, [-90, 0, 0], None, {"ParticleSystem": {
        "materials": ["dc_particle"], "playOnAwake": True, "looping": False, "duration": 0.5, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": count}], "startLifetime": {"min": 0.5, "max": 0.9, "random": True},
        "startSpeed": {"min": 1.2, "max": 2.4, "random": True}, "startSize": {"min": 0.08, "max": 0.16, "random": True},
        "startColor": {"min": color, "max": color}, "gravityModifier": 0.5, "shape": "Cone", "radius": 0.1,
        "coneAngle": 30, "maxParticles": 30, "colorOverLifetime": True, "colorStart": [1, 1, 1, 1],
        "colorEnd": [1, 1, 1, 0]}})


take_coin = burst("DC_TakeCoin", [1, 0.82, 0.25, 1], 16)
take_color = burst("DC_TakeColor", [0.6, 0.9, 1, 1], 20)

# --- sounds --------------------------------------------------------------------------------------
def tone(freq, dur, to=None, wave="square", gain=0.3, at=0.0, attack=0.005, release=0.05):
    t = {"type": "tone", "wave": wave, "freq": freq, "duration": dur, "gain": gain, "at": at,
         "envelope": {"attack": attack, "release": release}}
    if to:
        t["to"] = to
    return t


SOUNDS = {
    "dc_background": [tone(110, 4.0, wave="sine", gain=0.16, attack=0.05, release=0.05),
                      tone(165, 4.0, wave="sine", gain=0.09, attack=0.05, release=0.05),
                      tone(220, 2.0, to=247, wave="triangle", gain=0.05, attack=0.5, release=0.5, at=1.0)],
    "dc_alarm": [tone(880, 0.25, wave="square", gain=0.14), tone(660, 0.25, wave="square", gain=0.14, at=0.5)],
    "dc_collect": [tone(988, 0.06, wave="square", gain=0.2), tone(1319, 0.12, wave="square", gain=0.2, at=0.06)],
    "dc_gain_gold": [tone(784, 0.08, wave="triangle"), tone(988, 0.08, wave="triangle", at=0.08),
                     tone(1319, 0.25, wave="triangle", at=0.16)],
    "dc_color_pickup": [tone(600, 0.3, to=1400, wave="sine", gain=0.3)],
    "dc_set_flag": [tone(523, 0.08, wave="triangle"), tone(784, 0.16, wave="triangle", at=0.08)],
    "dc_select": [tone(1200, 0.05, wave="sine", gain=0.3), tone(1600, 0.07, wave="sine", gain=0.3, at=0.05)],
    "dc_flag_progress": [tone(300, 1.0, to=900, wave="triangle", gain=0.18, attack=0.02, release=0.05)],
    "dc_target": [tone(700, 0.1, to=300, wave="saw", gain=0.22), tone(700, 0.1, to=300, wave="saw", gain=0.22, at=0.12)],
    "dc_recharge": [tone(180, 2.5, to=720, wave="saw", gain=0.12, attack=0.05, release=0.1)],
    "dc_energy_full": [tone(440, 0.1, wave="square", gain=0.18), tone(660, 0.1, wave="square", gain=0.18, at=0.1),
                       tone(880, 0.2, wave="square", gain=0.18, at=0.2)],
    "dc_upgrade": [tone(523, 0.1, wave="triangle"), tone(659, 0.1, wave="triangle", at=0.1),
                   tone(1046, 0.25, wave="triangle", at=0.2)],
    "dc_click": [tone(1500, 0.03, wave="square", gain=0.2)],
    "dc_droid_spawn": [tone(200, 0.5, to=800, wave="saw", gain=0.15, attack=0.02), tone(800, 0.2, wave="triangle", gain=0.2, at=0.5),
                       tone(1200, 0.25, wave="triangle", gain=0.2, at=0.62)],
}
SOURCES = [("Background", "dc_background", True, 0.5), ("Alarm", "dc_alarm", True, 0.5), ("Collect", "dc_collect", False, 0.7),
           ("GainGold", "dc_gain_gold", False, 0.8), ("ColorPickup", "dc_color_pickup", False, 0.7),
           ("SetFlag", "dc_set_flag", False, 0.7), ("Select", "dc_select", False, 0.7),
           ("FlagProgress", "dc_flag_progress", False, 0.6), ("Target", "dc_target", False, 0.7),
           ("Recharge", "dc_recharge", True, 0.5), ("EnergyFull", "dc_energy_full", False, 0.7),
           ("Upgrade", "dc_upgrade", False, 0.8), ("Click", "dc_click", False, 0.7),
           ("DroidSpawn", "dc_droid_spawn", False, 0.8)]
sounds = obj("Sounds", None, None, None, {}, [
    obj(n, None, None, None, {"AudioSource": dict({"outputGroup": "Mechlings", "clip": c, "volume": v, "playOnAwake": False},
                                                   **({"loop": True} if loop else {}))}, layer=None)
    for n, c, loop, v in SOURCES], layer=None)


def src(name):
    return V + "Sounds/" + name + ":AudioSource"


# --- clips and animator graphs of the HUD ------------------------------------------------------------
def pulse(length, peak):
    return scenegen.clip(length, scenegen.axis_curves("", "localScale", [(0, 1), (length * 0.4, peak), (length, 1)]))


CLIPS = {
    "dc_gui_pulse": pulse(0.45, 1.18),
    "dc_gui_idle": scenegen.clip(0.1, []),
    "dc_gui_alarm": scenegen.clip(1.0, scenegen.axis_curves("", "localScale", [(0, 1), (0.5, 1.06), (1.0, 1)], axes="xy"),
                                  "loop"),
}
GRAPHS = {
    "dc_gui_build": {"parameters": [], "layers": [scenegen.animator_layer(
        [scenegen.state("Idle", "dc_gui_idle", loop=True), scenegen.state("Play", "dc_gui_pulse")],
        [scenegen.after("Play", "Idle")], default_state="Idle")]},
    "dc_gui_gold": {"parameters": [], "layers": [scenegen.animator_layer(
        [scenegen.state("Idle", "dc_gui_idle", loop=True), scenegen.state("BombRechargePlay", "dc_gui_pulse")],
        [scenegen.after("BombRechargePlay", "Idle")], default_state="Idle")]},
}


def build():
    for name, m in MATS.items():
        write("materials/%s.json" % name, m)
    for name, clip in CLIPS.items():
        write("clips/%s.json" % name, clip)
    for name, graph in GRAPHS.items():
        write("animators/%s.json" % name, graph, ["The colony HUD's button pulse: Idle until the view plays its pulse state.",
                                                  "Written by games/droidcolony/scene/dc_hud.py; edit the script and run it again."])
    for name, parts in SOUNDS.items():
        write("sounds/%s.json" % name, {"channels": 1, "seed": 7, "normalize": 0.7, "parts": parts})
    view = {
        "guiRoot": V + "GUI", "actionFlagProgress": V + "Colony/FlagProgress",
        "actionFlagProgressBar": V + "Colony/FlagProgress/Flag/ProgressBar:Renderer",
        "virusTarget": V + "Colony/VirusTarget",
        "droidsLabel": H + "Droids/Count:Text", "availableDataLabel": H + "Gold/Amount:Text",
        "availableDataProgress": H + "Gold/Silver:Image", "availableEnergyLabel": H + "Energy/Clock:Text",
        "energyBar": H + "Energy/Bar", "upgradeTimePriceLabel": H + "Energy/Upgrade/Price:Text",
        "upgradeTimeButton": H + "Energy/Upgrade:Button", "buildDroidButton": H + "Build:Button",
        "buildDroidButtonBuild": H + "Build/BuildLabel", "buildDroidButtonBackground": H + "Build/Background:Image",
        "buildDroidButtonAnimator": H + "Build:Animator",
        "buildDroidButtonSprite": [H + "Build/Dot%d:Image" % i for i in range(3)],
        "recolourButton": H + "Recolour", "notificationsButton": H + "Notifications", "gainGoldAnimator": H + "GainGold:Animator",
        "tutorialRecharge": H + "TutorialRecharge", "tutorialBuild": H + "TutorialBuild",
        "tutorialNotifications": H + "TutorialNotifications", "outOfEnergyFX": H + "OutOfEnergy",
        "takeCoinTemplate": "@DC_TakeCoin", "takeColorFXTemplate": "@DC_TakeColor",
        "backgroundSoundSource": src("Background"), "backgroundAlarmSoundSource": src("Alarm"),
        "collectDataSoundSource": src("Collect"), "gainGoldSoundSource": src("GainGold"),
        "colorPickupAudioSource": src("ColorPickup"), "setActionFlagSoundSource": src("SetFlag"),
        "onSelectDroidSoundSource": src("Select"), "flagProgressAudioSource": src("FlagProgress"),
        "targetVirusAudioSource": src("Target"), "rechargeSoundSource": src("Recharge"),
        "energyFullSoundSource": src("EnergyFull"), "upgradeSoundSource": src("Upgrade"), "clickSoundSource": src("Click"),
        "droidSpawnSoundSource": src("DroidSpawn"),
    }
    paths = ["Droidcolony/GUI", "Droidcolony/Colony/FlagProgress/Flag/ProgressBar", "Droidcolony/Colony/VirusTarget",
             "Droidcolony/Sounds"]
    states = {"Droidcolony/GUI/Build:Animator": ["Play"], "Droidcolony/GUI/GainGold:Animator": ["BombRechargePlay"]}
    assets = {"Material": sorted(MATS), "AnimationClip": sorted(CLIPS), "AnimatorController": sorted(GRAPHS)}
    return {"hud": hud, "sounds": sounds, "markers": [progress, target], "templates": [take_coin, take_color],
            "view": view, "paths": paths, "states": states, "assets": assets}
