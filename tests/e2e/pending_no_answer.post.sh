# The mode went out once and the device took it: only its report is missing.
. "$here/sim_admin.sh"
salon=$(sim_device_ids "$user" ZELVO | sed -n 1p)
state=$(sim_admin "/admin/device/publish?id=$salon")
records=$(sim_requests "topic=$salon%2Festado&men=%2CSI%2C")
if [[ "$state" != "#taken,"* ]] || [ "$records" != 1 ]; then
  echo "FAIL: the mode record: '$state', sent $records times" >&2
  grep -F publiestado "$SIM_STATE/requests.log" >&2 || true
  false
fi
