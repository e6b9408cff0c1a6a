#!/usr/bin/env python3
"""The plan of a card, held against the cards themselves.

For one plan of each card type, every option of its CSV (read back with
Python's csv module) is booked for real: the card of that arena, advertising
level and broadcast choice is recorded with --journal, and what the journal
records (its postings, its change, its attendance and rating tags) must be
the plan's figures to the cent. The text plan is checked at every width from
40 to 200 columns, its bests and the tie rule on a card with a tie, the
money now and after against a season, the answers' rules, the README's
worked example, and the page: parsed strictly, printed by headless Chromium
on Letter and A4, its printed text holding the CSV's figures.

  plan_test.py BINARY              everything (exit 77: a tool is missing)
  plan_test.py --no-browser BINARY everything but the browser
"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report_browser_test as report  # noqa: E402  (its page reading and browser)

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))

# The plan's answers of each type (its questions but the booker's choices),
# and how a card of it answers the broadcast questions of an option.
PLANS = {
    "ppv": ["1", "6", "3", "2", "0", "0", "0", "0", "0", "1", "3", "Y", "0", "2"],
    "tv": ["2", "6", "2", "1", "1", "0", "0", "0", "1", "0", "0", "Y", "1"],
    "house": ["3", "5", "1", "1", "1", "1", "1", "0", "0", "1", "1", "N", "0"],
    "internet": ["4", "5", "1", "1", "1", "0", "0", "1", "0", "2", "1", "N", "0"],
}
CELEBRITIES = {"0": ["N", "N"], "1": ["Y", "N"], "2": ["Y", "Y"]}
RATING_TAG = {"ppv": "PPV1", "tv": "TVRating", "internet": "NetRating"}
REVENUE_ACCOUNT = {"ppv": "income:pay-per-view", "tv": "income:television",
                   "internet": "income:internet"}
OPENING = ("2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
           "    assets:cash  $5000.00 = $5000.00\n")

# The report test's own checking: each failure said and counted.
check = report.check
failures = report.failures


def run(binary, args, answers, env=None):
    return subprocess.run([binary] + args, input=answers.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env, timeout=120)


def cents(text):
    """Cents of a plain amount ("-43.80") or a journal's ("$-43.80")."""
    text = text.replace("$", "").replace(",", "")
    negative = text.startswith("-")
    whole, _, fraction = text.lstrip("-").partition(".")
    value = int(whole) * 100 + int((fraction + "00")[:2])
    return -value if negative else value


def last_card(journal):
    """The postings (account to cents) and tags of the journal's last entry."""
    with open(journal, encoding="utf-8") as f:
        entry = f.read().strip().split("\n\n")[-1]
    postings, tags, after = {}, {}, None
    for line in entry.splitlines()[1:]:
        line = line.strip()
        if line.startswith(";"):
            for tag in line[1:].split(","):
                key, _, value = tag.strip().partition(":")
                tags[key] = value
            continue
        account, amount = re.match(r"(\S+)\s+(\S+)", line).groups()
        postings[account] = cents(amount)
        if "=" in line:
            after = cents(line.split("=")[1].strip())
    return postings, tags, after


def plan_rows(binary, kind, extra=(), env=None):
    result = run(binary, ["--plan", "--csv"] + list(extra), "\n".join(PLANS[kind]) + "\n", env)
    check(result.returncode == 0, "%s: --plan --csv status %d: %s" % (
        kind, result.returncode, result.stderr.decode()))
    text = result.stdout.decode()
    check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""),
          kind + ": every CSV row ends with CR LF")
    return list(csv.DictReader(io.StringIO(text, newline="")))


