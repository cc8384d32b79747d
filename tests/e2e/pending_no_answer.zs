# A mode change that the thermostat never reports: after three steady polls the
# screen says "Sin respuesta del dispositivo" beside the pulsing button, and the
# change stays pending.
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
wait-text "Temp. Objetivo" 10000
wait-text "Revisión anual" 10000
tap-text " NO"
wait-field mensaje_encontrado 0 3000
expect-field modo ZELVO
tap-text "Manual"
expect-field cargando_modo 1
# At most two steady polls in 12.9 s: no line yet.
wait 12900
expect-no-text "Sin respuesta del dispositivo"
wait-text "Sin respuesta del dispositivo" 7000
expect-field cargando_modo 1
expect-field modo ZELVO
screenshot @OUT@-sin-respuesta.png
wait 20000
expect-text "Sin respuesta del dispositivo"
expect-field cargando_modo 1
