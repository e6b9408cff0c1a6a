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

max_seconds=""
if [[ ${1:-} == --max-seconds ]]; then
  max_seconds=$2
  shift 2
fi
binary=${1:-build/release/zalvo-rindel}
make_season=${2:-build/bench/bench/make_season}
if [[ ! -x $binary ]]; then
  cmake --preset release >/dev/null && cmake --build --preset release --parallel >/dev/null
fi
if [[ ! -x $make_season ]]; then
  cmake --preset bench >/dev/null && cmake --build --preset bench --parallel >/dev/null
fi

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
if [[ -n $max_seconds ]] && awk -v a="$best" -v m="$max_seconds" 'BEGIN { exit !(a > m) }'; then
  echo "the history of a long season took more than $max_seconds s" >&2
  exit 1
fi
