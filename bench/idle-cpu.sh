#!/usr/bin/env bash
# CPU time of the app idling on the thermostat screen (polling the demo home on
# zelvo-sim, nothing touched), as a share of one core over a minute after a
# settling start; headless, or with --window in a window on a private Xvfb
# display (no GPU: Mesa's software OpenGL), where RSS and threads are shown too;
# and its wake-ups a minute (context switches of all its threads).
# Usage: bench/idle-cpu.sh [--window] [--seconds N] [ZELVO_BINARY...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
window=0 seconds=60 settle=10
while [ $# -gt 0 ]; do
  case $1 in
    --window) window=1; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    *) break ;;
  esac
done
mapfile -t apps < <(bench_apps "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-idle.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  sim_stop
  rm -rf "$work"
}
trap cleanup EXIT
mode=(--headless)
if [ "$window" = 1 ]; then
  xvfb_start "$work"
  mode=()
fi
bench_sim "$work/sim"
for app in "${apps[@]}"; do
  data=$work/app-${#pids[@]}
  bench_home "$app" "$data"
  mapfile -t args < <(bench_app_args "$data")
  "$app" "${args[@]}" "${mode[@]}" >"$data.log" 2>&1 &
  pids+=($!)
done
sleep "$settle"
before=() woke=()
for p in "${pids[@]}"; do
  before+=("$(proc_cpu_ns "$p")")
  woke+=("$(proc_wakeups "$p")")
done
sleep "$seconds"
for i in "${!apps[@]}"; do
  p=${pids[$i]}
  used=$(($(proc_cpu_ns "$p") - before[i]))
  wakeups=$((($(proc_wakeups "$p") - woke[i]) * 60 / seconds))
  printf '%s: %s%% of a core over %s s, %s wake-ups a minute%s\n' "${apps[$i]}" "$(cpu_percent "$used" "$seconds")" \
    "$seconds" "$wakeups" \
    "$([ "$window" = 1 ] && echo ", window RSS $(proc_kb "$p" VmRSS) kB, $(proc_threads "$p") threads")"
done
