# The thermostat status answers "%" to its first eighteen requests: the screen
# stops after sixteen ticks and must come back by itself.
. "$here/sim_admin.sh"
sim_admin "/admin/fault?kind=pct&path=/zelvo/php/datos_to_app_zelvohiste.php&count=18" >/dev/null
