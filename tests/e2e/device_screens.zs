# The demo home's three device screens, live against the simulated devices: a
# mode and a target changed on the thermostat and confirmed by its reports, a
# step on the blinds confirmed, the meter shown; a screenshot of each.
# The demo message is shown and answered "NO", as the service then holds it:
#e2e admin-expect /admin/messages ,1,NO,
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
expect-field ventana principal
expect-field zona Salón
# The demo holds a message for this thermostat: answer it.
wait-text "Revisión anual" 10000
tap-text " NO"
wait-field mensaje_encontrado 0 3000
# Mode: automatic → manual, pending until the device reports it.
expect-field modo ZELVO
tap-text "Manual"
expect-field cargando_modo 1
wait-field modo MANUAL 30000
wait-field cargando_modo 0 1000
# Target: +0.5 twice within a second goes out as one record and is confirmed.
tap-text "+0.5"
tap-text "+0.5"
expect-field cargando 1
wait-field cargando 0 30000
expect-field nuevo_tempsel 0
screenshot @OUT@-thermostat.png
# The blinds controller: +10 from a closed blind.
swipe 100 1170 520 1170 12
wait-text "Sistema Conectado a Internet" 10000
expect-field ventana persi
wait 1000
tap-text "Manual"
wait-field modo MANUAL 30000
wait 500
tap 140 365
expect-field cargando 1
wait-field cargando 0 60000
screenshot @OUT@-blinds.png
# The meter and its month so far.
swipe 100 1170 520 1170 12
wait-text "Medidor de Corriente Conectado a Internet" 10000
expect-field ventana medidor
wait 7000
expect-no-text "Consumo: 0W/h"
screenshot @OUT@-meter.png
