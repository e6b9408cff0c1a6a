#!/usr/bin/env bash
# A long season read: the check (--check) and the history
# (--history) of a journal of 100,000 recorded cards (bench/make_season),
# each against bench/reference_pass.c, the least a C program must do to check
# the same balances, built with the release build's own compile and link
# flags. The three run in turns, nine rounds on a warm cache. Printed: the
# best time of each, each one's highest peak memory, and the ratios: in each
# round the check's and the history's time over the reference's just
# before, and the median of the nine. (A shared machine's speed can change
# from one second to the next; a ratio of runs side by side holds, where a
# ratio of best times may take each from another moment.)
#
#   bench/season_speed.sh [--max-check-ratio R] [--max-history-ratio R] [--max-kib K]
#                         [BINARY [BENCH_FOLDER]]
#
# With a --max-*-ratio the script fails when the check or the history takes
# more than R times the reference; with --max-kib when either's peak passes K
# KiB.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
declare -A max_ratio=()
max_kib=""
while [[ ${1:-} == --max-* ]]; do
  case $1 in
    --max-check-ratio) max_ratio[check]=$2 ;;
    --max-history-ratio) max_ratio[history]=$2 ;;
    --max-kib) max_kib=$2 ;;
    *) echo "season_speed.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
binary=${1:-build/release/zalvo-rindel}
tools=${2:-build/bench/bench}
bench_build "$binary" "$tools/make_season"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The reference is built as the release build builds the calculator: the
# optimisation, hardening and link flags of its compile and link lines.
release=$(dirname "$binary")
compile=$(grep -m1 '"command": .*main\.cc\.o' "$release/compile_commands.json" |
  tr ' ' '\n' | grep -E '^-(O|f|U|D_|DNDEBUG|m)' || true)
link=$(tr ' ' '\n' <"$release/CMakeFiles/zalvo-rindel.dir/link.txt" | grep -E '^-(Wl,|pie$)' || true)
# shellcheck disable=SC2086  # the flags are words
cc $compile $link -o "$work/reference_pass" bench/reference_pass.c
echo "reference built with: $(echo $compile $link)"

season=$work/season.journal
"$tools/make_season" 100000 >"$season"
size=$(stat -c %s "$season")

# What each says, once: the reference's sum, the check's line, the history's
# figures.
"$work/reference_pass" "$season"
"$binary" --journal "$season" --check
"$binary" --journal "$season" --history >"$work/history"
grep -q '^Season: 100000 cards' "$work/history"

declare -A best=() peak=() last=() ratios=()
run() {  # run NAME BINARY [ARGUMENT]...: one timed run, kept if the best
  local name=$1 micros kib status
  shift
  read -r micros kib status < <("$tools/time_run" "$@")
  if ((status != 0)); then
    echo "$name failed with status $status" >&2
    exit 1
  fi
  last[$name]=$micros
  if [[ -z ${best[$name]:-} ]] || ((micros < best[$name])); then best[$name]=$micros; fi
  if [[ -z ${peak[$name]:-} ]] || ((kib > peak[$name])); then peak[$name]=$kib; fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
rounds=9
for _ in $(seq "$rounds"); do
  run reference "$work/reference_pass" "$season"
  run check "$binary" --journal "$season" --check
  ratios[check]+=" $(ratio "${last[check]}" "${last[reference]}")"
  run reference "$work/reference_pass" "$season"
  run history "$binary" --journal "$season" --history
  ratios[history]+=" $(ratio "${last[history]}" "${last[reference]}")"
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
check_ratio=$(median "${ratios[check]}")
history_ratio=$(median "${ratios[history]}")
echo "a season of 100,000 cards ($size bytes), $rounds rounds in turns; the ratios of each round:"
echo "  --check  ${ratios[check]}"
echo "  --history${ratios[history]}"
echo "best times, and the median ratio:"
printf '  %-10s %8s us %8s KiB peak\n' reference "${best[reference]}" "${peak[reference]}"
printf '  %-10s %8s us %8s KiB peak  %s times the reference (median)\n' --check "${best[check]}" \
  "${peak[check]}" "$check_ratio"
printf '  %-10s %8s us %8s KiB peak  %s times the reference (median)\n' --history "${best[history]}" \
  "${peak[history]}" "$history_ratio"

failed=0
over() { awk -v v="$1" -v m="$2" 'BEGIN { exit !(v > m) }'; }
for name in check history; do
  r=$(median "${ratios[$name]}")
  if [[ -n ${max_ratio[$name]:-} ]] && over "$r" "${max_ratio[$name]}"; then
    echo "--$name took $r times the reference pass, above ${max_ratio[$name]}" >&2
    failed=1
  fi
  if [[ -n $max_kib ]] && over "${peak[$name]}" "$max_kib"; then
    echo "--$name peaked at ${peak[$name]} KiB, above $max_kib" >&2
    failed=1
  fi
done
exit "$failed"
