. "$here/sim_admin.sh"
checks=$(sim_requests " service /zelvo/php/comprobar_user_desde_app_hash.php")
dropped=$(grep -F " service /zelvo/php/comprobar_user_desde_app_hash.php" "$SIM_STATE/requests.log" | grep -cF "[fault]" || true)
if [ "$checks" != 2 ] || [ "$dropped" != 1 ]; then
  echo "FAIL: $checks account checks reached the simulator ($dropped dropped) for two Enviar" >&2
  grep -F comprobar "$SIM_STATE/requests.log" >&2 || true
  false
fi
