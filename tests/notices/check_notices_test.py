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


# A machine-readable copyright file of the package libpthread.a comes from: holders for the
# whole source, for linked files, for files and folders that are not linked, and none.
PTHREAD = "/usr/x86_64-w64-mingw32/lib/libpthread.a"
PTHREAD_MAP = MAP.format(extra=f"{PTHREAD}(libwinpthread_la-mutex.o)\n      x (pthread_mutex_lock)",
                         load="dll stuff")
COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: mingw-w64

Files: *
Copyright: 2009-2016 the mingw-w64 project
License: ZPL-2.1
 Licence text.

Files: mingw-w64-libraries/winpthreads/src/mutex.c
       mingw-w64-libraries/winpthreads/src/spin*.c
Copyright: 2011, 2014 mingw-w64 project
           2015, Intel Corporation.
License: expat

Files: mingw-w64-libraries/winpthreads/src/barrier.c
Copyright: 2020 Unlinked Holder
License: expat

Files: mingw-w64-libraries/winpthreads/tests_pthread/*
Copyright: 1998 John E. Bossom
License: LGPL-2+

Files: mingw-w64-libraries/winpthreads/src/clock.c
       mingw-w64-libraries/winpthreads/src/mutex.c
Copyright: public-domain
License: public-domain
"""
WINPTHREADS_BODY = "Copyright (c) 2011 mingw-w64 project\nCopyright (c) 2015 Intel\nCorporation"
# crt2.o comes from the same package: its section names the whole source's holder.
RUNTIME_NOTICES = NOTICES.replace(section(check_notices.MINGW),
                                  section(check_notices.MINGW, "(c) the mingw-w64 project"))


class CopyrightHoldersTest(unittest.TestCase):

    def problems(self, body, copyright_text=COPYRIGHT):
        notices = RUNTIME_NOTICES + section(check_notices.WINPTHREADS, body)
        problems, _ = check_notices.check(PTHREAD_MAP, notices, BUILD,
                                          {"mingw-w64-x86-64-dev": copyright_text})
        return problems

    def test_every_holder_of_the_linked_parts_is_named(self):
        # The whole source's holder and the linked mutex.c's; not barrier.c's (not linked),
        # not the tests' (another folder), and nothing for public domain.
        self.assertEqual(self.problems(WINPTHREADS_BODY), [])

    def test_a_holder_of_a_linked_file_left_out(self):
        self.assertEqual(self.problems("Copyright (c) 2011 mingw-w64 project"), [
            'libpthread.a is linked into prismora.scr and its copyright file names "Intel '
            'Corporation" (for mingw-w64-libraries/winpthreads/src/mutex.c '
            'mingw-w64-libraries/winpthreads/src/spin*.c), but the section "winpthreads" '
            'does not'])

    def test_a_holder_of_the_whole_source_left_out(self):
        self.assertEqual(self.problems("Copyright (c) 2015 Intel Corporation"), [
            'libpthread.a is linked into prismora.scr and its copyright file names "mingw-w64 '
            'project" (for *), but the section "winpthreads" does not'])

    def test_a_wildcard_stem_matches_a_linked_member(self):
        spin_map = PTHREAD_MAP.replace("libwinpthread_la-mutex.o", "libwinpthread_la-spinlock.o")
        notices = RUNTIME_NOTICES + section(check_notices.WINPTHREADS, "mingw-w64 project")
        problems, _ = check_notices.check(spin_map, notices, BUILD,
                                          {"mingw-w64-x86-64-dev": COPYRIGHT})
        self.assertEqual(len(problems), 1)
        self.assertIn('"Intel Corporation"', problems[0])

    def test_a_missing_copyright_file_is_an_error_not_a_pass(self):
        self.assertEqual(self.problems(WINPTHREADS_BODY, None), [
            "crt2.o comes from the package mingw-w64-x86-64-dev, whose copyright file cannot "
            "be read",
            "libpthread.a comes from the package mingw-w64-x86-64-dev, whose copyright file "
            "cannot be read"])


if __name__ == "__main__":
    unittest.main()
