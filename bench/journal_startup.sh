#!/usr/bin/env bash
# Start-up of a long season: the time until the first question the booker
# answers ("What type of card was this ?", the total coming from the journal)
# is on the screen, the best of 60 runs (bench/first_prompt), with a journal
# of one card, one of 100,000 cards (bench/make_season), and the same ending
# in a hand entry that asserts nothing, timed in turns; and the ratios to the
# one-card season. A long season whose last entry asserts the balance shows
# that balance and the question at once and checks the journal before the
# first answer is taken, so its ratio should stay near 1; one ending in an
# unasserted entry is checked whole first, and its ratio is what that costs.
#
#   bench/journal_startup.sh [--max-ratio R] [BINARY [BENCH_FOLDER]]
#
# BINARY defaults to the release build and BENCH_FOLDER to the bench build's
# (which has make_season and first_prompt); both are built first if missing.
# With --max-ratio the script fails when the asserted long season takes more
# than R times the one-card season.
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
cp "$work/long.journal" "$work/hand.journal"
printf '\n%s bank fee\n    expenses:bank  $5.00\n    assets:cash\n' "$(date +%F)" \
  >>"$work/hand.journal"
# The journals' pages reach the disk before the timing, and the three are
# timed in turns, so that none pays for what the machine does meanwhile.
sync
best() {  # best CURRENT NEW: the smaller of two microsecond counts
  if [[ -z $1 || $2 -lt $1 ]]; then echo "$2"; else echo "$1"; fi
}
question="What type of card was this ? 1 for PPV"
one="" long="" hand=""
for _ in 1 2 3 4 5 6; do
  for season in one long hand; do
    time=$("$tools/first_prompt" 10 "$question" "$binary" --journal "$work/$season.journal")
    declare "$season=$(best "${!season}" "$time")"
  done
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
long_ratio=$(ratio "$long" "$one")
echo "first question the booker answers, best of 60 in turns:"
echo "  one card:                                   $one us"
echo "  100,000 cards ($(stat -c %s "$work/long.journal") bytes):          $long us, $long_ratio times"
echo "  100,000 cards and an unasserted hand entry: $hand us, $(ratio "$hand" "$one") times"
if bench_over "$long_ratio"; then
  echo "a long season takes more than $limit times a short one to ask its first question" >&2
  exit 1
fi
