"""Building blocks for the Python scripts that write the games' scene files and their assets
(materials, textures, clips, animator graphs). The scripts live beside their game's code and
import this module through a sys.path line relative to their own file.

The generated JSON is committed, so every helper here writes its keys in a fixed order: a
regenerated file must come out byte for byte the same when nothing in a script changed.
Optional fields are left out rather than written empty, except where a caller asks otherwise.
"""
import json
import math
import os
import sys

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def assets_dir(argv=None):
    """The assets folder a script writes into: the first command-line argument when one is
    given (to write a copy elsewhere), else the repository's own assets/. The scripts work from
    any current directory."""
    argv = sys.argv if argv is None else argv
    return argv[1] if len(argv) > 1 else os.path.join(REPO, "assets")


def header_lines(header):
    """A file's leading comment: a string (outer blank lines dropped) or a list of lines, each
    written behind '// ' ('//' alone for an empty line)."""
    if not header:
        return ""
    lines = header.strip("\n").split("\n") if isinstance(header, str) else header
    return "".join(("// " + line if line else "//") + "\n" for line in lines)


def _object_lines(node, indent):
    pad = " " * indent
    if isinstance(node, dict) and "children" in node:
        head = {k: v for k, v in node.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[:-1]
        kids = ",\n".join(_object_lines(c, indent + 2) for c in node["children"])
        return pad + inner + ', "children": [\n' + kids + "\n" + pad + "]}"
    return pad + json.dumps(node, separators=(", ", ": "))


class AssetWriter:
    """Writes JSON files below one assets folder, creating folders as needed."""

    def __init__(self, root=None):
        self.root = root if root is not None else assets_dir()

    def path(self, rel):
        return os.path.join(self.root, rel)

    def _write(self, rel, text, header):
        full = self.path(rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(header_lines(header) + text)

    def json(self, rel, data, header=None, compact=False):
        """Indented by one space a level, or all on one line when compact."""
        text = json.dumps(data) if compact else json.dumps(data, indent=1)
        self._write(rel, text + "\n", header)

    def json_lines(self, rel, data, header=None):
        """One scene object per line, its children indented below it: a large scene stays
        readable and a change to one object is a one-line diff. Top-level lists are written
        an element a line, other top-level values on their key's line."""
        parts = []
        for key, value in data.items():
            if isinstance(value, list):
                items = ",\n".join(_object_lines(o, 4) for o in value)
                parts.append('  "%s": [\n%s\n  ]' % (key, items))
            else:
                parts.append('  "%s": %s' % (key, json.dumps(value)))
        self._write(rel, "{\n" + ",\n".join(parts) + "\n}\n", header)


# ------------------------------------------------------------------ layers

LAYERS_FILE = os.path.join(REPO, "assets", "scenes", "main", "layers.json")
_layer_numbers = None


def layer(name):
    """The number of a layer by its name in the layer registry (assets/scenes/main/layers.json,
    which is kept by hand). A name it does not hold is a KeyError naming the file."""
    global _layer_numbers
    if _layer_numbers is None:
        with open(LAYERS_FILE) as f:
            text = "".join(line for line in f if not line.lstrip().startswith("//"))
        _layer_numbers = {n: int(k) for k, n in json.loads(text)["layers"].items()}
    if name not in _layer_numbers:
        raise KeyError("no layer named %r in %s" % (name, LAYERS_FILE))
    return _layer_numbers[name]


# ------------------------------------------------------------------ scene objects


def _rounded(v, digits):
    return [round(float(x), digits) for x in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, *,
        active=None, tag=None, layer=None, digits=None):
    """A scene object. Objects are active unless active is False, so only False is written.
    components is written whenever it is not None (an empty {} too); children only when there
    are some. With digits, position, rotation and a list scale are rounded floats."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
        if value is None:
            continue
        if digits is not None and isinstance(value, (list, tuple)):
            value = _rounded(value, digits)
        o[key] = value
    if components is not None:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh_components(mesh, material, extra=None):
    """A mesh and the material it is drawn with, plus any further components."""
    comps = {"MeshFilter": {"mesh": mesh}, "MeshRenderer": {"material": material}}
    if extra:
        comps.update(extra)
    return comps


def ref(path, component=None):
    """A reference to an object by its path, or to one of its components."""
    return "@" + path + (":" + component if component else "")


def canvas(sorting_order, resolution=(540, 960), match=0.5):
    """A screen canvas scaled from the portrait reference resolution."""
    return {"sortingOrder": sorting_order, "scaleMode": "ScaleWithScreenSize",
            "referenceResolution": list(resolution), "matchWidthOrHeight": match}


# ------------------------------------------------------------------ assets


def material(shader, color=None, texture=None, scale=None, offset=None, queue=None, extra=None):
    m = {"shader": shader}
    if color is not None:
        m["color"] = color
    if texture is not None:
        m["mainTexture"] = texture
    if scale is not None:
        m["mainTextureScale"] = scale
    if offset is not None:
        m["mainTextureOffset"] = offset
    if queue is not None:
        m["renderQueue"] = queue
    if extra:
        m.update(extra)
    return m


def texture(size, shapes, wrap="clamp", filter=None, background=None):
    """A texture recipe: shapes drawn in order on a clear (or background) canvas."""
    t = {"size": size, "wrap": wrap}
    if filter is not None:
        t["filter"] = filter
    t["shapes"] = shapes
    if background:
        t["background"] = background
    return t


# ------------------------------------------------------------------ meshes

MESH_DIGITS = 5  # decimals kept in mesh files: well below a millimetre, and stable bytes


def _num(x, digits):
    return round(float(x), digits) + 0.0  # + 0.0: never "-0.0"


def mesh_asset(writer, name, vertices, triangles, uv=None, normals=None, colors=None, *, header=None):
    """Writes meshes/<name>.json, which Assets::Get<Mesh>(name) reads (a primitive's name is never
    read from a file). Numbers are rounded to MESH_DIGITS decimals; colours are [r, g, b, a] lists
    or "#rrggbb[aa]" strings. Front faces wind clockwise seen from outside. Raises ValueError on a
    mesh the engine would refuse."""
    n = len(vertices)
    if len(triangles) % 3:
        raise ValueError("%s: %d indices is not whole triangles" % (name, len(triangles)))
    bad = [i for i in triangles if not isinstance(i, int) or i < 0 or i >= n]
    if bad:
        raise ValueError("%s: index %r out of range for %d vertices" % (name, bad[0], n))
    for key, values in (("uv", uv), ("normals", normals), ("colors", colors)):
        if values is not None and len(values) != n:
            raise ValueError("%s: %d %s for %d vertices" % (name, len(values), key, n))

    def vectors(values):
        return [[_num(x, MESH_DIGITS) for x in v] for v in values]

    data = {"vertices": vectors(vertices), "triangles": list(triangles)}
    if uv is not None:
        data["uv"] = vectors(uv)
    if normals is not None:
        data["normals"] = vectors(normals)
    if colors is not None:
        data["colors"] = [c if isinstance(c, str) else [_num(x, MESH_DIGITS) for x in c] for c in colors]
    lines = ['  "%s": %s' % (k, json.dumps(v, separators=(",", ":"))) for k, v in data.items()]
    writer._write("meshes/%s.json" % name, "{\n" + ",\n".join(lines) + "\n}\n", header)


def ribbon(points, width, step):
    """A flat strip, facing up, through a polyline in the XZ plane: points are (x, z) pairs or
    (x, y, z) triples (y is the strip's height there). Each segment is cut into pieces no longer
    than step; the corners are kept, the strip keeping its width across them. u runs across the
    strip (0 on the left walking along it, 1 on the right), v by arc length (0 at the first
    point, 1 at the last). Returns the keyword arguments of mesh_asset: vertices, triangles, uv
    and normals."""
    pts = [(p[0], 0.0, p[1]) if len(p) == 2 else tuple(p) for p in points]
    if len(pts) < 2 or width <= 0 or step <= 0:
        raise ValueError("a ribbon needs two points, a width and a step")
    centres = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        length = math.dist((a[0], a[2]), (b[0], b[2]))
        if length == 0:
            continue
        pieces = max(1, math.ceil(length / step - 1e-9))
        for k in range(1, pieces + 1):
            t = k / pieces
            centres.append(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))
    if len(centres) < 2:
        raise ValueError("a ribbon's points must not all coincide")

    def direction(a, b):
        dx, dz = b[0] - a[0], b[2] - a[2]
        d = math.hypot(dx, dz)
        return dx / d, dz / d

    arc = [0.0]
    for a, b in zip(centres, centres[1:]):
        arc.append(arc[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
    total = arc[-1]
    vertices, uv, normals, triangles = [], [], [], []
    for i, c in enumerate(centres):
        before = direction(centres[i - 1], c) if i > 0 else None
        after = direction(c, centres[i + 1]) if i + 1 < len(centres) else None
        if before and after:
            # Across a corner the edges meet on the bisector, so the strip keeps its width.
            mx, mz = before[0] + after[0], before[1] + after[1]
            m = math.hypot(mx, mz)
            mx, mz = (mx / m, mz / m) if m > 1e-9 else after
            scale = 1.0 / max(0.2, mx * after[0] + mz * after[1])
        else:
            mx, mz = before or after
            scale = 1.0
        # Walking along (dx, dz) with +y up, the left hand points to (-dz, dx).
        lx, lz = -mz * width / 2 * scale, mx * width / 2 * scale
        v = arc[i] / total
        vertices += [(c[0] + lx, c[1], c[2] + lz), (c[0] - lx, c[1], c[2] - lz)]
        uv += [(0.0, v), (1.0, v)]
        normals += [(0.0, 1.0, 0.0), (0.0, 1.0, 0.0)]
    for i in range(len(centres) - 1):
        left, right, next_left, next_right = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        triangles += [left, next_left, next_right, left, next_right, right]
    return {"vertices": vertices, "triangles": triangles, "uv": uv, "normals": normals}


# ------------------------------------------------------------------ clips and animator graphs


def curve(path, ctype, prop, keys, interp="linear"):
    """One animated property; keys are (time, value) pairs."""
    return {"path": path, "type": ctype, "property": prop, "interpolation": interp,
            "keys": [{"t": t, "v": v} for t, v in keys]}


def axis_curves(path, prop, keys, interp="linear", ctype="Transform", axes="xyz"):
    """The same keys on each axis of a vector property (localScale.x, .y, .z ...)."""
    return [curve(path, ctype, prop + "." + axis, keys, interp) for axis in axes]


def clip(length, curves, wrap="once", name=None, frame_rate=None):
    c = {}
    if name is not None:
        c["name"] = name
    c["length"] = length
    if frame_rate is not None:
        c["frameRate"] = frame_rate
    c["wrapMode"] = wrap
    c["curves"] = curves
    return c


def after(frm, to, conditions=None):
    """A transition taken when the state's clip has played through."""
    t = {"from": frm, "to": to, "hasExitTime": True, "exitTime": 1}
    if conditions:
        t["conditions"] = conditions
    return t


def on(frm, to, conditions):
    """A transition taken as soon as its conditions hold."""
    return {"from": frm, "to": to, "conditions": conditions}


def trigger(name):
    return {"parameter": name}


def state(name, clip, loop=False, behaviours=None):
    """An animator state playing a clip (by name, or one written inline)."""
    s = {"name": name, "clip": clip}
    if loop:
        s["loop"] = True
    if behaviours:
        s["behaviours"] = behaviours
    return s


def animator_layer(states, transitions, default_state="Hidden", name="Base Layer"):
    return {"name": name, "defaultState": default_state, "states": states, "transitions": transitions}