def recorded_checks(binary, folder):
    """Every option of one plan of each type, booked for real."""
    for kind, answers in PLANS.items():
        rows = plan_rows(binary, kind)
        expected = {"ppv": 162, "tv": 216, "house": 54, "internet": 54}[kind]
        check(len(rows) == expected, "%s: %d options, not %d" % (kind, len(rows), expected))
        journal = os.path.join(folder, kind + ".journal")
        with open(journal, "w", encoding="utf-8") as f:
            f.write(OPENING)
        balance = 500000
        card_answers = answers[:13]
        for row in rows:
            broadcast = []
            if kind == "ppv":
                broadcast = [answers[13]] + CELEBRITIES[row["broadcast"]]
            elif kind == "tv":
                broadcast = [row["broadcast"]]
            typed = card_answers + [row["arena"], row["advertising"]] + broadcast
            result = run(binary, ["--journal", journal, "--date", "2026-12-02"],
                         "\n".join(typed) + "\n")
            what = "%s, arena %s, advertising %s, broadcast %s" % (
                kind, row["arena"], row["advertising"], row["broadcast"] or "-")
            if not check(result.returncode == 0, what + ": recorded, status %d: %s" % (
                    result.returncode, result.stderr.decode())):
                continue
            postings, tags, after = last_card(journal)
            revenue = -postings.get(REVENUE_ACCOUNT.get(kind, ""), 0)
            tickets = -postings["income:gate"]
            merchandise = -postings["income:merchandise"]
            house = tickets + merchandise - postings["expenses:arena"] - \
                postings["expenses:advertising"]
            pairs = [
                ("change", postings["assets:cash"], cents(row["change"])),
                ("ticket money", tickets, cents(row["ticket_money"])),
                ("merchandise", merchandise, cents(row["merchandise"])),
                ("house gate", house, cents(row["house_gate"])),
                ("arena", postings["expenses:arena"], cents(row["capacity"])),
                ("broadcast revenue", revenue, cents(row["broadcast_revenue"])),
                ("attendance", tags["attendance"], row["attendance"]),
                ("rating", tags.get(RATING_TAG.get(kind, ""), ""), row["rating"]),
                ("assertion", after, balance + cents(row["change"])),
            ]
            for name, journal_value, plan_value in pairs:
                check(journal_value == plan_value, "%s: %s recorded %s, planned %s" % (
                    what, name, journal_value, plan_value))
            balance = after
        # The bests, from the CSV's own figures: the largest change of each
        # cell, arena and of all, a tie to the cheaper, then the smaller arena.
        best_checks(kind, rows)


def best_checks(kind, rows):
    def key(row):
        return (-cents(row["change"]), cents(row["cost"]), int(row["arena"]),
                int(row["advertising"]), int(row["broadcast"] or 0))
    for column, group in (("cell_best", ("arena", "advertising")), ("row_best", ("arena",)),
                          ("table_best", ())):
        groups = {}
        for row in rows:
            groups.setdefault(tuple(row[g] for g in group), []).append(row)
        for name, members in groups.items():
            best = min(members, key=key)
            marked = [r for r in members if r[column] == "yes"]
            check(marked == [best], "%s: the %s of %s is %s" % (
                kind, column, name, [(r["arena"], r["advertising"], r["broadcast"])
                                     for r in marked]))


