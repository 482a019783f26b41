"""Cases of the program's life: nothing drawn while its surface cannot be seen (frames
counted by Mesa's HUD, CPU read from /proc), the stop signals, a compositor that goes away,
the command line, and the program installed from its Debian package.
"""
import glob
import os
import re
import signal
import subprocess
import sys
import time

from compositors import HERE, FrameCounter, measured
from picture_cases import poll_window, still_options, window_of
from wayland_session import SCREEN, SEED, check, log, still_shown

sys.path.insert(0, os.path.join(HERE, "..", "x11"))
from install_cases import files_under, packages_linked  # noqa: E402 (tests/x11)

# A show that moves, with the seed pinned: frames keep coming while it can be seen.
MOVING = ["--seed", str(SEED)]
# The CPU a process waiting on its compositor may take, as a share of a core: /proc counts
# in hundredths of a second, and a frame at 1280 x 720 costs some of them.
IDLE_SHARE = 0.03


def drawing(counter, what):
    """Waits (bounded) until the HUD has counted two periods of frames."""
    counter.wait(len(counter.rates()) + 2, 30)
    log(f"{what}: drawing ({counter.rates()[-2:]} frames a second)")


# -- nothing drawn that nobody sees ---------------------------------------------------------

def hide_on_workspace(session, sway):
    # The window goes to the next workspace while its own stays shown.
    target = str(int(window_of(sway)["workspace"]) + 1)
    sway.swaymsg("[app_id=prismora]", "move", "container", "to", "workspace", "number", target)
    window = window_of(sway)
    check(window["workspace"] == target and not window["visible"],
          f"the window was not moved away to workspace {target}: {window}")
    return lambda: sway.swaymsg("workspace", "number", target)


def cover_with_full_screen_window(session, sway):
    # A window of the program's own, full screen, holding a still (it draws only when it
    # must): the wallpaper under it is covered all over.
    cover = session.start(sway, "--window", *still_options())
    check(poll_window(sway), "no covering window within 30 s")
    sway.swaymsg("[app_id=prismora]", "fullscreen", "enable")
    still_shown(session, sway, [cover], session.reference(SCREEN, "on"), "on",
                "the full-screen window over the wallpaper")

    def uncover():
        cover.send_signal(signal.SIGTERM)
        session.expect_exit(cover, 5, "the covering window's SIGTERM")
    return uncover


HIDDEN = {
    "hidden_window_on_other_workspace": ("the window on another workspace", ["--window"],
                                         hide_on_workspace),
    "hidden_wallpaper_under_full_screen": ("the wallpaper under a full-screen window",
                                           ["--background"], cover_with_full_screen_window),
}


def hidden_case(what, options, hide):
    def case(session):
        # While it cannot be seen it gets no frame callbacks and draws nothing: the HUD
        # counts no frame and the process takes next to no CPU; seen again it draws again;
        # hidden, SIGTERM still ends it at once.
        sway = session.sway()
        counter = FrameCounter(sway)
        program = session.start(sway, *options, *MOVING, env=counter.env)
        drawing(counter, f"{what}, before")
        figures, frames, seen = measured(program.pid, counter, 2)
        log(f"seen: {figures} figures of the HUD, about {frames:.0f} frames, {seen:.1%} of a core")
        check(frames >= 10, f"seen, it drew only {frames:.0f} frames in 2 s")
        show = hide(session, sway)
        time.sleep(1)  # the frame in flight
        figures, frames, hidden = measured(program.pid, counter, 3)
        log(f"{what}: {figures} figures of the HUD, {hidden:.2%} of a core in 3 s")
        check(figures == 0, f"{what}: frames drawn (the HUD wrote {figures} figures, about "
                            f"{frames:.0f} frames, in 3 s)")
        check(hidden < IDLE_SHARE, f"{what}: {hidden:.1%} of a core")
        show()
        drawing(counter, f"{what}, seen again")
        hide(session, sway)
        time.sleep(0.5)
        program.send_signal(signal.SIGTERM)
        _, took = session.expect_exit(program, 2, "SIGTERM while hidden")
        log(f"SIGTERM while hidden: status 0 after {took * 1000:.0f} ms")
    return case


