#!/usr/bin/env python3
"""Checks that every #include in the sources points down the layers.

    engine  <-  toolkit  <-  services  <-  shell  <-  games/shared  <-  games/<name>

A layer may include itself and what is below it: the engine nothing above the engine, the
toolkit neither the services nor the shell nor a game, the services neither the shell nor a
game, the shell no game, games/shared no game, and a game no other game (games/shared is
there for what two games share). Linking catches most upward calls; this also catches an
include of a header alone (a type, an inline function, a constant).

Usage: check_layers.py [--quiet] [ROOT]   (default: the checkout this file is in). Prints one
line per forbidden include, "file:line: includes \"path\" (rule)", and a count (not with --quiet
when there is nothing), and exits 1 when there is any.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
# Layers in order, lowest first; games are split below.
ORDER = ["engine", "toolkit", "services", "shell", "games"]


def layer_of(path):
    """('games', name) for games/<name>/..., ('games', 'shared') for games/shared, else (top, None)."""
    parts = path.replace("\\", "/").split("/")
    top = parts[0]
    if top not in ORDER:
        return None, None
    if top == "games":
        return "games", parts[1] if len(parts) > 2 else None
    return top, None


def violation(source, included):
    """The rule an include breaks, or None."""
    src_layer, src_game = layer_of(source)
    inc_layer, inc_game = layer_of(included)
    if src_layer is None or inc_layer is None:
        return None
    if ORDER.index(inc_layer) > ORDER.index(src_layer):
        return f"{src_layer} may not include {inc_layer}"
    if src_layer == "games" and inc_layer == "games" and src_game != inc_game:
        if src_game == "shared":
            return "games/shared may not include a game"
        if inc_game != "shared":
            return "a game may not include another game (share through games/shared)"
    return None


def check(root):
    found = []
    for top in ORDER:
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        rule = violation(rel, m.group(1))
                        if rule:
                            found.append((rel, number, m.group(1), rule))
    return sorted(found)


def main(argv):
    args = argv[1:]
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    root = args[0] if args else os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    found = check(root)
    for rel, number, included, rule in found:
        print(f'{rel}:{number}: includes "{included}" ({rule})')
    if found or not quiet:
        print(f"layer check: {len(found)} forbidden include{'' if len(found) == 1 else 's'}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
