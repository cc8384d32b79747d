# Statistics of the demo home's three devices against the simulated service:
# "Ult.7 Dias" on the thermostat, the blinds and the meter shows the summary and
# loads the graph page; then a custom range picked with the calendar. A
# screenshot of each summary with its graph and of the open calendar.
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
# The thermostat's week.
tap 680 50
wait-text " Seleccion de Fechas" 3000
expect-field ventana estadisticas
expect-text "Estadisticas de Salón"
tap-text "Ult.7 Dias"
wait-text "Temp. Maxima" 10000
expect-no-text " Seleccion de Fechas"
expect-text " Encendido"
expect-text "Temp. Media"
wait-field grafica cargada 10000
screenshot @OUT@-thermostat.png
# The blinds controller's week.
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
swipe 100 1170 520 1170 12
wait-text "Sistema Conectado a Internet" 10000
# The connection line may show a moment before the rest of the screen, its
# buttons with it (the statistics one too): "SemiAuto" comes with them.
wait-text "SemiAuto" 10000
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text "Ult.7 Dias"
wait-text "Aper. Maxima" 10000
expect-text "Aper. Media"
expect-no-text " Encendido"
wait-field grafica cargada 10000
screenshot @OUT@-blinds.png
# The meter's week.
tap-text "Principal"
wait-text "Sistema Conectado a Internet" 10000
swipe 100 1170 520 1170 12
wait-text "Medidor de Corriente Conectado a Internet" 10000
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text "Ult.7 Dias"
wait-text "Consumo Maximo" 10000
expect-text "Consumo. Media"
wait-field grafica cargada 10000
screenshot @OUT@-meter.png
# A custom range on the meter: from the 20th of last month to today.
tap-text "Principal"
wait-text "Medidor de Corriente Conectado a Internet" 10000
tap 680 50
wait-text " Fecha Inicio" 3000
tap-text " Fecha Inicio"
expect-field calendario abierto
tap-text "<"
wait 300
screenshot @OUT@-calendar.png
# Day 20 is the fourth text holding "20", after the two dates and the month.
tap-text "20" 4
expect-field calendario cerrado
tap-text "Enviar"
wait-text "Consumo Maximo" 10000
wait-field grafica cargada 10000
screenshot @OUT@-meter-custom.png
