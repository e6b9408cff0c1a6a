#!/usr/bin/env bash
# Start-up of a long season: the time until the first question is on the
# screen (the best of 60 runs, bench/first_prompt) with a journal of one card
# and with a journal of 100,000 cards, and their ratio. Every card run checks
# the whole journal before the first answer is taken, a long one while the
# first question shows, so the ratio should stay near 1.
#
#   bench/journal_startup.sh [--max-ratio R] [BINARY [BENCH_FOLDER]]
#
# BINARY defaults to the release build and BENCH_FOLDER to the bench build's
# (which has make_season and first_prompt); both are built first if missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
bench_options --max-ratio "$@"
shift "$bench_shift"
binary=${1:-build/release/zalvo-rindel}
tools=${2:-build/bench/bench}
bench_build "$binary" "$tools/make_season"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The house show of bench/house_show.txt without its first answer: the
# journal gives the total.
tail -n +2 bench/house_show.txt >"$work/card.txt"

"$tools/make_season" 1 >"$work/one.journal"
"$tools/make_season" 100000 >"$work/long.journal"
for season in one long; do  # each reads and takes a card
  grep -q 'This card is recorded' \
    <("$binary" --journal "$work/$season.journal" <"$work/card.txt")
done
# The long journal's pages reach the disk before the timing, and the two are
# timed in turns, so that neither pays for what the machine does meanwhile.
sync
best() {  # best CURRENT NEW: the smaller of two microsecond counts
  if [[ -z $1 || $2 -lt $1 ]]; then echo "$2"; else echo "$1"; fi
}
one="" long=""
for _ in 1 2 3 4 5 6; do
  one=$(best "$one" "$("$tools/first_prompt" 10 "$binary" --journal "$work/one.journal")")
  long=$(best "$long" "$("$tools/first_prompt" 10 "$binary" --journal "$work/long.journal")")
done
size=$(stat -c %s "$work/long.journal")
ratio=$(awk -v a="$long" -v b="$one" 'BEGIN { printf "%.3f", a / b }')
echo "first question, one card:       $one us"
echo "first question, 100,000 cards:  $long us (journal of $size bytes)"
echo "ratio:                          $ratio"
if bench_over "$ratio"; then
  echo "a long season takes more than $limit times a short one to ask its first question" >&2
  exit 1
fi
