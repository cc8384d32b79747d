. "$here/sim_admin.sh"
salon=$(sim_device_ids "$user" ZELVO | sed -n 1p)
dormitorio=$(sim_device_ids "$user" ZELVO | sed -n 2p)
to_dormitorio=$(sim_requests "topic=$dormitorio%2Festado&men=%2CSI%2C22")
to_salon=$(sim_requests "topic=$salon%2Festado&men=%2CSI%2C")
if [ "$to_dormitorio" != 1 ] || [ "$to_salon" != 0 ]; then
  echo "FAIL: target records: $to_dormitorio to Dormitorio ($dormitorio), $to_salon to Salón ($salon)" >&2
  grep -F publiestado "$SIM_STATE/requests.log" >&2 || true
  false
fi
