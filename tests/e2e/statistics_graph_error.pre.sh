# The graph server drops every connection to the thermostat's graph page.
. "$here/sim_admin.sh"
sim_admin "/admin/fault?kind=drop&path=/grafica5/" >/dev/null
