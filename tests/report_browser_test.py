#!/usr/bin/env python3
"""The season report in a real browser.

Seasons are recorded with the program as a booker would (piped answers,
hand-written entries, --undo, a card entered late) and each report is
written, parsed strictly, printed by headless Chromium on Letter and on A4,
read back with pdftotext/pdfinfo (each date label's box too) and
screenshot. The figures are held against hledger and --history (the months
against hledger --date2); the charts' marks and labels are read back from
the SVG's numbers and held against the journal's amounts and show dates.
The page's layout is measured in Chromium through its DevTools protocol,
from 360 to 1280 CSS pixels and as laid out for print: no sideways scroll,
chart text of 11 pixels and bars of 3 at least, the tables' columns in view.

  report_browser_test.py BINARY              the tests (exit 77: a tool is missing)
  report_browser_test.py --no-browser BINARY the same without the browser
  report_browser_test.py --same-bytes A B    the reports of binary A and B (under wine
                                             when it ends in .exe) are the same bytes
  report_browser_test.py --pictures BINARY DIR  the README's pictures of a season's report
"""

import base64
import concurrent.futures
import hashlib
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77
# A bar's least height in the drawing's units: 3 pixels or more wherever the
# page shows a drawing (never under 0.88 of its width).
LEAST_BAR = 3.5

# Answers to the questionnaire, as the end-to-end tests type them.
HOUSE_FIRST = "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n"  # opening 5000, -1432.70
HOUSE = "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n"
TV = "2\n6\n2\n1\n1\n0\n0\n0\n1\n0\n0\nY\n1\n5\n4\n3\n"
PPV = "1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n"
INTERNET = "4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n"

SCRIPT = "<script>alert(1)</script>"
IMG = '"><img src=x onerror=alert(1)>'
JAPANESE = "東京ドーム大会"
LONG_WORDS = ["Longname%02d" % i for i in range(1, 31)]
# The promotion's name of the partner's season, with what would end a CSS
# string or the style element.
PARTNER_NOTE = "Sold out; the ring rope snapped <twice>"
PARTNER_TITLE = 'Zalvo "Pro" </style> \\ Wrestling 東京'


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def run(args, stdin="", wrapper=None, check_status=True):
    command = ([wrapper] if wrapper else []) + args
    result = subprocess.run(command, input=stdin.encode(), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=600)
    if check_status and result.returncode != 0:
        raise RuntimeError("%s: status %d: %s" % (command, result.returncode,
                                                  result.stderr.decode(errors="replace")))
    return result


class Seasons:
    """The journals of the tests, made in `folder` with the program."""

    def __init__(self, binary, folder):
        self.binary = binary
        self.folder = folder

    def card(self, journal, answers, *args):
        run([self.binary, "--journal", journal] + list(args), answers)

    def append(self, journal, text):
        with open(journal, "a", encoding="utf-8") as f:
            f.write(text)

    def every_kind(self):
        j = os.path.join(self.folder, "every.journal")
        self.card(j, HOUSE_FIRST, "--date", "2026-11-02", "--name", "Brawl " + SCRIPT)
        self.append(j, "\n2026-11-03 sponsor\n    assets:cash  $6432.70\n    income:sponsor\n")
        self.card(j, TV, "--date", "2026-11-05", "--name", JAPANESE + " " + IMG)
        self.card(j, PPV, "--date", "2026-11-07", "--name", "Ghost card")
        run([self.binary, "--journal", j, "--undo", "--date", "2026-11-08"])
        # Enough rows before the long one that it would straddle a page.
        for i in range(1, 41):
            self.append(j, "\n2026-11-09 merchandise sale %d\n    assets:cash  $10.00\n"
                        "    income:merchandise\n" % i)
        self.card(j, INTERNET, "--date", "2026-11-10", "--name", " ".join(LONG_WORDS))
        self.card(j, HOUSE, "--date", "2026-11-20", "--name", "Armory")
        # A card entered late: dated with the journal's latest date, the
        # show's own date second, as the program records a forgotten card.
        self.append(j, "\n2026-11-20=2026-11-15 Late show\n"
                    "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0,"
                    " dud:0, gimmick:1, title:1, worldmatch:0, change:0, arenasize:4,"
                    " advertising:1, attendance:1183\n"
                    "    income:gate  $-2957.50\n    income:merchandise  $-709.80\n"
                    "    expenses:arena  $5000.00\n    expenses:advertising  $100.00\n"
                    "    assets:cash  $-1432.70\n")
        self.card(j, TV, "--date", "2026-12-01", "--name", "December TV")
        return j

    def partner(self):
        """Twelve cards as a partner receives them: six losing, two reversals
        (one in the month after its card's), and a card entered late across a
        month's end (its show on 11-30, entered on 12-20)."""
        j = os.path.join(self.folder, "partner.journal")
        self.card(j, HOUSE_FIRST, "--date", "2026-11-20", "--name", "Opening Brawl")
        run([self.binary, "--journal", j, "--title", "Rindel Wrestling"])
        self.card(j, TV, "--date", "2026-11-22", "--name", "Monday Mayhem", "--title",
                  PARTNER_TITLE)
        self.card(j, HOUSE, "--date", "2026-11-25", "--name", "Armory Night", "--note",
                  PARTNER_NOTE)
        self.card(j, PPV, "--date", "2026-11-28", "--name", "Thanksgiving Thunder")
        # Taken back in the next month: the reversal carries its card's show
        # date, so hledger's --date2 counts the two in November, as the page.
        self.card(j, HOUSE, "--date", "2026-11-29", "--name", "Black Friday")
        run([self.binary, "--journal", j, "--undo", "--date", "2026-12-01"])
        self.card(j, HOUSE, "--date", "2026-12-02", "--name", "Gym Brawl")
        self.card(j, INTERNET, "--date", "2026-12-05", "--name", "Net Night")
        self.card(j, TV, "--date", "2026-12-08", "--name", "Holiday Mayhem")
        self.card(j, HOUSE, "--date", "2026-12-12", "--name", "Taken back")
        run([self.binary, "--journal", j, "--undo", "--date", "2026-12-12"])
        # A loss of $154 on a scale of some $40,000: a bar of its own all the same.
        self.append(j, "\n2026-12-15 Quiet Tuesday\n"
                    "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0,"
                    " dud:0, gimmick:1, title:1, worldmatch:0, change:0, arenasize:4,"
                    " advertising:1, attendance:1938\n"
                    "    income:gate  $-4846.00\n    expenses:arena  $5000.00\n"
                    "    assets:cash  $-154.00\n")
        self.card(j, PPV, "--date", "2026-12-20", "--name", "Winter Wars")
        self.card(j, HOUSE, "--date", "2026-11-30", "--name", "Tuesday Tussle")
        return j

    def losing(self):
        j = os.path.join(self.folder, "losing.journal")
        self.card(j, HOUSE_FIRST, "--date", "2026-10-01", "--name", "Loss one")
        for day in range(2, 7):
            self.card(j, HOUSE, "--date", "2026-10-%02d" % day, "--name", "Loss %d" % day)
        return j

    def one_card(self):
        j = os.path.join(self.folder, "one.journal")
        self.card(j, HOUSE_FIRST, "--date", "2026-12-01", "--name", "Only card")
        return j

    def no_card(self):
        j = os.path.join(self.folder, "none.journal")
        self.append(j, "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
                    "    assets:cash  $5000.00 = $5000.00\n")
        return j

    def long_season(self, cards=100_000, per_day=40):
        """The house show card after card, `per_day` a day, as bench/make_season writes it."""
        import datetime
        j = os.path.join(self.folder, "long.journal")
        day = datetime.date(2026, 1, 1)
        cents = 500_000_000
        parts = ["2026-01-01 opening balance\n    equity:opening balances  $-5000000.00\n"
                 "    assets:cash  $5000000.00 = $5000000.00\n\n"]
        for i in range(cards):
            if i > 0 and i % per_day == 0:
                day += datetime.timedelta(days=1)
            cents -= 143_270
            parts.append(
                "%s house show\n    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1,"
                " bad:0, dud:0, gimmick:1, title:1, worldmatch:0, change:0, arenasize:4,"
                " advertising:1, attendance:1183\n    income:gate  $-2957.50\n"
                "    income:merchandise  $-709.80\n    expenses:arena  $5000.00\n"
                "    expenses:advertising  $100.00\n    assets:cash  $-1432.70 = $%s\n\n"
                % (day.isoformat(), cents_text(cents)))
        with open(j, "w", encoding="utf-8") as f:
            f.write("".join(parts))
        return j


