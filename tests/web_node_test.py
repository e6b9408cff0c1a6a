#!/usr/bin/env python3
"""The browser build held to the Linux build: the page's own .js and .wasm,
run under node by tests/web_run.js, must write the same standard output and
error, end with the same status and leave the same files in the season's
folder as the Linux program, byte for byte, on the dialogue (every card type,
a total over a million, answers one per line, input ending early, answers
that are no numbers) and on a season of every run (cards, a card refused,
a card dated today, --undo, --amend, --repair, --check, --history, --csv,
--report, --plan, --note, --title).

  python3 tests/web_node_test.py --program build/debug/zalvo-rindel \\
      --module build/web/zalvo-rindel.js
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

HOUSE = "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n"
TV = "2\n6\n2\n1\n1\n0\n0\n0\n1\n0\n0\nY\n1\n5\n4\n3\n"
PPV = "1\n6\n3\n2\n0\n0\n0\n0\n0\n1\n3\nY\n0\n6\n5\n2\nY\nN\n"
INTERNET = "4 5 1 1 1 0 0 1 0 2 1 N 0 3 2\n"
PLAN_HOUSE = "3 5 1 1 1 1 1 0 0 1 1 N 0\n"  # the house card without its arena and advertising

# Plain runs: (what, answers, status the Linux build gives).
DIALOGUE = [
    ("house card", "5000 " + HOUSE, 0),
    ("television card", "5000\n" + TV, 0),
    ("pay-per-view card", "5000\n" + PPV, 0),
    ("internet card", "5000 " + INTERNET, 0),
    ("a total over a million", "1037000 " + HOUSE, 0),
    ("answers one per line", "5000\n" + HOUSE.replace(" ", "\n"), 0),
    ("the input ending early", "5000 3 5 1", 1),
    ("the input ending inside a line", "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4", 1),
    ("no input at all", "", 1),
    ("a thousands comma", "5,000 3\n", 1),
    ("a word for a number", "5000 3 five\n", 1),
    ("a dollar sign", "$5000 3\n", 1),
    ("a yes/no answer that is not Y", "5000 3 5 1 1 1 1 1 0 0 1 1 yes 0 4 1\n", 1),
]

# The season: (what, arguments, answers, status), run in turn on one folder.
SEASON = [
    ("the first card", ["--journal", "s.journal", "--date", "2026-11-02", "--name", "Opener"],
     "5000 " + HOUSE, 0),
    ("a television card", ["--journal", "s.journal", "--date", "2026-11-05"], TV, 0),
    ("a pay-per-view card", ["--journal", "s.journal", "--date", "2026-11-07",
                             "--name", "Ghost card"], PPV, 0),
    ("an answer the card does not offer", ["--journal", "s.journal"], "7\n", 1),
    ("a card stopped early", ["--journal", "s.journal"], "4 5 1", 1),
    ("the undo", ["--journal", "s.journal", "--undo"], "", 0),
    ("an internet card with a note", ["--journal", "s.journal", "--date", "2026-11-10",
                                      "--note", "rain all day"], INTERNET, 0),
    ("the season's title", ["--journal", "s.journal", "--title", "Zalvo Wrestling"], "", 0),
    ("a card dated before the last", ["--journal", "s.journal", "--date", "2026-11-08",
                                      "--name", "Late"], HOUSE, 0),
    ("an amendment", ["--journal", "s.journal", "--amend=1"], "15 0\n", 0),
    ("an amendment of a card taken back", ["--journal", "s.journal", "--amend=3"], "", 1),
    ("an amendment of a card that is not there", ["--journal", "s.journal", "--amend=9"], "", 1),
    ("a repair with nothing to repair", ["--journal", "s.journal", "--repair"], "", 0),
    ("the check", ["--journal", "s.journal", "--check"], "", 0),
    ("the history", ["--journal", "s.journal", "--history"], "", 0),
    ("the history as CSV", ["--journal", "s.journal", "--history", "--csv"], "", 0),
    ("the report", ["--journal", "s.journal", "--report", "report.html"], "", 0),
    ("the report on the standard output", ["--journal", "s.journal", "--report", "-"], "", 0),
    ("the report over the journal", ["--journal", "s.journal", "--report", "s.journal"], "", 1),
    ("a journal that is not there", ["--journal", "gone.journal", "--check"], "", 1),
    ("a new journal's first card", ["--journal", "new.journal", "--date", "2026-12-01"],
     "2000000 " + HOUSE, 0),
    ("a hand entry the card then follows",
     ["--journal", "new.journal", "--date", "2026-12-03"], HOUSE, 0),
    ("a card dated today, as the browser's clock says", ["--journal", "new.journal"], HOUSE, 0),
    ("a wrong command line", ["--journal"], "", 2),
    ("the help", ["--help"], "", 0),
    ("a plan", ["--plan"], PLAN_HOUSE, 0),
    ("a pay-per-view plan", ["--plan"], "1 6 3 2 0 0 0 0 0 1 3 Y 0 2\n", 0),
    ("a plan as CSV", ["--plan", "--csv"], PLAN_HOUSE, 0),
    ("a plan as a page", ["--plan", "--report", "plan.html"], PLAN_HOUSE, 0),
    ("a plan of the season", ["--journal", "s.journal", "--plan"], PLAN_HOUSE, 0),
    ("a plan stopped early", ["--journal", "s.journal", "--plan"], "3 5", 1),
]

HAND_ENTRY = ("\n2026-12-02 sponsor\n    assets:cash  $6432.70\n    income:sponsor\n")


def folder_files(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


class Comparison:
    def __init__(self, program, module, environment):
        self.program = program
        self.module = module
        self.environment = environment
        self.passed = 0
        self.failed = 0

    def run(self, command, folder, answers):
        result = subprocess.run(command, cwd=folder, input=answers.encode(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=self.environment, timeout=120)
        return result.returncode, result.stdout, result.stderr

    def linux(self, folder, args, answers):
        return self.run([self.program] + args, folder, answers)

    def web(self, folder, args, answers):
        # Node 20's fetch would take the place of the module's own file
        # reading in emscripten 3.1.6's output.
        return self.run(["node", "--no-experimental-fetch", os.path.join(HERE, "web_run.js"),
                         self.module, folder] + args, folder, answers)

    def check(self, what, linux_folder, web_folder, args, answers, status):
        expected = self.linux(linux_folder, args, answers)
        got = self.web(web_folder, args, answers)
        problems = []
        if expected[0] != status:
            problems.append("the Linux build's status is %d, not %d (a wrong fixture)"
                            % (expected[0], status))
        for name, index in (("status", 0), ("standard output", 1), ("standard error", 2)):
            if expected[index] != got[index]:
                problems.append("%s differs:\n--- Linux\n%r\n--- browser build\n%r"
                                % (name, expected[index], got[index]))
        if folder_files(linux_folder) != folder_files(web_folder):
            problems.append("the folders differ: Linux %r, browser build %r"
                            % (folder_files(linux_folder), folder_files(web_folder)))
        if problems:
            self.failed += 1
            print("FAIL %s (%s)" % (what, " ".join(args)))
            for problem in problems:
                print("  " + problem[:4000])
        else:
            self.passed += 1
            print("ok   %s" % what)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the Linux build's zalvo-rindel")
    parser.add_argument("--module", required=True, help="the browser build's zalvo-rindel.js")
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    module = os.path.abspath(options.module)

    comparison = Comparison(program, module, None)
    for locale in ("C", "C.UTF-8"):
        comparison.environment = dict(os.environ, LC_ALL=locale, TZ="UTC")
        print("== locale %s" % locale)
        with tempfile.TemporaryDirectory() as top:
            for what, answers, status in DIALOGUE:
                linux_folder = tempfile.mkdtemp(dir=top)
                web_folder = tempfile.mkdtemp(dir=top)
                comparison.check(what, linux_folder, web_folder, [], answers, status)
            linux_folder = tempfile.mkdtemp(dir=top)
            web_folder = tempfile.mkdtemp(dir=top)
            for what, args, answers, status in SEASON:
                if what.startswith("a hand entry"):
                    for folder in (linux_folder, web_folder):
                        with open(os.path.join(folder, "new.journal"), "a") as f:
                            f.write(HAND_ENTRY)
                comparison.check(what, linux_folder, web_folder, args, answers, status)
            # The journal hledger keeps is the one both wrote.
            if shutil.which("hledger"):
                checked = subprocess.run(["hledger", "-f", os.path.join(web_folder, "s.journal"),
                                          "check"], stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE)
                if checked.returncode == 0:
                    comparison.passed += 1
                    print("ok   hledger checks the browser build's journal")
                else:
                    comparison.failed += 1
                    print("FAIL hledger check: %s" % checked.stderr.decode(errors="replace"))
    print("%d passed, %d failed" % (comparison.passed, comparison.failed))
    return 1 if comparison.failed else 0


if __name__ == "__main__":
    sys.exit(main())
