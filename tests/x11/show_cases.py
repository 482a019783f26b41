"""Cases of the picture itself: frame for frame against render_show, the seed of each screen
and window, the visuals it draws with (and the child it draws in over a window whose visual
cannot hold the picture), what -fps shows (the frame rate, the load and the polygons) and the
frame rate -delay sets, and no frames while nobody can see them (hidden, and covered where the
server cannot tell).
"""
import os
import re
import shutil
import signal
import subprocess
import time

from x11_harness import (SCREEN, WINDOW, FrameCounter, Image, Xvfb, centred_picture,
                         changed_fraction, check, content_fraction, cpu_seconds, disc_points,
                         holds_picture, kaleidoscope_shown, log, poll, rgb_of, screen_visuals,
                         share_of_a_core, single_buffered, window_of_visual, without_depth)
from geometry import disc_radius  # noqa: E402 (tests/e2e, on the path x11_harness sets)

SEED = 1766000123


# -- frame for frame -----------------------------------------------------------------------

def differences(a, b):
    """Pixels that differ between two RGB byte strings, and the largest difference of a
    channel."""
    differing = largest = 0
    for i in range(0, len(a), 3):
        if a[i:i + 3] != b[i:i + 3]:
            differing += 1
            largest = max(largest, *(abs(a[i + c] - b[i + c]) for c in range(3)))
    return differing, largest


def scripted_frame(session, path, seconds, *options, env=None, flags=()):
    rc, _, err = session.run(*flags, str(SEED), str(int(seconds * 1000)), path, *options,
                             env=env, program=session.args.scripted, timeout=120)
    check(rc == 0, f"the scripted display mode {' '.join(options)} failed ({rc}): {err.strip()}")
    return rgb_of(path)


def case_same_show(session):
    # The same core path on both systems: a frame of the display mode's own loop, window and
    # GLX context, at a scripted time and pinned seed, equals render_show's offscreen frame
    # of the same size, seed and time, byte for byte, wherever it draws with a depth buffer
    # as render_show does: a window of the default visual (depth and stencil, cleared
    # together), the same with the frame rate's text drawn over every frame before it (the
    # text goes on after the frame is read; what it must leave is the GL state as it was),
    # and the root window of a screen that size. Without a depth buffer (its own window, or
    # the child over a single-buffered window) llvmpipe shades the backdrop's fully covered
    # tiles on another path that rounds some of its gradient one level down: there the
    # frames may differ by at most two levels.
    folder = session.temporary_folder("prismora-same-show-")
    session.draw_in(None, WINDOW)
    single = window_of_visual(session.x, single_buffered, *WINDOW, left=WINDOW[0])
    check(single, "the X server offers no OpenGL visual without a double buffer")
    with Xvfb(WINDOW) as small:
        references = {}
        for seconds, mirrors in ((3.0, "on"), (2.5, "off")):
            result = subprocess.run(
                [session.args.render_show, "--size", f"{WINDOW[0]}x{WINDOW[1]}", "--seed",
                 str(SEED), "--times", str(seconds), "--mirrors", mirrors, "--out", folder,
                 "--prefix", f"render_show_{mirrors}"], capture_output=True, text=True,
                timeout=120)
            check(result.returncode == 0, f"render_show failed: {result.stderr}")
            references[mirrors] = rgb_of(os.path.join(folder, f"render_show_{mirrors}.png"))
        window = session.x.window(*WINDOW)
        cases = (
            ("a window of the default visual", 3.0, "on", ["-window-id", hex(window)], None, 0),
            ("the same", 2.5, "off", ["-window-id", hex(window), "-no-mirrors"],
             None, 0),
            ("the same with -fps", 3.0, "on", ["-window-id", hex(window), "-fps"], None, 0),
            ("the root window", 3.0, "on", ["-root"], {"DISPLAY": small.display}, 0),
            ("its own window", 3.0, "on", ["-geometry", f"{WINDOW[0]}x{WINDOW[1]}"], None, 2),
            ("the child over a single-buffered window", 3.0, "on",
             ["-window-id", hex(single[0])], None, 2),
        )
        for what, seconds, mirrors, options, env, tolerance in cases:
            ours = os.path.join(folder, f"x11_{len(os.listdir(folder))}.png")
            frame = scripted_frame(session, ours, seconds, *options, env=env)
            reference = references[mirrors]
            check(len(frame) == len(reference) == WINDOW[0] * WINDOW[1] * 3,
                  f"{what}: the frames differ in size")
            differing, largest = differences(frame, reference)
            lit = content_fraction(Image(WINDOW[0], WINDOW[1], frame), session.points)
            log(f"{what}, mirrors {mirrors}, {seconds} s: {differing} of "
                f"{WINDOW[0] * WINDOW[1]} pixels differ (by at most {largest}); lit share of "
                f"the disc {lit:.3f}")
            if largest > tolerance and session.args.artifacts:
                os.makedirs(session.args.artifacts, exist_ok=True)
                shutil.copy(ours, session.args.artifacts)
            check(lit > 0.01, f"{what}: the frame shows no sprites")
            check(largest <= tolerance,
                  f"{what}: the display mode's frame differs from render_show's in {differing} "
                  f"pixels, by up to {largest} levels")


