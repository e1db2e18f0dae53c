"""Paperraid's view: the root "Paperraid" with PaperraidView, the camera rig, the light, the
level-end effect, the end-game flyby, the in-game display and the toy shop.

Loaded by make_paperraid_scene.py, which calls build(ctx) and adds the roots it returns to
assets/scenes/main/paperraid.json. The world (PaperraidWorld: the streamer, the plane, the
target marker and the templates) is that script's; this module refers to it by path.

Sections ("# --- name"): palette and assets, camera rig, level-end effect, display, toy shop,
view, build."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402

V = "@Paperraid/"
W = "@PaperraidWorld/"
CAMERA = V + "CameraRig/Arm/Camera:Camera"  # the game camera; the streamer measures from it too
QUIT = "CameraRig/Arm/Camera/QuitButton"

# --- palette and assets --------------------------------------------------------------------
# One palette for the bomber's display: night blue panels, sunny orange for the bomb, green
# for the repair, gold for coins; white text on the dark panels.
PANEL = "#14213dd9"
PANEL_SOLID = "#14213d"
BOMB = "#f08a24"
REPAIR = "#2a9d5c"
GOLD = "#f4c430"
TEXT = "#ffffff"

MATS = {
    "pr_levelend": scenegen.material("Transparent/Unlit", [1.0, 0.86, 0.3, 0.0], texture="pr_chevrons",
                                     scale=[3, 6]),
    # The hold-to-quit button: a white cross in a ring (its alpha shows the hold), over a night
    # blue disc, with an orange disc growing between them while it is held.
    "pr_quit": scenegen.material("Transparent/Unlit", [1, 1, 1, 0.5], texture="pr_quit"),
    "pr_quit_back": scenegen.material("Transparent/Unlit", [1, 1, 1, 0.85], texture="pr_quit_back"),
    "pr_quit_fill": scenegen.material("Transparent/Unlit", [0.94, 0.54, 0.14, 0.95], texture="pr_disc"),
}
TEXTURES = {
    "pr_disc": scenegen.texture([64, 64], [{"type": "circle", "center": [32, 32], "radius": 31, "color": "#ffffff"}]),
    "pr_chevrons": scenegen.texture([64, 64], [
        {"type": "line", "from": [4, 28 + dy], "to": [32, 8 + dy], "width": 6, "color": "#ffffffa0"}
        for dy in (0, 32)] + [
        {"type": "line", "from": [32, 8 + dy], "to": [60, 28 + dy], "width": 6, "color": "#ffffffa0"}
        for dy in (0, 32)], wrap="repeat"),
    "pr_quit": scenegen.texture([128, 128], [
        {"type": "ring", "center": [64, 64], "radius": 56, "width": 7, "color": "#ffffff"},
        {"type": "line", "from": [44, 44], "to": [84, 84], "width": 12, "color": "#ffffff"},
        {"type": "line", "from": [84, 44], "to": [44, 84], "width": 12, "color": "#ffffff"}]),
    "pr_quit_back": scenegen.texture([128, 128], [
        {"type": "circle", "center": [64, 64], "radius": 62, "color": PANEL_SOLID}]),
}
SOUNDS = {
    "pr_propeller": [{"type": "noise", "color": "brown", "duration": 1.0, "gain": 0.25, "at": 0,
                      "envelope": {"attack": 0.0, "release": 0.0}, "filter": {"type": "lowpass", "freq": 300}},
                     {"type": "tone", "wave": "saw", "freq": 62, "duration": 1.0, "gain": 0.12, "at": 0,
                      "envelope": {"attack": 0.0, "release": 0.0}}],
    "pr_levelend": [{"type": "tone", "wave": "triangle", "freq": 392, "to": 784, "duration": 2.0, "gain": 0.2, "at": 0,
                     "envelope": {"attack": 0.2, "release": 0.2}}],
    "pr_flyby": [{"type": "noise", "color": "pink", "duration": 2.5, "gain": 0.4, "at": 0,
                  "envelope": {"attack": 0.8, "release": 1.4}, "filter": {"type": "lowpass", "freq": 900}},
                 {"type": "tone", "wave": "saw", "freq": 90, "to": 60, "duration": 2.5, "gain": 0.15, "at": 0,
                  "envelope": {"attack": 0.8, "release": 1.4}}],
    "pr_quit_hold": [{"type": "tone", "wave": "sine", "freq": 330, "to": 660, "duration": 1.2, "gain": 0.3, "at": 0,
                      "envelope": {"attack": 0.005, "release": 0.05}}],
    "pr_coin_tick": [{"type": "tone", "wave": "square", "freq": 1760, "duration": 0.05, "gain": 0.15, "at": 0,
                      "envelope": {"attack": 0.002, "release": 0.03}}],
}

# The rig: CameraRig (follows the plane's z) / Arm (where the camera sits) / Camera; LookAt and
# Fov are nodes the clips move. The plane flies at y 50.
IDLE_ARM = [0, 92, -62]
IDLE_LOOK = [0, 30, 46]
IDLE_FOV = 52
END_ARM = [26, 120, -40]
END_LOOK = [0, 20, 60]
END_FOV = 46


def vec_keys(path, prop, frames, interp="smooth"):
    """Keys of a vector property, one curve per axis; frames are (time, [x, y, z])."""
    return [scenegen.curve(path, "Transform", prop + "." + axis, [(t, v[i]) for t, v in frames], interp)
            for i, axis in enumerate("xyz")]


def sway(v, dx=0.0, dy=0.0):
    return [v[0] + dx, v[1] + dy, v[2]]


CLIPS = {
    # A slow sway so the flight never looks frozen.
    "pr_camera_idle": scenegen.clip(4.0, vec_keys("Arm", "localPosition", [
        (0, IDLE_ARM), (2, sway(IDLE_ARM, 1.5, 1.0)), (4, IDLE_ARM)]) + vec_keys("LookAt", "localPosition", [
        (0, IDLE_LOOK), (4, IDLE_LOOK)]) + [scenegen.curve("Fov", "Transform", "localPosition.x", [
        (0, IDLE_FOV), (4, IDLE_FOV)])], wrap="loop", name="idle"),
    # At the end the camera rises and turns to watch the plane go.
    "pr_camera_endgame": scenegen.clip(2.0, vec_keys("Arm", "localPosition", [
        (0, IDLE_ARM), (2, END_ARM)]) + vec_keys("LookAt", "localPosition", [
        (0, IDLE_LOOK), (2, END_LOOK)]) + [scenegen.curve("Fov", "Transform", "localPosition.x", [
        (0, IDLE_FOV), (2, END_FOV)])], wrap="clampForever", name="endGame"),
    # The won plane crosses the end screen from left to right above the world.
    "pr_flyby": scenegen.clip(3.0, vec_keys("", "localPosition", [
        (0, [-160, 70, 120]), (3, [160, 90, 150])], "linear"), wrap="clampForever", name="flyby"),
    # The hint stays for six seconds, pulsing, and then goes.
    "pr_tutorial_hint": scenegen.clip(6.0, [scenegen.curve("Pulse", "Transform", "localScale." + a, [
        (0, 1), (0.5, 1.06), (1, 1), (1.5, 1.06), (2, 1), (6, 1)]) for a in "xy"], wrap="once", name="hint"),
    # Held for 1.2 s, the orange disc fills the ring and the round is left.
    "pr_quit_hold": scenegen.clip(1.2, scenegen.axis_curves("Fill", "localScale", [(0, 0.0), (1.2, 1.0)], axes="xy"),
                                  wrap="once", name="hold"),
}


def write_assets(writer):
    for name, m in MATS.items():
        writer.json("materials/%s.json" % name, m)
    for name, t in TEXTURES.items():
        writer.json("textures/%s.json" % name, t)
    for name, c in CLIPS.items():
        writer.json("clips/%s.json" % name, c)
    for name, parts in SOUNDS.items():
        writer.json("sounds/%s.json" % name, {"channels": 1, "seed": 11, "normalize": 0.7, "parts": parts})


def sound(name, clip, volume=1.0, loop=False):
    return scenegen.obj(name, components={"AudioSource": {"outputGroup": "Sound", "clip": clip, "volume": volume,
                                                          "loop": loop, "playOnAwake": False}})


# --- camera rig ------------------------------------------------------------------------------
# The hold-to-quit button rides on the camera, at the display's top left (about 80 px of 540
# at the idle field of view). It sits on "Buildings": nothing of the round collides with that
# layer's static colliders, and the camera sees it.
QUIT_AT = [-7.7, 3.95, 10]
QUIT_SIZE = 1.45


def quit_button(layer):
    return scenegen.obj("QuitButton", QUIT_AT, None, [QUIT_SIZE, QUIT_SIZE, 1], scenegen.mesh_components(
        "Quad", "pr_quit", {"BoxCollider": {"size": [1, 1, 0.4]},
                            "Animation": {"clip": "pr_quit_hold", "clips": ["pr_quit_hold"], "playAutomatically": False}}),
        [mesh("Fill", "Quad", "pr_quit_fill", [0, 0, 0.01], None, [0, 0, 1], layer=layer),
         mesh("Back", "Quad", "pr_quit_back", [0, 0, 0.02], None, None, layer=layer)],
        active=False, layer=layer, digits=3)


def camera_rig(layers):
    mask = 0
    for n in layers:
        mask |= 1 << n
    camera = scenegen.obj("Camera", components={
        "Camera": {"fieldOfView": IDLE_FOV, "nearClipPlane": 1, "farClipPlane": 1200, "clearFlags": "SolidColor",
                   "backgroundColor": [196 / 255, 228 / 255, 1, 1], "cullingMask": mask},
        "AudioListener": {}}, children=[quit_button(layers[1])])
    flyby = scenegen.obj("EndGamePlane", [-160, 70, 120], [0, 90, 0], active=False, components={
        "Animation": {"clip": "pr_flyby", "clips": ["pr_flyby"], "playAutomatically": True}}, children=[
        scenegen.obj("Model", [0, 0, 0], [0, 0, -20], components={"InstantiateModel": {
            "modelTemplate": W + "Templates/PlaneModel"}})])
    return scenegen.obj("CameraRig", components={"Animation": {
        "clip": "pr_camera_idle", "clips": ["pr_camera_idle", "pr_camera_endgame"], "playAutomatically": True}},
        children=[scenegen.obj("Arm", IDLE_ARM, children=[camera]), scenegen.obj("LookAt", IDLE_LOOK),
                  scenegen.obj("Fov", [IDLE_FOV, 0, 0]), flyby])


# --- level-end effect --------------------------------------------------------------------------
def level_end_effect(world_layer):
    # A band of gold chevrons under the plane that scrolls ahead: the target is near.
    return scenegen.obj("LevelEndFX", [0, 50, 0], active=False, layer=world_layer, children=[], components={
        "MeshFilter": {"mesh": "Quad"}, "MeshRenderer": {"material": "pr_levelend"}},
        rotation=[90, 0, 0], scale=[70, 220, 1])


# --- display ---------------------------------------------------------------------------------
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def ui(name, rt, comps=None, children=None, active=True):
    c = {"RectTransform": rt}
    c.update(comps or {})
    o = {"name": name, "layer": scenegen.layer("UI"), "components": c}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(t, size, color=TEXT, align="MiddleCenter"):
    return {"text": t, "fontSize": size, "alignment": align, "wordWrap": False, "color": color,
            "raycastTarget": False, "fontStyle": "Bold", "bestFit": True, "minFontSize": max(10, size * 2 // 3)}


def shape(color, radius=18, kind="Rectangle", raycast=False):
    return {"shape": kind, "cornerRadius": radius, "color": color, "raycastTarget": raycast}


def disc(color, fill=None):
    i = {"sprite": "pr_disc", "color": color, "raycastTarget": False}
    if fill:
        i.update({"type": "Filled", "fillMethod": fill, "fillOrigin": 0, "fillAmount": 0})
    return i


def display():
    slots = [ui("Slot%d" % i, rect((0.5, 1), (0.5, 1), (-54 + 36 * i, 26), (28, 28)), {"Image": disc(BOMB)})
             for i in range(4)]
    bomb = ui("BombButton", rect((1, 0), (1, 0), (-40, 40), (150, 150), (1, 0)), {}, [
        ui("Back", rect((0, 0), (1, 1)), {"Image": disc(PANEL_SOLID)}),
        ui("Charge", rect((0, 0), (1, 1), (0, 0), (-16, -16)), {"Image": disc(BOMB, "Radial360")}),
        ui("Face", rect((0, 0), (1, 1), (0, 0), (-44, -44)), {"Image": disc(PANEL_SOLID)}),
        ui("Label", rect((0, 0), (1, 1), (0, 0), (-56, 0)), {"Text": text("BOMB", 26)}),
        ui("Slots", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 0)), {}, slots),
    ], active=False)
    repair = ui("RepairButton", rect((0.5, 0.5), (0.5, 0.5), (0, -60), (300, 120)), {
        "VectorShape": shape(REPAIR, 24, raycast=True),
        "Button": {"onClick": {"calls": [{"target": "@MainController", "component": "MainController",
                                          "method": "PaperraidOnRepair"}]}}}, [
        ui("Caption", rect((0, 0.45), (1, 1), (0, 0), (-24, 0)), {"Text": text("REPAIR", 40)}),
        ui("Coin", rect((0.5, 0.22), (0.5, 0.22), (-30, 0), (30, 30)), {"Image": disc(GOLD)}),
        ui("Cost", rect((0.5, 0.22), (0.5, 0.22), (24, 0), (80, 40)), {"Text": text("1", 32, TEXT)}),
        ui("ProgressBack", rect((0, 0), (1, 0), (0, -16), (0, 12), (0.5, 1)), {"Image": {"color": PANEL_SOLID,
                                                                                        "raycastTarget": False}}),
        ui("Progress", rect((0, 0), (1, 0), (0, -16), (0, 12), (0.5, 1)), {"Image": {
            "color": GOLD, "raycastTarget": False, "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
            "fillAmount": 1}}),
    ], active=False)
    hint = ui("TutorialHint", rect((0.5, 1), (0.5, 1), (0, -78), (620, 92), (0.5, 1)), {
        "Animation": {"clip": "pr_tutorial_hint", "clips": ["pr_tutorial_hint"], "playAutomatically": False}}, [
        ui("Pulse", rect((0, 0), (1, 1)), {"VectorShape": shape(PANEL, 22)}, [
            ui("Steer", rect((0, 0.5), (1, 1), (0, -4), (-30, 0)), {"Text": text("TILT  (or \u2190 \u2192)  TO STEER", 30)}),
            ui("Bomb", rect((0, 0), (1, 0.5), (0, 6), (-30, 0)), {"Text": text("TAP ANYWHERE TO DROP A BOMB", 26, GOLD)}),
        ])], active=False)
    return ui("Display", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(20, (960, 540))}, [hint, repair, bomb])


def in_game_view():
    D = V + "Display/"
    return scenegen.obj("InGame", components={"PaperraidInGameView": {
        "gainGoldAudioSource": V + "Sounds/CoinTick:AudioSource",
        "coinCounterSoundSource": V + "Sounds/CoinTick:AudioSource",
        "coinCounterSounds": ["pr_coin_tick"],
        "propelerAudio": V + "Sounds/Propeller:AudioSource",
        "tutorialGUI": D + "TutorialHint",
        "bombGUI": D + "BombButton",
        "buttonBombActive": D + "BombButton/Charge:Image",
        "buttonBombSlots": [D + "BombButton/Slots/Slot%d" % i for i in range(4)],
        "repairButtonGUI": D + "RepairButton",
        "repairButtonProgress": D + "RepairButton/Progress:Image",
        "repairButtonCost": D + "RepairButton/Cost:Text"}})


# --- toy shop ----------------------------------------------------------------------------------
# Prices in whole gold; the slot is the toy's place on the slider (0 at the left). The five pyro
# toys carry a banner of their own; the others show how many coins they pay when bombed.
TOYS = [("Mushroom", 2, 2), ("Pumpkin", 4, 2), ("Strawberry", 6, 2), ("CactusBandit", 8, 3),
        ("ChiliHouse", 10, 3), ("PiggyBank", 12, 4), ("Safebox", 15, 5), ("Chest", 18, 6), ("Vault", 22, 8),
        ("MoneyBank", 26, 10), ("CoinDoubler", 30, 12), ("PyroCart", 12, 0), ("PyroKiosk", 16, 0),
        ("PyroShop", 20, 0), ("PyroWorkshop", 25, 0), ("PyroFactory", 30, 0)]
BANNERS = {"PyroCart": "FIREWORKS!", "PyroKiosk": "FIREWORKS!", "PyroShop": "FIREWORKS!",
           "PyroWorkshop": "ROCKET CHAINS!", "PyroFactory": "ROCKET CHAINS!"}
SHOP_AT = [0, -1000, 0]     # the backdrop, far below the world
SLIDER_AT = [0, -2000, 0]   # the slider's own space, seen by the GUI camera only
VC = "Custom/Mobile-Diffuse-VertexColor"
SHOP_MATS = {
    "pr_shop_wall": scenegen.material(VC, "#2b4a7a"),
    "pr_shop_floor": scenegen.material(VC, "#3f6aa6"),
    "pr_shop_stand": scenegen.material(VC, "#e63946"),
    "pr_shop_highlight": scenegen.material(VC, "#ffffff"),
    "pr_shop_check": scenegen.material("Unlit/Color", "#2a9d5c"),
    "pr_shop_hit": scenegen.material("Transparent/Unlit", [1, 1, 1, 0]),
    "pr_shop_buy": scenegen.material("Unlit/Texture", "#ffffff", texture="pr_shop_buy", scale=[0.5, 1]),
    "pr_shop_flash": scenegen.material("Transparent/Unlit", [1, 1, 1, 0.55], texture="pr_shop_flash"),
    "pr_shop_banner": scenegen.material("Unlit/Color", "#14213d"),
    "pr_shop_digits": scenegen.material("Transparent/Unlit", "#f4c430", texture="Digits", scale=[0.1, 1]),
}
SHOP_TEXTURES = {
    # Left half green (the gold covers the price), right half grey: the offset slides between.
    "pr_shop_buy": scenegen.texture([128, 32], [{"type": "rect", "rect": [0, 0, 64, 32], "color": "#2a9d5c"},
                                                {"type": "rect", "rect": [64, 0, 64, 32], "color": "#6c6f7a"}],
                                  wrap="repeat"),
    "pr_shop_flash": scenegen.texture([64, 16], [{"type": "line", "from": [20, 0], "to": [30, 16], "width": 8,
                                                  "color": "#ffffff"}], wrap="repeat"),
}
SHOP_CLIPS = {
    "pr_shop_spin": scenegen.clip(6.0, [scenegen.curve("ItemShowcase/ItemRotate", "Transform", "localEulerAngles.y",
                                                       [(0, 0), (6, 360)], "linear")], wrap="loop", name="spin"),
    "pr_shop_bought": scenegen.clip(1.0, vec_keys("ItemShowcase/ButtonBackground", "localScale", [
        (0, [0.0, 0.0, 1]), (1, [0.0, 0.0, 1])], "linear"), wrap="loop", name="itemBought"),
    "pr_shop_notbought": scenegen.clip(1.0, vec_keys("ItemShowcase/ButtonBackground", "localScale", [
        (0, [1, 1, 1]), (1, [1, 1, 1])], "linear"), wrap="loop", name="itemNotBought"),
    "pr_shop_enough": scenegen.clip(1.2, vec_keys("ItemShowcase/ButtonBackground", "localScale", [
        (0, [1, 1, 1]), (0.6, [1.06, 1.06, 1]), (1.2, [1, 1, 1])]) + [scenegen.curve(
        "ItemShowcase/ButtonBackground/FlashNode", "Transform", "localPosition.x", [(0, 0), (1.2, -1)], "linear")],
        wrap="loop", name="itemEnoughCoins"),
    "pr_shop_buy": scenegen.clip(0.6, vec_keys("ItemShowcase/ButtonBackground", "localScale", [
        (0, [1, 1, 1]), (0.2, [1.25, 1.25, 1]), (0.6, [0.0, 0.0, 1])]), wrap="clampForever", name="buy"),
}
SHOP_SOUNDS = {
    "pr_toy_purchase": [{"type": "tone", "wave": "triangle", "freq": f, "duration": 0.14, "gain": 0.3, "at": i * 0.09,
                         "envelope": {"attack": 0.005, "release": 0.08}} for i, f in enumerate((660, 880, 1320))],
    "pr_toy_scroll": [{"type": "tone", "wave": "sine", "freq": 900, "duration": 0.04, "gain": 0.2, "at": 0,
                       "envelope": {"attack": 0.002, "release": 0.03}}],
    "pr_toy_not_enough": [{"type": "tone", "wave": "square", "freq": 220, "to": 160, "duration": 0.3, "gain": 0.2,
                           "at": 0, "envelope": {"attack": 0.005, "release": 0.1}}],
}
SKIN = {"label": {"font": "DejaVuSans-Bold", "fontSize": 40, "fontStyle": "Bold", "textColor": "#ffffff",
                  "alignment": "MiddleCenter", "wordWrap": False}}


def write_shop_assets(writer):
    for name, m in SHOP_MATS.items():
        writer.json("materials/%s.json" % name, m)
    for name, t in SHOP_TEXTURES.items():
        writer.json("textures/%s.json" % name, t)
    for name, c in SHOP_CLIPS.items():
        writer.json("clips/%s.json" % name, c)
    for name, parts in SHOP_SOUNDS.items():
        writer.json("sounds/%s.json" % name, {"channels": 1, "seed": 13, "normalize": 0.7, "parts": parts})
    writer.json("skins/pr_price.json", SKIN)


def mesh(name, m, mat, pos=None, rot=None, scale=None, layer=None, children=None, active=None):
    return scenegen.obj(name, pos, rot, scale, scenegen.mesh_components(m, mat), children, layer=layer,
                        active=active, digits=3)


def text3d(name, t, pos, size, color="#ffffff", layer=None, rot=None):
    return scenegen.obj(name, pos, rot, None, {"TextMesh": {
        "text": t, "fontSize": 64, "characterSize": size, "anchor": "MiddleCenter", "alignment": "Center",
        "color": color, "bold": True}}, layer=layer)


def shop_backdrop(world_layer):
    L = world_layer
    show = scenegen.layer("OnlyForCamera1")
    nodes = [scenegen.obj("Node" + name, scale=[0.7, 0.7, 0.7], layer=show) for name, _, _ in TOYS]
    # The buy button sits right of the turning toy; the price is drawn over its right half.
    button = scenegen.obj("ButtonBackground", [11.5, 4, -6], layer=L, children=[
        mesh("BuyButton", "Quad", "pr_shop_buy", [0, 0, 0], None, [9.5, 3.6, 1], L),
        mesh("Flash", "Quad", "pr_shop_flash", [0, 0, -0.05], None, [9.5, 3.6, 1], L),
        scenegen.obj("FlashNode", layer=L),
        text3d("Caption", "BUY", [-2.2, 0, -0.1], 1.8, layer=L),
        # The price, drawn in the GUI pass between these two nodes as the backdrop camera sees them.
        scenegen.obj("PriceTopLeft", [0.4, 1.6, -0.1], layer=L, components={"LabelViewSkinned": {
            "topLeftNode": V + "ToyShop/Backdrop/ItemShowcase/ButtonBackground/PriceTopLeft",
            "bottomRightNode": V + "ToyShop/Backdrop/ItemShowcase/ButtonBackground/PriceBottomRight",
            "skin": "pr_price"}}),
        scenegen.obj("PriceBottomRight", [4.6, -1.6, -0.1], layer=L),
    ])
    camera = scenegen.obj("Camera", [0, 3, -42], [0, 0, 0], layer=L, components={"Camera": {
        "fieldOfView": 30, "nearClipPlane": 1, "farClipPlane": 200, "clearFlags": "SolidColor", "depth": 1,
        "backgroundColor": [0.17, 0.29, 0.48, 1], "cullingMask": (1 << L) | (1 << show)}})
    anim = {"Animation": {"clip": "pr_shop_notbought", "playAutomatically": False,
                          "clips": sorted(SHOP_CLIPS.keys())}}
    return scenegen.obj("Backdrop", SHOP_AT, layer=L, active=False, components=anim, children=[
        camera,
        scenegen.obj("Light", [0, 0, 0], [35, -25, 0], layer=L, components={"Light": {
            "type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.0,
            "cullingMask": (1 << L) | (1 << show) | (1 << scenegen.layer("GUI"))}}),
        mesh("Wall", "Quad", "pr_shop_wall", [0, 0, 30], None, [160, 90, 1], L),
        mesh("Floor", "Cube", "pr_shop_floor", [0, -1, 10], None, [160, 1, 60], L),
        mesh("Stand", "Cylinder", "pr_shop_stand", [0, 0, 4], None, [13, 0.4, 13], L),
        scenegen.obj("ItemShowcase", [0, 0.5, 4], layer=L, children=[
            scenegen.obj("ItemRotate", layer=L, children=nodes), button]),
    ])


def shop_slider():
    """The slider's space is seen from +z looking back (the GUI camera turned round), so screen
    right is world -x: toy k sits at local x -25 k and reads left to right by slot, and the
    slider's local x of 25 x selected puts the selected toy in the middle."""
    G = scenegen.layer("GUI")
    back = [0, 180, 0]
    per_toy = []
    for k, (name, _, _) in enumerate(TOYS):
        x = -25 * k
        per_toy += [
            mesh("Highlight" + name, "Quad", "pr_shop_highlight", [x, 0, -4], back, [17, 17, 1], G),
            mesh("Checkbox" + name, "Quad", "pr_shop_check", [x - 6, -6, 6], back, [4.5, 4.5, 1], G, active=False,
                 children=[text3d("Tick", "\u2713", [0, 0, 0.1], 1.0, layer=G)]),
            scenegen.obj("SliderNode" + name, [x, -6.5, 2], [12, 150, 0], [0.9, 0.9, 0.9], layer=G),
            mesh("Button" + name, "Quad", "pr_shop_hit", [x, 0, 8], back, [21, 21, 1], G),
        ]
    banners = [scenegen.obj("Banner" + name, layer=G, active=False, children=[
        mesh("Board", "Quad", "pr_shop_banner", [0, 0, 0], back, [30, 7, 1], G),
        text3d("Label", BANNERS[name], [0, 0, 0.1], 3.2, "#f4c430", G, back)]) for name, _, _ in TOYS if name in BANNERS]
    destruction = scenegen.obj("DestructionBanner", [30, 28, 10], layer=G, active=False, children=[
        mesh("Board", "Quad", "pr_shop_banner", [0, 0, 0], back, [30, 7, 1], G),
        text3d("Label", "BOMB BONUS", [4, 0, 0.1], 2.6, "#ffffff", G, back),
        mesh("Single", "Quad", "pr_shop_digits", [-10, 0, 0.1], back, [3.2, 4.6, 1], G),
        mesh("Double1", "Quad", "pr_shop_digits", [-8.6, 0, 0.1], back, [3.2, 4.6, 1], G),
        mesh("Double2", "Quad", "pr_shop_digits", [-11.8, 0, 0.1], back, [3.2, 4.6, 1], G),
    ])
    camera = scenegen.obj("GUICamera", [0, 0, 60], back, layer=G, active=False, components={"Camera": {
        "orthographic": True, "orthographicSize": 30, "nearClipPlane": 1, "farClipPlane": 120,
        "clearFlags": "DepthOnly", "depth": 2, "cullingMask": 1 << G}})
    gui = scenegen.obj("ShopGUI", [0, -18, 0], layer=G, active=False, children=[
        scenegen.obj("NodeCenterLeft", [30, 28, 10], layer=G, children=banners), destruction])
    return scenegen.obj("SliderSpace", SLIDER_AT, layer=G, children=[
        camera, gui,
        scenegen.obj("ItemSlider", [0, -15, 0], layer=G, children=per_toy),
        scenegen.obj("SlideCollider", [0, -15, -10], layer=G, active=False, components={
            "BoxCollider": {"size": [2000, 40, 1], "isTrigger": True}}),
    ])


