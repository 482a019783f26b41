"""Cases of the command line and the resources of the real program: every option the daemon's
GL display modes take is taken without a word, and nothing it does not know, no wrong value
and no wrong resource ends it: each is warned of in one line and the picture is drawn.
"""
import os
import shutil
import signal
import tempfile

from x11_harness import WINDOW, check, kaleidoscope_shown, log
from show_cases import new_window

# The options every GL display mode of the daemon takes, each once, with the ones of this
# program's own; the target comes before them.
GL_MODE_OPTIONS = ["-mono", "-install", "-noinstall", "-no-install", "-visual", "GL", "-delay",
                   "20000", "-fps", "-no-fps", "-pair", "-sync", "-background", "black",
                   "-foreground", "white", "-bg", "#000000", "-fg", "red", "-no-mirrors",
                   "-mirrors"]


def two_dashes(arguments):
    return ["-" + a if a.startswith("-") and not a.startswith("--") and a[1:2].isalpha() else a
            for a in arguments]


def drawn_and_stopped(session, what, arguments, env=None, own_size=None):
    """Starts prismora, waits (bounded) for the kaleidoscope, ends it with SIGTERM: status 0
    is required. The lines it wrote on standard error."""
    if own_size:
        prismora, window = new_window(session, *arguments)
        session.draw_in(window, own_size)
    else:
        prismora = session.start(*arguments, env=env)
    kaleidoscope_shown(session, what=what)
    session.expect_running(prismora, 0, what)
    prismora.send_signal(signal.SIGTERM)
    rc, _ = session.expect_exit(prismora, 5, f"SIGTERM ({what})", status=None)
    _, err = prismora.communicate()
    lines = err.splitlines()
    log(f"{what}: status {rc}, {len(lines)} warnings")
    for line in lines:
        log(f"    {line}")
    check(rc == 0, f"{what}: exit status {rc}:\n{err}")
    return lines


def case_options(session):
    # Each option the daemon's GL display modes take, with one dash and with two, on the
    # daemon's window, in a given window and in its own: drawn, no warning. Then unknown
    # options, a stray argument and wrong values on the command line, and wrong resources
    # (the server's, as xrdb loads them, and those of $XENVIRONMENT's file): one warning line
    # each, in the order given, and the picture drawn all the same. -help among them still
    # prints the usage and ends with status 0.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    display = ["-display", session.xvfb.display]
    taken = (
        ("-root on the daemon's window", ["-root", *display, *GL_MODE_OPTIONS],
         {"XSCREENSAVER_WINDOW": hex(window)}, None),
        ("a given window, two dashes", two_dashes(["-window-id", hex(window), *display,
                                                   *GL_MODE_OPTIONS]), None, None),
        ("its own window", ["-window", "-geometry", "400x300+0+0", *display, *GL_MODE_OPTIONS],
         None, (400, 300)),
    )
    for what, arguments, env, own_size in taken:
        lines = drawn_and_stopped(session, what, arguments, env, own_size)
        check(not lines, f"{what}: warnings for options it takes:\n" + "\n".join(lines))
        session.draw_in(window, WINDOW)

    no_visual = ('no such visual holds the picture (OpenGL with RGBA and a double buffer) on '
                 f'display "{session.xvfb.display}"; the best one is used')
    lines = drawn_and_stopped(session, "wrong options and values", [
        "-window-id", hex(window), "-delay", "-1", "-speed", "3", "-count", "5", "stray",
        "-geometry", "big", "--window-id", "12abc", "-visual", "PseudoColor", "-fps", "-delay"])
    expected = ['prismora: -delay takes microseconds from 0 to 60000000, not "-1"; left out',
                'prismora: unknown option "-speed" (with "3"); left out',
                'prismora: unknown option "-count" (with "5"); left out',
                'prismora: unexpected argument "stray"; left out',
                'prismora: -geometry takes a geometry (WxH+X+Y), not "big"; left out',
                'prismora: --window-id takes a window id (decimal or 0x hex), not "12abc"; '
                'left out',
                'prismora: -delay needs a value; left out',
                f"prismora: visual PseudoColor: {no_visual}"]
    check(lines == expected, "the warnings are not one line each as expected:\n" +
          "\n".join(lines))

    folder = tempfile.mkdtemp(prefix="prismora-options-")
    try:
        resources = os.path.join(folder, "resources")
        with open(resources, "w") as f:
            f.write("prismora.delay: -1\nprismora.fps: 2\nPrismora.Install: maybe\n")
        session.x.set_resources("prismora.visual: 0xdeadbeef\nprismora.mirrors: sometimes\n")
        lines = drawn_and_stopped(session, "wrong resources", ["-window-id", hex(window)],
                                  env={"XENVIRONMENT": resources})
    finally:
        session.x.set_resources("")
        shutil.rmtree(folder, ignore_errors=True)
    expected = ['prismora: resource prismora.mirrors: not true or false: "sometimes"; left as it '
                'was',
                'prismora: resource prismora.delay: not microseconds from 0 to 60000000: "-1"; '
                'left as it was',
                'prismora: resource prismora.fps: not true or false: "2"; left as it was',
                'prismora: resource prismora.install: not true or false: "maybe"; left as it was',
                f"prismora: visual 0xdeadbeef: {no_visual}"]
    check(lines == expected, "the resources' warnings are not one line each as expected:\n" +
          "\n".join(lines))

    rc, out, err = session.run("-speed", "3", "-help", "-mono")
    log(f"-speed 3 -help -mono: status {rc}, {err.strip()}")
    check(rc == 0 and out.startswith("usage: prismora"), f"-help: status {rc}:\n{out}{err}")
    check(err.splitlines() == ['prismora: unknown option "-speed" (with "3"); left out'],
          f"-help: the warnings are {err!r}")


CASES = {
    "options": case_options,
}
