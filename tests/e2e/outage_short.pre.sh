# The service drops the thermostat's first two status requests: the no-connection
# notice opens, and must close by itself at the first good reply.
. "$here/sim_admin.sh"
sim_admin "/admin/fault?kind=drop&path=/zelvo/php/datos_to_app_zelvohiste.php&count=2" >/dev/null
