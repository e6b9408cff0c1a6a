# Shared by the benchmark scripts: reads an optional "--max-NAME LIMIT" first
# argument into $limit, and builds the release calculator (and the bench
# build's journal writer, when asked for) if missing.
#
#   source bench/common.sh; bench_options --max-ratio "$@"; shift "$bench_shift"

limit=""
bench_shift=0
bench_options() {  # bench_options --max-NAME "$@"
  local flag=$1
  shift
  if [[ ${1:-} == "$flag" ]]; then
    limit=$2
    bench_shift=2
  fi
}

bench_build() {  # bench_build BINARY [MAKE_SEASON]
  if [[ ! -x $1 ]]; then
    cmake --preset release >/dev/null && cmake --build --preset release --parallel >/dev/null
  fi
  if [[ -n ${2:-} && ! -x $2 ]]; then
    cmake --preset bench >/dev/null && cmake --build --preset bench --parallel >/dev/null
  fi
}

# bench_over VALUE: true when a limit was given and VALUE exceeds it.
bench_over() {
  [[ -n $limit ]] && awk -v v="$1" -v m="$limit" 'BEGIN { exit !(v > m) }'
}
