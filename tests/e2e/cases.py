"""What every case driver of the end-to-end tests shares, Wine or X11: failures and checks,
bounded waits, the command line (--list for ctest, one case to run), running a case, and
ending a process of the tests."""
import argparse
import signal
import subprocess
import sys
import time


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(message, flush=True)


def poll(predicate, timeout, interval=0.05):
    """The first true value of predicate() within timeout seconds, else None."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


# The exit code of a case that cannot run because the Windows build is missing; ctest takes
# it as "skipped" (SKIP_RETURN_CODE).
NOT_RUN = 77


def driver_arguments(cases, description, inputs):
    """The command line every case driver shares: --list prints the case names for ctest
    and ends the driver, else the one case named is to run. inputs: the driver's own options,
    (flag, help text) pairs; --artifacts is the folder for screenshots."""
    parser = argparse.ArgumentParser(description=description)
    for flag, text in inputs:
        parser.add_argument(flag, help=text)
    parser.add_argument("--artifacts")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    args = parser.parse_args()
    if args.list:
        print(";".join(cases))
        sys.exit(0)
    if args.case not in cases:
        parser.error(f"unknown case {args.case!r}")
    return args


def run_case(name, body):
    """Runs one case: exit code 0 when body() passed, 1 when it failed with a Failure (which
    is logged). A ctest timeout's SIGTERM still runs the case's clean-up."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    started = time.monotonic()
    try:
        body()
    except Failure as failure:
        log(f"FAILED {name}: {failure}")
        return 1
    log(f"passed {name} in {time.monotonic() - started:.1f} s")
    return 0


class ProcessExpectations:
    """What a session expects of a program it started, the same in the Wine and the X11
    drivers."""

    def expect_exit(self, process, timeout=15, what="the program", status=0):
        """The process ends within timeout seconds, with this exit status (None: any).
        Returns its status and how long it took to end."""
        started = time.monotonic()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what}: the program did not end within {timeout} s")
        took = time.monotonic() - started
        check(status is None or process.returncode == status,
              f"{what}: the program ended with exit code {process.returncode}, not {status}")
        return process.returncode, took

    def expect_running(self, process, seconds, what):
        """The process keeps running for the whole observation time after what (0: it runs
        now), and still_shown() holds throughout."""
        deadline = time.monotonic() + seconds
        while True:
            if process.poll() is not None:
                raise Failure(f"the program ended ({process.returncode}) after {what}: "
                              f"{self.how_it_ended(process)}")
            check(self.still_shown(), f"the window went after {what}")
            if time.monotonic() >= deadline:
                return
            time.sleep(0.05)

    def how_it_ended(self, process):
        """What the session can tell of a program that ended (its error output)."""
        return ""

    def still_shown(self):
        """Whatever the session watches besides the process (a window); true when fine."""
        return True


def stop_process(process, grace=10):
    """Ends a process of the tests: SIGTERM, then after grace seconds SIGKILL."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(10)