def shop_canvas():
    close = ui("Close", rect((0, 1), (0, 1), (24, -24), (170, 70), (0, 1)), {
        "VectorShape": shape("#c0392b", 20, raycast=True),
        "Button": {"onClick": {"calls": [{"target": "@MainController", "component": "MainController",
                                          "method": "PaperraidCloseShop"}]}}},
        [ui("Label", rect((0, 0), (1, 1), (0, 0), (-20, 0)), {"Text": text("BACK", 34)})])
    gold = ui("Gold", rect((1, 1), (1, 1), (-24, -24), (190, 70), (1, 1)), {"VectorShape": shape(PANEL, 20)}, [
        ui("Coin", rect((0, 0.5), (0, 0.5), (14, 0), (40, 40), (0, 0.5)), {"Image": disc(GOLD)}),
        ui("Label", rect((0, 0), (1, 1), (24, 0), (-60, 0)), {"Text": text("0", 38)})])
    title = ui("Title", rect((0.5, 1), (0.5, 1), (0, -24), (420, 70), (0.5, 1)), {"VectorShape": shape(PANEL, 20)}, [
        ui("Label", rect((0, 0), (1, 1), (0, 0), (-24, 0)), {"Text": text("TOY SHOP", 42)})])
    hint = ui("Hint", rect((0.5, 0), (0.5, 0), (0, 8), (520, 34), (0.5, 0)), {"VectorShape": shape(PANEL, 14)}, [
        ui("Label", rect((0, 0), (1, 1), (0, 0), (-20, 0)), {"Text": text("DRAG OR TAP A TOY \u2022 BOUGHT TOYS SHOW UP IN THE WORLD", 18)})])
    return ui("ShopCanvas", rect((0, 0), (1, 1)), {"Canvas": scenegen.canvas(30, (960, 540))},
              [title, gold, close, hint], active=False)


