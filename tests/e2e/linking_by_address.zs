# Linking a working device by its address gives a second home "apartamento" when
# the device holds an account other than the current home's. The simulator's
# device is first set up (home "habitual", proposed account); then every home is
# deleted and the demo account is added as the current home; then the device,
# now initialised, is linked by typing its address (127.0.0.1: the simulator's
# access-point port stands in for the device's port on the home network).
wait-text "Primera Conexion" 5000
wait 300
tap-text "Primera Conexion"
wait-text "MiCasa" 10000
wait 300
tap-text "MiCasa"
wait-text " Enviamos datos Wifi al Dispositivo" 3000
field 1 "@PASSWORD@"
field 2 "Estudio"
tap-text "Enviar"
wait-text "Dispositivo Registrado" 10000
expect-field vivienda habitual
tap-text "Pulse para cerrar"
# The new device is heard once it is on the home network.
wait-text "Estudio" 60000
# Every home deleted: the link-device screen again.
tap-text "Viviendas"
wait 500
tap-text "Eliminar"
wait 500
tap-text "Eliminar" 3
wait-text "Borrar Viviendas" 3000
tap-text " SI"
wait-text "Viviendas eliminadas" 3000
expect-text "Primera Conexion"
tap-text "Pulse para cerrar"
wait 300
# The demo account as the current home.
tap-text "Viviendas"
wait 500
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text "Pulse para cerrar"
wait 300
tap-text "Casa Demo   @USER@"
wait-text "Salón" 10000
expect-field user @USER@
# Linking by address.
tap-text "Enlazar"
wait-text "Dispositivo Inicializado" 3000
wait 300
tap-text "Dispositivo Inicializado"
wait-text "Introducimos la direccion IP actual " 3000
expect-text "Seran 4 bloques de (max) 3 numeros "
screenshot @OUT@-address.png
# The last block is empty at first: refused.
tap-text "Enviar"
wait-text "IP No valida" 2000
tap-text "Pulse para cerrar"
wait 300
field 1 "127"
field 2 "0"
field 3 "0"
field 4 "1"
tap 360 1000
screenshot @OUT@-address-filled.png
tap-text "Enviar"
wait-text "Enlace Correcto" 5000
expect-text "Hemos añadido un nuevo"
expect-field vivienda apartamento
expect-field ventana principal
expect-no-text "Dispositivo Registrado"
tap-text "Pulse para cerrar"
wait-text "Estudio" 15000
wait-text "Conectado a Internet" 15000
expect-no-text "Salón"
screenshot @OUT@-thermostat.png
