#!/usr/bin/env python3
"""End-to-end cases of the real prismora.scr under Wine, each in its own Xvfb display.

    saver_e2e.py --scr prismora.scr --host prismora_e2e_host.exe [--artifacts DIR] CASE
    saver_e2e.py --list

Each case sets the registry values it needs, drives the saver with xdotool (and, where
another program is needed, with the small Windows test host), and checks exit codes,
windows, the registry and what the screen shows. The session, the picture measures and the
test host's protocol are in wine_session.py beside this file.
"""
import os
import re
import shutil
import subprocess
import sys
import time

from saver_steps import (built_version, checked_out_commit, dialog_value, expect_gone,
                         open_dialog, parse_fields, start_full_screen, version_line, warm_up)
from geometry import disc_radius
from wine_session import (OWN_KEY, SCREEN, SCREEN_SAVERS_KEY, WINE, X11_DRIVER_KEY,
                          Failure, check, content_fraction, disc_points, log, main,
                          picture_changes, poll,
                          backdrop_shown, red_outline, reg_binary, reg_dword,
                          reg_expand_sz, reg_hex, reg_qword, reg_sz, symmetric_picture)


# ---------------------------------------------------------------------------------------
# Steps shared by the cases


def move_pointer(session, dx, dy):
    cx, cy = SCREEN[0] // 2, SCREEN[1] // 2
    session.xdotool("mousemove", cx + dx, cy + dy)


def screen_saver_running(session):
    """The system's screen-saver-running flag, read by a new test host process."""
    return session.restart_test_host().value("running", "running") == "1"


# How long a wrong close of the full-screen saver may take to show (see expect_running).
CLOSE_SHOWS_WITHIN = 3.5


# ---------------------------------------------------------------------------------------
# Cases: full screen


def case_saver_shows_kaleidoscope(session):
    session.registry()
    saver, window = start_full_screen(session)
    # Judged on pictures with a fair amount of sprite in them, outside angle morphs.
    first = symmetric_picture(session, timeout=20)
    picture_changes(session, first)
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")


def case_saver_click_ends(session):
    # Also: the screen-saver-running flag is up while the saver runs, and down after.
    session.registry()
    saver, _ = start_full_screen(session)
    check(screen_saver_running(session), "the screen-saver-running flag is not raised")
    session.xdotool("click", "1")
    expect_gone(session, saver, "a mouse click")
    check(not screen_saver_running(session), "the screen-saver-running flag stays raised")


def case_saver_mouse_threshold(session):
    # The default threshold of 50 pixels: up to 50 on each axis does not close, 51 does.
    session.registry()
    saver, _ = start_full_screen(session)
    for dx, dy in ((50, 0), (50, 50), (0, 50), (-50, -50)):
        move_pointer(session, dx, dy)
        time.sleep(0.2)  # one mouse message each
    # A close is never taken back, so one observation covers every move.
    session.expect_running(saver, CLOSE_SHOWS_WITHIN, "moves of up to 50 pixels per axis")
    move_pointer(session, -51, 0)
    expect_gone(session, saver, "a move of 51 pixels")


def case_saver_mouse_threshold_vertical(session):
    session.registry(mouse_threshold=50)
    saver, _ = start_full_screen(session)
    move_pointer(session, 0, 51)
    expect_gone(session, saver, "a vertical move of 51 pixels")


def case_saver_ignores_foreign_close(session):
    session.registry()
    saver, window = start_full_screen(session)
    # SendMessage returns once the saver has handled the message.
    state = session.test_host().value("send-close", "window")
    check(state == "alive", "a WM_CLOSE from another program closed the saver")
    session.expect_running(saver, CLOSE_SHOWS_WITHIN, "a WM_CLOSE from another program")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press following a foreign WM_CLOSE")


def case_saver_closes_on_activation_loss(session):
    # Another program's window taking the activation ends the saver, with no key, click
    # or movement at all.
    session.registry()
    host = session.test_host()
    host.command("window 10 10 200 100")
    saver, window = start_full_screen(session)
    session.expect_running(saver, CLOSE_SHOWS_WITHIN, "the saver was shown")
    cursor = host.value("cursor", "cursor")
    host.command("foreground")
    expect_gone(session, saver, "another window took the activation")
    check(host.value("cursor", "cursor") == cursor, "the pointer moved during the case")


def case_saver_ends_when_minimized(session):
    # Another program minimising the full-screen saver ends it, whichever way it minimises
    # the window, and the screen-saver-running flag comes down with it. Every path is tried,
    # and those that leave the saver running are named together.
    session.registry()
    stuck = []
    for command in ("syscommand 0xF020", "minimize SW_MINIMIZE", "minimize SW_SHOWMINIMIZED",
                    "minimize SW_SHOWMINNOACTIVE", "minimize SW_FORCEMINIMIZE"):
        saver, _ = start_full_screen(session)
        check(screen_saver_running(session), "the screen-saver-running flag is not raised")
        session.test_host().command(command)
        try:
            expect_gone(session, saver, command)
            check(not screen_saver_running(session),
                  f"the screen-saver-running flag stays raised after {command}")
        except Failure as failure:
            stuck.append(str(failure))
            saver.kill()
            saver.wait(10)
    check(not stuck, "; ".join(stuck))


def case_saver_refuses_move_and_size(session):
    # A move or size command from another program (the low four bits say keyboard or mouse,
    # and which border) would hold the full-screen saver in the system's modal move and size
    # loop, where no frame is drawn and input is taken by the loop. Refused: the picture
    # goes on changing after each, and a key press still ends the saver.
    session.registry()
    saver, window = start_full_screen(session)
    host = session.test_host()
    for command in ("0xF010", "0xF012", "0xF000", "0xF008"):
        log(f"{command}: {host.value(f'syscommand {command}', 'syscommand')}")
        first = session.screenshot()
        picture_changes(session, first)
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press after foreign move and size commands")


def case_window_procedure(session):
    # The saver window's procedure on real windows in this display: the system commands
    # it refuses (Alt+F4 and SC_CLOSE), which no program outside can tell from an ignored
    # WM_CLOSE, are refused even when a close has been requested. And the covers of the
    # other monitors: each button and key over one goes through the saver's close policy.
    program = os.path.join(os.path.dirname(session.host_program),
                           "prismora_window_proc_test.exe")
    result = session.run([*WINE, program], timeout=120, check_rc=False)
    log(result.stdout.strip())
    check(result.returncode == 0, f"the window procedure tests failed ({result.returncode})")
    check(re.search(r"\[  PASSED  \] [1-9][0-9]* tests?", result.stdout), "no test passed")


