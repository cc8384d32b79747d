# Fifteen more accounts on the simulator, for sixteen homes in the app.
. "$here/sim_admin.sh"
for i in $(seq 2 16); do
  [ "$(sim_admin "/admin/account?user=$user-$i&password=$password")" = "#" ] || { echo "FAIL: account $i" >&2; false; }
done