# -- the seed -----------------------------------------------------------------------------

def case_two_screens(session):
    # The daemon starts one instance per screen, in the same second: each screen's show has a
    # seed of its own, as has each window (one per monitor of one screen). The calendar
    # seconds are pinned for all, so only the screen or the window can tell them apart; the
    # same screen twice gives the same frame, so the comparison can see sameness.
    folder = session.temporary_folder("prismora-two-screens-")
    display = session.xvfb.display
    left = session.x.window(*WINDOW)
    right = session.x.window(*WINDOW, x=WINDOW[0])
    points = disc_points(SCREEN[0], SCREEN[1], disc_radius(SCREEN[1]) * 0.95)
    window_points = disc_points(WINDOW[0], WINDOW[1], disc_radius(WINDOW[1]) * 0.95)

    def frame(name, *options, screen=0):
        path = os.path.join(folder, name + ".png")
        return scripted_frame(session, path, 1.0, *options, flags=["--placed-seed"],
                              env={"DISPLAY": f"{display}.{screen}"})

    first = Image(*SCREEN, frame("screen0", "-root"))
    again = Image(*SCREEN, frame("screen0-again", "-root"))
    other = Image(*SCREEN, frame("screen1", "-root", screen=1))
    in_left = Image(*WINDOW, frame("left", "-window-id", hex(left)))
    in_right = Image(*WINDOW, frame("right", "-window-id", hex(right)))
    same = changed_fraction(first, again, points)
    screens = changed_fraction(first, other, points)
    windows = changed_fraction(in_left, in_right, window_points)
    log(f"share of the disc that differs: screen 0 twice {same:.3f}, screen 0 and 1 "
        f"{screens:.3f}, two windows of screen 0 {windows:.3f}")
    check(same == 0, "the same screen in the same second gave two different frames")
    check(screens >= 0.1, "two screens started in the same second show the same picture")
    check(windows >= 0.1, "two windows started in the same second show the same picture")


# -- visuals ------------------------------------------------------------------------------

