# The meter screen on the simulator's month so far: the forecast for the month
# as a line beside the monthly bar (shown once a full day of the month has passed).
#e2e from-day-2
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
wait-text " Ult. Act.:" 10000
wait-text "Revisión anual" 10000
tap-text " NO"
wait 1000
swipe 100 1170 520 1170 12
wait-text "Sistema" 10000
wait 1000
swipe 100 1170 520 1170 12
wait-text "Medidor de Corriente" 10000
wait-text "Prevision: " 20000
expect-text "Consumo Objetivo "
screenshot @OUT@-medidor.png
