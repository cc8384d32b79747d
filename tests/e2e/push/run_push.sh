#!/usr/bin/env bash
# End to end through the push broker: mosquitto on a free loopback port, a
# zelvo-sim seeded with the demo home that publishes there, and the app headless
# on the real clock with --push-url. Two homes are added first by a fast run
# (homes.zs): "Casa", the demo account (two thermostats, two blinds controllers,
# a meter), and "Piso", a second account with one thermostat ("Estudio"). A
# third account's thermostat ("Marca") belongs to neither home: a script
# subscribes it through the driver to mark a point in the stream of messages.
#
# Each case then runs CASE.zs (and, for a restart, CASE-2.zs in a second run on
# the same data), and this harness plays the service beside it: it waits for the
# broker's acknowledgements in the app's log ("push: the broker took topic …" /
# "… dropped topic …"), then has the simulator publish alerts through its admin
# interface (/admin/device/alert). Nothing waits for a time: every step waits for
# a log line, a text or a field, bounded only as a failure. Afterwards the log
# says which topics delivered ("push: message on topic …"): a topic that must be
# silent after a point fails the run if a message on it came after that point.
# Also checked: each notice within a second of the simulator's publish, the sound
# reaching SDL's disk audio driver, and no password in any output.
# Usage: run_push.sh CASE ZELVO ZELVO_SIM OUT
set -euo pipefail
case=$1 zelvo=$2 simbin=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/scripts/lib/sim.sh"
. "$root/scripts/lib/broker.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-e2e-push-$case.XXXXXX")
shots=$out/shots
mkdir -p "$shots"
app_pid=
cleanup() {
  set +e
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  sim_stop
  broker_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  status=1
}
status=0
dump_logs() {
  local log
  for log in "$work"/*.log; do
    echo "--- $(basename "$log") (last 40 lines)" >&2
    tail -40 "$log" >&2
  done
  echo "--- simulator log (last 20 lines)" >&2
  tail -20 "$work/sim/sim.log" >&2
}
# A step that cannot be waited for ends the case: what follows would mean nothing.
abort() {
  fail "$*"
  dump_logs
  exit 1
}

user=e2e-push
password="Mk-$RANDOM-$RANDOM-pw"
piso_user=e2e-piso
piso_password="Mp-$RANDOM-$RANDOM-pw"
service_pw=$(broker_new_password)
app_pw=$(broker_new_password)
ZELVO_PUSH_SERVICE_PASSWORD=$service_pw ZELVO_PUSH_APP_PASSWORD=$app_pw broker_start "$work/broker"
push_url=mqtt://127.0.0.1:$BROKER_PORT
# Devices take a record at once; the harness, not the clock, decides when alerts come.
ZELVO_SIM_DEMO_PASSWORD=$password ZELVO_SIM_PUSH_PASSWORD=$service_pw \
  sim_start "$simbin" "$work/sim" --seed demo --demo-user "$user" --push-url "$push_url" --publish-delay-ms 0
admin=$(sim_endpoint admin)
admin_get() { curl -sf "$admin$1"; }
# "id type" per device of an account, in the order the service lists them.
devices_of() { admin_get "/admin/devices?user=$1" | sed 's/^#//' | tr ',' '\n' | paste -d' ' - - - - | cut -d' ' -f1,2; }
new_device() { admin_get "/admin/device/add?user=$1&type=ZELVO&zone=$2" | sed 's/^#//'; }
admin_get "/admin/account?user=$piso_user&password=$piso_password" >/dev/null
admin_get "/admin/account?user=e2e-otro&password=Mo-$RANDOM-pw" >/dev/null
piso=$(new_device "$piso_user" Estudio)
marca=$(new_device e2e-otro Marca)
mapfile -t casa < <(devices_of "$user" | cut -d' ' -f1)
casa_blinds=$(devices_of "$user" | awk '$2 == "PERSI" { print $1 }' | tail -1)
[ "${#casa[@]}" = 5 ] && [ -n "$piso" ] && [ -n "$marca" ] && [ -n "$casa_blinds" ] ||
  { echo "FAIL: the homes are not as seeded: ${casa[*]} / $piso / $marca" >&2; exit 1; }

app=("$zelvo" --headless --data-dir "$work/app" --service-url "$(sim_endpoint service)"
  --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)")
fill() {
  fill_script "$1" "$2" "$user" "$password" "$shots/push-$case"
  sed -i -e "s/@PISO_USER@/$piso_user/g" -e "s/@PISO_PASSWORD@/$piso_password/g" -e "s/@MARCA@/$marca/g" "$2"
}
fill "$here/homes.zs" "$work/homes.zs"
"${app[@]}" --fast --script "$work/homes.zs" >"$work/homes.log" 2>&1 ||
  { echo "FAIL: adding the two homes" >&2; tail -20 "$work/homes.log" >&2; exit 1; }

# Runs the app on a script in the background, each output line with the wall-clock
# time (µs) it came out at.
start_app() {
  local script=$1 log=$2
  fill "$script" "$work/run.zs"
  { ZELVO_PUSH_PASSWORD=$app_pw SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
    "${app[@]}" --push-url "$push_url" --script "$work/run.zs" 2>&1 || echo "exit $?"; } |
    while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done >"$log" &
  app_pid=$!
  app_log=$log
}
finish_app() {
  wait "$app_pid" || true
  app_pid=
  if grep -q '^[0-9]* exit ' "$app_log"; then fail "the script $(basename "$app_log" .log) failed"; fi
}
# Waits until the app's log holds COUNT lines (1 by default) matching PATTERN; fails
# when the app has ended first or after a minute, the bound of a broken run.
wait_log() {
  local pattern=$1 want=${2:-1} i
  for i in $(seq 1 1200); do
    [ "$(grep -cE -- "$pattern" "$app_log" || true)" -ge "$want" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  abort "the app's log never had $want of: $pattern"
}
took() { wait_log "push: the broker took topic $1\$" "${2:-1}"; }
dropped() { wait_log "push: the broker dropped topic $1\$" "${2:-1}"; }
# Has the simulator publish a device's alert; the line where the log stands then.
alert() {
  admin_get "/admin/device/alert?id=$1" >/dev/null || fail "the simulator did not publish for $1"
}
mark() { wc -l <"$app_log"; }
# No message on any of the topics after line FROM of the log.
silent_after() {
  local from=$1 id
  shift
  for id in "$@"; do
    if tail -n "+$((from + 1))" "$app_log" | grep -q "push: message on topic $id\$"; then
      fail "a message on $id came through after it should have stopped"
    fi
  done
}
delivered() { grep -q "push: message on topic $1\$" "$app_log" || fail "no message on $1 came through"; }

. "$here/$case.sh"

# Publish → notice: the simulator's last publish for the device before it, and the moment
# the screenshot after the wait for its notice came out (the wait returns in the
# turn it shows). `latency_checks` holds "id=shot" pairs.
for id_text in ${latency_checks:-}; do
  id=${id_text%%=*} text=${id_text#*=}
  s=$(grep -E ": screenshot .*-$text\.png\$" "$latency_log" | head -1 | cut -d' ' -f1 | sed 's/...$//' || true)
  p=$(grep -F "published zelvo/devices/$id at" "$work/sim/sim.log" | sed 's/.* at \([0-9]*\) ms:.*/\1/' |
    awk -v s="${s:-0}" '$1 <= s { p = $1 } END { print p }' || true)
  if [ -z "$p" ] || [ -z "$s" ]; then
    fail "no publish or no notice for $id"
    continue
  fi
  latency=$((s - p))
  echo "push latency ($id): ${latency} ms from the simulator's publish to the notice on screen"
  [ -n "${ZELVO_PUSH_LATENCY_FILE:-}" ] && echo "$id $latency" >>"$ZELVO_PUSH_LATENCY_FILE"
  [ "$latency" -le 1000 ] && [ "$latency" -ge 0 ] || fail "the notice for $id took ${latency} ms"
done
if [ "${check_sound:-0}" = 1 ]; then
  loud=0
  [ -f "$work/audio.raw" ] && loud=$(LC_ALL=C tr -d '\000' <"$work/audio.raw" | wc -c)
  [ "$loud" -ge 500 ] || fail "no sound reached the audio output"
fi
for secret in "$password" "$piso_password" "$service_pw" "$app_pw"; do
  if grep -rqF -- "$secret" "$work"/*.log "$work/sim/sim.log" "$work/broker" 2>/dev/null; then
    fail "a password appears in an output or in the broker's files"
  fi
done
if [ -s "$work/sim/refused.log" ]; then
  fail "zelvo-sim refused requests for their form:"
  cat "$work/sim/refused.log" >&2
fi
if [ "$status" != 0 ]; then dump_logs; fi
exit "$status"
