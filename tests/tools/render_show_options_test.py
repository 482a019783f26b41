#!/usr/bin/env python3
"""render_show's options: the forms of each number it takes, and the message and status for
each it refuses. The values are checked before any frame is drawn (--geometry, given last,
ends a run whose options were all taken), so no GL context is needed.

    render_show_options_test.py RENDER_SHOW
"""
import subprocess
import sys
import unittest

RENDER_SHOW = None

# Values taken: (option, value).
kTaken = [
    ("--size", "1280x720"), ("--size", "640X480"), ("--size", "1x1"), ("--size", "8192x8192"),
    ("--size", " 12x 34"), ("--size", "+12x+34"),
    ("--seed", "0"), ("--seed", "4294967295"), ("--seed", "007"), ("--seed", "+5"),
    ("--frames", "1"), ("--frames", "100000"), ("--frames", " +3"),
    ("--step", "0.5"), ("--step", ".5"), ("--step", "5."), ("--step", "1e-3"),
    ("--step", "86400"),
    ("--times", "0"), ("--times", "0,2.5,10"), ("--times", "0, 2.5, 1e1"), ("--times", "-0,1"),
    ("--mirrors", "on"), ("--mirrors", "off"),
]

# Values refused with "bad value for OPTION: VALUE".
kRefused = [
    ("--size", "0x5"), ("--size", "5x0"), ("--size", "8193x10"), ("--size", "-5x5"),
    ("--size", "12x"), ("--size", "x34"), ("--size", "12"), ("--size", "12 x34"),
    ("--size", "12x34 "), ("--size", "12x34x5"), ("--size", "12.5x5"), ("--size", "+-12x34"),
    ("--size", "99999999999999999999x5"), ("--size", ""),
    ("--seed", "4294967296"), ("--seed", "-1"), ("--seed", "5 "), ("--seed", "0x10"),
    ("--seed", "1e3"), ("--seed", "18446744073709551616"), ("--seed", ""),
    ("--frames", "0"), ("--frames", "100001"), ("--frames", "-1"), ("--frames", "3.0"),
    ("--frames", "99999999999999999999"),
    ("--step", "0"), ("--step", "-1"), ("--step", "86400.0001"), ("--step", "inf"),
    ("--step", "nan"), ("--step", "1e400"), ("--step", "1 "), ("--step", "+-1"),
    ("--step", "e3"), ("--step", "."),
    ("--times", "1,0"), ("--times", "0,0"), ("--times", "0,,1"), ("--times", ",1"),
    ("--times", "1,"), ("--times", "0 ,1"), ("--times", "0,86400.001"),
    ("--mirrors", "yes"), ("--prefix", "a/b"),
]

# Command lines refused with their own messages.
kMisuse = [
    (["--seed"], "render_show: --seed needs a value"),
    (["--speed", "3"], "render_show: unknown option --speed"),
    (["--times", "1", "--frames", "2"], "render_show: give --times or --frames, not both"),
    ([], "render_show: nothing to write (give --times or --frames)"),
]


def run(arguments):
    return subprocess.run([RENDER_SHOW, *arguments], capture_output=True, text=True, timeout=60)


class RenderShowOptions(unittest.TestCase):

    def test_each_form_is_taken(self):
        for option, value in kTaken:
            with self.subTest(option=option, value=value):
                result = run([option, value, "--geometry"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn('"wedgeAngles"', result.stdout)

    def test_each_bad_value_is_named(self):
        for option, value in kRefused:
            with self.subTest(option=option, value=value):
                result = run([option, value, "--geometry"])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.splitlines()[0],
                                 f"render_show: bad value for {option}: {value}")

    def test_each_misuse_is_named(self):
        for arguments, message in kMisuse:
            with self.subTest(arguments=arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.splitlines()[0], message)
                self.assertIn("usage: render_show", result.stderr)


if __name__ == "__main__":
    RENDER_SHOW = sys.argv.pop(1)
    unittest.main()
