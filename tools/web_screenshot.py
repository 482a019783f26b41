#!/usr/bin/env python3
"""Opens the browser page in headless Chromium (SwiftShader's WebGL), lets the show run for a
few seconds and saves a screenshot of the page:

    web_screenshot.py PAGE_FOLDER OUTPUT.png [WIDTHxHEIGHT]

The page is served from 127.0.0.1 by a static server of its own, as a host would serve it.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium_session import Browser, Failure, StaticServer  # noqa: E402


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().split("\n\n")[1])
    folder, output = sys.argv[1], sys.argv[2]
    width, height = (int(n) for n in (sys.argv[3] if len(sys.argv) == 4 else "1280x720").split("x"))
    server = StaticServer(folder)
    try:
        with Browser((width, height)) as browser:
            browser.resize(width, height)
            browser.open(server.root + "index.html")
            state = browser.wait_for("document.body.dataset.state !== 'loading' && "
                                     "document.body.dataset.state", 60, "the page's start")
            if state != "running":
                sys.exit(f"web_screenshot: the page says {state!r}")
            time.sleep(4)  # a few seconds of the show
            browser.screenshot(output)
    except Failure as failure:
        sys.exit(f"web_screenshot: {failure}")
    finally:
        server.close()


if __name__ == "__main__":
    main()
