#!/usr/bin/env python3
"""The page in headless Chromium, driven through its DevTools protocol,
served from the built folder on localhost: a card typed and recorded, its
console the Linux program's at a terminal byte for byte, and so a plain card
of each type and one with a word for a number; the page reloaded
and its history showing the card; a plan from the season's total, and the
plan as a page of its own, the Linux program's byte for byte; the report
opened; the season's title recorded and in the report, an empty one refused; two tabs
at once (the second told the season is in use) and taking turns (no card
lost); a card amended, its amendment confirmed or not and refused, the
Linux program's console and journal byte for byte; a save made to fail (said
on the page, the season as IndexedDB holds it); a tab closed in the middle of
a card's save, and the next run's repair; a tab closed at two points of a
card's saves, then the check and the repair run from their buttons, each the
Linux program's stopped at the same point, console and journal;
the journal downloaded and uploaded byte-identical, a bad upload refused, a
good one replacing the season only when confirmed; the console at 360 and
390 px; no console error, no content-policy violation and no request to
another origin; and the page opened offline once visited.

  python3 tests/web_browser_test.py build/web/site build/debug/zalvo-rindel
"""
import fcntl
import os
import pty
import select
import struct
import termios
import sys
import subprocess
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, Server  # noqa: E402

HOUSE_FIRST = "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1".split()
HOUSE = HOUSE_FIRST[1:]
TV = "2 6 2 1 1 0 0 0 1 0 0 Y 1 5 4 3".split()
PPV = "1 6 3 2 0 0 0 0 0 1 3 Y 0 6 5 2 Y N".split()
INTERNET = "4 5 1 1 1 0 0 1 0 2 1 N 0 3 2".split()
PLAN_HOUSE = HOUSE[:-2]  # the house card without its arena and advertising

# Plain cards typed in the page, each to be shown as the Linux program shows
# it at a terminal: (what, the answers typed).
AT_A_TERMINAL = [
    ("a house card", HOUSE_FIRST),
    ("a television card", ["5000"] + TV),
    ("a pay-per-view card", ["5000"] + PPV),
    ("an internet card", ["5000"] + INTERNET),
    ("a word for a number, the card then stopped", ["5000", "3", "five"]),
]

READY = "!document.getElementById('card').disabled"
STATE = "document.getElementById('state').textContent"
CONSOLE = "document.getElementById('console').textContent"
WAITING = "document.getElementById('answer-form').classList.contains('waiting')"

# The season's files as IndexedDB holds them: name -> bytes as a list.
STORED = """new Promise((resolve, reject) => {
  const open = indexedDB.open('zalvo-rindel', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('files');
  open.onsuccess = () => {
    const files = {};
    const t = open.result.transaction('files', 'readonly');
    const c = t.objectStore('files').openCursor();
    c.onsuccess = () => { if (c.result) { files[c.result.key] = Array.from(new Uint8Array(c.result.value)); c.result.continue(); } };
    t.oncomplete = () => { open.result.close(); resolve(files); };
  };
  open.onerror = () => reject(open.error);
})"""

# Every save that `held` (a test of the names it puts and deletes) picks is
# held forever, as a tab closed in the middle of it leaves it; the saves
# before it go through.
HOLD_A_SAVE = """(() => {
  const real = IDBDatabase.prototype.transaction;
  window.zrHeld = false;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const t = real.call(this, names, mode);
    if (mode !== 'readwrite') return t;
    const puts = [], deletes = [];
    const store = t.objectStore('files');
    const held = () => %s;
    return {
      objectStore: () => ({put: (v, k) => { puts.push(k); return store.put(v, k); },
                           delete: (k) => { deletes.push(k); return store.delete(k); }}),
      set oncomplete(f) { if (held()) { t.abort(); window.zrHeld = true; } else t.oncomplete = f; },
      set onerror(f) { if (!held()) t.onerror = f; },
      set onabort(f) { if (!held()) t.onabort = f; },
    };
  };
})()"""
HOLD_THE_JOURNALS_SAVE = HOLD_A_SAVE % "puts.includes('season.journal')"