def toy_shop(world_layer):
    S = V + "ToyShop/"
    B = S + "Backdrop/"
    P = S + "SliderSpace/"
    button = B + "ItemShowcase/ButtonBackground/"
    items = [{"name": name, "price": price, "slot": k, "destructionBonus": bonus,
              "template": W + "Templates/Toy%sModel" % name} for k, (name, price, bonus) in enumerate(TOYS)]
    fields = {
        "gui": P + "ShopGUI", "backgroundGUI": S + "Backdrop", "canvasGUI": S + "ShopCanvas",
        "guiCamera": P + "GUICamera", "shopBackgroundCamera": B + "Camera:Camera",
        "buyButton": button + "BuyButton:MeshRenderer", "buyButtonFlash": button + "Flash:MeshRenderer",
        "buyButtonFlashNode": button + "FlashNode", "slideCollider": P + "SlideCollider:BoxCollider",
        "itemSlider": P + "ItemSlider",
        "toyPurchaseSoundSource": S + "Sounds/Purchase:AudioSource",
        "toyScrollSoundSource": S + "Sounds/Scroll:AudioSource",
        "notEnoughCoinsSoundSource": S + "Sounds/NotEnough:AudioSource",
        "light": B + "Light", "goldLabel": S + "ShopCanvas/Gold/Label:Text",
        "itemPriceLabel": button + "PriceTopLeft:LabelViewSkinned",
        "vertexColorNoFogShader": "VertexColor/NoFog",
        "destructionBannerGO": P + "ShopGUI/DestructionBanner",
        "destructionBannerDoubleDigit": [P + "ShopGUI/DestructionBanner/Double1:MeshRenderer",
                                         P + "ShopGUI/DestructionBanner/Double2:MeshRenderer"],
        "destructionBannerSingleDigit": P + "ShopGUI/DestructionBanner/Single:MeshRenderer",
        "items": items,
    }
    backdrop = shop_backdrop(world_layer)
    sounds = scenegen.obj("Sounds", children=[sound("Purchase", "pr_toy_purchase"), sound("Scroll", "pr_toy_scroll", 0.6),
                                              sound("NotEnough", "pr_toy_not_enough")])
    root = scenegen.obj("ToyShop", components={"PaperraidToyShopView": fields},
                        children=[backdrop, shop_slider(), shop_canvas(), sounds])
    return root