def columns(text):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def text_checks(binary, folder):
    """The text plan at every width, its bests, a tie, a season's money."""
    answers = "\n".join(PLANS["tv"]) + "\n"
    rows = plan_rows(binary, "tv")
    best = next(r for r in rows if r["table_best"] == "yes")
    for width in range(40, 201):
        env = dict(os.environ, COLUMNS=str(width))
        result = run(binary, ["--plan"], answers, env)
        text = result.stdout.decode()
        plan = text[text.index("The change of"):]
        long = [l for l in plan.splitlines() if columns(l) > width]
        check(result.returncode == 0 and not long,
              "tv at %d columns: status %d, lines too long %s" % (width, result.returncode, long))
        table = any(l.startswith("Arena") and "newspaper" in l for l in plan.splitlines())
        check(table == (width >= 80),
              "tv at %d columns: the table from 80 columns, the list below" % width)
        if table:
            # Each advertising level's amounts alike, as the history's money
            # columns: all in full (two decimals) or all in one unit, never
            # some of each ("-$2,266.302": the channel follows the cents).
            lines = plan.splitlines()
            start = next(i for i, l in enumerate(lines) if l.startswith("Arena"))
            cells = [re.findall(r"-?\$[\d,]+\.(\d[KMBT]|\d\d)", l[14:])
                     for l in lines[start + 1:start + 10]]
            whole = all(len(row) == 6 for row in cells)
            forms = [{re.sub(r"\d", "", row[level]) for row in cells}
                     for level in range(6)] if whole else []
            check(whole and all(len(f) == 1 for f in forms),
                  "tv at %d columns: a column mixes amounts in full and shortened: %s" % (
                      width, forms))
        change = re.search(r"^Change +(\S+)$", plan, re.M)
        check(change and cents(change.group(1)) == cents(best["change"]),
              "tv at %d columns: the best plan's change %s, the CSV's %s" % (
                  width, change and change.group(1), best["change"]))
        if width == 40 or width == 200:
            check(run(binary, ["--plan"], answers, env).stdout.decode() == text,
                  "the same bytes for the same answers at %d columns" % width)

    # A tie: 79 titles changed (the heavyweight match among them) make a head
    # worth $5.50, so at the small local arena radio and all advertising come
    # to the same $48,950.00; radio costs less and is the arena's best.
    tie = "3\n80\n0\n0\n0\n0\n0\n0\n0\n0\n79\nY\n79\n"
    env = dict(os.environ, COLUMNS="120")
    text = run(binary, ["--plan"], tie, env).stdout.decode()
    line = next(l for l in text.splitlines() if l.startswith("local arena"))
    check(re.search(r"\$48,950\.00\* .* \$48,950\.00$", line) is not None,
          "the tie: radio marked the local arena's best, all advertising not: %r" % line)
    check("Ties go to the choice that costs least, then to the smaller arena." in text,
          "the tie rule is said under the table")
    tie_rows = list(csv.DictReader(io.StringIO(
        run(binary, ["--plan", "--csv"], tie).stdout.decode(), newline="")))
    radio, everything = [r for r in tie_rows if r["arena"] == "4" and r["advertising"] in "35"]
    check(radio["change"] == everything["change"] == "48950.00" and
          radio["row_best"] == "yes" and everything["row_best"] == "no",
          "the tie in the CSV: %s %s" % (radio, everything))

    # Against a season: the money now, and after the best card, which is
    # then booked and must leave the journal there.
    journal = os.path.join(folder, "season.journal")
    with open(journal, "w", encoding="utf-8") as f:
        f.write(OPENING)
    before = open(journal, "rb").read()
    result = run(binary, ["--journal", journal, "--plan"], answers, env)
    text = result.stdout.decode()
    now = re.search(r"^Money now +(\S+)$", text, re.M)
    after = re.search(r"^Money after +(\S+)$", text, re.M)
    check(result.returncode == 0 and now and cents(now.group(1)) == 500000 and after and
          cents(after.group(1)) == 500000 + cents(best["change"]),
          "the money now and after: %r %r" % (now and now.group(0), after and after.group(0)))
    check(open(journal, "rb").read() == before, "a plan records nothing")
    card = PLANS["tv"] + [best["arena"], best["advertising"], best["broadcast"]]
    run(binary, ["--journal", journal, "--date", "2026-12-02"], "\n".join(card) + "\n")
    check(after and last_card(journal)[2] == cents(after.group(1)),
          "the best card booked leaves the money the plan said")

    # The answers' rules, piped: a wrong answer names itself, status 1.
    for typed, said in (("3\n5\n1\nx\n", '"x" is not a number'),
                        ("3\n5\n9\n0\n0\n0\n0\n0\n0\n0\n0\nN\n0\n", "more five- to one-star"),
                        ("7\n", '"7" is not one of its answers'),
                        ("1\n5\n0\n0\n0\n0\n0\n0\n0\n0\n0\nN\n0\n4\n", '"4" is not one of')):
        result = run(binary, ["--journal", journal, "--plan"], typed)
        check(result.returncode == 1 and said in result.stderr.decode() and
              "no plan was made" in result.stderr.decode() and
              "The best plan" not in result.stdout.decode(),
              "piped %r: status %d, %r" % (typed, result.returncode, result.stderr.decode()))


