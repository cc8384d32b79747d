# The selected thermostat stops reporting: it takes records but the service
# goes on showing its old values, as a device that has dropped off would.
. "$here/sim_admin.sh"
salon=$(sim_device_ids "$user" ZELVO | sed -n 1p)
[ "$(sim_admin "/admin/device/report?id=$salon&on=0")" = "#" ] || { echo "FAIL: reports of $salon not stopped" >&2; false; }
