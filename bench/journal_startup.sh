#!/usr/bin/env bash
# Start-up cost of a long season: counts the instructions (valgrind's
# callgrind, whose count repeats run to run) of one recorded card against a
# journal of one card and against a journal of 100,000 cards, and prints both
# and their ratio. The balance is read from the end of the journal, so the
# ratio should stay near 1.
#
#   bench/journal_startup.sh [--max-ratio R] [BINARY [MAKE_SEASON]]
#
# BINARY defaults to the release build and MAKE_SEASON to the bench build's
# journal writer; both are built first if missing.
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
# The house show of bench/house_show.txt without its first answer: the
# journal gives the total.
tail -n +2 bench/house_show.txt >"$work/card.txt"

count() {  # count CARDS: instructions of one run against a season of CARDS
  "$make_season" "$1" >"$work/season.journal"
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$binary" --journal "$work/season.journal" <"$work/card.txt" 2>"$work/valgrind.log" >/dev/null
  grep -q 'This card is recorded' <("$binary" --journal "$work/season.journal" <"$work/card.txt")
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.log"
}

one=$(count 1)
long=$(count 100000)
size=$(stat -c %s "$work/season.journal")
ratio=$(awk -v a="$long" -v b="$one" 'BEGIN { printf "%.3f", a / b }')
echo "one card:       $one instructions"
echo "100,000 cards:  $long instructions (journal of $size bytes)"
echo "ratio:          $ratio"
if bench_over "$ratio"; then
  echo "a long season costs more than $limit times a short one to start" >&2
  exit 1
fi
