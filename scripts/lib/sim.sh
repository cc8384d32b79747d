# Shared by the run script and the end-to-end tests: starts zelvo-sim on free
# loopback ports and reads what it serves. Source it, then:
#   sim_start BIN STATE_DIR [extra sim options…]   (sets SIM_PID)
#   sim_endpoint KEY                                (service, graph, ca, ap, user, admin)
#   sim_stop
sim_start() {
  local bin=$1 state=$2
  shift 2
  mkdir -p "$state"
  rm -f "$state/endpoints"
  "$bin" --state-dir "$state" --https-port 0 --graph-port 0 --ap-port 0 "$@" >"$state/sim.log" 2>&1 &
  SIM_PID=$!
  SIM_STATE=$state
  local i
  for i in $(seq 1 200); do
    if [ -f "$state/endpoints" ] && grep -q "^pid $SIM_PID\$" "$state/endpoints"; then return 0; fi
    if ! kill -0 "$SIM_PID" 2>/dev/null; then
      echo "zelvo-sim did not start; its log:" >&2
      cat "$state/sim.log" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "zelvo-sim did not write $state/endpoints in time" >&2
  return 1
}

sim_endpoint() {
  awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$SIM_STATE/endpoints"
}

sim_stop() {
  if [ -n "${SIM_PID:-}" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=
  fi
}

# Writes a driver script from a template, filling @USER@, @PASSWORD@ and @OUT@.
# The result may hold a password: it is made readable by its owner only.
fill_script() {
  local template=$1 out=$2 user=$3 password=$4 outdir=$5
  local text
  text=$(<"$template")
  text=${text//@USER@/$user}
  text=${text//@PASSWORD@/$password}
  text=${text//@OUT@/$outdir}
  (umask 077 && printf '%s\n' "$text" >"$out")
}
