# Notifications turned on in Casa, one alert shown; the run ends (restart.sh
# starts the app again on the same data with restart-2.zs).
wait-text "Termostato Conectado a Internet" 15000
tap-text "Ajustes"
wait-text " Histeresis: " 5000
tap-text "Otros"
wait-text "  Notificaciones  " 3000
tap 599 611
wait-field activar_notificacion SI 1000
wait-text "Notificacion Recibida" 20000
tap-text "Pulse para cerrar"
