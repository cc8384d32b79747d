# The app started again with "SI" stored: nothing is touched, and an alert comes.
wait-text "Termostato Conectado a Internet" 15000
expect-field activar_notificacion SI
wait-text "Notificacion Recibida" 20000
screenshot @OUT@-restart.png
tap-text "Pulse para cerrar"