def case_visuals(session):
    # Only an RGBA double buffer is needed: a window whose visual has no depth buffer is drawn
    # in directly; one whose visual has no double buffer gets a child of a visual that holds
    # the picture over the whole of it, which follows its size and leaves its input alone;
    # -visual picks the visual of a window of its own, a DirectColor one too (its colormap
    # then maps every channel value to itself); a visual -visual names that cannot hold the
    # picture is warned of and the best one taken instead.
    for what, accepts in (("no depth buffer", without_depth), ("no double buffer",
                                                                single_buffered)):
        made = window_of_visual(session.x, accepts, *WINDOW)
        check(made, f"the X server offers no OpenGL visual with {what}")
        window, visual = made
        session.draw_in(window, WINDOW)
        prismora = session.start("-window-id", hex(window))
        kaleidoscope_shown(session, what=f"a window of visual {hex(visual)} ({what})")
        children = session.x.children(window)
        log(f"{what}: visual {hex(visual)}, {len(children)} child windows")
        if what == "no double buffer":
            check(len(children) == 1, f"no child drawn in over the window: {children}")
            session.x.resize(window, 400, 300)
            session.draw_in(window, (400, 300))
            centred_picture(session, (400, 300))
        else:
            check(not children, "a child over a window whose visual holds the picture")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
        check(rc == 0, f"{what}: exit status {rc}")
        session.x.destroy(window)

    size = (400, 300)
    window = new_window(session, "-visual", "DirectColor", "-install", "-sync", "-geometry",
                        f"{size[0]}x{size[1]}+0+0")[1]
    session.draw_in(window, size)
    kaleidoscope_shown(session, what="its own window of a DirectColor visual")
    info = window_info(session, window)
    log(f"its own window with -visual DirectColor -install -sync: "
        f"{re.search(r'Visual Class: (.*)', info).group(1)}, "
        f"{re.search(r'Colormap: (.*)', info).group(1)}")
    check("Visual Class: DirectColor" in info, f"not a DirectColor window:\n{info}")
    check(re.search(r"Colormap: 0x[0-9a-f]+ \(installed\)", info),
          f"-install did not install its colormap:\n{info}")
    session.processes[-1].send_signal(signal.SIGTERM)
    session.expect_exit(session.processes[-1], 5, "SIGTERM", status=None)

    # A visual -visual names that cannot hold the picture: warned of, and the best one used.
    refused = [info.visualid for info, glx in screen_visuals(session.x)
               if glx and not holds_picture(glx)]
    check(refused, "the X server lists no OpenGL visual that cannot hold the picture")
    prismora, window = new_window(session, "-visual", hex(refused[0]), "-geometry",
                                  f"{size[0]}x{size[1]}+0+0")
    session.draw_in(window, size)
    kaleidoscope_shown(session, what=f"its own window after -visual {hex(refused[0])}")
    prismora.send_signal(signal.SIGTERM)
    rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
    _, err = prismora.communicate()
    log(f"-visual {hex(refused[0])}: status {rc}: {err.strip()}")
    check(rc == 0 and err.splitlines() == [
        f"prismora: visual {hex(refused[0])}: no such visual holds the picture (OpenGL with "
        f'RGBA and a double buffer) on display "{session.xvfb.display}"; the best one is used'],
        f"a visual that cannot hold the picture was not warned of and left ({rc}):\n{err}")


def window_info(session, window):
    return subprocess.run(["xwininfo", "-id", str(window)], env=session.env,
                          capture_output=True, text=True, timeout=30).stdout


def case_unsuitable_root(session):
    # A server whose root window's visual has no OpenGL (15 bits deep; GLX offers only
    # 32-bit visuals there): -root draws in a child of one over the whole root window, kept
    # out of the window manager's hands and below every other window.
    other = session.x.window(200, 100, x=SCREEN[0] - 200)
    prismora = session.start("-root")
    shown = kaleidoscope_shown(session, what="the root window")
    session.save(shown, "x11_unsuitable_root.png")
    children = session.x.children(session.x.root)
    check(len(children) == 2 and children[1] == other,
          f"not one child below the other window: {[hex(c) for c in children]}")
    info = window_info(session, children[0])
    log(f"drawn in {hex(children[0])}: " + ", ".join(
        re.search(rf"{field}: (.*)", info).group(0)
        for field in ("Width", "Height", "Depth", "Override Redirect State")))
    for field in ("Width: 1280", "Height: 720", "Depth: 32", "Override Redirect State: yes"):
        check(field in info, f"the child's {field.split(':')[0]} is not as it should be:\n{info}")
    session.expect_running(prismora, 0, "on the root window")


def new_window(session, *arguments):
    """Starts prismora with a window of its own: the process and its window."""
    known = set(session.x.children(session.x.root))
    prismora = session.start(*arguments)
    made = poll(lambda: [w for w in session.x.children(session.x.root) if w not in known], 30,
                0.1)
    check(made, "no window of its own within 30 s")
    return prismora, made[-1]


# -- the frame rate -----------------------------------------------------------------------

# The 5 x 7 font of the text -fps shows, top row first, bit 4 the leftmost dot: what a reader
# of the text in a screenshot must know of it.
FONT = {
    "0": (0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e), "1": (0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e),
    "2": (0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f), "3": (0x1e, 0x01, 0x01, 0x0e, 0x01, 0x01, 0x1e),
    "4": (0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02), "5": (0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e),
    "6": (0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e), "7": (0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08),
    "8": (0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e), "9": (0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c),
    "F": (0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10), "L": (0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f),
    "P": (0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10), "S": (0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e),
    "a": (0x00, 0x00, 0x0e, 0x01, 0x0f, 0x11, 0x0f), "d": (0x01, 0x01, 0x0d, 0x13, 0x11, 0x11, 0x0f),
    "l": (0x0c, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e), "o": (0x00, 0x00, 0x0e, 0x11, 0x11, 0x11, 0x0e),
    "s": (0x00, 0x00, 0x0f, 0x10, 0x0e, 0x01, 0x1e), "y": (0x00, 0x00, 0x11, 0x11, 0x0f, 0x01, 0x0e),
    ":": (0x00, 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x00), ".": (0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c),
    "-": (0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00), "%": (0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03),
    " ": (0, 0, 0, 0, 0, 0, 0),
}
GLYPHS = {rows: character for character, rows in FONT.items()}


