# A service that gives no thermostat data for a while: the screen stops polling
# after sixteen ticks, keeps its problem line, asks again slowly and draws the
# data once the service answers, without a touch.
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text "Pulse para cerrar"
wait 300
tap-text "Casa Demo   @USER@"
wait-text "No hay Dispos. Asociados" 20000
screenshot @OUT@-parado-pregunta.png
tap-text " NO"
wait-text "No hay datos Registrados" 1000
screenshot @OUT@-parado.png
# The virtual clock runs ahead of the simulator's: the device may read as disconnected.
wait-text " Ult. Act.:" 300000
expect-no-text "No hay datos Registrados"
expect-no-text "No hay Dispos. Asociados"
wait-text "Revisión anual" 10000
tap-text " NO"
wait-field mensaje_encontrado 0 3000
expect-no-text "No hay datos Registrados"
screenshot @OUT@-recuperado.png
