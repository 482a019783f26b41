#!/usr/bin/env python3
"""The Wine environment of the project, in one place: the end-to-end harness imports it, and
tools/run.sh, tools/test.sh and bench/run.sh take it with

    eval "$(python3 tests/e2e/wine_env.py --shell)"

which exports the same defaults (a value already set is kept) and WINE, the command that
starts a Windows program.

Wine runs without address-space randomisation (setarch -R): Debian's Wine 8 has no
preloader, and now and then a randomised layout takes the shared user data's address, so a
program ends at once with status 1 and no output.
"""
import os
import shlex
import sys

DEFAULT_PREFIX = "~/.cache/prismora/wine"
WINE = ["setarch", "-R", "wine"]
WINEBOOT = ["setarch", "-R", "wineboot"]
# Wine's own log off; no Mono or Gecko installer dialog in a new prefix; few rasteriser
# threads, so a small machine stays responsive.
DEFAULTS = {
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
    "LP_NUM_THREADS": "2",
}


def wine_environment():
    env = dict(os.environ)
    for name, value in DEFAULTS.items():
        env.setdefault(name, value)
    return env


def shell_exports():
    env = wine_environment()
    prefix = os.path.expanduser(env.get("WINEPREFIX") or DEFAULT_PREFIX)
    lines = [f"export WINEPREFIX={shlex.quote(prefix)}"]
    lines += [f"export {name}={shlex.quote(env[name])}" for name in DEFAULTS]
    lines.append(f"WINE={shlex.quote(shlex.join(WINE))}")
    return "\n".join(lines)


if __name__ == "__main__":
    if sys.argv[1:] != ["--shell"]:
        sys.exit("usage: wine_env.py --shell")
    print(shell_exports())
