#!/usr/bin/env bash
# Process start to main: the shared libraries loaded before main runs, the
# dynamic loader's own time (LD_DEBUG=statistics), and the wall time of
# `zelvo --version` (exec, loading, the libraries' initialisers, main, exit),
# the median and the fastest of RUNS runs (the fastest is the least disturbed
# by other work on the machine).
# Usage: bench/start.sh [--runs N] [ZELVO_BINARY...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
runs=21
if [ "${1:-}" = --runs ]; then runs=$2; shift 2; fi
mapfile -t apps < <(bench_apps "$@")
for app in "${apps[@]}"; do
  libs=$(LD_TRACE_LOADED_OBJECTS=1 "$app" | grep -vc 'linux-vdso')
  cycles=$(LD_DEBUG=statistics "$app" --version 2>&1 >/dev/null | awk '/total startup time/ { print $(NF - 1); exit }')
  times=()
  for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    "$app" --version >/dev/null
    times+=("$(echo "($EPOCHREALTIME - $start) * 1000" | bc)")
  done
  read -r fastest median < <(printf '%s\n' "${times[@]}" | sort -n |
    awk '{ a[NR] = $1 } END { printf "%.1f %.1f\n", a[1], a[int((NR + 1) / 2)] }')
  printf '%s: %s libraries at start, loader %s cycles, start to exit of --version %s ms (median of %s, fastest %s)\n' \
    "$app" "$libs" "$cycles" "$median" "$runs" "$fastest"
done
