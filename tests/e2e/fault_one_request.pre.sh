# The account check's connection is dropped once.
. "$here/sim_admin.sh"
sim_admin "/admin/fault?kind=drop&path=/zelvo/php/comprobar_user_desde_app_hash.php&count=1" >/dev/null
