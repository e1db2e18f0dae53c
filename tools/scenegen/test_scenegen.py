#!/usr/bin/env python3
"""Checks of the scene helpers' output rules: the generated files are committed, so a helper
that reorders keys, writes a field it should leave out or changes the file layout shows up as
a diff in every scene. Run: python3 -m unittest discover -s tools/scenegen"""
import json
import os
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


if __name__ == "__main__":
    unittest.main()
