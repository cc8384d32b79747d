#!/usr/bin/env bash
# Resident memory of the app polling the demo thermostat, headless on the real
# clock against zelvo-sim: RSS after the first minute and at the end (10 minutes
# by default), and how much it grew in between. A shorter total (in seconds)
# makes a quick run; the first sample is then taken halfway.
# Usage: bench/memory.sh [--seconds N] [ZELVO_BINARY...]   (default: 600 s, build/src/zelvo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
total=600
if [ "${1:-}" = --seconds ]; then total=$2; shift 2; fi
first=$((total >= 120 ? 60 : total / 2))
mapfile -t apps < <(bench_apps "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-memory.XXXXXX")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; sim_stop; rm -rf "$work"' EXIT
bench_sim "$work/sim"
# Every app polls at once, so that all see the same minutes of the simulator.
for app in "${apps[@]}"; do
  data=$work/app-${#pids[@]}
  bench_home "$app" "$data"
  mapfile -t args < <(bench_app_args "$data")
  "$app" "${args[@]}" --headless >"$data.log" 2>&1 &
  pids+=($!)
done
sleep "$first"
early=()
for p in "${pids[@]}"; do early+=("$(proc_kb "$p" VmRSS)"); done
sleep $((total - first))
for i in "${!apps[@]}"; do
  p=${pids[$i]}
  late=$(proc_kb "$p" VmRSS)
  printf '%s: RSS %s kB after %s s, %s kB after %s s (%+d kB), peak %s kB\n' "${apps[$i]}" "${early[$i]}" "$first" \
    "$late" "$total" "$((late - early[i]))" "$(proc_kb "$p" VmHWM)"
done
