"""End-to-end cases of prismora-wayland on headless compositors of each case's own (sway
with the layer shell, weston with xdg-shell only; tests/wayland/compositors.py): the picture
against render_show's (picture_cases), input (input_cases), and its life: hidden surfaces,
signals, a compositor that goes away, its command line and its package (lifetime_cases).

    wayland_e2e.py --program PRISMORA_WAYLAND --render-show RENDER_SHOW --pointer
                   VIRTUAL_POINTER --source SOURCE_DIR [--artifacts DIR] CASE
    wayland_e2e.py --list

A case whose program was not built is not run (status 77).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import input_cases  # noqa: E402
import lifetime_cases  # noqa: E402
import picture_cases  # noqa: E402
from cases import NOT_RUN, driver_arguments, run_case  # noqa: E402 (tests/e2e)
from wayland_session import Session, log  # noqa: E402

CASES = {**picture_cases.CASES, **input_cases.CASES, **lifetime_cases.CASES}


def main():
    args = driver_arguments(CASES, __doc__.splitlines()[0], [
        ("--program", "prismora-wayland"),
        ("--render-show", "render_show"),
        ("--pointer", "virtual_pointer, the tests' pointer in sway"),
        ("--source", "the source tree, for the package")])
    if not os.path.exists(args.program):
        log(f"not run: {args.program} is missing; build it first (PRISMORA_BUILD_WAYLAND)")
        return NOT_RUN

    def body():
        with Session(args) as session:
            CASES[args.case](session)

    return run_case(args.case, body)


if __name__ == "__main__":
    sys.exit(main())
