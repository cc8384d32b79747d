# A graph page that does not load (its connection dropped) shows the app's
# "Error!" alert, drawn as a notice, with its line on the console (checked by
# the .post.sh); the summary stays.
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
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text "Ult.7 Dias"
wait-text "Temp. Maxima" 10000
wait-field grafica error 20000
expect-text "Temp. Media"
expect-text "Error!"
expect-text "Se ha cortado la conexion"
screenshot @OUT@-alert.png
