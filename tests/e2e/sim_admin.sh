# Helpers for the NAME.pre.sh and NAME.post.sh hooks of run_case.sh (sourced).
# Addresses that hold the password go to curl on its standard input, out of the
# process list.
sim_admin() { printf 'url = "%s%s"\n' "$(sim_endpoint admin)" "$1" | curl -fsS --max-time 10 -K -; }
sim_service() {
  printf 'url = "%s%s"\n' "$(sim_endpoint service)" "$1" | curl -fsS --max-time 10 --cacert "$(sim_endpoint ca)" -K -
}
# The ids of the account's devices of TYPE, in the order they were added.
sim_device_ids() {
  sim_admin "/admin/devices?user=$1" | sed 's/^#//' | tr ',' '\n' | paste -d, - - - - | awk -F, -v t="$2" '$2 == t { print $1 }'
}
# Lines of the simulator's request log that contain TEXT.
sim_requests() { grep -cF -- "$1" "$SIM_STATE/requests.log" || true; }