# --- view ------------------------------------------------------------------------------------
def view_root(ctx):
    world_layer = ctx["world_layer"]
    layers = [world_layer, ctx["buildings_layer"]]
    view = {
        "mainCamera": CAMERA,
        "transitionEffectColor": [0.85, 0.7, 0.5, 1],
        "gameCameraRoot": V + "CameraRig",
        "gameCameraLookAt": V + "CameraRig/LookAt",
        "gameCameraFov": V + "CameraRig/Fov",
        "directionalLight": V + "Light",
        "inGameView": V + "InGame:PaperraidInGameView",
        "player": W + "Plane:PR_Player",
        "approachingLevelEndFX": V + "LevelEndFX:MeshRenderer",
        "approachingLevelEndFXAudio": V + "Sounds/LevelEnd:AudioSource",
        "planeFlybyAudioSource": V + "Sounds/Flyby:AudioSource",
        "endGameAirplane": V + "CameraRig/EndGamePlane",
        "appQuitButton": V + QUIT,
        "appQuitButtonRenderer": V + QUIT + ":MeshRenderer",
        "appQuitAudioSource": V + "Sounds/QuitHold:AudioSource",
    }
    view["toyShopView"] = V + "ToyShop:PaperraidToyShopView"
    sounds = scenegen.obj("Sounds", children=[
        sound("Propeller", "pr_propeller", 0.5, loop=True), sound("LevelEnd", "pr_levelend", 0.0, loop=True),
        sound("Flyby", "pr_flyby"), sound("CoinTick", "pr_coin_tick", 0.5),
        sound("QuitHold", "pr_quit_hold", 0.8)])
    light = scenegen.obj("Light", [0, 0, 0], [50, -30, 0], active=False, components={"Light": {
        "type": "Directional", "color": [1, 0.97, 0.9, 1], "intensity": 1.0,
        "cullingMask": sum(1 << n for n in layers)}})
    children = [camera_rig(layers), light, level_end_effect(world_layer), display(), in_game_view(), sounds]
    children.append(toy_shop(world_layer))
    return scenegen.obj("Paperraid", components={"PaperraidView": view}, children=children)


# --- build -------------------------------------------------------------------------------------
def build(ctx):
    write_assets(ctx["writer"])
    write_shop_assets(ctx["writer"])
    return [view_root(ctx)]