def read_frame_rate_text(image):
    """The white text in the lower left corner of a screenshot, read dot by dot in the
    program's font (a character it does not know reads as "?"), one string per line, top line
    first; None when there is none. Every line starts with a capital letter as high as a
    line, so the rows with white in them come in runs of a line's height."""
    white = [(x, y) for y in range(image.height * 3 // 4, image.height)
             for x in range(image.width // 3) if min(image.pixel(x, y)) >= 250]
    if not white:
        return None
    left, right = min(x for x, _ in white), max(x for x, _ in white)
    rows = sorted({y for _, y in white})
    runs = [[rows[0], rows[0]]]
    for y in rows[1:]:
        if y == runs[-1][1] + 1:
            runs[-1][1] = y
        else:
            runs.append([y, y])
    scale = (runs[0][1] - runs[0][0] + 1) // 7
    if scale < 1 or any(bottom - top + 1 != 7 * scale for top, bottom in runs):
        return None
    lines = []
    for top, _ in runs:
        text = ""
        for start in range(left, right + 1, 6 * scale):
            glyph = tuple(sum(0x10 >> column for column in range(5)
                              if min(image.pixel(start + column * scale + scale // 2,
                                                 top + row * scale + scale // 2)) >= 250)
                          for row in range(7))
            text += GLYPHS.get(glyph, "?")
        lines.append(text.rstrip())
    return lines


def shown_figures(session):
    """The figures of the three lines -fps shows, (rate, load, polygons), or None while the
    text is not there or not counted yet."""
    lines = read_frame_rate_text(session.screenshot())
    if not lines or len(lines) != 3:
        return None
    rate = re.fullmatch(r"FPS: (\d+\.\d)", lines[0])
    load = re.fullmatch(r"Load: (\d+\.\d)%", lines[1])
    polygons = re.fullmatch(r"Polys: (\d+)", lines[2])
    if not (rate and load and polygons):
        return None
    return float(rate.group(1)), float(load.group(1)), int(polygons.group(1))


def case_frame_rate(session):
    # -fps, as a GL mode's programs line copied from the daemon's settings gives it: three
    # lines in the lower left corner, the frame rate (which reads as the rate Mesa's HUD
    # counts for the same process), the load (which reads as the processor time /proc counts
    # for it over the same seconds) and the polygons of a frame (the backdrop and the eight
    # sprites in each of the 10 to 22 copies of the wedge); the picture around them is the
    # kaleidoscope. The same from the X resource file $XENVIRONMENT names, with wrong values
    # beside it reported and left out, one of them given by its class (Prismora.Install).
    # With -no-mirrors a frame draws the backdrop and the sprites once: 9 polygons.
    window = session.x.window(*WINDOW)
    session.draw_in(window, WINDOW)
    folder = session.temporary_folder("prismora-resources-")
    resources = os.path.join(folder, "resources")
    with open(resources, "w") as f:
        f.write("prismora.fps: true  \nprismora.delay: soon\nPrismora.Install: maybe\n")
    for what, arguments, env in (
            ("-fps", ["-root", "-fps", "-delay", "20000"],
             {"XSCREENSAVER_WINDOW": hex(window)}),
            ("the resource prismora.fps", ["-window-id", hex(window)],
             {"XENVIRONMENT": resources})):
        counter = FrameCounter(session)
        prismora = session.start(*arguments, env=dict(env, **counter.env))
        kaleidoscope_shown(session, what=f"the window with {what}")
        check(poll(lambda: shown_figures(session), 15, 0.3),
              f"{what}: no frame rate's text within 15 s (read: "
              f"{read_frame_rate_text(session.screenshot())})")
        # The figures shown over 3 s, and the processor time /proc counts meanwhile.
        before, start = cpu_seconds(prismora.pid), time.monotonic()
        seen = []
        while time.monotonic() - start < 3:
            figures = shown_figures(session)
            if figures and figures not in seen:
                seen.append(figures)
            time.sleep(0.2)
        measured = (cpu_seconds(prismora.pid) - before) / (time.monotonic() - start) * 100
        counted = counter.wait(3, 30)
        check(seen, f"{what}: the text could not be read for 3 s")
        rate = seen[-1][0]
        load = sum(f[1] for f in seen) / len(seen)
        log(f"{what}: the text reads {rate:.1f} frames a second, loads "
            f"{', '.join(f'{f[1]:.1f} %' for f in seen)} and polygons "
            f"{', '.join(str(f[2]) for f in seen)}; Mesa's HUD counted "
            f"{', '.join(f'{r:.1f}' for r in counted)} frames a second, /proc "
            f"{measured:.1f} % of a core")
        check(min(counted) * 0.75 <= rate <= max(counted) * 1.25,
              f"{what}: the text says {rate}, the frames counted {counted}")
        check(abs(load - measured) <= max(10.0, 0.35 * measured),
              f"{what}: the text says a load of {load:.1f} %, /proc {measured:.1f} %")
        for _, _, polygons in seen:
            copies = (polygons - 1) / 8
            check(copies in range(10, 23, 2),
                  f"{what}: {polygons} polygons is not 1 + 8 for each of 10 to 22 "
                  f"copies")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
        _, err = prismora.communicate()
        check(rc == 0, f"{what}: exit status {rc}")
        if env.get("XENVIRONMENT"):
            check('resource prismora.delay: not microseconds from 0 to 60000000: '
                  '"soon"' in err, f"the wrong resource was not reported:\n{err}")
            check('resource prismora.install: not true or false: "maybe"' in err,
                  f"the wrong resource given by its class was not reported:\n{err}")
    prismora = session.start("-window-id", hex(window), "-fps", "-no-mirrors")
    unmirrored = poll(lambda: (shown_figures(session) or (0, 0, 0))[2] == 9, 15, 0.3)
    check(unmirrored, f"-no-mirrors: the text does not read 9 polygons within 15 s "
                      f"({read_frame_rate_text(session.screenshot())})")
    prismora.send_signal(signal.SIGTERM)
    session.expect_exit(prismora, 5, "SIGTERM", status=None)
    session.start("-window-id", hex(window))
    time.sleep(2)
    check(read_frame_rate_text(session.screenshot()) is None,
          "a frame rate's text without -fps")


def case_delay(session):
    # -delay N pauses N microseconds after each frame: two runs side by side, one with the
    # default pause of 10 ms and one with -delay 40000, in small windows so that drawing a
    # frame costs little. The pause alone keeps the second at 25 frames a second or fewer,
    # and the default runs at least twice as fast (some 3.6 times on a quiet machine).
    size = (320, 180)
    runs = {}
    for label, arguments, x in (("default", [], 0), ("-delay 40000", ["-delay", "40000"], 400)):
        window = session.x.window(*size, x=x)
        counter = FrameCounter(session)
        process = session.start("-window-id", hex(window), *arguments,
                                env=dict(counter.env, LP_NUM_THREADS="0"))
        runs[label] = (counter, process)
    try:
        rates = {label: counter.wait(3, 30) for label, (counter, _) in runs.items()}
    finally:
        for counter, process in runs.values():
            process.send_signal(signal.SIGTERM)
            session.expect_exit(process, 5, "SIGTERM", status=None)
    mean = {label: sum(r) / len(r) for label, r in rates.items()}
    log(", ".join(f"{label}: {mean[label]:.1f} frames a second ({rates[label]})"
                  for label in rates))
    check(mean["-delay 40000"] <= 25.5, "-delay 40000 does not pause 40 ms after each frame")
    check(mean["default"] >= 2 * mean["-delay 40000"],
          "-delay 40000 does not lower the frame rate to about a third")


# -- nothing drawn that nobody sees -------------------------------------------------------

def case_hidden(session):
    # Fully covered by another window, or unmapped, no frames are drawn: the process takes
    # under 2 % of a core (its CPU time over 3 s, rasteriser threads included, so a busy
    # machine cannot fail it) and draws again once it can be seen. Half covered, it goes on
    # drawing. The same in a window it draws in directly, in the child it draws in over a
    # single-buffered window, and in a window of its own.
    size = (400, 300)
    single = window_of_visual(session.x, single_buffered, *size)
    check(single, "the X server offers no OpenGL visual without a double buffer")
    session.x.unmap(single[0])
    for what in ("a window of the default visual", "the child over a single-buffered window",
                 "its own window"):
        if what == "its own window":
            prismora, window = new_window(session, "-geometry", f"{size[0]}x{size[1]}+0+0")
        else:
            window = session.x.window(*size) if what.startswith("a window") else single[0]
            session.x.map(window)
            prismora = session.start("-window-id", hex(window))
        session.draw_in(window, size)
        shown = kaleidoscope_shown(session, what=what)
        visible = share_of_a_core(prismora.pid, 2)

        half = session.x.window(size[0] // 2, size[1])
        half_shot = session.screenshot()
        moved = poll(lambda: changed_fraction(half_shot, session.screenshot(),
                                              session.points) >= 0.005, 10, 0.25)
        check(moved, f"{what}: nothing drawn while half covered")
        session.x.destroy(half)

        cover = session.x.window(size[0] + 50, size[1] + 50)
        time.sleep(1)  # the frame in flight when the cover came
        covered = share_of_a_core(prismora.pid, 3)
        session.x.destroy(cover)
        kaleidoscope_shown(session, what=f"{what} uncovered")

        session.x.unmap(window)
        time.sleep(1)
        unmapped = share_of_a_core(prismora.pid, 3)
        session.x.map(window)
        kaleidoscope_shown(session, what=f"{what} mapped again")
        log(f"{what}: {visible:.1%} of a core while seen, {covered:.2%} while covered, "
            f"{unmapped:.2%} while unmapped")
        session.expect_running(prismora, 0, f"{what}: after being hidden")
        check(covered < 0.02, f"{what}: {covered:.1%} of a core while covered")
        check(unmapped < 0.02, f"{what}: {unmapped:.1%} of a core while unmapped")
        check(changed_fraction(shown, session.screenshot(), session.points) >= 0.01,
              f"{what}: the picture stood still")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
        check(rc == 0, f"{what}: exit status {rc}")
        if what != "its own window":
            session.x.unmap(window)


def case_covered(session):
    # Two windows the X server never reports obscured, however they are covered: one of
    # backing store Always (the daemon's kind of window, full screen as the daemon makes it)
    # and the root window, which its children never obscure. Covered by another mapped
    # window, no frames are drawn: the process takes under 5 % of a core over 3 s
    # (rasteriser threads included). Half covered it goes on drawing, and uncovered it draws
    # again.
    window = session.x.window(*SCREEN, backing_store=True)
    info = window_info(session, window)
    check("Backing Store State: Always" in info, f"the window has no backing store:\n{info}")
    session.x.unmap(window)
    for what, env, shown_in in (
            ("a window of backing store Always", {"XSCREENSAVER_WINDOW": hex(window)}, window),
            ("the root window", {}, None)):
        if shown_in:
            session.x.map(window)
        session.draw_in(shown_in, SCREEN)
        prismora = session.start("-root", env=env)
        kaleidoscope_shown(session, what=what)
        seen = share_of_a_core(prismora.pid, 2)

        half = session.x.window(SCREEN[0] // 2, SCREEN[1])
        half_shot = session.screenshot()
        moved = poll(lambda: changed_fraction(half_shot, session.screenshot(),
                                              session.points) >= 0.005, 10, 0.25)
        check(moved, f"{what}: nothing drawn while half covered")
        session.x.destroy(half)

        cover = session.x.window(*SCREEN)
        time.sleep(1)  # the frame in flight when the cover came
        covered = share_of_a_core(prismora.pid, 3)
        session.x.destroy(cover)
        log(f"{what}: {seen:.1%} of a core while seen, {covered:.2%} while covered")
        check(covered < 0.05, f"{what}: {covered:.1%} of a core while covered")
        kaleidoscope_shown(session, what=f"{what} uncovered")
        prismora.send_signal(signal.SIGTERM)
        rc, _ = session.expect_exit(prismora, 5, "SIGTERM", status=None)
        check(rc == 0, f"{what}: exit status {rc}")
        session.x.unmap(window)


CASES = {
    "same_show": case_same_show,
    "two_screens": case_two_screens,
    "visuals": case_visuals,
    "unsuitable_root": case_unsuitable_root,
    "frame_rate": case_frame_rate,
    "delay": case_delay,
    "hidden": case_hidden,
    "covered": case_covered,
}
XVFB_OPTIONS = {
    "unsuitable_root": dict(depth=15),
    "two_screens": dict(more_screens=[SCREEN], xinerama=False),
}
