#!/usr/bin/env python3
# Writes assets/scenes/main/tombpath.json and materials/tp_maze_*.json: the generated maze's
# template (TP_SmartMaze) and the fourteen piece templates it copies. The pieces are plain
# placeholder blocks in one sandstone palette, a cell being 1 x 1 world units with the floor's
# top at y = 0.05; the Tombpath view's root stays in views.json for now.
import functools, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/scenegen"))
import scenegen  # noqa: E402

OUT = scenegen.AssetWriter()
# Layer numbers of the shared layer registry: "Tombpath" for the maze, "Floor" for ground rays.
LAYER_TOMBPATH = 18
LAYER_FLOOR = 13

obj = functools.partial(scenegen.obj, layer=LAYER_TOMBPATH)

# ------------------------------------------------------------------ palette
MATERIALS = {
    "tp_maze_wall": "#b08850",
    "tp_maze_blank_wall": "#5a4630",
    "tp_maze_floor": "#d8c08a",
    "tp_maze_triggered_trap": "#c0392b",
    "tp_maze_periodic_trap": "#8e3b8e",
    "tp_maze_amber": "#e8871e",
    "tp_maze_gold": "#ffd23f",
    "tp_maze_elevator": "#3b7be5",
    "tp_maze_item_pedestal": "#9aa0ad",
    "tp_maze_traps_disabler": "#3fbf55",
    "tp_maze_music_chest": "#8a5a32",
    "tp_maze_anubis_statue": "#22232b",
    "tp_maze_anubis_staff": "#3fd6e8",
    "tp_maze_final_exit": "#6cb52f",
}
for name, color in MATERIALS.items():
    OUT.json("materials/%s.json" % name, scenegen.material("Diffuse", color))


# ------------------------------------------------------------------ piece templates
def block(name, material, scale, extra=None, children=None):
    """A flat piece: one cube centred on its cell (the maze sets the cell, the block keeps its
    size)."""
    return obj(name, None, None, scale, scenegen.mesh_components("Cube", material, extra), children)


def marked(name, material, scale, extra=None):
    """A piece standing on the floor: an unscaled root (the floor copy some pieces get beneath
    them keeps its own size) holding the piece's component, and the block on top of it."""
    return obj(name, components=extra or {}, children=[
        obj("Block", [0, round(scale[1] / 2, 3), 0], None, scale, scenegen.mesh_components("Cube", material))])


WALL = [1, 1.6, 1]
MARK = [0.6, 0.5, 0.6]  # a marked block standing on its floor tile
PICKUP = [0.3, 0.3, 0.3]

# Field name, template, in the order of TP_SmartMaze's fields.
PIECES = [
    ("wallTemplate", block("TP_MazeWall", "tp_maze_wall", WALL)),
    ("blankWallTemplate", block("BlankWall", "tp_maze_blank_wall", WALL)),
    ("floorTemplate", block("TP_MazeFloor", "tp_maze_floor", [1, 0.1, 1], children=[
        scenegen.obj("Ground", components={"BoxCollider": {"size": [1, 1, 1]}}, layer=LAYER_FLOOR)])),
    ("triggeredTrapsTemplate", block("TP_MazeTriggeredTrap", "tp_maze_triggered_trap", [0.9, 0.12, 0.9],
                                     {"TP_AreaTraps": {}})),
    ("periodicTrapsTemplate", block("TP_MazePeriodicTrap", "tp_maze_periodic_trap", [0.9, 0.12, 0.9],
                                    {"TP_PeriodicTrap": {}})),
    ("amberTemplate", block("TP_MazeAmber", "tp_maze_amber", PICKUP)),
    ("goldTemplate", block("TP_MazeGold", "tp_maze_gold", PICKUP)),
    ("elevatorTemplate", block("TP_MazeElevator", "tp_maze_elevator", [0.9, 0.2, 0.9], {"TP_Elevator": {}})),
    ("itemPedestalTemplate", marked("TP_MazeItemPedestal", "tp_maze_item_pedestal", MARK)),
    ("trapsDisablerTemplate", marked("TP_MazeTrapsDisabler", "tp_maze_traps_disabler", MARK)),
    ("musicChestTemplate", marked("TP_MazeMusicChest", "tp_maze_music_chest", MARK)),
    ("anubisStatueTemplate", marked("TP_MazeAnubisStatue", "tp_maze_anubis_statue", [0.7, 2.2, 0.7],
                                   {"TP_AnubisStatue": {}})),
    ("anubisStaffTemplate", marked("TP_MazeAnubisStaff", "tp_maze_anubis_staff", [0.15, 1.4, 0.15])),
    ("finalExitTemplate", marked("TP_MazeFinalExit", "tp_maze_final_exit", MARK)),
]

maze = obj("TP_Maze", components={"TP_SmartMaze": {field: scenegen.ref(t["name"]) for field, t in PIECES}})

scene = {"format": 1, "templates": [maze] + [t for _, t in PIECES]}

OUT.json_lines("scenes/main/tombpath.json", scene, header="""
Tombpath: the generated maze's template (TP_SmartMaze) and the piece templates it copies into
each fragment. Written by games/tombpath/scene/make_tombpath_scene.py: change the pieces there,
not here.""")
print("scene written")
