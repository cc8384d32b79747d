# Sourced by run_push.sh: on in Casa, then a second run of the app on the same
# data that subscribes again what the first left on (restart.zs, restart-2.zs).
start_app "$here/restart.zs" "$work/restart.log"
for id in "${casa[@]}"; do took "$id"; done
alert "${casa[1]}"
finish_app
start_app "$here/restart-2.zs" "$work/restart-2.log"
latency_log=$work/restart-2.log
took "${casa[1]}"
# Once the thermostat screen is up: the notice would cover what the script waits for.
wait_log ": expect-field activar_notificacion SI"
alert "${casa[1]}"
latency_checks="${casa[1]}=restart"
finish_app
delivered "${casa[1]}"
