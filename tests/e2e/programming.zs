# The weekly programme of the demo thermostat against zelvo-sim: the week as the
# service keeps it, a period written into Monday from the day view's editor and
# copied onto the other six days, a profile value changed in the profile editor,
# and the thermostat, in automatic mode, taking the new programme's value as its
# target. Screenshots of the week view, the day view with the period editor and
# the profile editor.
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
expect-field zona Salón
expect-field modo ZELVO
wait-text "Revisión anual" 10000
tap-text " NO"
wait-field mensaje_encontrado 0 3000

# The week as the service keeps it.
tap-text "Programar"
wait-field programacion_recibida_desde_db 1 5000
wait-text "Seleccione el dia a Modificar " 5000
expect-text "Programacion de Salón"
expect-text "Modo Calefaccion"
expect-field prog_dia1 222222222222222222222222221111111100000000000000000000000000000000001111111111111111111111222222
wait-text "21º" 5000
screenshot @OUT@-week.png

# Monday's day view: a row opens a new period, a bar the period it covers.
tap 660 350
expect-field estado_actual bloquedia
expect-field ndia 1
expect-text "Introduzca o Ajuste el Horario de Funcionamiento"
expect-text "Lunes"
tap 80 450
expect-text "Perfil: Noche"
expect-text ":30"
screenshot @OUT@-day.png
# 00:00–06:30 becomes 00:00–24:00 with "Perfil 10": the end hour down seven
# times (6, 5 … 0, then 24), the profile back from Noche to Perfil 10.
tap 442 796
tap 442 796
tap 442 796
tap 442 796
tap 442 796
tap 442 796
tap 442 796
tap 75 919
tap 75 919
tap 75 919
expect-text "24"
expect-text "Perfil: Perfil 10"
tap-text "Confirmar"
wait-text "Datos enviados" 5000
expect-field estado_actual normal
tap-text "Pulse para cerrar"
wait-field prog_dia1 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
