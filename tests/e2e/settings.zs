# The settings screen against the simulated devices: the thermostat's hysteresis,
# a colour and the theme changed and sent, then reported by the device; night
# mode and the button lock reported; the blinds calibration run to its end; the
# meter's monthly target sent. A screenshot of each tab of the three types.
# The devices take a record a few seconds after it is sent: every wait allows it.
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
tap-text " NO"
wait-field mensaje_encontrado 0 3000
# The demo thermostat as seeded.
expect-field histe 0.5
expect-field color3 3
expect-field fondo 1
expect-field atenuar NO
expect-field botonbloqueo NO

# "Temperatura": hysteresis 0.5 → "menos" 0 → "mas" 1 → "masmin" twice 1.2.
tap-text "Ajustes"
wait-text "Ajustes de Salón" 3000
wait-text " Histeresis: " 3000
expect-field tipo_ajuste temperatura
expect-text "0.5º"
tap 189 367
expect-text "0º"
tap 531 367
tap 631 367
tap 631 367
expect-field histe 1.2
expect-text "1.2º"
screenshot @OUT@-thermostat-temperatura.png
# "Diseño": colour 3 from 3 down twice wraps at 2 to 10; theme 1 down wraps to 4.
tap-text "Diseño"
wait-text "Seleccion Color 3" 3000
expect-field tipo_ajuste grafico
tap 421 661
expect-field color3 2
tap 421 661
expect-field color3 10
tap 407 985
expect-field fondo 4
screenshot @OUT@-thermostat-diseno.png
# The edits live in the shared state until "Enviar".
expect-field histe 1.2
tap-text "Enviar"
wait-text "Datos Enviados" 10000
tap-text "Pulse para cerrar"
wait 300

# "Otros": night mode and lock act at once.
tap-text "Otros"
wait-text " Modo Noche:  " 3000
tap 599 327
wait-text "Cambio a Modo Noche" 3000
expect-field atenuar SI
tap-text "Pulse para cerrar"
wait 300
tap 599 469
wait-text "Bloqueo de Botones" 3000
expect-field botonbloqueo SI
tap-text "Pulse para cerrar"
wait 300
screenshot @OUT@-thermostat-otros.png

# Back on the thermostat screen the device reports what it took.
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
wait-field histe 1.2 30000
wait-field color3 10 30000
wait-field fondo 4 30000
wait-field atenuar SI 30000
wait-field botonbloqueo SI 30000

# The blinds controller: its tabs, then the calibration to its end.
swipe 100 1170 520 1170 12
wait-text "Sistema Conectado a Internet" 10000
expect-field tipo_de_dispostivo PERSI
tap-text "Ajustes"
wait-text "  Notificaciones  " 3000
expect-field tipo_ajuste persiana
screenshot @OUT@-blinds-persiana.png
tap-text "Otros"
wait 1000
expect-no-text "Notificaciones"
screenshot @OUT@-blinds-otros.png
tap-text "Calibrar"
wait-text "Calibracion de Persiana" 3000
screenshot @OUT@-blinds-calibrar.png
tap-text " OK"
wait-text "La persiana empezará a bajar ..." 3000
tap-text " OK"
wait-text "Calibracion en marcha ...." 3000
tap-text " OK"
wait-text "Calibracion finalizada" 3000
tap-text "Pulse para cerrar"
wait 1500
expect-no-text "Calibracion"

# The meter: target 300 → "mas" 350 → "masmin" 375, sent with "Enviar".
tap-text "Principal"
wait-text "Sistema Conectado a Internet" 10000
wait 500
swipe 100 1170 520 1170 12
wait-text "Medidor de Corriente Conectado a Internet" 10000
wait 7000
expect-field tempsel 300
tap-text "Ajustes"
wait-text " Consumo Mensual Objetivo: " 3000
expect-field tipo_ajuste medidor
tap 531 367
tap 631 367
expect-field tempsel 375
expect-text "375"
screenshot @OUT@-meter-consumos.png
wait 600
tap-text "Enviar"
wait-text "Cambio Realizado" 10000
expect-text "mensual maximo a: 375 Kw"
tap-text "Pulse para cerrar"
wait 300
tap-text "Calibrar"
wait-text "Calibracion de Consumo" 3000
screenshot @OUT@-meter-calibrar.png
tap-text " OK"
wait-text "Calibracion finalizada" 3000
tap-text "Pulse para cerrar"
wait 300
tap-text "Otros"
wait 1000
screenshot @OUT@-meter-otros.png
tap-text "Principal"
wait-text "Medidor de Corriente Conectado a Internet" 10000
wait-field tempsel 375 30000
