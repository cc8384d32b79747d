#!/usr/bin/env bash
# kill -9 of the real app at many moments while it saves a home typed into the
# homes screen ("Añadir", "Enviar"), against a zelvo-sim of its own. After each
# kill the data folder holds the home with its password or no home: a row of
# datos_alfa whose password is in neither the row nor the credential file is a
# fault. Each run starts from an empty data folder; the kill comes at a random
# moment between the "Enviar" tap and a little past the notice that the home is
# saved (that span timed once first, on a whole run), more of them early on.
# Usage: kill_add_loop.sh ZELVO ZELVO_SIM [KILLS]
set -euo pipefail
zelvo=$1 simbin=$2 kills=${3:-300}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/sim.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-kill-add.XXXXXX")
app_pid=
trap '[ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null; sim_stop; rm -rf "$work"' EXIT

user=kill-user
password="Mk-$RANDOM-$RANDOM-pw"
ZELVO_SIM_DEMO_PASSWORD=$password sim_start "$simbin" "$work/sim" --seed demo --demo-user "$user" --publish-delay-ms 0
cat >"$work/add.zs.in" <<'ZS'
wait-text "Viviendas" 20000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 20000
field 1 "Casa"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 20000
expect-text "Casa   @USER@"
ZS
fill_script "$work/add.zs.in" "$work/add.zs" "$user" "$password" "$work"

# Starts the app on a fresh data folder; returns once it has typed "Enviar".
start_app() {
  rm -rf "$work/app" "$work/app.log"
  : >"$work/app.log"
  "$zelvo" --headless --fast --data-dir "$work/app" --service-url "$(sim_endpoint service)" \
    --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)" \
    --script "$work/add.zs" >"$work/app.log" 2>&1 &
  app_pid=$!
  until grep -q "tap-text Enviar" "$work/app.log"; do
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the app ended before Enviar"; cat "$work/app.log"; exit 1; }
    sleep 0.002
  done
}
now_us() { local t; t=$(date +%s%N); echo $((t / 1000)); }

# Whole run once: the add must succeed, and it gives the span the kills fall in.
start_app
t0=$(now_us)
until grep -q "expect-text Casa" "$work/app.log"; do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.001
done
span=$(($(now_us) - t0))
span=$((span + span / 4))
wait "$app_pid" || { echo "FAIL: the add did not succeed"; cat "$work/app.log"; exit 1; }
app_pid=

saved=0 none=0 without=0
# One kill at a random moment of the span; counts what it left.
kill_once() {
  local i=$1
  start_app
  # Skewed towards the start of the span, where the save is.
  r=$(((RANDOM * 32768 + RANDOM) % (span + 1)))
  delay=$((r * r / span))
  sleep "$(printf '0.%06d' "$delay")"
  kill -9 "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  rows=
  if [ -f "$work/app/data.db" ]; then
    # Opened for writing, as the next start does: a journal left is rolled back.
    rows=$(sqlite3 "$work/app/data.db" "SELECT user || '|' || password FROM datos_alfa" 2>/dev/null || true)
  fi
  if [ -z "$rows" ]; then
    none=$((none + 1))
    return
  fi
  creds=$work/app/credentials
  if [ "$rows" = "$user|" ] && [ -f "$creds" ] && grep -q "^datos_alfa/$user	" "$creds"; then
    saved=$((saved + 1))
  else
    without=$((without + 1))
    echo "kill $i after ${delay} us: a home without its password (row: ${rows%%|*})"
  fi
}
for i in $(seq 1 "$kills"); do kill_once "$i"; done
# The span was timed on one run; on a loaded machine the save may come later or
# sooner than then. Until the kills have fallen on both sides of it, a few more
# rounds with the span widened or narrowed.
for round in 1 2 3 4; do
  [ "$saved" -gt 0 ] && [ "$none" -gt 0 ] && break
  if [ "$saved" = 0 ]; then span=$((span * 2)); else span=$((span / 2 + 1)); fi
  for i in $(seq 1 50); do kill_once "extra-$round-$i"; done
done
echo "$kills kills over ${span} us after Enviar: $saved homes saved with their password, $none no home, $without homes without password"
[ "$without" = 0 ] || { echo "FAIL: homes left without their password"; exit 1; }
[ "$saved" -gt 0 ] && [ "$none" -gt 0 ] || { echo "FAIL: the kills did not straddle the save"; exit 1; }
echo "kill loop over Añadir: ok"
