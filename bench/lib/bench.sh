# Shared by the whole-process benchmark scripts. Source it after setting `root`.
#   bench_apps "$@"            the app binaries to measure: the arguments, or build/src/zelvo
#   bench_sim DIR              starts zelvo-sim with the demo home in DIR (loopback, free ports)
#   bench_home APP DATA        stores the demo home in the data folder DATA, as a person would
#   bench_app_args DATA        the app's options against the running simulator
#   proc_kb PID FIELD          a /proc/PID/status field in kB (VmRSS, VmHWM)
#   proc_pss PID               proportional set size in kB
#   proc_cpu_ns PID            CPU time of all its threads in ns (the scheduler's count)
#   proc_threads PID
#   now_ms                     a monotonic-enough wall clock in ms
#   xvfb_start DIR             a private Xvfb display (pid in $xvfb), exported as DISPLAY
#   proc_wakeups PID           context switches of all its threads so far (each one a wake-up or a preemption)
# Everything stays on loopback: the set-up address is the simulator's.
. "$root/scripts/lib/sim.sh"

BENCH_USER=bench
BENCH_PASSWORD=${ZELVO_BENCH_PASSWORD:-bench-$RANDOM$RANDOM}

bench_apps() {
  if [ $# -gt 0 ]; then
    printf '%s\n' "$@"
  else
    [ -x "$root/build/src/zelvo" ] || bash "$root/scripts/build.sh" release >/dev/null
    echo "$root/build/src/zelvo"
  fi
}

bench_sim() {
  [ -x "$root/build/sim/zelvo-sim" ] || bash "$root/scripts/build.sh" release >/dev/null
  ZELVO_SIM_DEMO_PASSWORD=$BENCH_PASSWORD sim_start "$root/build/sim/zelvo-sim" "$1" --seed demo \
    --demo-user "$BENCH_USER"
}

bench_app_args() {
  printf '%s\n' --data-dir "$1" --service-url "$(sim_endpoint service)" --graph-url "$(sim_endpoint graph)" \
    --ca-file "$(sim_endpoint ca)" --ap-address "$(sim_endpoint ap)"
}

bench_home() {
  local app=$1 data=$2 script
  script=$(dirname "$data")/add-home-$$.zs
  fill_script "$root/scripts/tour/add-demo-home.zs" "$script" "$BENCH_USER" "$BENCH_PASSWORD" "$data"
  mapfile -t args < <(bench_app_args "$data")
  "$app" "${args[@]}" --headless --fast --script "$script" >"$data.home.log" 2>&1 \
    || { echo "storing the demo home failed; see $data.home.log" >&2; rm -f "$script"; return 1; }
  rm -f "$script"
}

proc_kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }
proc_pss() { awk '$1 == "Pss:" { print $2 }' "/proc/$1/smaps_rollup"; }
proc_threads() { awk '$1 == "Threads:" { print $2 }' "/proc/$1/status"; }
# Finer than the 10 ms ticks of /proc/PID/stat, which an idle minute barely moves.
proc_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
# Percent of one core from a CPU time in ns over a number of seconds.
cpu_percent() { echo "scale=3; $1 / 10000000 / $2" | bc; }
now_ms() { date +%s%3N; }
proc_wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
xvfb_start() {
  local display=:$((90 + RANDOM % 400)) i
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  # Ready once its socket is there.
  for i in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display
  unset WAYLAND_DISPLAY
}
