# Every programme read and profile read comes without its last character: the
# week without Sunday's ",", the profiles without the last "," of Perfil 10.
. "$here/sim_admin.sh"
for path in /zelvo/obtenerdatosprogramacion_hash.php/ /zelvo/obtenerrangosdetemperatura_hash.php/; do
  sim_admin "/admin/fault?kind=noextra&path=$path" >/dev/null
done
