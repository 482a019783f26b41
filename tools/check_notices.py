#!/usr/bin/env python3
"""Checks release/THIRD-PARTY-NOTICES.txt against the link of prismora.scr.

Reads the GNU ld map of the Windows build (win32/prismora.map in its build tree) and
collects what went into the program from outside our own build: the archives that gave it
at least one member ("Archive member included to satisfy reference by file (symbol)") and
the start-up objects loaded from the toolchain (LOAD lines naming an object file). Each one
must be in the table below, and every notice heading the table names for it must be a
section of the notices file; the notices must also keep to 78 columns and carry the
statements their licences require word for word.

Where the Debian package an input comes from has a machine-readable copyright file
(/usr/share/doc/PACKAGE/copyright), the input's section must also name every copyright
holder that file gives for the linked parts: the stanzas for the input's source folders as a
whole, and those for their headers and for single files whose names are those of linked
members. A holder that
only a source file names, and the package's copyright file leaves out, cannot be found so:
those are written in by hand.

Exit status: 0 when everything is covered, 1 naming each gap, 77 (skipped) when the map has
not been written yet, i.e. the Windows build has not linked prismora.scr.

    tools/check_notices.py --map build/windows/win32/prismora.map \\
        --build-dir build/windows release/THIRD-PARTY-NOTICES.txt
"""
import argparse
import fnmatch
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

# Inputs whose Debian package has a machine-readable copyright file: the package, and the
# folders of its source that the input's members are built from. Debian's libjpeg62-turbo
# comes from the same source package as the libjpeg.a built for Windows.
COPYRIGHT_SOURCES = {
    "libjpeg.a": ("libjpeg62-turbo", ["", "simd/", "simd/x86_64/", "simd/nasm/"]),
    "libpthread.a": ("mingw-w64-x86-64-dev", ["mingw-w64-libraries/winpthreads/src/",
                                              "mingw-w64-libraries/winpthreads/include/"]),
    "libwinpthread.a": ("mingw-w64-x86-64-dev", ["mingw-w64-libraries/winpthreads/src/",
                                                 "mingw-w64-libraries/winpthreads/include/"]),
    "crt2.o": ("mingw-w64-x86-64-dev", ["mingw-w64-crt/crt/"]),
    "libmingw32.a": ("mingw-w64-x86-64-dev", ["mingw-w64-crt/crt/"]),
    "libmingwex.a": ("mingw-w64-x86-64-dev", [
        "mingw-w64-crt/gdtoa/", "mingw-w64-crt/math/", "mingw-w64-crt/math/x86/",
        "mingw-w64-crt/misc/", "mingw-w64-crt/stdio/", "mingw-w64-crt/string/"]),
    "libmsvcrt.a": ("mingw-w64-x86-64-dev", [
        "mingw-w64-crt/crt/", "mingw-w64-crt/misc/", "mingw-w64-crt/stdio/",
        "mingw-w64-crt/secapi/", "mingw-w64-crt/lib-common/"]),
}
COPYRIGHT_DIR = "/usr/share/doc"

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


def copyright_stanzas(text):
    """(file patterns, copyright lines) of each stanza of a machine-readable copyright file."""
    stanzas = []
    for block in re.split(r"\n\s*\n", text):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name].append(line.strip())
            elif ":" in line:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = [value.strip()] if value.strip() else []
            else:
                name = None
        if "files" in fields and "copyright" in fields:
            patterns = " ".join(fields["files"]).split()
            stanzas.append((patterns, [line for line in fields["copyright"] if line]))
    return stanzas


def holder(line):
    """The holder a copyright line names, without "Copyright", "(C)" and the years; None for
    none (public domain)."""
    name = re.sub(r"^(?:copyright\b|\(c\)|©|[\s,])+", "", line, flags=re.IGNORECASE)
    name = re.sub(r"^[\d\s,/\-]+", "", name).strip().rstrip(".").strip()
    name = re.sub(r"^the\s+", "", name, flags=re.IGNORECASE)
    if not name or name.lower() in ("public-domain", "public domain", "none"):
        return None
    return name


def member_stem(member):
    """The source file's name without its extensions: lib64_libmingwex_a-strtof.o and
    libwinpthread_la-mutex.o name strtof and mutex, jdapimin.c.obj names jdapimin."""
    name = re.sub(r"^lib\w+?_l?a-", "", member)
    return name.split(".", 1)[0]


