#!/usr/bin/env python3
"""Checks release/THIRD-PARTY-NOTICES.txt against the link of prismora.scr.

Reads the GNU ld map of the Windows build (win32/prismora.map in its build tree) and
collects what went into the program from outside our own build: the archives that gave it
at least one member ("Archive member included to satisfy reference by file (symbol)") and
the start-up objects loaded from the toolchain (LOAD lines naming an object file). Each one
must be in the table below, and every notice heading the table names for it must be a
section of the notices file; the notices must also keep to 78 columns and carry the
statements their licences require word for word.

Exit status: 0 when everything is covered, 1 naming each gap, 77 (skipped) when the map has
not been written yet, i.e. the Windows build has not linked prismora.scr.

    tools/check_notices.py --map build/windows/win32/prismora.map \\
        --build-dir build/windows release/THIRD-PARTY-NOTICES.txt
"""
import argparse
import os
import re
import sys

NOT_RUN = 77
MAX_COLUMNS = 78

LIBJPEG = "libjpeg-turbo"
GCC = "GCC runtime libraries: libstdc++ and libgcc"
WINPTHREADS = "winpthreads"
MINGW = "mingw-w64 runtime"
IMPORTS = "Windows import libraries"

# What may come into prismora.scr from outside the build tree, by file name, and the
# notice sections that cover it. Import libraries hold only stubs for system DLLs (their
# section says so) and belong to the mingw-w64 runtime package; libmsvcrt.a holds both
# stubs and runtime helpers.
COVERAGE = {
    "libjpeg.a": [LIBJPEG],
    "libstdc++.a": [GCC],
    "libsupc++.a": [GCC],
    "libgcc.a": [GCC],
    "libgcc_eh.a": [GCC],
    "crtbegin.o": [GCC],
    "crtend.o": [GCC],
    "libpthread.a": [WINPTHREADS],
    "libwinpthread.a": [WINPTHREADS],
    "crt2.o": [MINGW],
    "libmingw32.a": [MINGW],
    "libmingwex.a": [MINGW],
    "libmoldname.a": [MINGW],
    "libmsvcrt.a": [MINGW, IMPORTS],
    "libkernel32.a": [IMPORTS, MINGW],
    "libuser32.a": [IMPORTS, MINGW],
    "libgdi32.a": [IMPORTS, MINGW],
    "libadvapi32.a": [IMPORTS, MINGW],
}

# Statements a licence requires in the documentation, word for word.
REQUIRED_TEXT = {
    LIBJPEG: ["This software is based in part on the work of the Independent JPEG Group."],
}

MEMBERS_START = "Archive member included to satisfy reference by file (symbol)"
# The sections GNU ld writes after the archive members.
MEMBERS_END = ("Discarded input sections", "Allocating common symbols",
               "Memory Configuration", "Linker script and memory map")
MEMBER_LINE = re.compile(r"^(\S.*?\.a)\(([^()]+)\)")
LOAD_LINE = re.compile(r"^LOAD (.+\.(?:o|obj))$")


def read_link(map_text):
    """(members, objects): archive path -> member names, and the object files loaded."""
    members = {}
    objects = []
    in_members = False
    for line in map_text.splitlines():
        if line.startswith(MEMBERS_START):
            in_members = True
            continue
        if in_members and line.startswith(MEMBERS_END):
            in_members = False
        if in_members:
            match = MEMBER_LINE.match(line)
            if match:
                members.setdefault(match.group(1), []).append(match.group(2))
            continue
        match = LOAD_LINE.match(line)
        if match:
            objects.append(match.group(1))
    return members, objects


def notice_headings(notices_text):
    """Section headings of the notices: lines underlined with '=' to their full length."""
    lines = notices_text.splitlines()
    return {
        lines[i]
        for i in range(len(lines) - 1)
        if lines[i].strip() and re.fullmatch(r"=+", lines[i + 1])
        and len(lines[i + 1]) == len(lines[i])
    }


def is_own(path, build_dir):
    """Paths in the map are relative to the build tree (the linker's working directory)."""
    full = os.path.realpath(os.path.join(build_dir, path))
    tree = os.path.realpath(build_dir)
    return os.path.commonpath([full, tree]) == tree


def check(map_text, notices_text, build_dir):
    """(problems, report): what fails, and one line per outside input that went in."""
    members, objects = read_link(map_text)
    if not members:
        return [f'the map has no "{MEMBERS_START}" section'], []
    inputs = {}
    for archive, names in members.items():
        if not is_own(archive, build_dir):
            inputs.setdefault(os.path.basename(archive), []).extend(names)
    for obj in objects:
        if not is_own(obj, build_dir):
            inputs.setdefault(os.path.basename(obj), [])

    headings = notice_headings(notices_text)
    problems = []
    report = []
    for name in sorted(inputs):
        names = inputs[name]
        what = f"{len(names)} members" if names else "object"
        report.append(f"{name:18} {what:12} {', '.join(names[:3])}")
        sections = COVERAGE.get(name)
        if sections is None:
            problems.append(f"{name} is linked into prismora.scr ({what}) but "
                            "tools/check_notices.py has no notice for it: add its "
                            "licence to the notices and the archive to COVERAGE")
            continue
        for section in sections:
            if section not in headings:
                problems.append(f'{name} is linked into prismora.scr ({what}) but the '
                                f'notices have no section "{section}"')
    for section, statements in REQUIRED_TEXT.items():
        flat = " ".join(notices_text.split())
        for statement in statements:
            if " ".join(statement.split()) not in flat:
                problems.append(f'section "{section}" must state: "{statement}"')
    for number, line in enumerate(notices_text.splitlines(), 1):
        if len(line) > MAX_COLUMNS:
            problems.append(f"line {number} of the notices is {len(line)} columns wide "
                            f"(at most {MAX_COLUMNS})")
    return problems, report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True, help="link map of prismora.scr")
    parser.add_argument("--build-dir", required=True,
                        help="the Windows build tree the map's relative paths start from")
    parser.add_argument("notices", help="THIRD-PARTY-NOTICES.txt")
    args = parser.parse_args()

    if not os.path.isfile(args.map):
        print(f"{args.map} is missing: build prismora.scr (preset windows) first")
        return NOT_RUN
    with open(args.map, encoding="utf-8", errors="replace") as f:
        map_text = f.read()
    with open(args.notices, encoding="utf-8") as f:
        notices_text = f.read()

    problems, report = check(map_text, notices_text, args.build_dir)
    print("Linked into prismora.scr from outside the build tree:")
    for line in report:
        print("  " + line)
    for problem in problems:
        print("error: " + problem, file=sys.stderr)
    if problems:
        return 1
    print(f"{args.notices} covers all of them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
