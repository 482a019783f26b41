#!/usr/bin/env python3
"""tools/check_includes.py on small trees of its own: each forbidden include is found."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools"))
import check_includes  # noqa: E402

# A tree that keeps to the layers: each folder includes only what its row allows.
GOOD = {
    "platform/gl.h": "#pragma once\n#include <GL/gl.h>\n",
    "assets/loader.cpp": '#include "assets/loader.h"\n#include "platform/gl.h"\n',
    "render/kaleidoscope.cpp": '#include "render/effect.h"\n#include "platform/clock.h"\n',
    "effects/photo.cpp": '#include "render/kaleidoscope.h"\n#include "assets/loader.h"\n',
    "offscreen/offscreen_gl.cpp": '#include "platform/gl.h"\n#include "image/gl_rows.h"\n',
    "image/png_file.cpp": '#include "image/png_file.h"\n',
    "win32/saver.cpp": '#include <windows.h>\n#include "render/kaleidoscope.h"\n',
    "x11/mode.cpp": '#include "render/frame_pacing.h"\n',
    "headless/main.cpp": '#include "render/kaleidoscope.h"\n#include "render/show_steps.h"\n',
    "tools/show.cpp": '#include "offscreen/offscreen_gl.h"\n',
    "instrument/alloc_counter.cpp": '#include "instrument/alloc_counter.h"\n',
    "bench/bench.cpp": '#include "instrument/alloc_counter.h"\n#include "x11/mode.h"\n',
    "fuzz/fuzz.cpp": '#include "win32/command_line.h"\n',
    "tests/render/test.cpp": '#include "win32/saver.h"\n#include "tests/support/guard.h"\n',
    "build/generated.cpp": '#include "win32/anything.h"\n',  # build trees are not ours
    "render/local.cpp": '#include "local.h"\n',  # a file beside the includer
}

# (case, file, text, the problem it must report)
kCases = [
    ("the renderer reaches into the assets", "render/bad.cpp", '#include "assets/loader.h"\n',
     "render/bad.cpp: render/ must not include assets/loader.h"),
    ("the renderer reaches into the effects", "render/bad.cpp", '#include "effects/photo.h"\n',
     "render/bad.cpp: render/ must not include effects/photo.h"),
    ("the platform reaches up", "platform/bad.cpp", '#include "render/effect.h"\n',
     "platform/bad.cpp: platform/ must not include render/effect.h"),
    ("the assets reach the renderer", "assets/bad.cpp", '#include "render/effect.h"\n',
     "assets/bad.cpp: assets/ must not include render/effect.h"),
    ("the core reaches a front end", "effects/bad.cpp", '#include "win32/shell_win32.h"\n',
     "effects/bad.cpp: effects/ must not include win32/shell_win32.h"),
    ("one front end includes another", "x11/bad.cpp", '#include "win32/close_policy.h"\n',
     "x11/bad.cpp: x11/ must not include win32/close_policy.h"),
    ("a front end reaches inside the renderer", "web/bad.cpp",
     '#include "render/kaleidoscope_scene.h"\n',
     "web/bad.cpp: web/ must not include render/kaleidoscope_scene.h"),
    ("a front end reaches a test seam", "win32/bad.cpp", '#include "render/test_seams.h"\n',
     "win32/bad.cpp: win32/ must not include render/test_seams.h"),
    ("the other way round", "win32/bad.cpp", '#include "x11/display_mode_x11.h"\n',
     "win32/bad.cpp: win32/ must not include x11/display_mode_x11.h"),
    ("the image writer reaches the core", "image/bad.cpp", '#include "platform/gl.h"\n',
     "image/bad.cpp: image/ must not include platform/gl.h"),
    ("a tool reaches into the tests", "tools/bad.cpp", '#include "tests/support/guard.h"\n',
     "tools/bad.cpp: tools/ must not include tests/support/guard.h"),
    ("a benchmark reaches into the tests", "bench/bad.cpp", '#include "tests/support/guard.h"\n',
     "bench/bad.cpp: bench/ must not include tests/support/guard.h"),
    ("the instrument reaches the core", "instrument/bad.cpp", '#include "platform/clock.h"\n',
     "instrument/bad.cpp: instrument/ must not include platform/clock.h"),
    ("the core includes windows.h", "assets/bad.cpp", "#include <windows.h>\n",
     "assets/bad.cpp: the portable core must not include windows.h"),
    ("a folder with no row", "newfront/main.cpp", '#include "render/kaleidoscope.h"\n',
     "newfront/main.cpp: the folder newfront/ has no row in tools/check_includes.py "
     "(and docs/internals.md)"),
    ("spaces inside the directive", "render/bad.h", '  #  include "effects/photo.h"\n',
     "render/bad.h: render/ must not include effects/photo.h"),
]


class CheckIncludesTest(unittest.TestCase):

    def tree(self, files):
        """The files in a folder of their own, removed when the test ends."""
        folder = tempfile.TemporaryDirectory(prefix="prismora-includes-")
        self.addCleanup(folder.cleanup)
        for path, text in files.items():
            full = os.path.join(folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return folder.name

    def test_a_tree_that_keeps_to_the_layers_passes(self):
        self.assertEqual(check_includes.check(self.tree(GOOD)), [])

    def test_each_forbidden_include_is_found(self):
        for name, path, text, problem in kCases:
            with self.subTest(name):
                self.assertEqual(check_includes.check(self.tree({**GOOD, path: text})),
                                 [problem])


if __name__ == "__main__":
    unittest.main()