# -- stop signals ---------------------------------------------------------------------------

def case_stop_signals(session):
    # SIGTERM, SIGINT and SIGHUP each end the saver with status 0 within a second (the wait
    # allows two, for a busy machine; the time taken is reported), also while the compositor
    # is stopped (SIGSTOP) and answers nothing.
    sway = session.sway()
    for name in ("SIGTERM", "SIGINT", "SIGHUP"):
        for stopped in (False, True):
            counter = FrameCounter(sway)
            program = session.start(sway, *MOVING, env=counter.env)
            drawing(counter, name)
            if stopped:
                os.kill(sway.process.pid, signal.SIGSTOP)
                time.sleep(0.3)
            try:
                program.send_signal(getattr(signal, name))
                _, took = session.expect_exit(program, 2, name + (", sway stopped" if stopped
                                                                  else ""))
            finally:
                if stopped:
                    os.kill(sway.process.pid, signal.SIGCONT)
            log(f"{name}{' with sway stopped' if stopped else ''}: status 0 after "
                f"{took * 1000:.0f} ms")


def killed_case(compositor_name):
    def case(session):
        # The compositor goes away (SIGKILL) under the drawing saver: a message and status 1.
        compositor = getattr(session, compositor_name)()
        counter = FrameCounter(compositor)
        program = session.start(compositor, *MOVING, env=counter.env)
        drawing(counter, f"the saver in {compositor_name}")
        compositor.kill()
        rc, took = session.expect_exit(program, 5, f"{compositor_name} killed", status=1)
        said = program.output().strip()
        log(f"{compositor_name} killed: status {rc} after {took * 1000:.0f} ms: {said!r}")
        check(re.search(r"^prismora-wayland: \S", said, re.M),
              f"no message of prismora-wayland's: {said!r}")
    return case


# -- the command line -----------------------------------------------------------------------

BAD_OPTIONS = (
    (["--mirrors", "maybe"], "--mirrors"),
    (["--mirrors=sometimes"], "--mirrors"),
    (["--mirrors"], "--mirrors"),
    (["--seed", "12x"], "--seed"),
    (["--seed", ""], "--seed"),
    (["--seed=1.5"], "--seed"),
    (["--time", "soon"], "--time"),
    (["--time", "2s"], "--time"),
    (["--time", "nan"], "--time"),
    (["--time"], "--time"),
    (["--output"], "--output"),
    (["--bogus"], "--bogus"),
    (["-window"], "-window"),
    (["window"], "window"),
)


def case_options(session):
    # A bad option or value: one line naming it on standard error, after prismora-wayland:,
    # and status 1, before anything is shown. --help: the usage on standard output, naming
    # every option, status 0; --version: prismora-wayland and a version. In weston, with no
    # layer shell, --background says it cannot be a wallpaper there: status 1.
    weston = session.weston()
    for arguments, named in BAD_OPTIONS:
        status, out, err = weston.run([session.args.program, *arguments], timeout=30)
        first = err.strip().splitlines()[0] if err.strip() else ""
        log(f"{' '.join(arguments) or 'nothing'}: status {status}: {first}")
        check(status == 1, f"{arguments}: status {status}, not 1")
        check(first.startswith("prismora-wayland: ") and named in first,
              f"{arguments}: the message does not name {named}: {err!r}")
        check(not out, f"{arguments}: output on standard output: {out!r}")
    status, out, err = weston.run([session.args.program, "--help"], timeout=30)
    check(status == 0 and not err, f"--help: status {status}: {err!r}")
    for option in ("--window", "--background", "--mirrors", "--seed", "--time", "--output",
                   "--help", "--version"):
        check(option in out, f"--help does not name {option}:\n{out}")
    status, out, err = weston.run([session.args.program, "--version"], timeout=30)
    check(status == 0 and re.fullmatch(r"prismora-wayland \d+\.\d+\.\d+\S*\n", out),
          f"--version: status {status}: {out!r} {err!r}")
    status, out, err = weston.run([session.args.program, "--background", *MOVING], timeout=30)
    log(f"--background in weston: status {status}: {err.strip()}")
    check(status == 1 and err.startswith("prismora-wayland: "),
          f"--background without the layer shell: status {status}: {err!r}")


