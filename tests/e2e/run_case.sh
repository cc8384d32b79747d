#!/usr/bin/env bash
# Runs one end-to-end script: a fresh zelvo-sim seeded with the demo home, the
# app headless and fast against it. Screenshots go to OUT/shots/NAME-*.png.
# Usage: run_case.sh SCRIPT ZELVO ZELVO_SIM OUT
set -euo pipefail
script=$1 zelvo=$2 simbin=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/sim.sh"
name=$(basename "$script" .zs)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-e2e-$name.XXXXXX")
shots=$out/shots
mkdir -p "$shots"
trap 'sim_stop; rm -rf "$work"' EXIT
user=e2e-user
# A marker password: the test fails if it ever shows up in the app's output.
password="Mk-$RANDOM-$RANDOM-pw"
ZELVO_SIM_DEMO_PASSWORD=$password sim_start "$simbin" "$work/sim" --seed demo --demo-user "$user"
fill_script "$script" "$work/case.zs" "$user" "$password" "$shots/$name"
status=0
"$zelvo" --headless --fast --data-dir "$work/app" --service-url "$(sim_endpoint service)" \
  --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)" \
  --script "$work/case.zs" >"$work/app.log" 2>&1 || status=$?
if grep -qF -- "$password" "$work/app.log"; then
  echo "FAIL: the password appears in the app's output" >&2
  status=1
fi
if grep -rqF -- "$password" "$work/app" 2>/dev/null; then
  # The credential store is the one file allowed to hold it.
  if grep -rlF -- "$password" "$work/app" | grep -v '/credentials$' >&2; then
    echo "FAIL: the password appears in the app's files above" >&2
    status=1
  fi
fi
if grep -qF -- "$password" "$work/sim/requests.log" 2>/dev/null; then
  echo "FAIL: the password appears in the simulator's request log" >&2
  status=1
fi
if [ "$status" != 0 ]; then
  echo "--- app output (last 40 lines)" >&2
  tail -40 "$work/app.log" >&2
  echo "--- simulator log (last 20 lines)" >&2
  tail -20 "$work/sim/sim.log" >&2
fi
exit "$status"
