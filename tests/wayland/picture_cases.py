"""Cases of the picture: a still against render_show's frame in sway's overlay layer and in
weston's full-screen toplevel, mirrors on and off; the show on one output and black on the
other; the output's scale as the buffer's; the window mode following its window's new sizes;
the wallpaper under a window.
"""
import re

from wayland_session import (SCREEN, SEED, STILL, Frame, black_share, check,
                             composite_shown, pasted, poll, shown, still_shown)


def still_options(mirrors="on"):
    return ["--seed", str(SEED), "--time", f"{STILL:g}", "--mirrors", mirrors]


# -- a still, each compositor's saver ------------------------------------------------------

def still_case(compositor_name, mirrors):
    def case(session):
        # The saver's still on the whole output: in sway on the layer shell (so it is no
        # window of sway's tree), in weston a full-screen toplevel.
        compositor = getattr(session, compositor_name)()
        reference = session.reference(SCREEN, mirrors)
        program = session.start(compositor, *still_options(mirrors))
        shot = still_shown(session, compositor, [program], reference, mirrors,
                           f"the still in {compositor_name}, mirrors {mirrors}")
        session.save(shot, f"wayland_still_{compositor_name}_{mirrors}.png")
        if compositor_name == "sway":
            windows = compositor.windows()
            check(not windows, f"the saver is a window of sway's, not a layer: {windows}")
        session.expect_running(program, 0, "the still")
    return case


STILLS = {f"still_{name}_mirrors_{mirrors}": still_case(name, mirrors)
          for name in ("sway", "weston") for mirrors in ("on", "off")}


# -- outputs --------------------------------------------------------------------------------

SECOND = (640, 360)


def all_black(session, sway, program, output, what):
    shown(session, sway, [program], what,
          lambda shot: (black_share(shot) == 1.0, f"{black_share(shot) * 100:.2f} % black"),
          output=output)


def case_two_outputs(session):
    # Two outputs: the show on the first, or on the one --output names, and the other black
    # (a surface of the saver's own: an output it left bare would show sway's grey). An
    # output that comes while the saver runs goes black too.
    sway = session.sway()
    second = sway.add_output(SECOND)
    sizes = {"HEADLESS-1": SCREEN, second: SECOND}
    for named in (None, second):
        showing = named or "HEADLESS-1"
        program = session.start(sway, *still_options(),
                                *(["--output", named] if named else []))
        reference = session.reference(sizes[showing], "on")
        still_shown(session, sway, [program], reference, "on",
                    f"the show on {showing} ({'--output' if named else 'the first'})",
                    output=showing)
        for other in sizes:
            if other != showing:
                all_black(session, sway, program, other, f"{other} beside it")
        if not named:
            third = sway.add_output(SECOND)
            sizes[third] = SECOND
            all_black(session, sway, program, third, f"{third}, added while it runs")
            still_shown(session, sway, [program], reference, "on",
                        f"the show on {showing} after {third} came", output=showing)
        program.send_signal(15)
        session.expect_exit(program, 5, "SIGTERM")


def case_scale(session):
    # An output of scale 2: the saver's buffer has the output's pixels, not half of them
    # scaled up (a 640 x 360 output of logical size 320 x 180, render_show at 640 x 360).
    sway = session.sway((640, 360))
    sway.swaymsg("output", "HEADLESS-1", "scale", "2")
    check(sway.outputs()[0]["rect"]["width"] == 320, "the output did not take scale 2")
    program = session.start(sway, *still_options())
    reference = session.reference((640, 360), "on")
    shot = still_shown(session, sway, [program], reference, "on", "the still at scale 2")
    check((shot.width, shot.height) == (640, 360), f"the screenshot is {shot.width} x "
                                                    f"{shot.height}")


# -- the window mode -----------------------------------------------------------------------

WINDOW_SIZES = ((640, 400), (400, 600), (960, 540))


def window_of(sway):
    """The one window of app id prismora in sway's tree."""
    windows = [w for w in sway.windows() if w["app_id"] == "prismora"]
    check(len(windows) == 1, f"not one window of app id prismora: {windows}")
    return windows[0]


def case_window_resize(session):
    # --window: a toplevel of sway's (tiled over the whole output first), which takes each
    # new size it is given, floating: the still drawn again at that size, as render_show
    # draws it.
    sway = session.sway()
    program = session.start(sway, "--window", *still_options())
    check(poll_window(sway), "no window of app id prismora within 30 s")
    still_shown(session, sway, [program], session.reference(SCREEN, "on"), "on",
                "the window tiled over the output")
    sway.swaymsg("[app_id=prismora]", "floating", "enable")
    for size in WINDOW_SIZES:
        sway.swaymsg("[app_id=prismora]", "resize", "set", str(size[0]), str(size[1]))
        sway.swaymsg("[app_id=prismora]", "move", "position", "0", "0")
        rect = window_of(sway)["rect"]
        check((rect["width"], rect["height"]) == size, f"the window is {rect}, not {size}")
        still_shown(session, sway, [program], session.reference(size, "on"), "on",
                    f"the window at {size[0]} x {size[1]}", box=(0, 0, *size))
    session.expect_running(program, 0, "the resizes")


def poll_window(sway):
    return poll(lambda: [w for w in sway.windows() if w["app_id"] == "prismora"], 30, 0.1)


# -- the wallpaper -------------------------------------------------------------------------

WALLPAPER_WINDOW = (640, 400)


