# Device types listed as "#PERSI,ZELVO,": the swipe keeps the order thermostat,
# blinds (fault_swipe_order.pre.sh sets the account up).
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
wait-text "Estudio" 15000
expect-field ventana principal
expect-field pos_ventana 1
expect-field tipos_de_dispositivo_diferente 2
screenshot @OUT@-thermostat.png
# On the thermostat, a swipe with the finger moving left does nothing.
swipe 620 1170 100 1170 12
wait 1000
expect-field ventana principal
expect-field pos_ventana 1
# Moving right: the blinds.
swipe 100 1170 620 1170 12
wait-text "Sistema Conectado a Internet" 15000
expect-field ventana persi
expect-field pos_ventana 2
screenshot @OUT@-blinds.png
# The last position: moving right again does nothing; moving left goes back.
swipe 100 1170 620 1170 12
wait 1000
expect-field ventana persi
swipe 620 1170 100 1170 12
wait-text "Termostato Conectado a Internet" 15000
expect-field ventana principal
expect-field pos_ventana 1
