#!/usr/bin/env bash
# What the statistics screen's web view costs, headless on the real clock against
# zelvo-sim, over ten visits to the screen: the time from the graph page asked (as
# the summary is drawn) to its load reported, from the app's log, on the first
# visit (the engine started cold) and on the later ones (within a minute of the
# last); while the first page stands still (from 5 s after it was drawn, for 10 s)
# the web engine's processes (the helper zelvo-web and all it started), their PSS
# together and their CPU; the app's own memory 2 s after the tenth visit against
# what it was before the first; and how many engine processes are left 2 s after
# leaving and (with BENCH_WAIT_GONE=1) 62 s after. With BENCH_SMAPS=DIR the app's
# /proc/PID/smaps as last sampled at or before each mark is kept as DIR/MARK.smaps
# (bench/smaps-diff.py compares two of them).
# Usage: [BENCH_VISITS=N] [BENCH_SMAPS=DIR] bench/web-view.sh [ZELVO_BINARY]   (default build/src/zelvo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
mapfile -t apps < <(bench_apps "$@")
app=${apps[0]}
visits=${BENCH_VISITS:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-web-view.XXXXXX")
trap 'sim_stop; rm -rf "$work"' EXIT
bench_sim "$work/sim"
bench_home "$app" "$work/app"
# Each "wait 1" marks a moment, named in order in $work/marks.
mark() { echo "wait 1" >>"$work/run.zs"; echo "$1" >>"$work/marks"; }
: >"$work/marks"
cat >"$work/run.zs" <<'SCRIPT'
wait-text "Termostato Conectado a Internet" 10000
wait-text "Revisión anual" 10000
tap-text " NO"
wait 3000
SCRIPT
mark before
for v in $(seq "$visits"); do
  cat >>"$work/run.zs" <<'SCRIPT'
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text "Ult.7 Dias"
wait-text "Temp. Maxima" 10000
SCRIPT
  mark "summary$v"
  echo "wait-field grafica cargada 20000" >>"$work/run.zs"
  mark "graph$v"
  if [ "$v" = 1 ]; then
    # The page stands still: measured from 5 s after it was drawn, for 10 s.
    echo "wait 5000" >>"$work/run.zs"
    mark still
    echo "wait 10000" >>"$work/run.zs"
    mark shown
  else
    echo "wait 500" >>"$work/run.zs"
  fi
  cat >>"$work/run.zs" <<'SCRIPT'
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
SCRIPT
done
mark left
echo "wait 2000" >>"$work/run.zs"
mark after
if [ "${BENCH_WAIT_GONE:-0}" = 1 ]; then
  echo "wait 60000" >>"$work/run.zs"
  mark gone
fi
echo "wait 500" >>"$work/run.zs"
mapfile -t args < <(bench_app_args "$work/app")
# Each driver line on standard error, stamped when it arrives.
("$app" "${args[@]}" --headless --script "$work/run.zs" 2>&1 >"$work/app.log" |
  while IFS= read -r line; do echo "$(now_ms) $line"; done >"$work/progress") &
runner=$!
sleep 0.2
pid=$(pgrep -n -f -- "--script $work/run.zs" || true)
[ -n "$pid" ] || { echo "the app did not start" >&2; exit 1; }
: >"$work/samples"
smaps=${BENCH_SMAPS:-}
if [ -n "$smaps" ]; then
  mkdir -p "$smaps"
  mapfile -t markNames <"$work/marks"
fi
marksSeen=0
# The helper with every process under it (WebKit's web and network processes,
# the sandbox, Xvfb).
tree() {
  local p
  for p in $(pgrep -P "$1"); do
    echo "$p"
    tree "$p"
  done
}
sum() { awk '{ s += $1 } END { printf "%.0f\n", s + 0 }'; }
# Sample: time, app RSS, app PSS, app CPU, engine processes, their PSS, their CPU.
while kill -0 "$pid" 2>/dev/null; do
  procs=()
  for h in $(pgrep -P "$pid" zelvo-web || true); do
    procs+=("$h")
    mapfile -t -O "${#procs[@]}" procs < <(tree "$h")
  done
  echo "$(now_ms) $(proc_kb "$pid" VmRSS 2>/dev/null || echo 0) $(proc_pss "$pid" 2>/dev/null || echo 0)" \
    "$(proc_cpu_ns "$pid")" "${#procs[@]}" \
    "$(for p in "${procs[@]}"; do proc_pss "$p" 2>/dev/null; done | sum)" \
    "$(for p in "${procs[@]}"; do proc_cpu_ns "$p"; done | sum)" >>"$work/samples"
  if [ -n "$smaps" ]; then
    # A mark gets the last copy known to be taken before it: one with no new
    # mark between the counts around it.
    n0=$(grep -c ': wait 1$' "$work/progress" || true)
    cat "/proc/$pid/smaps" >"$work/smaps.new" 2>/dev/null || true
    n1=$(grep -c ': wait 1$' "$work/progress" || true)
    while [ "$marksSeen" -lt "$n0" ] && [ "$marksSeen" -lt "${#markNames[@]}" ]; do
      [ -f "$work/smaps.last" ] && cp "$work/smaps.last" "$smaps/${markNames[$marksSeen]}.smaps"
      marksSeen=$((marksSeen + 1))
    done
    [ "$n0" = "$n1" ] && mv "$work/smaps.new" "$work/smaps.last"
  fi
  sleep 0.05
done
wait "$runner" || true
python3 - "$work/progress" "$work/samples" "$work/marks" "$visits" "$work/app.log" <<'PY'
import re, statistics, sys
names = [l.strip() for l in open(sys.argv[3])]
times = [int(l.split()[0]) for l in open(sys.argv[1]) if l.rstrip().endswith(": wait 1")]
if len(times) < len(names):
    sys.exit("marks missing from the driver's output: %s" % names[len(times):])
marks = dict(zip(names, times))
samples = [list(map(int, l.split())) for l in open(sys.argv[2]) if len(l.split()) == 7]
def at(t):  # the last sample at or before t
    s = [x for x in samples if x[0] <= t]
    return s[-1] if s else samples[0]
visits = int(sys.argv[4])
# The app's own log: from the graph page asked (as the summary is drawn) to the
# page's load reported, in the app's milliseconds.
asked, drawn = [], []
for line in open(sys.argv[5], errors="replace"):
    m = re.match(r"(\d+): (.*)", line)
    if not m:
        continue
    if "/grafica5/" in m.group(2):
        asked.append(int(m.group(1)))
    elif m.group(2).strip() == "Grafica: loaded" and len(drawn) < len(asked):
        drawn.append(int(m.group(1)))
loads = [d - a for a, d in zip(asked, drawn)]
if loads:
    print("graph asked to page loaded (app log): first visit %d ms; later visits median %d ms (max %d)" % (
        loads[0], statistics.median(loads[1:]) if len(loads) > 1 else 0, max(loads[1:]) if len(loads) > 1 else 0))
g, sh = at(marks["still"]), at(marks["shown"])
span = (sh[0] - g[0]) / 1000
busy = [x for x in samples if g[0] <= x[0] <= sh[0]]
print("still page %.1f s: engine processes %d, PSS %d kB together, CPU %.2f %% of a core; app CPU %.2f %%" % (
    span, max(x[4] for x in busy), sh[5], (sh[6] - g[6]) / 1e7 / span, (sh[3] - g[3]) / 1e7 / span))
b, a = at(marks["before"]), at(marks["after"])
print("app before the first visit: RSS %d kB, PSS %d kB; 2 s after visit %d: RSS %d kB (%+d), PSS %d kB (%+d)" % (
    b[1], b[2], visits, a[1], a[1] - b[1], a[2], a[2] - b[2]))
print("engine processes 2 s after leaving: %d" % a[4])
if "gone" in marks:
    print("engine processes 62 s after leaving: %d" % at(marks["gone"])[4])
PY
