. "$here/sim_admin.sh"
# One day write, Monday's; no profile write.
writes=$(grep -F " service /zelvo/anadir_dia_programacion15_a_db_hash.php/" "$SIM_STATE/requests.log" || true)
profiles=$(sim_requests " service /zelvo/cambiar_perfil_temperatura_programacion15_hash.php/")
if [ "$(grep -c . <<<"$writes")" != 1 ] || ! grep -qF "&dia=0&" <<<"$writes" || [ "$profiles" != 0 ]; then
  echo "FAIL: day writes: [$writes]; profile writes: $profiles; wanted Monday's only" >&2
  false
fi
