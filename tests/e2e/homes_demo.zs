# The demo account typed into the homes screen, checked by the service, chosen,
# and its thermostat screen loading. Needs a zelvo-sim seeded with the demo home
# (tests/e2e/run_case.sh fills @USER@, @PASSWORD@ and @OUT@).
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
screenshot @OUT@-homes-add.png
field 1 "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap 360 1000
screenshot @OUT@-homes-add-filled.png
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
expect-text " Seleccion de Viviendas "
expect-text "Casa Demo   @USER@"
expect-text " Usuario: @USER@"
screenshot @OUT@-homes-choose.png
tap-text "Pulse para cerrar"
wait 300
tap-text "Casa Demo   @USER@"
wait-text "Salón" 10000
expect-no-text "Viviendas disponibles"
screenshot @OUT@-thermostat.png
tap-text "Viviendas"
wait 500
tap-text "Eliminar"
wait 300
screenshot @OUT@-homes-delete.png
