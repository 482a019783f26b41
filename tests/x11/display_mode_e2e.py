"""End-to-end cases of the X11 display mode: the real prismora in an Xvfb with GLX of each
case's own, drawing in windows the case makes, on the root window, in a window of its own,
under the XScreenSaver daemon and from its Debian package, and frame for frame against
render_show. This driver holds the cases of the windows it draws in and of its failures; the
modules beside it hold the rest (show_cases: the picture, its frame rate, its visuals, its
seed, its sleep while hidden; option_cases: the options it takes and the warnings for the
rest; robustness_cases: closed streams, a stopped server, X errors; install_cases: the
daemon, the manual page and the package). x11_harness holds what they share.
"""
import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_cases  # noqa: E402
import option_cases  # noqa: E402
import robustness_cases  # noqa: E402
import show_cases  # noqa: E402
from x11_harness import (SCREEN, WINDOW, Session, centred_picture, check,  # noqa: E402
                         content_fraction, kaleidoscope_shown, log, poll, symmetric_picture,
                         changed_fraction)
from wine_session import (NOT_RUN, driver_arguments, outline_score, red_outline,  # noqa: E402
                          run_case)

# ---------------------------------------------------------------------------------------
# Cases


def case_window_id(session):
    # The settings program's preview: a window made by someone else, named by its id in hex
    # or decimal. Lit, symmetric, moving, and with mirrors on no wedge outlined in red (a red
    # sprite may cross one outline's place now and then; the outline covers it all).
    for written in (hex, str):
        window = session.x.window(*WINDOW)
        session.draw_in(window, WINDOW)
        prismora = session.start("-window-id", written(window))
        shown = kaleidoscope_shown(session)
        outline = max(outline_score([shown], 360 / n) for n in range(10, 24, 2))
        log(f"red along a wedge outline: {outline:.2f}")
        check(outline < 0.3, f"a red wedge outline with mirrors on ({outline:.2f})")
        session.expect_running(prismora, 0, "while drawing")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
        check(rc == 0, f"exit status {rc}")
        session.x.destroy(window)


def case_root(session):
    # -root without $XSCREENSAVER_WINDOW: the root window of the screen.
    session.start("-root")
    shown = kaleidoscope_shown(session, what="the root window")
    session.save(shown, "x11_root.png")


def case_daemon_window_variable(session):
    # -root with $XSCREENSAVER_WINDOW: the daemon's window, wherever it is; the root window
    # around it is left alone.
    size = (480, 270)
    window = session.x.window(*size, x=100, y=50)
    session.draw_in(window, size)
    prismora = session.start("-root", env={"XSCREENSAVER_WINDOW": hex(window)})
    kaleidoscope_shown(session, what="the window of $XSCREENSAVER_WINDOW")
    root = session.screenshot(session.x.root)
    outside = [root.pixel(x, y) for x in range(0, SCREEN[0], 8) for y in range(0, SCREEN[1], 8)
               if not (100 <= x < 100 + size[0] and 50 <= y < 50 + size[1])]
    check(all(p == (0, 0, 0) for p in outside), "prismora drew outside the daemon's window")
    session.expect_running(prismora, 0, "while drawing")
    # Decimal too, as some daemons write it.
    prismora.send_signal(signal.SIGTERM)
    session.expect_exit(prismora, 5, "SIGTERM", status=None)
    session.start("-root", env={"XSCREENSAVER_WINDOW": str(window)})
    kaleidoscope_shown(session, what="the window of a decimal $XSCREENSAVER_WINDOW")


def case_resize(session):
    # The daemon and the settings preview resize their windows: the picture follows, centred
    # and with the new aspect, through the renderer's own viewport set-up.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    prismora = session.start("-window-id", hex(window))
    centred_picture(session, WINDOW)
    for size in ((800, 600), (300, 400)):
        session.x.resize(window, *size)
        session.draw_in(window, size)
        image = centred_picture(session, size)
        session.save(image, f"x11_resized_{size[0]}x{size[1]}.png")
    session.expect_running(prismora, 0, "after the resizes")


