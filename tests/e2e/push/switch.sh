# Sourced by run_push.sh: the switch turned on in Casa, Piso chosen, the switch
# turned off in Piso (switch.zs).
start_app "$here/switch.zs" "$work/switch.log"
latency_log=$work/switch.log
for id in "${casa[@]}"; do took "$id"; done
alert "$casa_blinds"
latency_checks="$casa_blinds=blinds"
for id in "${casa[@]}"; do dropped "$id"; done
took "$piso"
piso_from=$(mark)
alert "${casa[0]}"
alert "$piso"
latency_checks+=" $piso=piso"
dropped "$piso"
took "$marca"
off_from=$(mark)
for id in "${casa[@]}" "$piso"; do alert "$id"; done
alert "$marca"
latency_checks+=" $marca=off"
finish_app
delivered "$casa_blinds"
delivered "$piso"
delivered "$marca"
silent_after "$piso_from" "${casa[@]}"
silent_after "$off_from" "${casa[@]}" "$piso"
check_sound=1
