#!/usr/bin/env bash
# Cold start to the first live data drawn, headless on the real clock, with a
# home stored and zelvo-sim on loopback: each run starts the app, whose script
# waits for the demo thermostat's zone; the time is taken when the script's
# next line starts (its progress line on standard error), so the app's exit
# does not count. Prints the median of
# RUNS runs and its ratio to the 550 ms that the thermostat screen's timers set
# (the first tick at 275 ms asks, the second at 550 ms draws the reply).
# With --window the app opens its window on a private Xvfb display (no GPU:
# SDL's software renderer) instead of running headless. With --frame the time is
# taken at the first frame instead: the start sequence done and the thermostat
# screen drawn without data yet (its bottom bar's "Principal" shown); no ratio.
# A binary may be a wrapper script (an arm64 build under qemu-user).
# Usage: bench/first-data.sh [--runs N] [--window] [--frame] [ZELVO_BINARY...]   (default: build/src/zelvo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
runs=7 window=0 frame=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --window) window=1; shift ;;
    --frame) frame=1; shift ;;
    *) break ;;
  esac
done
mapfile -t apps < <(bench_apps "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-first-data.XXXXXX")
trap '[ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; sim_stop; rm -rf "$work"' EXIT
mode=(--headless)
if [ "$window" = 1 ]; then
  xvfb_start "$work"
  mode=()
fi
bench_sim "$work/sim"
shown=Salón
[ "$frame" = 1 ] && shown=Principal
printf 'wait-text "%s" 10000\nexpect-text "%s"\n' "$shown" "$shown" >"$work/wait.zs"
floor=550
for app in "${apps[@]}"; do
  data=$work/app-$RANDOM
  bench_home "$app" "$data"
  mapfile -t args < <(bench_app_args "$data")
  times=()
  for _ in $(seq "$runs"); do
    # EPOCHREALTIME needs no process of its own, so reading the lines costs
    # nothing that would show in the figure.
    start=$EPOCHREALTIME
    drawn=$("$app" "${args[@]}" "${mode[@]}" --script "$work/wait.zs" 2>&1 >"$data.log" | while IFS= read -r line; do
      if [[ $line == "script 2:"* ]]; then echo "$EPOCHREALTIME"; fi
    done)
    [ -n "$drawn" ] || { echo "the app did not show the data; see $data.log" >&2; exit 1; }
    times+=($(echo "($drawn - $start) * 1000 / 1" | bc))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  if [ "$frame" = 1 ]; then
    printf '%s: first frame in %s ms (median of %s: %s)\n' "$app" "$median" "$runs" "${times[*]}"
    continue
  fi
  printf '%s: first data in %s ms (median of %s: %s), %s x the %s ms floor, %s ms beyond it\n' "$app" "$median" \
    "$runs" "${times[*]}" "$(echo "scale=3; $median / $floor" | bc)" "$floor" "$((median - floor))"
done
