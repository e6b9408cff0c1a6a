#!/usr/bin/env bash
# Speed of --history on a long season: writes a journal of 100,000 recorded
# cards (bench/make_season) and times the history of it, the best of three
# runs, with its peak memory.
#
#   bench/history_speed.sh [--max-seconds S] [BINARY [MAKE_SEASON]]
#
# With --max-seconds the script fails when the best run takes longer.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
bench_options --max-seconds "$@"
shift "$bench_shift"
binary=${1:-build/release/zalvo-rindel}
make_season=${2:-build/bench/bench/make_season}
bench_build "$binary" "$make_season"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_season" 100000 >"$work/season.journal"
best=""
for _ in 1 2 3; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$binary" --journal "$work/season.journal" --history \
    >"$work/history"
  read -r seconds kib <"$work/time"
  if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$seconds
    best_kib=$kib
  fi
done
grep -q '^Season: 100000 cards' "$work/history"
echo "history of 100,000 cards ($(stat -c %s "$work/season.journal") bytes): ${best} s, ${best_kib} KiB peak"
if bench_over "$best"; then
  echo "the history of a long season took more than $limit s" >&2
  exit 1
fi
