# A mode change on the app's real clock against devices that take a record
# after a few seconds, as real ones do: the change stays pending (greyed,
# pulsing) through the replies that still report the old mode, and ends with
# the first one that reports the new mode.
#e2e realtime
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
wait-text "Termostato Conectado a Internet" 10000
wait-text "Revisión anual" 10000
tap-text " SI"
wait-field mensaje_encontrado 0 3000
expect-field modo ZELVO
tap-text "Manual"
expect-field cargando_modo 1
wait 2000
expect-field cargando_modo 1
expect-field modo ZELVO
wait-field modo MANUAL 20000
wait-field cargando_modo 0 1000
screenshot @OUT@-thermostat-manual.png
#e2e admin-expect /admin/messages ,1,SI,