def case_saver_mirrors_off(session):
    # "UseMirrors" 0: one unclipped wedge inside its red outline, and no mirror images.
    session.registry(use_mirrors=0)
    saver, window = start_full_screen(session)
    red_outline(session, 30, unmirrored=True)
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")


def case_saver_threshold_zero(session):
    session.registry(mouse_threshold=0)
    saver, _ = start_full_screen(session)
    move_pointer(session, 1, 0)
    expect_gone(session, saver, "a one-pixel move with a threshold of 0")


def case_saver_closes_past_password_delay_on_nt(session):
    # Wine reports Windows NT, where no password prompt exists: a key pressed after the
    # password delay has passed closes the saver just as one within it does.
    session.registry(password_delay=1)
    saver, window = start_full_screen(session)
    # The delay counts from window creation; the first picture comes later still.
    passed = poll(lambda: time.monotonic() - saver.started > 2.0, 5, 0.1)
    check(passed, "the clock did not pass the delay")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press past a password delay of 1 s")


def case_saver_no_pixel_format(session):
    # Without GLX no pixel format exists: the message stays until the user answers it,
    # and then the run ends with exit code 0.
    session.registry()
    warm_up(session)
    saver = session.start_saver("/s")
    box = session.wait_window("Error", timeout=30)
    text = session.test_host().value("message", "message")
    check(text == "ChoosePixelFormat() failed:  Cannot find a suitable pixel format.",
          f"unexpected message {text!r}")
    # Long enough for a close of the saver window (through its activation loss) to end the
    # message box's own loop, had the window been left up behind the message.
    session.expect_running(saver, 8.0, "the message was shown", window="Error")
    check(not session.windows_named("SaverWindow"), "the saver window stays behind the message")
    check(screen_saver_running(session),
          "the screen-saver-running flag is not raised during the message")
    session.focus(box)
    session.xdotool("key", "Return")
    session.expect_exit(saver, timeout=30, what="the saver after the message")
    check(not screen_saver_running(session), "the screen-saver-running flag stays raised")


def case_resources_compiled_in(session):
    # Everything the saver needs travels inside prismora.scr, in US English.
    session.registry()
    facts = session.test_host().command(f"resources Z:{session.scr.replace('/', chr(92))}")
    log("\n".join(facts))
    check("string 1 Prismora screen saver" in facts, "no description string 1")
    icons = sorted(f for f in facts if f.startswith("icon "))
    check(icons == ["icon 16 16 16 4 present", "icon 32 32 16 4 present"],
          f"icon group 1 is not a 32 x 32 and a 16 x 16 image of 16 colours: {icons}")
    for name in ("JPEG_ZEZO_RGB", "JPEG_ZEZO_MASK"):
        sizes = [int(f.split()[2]) for f in facts if f.startswith(f"rcdata {name} ")]
        check(sizes and sizes[0] > 1000, f"the atlas resource {name} is missing")
    check(any(f.startswith("manifest ") for f in facts), "no application manifest")
    check(any(f.startswith("dialog 104 ") for f in facts), "no dialog 104")
    # One version throughout: the numbers, the texts, and the commit in the product's.
    version = built_version()
    numbers = f"{version}.0"
    check(f"fixed file {numbers} product {numbers}" in facts,
          f"the numeric file and product versions are not {numbers}")
    product = f"{version}+{checked_out_commit()}"
    for key, value in (("FileDescription", "Prismora screen saver"), ("ProductName", "Prismora"),
                       ("FileVersion", version), ("ProductVersion", product),
                       ("LegalCopyright", "Copyright \u00a9 2026 The Prismora authors. MIT licence.")):
        check(f"version {key} {value}" in facts, f"version information lacks {key} {value!r}")


# ---------------------------------------------------------------------------------------
# Cases: preview


def start_preview(session, **launch):
    host = session.test_host()
    hwnd = host.value("window 100 100 152 112", "hwnd")
    saver = session.start_saver("/p", hwnd, hud=True, **launch)
    child = poll(lambda: [l for l in host.command("child") if l != "child none"], 15, 0.1)
    check(child, "no saver window inside the preview host")
    parts = child[0].split()
    check(parts[2:] == ["0", "0", "152", "112", "SaverWindow"],
          f"the preview window is not 152 x 112 at (0, 0): {child[0]}")
    return host, saver


def preview_presents_frames(session, saver):
    # Wine 8 does not bring a child window's GL picture onto the screen when its parent
    # belongs to another process, so the frames are counted where Mesa presents them.
    frames = poll(lambda: [f for f in session.presented_frames(saver) if f > 0], 30, 0.2)
    check(frames, "the preview presents no frames")
    log(f"preview frame rates {frames}")


def case_preview_draws_in_host(session):
    session.registry()
    host, saver = start_preview(session)
    preview_presents_frames(session, saver)
    # Input over the preview does nothing.
    session.xdotool("mousemove", 150, 150)
    session.xdotool("mousemove", 230, 200)
    session.xdotool("click", "1")
    session.xdotool("key", "a")
    session.expect_running(saver, 1.5, "input over the preview", window=None)
    check(host.command("child") != ["child none"], "the preview window went after input")
    check(host.value("running", "running") == "0", "a preview raised the screen-saver flag")
    host.command("destroy")
    session.expect_exit(saver, what="the preview after its host window was destroyed")


def case_preview_ends_with_its_host_process(session):
    # The process owning the preview's parent window ends without destroying it: killed,
    # or exiting with the window still there. The system removes the window and no message
    # reaches the preview, which must notice and end by itself.
    session.registry()
    for how, end_host in (("killed", lambda host: host.process.kill()),
                          ("exited", lambda host: host.command("exit-now"))):
        session.restart_test_host()  # a host of its own for each way of ending
        host, saver = start_preview(session)
        end_host(host)
        host.process.wait(10)
        session.expect_exit(saver, timeout=10, what=f"the preview after its host {how}")


def case_preview_closes_on_wm_close(session):
    session.registry()
    host, saver = start_preview(session)
    host.command("close-child")
    session.expect_exit(saver, what="the preview after a WM_CLOSE")


def case_preview_without_window(session):
    session.registry()
    warm_up(session)
    for arguments in (["/p"], ["/p", "99999999"], ["/l:0"]):
        saver = session.start_saver(*arguments)
        session.expect_exit(saver, timeout=15, what=" ".join(arguments))


