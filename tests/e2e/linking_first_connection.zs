# A phone with no home stored sets up the simulator's device in set-up mode: the
# link-device screen, the first connection, the device's networks, a network
# chosen with its password and a zone, the device configured with a proposed
# account stored as the home "habitual", registered, and shown live on the
# thermostat screen. The marker password of run_case.sh stands for the home
# network's password, so the run fails if it leaks to the output or a file.
wait-text "Enlazar Dispositivos" 5000
expect-text "Primera Conexion"
expect-text "Dispositivo Inicializado"
expect-text "Añadir Nueva Vivienda"
expect-field ventana addzelvo
screenshot @OUT@-entry.png
wait 300
tap-text "Primera Conexion"
# No Wi-Fi manager on the desktop: the instructions to join "ZELVO" by hand.
wait-text " debemos conectar a la red wifi ZELVO y posteriormente " 2000
expect-no-text "Viviendas"
wait-text "MiCasa_5G" 10000
expect-text " Selecciona una de la redes wifis encontradas"
expect-text "Vecino_2B"
screenshot @OUT@-networks.png
wait 300
tap-text "MiCasa_5G"
wait-text " Enviamos datos Wifi al Dispositivo" 3000
expect-text " La red wifi seleccionada es:  MiCasa_5G"
field 1 "@PASSWORD@"
field 2 "Dormitorio"
tap 360 160
screenshot @OUT@-form.png
tap-text "Enviar"
wait-text "Enlace Correcto" 5000
expect-field vivienda habitual
# The registration 2 s later makes the account known, and the start sequence
# runs again. The device reports only once it is on the home network, a while
# later: the thermostat screen waits for it rather than ask for a device (the
# post hook checks that it never asked).
wait-text "Dispositivo Registrado" 10000
expect-field vivienda habitual
expect-field ventana principal
tap-text "Pulse para cerrar"
wait-text "Esperando a que el nuevo dispositivo se conecte..." 15000
screenshot @OUT@-waiting.png
wait-text "Dormitorio" 60000
wait-text "Conectado a Internet" 15000
expect-no-text "Esperando a que el nuevo dispositivo se conecte..."
expect-no-text "No hay Dispos. Asociados"
expect-field ventana principal
screenshot @OUT@-thermostat.png
