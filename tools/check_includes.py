#!/usr/bin/env python3
"""Checks that includes point one way, as docs/internals.md draws the layers.

Every C++ source and header under the folders of the table below may include, with a quoted
path ("folder/file.h"), only files of the folders its row names; a folder missing from the
table is an error too, so that a new folder is placed in the layers before it is used. Of the
renderer a front end includes only what FRONT_END_RENDER names. The portable core (render/,
effects/, assets/) also never includes <windows.h>.

    tools/check_includes.py [SOURCE_DIR]

Exit status 0 when every include keeps to the table, 1 naming each one that does not.
"""
import os
import re
import sys

CORE = ["render", "effects", "assets", "platform"]

# Folder -> the folders its files may include (itself always).
MAY_INCLUDE = {
    "platform": [],
    "assets": ["platform"],
    "render": ["platform"],
    "effects": ["render", "assets", "platform"],
    # What measures a program from inside (the allocation counter), for tests and benchmarks.
    "instrument": [],
    # Pictures as PNG files and GL's rows put top first, for the offscreen context, the tools
    # and the tests.
    "image": [],
    "offscreen": ["platform", "image"],
    # The OpenGL 1.1 layer over GLES 2, under the front ends that draw through it.
    "gl11": ["platform"],
    # Front ends: the core below them and the GL layer, never each other.
    "win32": CORE + ["gl11"],
    "x11": CORE + ["gl11"],
    "web": CORE + ["gl11"],
    "wayland": CORE + ["gl11"],
    "headless": CORE + ["offscreen", "gl11"],
    # Programs around the product.
    "tools": CORE + ["offscreen", "gl11", "image"],
    "fuzz": CORE + ["offscreen", "win32", "x11", "web", "wayland"],
    "bench": CORE + ["offscreen", "x11", "instrument"],
    "tests": None,  # the tests reach everything
    "resources": [],
}
# What a front end may include of the renderer: the four operations of the Kaleidoscope, the
# frame pacing, the steps of a show on the scripted counter and the last frame's polygons (for
# a frame-rate display). The renderer's scene
# (render/kaleidoscope_scene.h) is for effects and tests, its seams for tests.
FRONT_ENDS = ["win32", "x11", "web", "wayland", "headless"]
FRONT_END_RENDER = ["render/kaleidoscope.h", "render/frame_pacing.h", "render/show_steps.h",
                    "render/polygon_count.h"]
# Files outside the C++ tree's layers: generated or not ours.
SKIPPED = ("build", ".git", "dist", "node_modules")
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
WINDOWS_H = re.compile(r"^\s*#\s*include\s+[<\"]windows\.h[>\"]", re.MULTILINE | re.IGNORECASE)


def sources(root):
    """Relative paths of the C++ files under root, outside the skipped folders."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("."))
        for name in sorted(files):
            if SOURCE.search(name):
                yield os.path.relpath(os.path.join(folder, name), root)


def allowed(layer, target):
    """Whether a file of the layer may include the quoted path target."""
    permitted = MAY_INCLUDE[layer]
    if permitted is None or "/" not in target:
        return True  # the tests, or a file beside the includer
    if layer in FRONT_ENDS and target.startswith("render/"):
        return target in FRONT_END_RENDER
    return any(target.startswith(folder + "/") for folder in [layer] + permitted)


def check(root):
    problems = []
    for path in sources(root):
        parts = path.split(os.sep)
        if len(parts) == 1:
            problems.append(f"{path}: a source file at the top of the tree belongs in a layer")
            continue
        layer = parts[0]
        if layer not in MAY_INCLUDE:
            problems.append(f"{path}: the folder {layer}/ has no row in "
                            "tools/check_includes.py (and docs/internals.md)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in QUOTED.findall(text):
            if not allowed(layer, target):
                problems.append(f"{path}: {layer}/ must not include {target}")
        if layer in ("render", "effects", "assets") and WINDOWS_H.search(text):
            problems.append(f"{path}: the portable core must not include windows.h")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print("error: " + problem, file=sys.stderr)
    if problems:
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
