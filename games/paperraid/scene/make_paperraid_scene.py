#!/usr/bin/env python3
"""Writes Paperraid's world: the streamer's data (terrains, city and decoration groups, building
groups), the layout texts, and the templates of the buildings, the plane and its effects.

Run it from anywhere: python3 games/paperraid/scene/make_paperraid_scene.py
Everything is built from primitives with vertex colours; the game is landscape (960x540).

The world streams along +z from the world origin: the root "PaperraidWorld" holds the
WorldGenerator and, switched off, the templates ("PaperraidWorld/Templates/..."). The view's
own objects (camera, plane placement, displays) come from paperraid_view_scene.py when that
module exists: its build(ctx) returns the root objects to add, and may add to ctx's lists.

Sections ("# --- name"): palette, layout texts, world, scene."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "scenegen"))
import scenegen  # noqa: E402

WORLD_LAYER = scenegen.layer("Paperraid")  # 10
BUILDINGS_LAYER = scenegen.layer("Buildings")  # 27
writer = scenegen.AssetWriter()


# --- world -------------------------------------------------------------------------------
def world_root():
    return scenegen.obj("PaperraidWorld", children=[
        scenegen.obj("Templates", active=False, children=[]),
    ])


# --- scene -------------------------------------------------------------------------------
def view_objects(ctx):
    """The view's root objects, from the view's own generator module when it exists."""
    path = os.path.join(HERE, "paperraid_view_scene.py")
    if not os.path.exists(path):
        return []
    spec = importlib.util.spec_from_file_location("paperraid_view_scene", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.build(ctx)


def main():
    ctx = {"writer": writer, "world_layer": WORLD_LAYER, "buildings_layer": BUILDINGS_LAYER}
    roots = [world_root()] + view_objects(ctx)
    writer.json_lines("scenes/main/paperraid.json", {"format": 1, "objects": roots}, [
        "Paperraid: the streamed world's data and templates (PaperraidWorld).",
        "Written by games/paperraid/scene/make_paperraid_scene.py; edit the script and run it again.",
    ])


if __name__ == "__main__":
    main()
