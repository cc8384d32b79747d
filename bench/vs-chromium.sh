#!/usr/bin/env bash
# The app against what a person would use instead: the same thermostat screen
# as a web page in headless Chromium. Both start cold, fetch the demo home's
# status from loopback (the app from zelvo-sim itself, the page through a small
# loopback server that asks zelvo-sim), draw it and write a 720 x 1280
# screenshot. Prints wall time, CPU (all processes) and peak PSS of each, and
# the ratios. Chromium and python3 are optional bench dependencies, installed
# here when missing (scripts/setup.sh does not need them).
# Usage: bench/vs-chromium.sh [--runs N] [ZELVO_BINARY...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
runs=3
if [ "${1:-}" = --runs ]; then runs=$2; shift 2; fi

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v python3 >/dev/null || missing+=(python3)
if ((${#missing[@]})); then
  echo "vs-chromium: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mapfile -t apps < <(bench_apps "$@")
here=$root/bench/vs-chromium
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-vs-chromium.XXXXXX")
# ZELVO_BENCH_KEEP=1 keeps the screenshots (and the rest of the work folder).
trap '[ -n "${server:-}" ] && kill "$server" 2>/dev/null; sim_stop; [ "${ZELVO_BENCH_KEEP:-0}" = 1 ] && echo "kept $work" || rm -rf "$work"' EXIT
bench_sim "$work/sim"
mkfifo "$work/port"
printf '%s\n' "$BENCH_PASSWORD" | python3 "$here/server.py" "$here" "$root/build/assets/images" \
  "$(sim_endpoint service)" "$(sim_endpoint ca)" "$BENCH_USER" >"$work/port" &
server=$!
read -r port <"$work/port"

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
chromium=(chromium --headless --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync "${sandbox[@]}" --hide-scrollbars --window-size=720,1280
  --virtual-time-budget=2000)

# Median of each figure over the runs.
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
field() { awk -v k="$1" '{ for (i = 1; i <= NF; i++) { split($i, a, "="); if (a[1] == k) print a[2] } }'; }
run() {  # name, command...: runs it `runs` times, sets ms, cpu, pss
  local out=() i
  for ((i = 0; i < runs; i++)); do out+=("$(python3 "$here/measure.py" "${@:2}")"); done
  printf '%s\n' "${out[@]}" | grep -q 'status=0' || { echo "$1 failed: ${out[*]}" >&2; exit 1; }
  ms=$(printf '%s\n' "${out[@]}" | field ms | median)
  cpu=$(printf '%s\n' "${out[@]}" | field cpu_ms | median)
  pss=$(printf '%s\n' "${out[@]}" | field pss_kb | median)
}

run chromium "${chromium[@]}" --user-data-dir="$work/profile" --screenshot="$work/chromium.png" "http://127.0.0.1:$port/"
c_ms=$ms c_cpu=$cpu c_pss=$pss
rm -rf "$work/profile"
printf 'chromium: %s ms, CPU %s ms, peak PSS %s kB (median of %s)\n' "$c_ms" "$c_cpu" "$c_pss" "$runs"

printf 'wait-text "Salón" 10000\nscreenshot %s\n' "$work/app.png" >"$work/shot.zs"
for app in "${apps[@]}"; do
  data=$work/app-$RANDOM
  bench_home "$app" "$data"
  mapfile -t args < <(bench_app_args "$data")
  run "$app" "$app" "${args[@]}" --headless --script "$work/shot.zs"
  printf '%s: %s ms, CPU %s ms, peak PSS %s kB; against chromium: %s x the CPU, %s x the PSS, %s x the time\n' \
    "$app" "$ms" "$cpu" "$pss" "$(echo "scale=3; $cpu / $c_cpu" | bc)" "$(echo "scale=3; $pss / $c_pss" | bc)" \
    "$(echo "scale=3; $ms / $c_ms" | bc)"
done
