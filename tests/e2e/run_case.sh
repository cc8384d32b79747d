#!/usr/bin/env bash
# Runs one end-to-end script: a fresh zelvo-sim seeded with the demo home, the
# app headless against it. Screenshots go to OUT/shots/NAME-*.png.
# A script may come with NAME.pre.sh (run before the app, to set the simulator
# up through its admin interface) and NAME.post.sh (run after, to check what the
# simulator saw); both are sourced here with the simulator's endpoints at hand.
# Usage: run_case.sh SCRIPT ZELVO ZELVO_SIM OUT
#
# Lines of the script that the app reads as comments tell the run more:
#   #e2e realtime               the app on its real clock and the devices taking a
#                               record after the simulator's own delay; otherwise the
#                               app runs on its fast virtual clock, devices take a
#                               record at once, and a set-up device gets onto its home
#                               network at its account's 20th status request (16 quick
#                               polls of a screen without data, then 4 steady ones:
#                               past the point where a screen would give up on it)
#   #e2e from-day-2             on the 1st of a month the app's wall clock starts on
#                               the 2nd at the same time (for what shows only once a
#                               full day of the month has passed)
#   #e2e admin-expect PATH TEXT after the run, the simulator's admin PATH must answer
#                               with TEXT in its body (e.g. a message's answer)
# Every run is also a check of the app's requests: it fails when the simulator
# refused any of them for its form. ZELVO_E2E_BAD_REQUEST=1 sends one malformed
# request beside the app, to show that such a run fails.
set -euo pipefail
script=$1 zelvo=$2 simbin=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/sim.sh"
name=$(basename "$script" .zs)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-e2e-$name.XXXXXX")
shots=$out/shots
mkdir -p "$shots"
trap 'sim_stop; rm -rf "$work"' EXIT

# GET on a plain-HTTP loopback server of the simulator (admin, access point); the body.
http_get() {
  local hostport=${1#http://} target=$2 reply
  exec 3<>"/dev/tcp/${hostport%:*}/${hostport##*:}"
  printf 'GET %s HTTP/1.0\r\nHost: %s\r\n\r\n' "$target" "${hostport%:*}" >&3
  reply=$(cat <&3)
  exec 3>&-
  printf '%s' "${reply#*$'\r\n\r\n'}"
}

realtime=0
if grep -qx '#e2e realtime' "$script"; then realtime=1; fi
sim_args=(--seed demo)
app_args=()
if [ "$realtime" = 1 ]; then :; else
  sim_args+=(--publish-delay-ms 0 --join-after-polls 20)
  app_args+=(--fast)
fi
if grep -qx '#e2e from-day-2' "$script" && [ "$(date +%d)" = 01 ]; then
  app_args+=(--now "$(date +%Y-%m)-02T$(date +%H:%M)")
fi

user=e2e-user
# A marker password: the test fails if it ever shows up in the app's output.
password="Mk-$RANDOM-$RANDOM-pw"
: >"$work/started"
ZELVO_SIM_DEMO_PASSWORD=$password sim_start "$simbin" "$work/sim" "${sim_args[@]}" --demo-user "$user"
fill_script "$script" "$work/case.zs" "$user" "$password" "$shots/$name"
if [ "${ZELVO_E2E_BAD_REQUEST:-0}" = 1 ]; then
  http_get "$(sim_endpoint ap)" "/?accion=nada" >/dev/null
fi
status=0
hooks=$(dirname "$script")/$name
# shellcheck source=/dev/null
[ -f "$hooks.pre.sh" ] && { . "$hooks.pre.sh" || status=$?; }
[ "$status" = 0 ] && { "$zelvo" --headless "${app_args[@]}" --data-dir "$work/app" \
  --service-url "$(sim_endpoint service)" --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" \
  --ap-address "$(sim_endpoint ap)" --script "$work/case.zs" >"$work/app.log" 2>&1 || status=$?; }
# shellcheck source=/dev/null
[ "$status" = 0 ] && [ -f "$hooks.post.sh" ] && { . "$hooks.post.sh" || status=$?; }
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
if grep -rlF -- "$password" "$work/sim" 2>/dev/null >&2; then
  echo "FAIL: the password appears in the simulator's files above" >&2
  status=1
fi
# Nor in any file written under the temporary folder during the run, but the
# driver script that types it and the credential store.
tmp=${TMPDIR:-/tmp}
if find "$tmp" -xdev -type f -newer "$work/started" -size -8M -readable 2>/dev/null \
  | grep -v -e "^$work/case.zs$" -e "^$work/app/credentials$" \
  | xargs -r -d '\n' grep -lF -- "$password" 2>/dev/null >&2; then
  echo "FAIL: the password appears in the temporary files above" >&2
  status=1
fi
if [ -s "$work/sim/refused.log" ]; then
  echo "FAIL: zelvo-sim refused requests for their form:" >&2
  cat "$work/sim/refused.log" >&2
  status=1
fi
while read -r _ _ path text; do
  body=$(http_get "$(sim_endpoint admin)" "$path")
  if [[ "$body" != *"$text"* ]]; then
    echo "FAIL: the simulator's $path answers '$body', without '$text'" >&2
    status=1
  fi
done < <(grep '^#e2e admin-expect ' "$script" || true)
if [ "$status" != 0 ]; then
  echo "--- app output (last 40 lines)" >&2
  tail -40 "$work/app.log" >&2
  echo "--- simulator log (last 20 lines)" >&2
  tail -20 "$work/sim/sim.log" >&2
fi
exit "$status"
