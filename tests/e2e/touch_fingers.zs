# A touch screen's fingers, through the platform's own input (SDL finger events
# with the mouse copies SDL makes of them): swipes between the device screens, a
# second finger ignored while one is down, a tap.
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
# A swipe with one finger: the next device.
finger-swipe 100 1170 520 1170 12
wait-text "Sistema Conectado a Internet" 10000
expect-field ventana persi
wait 1000
# A second finger taps "Ajustes" while the first is down: nothing opens.
finger-down 60 700
finger-down 365 1236 1
finger-up 365 1236 1
finger-up 60 700
wait 1000
expect-field ventana persi
# A swipe with a second finger put down and lifted on the way is still the swipe.
finger-down 100 1170
finger-move 200 1170
finger-down 600 400 1
finger-move 300 1170
finger-move 620 400 1
finger-up 620 400 1
finger-move 400 1170
finger-move 520 1170
finger-up 520 1170
wait-text "Medidor de Corriente Conectado a Internet" 10000
expect-field ventana medidor
wait 1000
# A tap with one finger opens the settings.
finger-tap 365 1236
wait-field ventana ajustes 3000
wait-text "Ajustes de " 3000
screenshot @OUT@-settings.png
