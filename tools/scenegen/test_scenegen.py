#!/usr/bin/env python3
"""Checks of the scene helpers' output rules: the generated files are committed, so a helper
that reorders keys, writes a field it should leave out or changes the file layout shows up as
a diff in every scene. Run: python3 -m unittest discover -s tools/scenegen"""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

import scenegen


class ObjectTest(unittest.TestCase):
    def test_keys_come_in_a_fixed_order(self):
        o = scenegen.obj("Lamp", [1, 2, 3], [90, 0, 0], [2, 2, 1], {"Light": {}}, [scenegen.obj("Child")],
                         active=False, tag="Glow", layer=4)
        self.assertEqual(list(o), ["name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children"])

    def test_optional_fields_are_left_out(self):
        # (keyword arguments, the keys written beside the name)
        cases = [
            ({}, []),
            ({"active": True}, []),
            ({"active": False}, ["active"]),
            ({"layer": 0}, ["layer"]),
            ({"tag": ""}, []),
            ({"components": {}}, ["components"]),
            ({"children": []}, []),
        ]
        for kwargs, keys in cases:
            with self.subTest(kwargs=kwargs):
                self.assertEqual(list(scenegen.obj("X", **kwargs))[1:], keys)

    def test_digits_round_vectors_to_floats_but_leave_a_plain_scale(self):
        o = scenegen.obj("X", (0, 1 / 3, 2), [90, 0, 0], 0.5, digits=4)
        self.assertEqual(o["position"], [0.0, 0.3333, 2.0])
        self.assertIsInstance(o["position"][0], float)
        self.assertEqual(o["rotation"], [90.0, 0.0, 0.0])
        self.assertEqual(o["scale"], 0.5)
        self.assertEqual(scenegen.obj("X", (0, 1 / 3, 2))["position"], (0, 1 / 3, 2))

    def test_mesh_components_keep_extras_after_the_renderer(self):
        comps = scenegen.mesh_components("Quad", "m", {"BoxCollider": {}})
        self.assertEqual(list(comps), ["MeshFilter", "MeshRenderer", "BoxCollider"])
        self.assertEqual(comps["MeshRenderer"], {"material": "m"})

    def test_ref_names_a_component_only_when_asked(self):
        self.assertEqual(scenegen.ref("A/B"), "@A/B")
        self.assertEqual(scenegen.ref("A/B", "Animator"), "@A/B:Animator")


class AssetTest(unittest.TestCase):
    def test_material_and_texture_key_order(self):
        m = scenegen.material("Unlit", "#fff", "tex", [1, 1], [0, 0], 3000, {"floats": {}})
        self.assertEqual(list(m), ["shader", "color", "mainTexture", "mainTextureScale", "mainTextureOffset",
                                   "renderQueue", "floats"])
        self.assertEqual(scenegen.material("Unlit"), {"shader": "Unlit"})
        self.assertEqual(list(scenegen.texture([8, 8], [], filter="point", background="#000")),
                         ["size", "wrap", "filter", "shapes", "background"])
        self.assertEqual(list(scenegen.texture([8, 8], [])), ["size", "wrap", "shapes"])

    def test_clip_curves_and_transitions(self):
        curves = scenegen.axis_curves("Body", "localScale", [(0, 1), (0.5, 2)], "smooth")
        self.assertEqual([c["property"] for c in curves], ["localScale.x", "localScale.y", "localScale.z"])
        self.assertEqual(curves[0]["keys"], [{"t": 0, "v": 1}, {"t": 0.5, "v": 2}])
        self.assertEqual(list(curves[0]), ["path", "type", "property", "interpolation", "keys"])
        self.assertEqual(list(scenegen.clip(1, [], "loop", name="run", frame_rate=30)),
                         ["name", "length", "frameRate", "wrapMode", "curves"])
        self.assertEqual(list(scenegen.clip(1, [])), ["length", "wrapMode", "curves"])
        self.assertNotIn("conditions", scenegen.after("A", "B"))
        self.assertEqual(scenegen.after("A", "B", [scenegen.trigger("Go")])["conditions"], [{"parameter": "Go"}])
        self.assertEqual(list(scenegen.state("S", "c", True, ["B"])), ["name", "clip", "loop", "behaviours"])
        self.assertEqual(scenegen.state("S", "c"), {"name": "S", "clip": "c"})


class WriterTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = scenegen.AssetWriter(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def read(self, rel):
        with open(os.path.join(self.dir.name, rel)) as f:
            return f.read()

    def test_assets_dir_takes_the_first_argument(self):
        self.assertEqual(scenegen.assets_dir(["make.py", "/elsewhere"]), "/elsewhere")
        self.assertEqual(scenegen.assets_dir(["make.py"]), os.path.join(scenegen.REPO, "assets"))
        self.assertTrue(os.path.isdir(os.path.join(scenegen.REPO, "tools", "scenegen")))

    def test_json_layouts_and_headers(self):
        data = {"a": [1, 2], "b": {"c": 1}}
        self.out.json("deep/er/x.json", data, header="\nfirst\n\nlast\n")
        self.assertEqual(self.read("deep/er/x.json"),
                         '// first\n//\n// last\n{\n "a": [\n  1,\n  2\n ],\n "b": {\n  "c": 1\n }\n}\n')
        self.out.json("y.json", data, header=["one", "two"], compact=True)
        self.assertEqual(self.read("y.json"), '// one\n// two\n{"a": [1, 2], "b": {"c": 1}}\n')

    def test_json_lines_puts_one_object_a_line_and_reads_back_the_same(self):
        leaf = scenegen.obj("Leaf", [0, 1, 0], components={"Light": {}})
        scene = {"format": 1, "layers": {"1": "Main"},
                 "objects": [scenegen.obj("Root", children=[scenegen.obj("Mid", children=[leaf])]),
                             scenegen.obj("Other")],
                 "templates": [scenegen.obj("T")]}
        self.out.json_lines("s.json", scene, header="A scene.")
        text = self.read("s.json")
        lines = text.split("\n")
        self.assertEqual(lines[0], "// A scene.")
        self.assertEqual(lines[1:5], ["{", '  "format": 1,', '  "layers": {"1": "Main"},', '  "objects": ['])
        self.assertIn('    {"name": "Root", "children": [', lines)
        self.assertIn('        {"name": "Leaf", "position": [0, 1, 0], "components": {"Light": {}}}', lines)
        self.assertTrue(text.endswith('  "templates": [\n    {"name": "T"}\n  ]\n}\n'))
        body = "\n".join(line for line in lines if not line.startswith("//"))
        self.assertEqual(json.loads(body), scene)


class LayerTest(unittest.TestCase):
    def test_names_read_their_numbers_from_the_registry(self):
        # The landed games' numbers and the engine's fixed ones.
        for name, number in [("Default", 0), ("Goalbrawl", 1), ("Ignore Raycast", 2), ("UI", 5),
                             ("Quicksum", 11), ("Floor", 13), ("MainMenu", 20), ("Overlay", 21),
                             ("Gearduel", 24), ("Sumduel", 26), ("Player2", 31)]:
            with self.subTest(name=name):
                self.assertEqual(scenegen.layer(name), number)

    def test_an_unknown_name_is_an_error_naming_the_registry(self):
        with self.assertRaises(KeyError) as caught:
            scenegen.layer("Spare")
        self.assertIn("layers.json", str(caught.exception))


# The ribbon the engine's mesh tests load (tests/fixtures/meshes/Ribbon3.json).
FIXTURE = os.path.join(scenegen.REPO, "tests", "fixtures", "meshes", "Ribbon3.json")
FIXTURE_HEADER = "Written by tools/scenegen/test_scenegen.py (RibbonTest): a ribbon the engine tests load."


def write_fixture(root):
    scenegen.mesh_asset(scenegen.AssetWriter(root), "Ribbon3", **scenegen.ribbon([(0, 0), (2, 0), (2, 3)], 1.0, 1.0),
                        header=FIXTURE_HEADER)


class MeshTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = scenegen.AssetWriter(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def read(self, name):
        with open(os.path.join(self.dir.name, "meshes", name + ".json")) as f:
            return f.read()

    def test_numbers_are_rounded_and_optional_lists_left_out(self):
        scenegen.mesh_asset(self.out, "Tri", [(0, -1e-9, 1 / 3), (1, 0, 0), (0, 0, 1)], [0, 1, 2],
                            colors=["#ff0000", (1, 0.123456789, 0, 1), "#00ff0080"])
        data = json.loads(self.read("Tri"))
        self.assertEqual(list(data), ["vertices", "triangles", "colors"])
        self.assertEqual(data["vertices"][0], [0.0, 0.0, 0.33333])
        self.assertNotIn("-0.0", self.read("Tri"))
        self.assertEqual(data["colors"], ["#ff0000", [1.0, 0.12346, 0.0, 1.0], "#00ff0080"])

    def test_meshes_the_engine_would_refuse_are_refused_here(self):
        tri = [(0, 0, 0), (1, 0, 0), (0, 0, 1)]
        cases = [
            ({"triangles": [0, 1]}, "not whole triangles"),
            ({"triangles": [0, 1, 3]}, "out of range"),
            ({"triangles": [0, 1, -1]}, "out of range"),
            ({"uv": [(0, 0)]}, "1 uv for 3 vertices"),
            ({"normals": [(0, 1, 0)] * 4}, "4 normals for 3 vertices"),
        ]
        for kwargs, message in cases:
            with self.subTest(message=message):
                args = {"triangles": [0, 1, 2]}
                args.update(kwargs)
                with self.assertRaises(ValueError) as caught:
                    scenegen.mesh_asset(self.out, "Bad", tri, **args)
                self.assertIn(message, str(caught.exception))

    def test_the_engine_fixture_is_what_the_helpers_write(self):
        write_fixture(self.dir.name)
        with open(FIXTURE) as f:
            self.assertEqual(self.read("Ribbon3"), f.read(), "run write_fixture into tests/fixtures again")


class RibbonTest(unittest.TestCase):
    PATH = [(0, 0), (4, 0), (4, 1), (1, 5), (1.5, 9, 7)]  # unequal legs, turns both ways, a rise

    def test_v_follows_the_arc_length_and_u_runs_across(self):
        r = scenegen.ribbon(self.PATH, 0.6, 0.25)
        verts, uv = r["vertices"], r["uv"]
        centres = [tuple((a + b) / 2 for a, b in zip(verts[i], verts[i + 1])) for i in range(0, len(verts), 2)]
        arc = [0.0]
        for a, b in zip(centres, centres[1:]):
            arc.append(arc[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
        self.assertEqual(uv[0][1], 0.0)
        self.assertEqual(uv[-1][1], 1.0)
        for k, along in enumerate(arc):
            self.assertAlmostEqual(uv[2 * k][1], along / arc[-1], delta=0.005)
            self.assertEqual(uv[2 * k + 1][1], uv[2 * k][1])
            self.assertEqual((uv[2 * k][0], uv[2 * k + 1][0]), (0.0, 1.0))
        # The corners are kept and every piece is at most a step long.
        for p in self.PATH[:-1]:
            self.assertTrue(any(math.dist((p[0], p[-1]), (c[0], c[2])) < 1e-9 for c in centres), p)
        self.assertLessEqual(max(b - a for a, b in zip(arc, arc[1:])), 0.25 + 1e-9)
        self.assertEqual(centres[-1][1], 9)  # the height of a three-number point

    def test_faces_up_clockwise_with_u_zero_on_the_left(self):
        r = scenegen.ribbon([(0, 0), (0, 2)], 1.0, 1.0)  # walking along +z: left is -x
        self.assertEqual(r["vertices"][0], (-0.5, 0.0, 0.0))
        self.assertEqual(r["uv"][0], (0.0, 0.0))
        verts = r["vertices"]
        tris = r["triangles"]
        self.assertEqual(len(tris), 2 * 3 * 2)
        for t in range(0, len(tris), 3):
            a, b, c = (verts[i] for i in tris[t:t + 3])
            u = [b[i] - a[i] for i in range(3)]
            v = [c[i] - a[i] for i in range(3)]
            # (b - a) x (c - a) points out of a clockwise front face in the engine's frame.
            self.assertGreater(u[2] * v[0] - u[0] * v[2], 0)
        self.assertTrue(all(n == (0.0, 1.0, 0.0) for n in r["normals"]))

    def test_the_width_holds_across_corners(self):
        r = scenegen.ribbon([(0, 0), (2, 0), (2, 2)], 0.5, 1.0)
        verts = r["vertices"]
        left, right = verts[4], verts[5]  # the corner at (2, 0)
        self.assertAlmostEqual(math.dist(left, right), 0.5 * math.sqrt(2), places=9)
        self.assertAlmostEqual(left[0], 1.75, places=9)
        self.assertAlmostEqual(left[2], 0.25, places=9)

    def test_bad_input_is_refused(self):
        for args in [([(0, 0)], 1, 1), ([(0, 0), (0, 0)], 1, 1), ([(0, 0), (1, 0)], 0, 1), ([(0, 0), (1, 0)], 1, 0)]:
            with self.subTest(args=args):
                with self.assertRaises(ValueError):
                    scenegen.ribbon(*args)

    def test_two_runs_write_the_same_bytes(self):
        script = ("import sys; sys.path.insert(0, %r); import scenegen; "
                  "scenegen.mesh_asset(scenegen.AssetWriter(sys.argv[1]), 'Path', "
                  "**scenegen.ribbon(%r, 0.35, 0.1))" % (os.path.dirname(os.path.abspath(__file__)), self.PATH))
        texts = []
        with tempfile.TemporaryDirectory() as root:
            for seed in ("1", "2"):
                out = os.path.join(root, seed)
                subprocess.run([sys.executable, "-c", script, out], check=True,
                               env=dict(os.environ, PYTHONHASHSEED=seed))
                with open(os.path.join(out, "meshes", "Path.json")) as f:
                    texts.append(f.read())
        self.assertEqual(texts[0], texts[1])
        self.assertGreater(len(texts[0]), 1000)


if __name__ == "__main__":
    unittest.main()
