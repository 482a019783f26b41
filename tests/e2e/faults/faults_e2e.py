#!/usr/bin/env python3
"""Faults of the platform, against the real prismora.scr under Wine in Xvfb.

Cases:
  no_glx      a display without GLX: no pixel format can be had. The "Error" message box is
              on screen (found by its caption, seen in a screenshot); after OK (Return) the
              run ends with exit code 0.
  old_opengl  an OpenGL that offers only version 1.1 and extensions from 1998 or before:
              the kaleidoscope still shows, mirror-symmetric and moving, and a click ends it.

usage: faults_e2e.py --scr prismora.scr --host prismora_e2e_host.exe [--artifacts DIR] case
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.dont_write_bytecode = True  # leave no cache files in the source tree
import saver_e2e as e2e  # noqa: E402  (the Wine and Xvfb session of the end-to-end tests)

OLD_OPENGL = {"MESA_GL_VERSION_OVERRIDE": "1.1", "MESA_EXTENSION_MAX_YEAR": "1998"}


def save(session, image, name):
    if session.args.artifacts:
        os.makedirs(session.args.artifacts, exist_ok=True)
        path = os.path.join(session.args.artifacts, name)
        image.save_png(path)
        e2e.log(f"screenshot: {path}")


def window_geometry(session, window):
    """(x, y, width, height) of an X window."""
    values = {}
    for line in session.xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def case_no_glx(session):
    session.registry()
    saver = session.start_saver("/s")
    found = e2e.poll(lambda: session.xdotool("search", "--onlyvisible", "--name",
                                             "Error").split(), 30)
    e2e.check(found, 'no window captioned "Error" within 30 s')
    box = found[0]
    x, y, width, height = window_geometry(session, box)
    image = session.screenshot()
    save(session, image, "no_glx_message.png")
    # The box is drawn: its face holds text and a button, so it is far from one colour, and
    # it differs from the empty desktop around it.
    inside = {image.pixel(px, py) for px in range(max(0, x), min(e2e.SCREEN[0], x + width), 3)
              for py in range(max(0, y), min(e2e.SCREEN[1], y + height), 3)}
    e2e.check(width >= 100 and height >= 60, f"the message box is {width} x {height}")
    e2e.check(len(inside) >= 4, f"the message box shows {len(inside)} colours: not drawn")
    session.focus(box)
    session.xdotool("key", "Return")
    session.expect_exit(saver, timeout=30, what="the saver after OK")
    e2e.check(not session.xdotool("search", "--onlyvisible", "--name", "Error").split(),
              "the message box is still there after OK")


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
    e2e.check(version.startswith("1.1 "), f"the display offers OpenGL {version!r}, not 1.1")
    session.env.update(OLD_OPENGL)
    session.registry()
    saver, window = e2e.start_full_screen(session)
    first = session.screenshot()
    save(session, first, "old_opengl.png")
    symmetric = e2e.mirror_match(first, e2e.DISC_POINTS)
    e2e.log(f"OpenGL {version}: content {e2e.content_fraction(first, e2e.DISC_POINTS):.3f}, "
            f"mirror match {symmetric:.3f}")
    e2e.check(symmetric >= 0.85, f"the picture is not mirror-symmetric ({symmetric:.2f})")
    changed = e2e.poll(lambda: e2e.changed_fraction(first, session.screenshot(),
                                                    e2e.DISC_POINTS) >= 0.01, 5, 0.25)
    e2e.check(changed, "the picture does not change within five seconds")
    session.xdotool("click", "1")
    e2e.expect_gone(session, saver, "a click")


CASES = {"no_glx": case_no_glx, "old_opengl": case_old_opengl}


def main():
    return e2e.main(CASES, __doc__.splitlines()[0], needs_no_wine=set(), needs_no_glx={"no_glx"})


if __name__ == "__main__":
    sys.exit(main())
