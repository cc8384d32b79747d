# A phone with no home stored links the simulator's new device by its address
# (127.0.0.1: a device answers on the set-up address's port): the device takes a
# proposed account, stored as the home "habitual", is registered, and once it is
# on the home network its thermostat screen shows it with the zone it was given
# ("Casa": this flow asks for none). On the way the screen waits for it and
# never asks for a device (the post hook checks the log).
wait-text "Dispositivo Inicializado" 5000
wait 300
tap-text "Dispositivo Inicializado"
wait-text "Introducimos la direccion IP actual " 3000
field 1 "127"
field 2 "0"
field 3 "0"
field 4 "1"
tap 360 1000
tap-text "Enviar"
wait-text "Enlace Correcto" 5000
expect-text "Hemos iniciado y enlazado"
expect-field vivienda habitual
wait-text "Dispositivo Registrado" 10000
expect-field ventana principal
tap-text "Pulse para cerrar"
wait-text "Esperando a que el nuevo dispositivo se conecte..." 15000
wait-field zona Casa 60000
wait-text "Casa" 10000
wait-text "Conectado a Internet" 15000
expect-no-text "No hay Dispos. Asociados"
expect-field ventana principal
screenshot @OUT@-thermostat.png