# -- the Debian package ---------------------------------------------------------------------

def run(command, what, timeout=900):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    check(done.returncode == 0, f"{what} failed ({done.returncode}):\n"
                                f"{(done.stdout + done.stderr)[-4000:]}")
    return done.stdout


def case_package(session):
    # The package of the Wayland client that packaging/build_deb.sh builds (lintian judges
    # it with the display mode's, x11_package), installed with dpkg into a fresh root as that
    # case installs the display mode's: it puts the program and its manual page in place and
    # depends on the package of every library the program links; the installed
    # /usr/bin/prismora-wayland shows the still in weston as render_show draws it; purging it
    # leaves nothing.
    out = os.path.join(session.folder, "deb")
    run(["bash", os.path.join(session.args.source, "packaging", "build_deb.sh"), out],
        "packaging/build_deb.sh")
    debs = [deb for deb in glob.glob(os.path.join(out, "*.deb"))
            if "./usr/bin/prismora-wayland" in run(["dpkg-deb", "-c", deb], "dpkg-deb -c")]
    check(len(debs) == 1, f"not one package holds usr/bin/prismora-wayland: "
                          f"{os.listdir(out)}")
    package = run(["dpkg-deb", "-f", debs[0], "Package"], "dpkg-deb -f").strip()
    depends = {alternative.split()[0]
               for clause in run(["dpkg-deb", "-f", debs[0], "Depends"], "dpkg-deb -f").split(",")
               for alternative in clause.split("|") if alternative.strip()}
    root = os.path.join(session.folder, "root")
    admin = os.path.join(root, "var", "lib", "dpkg")
    os.makedirs(os.path.join(admin, "info"))
    os.makedirs(os.path.join(admin, "updates"))
    for name in ("status", "available"):
        open(os.path.join(admin, name), "w").close()
    dpkg = ["dpkg", f"--root={root}", "--force-depends"]
    run([*dpkg, "--install", debs[0]], "dpkg --install")
    program = os.path.join(root, "usr", "bin", "prismora-wayland")
    for path in (program, os.path.join(root, "usr/share/man/man6/prismora-wayland.6.gz")):
        check(os.path.isfile(path), f"{package} installs no {os.path.relpath(path, root)}")
    needed, owners = packages_linked(program)
    owners = {owner.split(":")[0] for owner in owners}
    log(f"{package} installed into a fresh root; links {', '.join(needed)}; Depends names "
        f"{', '.join(sorted(depends))}")
    check(owners <= depends, f"{package} does not depend on {sorted(owners - depends)}")
    weston = session.weston()
    installed = session.start(weston, *still_options(), program=program)
    still_shown(session, weston, [installed], session.reference(SCREEN, "on"), "on",
                "the installed program's still in weston")
    installed.send_signal(signal.SIGTERM)
    session.expect_exit(installed, 5, "SIGTERM")
    run([*dpkg, "--purge", package], "dpkg --purge")
    left = files_under(root, leave_out={"var/lib/dpkg"})
    check(left == ["var", "var/lib"], f"the purge left {left}")


CASES = {
    **{name: hidden_case(*row) for name, row in HIDDEN.items()},
    "stop_signals": case_stop_signals,
    "sway_killed": killed_case("sway"),
    "weston_killed": killed_case("weston"),
    "options": case_options,
    "package": case_package,
}