# Amendments typed in the page, each against the Linux program at a terminal
# from the same season: (what, the card's number, the answers, status).
AMENDMENTS = [
    ("an amendment confirmed", "3", ["15", "0", "Y"], 0),
    ("an amendment not confirmed", "3", ["15", "2", "N"], 1),
    ("an amendment of a card that is not there", "9", [], 1),
    ("an amendment of no number", "three", [], 2),
]

# A tab closed at a point of a card's saves, and the Linux program stopped
# at the same point: (what, the save held in the page, the fsync of the
# Linux run it is killed at: the rollback record's is the first, its
# folder's the second, the journal's the third; whether the card stands
# once repaired: cut back when its journal was not saved, kept when it was).
TORN = [
    ("the card's journal not saved", "puts.includes('season.journal')", 2, False),
    ("the rollback record's removal not saved",
     "deletes.some((name) => name.endsWith('.zr-rollback'))", 3, True),
]

FAIL_EVERY_SAVE = """IDBObjectStore.prototype.put = function () {
  throw new DOMException('the disk is full', 'QuotaExceededError');
}"""


class Test:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, condition, what, detail=""):
        if condition:
            self.passed += 1
            print("ok   " + what)
        else:
            self.failed += 1
            print("FAIL " + what + (("\n  " + str(detail)[:3000]) if detail else ""))


def loaded(page):
    page.wait(READY + " && " + STATE + ".startsWith('Ready')", 30)


def click(page, button):
    page.eval("document.getElementById(%r).click()" % button)


def answer(page, answers):
    """Types each answer when the run waits for one."""
    for line in answers:
        page.wait(WAITING, 20)
        page.eval("document.getElementById('answer').value = %r;"
                  "document.getElementById('answer-form').requestSubmit()" % line)


def finished(page, timeout=30):
    page.wait(READY, timeout)
    return page.eval(STATE), page.eval(CONSOLE)


def card(page, date, name, answers, confirm="Y"):
    page.eval("document.getElementById('card-date').value = %r;"
              "document.getElementById('card-name').value = %r" % (date, name))
    click(page, "card")
    answer(page, list(answers) + [confirm])
    return finished(page)


def run(page, button):
    click(page, button)
    return finished(page)


def at_terminal(program, args, answers, folder):
    """What the Linux program shows at an 80-column terminal, each answer
    typed once it waits (its output quiet), with the terminal's echo."""
    return at_terminal_run(program, args, answers, folder)[0]


def at_terminal_run(program, args, answers, folder):
    """at_terminal's text, and the status the program ended with."""
    leader, follower = pty.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    run = subprocess.Popen([program] + args, cwd=folder, stdin=follower, stdout=follower,
                           stderr=follower, close_fds=True,
                           env=dict(os.environ, LC_ALL="C.UTF-8", TERM="xterm"))
    os.close(follower)
    shown = b""

    def drain(quiet):
        nonlocal shown
        while True:
            ready, _, _ = select.select([leader], [], [], quiet)
            if not ready:
                return True
            try:
                chunk = os.read(leader, 65536)
            except OSError:  # the program has ended and closed the terminal
                return False
            if not chunk:
                return False
            shown += chunk

    def reading():
        """Whether the program waits in a read of its standard input, as
        /proc says (None where it cannot be read)."""
        try:
            with open("/proc/%d/syscall" % run.pid) as f:
                fields = f.read().split()
        except OSError:
            return None
        return len(fields) > 1 and fields[1] == "0x0"

    for line in answers:
        # Typed once the program waits for it, as a person types: what it
        # wrote before it read is all on the terminal then.
        deadline = time.monotonic() + 20
        while reading() is False and run.poll() is None and time.monotonic() < deadline:
            drain(0.02)
        drain(0.3 if reading() is None else 0.02)
        os.write(leader, line.encode() + b"\n")
    drain(0.5)
    status = run.wait(timeout=30)
    os.close(leader)
    return shown.replace(b"\r\n", b"\n").decode(), status


def stored(page):
    return {name: bytes(value) for name, value in page.eval(STORED).items()}


