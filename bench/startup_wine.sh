#!/usr/bin/env bash
# Start-up cost of the Windows program under wine: one full house-show run
# of zalvo-rindel.exe and of bench/c_reference.c cross-built with the Windows
# build's own flags (its optimisation, the stack protector, whose canary
# set-up is a large part of such a short run, the checked C calls, a static
# program with ASLR and DEP), timed in turns, the best of 20 each, and their
# ratio. Under wine most of a run is the emulator's own start, which both
# pay alike; callgrind cannot count the instructions there.
#
#   bench/startup_wine.sh [--max-ratio R] [EXE [BENCH_FOLDER]]
#
# EXE defaults to the windows build's and BENCH_FOLDER to the bench build's
# (which has time_run). Run with a wine server started (wineserver -p), as
# CI does, so that each run's start is cheap and alike.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/common.sh
bench_options --max-ratio "$@"
shift "$bench_shift"
exe=${1:-build/windows/zalvo-rindel.exe}
tools=${2:-build/bench/bench}
export WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc-posix -O3 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -static \
  -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -o "$work/c_reference.exe" \
  bench/c_reference.c
wine=$(command -v wine)
# Each once, for the report and to warm the emulator.
report=$("$wine" "$exe" <bench/house_show.txt)
grep -q 'Your current total is \$3567.3' <<<"${report//$'\r'/}"
"$wine" "$work/c_reference.exe" <bench/house_show.txt >/dev/null

declare -A best=()
for _ in $(seq 20); do
  for name in ours theirs; do
    program=$exe
    [[ $name == theirs ]] && program=$work/c_reference.exe
    read -r micros _ status < <("$tools/time_run" -i bench/house_show.txt "$wine" "$program")
    if ((status != 0)); then
      echo "$name under wine ended with status $status" >&2
      exit 1
    fi
    if [[ -z ${best[$name]:-} ]] || ((micros < best[$name])); then best[$name]=$micros; fi
  done
done
ratio=$(awk -v a="${best[ours]}" -v b="${best[theirs]}" 'BEGIN { printf "%.2f", a / b }')
echo "zalvo-rindel.exe under wine: ${best[ours]} us (best of 20)"
echo "C reference under wine:      ${best[theirs]} us"
echo "ratio:                       $ratio"
if bench_over "$ratio"; then
  echo "the Windows program's start-up under wine is above $limit times the C program's" >&2
  exit 1
fi