def stanza_applies(patterns, folders, stems):
    """A stanza covers the input when one of its patterns is a wildcard over a folder holding
    one of the input's source folders, or names a file of one of those folders that is a
    header (any member may include it) or whose stem is a linked member's."""
    for pattern in patterns:
        folder, _, name = pattern.rpartition("/")
        folder = folder + "/" if folder else ""
        if name == "*":
            if any(source.startswith(folder) for source in folders):
                return True
        elif folder in folders:
            stem, _, extension = name.partition(".")
            if extension == "h" or any(fnmatch.fnmatchcase(member, stem) for member in stems):
                return True
    return False


def section_texts(notices_text):
    """Each section's text, from its heading to the next."""
    lines = notices_text.splitlines()
    headings = notice_headings(notices_text)
    texts, current = {}, None
    for i, line in enumerate(lines):
        if line in headings and i + 1 < len(lines) and re.fullmatch(r"=+", lines[i + 1]):
            current = line
            texts[current] = []
        elif current:
            texts[current].append(line)
    return {name: " ".join(" ".join(body).split()).lower() for name, body in texts.items()}


def missing_holders(name, members, copyright_text, section, section_text):
    """Problems: the holders the package's copyright file names for these linked members that
    the input's section leaves out."""
    _, folders = COPYRIGHT_SOURCES[name]
    stems = {member_stem(member) for member in members} or {name.split(".", 1)[0]}
    problems, missing = [], set()
    for patterns, lines in copyright_stanzas(copyright_text):
        if not stanza_applies(patterns, folders, stems):
            continue
        for line in lines:
            who = holder(line)
            key = " ".join(who.split()).lower() if who else None
            if key and key not in section_text and key not in missing:
                missing.add(key)
                problems.append(f'{name} is linked into prismora.scr and its copyright file '
                                f'names "{who}" (for {" ".join(patterns)}), but the section '
                                f'"{section}" does not')
    return problems


def check(map_text, notices_text, build_dir, copyright_texts=None):
    """(problems, report): what fails, and one line per outside input that went in.
    copyright_texts: package -> its copyright file's text (None: the file is missing); the
    holders are checked for the packages given."""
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
    sections = section_texts(notices_text)
    copyright_texts = copyright_texts or {}
    problems = []
    report = []
    for name in sorted(inputs):
        names = inputs[name]
        what = f"{len(names)} members" if names else "object"
        report.append(f"{name:18} {what:12} {', '.join(names[:3])}")
        covering = COVERAGE.get(name)
        if covering is None:
            problems.append(f"{name} is linked into prismora.scr ({what}) but "
                            "tools/check_notices.py has no notice for it: add its "
                            "licence to the notices and the archive to COVERAGE")
            continue
        for section in covering:
            if section not in headings:
                problems.append(f'{name} is linked into prismora.scr ({what}) but the '
                                f'notices have no section "{section}"')
        package = COPYRIGHT_SOURCES.get(name, (None,))[0]
        if package in copyright_texts and covering[0] in sections:
            text = copyright_texts[package]
            if text is None:
                problems.append(f"{name} comes from the package {package}, whose copyright "
                                "file cannot be read")
            else:
                problems += missing_holders(name, names, text, covering[0],
                                            sections[covering[0]])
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


def read_copyright_files(directory):
    """package -> the text of its copyright file under directory, None where it is missing."""
    texts = {}
    for package, _ in COPYRIGHT_SOURCES.values():
        try:
            with open(os.path.join(directory, package, "copyright"), encoding="utf-8") as f:
                texts[package] = f.read()
        except OSError:
            texts[package] = None
    return texts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True, help="link map of prismora.scr")
    parser.add_argument("--build-dir", required=True,
                        help="the Windows build tree the map's relative paths start from")
    parser.add_argument("--copyright-dir", default=COPYRIGHT_DIR,
                        help="where the Debian packages' copyright files are "
                             f"(default {COPYRIGHT_DIR})")
    parser.add_argument("notices", help="THIRD-PARTY-NOTICES.txt")
    args = parser.parse_args()

    if not os.path.isfile(args.map):
        print(f"{args.map} is missing: build prismora.scr (preset windows) first")
        return NOT_RUN
    with open(args.map, encoding="utf-8", errors="replace") as f:
        map_text = f.read()
    with open(args.notices, encoding="utf-8") as f:
        notices_text = f.read()

    problems, report = check(map_text, notices_text, args.build_dir,
                             read_copyright_files(args.copyright_dir))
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
