# The notification switch as a person uses it, with two homes (homes.zs left
# Casa chosen, its message answered). run_push.sh publishes each alert once the
# broker has acknowledged what this script asked for (switch.sh).
wait-text "Termostato Conectado a Internet" 15000
# On from a thermostat's settings: every device of Casa, blinds and meter too.
tap-text "Ajustes"
wait-text " Histeresis: " 5000
tap-text "Otros"
wait-text "  Notificaciones  " 3000
tap 599 611
wait-field activar_notificacion SI 1000
# A blinds controller's alert.
wait-text "persiana " 20000
screenshot @OUT@-blinds.png
expect-text "Notificacion Recibida"
tap-text "Pulse para cerrar"
# Piso chosen with "SI" stored: Casa's alerts stop, Piso's come.
tap-text "Viviendas"
wait-text "Seleccion" 3000
tap-text "Seleccion"
wait-text " Seleccion de Viviendas " 3000
tap-text "Piso   @PISO_USER@"
wait-text "Estudio" 15000
wait-text "Estudio: " 20000
screenshot @OUT@-piso.png
tap-text "Pulse para cerrar"
# Off from Piso's settings: nothing of either home comes any more. The mark, a
# device of neither home subscribed through the driver, shows that the alerts
# published before it have had their chance.
tap-text "Ajustes"
wait-text " Histeresis: " 5000
tap-text "Otros"
wait-text "  Notificaciones  " 3000
tap 599 611
wait-field activar_notificacion NO 1000
push-subscribe @MARCA@
wait-text "Marca: " 20000
screenshot @OUT@-off.png
tap-text "Pulse para cerrar"