def cents_text(cents):
    sign = "-" if cents < 0 else ""
    return "%s%d.%02d" % (sign, abs(cents) // 100, abs(cents) % 100)


def money(cents):
    """$1,234.56 as the report writes money."""
    sign = "-" if cents < 0 else ""
    return "%s$%s.%02d" % (sign, "{:,}".format(abs(cents) // 100), abs(cents) % 100)


def read_cents(text):
    text = text.replace("$", "").replace(",", "").strip()
    negative = text.startswith("-")
    whole, _, fraction = text.lstrip("-").partition(".")
    cents = int(whole) * 100 + int((fraction + "00")[:2])
    return -cents if negative else cents


def journal_cards(path):
    """The journal read on its own terms: each transaction's date, secondary
    date, description, tags, cash change and the money after it; cards not
    reversed marked live (a reversal takes back the last card not yet
    reversed)."""
    entries = []
    total = 0
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if re.match(r"\d{4}-\d\d-\d\d", line):
                dates, _, name = line.partition(" ")
                date, _, date2 = dates.partition("=")
                current = {"date": date, "date2": date2, "name": name, "tags": {}, "change": 0}
                entries.append(current)
            elif current is not None and line.strip().startswith(";"):
                for tag in line.strip()[1:].split(","):
                    key, _, value = tag.strip().partition(":")
                    current["tags"][key] = value
            elif current is not None and re.match(r"\s+assets:cash\s", line):
                current["change"] += read_cents(re.match(r"\s+assets:cash\s+(\S+)", line)[1])
    for entry in entries:
        total += entry["change"]
        entry["total"] = total
        entry["card"] = "type" in entry["tags"] and "reverses" not in entry["tags"]
        entry["live"] = entry["card"]
    unreversed = []
    for entry in entries:
        if entry["card"]:
            unreversed.append(entry)
        elif "reverses" in entry["tags"] and unreversed:
            unreversed.pop()["live"] = False
    return entries


class Page(html.parser.HTMLParser):
    """A strict reading of the page: every element closed in order, and
    what the checks need (the headline, the charts' marks and ticks)."""

    VOID = {"meta", "br", "hr", "img", "input", "link", "area", "base", "col", "embed",
            "source", "track", "wbr"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.problems = []
        self.tags = []
        self.headline = {}
        self.svgs = {}
        self.svg = None
        self.term = None
        self.text_target = None
        self.style = ""
        self.in_style = False
        self.csp = None
        self.attributes = []

    def handle_starttag(self, tag, attrs):
        self.start(tag, attrs)
        if tag not in self.VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.start(tag, attrs)

    def start(self, tag, attrs):
        a = dict(attrs)
        self.tags.append(tag)
        self.attributes.extend(attrs)
        if tag == "meta" and a.get("http-equiv") == "Content-Security-Policy":
            self.csp = a.get("content")
        if tag == "style":
            self.in_style = True
        if tag == "svg":
            self.svg = {"circles": [], "rects": [], "ticks": [], "labels": [], "line": None,
                        "dates": [], "titles": [], "width": float(a["viewBox"].split()[2])
                        if "viewBox" in a else 0}
        if self.svg is not None:
            if tag == "title" and "id" in a:
                self.svgs[a["id"][:-len("-title")]] = self.svg
            elif tag == "title" and self.svg["titles"] and self.svg["titles"][-1][0] is None:
                self.text_target = self.svg["titles"][-1]
            if tag == "circle":
                self.svg["circles"].append((float(a["cx"]), float(a["cy"])))
                self.svg["titles"].append([None])
            if tag == "rect" and a.get("class") in ("gain", "loss"):
                self.svg["rects"].append((a["class"], float(a["x"]), float(a["y"]),
                                          float(a["width"]), float(a["height"])))
                self.svg["titles"].append([None])
            if tag == "text" and a.get("class") == "date":
                self.svg["dates"].append([float(a["x"]), None, a.get("text-anchor")])
                self.text_target = self.svg["dates"][-1]
            if tag == "line" and a.get("class") in ("grid", "zero") and "y1" in a:
                self.svg["ticks"].append([float(a["y1"]), None])
            if tag == "text" and self.svg["ticks"] and self.svg["ticks"][-1][1] is None:
                self.text_target = self.svg["ticks"][-1]
                self.svg["ticks"][-1].append(float(a["x"]))
        if tag == "dt":
            self.term = ""
            self.text_target = "dt"
        if tag == "dd":
            self.text_target = "dd"
            self.headline[self.term] = ""

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.problems.append("</%s> closes <%s>" % (tag, self.stack[-1] if self.stack else ""))
        else:
            self.stack.pop()
        if tag == "style":
            self.in_style = False
        if tag == "svg":
            self.svg = None
        if tag in ("dt", "dd", "text", "title"):
            self.text_target = None

    def handle_data(self, data):
        if self.in_style:
            self.style += data
        if self.text_target == "dt":
            self.term += data
        elif self.text_target == "dd":
            self.headline[self.term] += data
        elif isinstance(self.text_target, list) and len(self.text_target) == 1:
            self.text_target[0] = (self.text_target[0] or "") + data
        elif isinstance(self.text_target, list):
            self.text_target[1] = (self.text_target[1] or "") + data

    def close(self):
        super().close()
        if self.stack:
            self.problems.append("left open: %s" % self.stack)


def parse(text):
    page = Page()
    page.feed(text)
    page.close()
    return page


def tick_dollars(label):
    """A tick's amount: "$60,000", "-$1.5M", "$200K"."""
    unit = {"K": 1e3, "M": 1e6}.get(label[-1], 1)
    return read_cents(label.rstrip("KM")) / 100 * unit


def scale_of(svg):
    """The money at y, from two of the chart's ticks."""
    ticks = [(y, tick_dollars(label)) for y, label, *_ in svg["ticks"] if label]
    (y0, v0), (y1, v1) = ticks[0], ticks[-1]
    per_pixel = (v1 - v0) / (y1 - y0)
    return lambda y: v0 + (y - y0) * per_pixel, abs(per_pixel)


def check_marks(name, svg, expected, what):
    """One mark per expected amount, left to right, each where its amount puts
    it (within the tenth of a pixel the coordinates are written to)."""
    value_at, per_pixel = scale_of(svg)
    tolerance = per_pixel * 0.16 + 0.01
    marks = svg["circles"] if what == "circles" else [
        (x, y if kind == "gain" else y + height) for kind, x, y, w, height in svg["rects"]]
    if not check(len(marks) == len(expected), "%s: %d %s for %d amounts" %
                 (name, len(marks), what, len(expected))):
        return
    check(all(a[0] < b[0] for a, b in zip(marks, marks[1:])), name + ": marks left to right")
    for (x, y), amount in zip(marks, expected):
        if what == "rects" and abs(amount / 100) / per_pixel < LEAST_BAR:
            continue  # drawn at the least height, whatever its amount
        if not check(abs(value_at(y) - amount / 100) <= tolerance,
                     "%s: %s at y %.1f reads %.2f, not %.2f" % (name, what, y, value_at(y),
                                                                amount / 100)):
            break
    if what == "rects":
        for (kind, x, y, w, h), amount in zip(svg["rects"], expected):
            zero = y + h if kind == "gain" else y
            check((kind == "loss") == (amount < 0), name + ": a loss is hatched, a gain solid")
            check(abs(value_at(zero)) <= tolerance, name + ": a bar stands on the zero line")
            check(h >= LEAST_BAR, "%s: a bar of %.2f is %.2f high, under %.1f" %
                  (name, amount / 100, h, LEAST_BAR))


def check_date_labels(name, svg, shows):
    """Each date label stands under its own card's mark: the mark nearest to
    it is the card whose show's date it names, within that card's slot."""
    xs = [x for x, y in svg["circles"]] or [x + w / 2 for _, x, _, w, _ in svg["rects"]]
    step = xs[1] - xs[0] if len(xs) > 1 else svg["width"]
    check(svg["dates"] and svg["dates"][0][1] == shows[0],
          "%s: the first card's date is labelled: %s" % (name, svg["dates"][:1]))
    for x, label, anchor in svg["dates"]:
        nearest = min(range(len(xs)), key=lambda i: abs(xs[i] - x))
        check(anchor == "middle" and abs(xs[nearest] - x) <= step / 2 + 0.06 and
              label == shows[nearest],
              "%s: the label %s centred at x %.1f (%s) stands under card %d of %s at %.1f "
              "(slot %.1f)" % (name, label, x, anchor, nearest + 1, shows[nearest], xs[nearest],
                               step))


def check_months(name, journal, text):
    """The totals by month held against hledger's, by the show's date
    (--date2): each month's change and the money at its end."""
    def by_month(*flags):
        out = run(["hledger", "-f", journal, "balance", "^assets:cash$", "-M", "--date2",
                   "-O", "csv"] + list(flags)).stdout.decode().splitlines()
        months = [m.strip('"') for m in out[0].split(",")[1:]]
        amounts = [read_cents(a.strip('"')) for a in out[1].split(",")[1:]]
        return dict(zip(months, amounts))
    changes, money_at_end = by_month(), by_month("-H")
    rows = re.findall(r'<tr><td class="d">(\d{4}-\d\d)</td>.*?<td class="n change">([^<]*)</td>'
                      r'<td class="n money">([^<]*)</td></tr>', text)
    told = {m: (read_cents(c), read_cents(t)) for m, c, t in rows}
    expected = {m: (changes.get(m, 0), money_at_end[m]) for m in money_at_end if
                changes.get(m, 0) != 0 or m in told}
    check(told == expected, "%s: the months by the show's date %s, hledger --date2 %s" %
          (name, told, expected))


def chromium(args, folder):
    profile = tempfile.mkdtemp(dir=folder)
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    result = subprocess.run(command + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=180)
    shutil.rmtree(profile, ignore_errors=True)
    return result.stderr.decode(errors="replace")


class DevTools:
    """Headless Chromium driven through its DevTools protocol on a pipe
    (--remote-debugging-pipe: commands in on descriptor 3, answers out on 4),
    which measures the page as it is laid out, under its policy."""

    def __init__(self, folder):
        self.profile = tempfile.mkdtemp(dir=folder)
        to_browser, self.commands = os.pipe()
        self.answers, from_browser = os.pipe()

        def descriptors():
            high_in, high_out = os.dup(to_browser), os.dup(from_browser)
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
                   "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, pass_fds=(3, 4),
                                        preexec_fn=descriptors)
        os.close(to_browser)
        os.close(from_browser)
        self.next_id = 0
        self.buffer = b""
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Page.enable", session=True)

    def message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its DevTools pipe")
            self.buffer += chunk
        text, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(text)

    def call(self, method, session=False, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = self.session
        os.write(self.commands, json.dumps(request).encode() + b"\0")
        while True:
            answer = self.message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer["result"]

    def open(self, url, width, media=""):
        """The page laid out `width` CSS pixels wide, as a desktop browser
        would (a phone's emulation widens the layout viewport to fit the page,
        hiding a sideways scroll)."""
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=900,
                  deviceScaleFactor=1, mobile=False)
        self.call("Emulation.setEmulatedMedia", session=True, media=media)
        self.call("Page.navigate", session=True, url=url)
        while self.message().get("method") != "Page.loadEventFired":
            pass

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"])
        return result["result"]["value"]

    def close(self):
        os.close(self.commands)
        self.process.wait(timeout=60)
        os.close(self.answers)
        shutil.rmtree(self.profile, ignore_errors=True)


# What the layout checks read of the page: its width and the viewport's;
# every shown chart's text as drawn (its font size times its drawing's
# scale) and its bars' heights; where the tables' cells stand.
MEASURE = """JSON.stringify((() => {
  const texts = [], bars = [];
  for (const svg of document.querySelectorAll('main svg')) {
    const box = svg.getBoundingClientRect();
    if (box.width === 0) continue;
    const scale = box.width / svg.viewBox.baseVal.width;
    for (const t of svg.querySelectorAll('text')) {
      texts.push([parseFloat(getComputedStyle(t).fontSize) * scale, t.textContent]);
    }
    for (const r of svg.querySelectorAll('rect.gain, rect.loss')) {
      bars.push([r.getBoundingClientRect().height, r.textContent]);
    }
  }
  const cells = {};
  for (const table of ['entries', 'months']) {
    cells[table] = [...document.querySelectorAll('table.' + table + ' th')].map(th => {
      const b = th.getBoundingClientRect();
      return [th.textContent, b.left, b.right, b.width > 0 && b.height > 0];
    });
  }
  return {width: window.innerWidth, scroll: document.documentElement.scrollWidth,
          texts: texts, bars: bars, cells: cells};
})())"""


def layout_checks(name, report, folder):
    """The page read on a phone, a tablet and a desktop (360 to 1280 CSS
    pixels) and as laid out for print: no sideways scroll; chart text at
    least 11 pixels and bars at least 3 as drawn; the entries' Date, Name,
    Change and Total in view, and every column of the months."""
    tools = DevTools(folder)
    try:
        url = "file://" + os.path.abspath(report)
        # 672: the narrowest that shows the wide drawings; 767 the widest
        # that folds the tables.
        for width, media in ((360, ""), (390, ""), (672, ""), (767, ""), (768, ""), (1280, ""),
                             (725, "print")):
            tools.open(url, width, media)
            got = json.loads(tools.evaluate(MEASURE))
            where = "%s at %d px%s" % (name, width, " (print)" if media else "")
            check(got["width"] == width and got["scroll"] == width,
                  "%s: the page is %d px wide in a viewport of %d" % (where, got["scroll"],
                                                                     got["width"]))
            small = [t for t in got["texts"] if t[0] < 11 - 1e-6]
            check(got["texts"] and not small, "%s: chart text under 11 px: %s" % (where, small[:3]))
            low = [b for b in got["bars"] if b[0] < 3 - 1e-6]
            check(not low, "%s: bars under 3 px: %s" % (where, low[:3]))
            for table, wanted in (("entries", ("Date", "Name", "Change", "Total")),
                                  ("months", None)):
                for text, left, right, shown in got["cells"][table]:
                    if wanted is None or text in wanted:
                        check(shown and left >= 0 and right <= width + 0.5,
                              "%s: the %s column %r in view (%.1f to %.1f)" % (
                                  where, table, text, left, right))
    finally:
        tools.close()


def png_share_not_white(path):
    """The share of the screenshot's pixels that are not near white."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8
            channels = {2: 3, 6: 4, 0: 1, 4: 2}[color]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    dark = 0
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upleft = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else upleft)) & 255
        for i in range(0, stride, channels):
            if min(line[i:i + min(channels, 3)]) < 200:
                dark += 1
        previous = line
    return dark / (width * height)


def a4_copy(text):
    """The page with @page { size: A4 } added to its style sheet, and the
    policy's hash of it brought up to date."""
    start = text.index("<style>") + len("<style>")
    end = text.index("</style>")
    style = text[start:end] + "@page { size: A4 }\n"
    digest = base64.b64encode(hashlib.sha256(style.encode()).digest()).decode()
    text = text[:start] + style + text[end:]
    return re.sub(r"'sha256-[^']*'", "'sha256-%s'" % digest, text, count=1)


def pdf_pages(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], stdout=subprocess.PIPE,
                          check=True).stdout.decode()
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, check=True).stdout.decode()
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
    return text.split("\f")[:-1] if text.endswith("\f") else text.split("\f"), \
        (round(float(size.group(1))), round(float(size.group(2))))


HEADER = re.compile(r"Date\s+Name\s+Type\s+Attendance\s+House gate\s+Broadcast\s+Change\s+Total")


def without_margins(name, pages, title, season):
    """The pages' bodies, each page's margins checked: the report's title
    and its season at the top, "page N of M" at the bottom, and nothing of
    the browser's own (the time of printing, the file's address)."""
    bodies = []
    for number, page in enumerate(pages, 1):
        lines = [line for line in page.splitlines() if line.strip()]
        bare = re.sub(r"\s", "", lines[0]) if lines else ""
        check(re.sub(r"\s", "", title) in bare and re.sub(r"\s", "", season) in bare,
              "%s: page %d's top margin names %r and %r: %r" % (name, number, title, season,
                                                                 lines[:1]))
        check(lines and lines[-1].strip() == "page %d of %d" % (number, len(pages)),
              "%s: page %d's bottom margin: %r" % (name, number, lines[-1:]))
        check(not re.search(r"file:|\d+/\d+/\d+,? \d+:\d\d", page),
              "%s: page %d carries no header or footer of the browser's" % (name, number))
        bodies.append("\n".join(lines[1:-1]) + "\n")
    return bodies


def check_printed_labels(name, pdf, page, shows):
    """The date labels as printed (pdftotext -bbox): under the first page's
    wide charts, each centred within its own card's slot, none touching the
    next. The drawing's left edge is its caption's, its scale that of a
    tick's label, whose end stands at the tick's x."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    words = [(float(a), float(b), float(c), float(d), html.unescape(w)) for a, b, c, d, w in
             re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                        r'yMax="([\d.]+)">([^<]*)</word>', out)]
    svg = page.svgs["money"]
    labels = [label for _, label, _ in svg["dates"]]
    xs = [x for x, _ in svg["circles"]]
    step = xs[1] - xs[0] if len(xs) > 1 else svg["width"]
    caption = next((w for w in words if w[4] == "Money"), None)
    tick = next(((y, label, x) for y, label, x in svg["ticks"] if label != "$0"), None)
    if not check(caption and tick, name + ": the printed chart's caption and ticks"):
        return
    tick_word = next((w for w in words if w[4] == tick[1] and w[1] > caption[1]), None)
    if not check(tick_word, "%s: the printed tick %s" % (name, tick[1])):
        return
    left = caption[0]
    scale = (tick_word[2] - left) / tick[2]
    rows = {}
    for w in words:
        if w[1] > caption[1]:
            rows.setdefault(round(w[1]), []).append(w)
    printed = [sorted(row) for row in rows.values() if [w[4] for w in sorted(row)] == labels]
    check(len(printed) == 2, "%s: both charts' labels printed as drawn (%d rows)" %
          (name, len(printed)))
    for row in printed:
        for word, after in zip(row, row[1:] + [None]):
            centre = ((word[0] + word[2]) / 2 - left) / scale
            nearest = min(range(len(xs)), key=lambda i: abs(xs[i] - centre))
            check(abs(xs[nearest] - centre) <= step / 2 + 3 and word[4] == shows[nearest],
                  "%s: the printed %s is centred at %.1f, under card %d of %s at %.1f (slot %.1f)"
                  % (name, word[4], centre, nearest + 1, shows[nearest], xs[nearest], step))
            check(after is None or word[2] < after[0],
                  "%s: the printed %s and %s do not touch" % (name, word[4], after and after[4]))


def check_printed(name, pages, size, expected_size, rows, charts, words_together):
    check(size == expected_size, "%s: page size %s, not %s" % (name, size, expected_size))
    first = pages[0]
    check("Season report" in first and "Entries" not in first,
          name + ": the first page holds the headline and charts, not the table")
    if charts:
        for title in ("Money after each", "Change of each", "Change by card type", "Change by"):
            check(title in first, "%s: the first page holds the chart %r" % (name, title))
    if rows:
        check(len(pages) >= 2 and re.match(r"\s*(Entries|The change of each)", pages[1]),
              name + ": the table (or a long season's list of changes) starts the second page")
        table_pages = [p for p in pages[1:] if re.search(r"^\s*\d{4}-\d\d-\d\d\s", p, re.M)]
        for number, page in enumerate(table_pages, 2):
            if re.search(r"^\s*\d{4}-\d\d \s", page, re.M) and not re.search(
                    r"^\s*\d{4}-\d\d-\d\d\s", page.split("Totals by month")[0], re.M):
                continue  # only the monthly totals
            check(HEADER.search(page), "%s: page %d repeats the table's header" % (name, number))
        # A row cut across pages would leave its date on one page and the
        # rest of its lines on the next.
        for page in pages[1:]:
            present = [w for w in words_together if w in page]
            check(not present or len(present) == len(words_together),
                  "%s: a wrapped row is cut across pages (%d of %d words on one page)" %
                  (name, len(present), len(words_together)))


def season_checks(binary, folder, journal, expect_rows=True, long=False, browser=True):
    name = os.path.basename(journal)
    report = journal.replace(".journal", ".html")
    with open(journal, "rb") as f:
        journal_bytes = f.read()
    run([binary, "--journal", journal, "--report=" + report])
    with open(report, encoding="utf-8") as f:
        text = f.read()
    # The report's title: the one the journal records last, else the
    # journal's name; a report never writes the journal, --title or not.
    title = PARTNER_TITLE if "partner" in name else "Season report: " + name
    check(("<h1><bdi>%s</bdi></h1>" % html.escape(title, quote=True).replace("&#x27;", "&#39;") in text)
          if "partner" in name else "<h1>Season report</h1>" in text,
          "%s: the page is headed %r" % (name, title))
    other = run([binary, "--journal", journal, "--report=-", "--title=For the bank"]).stdout
    with open(journal, "rb") as f:
        check(b"<h1><bdi>For the bank</bdi></h1>" in other and f.read() == journal_bytes,
              name + ": --report --title heads that report alone and writes no journal")
    if shutil.which("ledger"):
        check(run(["ledger", "-f", journal, "balance"], check_status=False).returncode == 0,
              name + ": ledger reads the journal, its title lines as comments")
    if "partner" in name:
        check(re.search(r'>#\d+ <bdi>Armory Night</bdi></td>.*?</tr>\n<tr class="cardnote"><td class="d"></td>'
                        r'<td colspan="7">Note: <bdi>%s</bdi></td></tr>' % re.escape(html.escape(
                            PARTNER_NOTE, quote=False)), text),
              name + ": the card's note stands under its row")
        check(run(["hledger", "-f", journal, "check", "-s"], check_status=False).returncode == 0,
              name + ": hledger's strict check passes, the title lines read as comments")
    again = run([binary, "--journal", journal, "--report=-"]).stdout.decode()
    check(again == text, name + ": the same journal gives the same bytes, to a file or to -")
    check(len(text.encode()) < 2_000_000, name + ": under 2 MB")

    page = parse(text)
    check(not page.problems, "%s: well-formed: %s" % (name, page.problems[:3]))
    check("script" not in page.tags and "img" not in page.tags and "link" not in page.tags,
          name + ": no script, image or linked file")
    check(not [v for k, v in page.attributes if k in ("src", "href") or k.startswith("on")],
          name + ": no attribute that fetches or runs anything")
    check(not re.search(r"url\((?!#)", text) and "@import" not in text,
          name + ": the style sheet fetches nothing")
    digest = base64.b64encode(hashlib.sha256(page.style.encode()).digest()).decode()
    check(page.csp is not None and "default-src 'none'" in page.csp and
          "'sha256-%s'" % digest in page.csp and "unsafe" not in page.csp,
          name + ": the policy allows nothing but the page's own style sheet")

    entries = journal_cards(journal)
    live = [e for e in entries if e["live"]]
    history = run([binary, "--journal", journal, "--history"]).stdout.decode()
    headline = page.headline
    if not long:
        cash = run(["hledger", "-f", journal, "balance", "^assets:cash$", "-N",
                    "--layout=bare"], check_status=True).stdout.decode().split()[0]
        check(headline.get("Closing balance") == money(read_cents(cash)),
              "%s: closing balance %s, hledger %s" % (name, headline.get("Closing balance"), cash))
    else:
        check(headline.get("Closing balance") == money(entries[-1]["total"]),
              name + ": closing balance")
    if live:
        # Every card counted, the reversed ones said; every other entry
        # apart: by the journal's own reading, and as --history counts them.
        recorded = sum(1 for e in entries if e["card"])
        reversed_cards = recorded - len(live)
        cards = "{:,}".format(recorded) + (" (%d reversed)" % reversed_cards
                                            if reversed_cards else "")
        season = re.search(r"Season: (\d+) cards?( \(\d+ reversed\))?"
                           r"(?: and (\d+) other entr)?.*change (\S+)", history)
        check(headline.get("Cards") == cards, "%s: cards %r, %s in the journal" % (
            name, headline.get("Cards"), cards))
        check(season.group(1) + (season.group(2) or "") == cards.replace(",", ""),
              name + ": cards, as --history")
        others = len(entries) - recorded
        check(headline.get("Other entries") == "{:,}".format(others), name + ": other entries")
        check(int(season.group(3) or 0) == others, name + ": other entries, as --history")
        check(headline.get("Change") == season.group(4), name + ": the change, as --history")
        first_card = next(e for e in entries if e["card"])
        opening = first_card["total"] - first_card["change"]
        check(headline.get("Opening balance") == money(opening), name + ": opening balance")
        check(read_cents(headline["Closing balance"]) - opening == read_cents(headline["Change"]),
              name + ": closing less opening is the change")
        for word in ("Best", "Worst"):
            told = re.search(word + r" card: (\S+) .*, (\S+)$", history, re.M)
            shown = headline.get(word + " card", "")
            check(told and shown.startswith(told.group(1)) and shown.endswith(", " + told.group(2)),
                  "%s: %s card %r, --history %s" % (name, word, shown, told and told.group(0)))
        attendances = [float(e["tags"]["attendance"]) for e in live]
        average = sum(attendances) / len(attendances)
        check(headline.get("Average attendance") == "{:,}".format(int(average + 0.5)),
              "%s: average attendance %s, %.2f" % (name, headline.get("Average attendance"),
                                                   average))

        # The charts: a mark per card, or per week when there are too many.
        if not long:
            check_marks(name + " money", page.svgs["money"], [e["total"] for e in live],
                        "circles")
            check_marks(name + " change", page.svgs["change"], [e["change"] for e in live],
                        "rects")
            # The totals: a bar per card type present, in the order of the
            # card type question's PPV, TV, house, internet; a bar per month
            # the cards stand for (a late card's own date).
            by_type, by_month = {}, {}
            for e in live:
                kind = e["tags"]["type"]
                by_type[kind] = by_type.get(kind, 0) + e["change"]
                month = (e["date2"] or e["date"])[:7]
                by_month[month] = by_month.get(month, 0) + e["change"]
            order = ["ppv", "tv", "house", "internet"]
            check_marks(name + " by type", page.svgs["types"],
                        [by_type[k] for k in order if k in by_type], "rects")
            check_marks(name + " by month", page.svgs["months"],
                        [by_month[k] for k in sorted(by_month)], "rects")
            shows = [e["date2"] or e["date"] for e in live]
            for chart in ("money", "change", "money-narrow", "change-narrow"):
                if not check(chart in page.svgs, "%s: the chart %s is drawn" % (name, chart)):
                    continue
                svg = page.svgs[chart]
                if chart.endswith("narrow"):
                    check_marks(name + " " + chart, svg, [e["total" if chart.startswith("money")
                                                            else "change"] for e in live],
                                "circles" if chart.startswith("money") else "rects")
                check_date_labels(name + " " + chart, svg, shows)
                # The hover text of each mark names its card's show.
                titles = [t[0] for t in svg["titles"]]
                check(len(titles) == len(shows) and all(
                    date in (title or "").split() for title, date in zip(titles, shows)),
                      "%s %s: each mark's text names its show's date: %s" % (name, chart, [
                          (t, d) for t, d in zip(titles, shows) if d not in (t or "")][:2]))
            # Each card's change written on the page.
            for e in live:
                signed = ("+" if e["change"] > 0 else "") + money(e["change"])
                check(re.search(r'<li><span class="d">%s</span> <span class="what">[^<]*</span> '
                                r'<span class="n">%s</span></li>' % (
                                    e["date2"] or e["date"], re.escape(signed)), text),
                      "%s: the change of %s, %s, is written out" % (name, e["name"], signed))
            check_months(name, journal, text)
        else:
            import datetime
            weeks = {}
            for e in live:
                d = datetime.date.fromisoformat(e["date"])
                monday = d - datetime.timedelta(days=d.weekday())
                week = weeks.setdefault(monday, [0, 0])
                week[0] += e["change"]
                week[1] = e["total"]
            ordered = [weeks[k] for k in sorted(weeks)]
            check_marks(name + " money", page.svgs["money"], [w[1] for w in ordered], "circles")
            check_marks(name + " change", page.svgs["change"], [w[0] for w in ordered], "rects")
            check("each mark is a week (%d weeks)" % len(ordered) in text,
                  name + ": the chart says it draws weeks")
            check("The most recent 500 cards of 100,000" in text,
                  name + ": the table says it shows the most recent cards")
            check(text.count("<tr><td class=\"d\">") == 500 + len(
                {e["date"][:7] for e in entries}), name + ": 500 rows and the monthly totals")
    else:
        check("No cards recorded yet." in text, name + ": says no card is recorded")

    if not browser:
        return
    # The browser: a screenshot, and the page printed on Letter and A4.
    shot = os.path.join(folder, name + ".png")
    letter = os.path.join(folder, name + ".letter.pdf")
    a4_html = os.path.join(folder, name + ".a4.html")
    a4 = os.path.join(folder, name + ".a4.pdf")
    with open(a4_html, "w", encoding="utf-8") as f:
        f.write(a4_copy(text))
    url = "file://" + os.path.abspath(report)
    logs = [chromium(["--hide-scrollbars", "--window-size=1000,1300", "--screenshot=" + shot,
                      url], folder),
            chromium(["--no-pdf-header-footer", "--print-to-pdf=" + letter, url], folder),
            chromium(["--no-pdf-header-footer", "--print-to-pdf=" + a4,
                      "file://" + os.path.abspath(a4_html)], folder)]
    for log in logs:
        check(not re.search(r"CONSOLE|Refused to", log),
              "%s: chromium logs no console message: %s" % (
                  name, [l for l in log.splitlines() if "CONSOLE" in l or "Refused" in l][:2]))
    if live:
        layout_checks(name, report, folder)
    check(os.path.exists(shot) and png_share_not_white(shot) > 0.01,
          name + ": the screenshot is not blank")
    words = LONG_WORDS if "every" in name else []
    for pdf, expected in ((letter, (612, 792)), (a4, (595, 842))):
        if not check(os.path.exists(pdf), name + ": printed " + pdf):
            continue
        pages, size = pdf_pages(pdf)
        pages = without_margins("%s (%s)" % (name, os.path.basename(pdf)), pages,
                                title, "Season " + headline.get("Season", ""))
        if live and not long:
            check_printed_labels("%s (%s)" % (name, os.path.basename(pdf)), pdf, page,
                                 [e["date2"] or e["date"] for e in live])
        check_printed("%s (%s)" % (name, os.path.basename(pdf)), pages, size, expected,
                      expect_rows, bool(live), words)
        for key in ("Closing balance", "Opening balance", "Change", "Cards", "Average attendance"):
            if key in headline:
                check(headline[key] in pages[0], "%s: the printed headline holds %s %s" %
                      (name, key, headline[key]))
        if "every" in name:
            # As printed, in reading order; a wrapped cell may break a name
            # at its spaces.
            plain = subprocess.run(["pdftotext", pdf, "-"], stdout=subprocess.PIPE,
                                   check=True).stdout.decode()
            bare = re.sub(r"\s", "", plain)
            for hostile in (SCRIPT, IMG, JAPANESE):
                check(re.sub(r"\s", "", hostile) in bare,
                      "%s: %r is printed as text" % (name, hostile))
            check("(reversed)" in bare and "(reversal,enteredon2026-11-08)" in bare and
                  "(enteredlate,on2026-11-20)" in bare,
                  name + ": reversed, reversal and late entries are marked")


def safe_write_checks(binary, folder):
    """Where a report may and may not be written, each a real run: refused
    with status 1 and the file there untouched, or written whole with the
    old file's permissions; never a file of the program's own left behind."""
    seasons = Seasons(binary, os.path.join(folder, "safe"))
    os.mkdir(seasons.folder)
    journal = seasons.one_card()
    with open(journal, "rb") as f:
        journal_bytes = f.read()
    here = seasons.folder
    link = os.path.join(here, "hard.html")
    os.link(journal, link)
    os.symlink("target.html", os.path.join(here, "symbolic.html"))
    os.mkdir(os.path.join(here, "folder.html"))
    os.mkfifo(os.path.join(here, "fifo.html"))
    refused = [
        (journal, "is the journal itself"),
        (link, "itself"),
        (os.path.join(here, "symbolic.html"), "symbolic link"),
        (os.path.join(here, "folder.html"), "folder"),
        (os.path.join(here, "fifo.html"), "not a regular file"),
        (journal + ".zr-rollback", "keeps for its own files"),
        (os.path.join(here, "missing", "r.html"), "No such file or directory"),
    ]
    for target, reason in refused:
        result = run([binary, "--journal", journal, "--report=" + target], check_status=False)
        message = result.stderr.decode()
        check(result.returncode == 1 and reason in message and "no report was written" in message,
              "report to %s refused (%s): status %d, %r" % (os.path.basename(target), reason,
                                                            result.returncode, message))
    with open(journal, "rb") as f:
        check(f.read() == journal_bytes, "the journal is untouched by refused reports")
    check(not os.path.exists(os.path.join(here, "target.html")), "no file made through a link")

    # A report written over an older one keeps its permissions.
    target = os.path.join(here, "report.html")
    with open(target, "w") as f:
        f.write("old")
    os.chmod(target, 0o640)
    result = run([binary, "--journal", journal, "--report=" + target])
    check(result.stderr == b"", "a written report says nothing")
    with open(target, encoding="utf-8") as f:
        check(f.read().startswith("<!DOCTYPE html>"), "the report replaced the old file")
    check(os.stat(target).st_mode & 0o777 == 0o640, "the report keeps the old file's permissions")

    # The journal as the standard output: refused before anything is written.
    with open(journal, "ab") as out:
        result = subprocess.run([binary, "--journal", journal, "--report=-"], stdout=out,
                                stderr=subprocess.PIPE)
    with open(journal, "rb") as f:
        check(result.returncode == 1 and f.read() == journal_bytes,
              "--report=- >> JOURNAL is refused, the journal untouched: %r" % result.stderr)

    # A folder the run cannot write in: nothing is written, nothing left.
    if os.geteuid() != 0:
        locked = os.path.join(here, "locked")
        os.mkdir(locked, 0o500)
        result = run([binary, "--journal", journal, "--report=" + os.path.join(locked, "r.html")],
                     check_status=False)
        check(result.returncode == 1 and os.listdir(locked) == [],
              "a report in a folder that cannot be written: status 1, nothing left")
    left = [n for n in os.listdir(here) if ".zr-" in n]
    check(not left, "no file of the program's own left behind: %s" % left)

    # A rollback record left by a stopped run is said, and left for the next
    # card, --undo or --repair run to act on; no report is written meanwhile,
    # so that no torn card is shown.
    record = journal + ".zr-rollback"
    with open(record, "wb") as f:
        f.write(b"torn")
    fresh = os.path.join(here, "while-pending.html")
    result = run([binary, "--journal", journal, "--report=" + fresh], check_status=False)
    with open(journal, "rb") as f, open(record, "rb") as r:
        check(result.returncode == 1 and b"repair pending" in result.stderr and
              b"--check" in result.stderr and not os.path.exists(fresh) and
              f.read() == journal_bytes and r.read() == b"torn",
              "a pending repair is said, never made, and no report written: %r" % result.stderr)
    os.remove(record)

    result = run([binary, "--journal", os.path.join(here, "none.journal"), "--report=-"],
                 check_status=False)
    check(result.returncode == 1 and b"does not exist" in result.stderr and result.stdout == b"",
          "a missing journal: status 1, no report")


def hand_written_names(binary, folder):
    """Names, a note and a title written by hand that the program itself
    would refuse: ones that turn the text after them round (U+202E), and
    ones of 5,000 characters without a break. The page isolates each, so
    every figure prints as it reads, and wraps the long ones, so no figure
    column is lost."""
    j = os.path.join(folder, "hand.journal")
    run([binary, "--journal", j, "--date", "2026-12-01"], HOUSE_FIRST)
    with open(j, "a", encoding="utf-8") as f:
        f.write("\n2026-12-02 Best \u202eCard\n    ; type:house\n    ; note: \u202eN" + "N" * 5000 +
                "\n    income:gate  $-21428.00\n"
                "    assets:cash  $21428.00\n\n2026-12-03 " + "W" * 5000 + "\n"
                "    assets:cash  $-1234.56\n    expenses:ring\n"
                "; report title: Rindel \u202ePro " + "T" * 5000 + "\n")
    report = os.path.join(folder, "hand.html")
    run([binary, "--journal", j, "--report=" + report])
    with open(report, encoding="utf-8") as f:
        text = f.read()
    check("<bdi>Best \u202eCard</bdi>, $21,428.00" in text,
          "hand-written names: the best card's name is isolated from its figure")
    check("<h1><bdi>Rindel \u202ePro T" in text and "Note: <bdi>\u202eNNN" in text,
          "hand-written names: the title and the note are isolated")
    pdf = os.path.join(folder, "hand.pdf")
    chromium(["--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + report], folder)
    if not check(os.path.exists(pdf), "hand-written names: printed"):
        return
    pages, _ = pdf_pages(pdf)
    printed = "".join(pages)
    for figure in ("$21,428.00", "-$1,234.56", "$24,995.30", "$23,760.74"):
        check(figure in printed, "hand-written names: %s is printed as it reads" % figure)
    check(HEADER.search(printed), "hand-written names: every column of the table is printed")


def same_bytes(a, b):
    folder = tempfile.mkdtemp()
    try:
        seasons = Seasons(a, folder)
        for journal in (seasons.every_kind(), seasons.partner(), seasons.losing(),
                        seasons.no_card()):
            os.chdir(folder)
            name = os.path.basename(journal)
            outputs = []
            for binary in (a, b):
                wrapper = ["wine"] if binary.endswith(".exe") else []
                target = name + "." + os.path.basename(binary) + ".html"
                # No pipe: a service the emulator starts would hold it open.
                status = subprocess.run(wrapper + [binary, "--journal", name, "--report=" + target],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, timeout=300).returncode
                check(status == 0, "%s: the report of %s, status %d" % (name, binary, status))
                with open(target, "rb") as f:
                    outputs.append(f.read())
            check(outputs[0] == outputs[1], "%s: the same bytes from %s and %s" % (name, a, b))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("%d failures" % len(failures) if failures else "the same bytes from both programs")
    return 1 if failures else 0


def pictures(binary, folder):
    """The README's pictures of the partner's season: the page at 1000 and at
    390 pixels, each screenshot from its top."""
    work = tempfile.mkdtemp()
    try:
        journal = Seasons(binary, work).partner()
        run([binary, "--journal", journal, "--title=Rindel Pro Wrestling"])  # the last counts
        report = os.path.join(work, "partner.html")
        run([binary, "--journal", journal, "--report=" + report])
        for picture, size in (("report-sample.png", "1000,1300"), ("report-phone.png", "390,1150")):
            chromium(["--hide-scrollbars", "--window-size=" + size, "--screenshot=" +
                      os.path.join(folder, picture), "file://" + report], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--pictures":
        return pictures(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]))
    if len(sys.argv) == 4 and sys.argv[1] == "--same-bytes":
        return same_bytes(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]))
    # --no-browser: the page, its figures and its writing alone; the same
    # journal gives the same bytes, so one build's run in the browser tells
    # for all.
    browser = sys.argv[1] != "--no-browser"
    binary = os.path.abspath(sys.argv[-1])
    for tool in ("chromium", "pdftotext", "pdfinfo", "hledger") if browser else ("hledger",):
        if shutil.which(tool) is None:
            print("SKIP: needs", tool)
            return SKIP
    folder = tempfile.mkdtemp()
    try:
        safe_write_checks(binary, folder)
        if browser:
            hand_written_names(binary, folder)
        seasons = Seasons(binary, folder)
        journals = [(seasons.every_kind(), True, False), (seasons.partner(), True, False),
                    (seasons.losing(), True, False),
                    (seasons.one_card(), True, False), (seasons.no_card(), True, False),
                    (seasons.long_season(), True, True)]
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            for done in [pool.submit(season_checks, binary, folder, j, rows, long, browser)
                         for j, rows, long in journals]:
                done.result()
    finally:
        if os.environ.get("ZR_KEEP") is None:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print("kept", folder)
    print("%d failures" % len(failures) if failures else "all report checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
