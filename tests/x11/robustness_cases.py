"""Cases of a hostile start and stop: standard streams closed (as some session managers start
their children), a stop signal while the X server does not answer, the window destroyed
while a frame is drawn, hundreds of times, and an X error in the frame loop, whose text must
reach the message.
"""
import os
import random
import re
import signal
import subprocess
import time

from x11_harness import WINDOW, Failure, check, content_fraction, log, poll

# The destroy-under-draw loop: at most this many runs in at most this many seconds, in a
# window this small.
DESTROY_RUNS, DESTROY_SECONDS = 300, 150
DESTROYED_SIZE = (160, 90)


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
    # sleeps in a covered window: SIGTERM still ends it within half a second, status 0, as
    # the manual page and README promise.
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
            rc, took = session.expect_exit(prismora, 0.5, f"SIGTERM with the server stopped "
                                                          f"({what})", status=None)
        finally:
            os.kill(server.pid, signal.SIGCONT)
        log(f"{what}, server stopped: status {rc} {took * 1000:.0f} ms after SIGTERM")
        check(rc == 0, f"{what}: exit status {rc}")
        if cover:
            session.x.destroy(cover)


def abnormal_end(process):
    """None when the process ended by itself within 5 s, with status 0 and nothing on
    standard error; else what it did."""
    try:
        _, err = process.communicate(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return "it did not end within 5 s"
    if process.returncode != 0 or err.strip():
        return f"status {process.returncode}: {err.strip()[-400:]}"
    return None


def case_destroyed_while_drawing(session):
    # The daemon or the settings program destroys the window while prismora draws in it, at
    # a moment nobody chooses: whatever step of a frame it falls into, the run ends by
    # itself with status 0 and nothing on standard error (no abort message, no sanitizer's
    # report). A window that goes just before a frame's first drawing is the hard one (the
    # GL driver asks for its size there): a small window and no pause between frames put
    # many frames into each run, so about one run in twenty destroys it then (one in a
    # hundred with the usual pause), and the loop runs hundreds of times.
    seed = random.randrange(1 << 32)
    chance = random.Random(seed)
    log(f"moments of the destroys drawn with seed {seed}")
    started = time.monotonic()
    runs = 0
    while runs < DESTROY_RUNS and time.monotonic() - started < DESTROY_SECONDS:
        runs += 1
        window = session.x.window(*DESTROYED_SIZE)
        prismora = session.start("-window-id", hex(window), "-delay", "0")
        drawing = poll(lambda: prismora.poll() is not None
                       or session.x.drawn(window, *DESTROYED_SIZE), 30, 0.01)
        if not drawing or prismora.poll() is not None:
            raise Failure(f"run {runs}: nothing drawn within 30 s "
                          f"({abnormal_end(prismora) or 'it ended'})")
        time.sleep(chance.uniform(0, 0.2))
        session.x.destroy(window)
        ended = abnormal_end(prismora)
        check(not ended, f"run {runs}, {time.monotonic() - started:.0f} s in: {ended}")
        session.processes.remove(prismora)
    log(f"{runs} runs in {time.monotonic() - started:.0f} s, each window destroyed while "
        f"prismora drew: every one ended with status 0 and no message")


def case_x_error(session):
    # An X error in the frame loop ends the run with status 1 and a message that says what
    # it was: its text, the request (an extension's by the extension's name and its own) and
    # the resource, of the first error when more follow. The scripted display mode sends
    # requests that must fail on the display mode's own connection after a frame: XFreePixmap
    # of a pixmap nobody made, and before it, in the second run, XShmDetach of a segment
    # never attached.
    window = session.x.window(*WINDOW)
    for extra, expected in (
            ([], r"X error: BadPixmap \(invalid Pixmap parameter\), request 54 \(X_FreePixmap\), "
                 r"resource 0x1fedcba$"),
            (["--shm-error-first"],
             r"X error: BadShmSeg \(invalid shared segment parameter\), request \d+\.2 "
             r"\(MIT-SHM X_ShmDetach\), resource 0x1fedcbb$")):
        rc, _, err = session.run("--x-error-at", "200", *extra, "1", "60000", os.devnull,
                                 "-window-id", hex(window), program=session.args.scripted,
                                 timeout=120)
        log(f"status {rc}: {err.strip()}")
        check(rc == 1, f"exit status {rc}, not 1")
        check(re.search(expected, err, re.M), f"the message is not {expected!r}:\n{err}")


CASES = {
    "closed_streams": case_closed_streams,
    "stopped_server": case_stopped_server,
    "destroyed_while_drawing": case_destroyed_while_drawing,
    "x_error": case_x_error,
}