def case_no_mode_arguments(session):
    session.registry()
    warm_up(session)
    # Fullwidth solidus and letters are no switch, though the ANSI command line best-fit maps
    # them to "/s".
    for arguments in (["/x"], ["/"], ["--s"], ["/a", "42"], ["\uff0f\uff53"], ["/\uff53"],
                      ["\uff0fs"]):
        saver = session.start_saver(*arguments)
        session.expect_exit(saver, timeout=15, what=" ".join(arguments))
    check(session.reg_query(OWN_KEY, "UseMirrors") is None, "a run without a mode wrote settings")


# ---------------------------------------------------------------------------------------
# Cases: configuration dialog

# The dialog template, in template order: class, id, style bits beyond WS_CHILD|WS_VISIBLE,
# position and size in dialog units, text (None: any short text).
WS_CHILD, WS_VISIBLE, WS_GROUP, WS_TABSTOP = 0x40000000, 0x10000000, 0x00020000, 0x00010000
DIALOG_CONTROLS = [
    ("Button", 1, 0x1 | WS_TABSTOP, (172, 4, 50, 14), "OK"),
    ("Button", 2, 0x0 | WS_TABSTOP, (172, 23, 50, 14), "Cancel"),
    ("Static", -1, 0x0 | WS_GROUP, (7, 78, 100, 8), "\u00a9 2026 The Prismora authors"),
    ("Static", -1, 0x0 | WS_GROUP, (7, 55, 53, 8), "Prismora"),
    ("Static", -1, 0x0 | WS_GROUP, (7, 63, 49, 8), "MIT licence"),
    ("Button", 1001, 0x3 | WS_TABSTOP, (9, 14, 52, 10), "Use Mirrors"),
    # The version line, from the build's version (check_dialog_template fills it in).
    ("Static", -1, 0x0 | WS_GROUP, (7, 34, 36, 8), None),
]


def check_dialog_template(info):
    style = int(dialog_value(info, "style"), 16)
    for bit, name in ((0x80, "DS_MODALFRAME"), (0x40, "DS_SETFONT"), (0x80000000, "WS_POPUP"),
                      (0x00C00000, "WS_CAPTION"), (0x00080000, "WS_SYSMENU")):
        check(style & bit == bit, f"the dialog lacks {name}")
    check(dialog_value(info, "focus") == "1", "the focus does not start on OK")
    controls = [parse_fields(l) for l in info if l.startswith("control ")]
    check(len(controls) == len(DIALOG_CONTROLS), f"{len(controls)} controls, not 7")
    for index, (got, want) in enumerate(zip(controls, DIALOG_CONTROLS)):
        kind, ident, extra, _, text = want
        where = f"control {index + 1} ({got['text']!r})"
        check(got["class"].lower() == kind.lower(), f"{where} is a {got['class']}")
        check(int(got["id"]) in (ident, ident & 0xFFFF), f"{where} has id {got['id']}")
        style = int(got["style"], 16)
        check(style & 0xFFFF000F == WS_CHILD | WS_VISIBLE | extra,
              f"{where} has style {got['style']}")
        if text is None:
            text = version_line(built_version())
        check(got["text"] == text, f"{where} reads {got['text']!r}, not {text!r}")
    # Positions and sizes: the dialog font's base units turn dialog units into pixels
    # (rounded as MulDiv rounds); one pair of base units must give every rectangle. A static
    # line is as wide as the template makes it, or as its text where that is wider in the
    # font the dialog gets (textw: measured with that font).
    client = [int(v) for v in dialog_value(info, "client").split()]
    rects = [[int(c[k]) for k in ("x", "y", "w", "h")] for c in controls]

    def layout(bx, by):
        across = lambda u: (u * bx + 2) // 4
        down = lambda u: (u * by + 4) // 8

        def width(got, kind, x, w):
            fitted = max(across(w), int(got["textw"])) if kind == "Static" else across(w)
            return min(fitted, client[0] - across(x))

        return ([across(228), down(102)],
                [[across(x), down(y), width(got, kind, x, w), down(h)]
                 for got, (kind, _, _, (x, y, w, h), _) in zip(controls, DIALOG_CONTROLS)])

    bases = [(bx, by) for bx in range(3, 20) for by in range(6, 40)
             if layout(bx, by) == (client, rects)]
    check(bases, f"no dialog-unit scale gives the template's layout: client {client}, {rects}")
    # Our own four lines fit their controls in the dialog's font: a line wider than its
    # control wraps, and its last word goes out of sight.
    for got in controls[2:5] + controls[6:7]:
        check(got["text"] and int(got["textw"]) <= int(got["w"]),
              f"{got['text']!r} is wider than its control ({got['textw']} > {got['w']})")


def case_config_defaults(session):
    # No own key: the box opens checked; OK creates the key with 1. The system values are
    # never written.
    session.registry()
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "1", "Use Mirrors is not checked without a key")
    check_dialog_template(info)
    session.focus(window)
    session.xdotool("key", "Return")  # Enter: OK is the default button
    session.expect_exit(dialog_run, what="the dialog after Enter")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store UseMirrors 1")
    for name in ("Password Delay", "Mouse Threshold"):
        check(session.reg_query(SCREEN_SAVERS_KEY, name) is None, f'"{name}" was written')


def toggle_check_box(session, window):
    # Tab order: OK, Cancel, Use Mirrors.
    session.focus(window)
    session.xdotool("key", "Tab", "Tab", "space")


def box_shows(session, checked, timeout=10):
    """The box comes to show this state (the keys reach the dialog a moment after xdotool
    has sent them, later on a busy machine)."""
    host = session.test_host()
    return poll(lambda: dialog_value(host.command("dialog"), "checked") == str(checked),
                timeout, 0.1)


def case_config_stored_zero(session):
    # Stored 0: the box opens cleared; toggling it and leaving with OK stores 1.
    session.registry(use_mirrors=0)
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "0", "Use Mirrors is checked with UseMirrors 0")
    toggle_check_box(session, window)
    check(box_shows(session, 1), "the check box does not toggle")
    session.xdotool("key", "Tab", "space")  # from the box on to OK, and press it
    session.expect_exit(dialog_run, what="the dialog after OK")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store the checked box as 1")


