# A short outage of the service: the no-connection notice goes by itself at the
# first good reply, and that reply is drawn at once, without a touch.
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
wait-text "Sin Conexion a Internet" 10000
screenshot @OUT@-sin-conexion.png
wait-text " Ult. Act.:" 10000
expect-no-text "Sin Conexion a Internet"
expect-no-text "No hay Dispos. Asociados"
screenshot @OUT@-recuperado.png
