#!/usr/bin/env bash
# What recording costs on a long season: on a journal of 100,000 recorded
# cards (bench/make_season), the time from the last answer of a card to the
# line that says it is recorded (the whole journal compared with what was
# read, the rollback record written and synced with its folder, the card
# appended and synced), against --check of the same file; the best of five
# runs of each, alternating, each card on a fresh copy of the season.
#
#   bench/record_speed.sh [--max-ratio R] [BINARY [MAKE_SEASON]]
#
# With --max-ratio the script fails when the ratio is higher.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
bench_options --max-ratio "$@"
shift "$bench_shift"
binary=${1:-build/release/zalvo-rindel}
make_season=${2:-build/bench/bench/make_season}
bench_build "$binary" "$make_season"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_season" 100000 >"$work/season.journal"
ratio=$(python3 - "$binary" "$work" <<'PYTHON'
import os, shutil, subprocess, sys, time

binary, work = sys.argv[1], sys.argv[2]
season, copy = os.path.join(work, "season.journal"), os.path.join(work, "card.journal")
last_question_end = b"4 for TV, 5 for all\n"

def check():
    start = time.perf_counter()
    run = subprocess.run([binary, "-j", season, "--check"], capture_output=True)
    took = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit(run.stderr.decode())
    return took

def read_until(card, output, text):
    while text not in output:
        piece = os.read(card.stdout.fileno(), 65536)
        if not piece:
            sys.exit("the card run ended: " + card.stderr.read().decode())
        output += piece
    return output

def card():
    shutil.copyfile(season, copy)
    run = subprocess.Popen([binary, "-j", copy], stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    run.stdin.write(b"3 5 1 1 1 1 1 0 0 1 1 N 0 4\n")
    run.stdin.flush()
    output = read_until(run, b"", last_question_end)
    start = time.perf_counter()
    run.stdin.write(b"1\n")
    run.stdin.close()
    read_until(run, output, b"is recorded in")
    took = time.perf_counter() - start
    run.wait()
    return took

checks, cards = [], []
for _ in range(5):
    checks.append(check())
    cards.append(card())
print("--check %.1f ms, last answer to the recorded line %.1f ms" %
      (min(checks) * 1e3, min(cards) * 1e3), file=sys.stderr)
print("%.2f" % (min(cards) / min(checks)))
PYTHON
)
echo "recording a card on 100,000 cards: ${ratio}x the time of --check"
if bench_over "$ratio"; then
  echo "recording on a long season took more than ${limit}x the time of --check" >&2
  exit 1
fi
