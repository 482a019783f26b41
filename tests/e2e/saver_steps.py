"""Steps of the Windows saver's cases that several drivers take: starting it full screen and
seeing it go, the dialog's description from the test host, the version the build names."""
import os
import re
import subprocess

from cases import check, poll
from pictures import backdrop_shown, content_fraction


def warm_up(session):
    """Starts the Wine server and its desktop with the test host, so that the saver's own
    start does not wait for them."""
    session.test_host().command("cursor")


def start_full_screen(session, *extra, **launch):
    """Starts /s and waits for its first picture. The pointer stays where the fresh Wine
    server believes it is, the screen centre, so movement is measured from there. launch:
    the program and current directory for start_saver."""
    warm_up(session)
    saver = session.start_saver("/s", *extra, **launch)
    window = session.wait_window("SaverWindow")
    check(poll(lambda: backdrop_shown(session.screenshot()), 30, 0.05), "no frame is shown")
    # The sprites enter the wedge from its edge, some time into the show.
    shown = poll(lambda: content_fraction(session.screenshot()) > 0.004, 30, 0.1)
    check(shown, "the screen shows no sprites")
    return saver, window


def expect_gone(session, saver, what):
    session.expect_exit(saver, what=f"the saver after {what}")
    check(not session.windows_named("SaverWindow"), f"the saver window is left after {what}")


def built_version():
    """The version the saver was built with, as the build registers the cases with it."""
    version = os.environ.get("PRISMORA_VERSION", "")
    check(re.fullmatch(r"\d+\.\d+\.\d+", version),
          f"PRISMORA_VERSION is {version!r}, not the build's x.y.z (ctest sets it)")
    return version


def version_line(version):
    """The dialog's version line: "Version 1.0", with the third number only when not 0."""
    major, minor, patch = version.split(".")
    return f"Version {major}.{minor}" + (f".{patch}" if patch != "0" else "")


def checked_out_commit():
    """The commit of the checkout the saver was built from, as its product version names it:
    seven hex digits, and "-dirty" when tracked files have changes."""
    source = os.environ.get("PRISMORA_SOURCE", "")
    check(source, "PRISMORA_SOURCE is not set (ctest sets it)")
    commit = subprocess.run(["git", "-C", source, "rev-parse", "--short=7", "HEAD"],
                            capture_output=True, text=True, check=True).stdout.strip()
    changes = subprocess.run(["git", "-C", source, "status", "--porcelain",
                              "--untracked-files=no"],
                             capture_output=True, text=True, check=True).stdout.strip()
    return f"g{commit}" + ("-dirty" if changes else "")




def parse_fields(line):
    fields = {}
    head, _, text = line.partition(" text=")
    for part in head.split()[1:]:
        key, _, value = part.partition("=")
        fields[key] = value
    fields["text"] = text
    return fields


def open_dialog(session, *arguments, **launch):
    dialog_run = session.start_saver(*arguments, **launch)
    window = session.wait_window("Config dialog")
    info = session.test_host().command("dialog")
    return dialog_run, window, info


def dialog_value(info, key):
    for line in info:
        if line.startswith(key + " "):
            return line[len(key) + 1:]
    raise Failure(f"dialog description has no {key}")