def case_config_stored_two(session):
    # Stored 2: the box opens checked, and OK stores 1.
    session.registry(use_mirrors=2)
    warm_up(session)
    dialog_run, window, info = open_dialog(session, "/c")
    check(dialog_value(info, "checked") == "1", "Use Mirrors is not checked with UseMirrors 2")
    session.focus(window)
    session.xdotool("key", "Return")
    session.expect_exit(dialog_run, what="the dialog after Enter")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x1"),
          "OK did not store 1 for a checked box")


def case_config_leaving_without_ok(session):
    # Cancel, Escape and the caption's close button store nothing, whatever the box shows;
    # OK does.
    session.registry()
    warm_up(session)
    host = session.test_host()

    def cancel_button(window):
        session.xdotool("key", "Tab", "Tab", "space")  # from the box past OK to Cancel

    def escape(window):
        session.xdotool("key", "Escape")

    def close_button(window):
        host.command("dialog-close")

    for name, leave in (("Cancel", cancel_button), ("Escape", escape),
                        ("the close button", close_button)):
        dialog_run, window, _ = open_dialog(session, "/c")
        toggle_check_box(session, window)
        check(box_shows(session, 0), "the check box does not toggle")
        leave(window)
        session.expect_exit(dialog_run, what=f"the dialog after {name}")
        check(session.reg_query(OWN_KEY, "UseMirrors") is None, f"{name} stored UseMirrors")
    # The same toggle left with OK stores the cleared box as 0.
    dialog_run, window, _ = open_dialog(session, "/c")
    toggle_check_box(session, window)
    check(box_shows(session, 0), "the check box does not toggle")
    session.xdotool("key", "Tab", "space")  # from the box on to OK, and press it
    session.expect_exit(dialog_run, what="the dialog after OK")
    check(session.reg_query(OWN_KEY, "UseMirrors") == ("REG_DWORD", "0x0"),
          "OK did not store the cleared box as 0")


def case_config_owner(session):
    # /c:<hwnd> is owned by that window, /c by the foreground window, no argument by none.
    session.registry()
    host = session.test_host()
    hwnd = host.value("window 10 10 200 100", "hwnd")
    foreground = host.value("foreground", "foreground")
    check(foreground == hwnd, "the test host's window does not become the foreground window")
    # A number that names no window: the dialog is shown all the same, with no owner.
    for arguments, owner in (([f"/c:{hwnd}"], hwnd), (["/c"], hwnd), ([], "0"),
                             (["/c:x"], "0"), (["/c:12345"], "0"), (["/c:-5"], "0"),
                             (["/c:4294967295"], "0")):
        log(f"the dialog of {arguments}")
        dialog_run, window, info = open_dialog(session, *arguments)
        got = dialog_value(info, "owner")
        check(got == owner, f"{arguments}: the dialog's owner is {got}, not {owner}")
        host.command("dialog-close")
        session.expect_exit(dialog_run, what=f"the dialog of {arguments}")
        host.value("foreground", "foreground")


def case_config_save_fails(session):
    # The saver's key cannot be created: its parent is a volatile key, which takes no
    # lasting subkey. OK then says so in an "Error" box owned by the dialog; Return
    # dismisses it and the run ends with exit code 0, nothing stored.
    session.registry()
    warm_up(session)
    host = session.test_host()
    parent = r"HKCU\Software\Orvik"
    check(OWN_KEY.startswith(parent + "\\"), f"{parent} is not the parent of {OWN_KEY}")
    host.command(r"volatile-key Software\Orvik")
    try:
        dialog_run, window, _ = open_dialog(session, "/c")
        session.focus(window)
        session.xdotool("key", "Return")
        box = session.wait_window("Error")
        text = host.value("message", "message")
        check(text == 'The setting "Use Mirrors" could not be saved.',
              f"unexpected message {text!r}")
        owner = host.value("message", "owner-title")
        check(owner == "Config dialog", f"the message's owner is {owner!r}, not the dialog")
        session.focus(box)
        session.xdotool("key", "Return")
        session.expect_exit(dialog_run, what="the dialog after the message")
        check(not session.windows_named("Error"), "the message box is left")
        check(session.reg_query(OWN_KEY, "UseMirrors") is None, "UseMirrors was stored")
    finally:
        session.run([*WINE, "reg", "delete", parent, "/f"], check_rc=False)