def readme_checks(binary):
    """The README's worked example: its command's output, line for line."""
    with open(os.path.join(HERE, "..", "README.md"), encoding="utf-8") as f:
        readme = f.read()
    section = readme[readme.index("## Planning a card"):]
    section = section[:section.index("\n## ", 5)]
    command, shown = re.search(r"```\n\$ (.*?)\n(.*?)```", section, re.S).groups()
    answers, _, args = re.match(r"echo (.*?) \| (?:COLUMNS=(\d+) )?zalvo-rindel (.*)",
                                command).group(1, 2, 3)
    width = re.match(r"echo .*? \| COLUMNS=(\d+) ", command).group(1)
    env = dict(os.environ, COLUMNS=width)
    output = run(binary, args.split(), answers.replace(" ", "\n") + "\n", env).stdout.decode()
    plan = output[output.index("The change of"):]
    check(plan == shown[shown.index("The change of"):],
          "the README's example is what the program writes:\n" + plan)


def page_checks(binary, folder, browser):
    """The page of one plan: safe, and its printed text holding the CSV's figures."""
    rows = plan_rows(binary, "ppv")
    page_file = os.path.join(folder, "plan.html")
    journal = os.path.join(folder, "page <b>.journal")
    with open(journal, "w", encoding="utf-8") as f:
        f.write(OPENING)
    result = run(binary, ["--journal", journal, "--plan", "--report=" + page_file],
                 "\n".join(PLANS["ppv"]) + "\n")
    check(result.returncode == 0 and ("The plan is written to " + page_file) in
          result.stdout.decode(), "the page is written: %r" % result.stderr.decode())
    with open(page_file, encoding="utf-8") as f:
        text = f.read()
    page = report.parse(text)
    check(not page.problems, "the page is well-formed: %s" % page.problems[:3])
    check("script" not in page.tags and "img" not in page.tags and "link" not in page.tags,
          "the page has no script, image or linked file")
    check(not [v for k, v in page.attributes if k in ("src", "href") or k.startswith("on")],
          "the page fetches and runs nothing")
    import base64
    import hashlib
    digest = base64.b64encode(hashlib.sha256(page.style.encode()).digest()).decode()
    check(page.csp is not None and "default-src 'none'" in page.csp and
          "'sha256-%s'" % digest in page.csp, "the policy allows the page's own style alone")
    check("page &lt;b&gt;.journal" in text and "<b>" not in text, "the season's name escaped")
    check(page.headline.get("Kind of PPV") == "2" and page.headline.get("Matches") == "6",
          "the answers are listed: %s" % page.headline)
    stdout = run(binary, ["--plan", "--report=-"], "\n".join(PLANS["ppv"]) + "\n")
    check(stdout.stdout.decode().startswith("<!DOCTYPE html>") and
          "What type of card" in stdout.stderr.decode(),
          "--report=-: the page on the standard output, the questions on the standard error")

    # Never written over the journal, through a link, or into a folder;
    # nothing asked then is recorded either.
    with open(journal, "rb") as f:
        season = f.read()
    os.symlink("elsewhere.html", os.path.join(folder, "link.html"))
    for target, said in ((journal, "journal"), (os.path.join(folder, "link.html"), "link"),
                         (folder, "folder"), (journal + ".zr-rollback", "own files")):
        result = run(binary, ["--journal", journal, "--plan", "--report=" + target],
                     "\n".join(PLANS["ppv"]) + "\n")
        check(result.returncode == 1 and said in result.stderr.decode() and
              "no plan was made" in result.stderr.decode(),
              "a page to %s refused: %d %r" % (target, result.returncode, result.stderr))
    with open(journal, "rb") as f:
        check(f.read() == season, "refused pages leave the journal as it was")
    check(not os.path.exists(os.path.join(folder, "elsewhere.html")), "no page through a link")

    def shown(row):
        amount = cents(row["change"])
        sign = "+" if amount > 0 else "-" if amount < 0 else ""
        return "%s$%s.%02d" % (sign, "{:,}".format(abs(amount) // 100), abs(amount) % 100)
    cells = [r for r in rows if r["cell_best"] == "yes"]
    for row in cells:
        check(shown(row) in text, "the page shows the cell %s/%s %s" % (
            row["arena"], row["advertising"], shown(row)))
    best = next(r for r in rows if r["table_best"] == "yes")
    check(re.search(re.escape(shown(best)) + r' <span class="choice">.</span> '
                    r'<span class="mark">#</span>', text) is not None, "the best is marked #")
    losses = re.findall(r'<td class="loss[^"]*">(.)', text)
    gains = re.findall(r'<td class="gain[^"]*">(.)', text)
    check(set(losses) <= {"-"} and set(gains) <= {"+"} and len(losses) + len(gains) == 54,
          "gains signed + and shaded, losses signed - and hatched")
    if not browser:
        return
    a4_html = os.path.join(folder, "plan.a4.html")
    with open(a4_html, "w", encoding="utf-8") as f:
        f.write(report.a4_copy(text))
    shot, letter, a4 = (os.path.join(folder, n) for n in ("plan.png", "letter.pdf", "a4.pdf"))
    logs = [report.chromium(["--hide-scrollbars", "--window-size=1000,1300",
                             "--screenshot=" + shot, "file://" + page_file], folder),
            report.chromium(["--no-pdf-header-footer", "--print-to-pdf=" + letter,
                             "file://" + page_file], folder),
            report.chromium(["--no-pdf-header-footer", "--print-to-pdf=" + a4,
                             "file://" + a4_html], folder)]
    for log in logs:
        check(not re.search(r"CONSOLE|Refused to", log), "chromium logs no console message")
    check(os.path.exists(shot) and report.png_share_not_white(shot) > 0.01,
          "the screenshot is not blank")
    for pdf, size in ((letter, (612, 792)), (a4, (595, 842))):
        if not check(os.path.exists(pdf), "printed " + pdf):
            continue
        pages, printed = report.pdf_pages(pdf)
        check(printed == size, "%s: page size %s, not %s" % (pdf, printed, size))
        printed_text = "\n".join(pages)
        for row in cells:
            check(shown(row) in printed_text, "%s: the printed page holds %s" % (pdf, shown(row)))
        check("Kind of PPV" in printed_text and "The best plan" in printed_text,
              pdf + ": the answers and the best plan are printed")


def main():
    browser = sys.argv[1] != "--no-browser"
    binary = os.path.abspath(sys.argv[-1])
    missing = browser and any(shutil.which(t) is None for t in ("chromium", "pdftotext",
                                                                  "pdfinfo"))
    if missing:
        print("the page is not printed: needs chromium and poppler")
        browser = False
    folder = tempfile.mkdtemp()
    parts = sys.argv[1:-1]
    try:
        for name, part in (("recorded", lambda: recorded_checks(binary, folder)),
                           ("text", lambda: text_checks(binary, folder)),
                           ("readme", lambda: readme_checks(binary)),
                           ("page", lambda: page_checks(binary, folder, browser))):
            if not [p for p in parts if not p.startswith("--")] or name in parts:
                part()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("%d failures" % len(failures) if failures else "all plan checks passed")
    return 1 if failures else SKIP if missing else 0


if __name__ == "__main__":
    sys.exit(main())
