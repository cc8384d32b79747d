#!/usr/bin/env bash
# Sets up, builds and runs Zelvo on the local simulator (zelvo-sim, seeded with a
# demo home). With a display it opens the app's window; without one it runs a
# short headless tour that writes a screenshot of each screen and prints where.
# ZELVO_HEADLESS=1 forces the tour; ZELVO_DEMO_USER / ZELVO_DEMO_PASSWORD set the
# demo account (default demo / demo). A push broker (mosquitto) runs beside the
# simulator on loopback with fresh passwords each run: the simulator publishes its
# devices' switch alerts there and the app takes them through --push-url.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release >/dev/null
. scripts/lib/sim.sh
. scripts/lib/broker.sh

user=${ZELVO_DEMO_USER:-demo}
password=${ZELVO_DEMO_PASSWORD:-demo}
if [ "${ZELVO_HEADLESS:-0}" != 1 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  mode=window
  run=$root/out/run      # kept between runs, like a phone's data
else
  mode=tour
  run=$root/out/tour-run  # made anew for every tour
  rm -rf "$run"
fi
mkdir -p "$run"
trap 'sim_stop; broker_stop; rm -f "$run"/*.zs' EXIT
# Passwords travel in the environment of the one process that needs each.
service_pw=$(broker_new_password)
app_pw=$(broker_new_password)
ZELVO_PUSH_SERVICE_PASSWORD=$service_pw ZELVO_PUSH_APP_PASSWORD=$app_pw broker_start "$run/broker"
push_url=mqtt://127.0.0.1:$BROKER_PORT
echo "push broker on $push_url (log: $run/broker/broker.log)"
ZELVO_SIM_DEMO_PASSWORD=$password ZELVO_SIM_PUSH_PASSWORD=$service_pw \
  sim_start "$root/build/sim/zelvo-sim" "$run/sim" --seed demo --demo-user "$user" --push-url "$push_url"
echo "zelvo-sim serves $(sim_endpoint service) (log: $run/sim/sim.log)"
export ZELVO_PUSH_PASSWORD=$app_pw

app=("$root/build/src/zelvo" --data-dir "$run/app" --service-url "$(sim_endpoint service)"
  --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)"
  --push-url "$push_url")

# The first run adds the demo home through the homes screen, as a person would.
# ZELVO_NO_DEMO_HOME=1 leaves the phone without a home: the app opens on the
# link-device screen, which sets up the simulator's device in set-up mode.
if [ "${ZELVO_NO_DEMO_HOME:-0}" != 1 ] && [ ! -f "$run/app/.demo-home" ]; then
  fill_script scripts/tour/add-demo-home.zs "$run/add-home.zs" "$user" "$password" "$run"
  "${app[@]}" --headless --fast --script "$run/add-home.zs" >"$run/add-home.log" 2>&1 \
    || { echo "adding the demo home failed; see $run/add-home.log" >&2; exit 1; }
  touch "$run/app/.demo-home"
fi

if [ "$mode" = window ]; then
  echo "Opening Zelvo; close the window to stop."
  "${app[@]}"
else
  shots=$root/out/tour
  rm -rf "$shots"
  mkdir -p "$shots"
  fill_script scripts/tour/tour.zs "$run/tour.zs" "$user" "$password" "$shots"
  "${app[@]}" --headless --fast --script "$run/tour.zs" >"$run/tour.log" 2>&1 \
    || { echo "the tour failed; see $run/tour.log" >&2; tail -5 "$run/tour.log" >&2; exit 1; }
  echo "No display: ran the headless tour. Screenshots:"
  ls -1 "$shots"/*.png | sed 's/^/  /'
fi
