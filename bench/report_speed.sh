#!/usr/bin/env bash
# Speed and size of --report on a long season: writes a journal of 100,000
# recorded cards, 40 a day (bench/make_season), and times the report of it,
# the best of three runs, with its peak memory and the report's size.
#
#   bench/report_speed.sh [--max-seconds S] [BINARY [MAKE_SEASON]]
#
# With --max-seconds the script fails when the best run takes longer; it
# always fails when the report reaches 2 MB.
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
"$make_season" 100000 40 >"$work/season.journal"
best=""
for _ in 1 2 3; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$binary" --journal "$work/season.journal" \
    --report="$work/report.html"
  read -r seconds kib <"$work/time"
  if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$seconds
    best_kib=$kib
  fi
done
/usr/bin/time -f '%e' -o "$work/time" "$binary" --journal "$work/season.journal" --history \
  >/dev/null
history=$(cat "$work/time")
size=$(stat -c %s "$work/report.html")
grep -q '<dt>Cards</dt><dd>100,000</dd>' "$work/report.html"
echo "report of 100,000 cards ($(stat -c %s "$work/season.journal") bytes): ${best} s," \
  "${best_kib} KiB peak, ${size} bytes (--history of it: ${history} s)"
if ((size >= 2000000)); then
  echo "the report of a long season is 2 MB or more" >&2
  exit 1
fi
if bench_over "$best"; then
  echo "the report of a long season took more than $limit s" >&2
  exit 1
fi
