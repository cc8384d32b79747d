#!/usr/bin/env bash
# What the statistics screen's web view costs, headless on the real clock against
# zelvo-sim: the time from the summary on screen to the graph page drawn (the
# engine's start included), the app's and the helper's memory and CPU while the
# page is shown, and the app's memory 2 s after leaving the screen, against what
# it was before the screen opened. The helper (zelvo-web) runs only while shown.
# Usage: bench/web-view.sh [ZELVO_BINARY]   (default build/src/zelvo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
mapfile -t apps < <(bench_apps "$@")
app=${apps[0]}
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-web-view.XXXXXX")
trap 'sim_stop; rm -rf "$work"' EXIT
bench_sim "$work/sim"
bench_home "$app" "$work/app"
cat >"$work/run.zs" <<'SCRIPT'
wait-text "Termostato Conectado a Internet" 10000
wait-text "Revisión anual" 10000
tap-text " NO"
wait 3000
wait 1
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text "Ult.7 Dias"
wait-text "Temp. Maxima" 10000
wait 1
wait-field grafica cargada 20000
wait 1
wait 3000
wait 1
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
wait 1
wait 2000
wait 1
wait 500
SCRIPT
mapfile -t args < <(bench_app_args "$work/app")
# Each driver line on standard error, stamped when it arrives; each "wait 1"
# marks a moment (before, summary, graph, shown, left, after).
("$app" "${args[@]}" --headless --script "$work/run.zs" 2>&1 >"$work/app.log" |
  while IFS= read -r line; do echo "$(now_ms) $line"; done >"$work/progress") &
runner=$!
sleep 0.2
pid=$(pgrep -n -f -- "--script $work/run.zs" || true)
[ -n "$pid" ] || { echo "the app did not start" >&2; exit 1; }
: >"$work/samples"
# The helper with its own children (WebKit's web and network processes, Xvfb).
tree() {
  local p
  for p in $(pgrep -P "$1"); do
    echo "$p"
    tree "$p"
  done
}
tree_kb() { for p in "$@"; do proc_kb "$p" VmRSS 2>/dev/null; done | awk '{ s += $1 } END { print s + 0 }'; }
tree_cpu() { for p in "$@"; do proc_cpu_ns "$p"; done | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
while kill -0 "$pid" 2>/dev/null; do
  helper=$(pgrep -P "$pid" zelvo-web || true)
  procs=()
  [ -n "$helper" ] && mapfile -t procs < <(echo "$helper"; tree "$helper")
  echo "$(now_ms) $(proc_kb "$pid" VmRSS 2>/dev/null || echo 0) $(proc_cpu_ns "$pid") ${helper:-0} \
$(tree_kb "${procs[@]}") $(tree_cpu "${procs[@]}")" >>"$work/samples"
  sleep 0.05
done
wait "$runner"
python3 - "$work/progress" "$work/samples" <<'PY'
import sys
names = ["before", "summary", "graph", "shown", "left", "after"]
times = [int(l.split()[0]) for l in open(sys.argv[1]) if l.rstrip().endswith(": wait 1")]
marks = dict(zip(names, times))
samples = [list(map(int, l.split())) for l in open(sys.argv[2]) if len(l.split()) == 6]
def at(t):  # the last sample at or before t
    s = [x for x in samples if x[0] <= t]
    return s[-1] if s else samples[0]
need = ["before", "summary", "graph", "shown", "left", "after"]
missing = [m for m in need if m not in marks]
if missing:
    sys.exit("marks missing from the driver's output: %s" % missing)
b, g, sh, a = at(marks["before"]), at(marks["graph"]), at(marks["shown"]), at(marks["after"])
print("summary on screen to graph drawn: %d ms" % (marks["graph"] - marks["summary"]))
print("app RSS before the screen: %d kB; page shown: %d kB; 2 s after leaving: %d kB (%+d kB)" % (b[1], sh[1], a[1], a[1] - b[1]))
span = (sh[0] - g[0]) / 1000
print("page shown %.1f s: app CPU %.1f %%, helper (and its processes) CPU %.1f %%, RSS %d kB" % (
    span, (sh[2] - g[2]) / 1e7 / span, (sh[5] - g[5]) / 1e7 / span if sh[3] else 0, sh[4]))
print("helper running 2 s after leaving: %s" % ("yes" if a[3] else "no"))
PY
