#!/usr/bin/env python3
"""End-to-end cases of the release zip as a Windows user gets it: unpacked into a folder
whose path has a space and letters beyond ASCII, its files checked, and its prismora.scr run
from there under Wine.

    release_e2e.py --zip dist/prismora-1.0.0-windows-x64.zip --host prismora_e2e_host.exe
                   [--artifacts DIR] CASE
    release_e2e.py --list

SHA256SUMS is looked for beside the zip. The version the zip must carry is the build's
($PRISMORA_VERSION, as ctest sets it); the commit, that of the checkout's HEAD
($PRISMORA_SOURCE). Without the zip or the test host a case exits with 77 (not run).
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

from saver_steps import (built_version, expect_gone, open_dialog, parse_fields,
                         start_full_screen, version_line)
from wine_session import (NOT_RUN, Failure, Session, driver_arguments, check, log,
                          picture_changes, run_case, symmetric_picture)

# The members in the order a Windows user sees them listed, and whether each is text.
MEMBERS = [("prismora.scr", False), ("README.txt", True), ("LICENSE.txt", True),
           ("THIRD-PARTY-NOTICES.txt", True)]
# Where the user unpacks it: a space and letters beyond ASCII in the path.
FOLDER = "Prismora T\u00e9st \u00f1"


def release_name(version):
    return f"prismora-{version}-windows-x64.zip"


def unpack(zip_path, into):
    """The zip unpacked into a new folder FOLDER inside into; its path."""
    folder = os.path.join(into, FOLDER)
    os.makedirs(folder)
    try:
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(folder)
    except (zipfile.BadZipFile, OSError) as error:
        raise Failure(f"{zip_path} does not unpack: {error}")
    return folder


def head_commit():
    source = os.environ.get("PRISMORA_SOURCE", "")
    check(source, "PRISMORA_SOURCE is not set (ctest sets it)")
    return subprocess.run(["git", "-C", source, "rev-parse", "--short=7", "HEAD"],
                          capture_output=True, text=True, check=True).stdout.strip()


# ---------------------------------------------------------------------------------------
# Cases


def case_release_files(release):
    """The zip's name, its sum in SHA256SUMS, its members (names, order, CRLF texts) and what
    unpacking it gives."""
    zip_path, folder = release["zip"], release["folder"]
    version = built_version()
    name = os.path.basename(zip_path)
    check(name == release_name(version), f"the zip is named {name}, not {release_name(version)}")

    sums = os.path.join(os.path.dirname(zip_path), "SHA256SUMS")
    check(os.path.exists(sums), f"no SHA256SUMS beside {name}")
    with open(sums, encoding="ascii", errors="replace") as f:
        lines = f.read().splitlines()
    # One line per zip of the release (the browser page's beside this one).
    ours = [line for line in lines if line.endswith("  " + name)]
    check(len(ours) == 1 and all(re.fullmatch(r"[0-9a-f]{64}  \S+\.zip", line) for line in lines),
          f"SHA256SUMS has no one line '<sha256>  {name}' as sha256sum writes it: {lines}")
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    check(ours[0].split()[0] == digest,
          f"SHA256SUMS gives {ours[0].split()[0]} for {name}, whose sum is {digest}")
    # As a user checks it.
    checked = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=os.path.dirname(zip_path),
                             capture_output=True, text=True)
    check(checked.returncode == 0, f"sha256sum -c SHA256SUMS: {checked.stdout}{checked.stderr}")

    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        check(names == [m for m, _ in MEMBERS],
              f"the zip holds {names}, not {[m for m, _ in MEMBERS]} in this order")
        bad = archive.testzip()
        check(bad is None, f"{bad} in the zip does not match its CRC")
    check(sorted(os.listdir(folder)) == sorted(names),
          f"unpacking gives {sorted(os.listdir(folder))}")

    for member, text in MEMBERS:
        with open(os.path.join(folder, member), "rb") as f:
            data = f.read()
        check(data, f"{member} is empty")
        if not text:
            check(data[:2] == b"MZ", f"{member} is no Windows program")
            continue
        # Notepad before Windows 10 (1903) reads UTF-8 as such only after a byte-order mark.
        check(data.startswith(b"\xef\xbb\xbf"), f"{member} has no UTF-8 byte-order mark")
        check(not data[3:].startswith(b"\xef\xbb\xbf"), f"{member} has two byte-order marks")
        bare = data.replace(b"\r\n", b"").count(b"\n")
        check(bare == 0 and b"\r\n" in data,
              f"{member} has {bare} lines ending in LF alone, not CRLF")
        check(data.count(b"\r") == data.count(b"\r\n"), f"{member} has a CR alone")
        try:
            data.decode("utf-8")
        except UnicodeDecodeError as error:
            raise Failure(f"{member} is not UTF-8 text: {error}")
    with open(os.path.join(folder, "README.txt"), encoding="utf-8-sig") as f:
        readme = f.read()
    check(readme.startswith(f"Prismora {version} "),
          f"README.txt does not begin with the version: {readme.splitlines()[0]!r}")
    left = re.findall(r"@[A-Za-z_]+@", readme)
    check(not left, f"README.txt keeps placeholders {left}")


def case_release_runs_unpacked(release):
    """The unpacked prismora.scr run from its folder: the kaleidoscope full screen, ended by a
    key; the dialog with this release's version line; the version information naming the
    commit, not a build from uncommitted changes."""
    session, folder = release["session"], release["folder"]
    version = built_version()
    program = os.path.join(folder, "prismora.scr")
    session.registry()
    launch = dict(program=program, cwd=folder)

    saver, window = start_full_screen(session, **launch)
    first = symmetric_picture(session, timeout=20)
    picture_changes(session, first)
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")

    dialog_run, _, info = open_dialog(session, "/c", **launch)
    texts = [parse_fields(line)["text"] for line in info if line.startswith("control ")]
    lines = [t for t in texts if t.startswith("Version")]
    check(lines == [version_line(version)],
          f"the dialog's version line is {lines}, not {version_line(version)!r}")
    session.test_host().command("dialog-close")
    session.expect_exit(dialog_run, what="the dialog after its close button")

    # The test host reads the file through its ANSI path, which the letters of FOLDER pass.
    facts = session.test_host().command("resources Z:" + program.replace("/", "\\"))
    product = f"{version}+g{head_commit()}"
    products = [f for f in facts if f.startswith("version ProductVersion ")]
    check(products == [f"version ProductVersion {product}"],
          f"the release's product version is {products}, not {product!r} (a release is "
          f"built from HEAD with no uncommitted changes)")


CASES = {name[len("case_"):]: function for name, function in sorted(globals().items())
         if name.startswith("case_")}
NEEDS_NO_WINE = {"release_files"}


def main():
    args = driver_arguments(CASES, __doc__.splitlines()[0], [("--zip", None), ("--host", None)])
    for path, what in ((args.zip, "the release zip; run tools/release.sh first"),
                       (args.host, "the test host; build the Windows preset first")):
        if not path or not os.path.exists(path):
            log(f"not run: {path} is missing: {what}")
            return NOT_RUN

    def body():
        unpacked = tempfile.mkdtemp(prefix="prismora-release-")
        try:
            release = dict(zip=os.path.abspath(args.zip), folder=unpack(args.zip, unpacked))
            if args.case in NEEDS_NO_WINE:
                CASES[args.case](release)
            else:
                scr = os.path.join(release["folder"], "prismora.scr")
                with Session(scr, args.host, args.case, args.artifacts) as session:
                    CASES[args.case](dict(release, session=session))
        finally:
            shutil.rmtree(unpacked, ignore_errors=True)

    return run_case(args.case, body)


if __name__ == "__main__":
    sys.exit(main())
