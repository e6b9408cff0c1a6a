#!/usr/bin/env python3
"""The page's first question against a one-line page built with the same
flags: the time from the start of the navigation until "What is your
current total ?" is on the page, cold (each load in a browser context of
its own, nothing cached, the service worker bypassed), in turns, the median
of each; and the ratio of the medians. Served from localhost.

  python3 bench/web_speed.py [--loads N] [--max-ratio R] build/web/site build/web/reference
"""
import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from devtools import Browser, Server  # noqa: E402

MARKER = "What is your current total ?"
# Run before the page's own scripts: notes the moment the question is shown.
OBSERVER = """
window.zrShown = undefined;
new MutationObserver((changes, observer) => {
  const screen = document.getElementById('console');
  if (screen && screen.textContent.includes(%r)) {
    window.zrShown = performance.now();
    observer.disconnect();
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
""" % MARKER


def cold_load(browser, url):
    context = browser.send("Target.createBrowserContext")["browserContextId"]
    try:
        page = browser.open(None, context=context, before_load=OBSERVER)
        page.send("Network.setBypassServiceWorker", {"bypass": True})
        page.send("Network.setCacheDisabled", {"cacheDisabled": True})
        page.send("Page.navigate", {"url": url})
        page.wait("window.zrShown !== undefined", 60)
        shown = page.eval("window.zrShown")
        page.close()
        return shown
    finally:
        browser.send("Target.disposeBrowserContext", {"browserContextId": context})
        browser.events.clear()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--loads", type=int, default=11)
    parser.add_argument("--max-ratio", type=float)
    parser.add_argument("site")
    parser.add_argument("reference")
    options = parser.parse_args()
    site, reference = Server(options.site), Server(options.reference)
    browser = Browser()
    times = {"page": [], "reference": []}
    try:
        cold_load(browser, reference.origin + "/index.html")  # the browser's own start
        for _ in range(options.loads):
            times["reference"].append(cold_load(browser, reference.origin + "/index.html"))
            times["page"].append(cold_load(browser, site.origin + "/index.html?plain"))
    finally:
        browser.close()
        site.close()
        reference.close()
    medians = {name: statistics.median(values) for name, values in times.items()}
    for name in ("reference", "page"):
        print("%-9s median %6.1f ms  (%s)" % (name, medians[name],
                                              " ".join("%.0f" % t for t in times[name])))
    ratio = medians["page"] / medians["reference"]
    print("first question against the one-line page: %.2f" % ratio)
    if options.max_ratio and ratio > options.max_ratio:
        print("over %.2f" % options.max_ratio, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
