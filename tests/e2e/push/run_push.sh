#!/usr/bin/env bash
# End to end through the push broker: mosquitto on a free loopback port, a
# zelvo-sim seeded with the demo home that publishes its switch alerts there, and
# the app on the real clock subscribed through --push-url. The demo home is
# added first by a fast run; push.zs then drives the thermostat. Checks: no
# notice while unsubscribed (push.zs), each notice within a second of the
# simulator's publish, the sound reaching SDL's disk audio driver, and no
# password in any output. Prints the measured latencies.
# Usage: run_push.sh ZELVO ZELVO_SIM OUT
set -euo pipefail
zelvo=$1 simbin=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/scripts/lib/sim.sh"
. "$root/scripts/lib/broker.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-e2e-push.XXXXXX")
shots=$out/shots
mkdir -p "$shots"
trap 'sim_stop; broker_stop; rm -rf "$work"' EXIT

user=e2e-push
password="Mk-$RANDOM-$RANDOM-pw"
service_pw=$(broker_new_password)
app_pw=$(broker_new_password)
ZELVO_PUSH_SERVICE_PASSWORD=$service_pw ZELVO_PUSH_APP_PASSWORD=$app_pw broker_start "$work/broker"
push_url=mqtt://127.0.0.1:$BROKER_PORT
ZELVO_SIM_DEMO_PASSWORD=$password ZELVO_SIM_PUSH_PASSWORD=$service_pw \
  sim_start "$simbin" "$work/sim" --seed demo --demo-user "$user" --push-url "$push_url"
# The first thermostat of the demo home: the one its thermostat screen shows.
device=$(curl -sf "$(sim_endpoint admin)/admin/devices?user=$user" | tr ',' '\n' | sed 's/^#//' |
  awk 'NR % 4 == 1 { id = $0 } NR % 4 == 2 && $0 == "ZELVO" { print id; exit }')
[ -n "$device" ] || { echo "FAIL: the demo home has no thermostat" >&2; exit 1; }

app=("$zelvo" --headless --data-dir "$work/app" --service-url "$(sim_endpoint service)"
  --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)"
  --push-url "$push_url")
fill_script "$root/scripts/tour/add-demo-home.zs" "$work/add-home.zs" "$user" "$password" "$work"
ZELVO_PUSH_PASSWORD=$app_pw "${app[@]}" --fast --script "$work/add-home.zs" >"$work/add-home.log" 2>&1 ||
  { echo "FAIL: adding the demo home" >&2; tail -20 "$work/add-home.log" >&2; exit 1; }
fill_script "$here/push.zs" "$work/case.zs" "$user" "$password" "$shots/push"
sed -i "s/@DEVICE@/$device/g" "$work/case.zs"

# Every line of the app's output gets the wall-clock time it came out at (µs).
status=0
{ ZELVO_PUSH_PASSWORD=$app_pw SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
  "${app[@]}" --script "$work/case.zs" 2>&1 || echo "exit $?"; } |
  while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done >"$work/app.log"
if grep -q '^[0-9]* exit ' "$work/app.log"; then
  echo "FAIL: the push script failed" >&2
  status=1
fi

# Publish → notice: the simulator's publish time, and the moment the line after
# each wait for the notice came out (the wait returns in the turn it shows).
publish_ms() { grep -F "published zelvo/devices/$device at" "$work/sim/sim.log" | grep -F "$1" | tail -1 |
  sed 's/.* at \([0-9]*\) ms:.*/\1/'; }
shown_ms() { grep -F ": expect-text $1" "$work/app.log" | head -1 | cut -d' ' -f1 | sed 's/...$//'; }
received=$(grep -c "push: message on topic $device" "$work/app.log" || true)
if [ "$status" = 0 ]; then
  for change in apagada encendida; do
    p=$(publish_ms "$change") s=$(shown_ms "$change")
    if [ -z "$p" ] || [ -z "$s" ]; then
      echo "FAIL: no publish or no notice for \"$change\"" >&2
      status=1
      continue
    fi
    latency=$((s - p))
    echo "push latency ($change): ${latency} ms from the simulator's publish to the notice on screen"
    [ -n "${ZELVO_PUSH_LATENCY_FILE:-}" ] && echo "$change $latency" >>"$ZELVO_PUSH_LATENCY_FILE"
    if [ "$latency" -gt 1000 ] || [ "$latency" -lt 0 ]; then
      echo "FAIL: the \"$change\" notice took ${latency} ms" >&2
      status=1
    fi
  done
  publishes=$(grep -c "published zelvo/devices/$device at" "$work/sim/sim.log" || true)
  if [ "$publishes" -lt 3 ] || [ "$received" != 2 ]; then
    echo "FAIL: $publishes publishes for $device, $received received (want 3 or more, and 2)" >&2
    status=1
  fi
  # The sound: samples other than silence reached the disk driver's file.
  loud=0
  [ -f "$work/audio.raw" ] && loud=$(LC_ALL=C tr -d '\000' <"$work/audio.raw" | wc -c)
  if [ "$loud" -lt 500 ]; then
    echo "FAIL: no sound reached the audio output" >&2
    status=1
  fi
fi
for secret in "$password" "$service_pw" "$app_pw"; do
  if grep -rqF -- "$secret" "$work/app.log" "$work/add-home.log" "$work/sim/sim.log" "$work/broker" 2>/dev/null; then
    echo "FAIL: a password appears in an output or in the broker's files" >&2
    status=1
  fi
done
if [ "$status" != 0 ]; then
  echo "--- app output (last 40 lines)" >&2
  tail -40 "$work/app.log" >&2
  echo "--- simulator log (last 20 lines)" >&2
  tail -20 "$work/sim/sim.log" >&2
fi
exit "$status"
