#!/usr/bin/env python3
"""Faults of the platform, against the real prismora.scr under Wine in Xvfb.

Cases:
  no_glx      a display without GLX: no pixel format can be had. The "Error" message box is
              on screen (found by its caption, seen drawn in a screenshot); after OK (Return)
              the run ends with exit code 0.
  old_opengl  an OpenGL that offers only version 1.1 and extensions from 1998 or before:
              the kaleidoscope still shows, mirror-symmetric and moving, and a click ends it.
  opengl_missing, glu_missing
              OPENGL32.dll or GLU32.dll cannot be loaded: the message names the library.
  glu_lacks_a_function
              the system's GLU32.dll lacks gluLookAt, which the saver calls: the message
              names the library and the function, instead of a wrong picture.

usage: faults_e2e.py --scr prismora.scr --host prismora_e2e_host.exe [--artifacts DIR] case
"""
import os
import shutil
import subprocess
import sys

from saver_steps import expect_gone, start_full_screen
from wine_session import SCREEN, check, log, main, picture_changes, poll, symmetric_picture

OLD_OPENGL = {"MESA_GL_VERSION_OVERRIDE": "1.1", "MESA_EXTENSION_MAX_YEAR": "1998"}


def message_box_drawn(session, box):
    """A screenshot in which the box is drawn: its face holds text and a button, so it is
    far from one colour. (Its X window is mapped a moment before Wine paints it.)"""
    x, y, width, height = session.window_geometry(box)
    check(width >= 100 and height >= 60, f"the message box is {width} x {height}")
    image = session.screenshot()
    inside = {image.pixel(px, py) for px in range(max(0, x), min(SCREEN[0], x + width), 3)
              for py in range(max(0, y), min(SCREEN[1], y + height), 3)}
    return image if len(inside) >= 4 else None


def expect_error_message(session, saver, text, picture):
    """The "Error" message box is on screen (found by its caption, seen drawn in a
    screenshot) and holds this text; after OK (Return) the run ends with exit code 0."""
    found = poll(lambda: session.xdotool("search", "--onlyvisible", "--name",
                                         "Error").split(), 30)
    check(found, 'no window captioned "Error" within 30 s')
    box = found[0]
    image = poll(lambda: message_box_drawn(session, box), 10, 0.2)
    check(image, "the message box is not drawn within 10 s")
    session.save(image, picture)
    if text is not None:
        shown = session.test_host().value("message", "message")
        check(shown == text, f"the message reads {shown!r}, not {text!r}")
    session.focus(box)
    session.xdotool("key", "Return")
    session.expect_exit(saver, timeout=30, what="the saver after OK")
    check(not session.xdotool("search", "--onlyvisible", "--name", "Error").split(),
          "the message box is still there after OK")


def case_no_glx(session):
    session.registry()
    saver = session.start_saver("/s")
    expect_error_message(session, saver, None, "no_glx_message.png")


def without_library(session, name):
    """The saver started with Wine told not to load this library at all."""
    overrides = ";".join(filter(None, [session.env.get("WINEDLLOVERRIDES", ""), f"{name}="]))
    return session.start_saver("/s", env={"WINEDLLOVERRIDES": overrides})


def case_opengl_missing(session):
    session.registry()
    saver = without_library(session, "opengl32")
    expect_error_message(session, saver,
                         "LoadLibrary() failed:  Cannot load OPENGL32.dll from the system folder.",
                         "opengl_missing.png")


def case_glu_missing(session):
    session.registry()
    saver = without_library(session, "glu32")
    expect_error_message(session, saver,
                         "LoadLibrary() failed:  Cannot load GLU32.dll from the system folder.",
                         "glu_missing.png")


def case_glu_lacks_a_function(session):
    # The tests' GLU32.dll without gluLookAt stands in the system folder, and Wine is told to
    # load that file rather than its own; the prefix is shared, so the system's file comes
    # back at the end, whatever happened.
    session.registry()
    system = os.path.join(session.env["WINEPREFIX"], "drive_c", "windows", "system32",
                          "glu32.dll")
    saved = session.temporary_folder("prismora-glu32-")
    shutil.copy2(system, saved)
    lacking = os.path.join(os.path.dirname(session.host_program), "lacking", "GLU32.dll")
    try:
        shutil.copy(lacking, system)
        overrides = ";".join(filter(None, [session.env.get("WINEDLLOVERRIDES", ""), "glu32=n"]))
        saver = session.start_saver("/s", env={"WINEDLLOVERRIDES": overrides})
        expect_error_message(session, saver,
                             "GetProcAddress() failed:  GLU32.dll lacks gluLookAt.",
                             "glu_lacks_a_function.png")
    finally:
        session.end_wine_processes()
        shutil.copy2(os.path.join(saved, "glu32.dll"), system)


def offered_opengl(session):
    """The version string the display's GLX offers with the old-OpenGL settings."""
    env = dict(session.env, **OLD_OPENGL)
    result = subprocess.run(["glxinfo", "-B"], env=env, capture_output=True, text=True,
                            timeout=30)
    for line in result.stdout.splitlines():
        if line.startswith("OpenGL version string:"):
            return line.split(":", 1)[1].strip()
    return ""


def case_old_opengl(session):
    version = offered_opengl(session)
    check(version.startswith("1.1 "), f"the display offers OpenGL {version!r}, not 1.1")
    log(f"OpenGL {version}")
    session.env.update(OLD_OPENGL)
    session.registry()
    saver, window = start_full_screen(session)
    first = symmetric_picture(session, timeout=20)
    session.save(first, "old_opengl.png")
    picture_changes(session, first)
    session.xdotool("click", "1")
    expect_gone(session, saver, "a click")


CASES = {"no_glx": case_no_glx, "old_opengl": case_old_opengl,
         "opengl_missing": case_opengl_missing, "glu_missing": case_glu_missing,
         "glu_lacks_a_function": case_glu_lacks_a_function}

if __name__ == "__main__":
    sys.exit(main(CASES, __doc__.splitlines()[0], needs_no_glx={"no_glx"}))