def case_no_mirrors(session):
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    session.start("-window-id", hex(window), "-no-mirrors")
    # On an unmirrored picture: a red sprite lying across a mirror edge, mirrored, can draw
    # red along the outline of a mirrored picture too.
    shown = red_outline(session, 30, unmirrored=True, points=session.points)
    session.save(shown, "x11_no_mirrors.png")


def case_stop_signals(session):
    # The daemon's way of stopping a display mode, and the terminal's: each ends the run
    # with status 0, promptly (the pause between frames ends on the signal, so the loop sees
    # it within a frame). The wait is bounded generously, so a busy machine cannot fail it;
    # the time it took is reported.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    for name in ("SIGTERM", "SIGINT", "SIGHUP"):
        prismora = session.start("-window-id", hex(window))
        check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30,
                   0.1), "nothing drawn within 30 s")
        prismora.send_signal(getattr(signal, name))
        rc, took = session.expect_exit(prismora, 5, name, status=None)
        _, err = prismora.communicate()
        log(f"{name}: ended with status {rc} after {took * 1000:.0f} ms")
        check(rc == 0, f"{name}: exit status {rc}: {err.strip()}")


def case_window_destroyed(session):
    # The preview's window goes away with the settings program's dialog: prismora ends, 0.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    prismora = session.start("-window-id", hex(window))
    check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30, 0.1),
          "nothing drawn within 30 s")
    session.x.destroy(window)
    rc, took = session.expect_exit(prismora, 5, "its window was destroyed", status=None)
    _, err = prismora.communicate()
    log(f"ended with status {rc} {took * 1000:.0f} ms after its window was destroyed")
    check(rc == 0, f"exit status {rc}: {err.strip()}")
    check("error" not in err.lower(), f"an error reported: {err.strip()}")


def case_input_ignored(session):
    # Under the daemon (-root on its window) and in the preview (-window-id) input is the
    # daemon's: keys, q and Escape included, and clicks end nothing.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    for arguments, env in ((("-window-id", hex(window)), None),
                           (("-root",), {"XSCREENSAVER_WINDOW": hex(window)})):
        prismora = session.start(*arguments, env=env)
        first = symmetric_picture(session, 30, points=session.points)
        sent = [subprocess.run(["xdotool", *action], env=session.env, capture_output=True,
                               text=True, timeout=30)
                for action in (["key", "--window", str(window), "q", "Escape", "a"],
                               ["mousemove", "--window", str(window), "10", "10"],
                               ["click", "--window", str(window), "1"])]
        moved = poll(lambda: changed_fraction(first, session.screenshot(), session.points)
                     >= 0.01, 10, 0.25)
        session.expect_running(prismora, 0, f"on input with {' '.join(arguments)}")
        check(moved, "the picture stopped after the input")
        for result in sent:
            check(result.returncode == 0, f"{result.args} failed: {result.stderr.strip()}")
        prismora.send_signal(signal.SIGTERM)
        session.expect_exit(prismora, 5, "SIGTERM", status=None)


def own_window(session):
    found = poll(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Prismora$"], env=session.env,
        capture_output=True, text=True).stdout.split(), 30, 0.1)
    check(found, "no window named Prismora within 30 s")
    return int(found[0])


def case_own_window(session):
    # Without -root or -window-id: a window of its own, placed and sized by -geometry,
    # ended by the window manager's close button, q or Escape.
    size = (400, 300)
    for closer in ("close button", "q", "Escape"):
        prismora = session.start("-geometry", f"{size[0]}x{size[1]}+30+40")
        window = own_window(session)
        info = subprocess.run(["xwininfo", "-id", str(window)], env=session.env,
                              capture_output=True, text=True).stdout
        for field, value in (("Absolute upper-left X", 30), ("Absolute upper-left Y", 40),
                             ("Width", size[0]), ("Height", size[1])):
            check(re.search(rf"^ *{field}: +{value}$", info, re.M),
                  f"{field} is not {value}:\n{info}")
        session.draw_in(window, size)
        kaleidoscope_shown(session, what="its own window")
        if closer == "close button":
            # The atom alone, in a message of another type, closes nothing.
            session.x.send_delete_window(window, message_type=b"PRISMORA_OTHER")
            session.expect_running(prismora, 1.0, "a client message of another type")
            session.x.send_delete_window(window)
        else:
            # The key's release may find the window gone already, which xdotool reports as
            # a failure of its own: what counts is that prismora ends.
            subprocess.run(["xdotool", "key", "--window", str(window), closer], env=session.env,
                           capture_output=True, timeout=30)
        rc, took = session.expect_exit(prismora, 5, f"the {closer}", status=None)
        log(f"{closer}: ended with status {rc} after {took * 1000:.0f} ms")
        check(rc == 0, f"{closer}: exit status {rc}")


