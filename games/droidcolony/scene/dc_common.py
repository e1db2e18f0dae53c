"""What Droidcolony's scene scripts share: the layer, the asset writer, the camera's placement,
the palette and the scene helpers (objects, meshes, and placements written in the frame of a
z-up tile marker or progress bar). Imported by make_droidcolony_scene.py and its parts."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402,F401

LAYER = scenegen.layer("Droidcolony")  # 12
GROUND_LAYER = scenegen.layer("Default")  # the tap ray's layer
writer = scenegen.AssetWriter()
write = writer.json

CENTRE_X, CENTRE_Z = 20000, 0

# --- the camera --------------------------------------------------------------------------
# The camera hangs from a rig at the motherbase centre; the view follows a droid from the
# offset (-7, 10, 7) and the player pans it within local x -19..5 and z -5..19, so the ground
# point at the middle of the screen stays within 12 tiles of the centre.
CAM_OFFSET = (-7.0, 10.0, 7.0)
CAM_PITCH = math.degrees(math.atan2(CAM_OFFSET[1], math.hypot(CAM_OFFSET[0], CAM_OFFSET[2])))
CAM_YAW = math.degrees(math.atan2(-CAM_OFFSET[0], -CAM_OFFSET[2]))  # 135: looking towards +x, -z
CAM_ROT = [round(CAM_PITCH, 3), round(CAM_YAW, 3), 0]
ORTHO_START, ORTHO_MAX = 3.5, 5.5
PAN_REACH = 12.0  # tiles from the centre the middle of the screen can reach
ASPECT = 960 / 540


# --- scene helpers -----------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=LAYER):
    return scenegen.obj(name, pos, rot, scale, comps, children, active=active, layer=layer, digits=4)


def mesh(name, m, mat, pos=None, rot=None, scale=None, children=None, active=True):
    return obj(name, pos, rot, scale, scenegen.mesh_components(m, mat), children, active)


UPRIGHT = [90, 0, 0]  # turns a part of a z-up template back to y-up


def _rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def zup_rotation(world_euler):
    """The local Euler angles (z, then x, then y) under a z-up marker that give this world
    rotation: the marker is turned -90 about x, so local = Rx(90) x world."""
    x, y, z = world_euler
    m = _mul(_rx(90), _mul(_ry(y), _mul(_rx(x), _rz(z))))
    ex = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    ey = math.degrees(math.atan2(m[0][2], m[2][2]))
    ez = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [round(ex, 3) + 0.0, round(ey, 3) + 0.0, round(ez, 3) + 0.0]


def zup_position(x, y, z):
    """A world-frame offset written in a z-up marker's frame (local x, -z, y)."""
    return [x, -z, y]
FACE_UP = [90, 0, 0]  # a Quad (facing -z) turned to face up


def _euler_matrix(e):
    x, y, z = e
    return _mul(_ry(y), _mul(_rx(x), _rz(z)))


def _transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def _euler_of(m):
    ex = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    ey = math.degrees(math.atan2(m[0][2], m[2][2]))
    ez = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [round(ex, 3) + 0.0, round(ey, 3) + 0.0, round(ez, 3) + 0.0]


def tree(spec, parent_pos=(0.0, 0.0, 0.0), parent_rot=None, parent_scale=(1.0, 1.0, 1.0)):
    """A part and its sub-parts written in one frame: (name, mesh or None, material, position,
    rotation, scale, children[, active]) with positions, rotations and sizes all in the frame of
    the tree's parent, whatever the parts above them are turned and scaled by. Rotations must
    turn axes onto axes relative to the part above (multiples of 90 degrees), as scale does not
    survive other turns."""
    name, m, mat, pos, rot, scale, kids = spec[:7]
    active = spec[7] if len(spec) > 7 else True
    pos = list(pos or (0, 0, 0))
    scale = list(scale or (1, 1, 1))
    rw = _euler_matrix(rot or (0, 0, 0))
    rp = parent_rot or _euler_matrix((0, 0, 0))
    rpt = _transpose(rp)
    rel = _apply(rpt, [pos[i] - parent_pos[i] for i in range(3)])
    local_pos = [rel[i] / parent_scale[i] for i in range(3)]
    rl = _mul(rpt, rw)
    local_scale = []
    for i in range(3):
        column = [rl[k][i] for k in range(3)]
        k = max(range(3), key=lambda j: abs(column[j]))
        local_scale.append(scale[i] / parent_scale[k])
    children = [tree(c, pos, rw, scale) for c in (kids or [])]
    r = lambda v: [round(x, 4) + 0.0 for x in v]
    local_rot = _euler_of(rl)
    comps = scenegen.mesh_components(m, mat) if m else {}
    return obj(name, r(local_pos), local_rot if any(abs(a) > 1e-6 for a in local_rot) else None,
               r(local_scale) if any(abs(x - 1) > 1e-6 for x in local_scale) else None, comps, children, active)
V = "@Droidcolony/"

# The palette: three free colours, then the collectible vial colours.
PALETTE = ["#d9dee6", "#f28c28", "#3a4658",
           "#e63946", "#52d273", "#3a86ff", "#9b5de5", "#ffd60a", "#ff70a6"]

