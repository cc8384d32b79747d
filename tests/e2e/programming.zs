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
# Monday copied onto Tuesday to Sunday: duplicate mode, origin, destination.
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 469
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia2 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 591
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia3 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 713
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia4 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 835
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia5 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 957
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia6 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
wait-text "Seleccione el dia a Modificar " 5000
tap-text "Duplicar Dia"
wait-text "Duplicar Programacion" 2000
tap-text "Pulse para cerrar"
tap 660 340
expect-text "Dia origen"
tap 660 1079
wait-text "Programacion Duplicada " 5000
tap-text "Pulse para cerrar"
wait-field prog_dia7 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999 10000
expect-field prog_dia7 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999

# "Perfil 10" from 24 to 25.5: selected with the left arrow from "Eco".
wait-text "Perfil Temp." 5000
tap-text "Perfil Temp."
expect-field estado_actual perfil
expect-text "Seleccion de Perfil de Temperatura"
tap 59 653
expect-text "Temperatura Seleccionada"
expect-text "24º"
tap 555 818
tap 660 818
tap 660 818
tap 660 818
tap 660 818
tap 660 818
expect-text "25.5º"
screenshot @OUT@-profiles.png
tap-text "Guardar"
wait-text "Datos enviados" 5000
tap-text "Pulse para cerrar"
wait-field perfil_temperatura9 25.5 10000
wait-text "25.5º" 5000
tap-text "Perfil Temp."
expect-text "25.5 º"
tap-text "Atras"
expect-field estado_actual normal

# In automatic mode the thermostat's target is the programme's value now.
tap-text "Principal"
wait-text "Termostato Conectado a Internet" 10000
expect-field modo ZELVO
wait-field tempsel 25.5 60000
