"""Cases of input, in sway (its virtual keyboard through wtype, the tests' virtual pointer):
what ends the saver (a key, a click, a move past the threshold along either axis) and what
does not (moves of up to 50 pixels from where the pointer first appeared), and what ends the
window mode (q, Escape, the compositor's close) and what does not.

The keyboard and the pointer are on the seat before the program starts, so that it has
them from its first moment; the pointer waits at the middle of the output, where the
saver's surface appears under it (sway sends the pointer's enter there: the reference).
"""
import os
import re

from picture_cases import poll_window, still_options, window_of
from wayland_session import SCREEN, check, log, poll, still_shown

MIDDLE = (SCREEN[0] // 2, SCREEN[1] // 2)
# Moves that stay within the threshold of the reference: 50 pixels along x, along y, both
# at once, and the other way.
SMALL_MOVES = ((50, 0), (0, 50), (50, 50), (-50, -50), (-50, 50), (0, 0))


def saver_ready(session, sway):
    """Sway with a keyboard and the pointer at the middle, and the saver's still shown. The
    program's requests and events are logged by libwayland (WAYLAND_DEBUG), for the
    cursor."""
    sway.hold_keyboard()
    pointer = sway.pointer(session.args.pointer)
    pointer.to(*MIDDLE)
    program = session.start(sway, *still_options(), env={"WAYLAND_DEBUG": "1"})
    still_shown(session, sway, [program], session.reference(SCREEN, "on"), "on",
                "the saver before the input")
    return pointer, program


def cursor_hidden(program):
    """The saver answers the pointer's enter with a cursor of no picture: set_cursor with no
    surface, or with one that is never given a buffer (a client that sets none leaves the
    compositor's cursor showing)."""
    said = program.output()
    entered = re.findall(r"\bwl_pointer@\d+\.enter\(", said)
    cursors = re.findall(r"-> wl_pointer@\d+\.set_cursor\(\d+, (nil|wl_surface@\d+)", said)
    drawn = set(re.findall(r"-> (wl_surface@\d+)\.attach\(wl_buffer@", said))
    log(f"pointer entered {len(entered)} times; cursors set: {cursors}")
    check(entered, "the pointer never entered the saver's surface")
    check(cursors, "the saver set no cursor when the pointer entered")
    shown = [c for c in cursors if c in drawn]
    check(not shown, f"the saver's cursor surface {shown} has a picture")


def ender(what, act):
    def case(session):
        # The saver stays through moves of up to 50 pixels from where the pointer appeared
        # (each axis alone, and both), with no cursor shown, then ends with status 0 on the
        # one input named.
        sway = session.sway()
        pointer, program = saver_ready(session, sway)
        for dx, dy in SMALL_MOVES:
            pointer.to(MIDDLE[0] + dx, MIDDLE[1] + dy)
        session.expect_running(program, 1.5, f"moves of up to 50 pixels {SMALL_MOVES}")
        cursor_hidden(program)
        act(sway, pointer)
        _, took = session.expect_exit(program, 5, what)
        log(f"{what}: ended with status 0 after {took * 1000:.0f} ms")
    return case


ENDERS = {
    "saver_ends_on_key": ender("a key (a)", lambda sway, pointer: sway.keys("a")),
    "saver_ends_on_click": ender("a click", lambda sway, pointer: pointer.click()),
    "saver_ends_on_move_x": ender("a move of 51 pixels along x",
                                  lambda sway, pointer: pointer.to(MIDDLE[0] + 51, MIDDLE[1])),
    "saver_ends_on_move_y": ender("a move of 51 pixels up",
                                  lambda sway, pointer: pointer.to(MIDDLE[0], MIDDLE[1] - 51)),
}


def case_window_closers(session):
    # --window: a toplevel titled Prismora, app id prismora, that a key other than q or
    # Escape, clicks and moves leave running; q, Escape and sway's kill (the toplevel's
    # close) each end it with status 0.
    sway = session.sway()
    sway.hold_keyboard()
    pointer = sway.pointer(session.args.pointer)
    closers = {
        "q": lambda: sway.keys("q"),
        "Escape": lambda: sway.keys("Escape"),
        "the compositor's close": lambda: sway.swaymsg("[app_id=prismora]", "kill"),
    }
    for what, close in closers.items():
        program = session.start(sway, "--window", *still_options())
        check(poll_window(sway), "no window of app id prismora within 30 s")
        title = window_of(sway)["name"]
        check(title == "Prismora", f"the window's title is {title!r}, not Prismora")
        still_shown(session, sway, [program], session.reference(SCREEN, "on"), "on",
                    f"the window before {what}")
        rect = window_of(sway)["rect"]
        pointer.to(rect["x"] + 100, rect["y"] + 100)
        sway.keys("a", "space", "Return")
        pointer.click()
        pointer.to(rect["x"] + 600, rect["y"] + 500)
        session.expect_running(program, 1.5, "keys other than q and Escape, a click and moves")
        close()
        _, took = session.expect_exit(program, 5, what)
        log(f"{what}: ended with status 0 after {took * 1000:.0f} ms")


def case_saver_from_swayidle(session):
    # README's swayidle line, as a sway user's configuration starts it: after a second
    # without input swayidle runs the saver, which shows the still; a key ends it.
    sway = session.sway()
    sway.hold_keyboard()
    program = os.path.abspath(session.args.program)
    command = ["swayidle", "-w", "timeout", "1", f"{program} {' '.join(still_options())}"]
    log(f"sway: {' '.join(command)}")
    idle = sway.start(command)
    still_shown(session, sway, [idle], session.reference(SCREEN, "on"), "on",
                "the saver started by swayidle")
    savers = [pid for pid in sway.processes()
              if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(program)]
    check(len(savers) == 1, f"not one prismora-wayland runs: {savers}")
    sway.keys("a")
    check(poll(lambda: not os.path.exists(f"/proc/{savers[0]}/exe"), 5, 0.05),
          "the saver swayidle started still runs 5 s after a key")
    check(idle.poll() is None, f"swayidle ended: {idle.output()}")
    log(f"the saver ({savers[0]}) ended on a key; swayidle runs on")


CASES = {
    **ENDERS,
    "saver_from_swayidle": case_saver_from_swayidle,
    "window_closers": case_window_closers,
}