def case_errors(session):
    # What leaves it nothing to draw on says what went wrong and ends with status 1 (what is
    # wrong on the command line does not: option_cases).
    gone = session.x.window(10, 10)
    session.x.destroy(gone)
    input_only = session.x.input_only_window(*WINDOW)
    no_display = {k: v for k, v in session.env.items() if k != "DISPLAY"}
    cases = (
        ("a window id that names no window", ["-window-id", hex(gone)], None,
         f"there is no window {hex(gone)}"),
        ("a daemon window that is no window", ["-root"], {"XSCREENSAVER_WINDOW": hex(gone)},
         f"there is no window {hex(gone)}"),
        # Refused before any GL set-up, whose requests would fail on it.
        ("an InputOnly window", ["-window-id", hex(input_only)], None,
         f"window {hex(input_only)} is an InputOnly window, which takes input but shows "
         "nothing: nothing can be drawn in it"),
        ("an InputOnly daemon window", ["-root"], {"XSCREENSAVER_WINDOW": hex(input_only)},
         f"window {hex(input_only)} is an InputOnly window"),
        ("a daemon window variable that is no id", ["-root"], {"XSCREENSAVER_WINDOW": "0xzz"},
         "$XSCREENSAVER_WINDOW is no window id"),
        ("no display", [], "no display", "cannot open display"),
    )
    for what, arguments, env, message in cases:
        if env == "no display":
            process = subprocess.run([session.args.program, *arguments], env=no_display,
                                     capture_output=True, text=True, timeout=60)
            rc, err = process.returncode, process.stderr
        else:
            rc, _, err = session.run(*arguments, env=env)
        log(f"{what}: status {rc}: {err.strip().splitlines()[0] if err.strip() else ''}")
        check(rc == 1, f"{what}: exit status {rc}, not 1")
        check(message in err, f"{what}: the message does not say {message!r}:\n{err}")
        check("X error" not in err, f"{what}: an X error:\n{err}")


def case_no_glx(session):
    # An X server without GLX (Xvfb -extension GLX): nothing can draw, and it says so.
    rc, _, err = session.run("-root")
    log(f"status {rc}: {err.strip()}")
    check(rc == 1, f"exit status {rc}, not 1")
    check("has no GLX extension" in err, f"the message does not name GLX:\n{err}")


CASES = {
    **show_cases.CASES,
    **option_cases.CASES,
    **robustness_cases.CASES,
    **install_cases.CASES,
    "window_id": case_window_id,
    "root": case_root,
    "daemon_window_variable": case_daemon_window_variable,
    "resize": case_resize,
    "no_mirrors": case_no_mirrors,
    "stop_signals": case_stop_signals,
    "window_destroyed": case_window_destroyed,
    "input_ignored": case_input_ignored,
    "own_window": case_own_window,
    "errors": case_errors,
    "no_glx": case_no_glx,
}
# The X server of the cases that need another than the usual one.
XVFB_OPTIONS = {"no_glx": dict(glx=False), **show_cases.XVFB_OPTIONS}


def main():
    args = driver_arguments(CASES, __doc__.splitlines()[0], [
        ("--program", "the display mode, prismora"),
        ("--scripted", "prismora_scripted_display_mode"),
        ("--render-show", "render_show"),
        ("--build", "the build tree to install from"),
        ("--source", "the source tree, for the package and the manual page")])
    # Another build tree's program (the sanitizers'), which may not have been built.
    if not os.path.exists(args.program):
        log(f"not run: {args.program} is missing; build its preset first")
        return NOT_RUN

    def body():
        with Session(args, args.case, **XVFB_OPTIONS.get(args.case, {})) as session:
            CASES[args.case](session)

    return run_case(args.case, body)


if __name__ == "__main__":
    sys.exit(main())