def lay_out(folder, files):
    """The season's folder on Linux as the page's IndexedDB holds it."""
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def season_journal(folder):
    with open(os.path.join(folder, "season.journal"), "rb") as f:
        return f.read()


def rollback_left(folder_or_files):
    names = folder_or_files if isinstance(folder_or_files, dict) else os.listdir(folder_or_files)
    return any(name.endswith(".zr-rollback") for name in names)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    site = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2])
    test = Test()
    server = Server(site)
    browser = Browser()
    downloads = tempfile.mkdtemp(prefix="zr-downloads-")
    pages = []
    try:
        url = server.origin + "/index.html"
        a = browser.open(url)
        pages.append(a)
        loaded(a)

        # A card typed and recorded, the page reloaded, the history.
        # One answer the card does not offer, asked again, on the way.
        typed = HOUSE_FIRST[:1] + ["7"] + HOUSE_FIRST[1:]
        state, text = card(a, "2026-11-02", "Opening night", typed)
        test.check("This card is recorded in season.journal; the total is now $3,567.30" in text
                   and state == "Done (status 0).", "a card typed is recorded", text[-600:])
        with tempfile.TemporaryDirectory() as folder:
            linux = at_terminal(program, ["--journal", "season.journal", "--date=2026-11-02",
                                          "--name=Opening night"], typed + ["Y"], folder)
        console = text.split("\n", 1)[1]  # after the line that names the run
        test.check(console == linux, "the page's console is the Linux program's at a terminal",
                   "--- Linux\n%r\n--- page\n%r" % (linux, console))
        for what, typed in AT_A_TERMINAL:
            click(a, "plain")
            answer(a, typed)
            _, text = finished(a)
            with tempfile.TemporaryDirectory() as folder:
                linux = at_terminal(program, [], typed, folder)
            console = text.split("\n", 1)[1]
            test.check(console == linux, "%s: the page's console is the Linux program's at a "
                       "terminal" % what, "--- Linux\n%r\n--- page\n%r" % (linux, console))
        a.reload()
        loaded(a)
        state, text = run(a, "history")
        test.check("Opening night" in text and "3,567.30" in text and state == "Done (status 0).",
                   "after a reload the history shows the card", text)

        # A plan from the season's total.
        click(a, "plan")
        answer(a, "3 5 1 1 1 1 1 0 0 1 1 N 0".split())
        state, text = finished(a)
        test.check(state == "Done (status 0)." and "--plan" in text.split("\n", 1)[0]
                   and "$3,567.30" in text, "a plan starts from the season's total", text[-800:])

        # The plan as a page of its own, the one the Linux program writes
        # from the same season and answers.
        season = stored(a)["season.journal"]
        click(a, "plan-report")
        answer(a, PLAN_HOUSE)
        state, text = finished(a)
        plan = a.eval("fetch('plan.html').then(r => r.text())")
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "season.journal"), "wb") as f:
                f.write(season)
            subprocess.run([program, "--journal", "season.journal", "--plan", "--report",
                            "plan.html"], cwd=folder, input=" ".join(PLAN_HOUSE) + "\n",
                           text=True, capture_output=True, check=True)
            with open(os.path.join(folder, "plan.html"), encoding="utf-8") as f:
                linux = f.read()
        test.check(state == "Done (status 0)." and plan == linux,
                   "the plan opens as a page of its own, the Linux program's",
                   (state, text[-300:], plan[:200]))

        # The report, as its own page served from the run's file.
        state, _ = run(a, "report")
        report = a.eval("fetch('report.html').then(r => r.text())")
        test.check(state == "Done (status 0)." and report.startswith("<!DOCTYPE html")
                   and "Opening night" in report, "the report opens as its own page",
                   (state, report[:200]))

        # The season's title, recorded and then the report's; an empty one
        # refused, the season as it was.
        a.eval("document.getElementById('title-text').value = 'Zalvo Wrestling'")
        titled, _ = run(a, "title")
        state, _ = run(a, "report")
        report = a.eval("fetch('report.html').then(r => r.text())")
        test.check(titled == state == "Done (status 0)." and "Zalvo Wrestling" in report
                   and "Zalvo Wrestling" not in season.decode(),
                   "the season's title is recorded and heads the report", (titled, state))
        before = stored(a)["season.journal"]
        a.eval("document.getElementById('title-text').value = ''")
        state, text = run(a, "title")
        test.check(state == "Done (status 2)." and "the title is empty" in text
                   and stored(a)["season.journal"] == before,
                   "an empty title is refused and the season kept", (state, text))

        # Two tabs: the second is told while the first is in a card, and
        # then they take turns, no card lost.
        b = browser.open(url)
        pages.append(b)
        loaded(b)
        a.eval("document.getElementById('card-date').value = '2026-11-05';"
               "document.getElementById('card-name').value = 'Tab A'")
        click(a, "card")
        answer(a, TV[:3])
        state, _ = run(b, "check")
        test.check("open in another tab" in state, "a second tab is told the season is in use",
                   state)
        answer(a, TV[3:] + ["Y"])
        state_a, text_a = finished(a)
        b.eval("document.getElementById('card-note').value = 'sold out'")
        state_b, text_b = card(b, "2026-11-06", "Tab B", HOUSE)
        b.eval("document.getElementById('card-note').value = ''")
        test.check("sold out" in bytes(stored(b)["season.journal"]).decode(),
                   "a card's note is kept in its entry")
        state, text = run(a, "history")
        test.check(state_a == state_b == "Done (status 0)." and "Tab A" in text
                   and "Tab B" in text and "Opening night" in text,
                   "two tabs taking turns lose no card", (state_a, state_b, text))
        b.close()
        pages.remove(b)

        # Amendments, each the Linux program's at a terminal from the same
        # season: its console, its status, and the journal it leaves.
        for what, number, typed, status in AMENDMENTS:
            before = stored(a)
            a.eval("document.getElementById('amend-number').value = %r" % number)
            click(a, "amend")
            answer(a, typed)
            state, text = finished(a)
            after = stored(a)
            with tempfile.TemporaryDirectory() as folder:
                lay_out(folder, before)
                linux, linux_status = at_terminal_run(
                    program, ["--journal", "season.journal", "--amend=" + number], typed, folder)
                linux_journal = season_journal(folder)
            console = text.split("\n", 1)[1]
            test.check(console == linux and linux_status == status
                       and state == "Done (status %d)." % status
                       and after["season.journal"] == linux_journal
                       and (after["season.journal"] != before["season.journal"]) == (status == 0),
                       "%s: the page's console and journal are the Linux program's" % what,
                       "--- Linux %r\n%r\n--- page %r\n%r" % (linux_status, linux, state, console))

        # A save made to fail: said on the page, the card not kept.
        before = stored(a)
        a.eval(FAIL_EVERY_SAVE)
        state, text = card(a, "2026-11-07", "Never saved", HOUSE)
        test.check(state == "Done (status 1)." and "the browser did not save the season "
                   "(QuotaExceededError)" in text and "nothing was recorded" in text,
                   "a failed save is said on the page with status 1", (state, text[-800:]))
        test.check(stored(a) == before, "after a failed save IndexedDB holds the season as it was")
        a.reload()
        loaded(a)
        state, text = run(a, "history")
        test.check("Never saved" not in text and "Tab B" in text,
                   "the folder is reloaded from what IndexedDB holds", text)

        # A tab closed while the journal's save is under way: the next run
        # repairs what the rollback record says.
        c = browser.open(url)
        pages.append(c)
        loaded(c)
        before = stored(c)
        c.eval(HOLD_THE_JOURNALS_SAVE)
        c.eval("document.getElementById('card-date').value = '2026-11-08';"
               "document.getElementById('card-name').value = 'Torn'")
        click(c, "card")
        answer(c, HOUSE + ["Y"])
        c.wait("window.zrHeld", 20)
        left = stored(c)
        c.close()
        pages.remove(c)
        test.check(left["season.journal"] == before["season.journal"]
                   and any(name.endswith(".zr-rollback") for name in left),
                   "a tab closed in a save leaves the old journal and its rollback record",
                   sorted(left))
        a.reload()
        loaded(a)
        state, text = card(a, "2026-11-09", "After the repair", HOUSE)
        after = stored(a)
        checked, _ = run(a, "check")
        _, history = run(a, "history")
        test.check(state == checked == "Done (status 0)." and
                   after["season.journal"].startswith(before["season.journal"]) and
                   not any(n.endswith(".zr-rollback") for n in after) and
                   "After the repair" in history and "Torn" not in history,
                   "the next card repairs it: the season as it was, then the new card",
                   (state, checked, text[-600:], sorted(after)))

        # A tab closed at a point of a card's saves; then the check, which
        # only says what the repair will do, and the repair, each from its
        # button and each the Linux program's stopped at the same point.
        for what, held, fsync, kept in TORN:
            c = browser.open(url)
            pages.append(c)
            loaded(c)
            before = stored(c)
            c.eval(HOLD_A_SAVE % held)
            c.eval("document.getElementById('card-date').value = '2026-11-10';"
                   "document.getElementById('card-name').value = 'Torn'")
            click(c, "card")
            answer(c, HOUSE + ["Y"])
            c.wait("window.zrHeld", 20)
            c.close()
            pages.remove(c)
            a.reload()
            loaded(a)
            checked, check_text = run(a, "check")
            repaired, repair_text = run(a, "repair")
            after = stored(a)
            with tempfile.TemporaryDirectory() as folder:
                lay_out(folder, before)
                subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                "inject=fsync:signal=KILL:when=%d" % fsync, program,
                                "--journal", "season.journal", "--date=2026-11-10", "--name=Torn"],
                               cwd=folder, input=" ".join(HOUSE) + "\n", text=True,
                               capture_output=True)
                torn = rollback_left(folder)
                linux_check, check_status = at_terminal_run(
                    program, ["--journal", "season.journal", "--check"], [], folder)
                linux_repair, repair_status = at_terminal_run(
                    program, ["--journal", "season.journal", "--repair"], [], folder)
                linux_journal = season_journal(folder)
                linux_left = rollback_left(folder)
            test.check(torn and check_text.split("\n", 1)[1] == linux_check
                       and checked == "Done (status %d)." % check_status,
                       "%s: the check says what the Linux program's says" % what,
                       "--- Linux %r\n%r\n--- page %r\n%r" % (check_status, linux_check, checked,
                                                                check_text))
            test.check(repair_text.split("\n", 1)[1] == linux_repair
                       and repaired == "Done (status %d)." % repair_status
                       and after["season.journal"] == linux_journal
                       and not rollback_left(after) and not linux_left
                       and (b"Torn" in after["season.journal"]) == kept,
                       "%s: the repair puts it right as the Linux program's does" % what,
                       "--- Linux %r\n%r\n--- page %r\n%r\n%r" % (
                           repair_status, linux_repair, repaired, repair_text, sorted(after)))

        # The journal downloaded and uploaded again, byte for byte.
        browser.send("Browser.setDownloadBehavior",
                     {"behavior": "allow", "downloadPath": downloads, "eventsEnabled": True})
        click(a, "download")
        path = os.path.join(downloads, "season.journal")
        deadline = time.monotonic() + 15
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.1)
        browser.pump(0.3)
        with open(path, "rb") as f:
            downloaded = f.read()
        test.check(downloaded == stored(a)["season.journal"], "the download is the season's journal")

        def upload(file_path):
            document = a.send("DOM.getDocument")["root"]["nodeId"]
            node = a.send("DOM.querySelector", {"nodeId": document, "selector": "#upload"})
            a.send("DOM.setFileInputFiles", {"files": [file_path], "nodeId": node["nodeId"]})

        bad = os.path.join(downloads, "bad.journal")
        with open(bad, "w") as f:
            f.write("2026-01-01 unbalanced\n    assets:cash  $10.00\n    income:x  $5.00\n")
        upload(bad)
        time.sleep(0.3)
        state, text = finished(a)
        test.check("not a season" in state and stored(a)["season.journal"] == downloaded,
                   "a bad upload is refused and the season kept", (state, text))

        other = os.path.join(downloads, "other.journal")
        with open(other, "wb") as f:
            f.write(downloaded + b"\n2026-12-01 sponsor\n    assets:cash  $100.00\n"
                    b"    income:sponsor\n")
        upload(other)
        a.wait("!document.getElementById('confirm').hidden", 20)
        click(a, "confirm-no")
        a.wait(STATE + ".startsWith('The season is kept')")
        test.check(stored(a)["season.journal"] == downloaded,
                   "an upload not confirmed replaces nothing")
        upload(other)
        a.wait("!document.getElementById('confirm').hidden", 20)
        click(a, "confirm-yes")
        a.wait(STATE + ".startsWith('The season is now')")
        os.remove(path)
        click(a, "download")
        deadline = time.monotonic() + 15
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        with open(path, "rb") as f, open(other, "rb") as g:
            test.check(f.read() == g.read(), "a confirmed upload round-trips byte for byte")

        # The console at phone widths: nothing scrolls sideways, the font
        # is 12 px or more, the review list included.
        for width in (360, 390):
            a.size(width, 800)
            time.sleep(0.2)
            a.eval("document.getElementById('card-date').value = '2026-12-02';"
                   "document.getElementById('card-name').value = ''")
            click(a, "card")
            answer(a, HOUSE)
            a.wait(CONSOLE + ".includes('Record this card')")
            fits = a.eval("""(() => {
              const s = document.getElementById('console');
              const font = parseFloat(getComputedStyle(s).fontSize);
              const answer = parseFloat(getComputedStyle(document.getElementById('answer')).fontSize);
              return [document.documentElement.scrollWidth, innerWidth, s.scrollWidth,
                      s.clientWidth, font, answer];
            })()""")
            answer(a, ["N"])
            finished(a)
            state, text = run(a, "history")
            history = a.eval("""(() => { const s = document.getElementById('console');
              return [document.documentElement.scrollWidth, innerWidth, s.scrollWidth,
                      s.clientWidth]; })()""")
            test.check(fits[0] <= fits[1] and fits[2] <= fits[3] and fits[4] >= 12
                       and fits[5] >= 12 and history[0] <= history[1]
                       and history[2] <= history[3],
                       "at %d px the review and the history fit, font 12 px or more" % width,
                       (fits, history))
        a.size(1000, 900)

        # What the page did meanwhile: no error, no violation, nothing
        # asked of another origin.
        problems, elsewhere = [], []
        for session, method, params in browser.events:
            if method == "Runtime.exceptionThrown":
                problems.append(params["exceptionDetails"].get("text"))
            elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                problems.append(params["args"])
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                problems.append(params["entry"]["text"])
            elif method == "Network.requestWillBeSent":
                request = params["request"]["url"]
                if not request.startswith((server.origin + "/", "data:", "blob:", "about:")):
                    elsewhere.append(request)
        test.check(not problems, "no console error or content-policy violation", problems)
        test.check(not elsewhere, "no request to another origin", elsewhere)

        # Offline once visited: the server is gone, the page still opens
        # and runs a card.
        a.eval("navigator.serviceWorker.ready.then(() => true)")
        a.reload()
        loaded(a)
        controlled = a.eval("!!navigator.serviceWorker.controller")
        server.close()
        server = None
        a.reload()
        loaded(a)
        click(a, "plain")
        answer(a, HOUSE_FIRST)
        state, text = finished(a)
        test.check(controlled and "Your current total is $3567.3" in text,
                   "the page opens and runs offline once visited", (controlled, state, text[-300:]))
    except Exception as error:  # a step that could not go on fails the test
        import traceback
        traceback.print_exc()
        test.check(False, "the browser test ran to its end", error)
    finally:
        browser.close()
        if server:
            server.close()
    print("%d passed, %d failed" % (test.passed, test.failed))
    return 1 if test.failed else 0


if __name__ == "__main__":
    sys.exit(main())
