#!/usr/bin/env python3
"""tools/check_notices.py on a small link map and notices of its own: what it must find."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools"))
import check_notices  # noqa: E402

BUILD = "/build/windows"
TOOLCHAIN = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix"
JPEG = "/cache/mingw64-libjpeg-turbo/lib/libjpeg.a"

# The shape GNU ld gives a map: the member lines, each followed by (or ending in) the
# reference that pulled it in, then the later sections with their LOAD lines.
MAP = f"""Archive member included to satisfy reference by file (symbol)

libprismora_core.a(kaleidoscope.cpp.obj)
                              win32/CMakeFiles/prismora.dir/saver_window_win32.cpp.obj (Kaleidoscope::renderFrame(bool))
{JPEG}(jdapimin.c.obj)
                              libprismora_core.a(texture_loader.cpp.obj) (jpeg_CreateDecompress)
{TOOLCHAIN}/libgcc.a(_ctors.o)    libstdc++.a(eh_alloc.o) (__main)
{TOOLCHAIN}/../../../../x86_64-w64-mingw32/lib/libkernel32.a(libkernel32s00123.o)
                              libprismora_core.a(kaleidoscope.cpp.obj) (Sleep)
{{extra}}
Discarded input sections

 .text          0x0000000000000000        0x0 {TOOLCHAIN}/libgcc.a(_chkstk_ms.o)

Memory Configuration

Linker script and memory map

LOAD {TOOLCHAIN}/../../../../x86_64-w64-mingw32/lib/crt2.o
LOAD {TOOLCHAIN}/crtbegin.o
LOAD win32/CMakeFiles/prismora.dir/main_win32.cpp.obj
LOAD libprismora_core.a
LOAD {{load}}
"""


def section(title, body="Text."):
    return f"{title}\n{'=' * len(title)}\n\n{body}\n\n"


NOTICES = ("Notices\n=======\n\n" + section(
    check_notices.LIBJPEG, "This software is based in part on the work of\nthe Independent "
    "JPEG Group.") + section(check_notices.GCC) + section(check_notices.MINGW) +
           section(check_notices.IMPORTS))

# (case, what the map adds, what the notices lose or gain, the problems it must report)
kCases = [
    ("every input covered", {}, None, []),
    ("an own archive and object are not third-party", {
        "extra": "libprismora_gl.a(system_gl_win32.cpp.obj)\n      x (y)",
        "load": "win32/CMakeFiles/prismora.dir/extra_win32.cpp.obj",
    }, None, []),
    ("a covered archive whose section is gone", {}, ("remove", check_notices.GCC),
     ['crtbegin.o is linked into prismora.scr (object) but the notices have no section '
      '"GCC runtime libraries: libstdc++ and libgcc"',
      'libgcc.a is linked into prismora.scr (1 members) but the notices have no section '
      '"GCC runtime libraries: libstdc++ and libgcc"']),
    ("a heading that is not underlined to its length does not count", {},
     ("shorten", check_notices.MINGW),
     ['crt2.o is linked into prismora.scr (object) but the notices have no section '
      '"mingw-w64 runtime"',
      'libkernel32.a is linked into prismora.scr (1 members) but the notices have no section '
      '"mingw-w64 runtime"']),
    ("an archive missing from the table", {
        "extra": f"{TOOLCHAIN}/libquadmath.a(printf_fp.o)\n      x (quadmath_snprintf)",
    }, None, ["libquadmath.a is linked into prismora.scr (1 members) but "
              "tools/check_notices.py has no notice for it: add its licence to the notices "
              "and the archive to COVERAGE"]),
    ("a start-up object missing from the table", {
        "load": f"{TOOLCHAIN}/crtfastmath.o",
    }, None, ["crtfastmath.o is linked into prismora.scr (object) but tools/check_notices.py "
              "has no notice for it: add its licence to the notices and the archive to "
              "COVERAGE"]),
    ("a third-party archive that only looks like ours, outside the build tree", {
        "extra": "/elsewhere/libprismora_extra.a(x.o)\n      y (z)",
    }, None, ["libprismora_extra.a is linked into prismora.scr (1 members) but "
              "tools/check_notices.py has no notice for it: add its licence to the notices "
              "and the archive to COVERAGE"]),
    ("the IJG statement left out", {}, ("replace", "based in part on", "based on"),
     ['section "libjpeg-turbo" must state: "This software is based in part on the work of '
      'the Independent JPEG Group."']),
    ("a line of 78 columns", {}, ("append", "x" * 78), []),
    ("a line wider than 78 columns", {}, ("append", "x" * 79),
     [f"line {NOTICES.count(chr(10)) + 1} of the notices is 79 columns wide (at most 78)"]),
]


def planted(notices, change):
    if change is None:
        return notices
    if change[0] == "remove":
        return notices.replace(section(change[1]), "")
    if change[0] == "shorten":
        return notices.replace(f"{change[1]}\n{'=' * len(change[1])}\n",
                               f"{change[1]}\n{'=' * (len(change[1]) - 1)}\n")
    if change[0] == "replace":
        return notices.replace(change[1], change[2])
    return notices + change[1] + "\n"


class CheckNoticesTest(unittest.TestCase):

    def test_cases(self):
        for name, adds, change, expected in kCases:
            with self.subTest(name):
                link_map = MAP.format(extra=adds.get("extra", ""),
                                      load=adds.get("load", "dll stuff"))
                problems, report = check_notices.check(link_map, planted(NOTICES, change),
                                                       BUILD)
                self.assertEqual(problems, expected)
                self.assertTrue(any(line.startswith("libjpeg.a ") for line in report))

    def test_member_lines_are_read_with_or_without_the_reference_beside_them(self):
        members, objects = check_notices.read_link(MAP.format(extra="", load="dll stuff"))
        self.assertEqual(members[JPEG], ["jdapimin.c.obj"])
        self.assertEqual(members[f"{TOOLCHAIN}/libgcc.a"], ["_ctors.o"])
        self.assertNotIn("_chkstk_ms.o", sum(members.values(), []))
        self.assertIn(f"{TOOLCHAIN}/crtbegin.o", objects)

    def test_a_map_without_members_is_an_error_not_a_pass(self):
        problems, _ = check_notices.check("Memory Configuration\n", NOTICES, BUILD)
        self.assertEqual(problems, [
            'the map has no "Archive member included to satisfy reference by file (symbol)" '
            'section'])


if __name__ == "__main__":
    unittest.main()
