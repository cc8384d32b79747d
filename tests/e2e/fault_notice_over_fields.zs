# Notices over the add form of the homes screen: the native fields hide while
# one shows and come back, with their texts, when it closes.
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
# No home stored: "Seleccion" shows its notice, which stays over "Añadir".
tap-text "Seleccion"
wait-text "No hay Vivienda Asociada" 3000
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
expect-text "No hay Vivienda Asociada"
expect-text " No encontramos ningun "
expect-text "dispositivo o Zelvo asociado"
expect-text " Pulse para cerrar"
screenshot @OUT@-no-home.png
tap-text " Pulse para cerrar"
wait 300
expect-no-text "No hay Vivienda Asociada"
field 1 "Casa Demo"
expect-text "Casa Demo"
# A push notice over the form.
push-remote "Alarma de temperatura en el Salon"
wait-text "Notificacion Recibida" 3000
expect-text "Alarma de"
expect-text " Pulse para cerrar"
expect-no-text "Casa Demo"
screenshot @OUT@-push.png
tap-text " Pulse para cerrar"
wait 300
expect-text "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
