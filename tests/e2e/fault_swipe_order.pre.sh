# The service lists this account's types as "#PERSI,ZELVO,": its thermostats and
# meter go, a thermostat is added after the blinds.
. "$here/sim_admin.sh"
for id in $(sim_device_ids "$user" ZELVO) $(sim_device_ids "$user" CONSU); do
  sim_service "/zelvo/borrar_zelvo_de_db.php/?&user=$user&newpass=$password&idzelvo=$id" >/dev/null
done
sim_admin "/admin/device/add?user=$user&type=ZELVO&zone=Estudio" >/dev/null
types=$(sim_service "/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=$user&newpass=$password")
if [ "$types" != "#PERSI,ZELVO," ]; then
  echo "FAIL: the simulator lists the types as $types" >&2
  false
fi
