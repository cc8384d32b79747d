# Two homes added through the homes screen, as a person would on a new phone:
# "Casa" (the demo account) and "Piso" (a second account), then Casa chosen.
# run_push.sh fills @USER@ and @PASSWORD@ (Casa's) and @PISO_USER@, @PISO_PASSWORD@.
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text "Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
wait 300
field 1 "Piso"
field 2 "@PISO_USER@"
field 3 "@PISO_PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text "Pulse para cerrar"
wait 300
tap-text "Casa   @USER@"
expect-field user @USER@
wait-text "Revisión anual" 15000
tap-text " NO"
wait-field mensaje_encontrado 0 3000