def pointer_position(session):
    values = dict(line.split("=", 1) for line in
                  session.xdotool("getmouselocation", "--shell").splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"])


def dialog_opens(checked):
    def run(session, what):
        dialog_run, _, info = open_dialog(session, "/c")
        got = dialog_value(info, "checked")
        session.test_host().command("dialog-close")
        session.expect_exit(dialog_run, what=f"the dialog with {what}")
        check(got == str(checked), f"{what}: Use Mirrors opens {got}, not {checked}")
    return run


def threshold_is(stays, ends, on_its_own=False):
    """The saver survives these moves (from where the pointer was at its start), and on_its_own
    the observation before any move; the move `ends` then closes it."""
    def run(session, what):
        saver, _ = start_full_screen(session)
        # Movement counts from the cursor at the saver's start: where the last move left
        # the pointer, which Wine followed while a saver window was there to see it.
        x, y = pointer_position(session)
        cursor = session.test_host().value("cursor", "cursor")
        check(cursor == f"{x} {y}", f"Wine's cursor {cursor} is not at the pointer {x} {y}")
        if on_its_own:
            session.expect_running(saver, CLOSE_SHOWS_WITHIN, f"the start with {what}")
        for dx, dy in stays:
            session.xdotool("mousemove", x + dx, y + dy)
            time.sleep(0.2)  # one mouse message each
        session.expect_running(saver, CLOSE_SHOWS_WITHIN, f"moves of {stays} with {what}")
        session.xdotool("mousemove", x + ends[0], y + ends[1])
        expect_gone(session, saver, f"a move of {ends} with {what}")
    return run


def every_mouse_message_closes(session, what):
    """A negative threshold: the first mouse message closes the saver, moved or not. The
    window gets one when it appears under the cursor; a one-pixel move after the window has
    shown gives another, should that one not come."""
    warm_up(session)
    x, y = pointer_position(session)
    saver = session.start_saver("/s")
    poll(lambda: saver.poll() is not None or session.windows_named("SaverWindow"), 15)
    if saver.poll() is None:
        session.xdotool("mousemove", x + 1, y)
    expect_gone(session, saver, f"the first mouse message with {what}")


# Stored value -> what the dialog and the saver do. A representative few: the unit table of
# the decoding carries the detail.
STORED_VALUES = [
    ("use_mirrors", reg_sz("0"), dialog_opens(0)),
    ("use_mirrors", reg_expand_sz("0"), dialog_opens(0)),
    ("use_mirrors", reg_sz(""), dialog_opens(1)),
    ("use_mirrors", reg_hex(4), dialog_opens(1)),  # a REG_DWORD without data
    # Only ASCII digits count: fullwidth ones, which the ANSI call best-fit maps to ASCII, are
    # no number.
    ("use_mirrors", reg_sz("\uff10"), dialog_opens(1)),
    ("use_mirrors", reg_expand_sz("\uff10"), dialog_opens(1)),
    # 4 bytes of any type: the little-endian number.
    ("use_mirrors", reg_binary(bytes(4)), dialog_opens(0)),
    ("use_mirrors", reg_hex(0, bytes(4)), dialog_opens(0)),  # REG_NONE
    ("use_mirrors", reg_hex(5, bytes(4)), dialog_opens(0)),  # REG_DWORD_BIG_ENDIAN
    # Another size: the default.
    ("use_mirrors", reg_binary(bytes(3)), dialog_opens(1)),
    ("use_mirrors", reg_qword(0), dialog_opens(1)),
    ("mouse_threshold", reg_sz("100"), threshold_is([(60, 0), (100, -100)], (101, 0))),
    ("mouse_threshold", reg_binary((100).to_bytes(4, "little")),
     threshold_is([(60, 0), (100, -100)], (101, 0))),
    ("mouse_threshold", reg_dword(-1), every_mouse_message_closes),
    # Fullwidth "10": no number, so the default of 50 stands, not 10.
    ("mouse_threshold", reg_sz("\uff11\uff10"), threshold_is([(40, 0), (50, -50)], (51, 0))),
]


def case_stored_value_types(session):
    # Values of another type, as users, tweak tools and deployment scripts store them: a
    # decimal REG_SZ is its number, 4 bytes of any other type are their little-endian
    # number, anything else is as if missing.
    warm_up(session)
    names = {"use_mirrors": (OWN_KEY, "UseMirrors"),
             "mouse_threshold": (SCREEN_SAVERS_KEY, "Mouse Threshold")}
    for field, value, behaves in STORED_VALUES:
        what = f"{names[field][1]} {value}"
        log(what)
        session.registry(**{field: value})
        stored = session.reg_query(*names[field])
        check(stored and stored[0] == value.kind, f"{what} was imported as {stored}")
        behaves(session, what)


def case_imports_only_system_libraries(session):
    # One self-contained 64-bit GUI executable: every import is a library of Windows itself,
    # and one that Windows loads from the system directory whatever lies beside the program.
    # The GL libraries are not among them: the loader would look for those in the program's
    # folder first, before any of its code runs (the program binds them itself).
    dump = session.run(["x86_64-w64-mingw32-objdump", "-p", session.scr]).stdout
    imports = sorted(line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                     if "DLL Name:" in line)
    log(f"imports {imports}")
    system = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll"}
    check(imports and set(imports) <= system, f"imports beyond these system libraries "
                                              f"{sorted(system)}: {imports}")
    check("(Windows GUI)" in dump, "not a Windows GUI program")
    check("PE32+" in dump, "not a 64-bit executable")


# ---------------------------------------------------------------------------------------
# Cases: libraries planted beside the saver

# Stand-ins built by the tests (tests/e2e/planted_dll.cpp): each passes its calls on to the
# system library of its name and leaves "<its path>.ran-in-<process>.txt" when its code runs.
PLANTED = ("GLU32.dll", "OPENGL32.dll")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def planted_markers(folders):
    """The texts of the marker files in these folders: one for each process that ran the
    code of a planted library."""
    texts = []
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if ".ran-in-" in name:
                with open(os.path.join(folder, name), errors="replace") as f:
                    texts.append(f.read().strip())
    return texts


def case_planted_libraries_never_load(session):
    # GLU32.dll and OPENGL32.dll that are not the system's, beside a copy of the saver (as in
    # a downloads folder) and in its current directory: every mode serves as it always does
    # and neither library is loaded from there nor runs any code. (Wine swaps its own code
    # in for a planted OPENGL32.dll but takes the file's path as the module's: the module
    # list shows that.)
    planted = os.path.join(os.path.dirname(session.host_program), "planted")
    session.registry()
    program_folder = session.temporary_folder("prismora-program-")
    current_folder = session.temporary_folder("prismora-current-")
    folders = (program_folder, current_folder)
    program = shutil.copy(session.scr, program_folder)
    for folder in folders:
        for name in PLANTED:
            shutil.copy(os.path.join(planted, name), folder)
    launch = dict(program=program, cwd=current_folder)
    host = session.test_host()

    # The stand-ins do what the case relies on: loaded under other names into the test host,
    # each leaves its marker.
    control_folder = session.temporary_folder("prismora-control-")
    for name in PLANTED:
        copy = shutil.copy(os.path.join(planted, name),
                           os.path.join(control_folder, "control-" + name))
        check(host.value(f"load {windows_path(copy)}", "loaded") == "1",
              f"the test host cannot load {name}")
    markers = planted_markers([control_folder])
    check(len(markers) == len(PLANTED), f"the stand-ins leave no markers when loaded: {markers}")

    planted_prefixes = tuple(windows_path(folder).lower() + "\\" for folder in folders)

    def nothing_planted_ran(mode):
        markers = planted_markers(folders)
        check(not markers, f"{mode}: the code of a planted library ran: {markers}")

    def nothing_planted_loaded(mode, what):
        modules = [line.split(" ", 1)[1] for line in host.command(f"modules {what}")]
        check(any(m.lower().endswith("prismora.scr") for m in modules),
              f"{mode}: the module list lacks the saver: {modules}")
        from_there = [m for m in modules if m.lower().startswith(planted_prefixes)
                      and not m.lower().endswith("prismora.scr")]
        check(not from_there, f"{mode}: modules loaded from the planted folders: {from_there}")

    saver, window = start_full_screen(session, **launch)
    nothing_planted_ran("/s")
    symmetric_picture(session, timeout=20)
    nothing_planted_loaded("/s", "saver")
    session.focus(window)
    session.xdotool("key", "a")
    expect_gone(session, saver, "a key press")
    nothing_planted_ran("/s")

    host, saver = start_preview(session, **launch)
    preview_presents_frames(session, saver)
    nothing_planted_ran("/p")
    nothing_planted_loaded("/p", "saver")
    host.command("destroy")
    session.expect_exit(saver, what="the preview after its host window was destroyed")
    nothing_planted_ran("/p")

    dialog_run, _, _ = open_dialog(session, "/c", **launch)
    nothing_planted_ran("/c")
    nothing_planted_loaded("/c", "dialog")
    host.command("dialog-close")
    session.expect_exit(dialog_run, what="the dialog after its close button")
    nothing_planted_ran("/c")

    session.expect_exit(session.start_saver("/x", **launch), what="/x")
    nothing_planted_ran("/x")


# ---------------------------------------------------------------------------------------
# Cases: a second monitor

# As this Xvfb joins two screens: both at the origin, the second (1024 x 768) reaching out
# below the primary (1280 x 720) in a strip of 1024 x 48 pixels, which the saver covers.
SECOND_SCREEN = (1024, 768)
STRIP_POINTS = [(x, y) for y in range(SCREEN[1], SECOND_SCREEN[1], 3)
                for x in range(0, SECOND_SCREEN[0], 7)]
TWO_MONITORS = ["monitor 0 0 1280 720 primary", "monitor 0 0 1024 768 secondary"]


def strip_black_share(session):
    """Share of the strip's points that are black. The X root is white in these sessions,
    so the strip is black only where a window covers it black."""
    image = session.root_screenshot()
    black = sum(1 for x, y in STRIP_POINTS if max(image.pixel(x, y)) <= 8)
    return black / len(STRIP_POINTS)


def covers_of(host):
    """The saver's cover windows the test host sees, and whether the saver window is the
    foreground window."""
    lines = host.command("covers")
    covers = [line for line in lines if line.startswith("cover ")]
    return covers, "saver-active 1" in lines


def into_the_strip(session):
    session.xdotool("mousemove", 500, SCREEN[1] + 25)


def expect_uncovered(session, what):
    """No cover window is left after the saver, and the strip shows the root again."""
    covers, _ = covers_of(session.test_host())
    check(not covers, f"cover windows are left after {what}: {covers}")
    check(not session.windows_named("SaverCover"), f"a cover's X window is left after {what}")
    check(poll(lambda: strip_black_share(session) == 0.0, 5, 0.1),
          f"the strip stays black after {what}")


def case_second_monitor_covered(session):
    # Full screen with a second monitor that the primary overlaps: the kaleidoscope stays on
    # the primary, uncovered; the strip of the second monitor outside it goes black while the
    # saver runs, with one window that lies below the saver window and takes no activation
    # from it; movement, a click or a key over the strip ends the saver, and the cover goes
    # with it. The preview and the dialog cover nothing.
    before = session.reg_query(X11_DRIVER_KEY, "UseXRandR")
    with session.every_screen_a_monitor():
        host = session.test_host()
        monitors = host.command("monitors")
        check(sorted(monitors) == sorted(TWO_MONITORS),
              f"Wine does not list the two screens: {monitors}")
        check(strip_black_share(session) == 0.0, "the strip is black with no saver running")
        session.registry()

        saver, window = start_full_screen(session)
        shown = poll(lambda: strip_black_share(session) == 1.0, 10, 0.1)
        check(shown, f"the strip is not black while the saver runs "
                     f"({strip_black_share(session):.2f} of it is)")
        image = symmetric_picture(session, timeout=20)
        session.save(session.root_screenshot(), "second_monitor_covered.png")
        check(image.width == SCREEN[0] and image.height == SCREEN[1], "not the primary's picture")
        covers, saver_active = covers_of(host)
        check(len(covers) == 1 and covers[0].startswith("cover 0 720 1024 768 visible=1 "),
              f"not one visible cover of the strip: {covers}")
        check("below-saver=1" in covers[0], f"the cover lies above the saver window: {covers}")
        exstyle = int(covers[0].rsplit("exstyle=", 1)[1], 16)
        check(exstyle & 0x08000000, f"the cover is not WS_EX_NOACTIVATE: {covers[0]}")
        check(saver_active, "the saver window is not the foreground window with its cover up")
        # The pointer jumps from the centre into the strip: beyond the threshold, seen by
        # the cover alone.
        into_the_strip(session)
        expect_gone(session, saver, "a move into the covered strip")
        expect_uncovered(session, "a move into the covered strip")

        # A threshold no move here reaches: the pointer rests over the cover, the saver runs
        # on, and then a click or a key ends it.
        session.registry(mouse_threshold=2000)
        for what in ("a click", "a key press"):
            saver, window = start_full_screen(session)
            into_the_strip(session)
            session.expect_running(saver, CLOSE_SHOWS_WITHIN, "the pointer came over the cover")
            check(strip_black_share(session) == 1.0, "the strip is not black")
            if what == "a click":
                session.xdotool("click", "1")
            else:
                session.focus(window)
                session.xdotool("key", "a")
            expect_gone(session, saver, f"{what} over the cover")
            expect_uncovered(session, f"{what} over the cover")

        session.registry()
        host, saver = start_preview(session)
        preview_presents_frames(session, saver)
        covers, _ = covers_of(host)
        check(not covers and strip_black_share(session) == 0.0, f"the preview covers: {covers}")
        host.command("destroy")
        session.expect_exit(saver, what="the preview after its host window was destroyed")
        dialog_run, _, _ = open_dialog(session, "/c")
        covers, _ = covers_of(host)
        check(not covers and strip_black_share(session) == 0.0, f"the dialog covers: {covers}")
        host.command("dialog-close")
        session.expect_exit(dialog_run, what="the dialog after its close button")
    # The shared prefix is as it was, and unless it had XRandR off before (Wine takes a value
    # that starts with none of "yYtT1" as off), Wine sees one monitor again on this X server.
    after = session.reg_query(X11_DRIVER_KEY, "UseXRandR")
    check(after == before, f"UseXRandR is {after}, not {before} as before the case")
    if before is None or before[1][:1] in tuple("yYtT1"):
        monitors = session.test_host().command("monitors")
        check(monitors == TWO_MONITORS[:1], f"the prefix still lists every screen: {monitors}")


# ---------------------------------------------------------------------------------------
# Cases: other programs and odd systems

FULL_RECT = f"rect 0 0 {SCREEN[0]} {SCREEN[1]} visible=1"
SWP_NOSIZE, SWP_NOMOVE, SWP_HIDEWINDOW, SWP_NOSENDCHANGING = 0x1, 0x2, 0x80, 0x400
# How long a window that another program changed without asking may take to be put back.
PUT_BACK_WITHIN = 1.0


def rect_comes_back(host, what, wanted, unasked):
    """The window's rectangle after the change: at once when it was asked for (refused), or
    within PUT_BACK_WITHIN when it was not (SWP_NOSENDCHANGING: put back after the fact)."""
    if not unasked:
        return host.value(f"rect {what}", "rect") == wanted
    return poll(lambda: host.value(f"rect {what}", "rect") == wanted, PUT_BACK_WITHIN, 0.05)


def keeps_its_window(session, unasked):
    # Another program moves, shrinks or hides the full-screen saver (SetWindowPos): it keeps
    # the whole primary screen, shown; a hide ends it, as minimising does.
    extra = SWP_NOSENDCHANGING if unasked else 0
    session.registry()
    saver, _ = start_full_screen(session)
    host = session.test_host()
    for what, request in (("a move", f"300 200 0 0 {SWP_NOSIZE | extra}"),
                          ("a shrink", f"0 0 320 200 {SWP_NOMOVE | extra}"),
                          ("a move and shrink", f"40 30 640 360 {extra}")):
        rect = host.value(f"setpos saver {request}", "rect")
        check(rect_comes_back(host, "saver", FULL_RECT[5:], unasked),
              f"after {what} the saver window is at {rect}")
        session.expect_running(saver, 1.0, what)
    backdrop = poll(lambda: backdrop_shown(session.screenshot()), 10, 0.1)
    check(backdrop, "the picture no longer fills the screen")
    host.command(f"setpos saver 0 0 0 0 {SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW | extra}")
    expect_gone(session, saver, "a request to hide it")


def case_saver_keeps_its_window(session):
    keeps_its_window(session, unasked=False)


def case_saver_undoes_unasked_changes(session):
    # The same changes made without asking (SWP_NOSENDCHANGING, which leaves out
    # WM_WINDOWPOSCHANGING): undone after the fact.
    keeps_its_window(session, unasked=True)


def cover_stays(session, unasked):
    # Another program moves, shrinks or hides the black cover of the second monitor: it
    # keeps its rectangle and stays shown, and the strip stays black.
    extra = SWP_NOSENDCHANGING if unasked else 0
    with session.every_screen_a_monitor():
        session.registry()
        saver, _ = start_full_screen(session)
        host = session.test_host()
        check(poll(lambda: strip_black_share(session) == 1.0, 10, 0.1), "the strip is not black")
        cover = host.value("rect cover", "rect")
        for what, request in (("a move", f"200 100 0 0 {SWP_NOSIZE | extra}"),
                              ("a shrink", f"0 0 10 10 {SWP_NOMOVE | extra}"),
                              ("a hide",
                               f"0 0 0 0 {SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW | extra}")):
            rect = host.value(f"setpos cover {request}", "rect")
            check(rect_comes_back(host, "cover", cover, unasked),
                  f"after {what} the cover is at {rect}, not {cover}")
            check(poll(lambda: strip_black_share(session) == 1.0, 5, 0.1),
                  f"the strip is not black after {what} of its cover "
                  f"({strip_black_share(session):.2f} of it is)")
        session.expect_running(saver, 1.0, "the changes to its cover")
        session.xdotool("click", "1")
        expect_gone(session, saver, "a click")


def case_display_change_flood(session):
    # Another program tells the saver 20 times over that the display changed while nothing
    # did: each message is answered at once, the cover of the second monitor stays as it
    # was (the same window, below the saver's), and after a burst of them posted a key still
    # ends the saver promptly.
    with session.every_screen_a_monitor():
        session.registry()
        saver, window = start_full_screen(session)
        host = session.test_host()
        covers, _ = covers_of(host)
        check(len(covers) == 1, f"not one cover of the strip: {covers}")
        cover = host.value("cover-id", "cover-id")
        answer = [line.split() for line in host.command("display-changed send 20", timeout=150)
                  if line.startswith("display-changed longest ")]
        check(answer, "the test host did not time the display-change messages")
        longest, timeouts = int(answer[0][2]), int(answer[0][4])
        check(timeouts == 0 and longest < 1000,
              f"the display-change messages went unanswered for up to {longest} ms "
              f"({timeouts} of 20 not within 5 s)")
        check(covers_of(host)[0] == covers, f"the covers changed: {covers_of(host)[0]}")
        check(host.value("cover-id", "cover-id") == cover, "the cover was made again")
        check(poll(lambda: strip_black_share(session) == 1.0, 5, 0.1), "the strip is not black")
        host.command("display-changed post 20")
        session.focus(window)
        session.xdotool("key", "a")
        # Destroying the saver window and its cover takes Wine about two seconds each.
        session.expect_exit(saver, timeout=10, what="the saver after a key behind 20 posted "
                                                    "display changes")


def case_second_monitor_cover_stays(session):
    cover_stays(session, unasked=False)


def case_second_monitor_cover_undoes_unasked_changes(session):
    # The same changes made without asking (SWP_NOSENDCHANGING): undone after the fact.
    cover_stays(session, unasked=True)


DESKTOP_KEY = r"HKCU\Software\Wine\Explorer"
LARGER_SCREEN = (1600, 900)


def case_saver_follows_a_display_change(session):
    # The display grows from 1280 x 720 to 1600 x 900 while the saver runs (Wine's desktop
    # of that size inside a larger X screen, resized by ChangeDisplaySettingsEx): the saver
    # takes the new primary screen, its picture centred on it. The prefix is shared, so the
    # desktop settings go again at the end, whatever happened.
    session.run([*WINE, "reg", "add", DESKTOP_KEY, "/v", "Desktop", "/t", "REG_SZ", "/d",
                 "Default", "/f"])
    session.run([*WINE, "reg", "add", DESKTOP_KEY + r"\Desktops", "/v", "Default", "/t",
                 "REG_SZ", "/d", f"{SCREEN[0]}x{SCREEN[1]}", "/f"])
    try:
        session.end_wine_processes()
        session.registry()
        host = session.test_host()
        check(host.command("monitors") == [f"monitor 0 0 {SCREEN[0]} {SCREEN[1]} primary"],
              f"Wine's desktop is not {SCREEN}: {host.command('monitors')}")
        saver = session.start_saver("/s")
        session.wait_window("SaverWindow")
        check(poll(lambda: host.value("rect saver", "rect") == FULL_RECT[5:], 15, 0.1),
              f"the saver does not cover {SCREEN}: {host.value('rect saver', 'rect')}")
        width, height = LARGER_SCREEN
        check(host.value(f"display {width} {height}", "display") == "0",
              "the display could not change its size")
        grown = f"0 0 {width} {height} visible=1"
        check(poll(lambda: host.value("rect saver", "rect") == grown, 15, 0.1),
              f"the saver window stays at {host.value('rect saver', 'rect')} on a display of "
              f"{width} x {height}")
        covers, _ = covers_of(host)
        check(not covers, f"the one monitor of the grown display has covers: {covers}")
        points = disc_points(width, height, disc_radius(height) * 0.95)
        image = symmetric_picture(session, timeout=20, points=points)
        session.save(image, "display_change.png")
        session.xdotool("key", "a")
        expect_gone(session, saver, "a key")
    finally:
        session.end_wine_processes()
        session.run([*WINE, "reg", "delete", DESKTOP_KEY, "/v", "Desktop", "/f"],
                    check_rc=False)
        session.run([*WINE, "reg", "delete", DESKTOP_KEY + r"\Desktops", "/f"],
                    check_rc=False)


def start_preview_in(session, host, hwnd):
    saver = session.start_saver("/p", hwnd, hud=True)
    child = poll(lambda: [l for l in host.command("child") if l != "child none"], 15, 0.1)
    check(child, "no saver window inside the preview host")
    return saver, child[0].split()


def case_preview_in_a_huge_host(session):
    # A host window of 32767 x 32767: the preview is no larger than the screen (and than
    # the GL's largest viewport), and draws without crashing.
    session.registry()
    host = session.test_host()
    hwnd = host.value("window 0 0 32767 32767", "hwnd")
    saver, child = start_preview_in(session, host, hwnd)
    width, height = int(child[4]), int(child[5])
    check(0 < width <= SCREEN[0] and 0 < height <= SCREEN[1],
          f"the preview window is {width} x {height}, beyond the {SCREEN} screen")
    preview_presents_frames(session, saver)
    session.expect_running(saver, 2.0, "drawing in a huge host", window=None)
    host.command("destroy")
    session.expect_exit(saver, what="the preview after its host window was destroyed")


def case_preview_draws_nothing_unseen(session):
    # A preview inside a hidden host, or a host of no area, draws no frames (Mesa's HUD
    # counts what is presented); shown again, the hidden one draws.
    session.registry()
    for what, geometry in (("a hidden host", "100 100 152 112"), ("a host of no area",
                                                                  "100 100 0 0")):
        host = session.restart_test_host()
        hwnd = host.value(f"window {geometry}", "hwnd")
        if what == "a hidden host":
            host.command("hide")
        saver, _ = start_preview_in(session, host, hwnd)
        session.expect_running(saver, 3.0, what, window=None)
        frames = [f for f in session.presented_frames(saver) if f > 0]
        check(not frames, f"the preview in {what} presented frames at {frames} a second")
        if what == "a hidden host":
            host.command("show")
            preview_presents_frames(session, saver)
        host.command("destroy")
        session.expect_exit(saver, what=f"the preview in {what} after its host went")


def case_preview_follows_its_host(session):
    # The host window is resized after the start: the preview takes its new size, and in a
    # host shrunk to no area it presents no frames (Mesa's HUD counts what is presented).
    session.registry()
    host = session.test_host()
    hwnd = host.value("window 100 100 640 480", "hwnd")
    saver, child = start_preview_in(session, host, hwnd)
    check(child[4:6] == ["640", "480"], f"the preview does not fill its host: {child}")
    preview_presents_frames(session, saver)

    def child_size():
        return host.command("child")[0].split()[4:6]

    for width, height in ((200, 150), (0, 0)):
        host.command(f"resize {width} {height}")
        check(poll(lambda: child_size() == [str(width), str(height)], 5, 0.1),
              f"in a host of {width} x {height} the preview is {child_size()}")
    # The HUD writes a rate when a frame is presented: the last frame drawn before the
    # shrink may still write one; none may come after.
    time.sleep(1.5)
    before = len(session.presented_frames(saver))
    session.expect_running(saver, 3.0, "a host of no area", window=None)
    frames = [f for f in session.presented_frames(saver)[before:] if f > 0]
    check(not frames, f"the preview in a host of no area presented frames at {frames} a second")
    before = len(session.presented_frames(saver))
    host.command("resize 320 240")
    check(poll(lambda: child_size() == ["320", "240"], 5, 0.1),
          f"in a host grown to 320 x 240 the preview is {child_size()}")
    check(poll(lambda: any(f > 0 for f in session.presented_frames(saver)[before:]), 30, 0.2),
          "the preview presents no frames in a host grown again")
    host.command("destroy")
    session.expect_exit(saver, what="the preview after its host window was destroyed")


WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, HTCAPTION = 0xA1, 0xA4, 2


def case_saver_non_client_buttons(session):
    # Another program sends the full-screen saver a button press over a caption it does not
    # have: a button ends the saver, and no window menu or move loop holds it meanwhile.
    session.registry()
    for name, message in (("WM_NCRBUTTONDOWN", WM_NCRBUTTONDOWN),
                          ("WM_NCLBUTTONDOWN", WM_NCLBUTTONDOWN)):
        saver, _ = start_full_screen(session)
        answer = session.test_host().value(f"ncbutton {message:#x} {HTCAPTION}", "ncbutton")
        check(answer == "returned", f"{name} with HTCAPTION did not return: a modal loop ran")
        expect_gone(session, saver, f"{name} with HTCAPTION")


CASES = {name[len("case_"):]: function for name, function in sorted(globals().items())
         if name.startswith("case_")}

# A second screen that Wine lists as a monitor (every_screen_a_monitor), and a white X root
# that shows wherever no window covers it.
SESSION_OPTIONS = {"second_monitor_covered": dict(more_screens=[SECOND_SCREEN], white_root=True),
                   "second_monitor_cover_stays": dict(more_screens=[SECOND_SCREEN],
                                                      white_root=True),
                   "display_change_flood": dict(more_screens=[SECOND_SCREEN], white_root=True),
                   "second_monitor_cover_undoes_unasked_changes":
                       dict(more_screens=[SECOND_SCREEN], white_root=True),
                   "saver_follows_a_display_change": dict(screen=LARGER_SCREEN)}

NEEDS_NO_GLX = {"saver_no_pixel_format"}
NEEDS_NO_WINE = {"imports_only_system_libraries"}

if __name__ == "__main__":
    sys.exit(main(CASES, __doc__.splitlines()[0], NEEDS_NO_WINE, NEEDS_NO_GLX, SESSION_OPTIONS))
