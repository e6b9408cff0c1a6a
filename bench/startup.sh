#!/usr/bin/env bash
# Start-up cost: counts the instructions of one full house-show run of the
# calculator (valgrind's callgrind, whose count repeats run to run) and of a
# plain C program making the same stdio reads and writes, built with the same
# hardening, and prints both and their ratio.
#
#   bench/startup.sh [--max-ratio R] [BINARY]
#
# BINARY defaults to the release build (build/release/zalvo-rindel), which is
# built first if it is missing. With --max-ratio the script fails when the
# calculator costs more than R times the C program.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
bench_options --max-ratio "$@"
shift "$bench_shift"
binary=${1:-build/release/zalvo-rindel}
bench_build "$binary"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The C program is built with the release build's hardening, so that both
# pay the same for it (eager binding under -z now above all).
cc -O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection -D_FORTIFY_SOURCE=2 \
  -fPIE -pie -Wl,-z,relro,-z,now -o "$work/c_reference" bench/c_reference.c -lm

count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$1" \
    <bench/house_show.txt 2>"$work/valgrind.log" >/dev/null
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.log"
}

ours=$(count "$binary")
theirs=$(count "$work/c_reference")
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
echo "zalvo-rindel: $ours instructions"
echo "C reference:  $theirs instructions"
echo "ratio:        $ratio"
if bench_over "$ratio"; then
  echo "start-up cost above $limit times the C program" >&2
  exit 1
fi
