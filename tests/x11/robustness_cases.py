"""Cases of a hostile start and stop: standard streams closed (as some session managers start
their children), a stop signal while the X server does not answer, and an X error in the
frame loop, whose text must reach the message.
"""
import os
import signal
import subprocess
import time

from x11_harness import WINDOW, check, content_fraction, log, poll


def start_closed(session, redirections, *arguments):
    """prismora started by a shell with these of its descriptors closed ("2>&-")."""
    command = f'exec "$0" "$@" {redirections}'
    process = subprocess.Popen(["sh", "-c", command, session.args.program, *arguments],
                               env=session.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(process)
    return process


def case_closed_streams(session):
    # With standard error closed the X connection would be descriptor 2, and a start-up
    # message would go into it: the descriptors are reopened on /dev/null first, so a bad
    # window id ends with status 1 at once, with any of the three closed. And a run that
    # starts well draws and ends on SIGTERM with them closed.
    gone = session.x.window(10, 10)
    session.x.destroy(gone)
    for redirections in ("2>&-", "1>&- 2>&-", "0<&- 1>&- 2>&-"):
        process = start_closed(session, redirections, "-window-id", hex(gone))
        rc, took = session.expect_exit(process, 10, f"a bad window id with {redirections}", status=None)
        log(f"{redirections}, a window id that names no window: status {rc} after "
            f"{took * 1000:.0f} ms")
        check(rc == 1, f"{redirections}: exit status {rc}, not 1")
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    process = start_closed(session, "0<&- 1>&- 2>&-", "-window-id", hex(window))
    check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30, 0.1),
          "nothing drawn within 30 s with the standard streams closed")
    process.send_signal(signal.SIGTERM)
    rc, _ = session.expect_exit(process, 5, "SIGTERM", status=None)
    check(rc == 0, f"exit status {rc} after SIGTERM with the standard streams closed")


def case_stopped_server(session):
    # The X server stops answering (SIGSTOP to Xvfb) while prismora draws, or while it
    # sleeps in a covered window: SIGTERM still ends it within a second, status 0.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    server = session.xvfb.process
    for what in ("drawing", "covered"):
        prismora = session.start("-window-id", hex(window))
        check(poll(lambda: content_fraction(session.screenshot(), session.points) > 0.01, 30,
                   0.1), "nothing drawn within 30 s")
        cover = session.x.window(WINDOW[0] + 10, WINDOW[1] + 10) if what == "covered" else None
        if cover:
            time.sleep(1)
        os.kill(server.pid, signal.SIGSTOP)
        try:
            time.sleep(0.5)  # long enough for a frame's swap to wait on the server
            prismora.send_signal(signal.SIGTERM)
            rc, took = session.expect_exit(prismora, 1.0, f"SIGTERM with the server stopped "
                                                          f"({what})", status=None)
        finally:
            os.kill(server.pid, signal.SIGCONT)
        log(f"{what}, server stopped: status {rc} {took * 1000:.0f} ms after SIGTERM")
        check(rc == 0, f"{what}: exit status {rc}")
        if cover:
            session.x.destroy(cover)


def case_x_error(session):
    # An X error in the frame loop ends the run with status 1 and a message that says what
    # it was: its text, the request and the resource. The scripted display mode sends a
    # request that must fail (XFreePixmap of a pixmap nobody made) on the display mode's own
    # connection after a frame.
    window = session.x.window(*WINDOW)
    rc, _, err = session.run("--x-error-at", "200", "1", "60000", os.devnull, "-window-id",
                             hex(window), program=session.args.scripted, timeout=120)
    log(f"status {rc}: {err.strip()}")
    check(rc == 1, f"exit status {rc}, not 1")
    expected = ("X error: BadPixmap (invalid Pixmap parameter), request 54 (X_FreePixmap), "
                "resource 0x1fedcba")
    check(expected in err, f"the message is not {expected!r}:\n{err}")


CASES = {
    "closed_streams": case_closed_streams,
    "stopped_server": case_stopped_server,
    "x_error": case_x_error,
}
