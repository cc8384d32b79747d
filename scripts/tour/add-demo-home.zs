# Adds the demo account as a home through the homes screen and chooses it, as a
# person would on a new phone. run.sh fills @USER@ and @PASSWORD@.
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
# Choosing it makes it the current home; the script ends before the thermostat
# screen has its first data, so the demo's message is still waiting for the tour.
tap-text "Casa Demo   @USER@"
expect-field user @USER@
expect-field ventana principal
