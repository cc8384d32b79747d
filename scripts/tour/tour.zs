# A short tour of the app on the demo home, one screenshot per screen into @OUT@.
wait-text "Conectado a Internet" 10000
# The demo holds a message for this thermostat: it comes as a question.
wait-text "Revisión anual" 10000
screenshot @OUT@/00-mensaje.png
tap-text " NO"
wait 7000
screenshot @OUT@/01-termostato.png
tap 40 50
wait 500
screenshot @OUT@/02-ayuda-termostato.png
tap 360 640
wait 500
swipe 100 1170 520 1170 12
wait-text "Sistema" 10000
wait 1000
screenshot @OUT@/03-persianas.png
swipe 100 1170 520 1170 12
wait-text "Medidor de Corriente" 10000
# the month so far arrives with the next steady poll
wait 7000
screenshot @OUT@/04-medidor.png
tap-text "Viviendas"
wait 500
tap-text "Seleccion"
wait 500
screenshot @OUT@/05-viviendas.png
tap-text "Enlazar"
wait-text "Enlazar Dispositivos" 3000
screenshot @OUT@/06-enlazar.png
# The first connection up to the form, then back; linking by address, then back.
wait 300
tap-text "Primera Conexion"
wait-text "MiCasa_5G" 10000
screenshot @OUT@/06a-enlazar-redes.png
wait 300
tap-text "MiCasa_5G"
wait-text " Enviamos datos Wifi al Dispositivo" 3000
field 2 "Dormitorio"
tap 360 160
screenshot @OUT@/06b-enlazar-formulario.png
tap 670 50
wait-text "Dispositivo Inicializado" 3000
wait 300
tap-text "Dispositivo Inicializado"
wait-text "Introducimos la direccion IP actual " 3000
screenshot @OUT@/06c-enlazar-direccion.png
wait 300
tap-text "Atras"
wait-text "Primera Conexion" 3000
tap-text "Ajustes"
wait 800
screenshot @OUT@/07-ajustes-medidor.png
# The programming screen of the demo thermostat: back to it first ("Principal"
# opens the device screen shown last, the thermostat since the homes screen).
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
wait 1000
tap-text "Programar"
wait-text "Seleccione el dia a Modificar " 5000
wait 500
screenshot @OUT@/08-programar.png
tap 680 50
wait-text " Seleccion de Fechas" 3000
tap-text " Fecha Inicio"
wait 300
screenshot @OUT@/09-estadisticas-calendario.png
tap-text "Ult.7 Dias"
wait-text "Media" 10000
wait-field grafica cargada 10000
screenshot @OUT@/10-estadisticas.png
tap-text "Principal"
wait-text "Conectado a Internet" 10000
# The settings of the other two types (07 shows the meter's): the thermostat's
# three tabs; the blinds controller's notifications and its calibration run to
# its end.
wait-text "Termostato Conectado a Internet" 10000
tap-text "Ajustes"
wait-text " Histeresis: " 3000
screenshot @OUT@/11-ajustes-termostato.png
tap-text "Diseño"
wait-text "Seleccionar Tema" 3000
screenshot @OUT@/12-ajustes-diseno.png
tap-text "Otros"
wait-text " Modo Noche:  " 3000
screenshot @OUT@/13-ajustes-otros.png
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
swipe 100 1170 520 1170 12
wait-text "Sistema Conectado a Internet" 10000
tap-text "Ajustes"
wait-text "  Notificaciones  " 3000
screenshot @OUT@/14-ajustes-persiana.png
tap-text "Calibrar"
wait-text "Calibracion de Persiana" 3000
screenshot @OUT@/15-ajustes-calibrar.png
tap-text " OK"
wait-text "bajar" 3000
tap-text " OK"
wait-text "Calibracion en marcha ...." 3000
tap-text " OK"
wait-text "Calibracion finalizada" 3000
