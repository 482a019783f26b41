"""Mesa's HUD as a frame counter: with GALLIUM_HUD=fps and GALLIUM_HUD_DUMP_DIR, any Mesa GL
program (GLX, EGL on Wayland, Wine's WGL) writes its presented frames a second into the file
fps of that folder, one figure a period, and nothing while it presents no frames."""
import os


def hud_env(folder, period=None, visible=True):
    """The environment that makes a program count its frames into folder: every period
    seconds (Mesa's default, one second, when None); visible False draws nothing on the
    picture."""
    env = {"GALLIUM_HUD": "fps", "GALLIUM_HUD_DUMP_DIR": folder}
    if period is not None:
        env["GALLIUM_HUD_PERIOD"] = str(period)
    if not visible:
        env["GALLIUM_HUD_VISIBLE"] = "false"
    return env


def hud_rates(folder):
    """The figures written so far, oldest first (none before the first)."""
    try:
        with open(os.path.join(folder, "fps")) as f:
            return [float(v) for v in f.read().split()]
    except OSError:
        return []