def case_wallpaper_under_window(session):
    # --background: the show on sway's background layer, under a window (prismora-wayland
    # --window, floating at the top left, mirrors off so that the two differ). Keys go to the
    # window, clicks and moves over the wallpaper to nobody: neither the pointer nor the
    # keyboard enters the wallpaper, which keeps running (the window too: a and a click are
    # nothing to it), and the window stays on top.
    sway = session.sway()
    sway.hold_keyboard()
    pointer = sway.pointer(session.args.pointer)
    sway.swaymsg("for_window", "[app_id=prismora]", '"floating enable, resize set '
                 f'{WALLPAPER_WINDOW[0]} {WALLPAPER_WINDOW[1]}, move position 0 0"')
    wallpaper = session.start(sway, "--background", *still_options("on"),
                              env={"WAYLAND_DEBUG": "1"})
    still_shown(session, sway, [wallpaper], session.reference(SCREEN, "on"), "on",
                "the wallpaper alone")
    check(not sway.windows(), f"the wallpaper is a window of sway's: {sway.windows()}")
    window = session.start(sway, "--window", *still_options("off"))
    check(poll_window(sway), "no window of app id prismora within 30 s")
    rect = window_of(sway)["rect"]
    check((rect["x"], rect["y"], rect["width"], rect["height"]) == (0, 0, *WALLPAPER_WINDOW),
          f"the window is at {rect}")
    expected = pasted(session.reference(SCREEN, "on").frame,
                      session.reference(WALLPAPER_WINDOW, "off").frame, (0, 0))
    programs = [wallpaper, window]
    composite_shown(session, sway, programs, expected, "the window over the wallpaper")

    sway.keys("a")
    pointer.to(900, 500)
    pointer.click()
    pointer.by(200, 100)
    pointer.to(300, 200)
    pointer.click()
    session.expect_running(wallpaper, 2, "a key, clicks and moves")
    session.expect_running(window, 0, "a key, clicks and moves")
    # Neither the pointer nor the keyboard ever entered the wallpaper (libwayland's log of
    # its events): no input region, no keyboard.
    entered = re.findall(r"\bwl_(?:pointer|keyboard)@\d+\.enter\(.*", wallpaper.output())
    check(not entered, f"input entered the wallpaper: {entered[:3]}")
    shot = composite_shown(session, sway, programs, expected,
                           "the window over the wallpaper after the input")
    session.save(shot, "wayland_wallpaper_under_window.png")


def halved(frame):
    """The frame at half its width and height, each pixel the mean of four."""
    width, height, rgb = frame.width // 2, frame.height // 2, frame.rgb
    row = frame.width * 3
    out = bytearray(width * height * 3)
    for y in range(height):
        top, bottom = 2 * y * row, (2 * y + 1) * row
        for x in range(width):
            for c in range(3):
                i = 6 * x + c
                out[(y * width + x) * 3 + c] = (rgb[top + i] + rgb[top + i + 3] +
                                                rgb[bottom + i] + rgb[bottom + i + 3] + 2) // 4
    return Frame(width, height, bytes(out))


def grey_share(shot):
    """The share of pixels of sway's bare background (63, 63, 63)."""
    return sum(1 for i in range(0, len(shot.rgb), 3)
               if shot.rgb[i:i + 3] == b"\x3f\x3f\x3f") / (shot.width * shot.height)


def case_wallpaper_outputs(session):
    # --background on every output: one picture, drawn at the size that holds both, on each
    # (the smaller output shows all of it at half the size); --output names the one output
    # it covers, and the other keeps sway's own bare background.
    sway = session.sway()
    second = sway.add_output(SECOND)
    wallpaper = session.start(sway, "--background", *still_options())
    big = session.reference(SCREEN, "on")
    still_shown(session, sway, [wallpaper], big, "on", "the wallpaper on HEADLESS-1",
                output="HEADLESS-1")
    small = halved(big.frame)
    shown(session, sway, [wallpaper], f"the wallpaper on {second}",
          lambda shot: within(shot, small, 0.995, 1), output=second)
    wallpaper.send_signal(15)
    session.expect_exit(wallpaper, 5, "SIGTERM")
    wallpaper = session.start(sway, "--background", "--output", second, *still_options())
    still_shown(session, sway, [wallpaper], session.reference(SECOND, "on"), "on",
                f"the wallpaper on {second} alone", output=second)
    shown(session, sway, [wallpaper], "HEADLESS-1 beside it",
          lambda shot: (grey_share(shot) == 1.0, f"{grey_share(shot):.2%} sway's grey"),
          output="HEADLESS-1")


def within(shot, expected, share, levels):
    """(passed, report): at least share of the pixels within levels of the expected frame."""
    if (shot.width, shot.height) != (expected.width, expected.height):
        return False, f"{shot.width} x {shot.height}, not {expected.width} x {expected.height}"
    a, b = shot.rgb, expected.rgb
    close = sum(1 for i in range(0, len(a), 3)
                if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
                <= levels)
    got = close / (shot.width * shot.height)
    return got >= share, f"{got:.3%} of pixels within {levels} levels of the halved frame"


CASES = {
    **STILLS,
    "wallpaper_outputs": case_wallpaper_outputs,
    "two_outputs": case_two_outputs,
    "scale": case_scale,
    "window_resize": case_window_resize,
    "wallpaper_under_window": case_wallpaper_under_window,
}
