# The programme reply without Sunday and the profile reply without Perfil 10 (the
# simulator drops each reply's last character): Sunday shows as not received and
# its period is refused, Perfil 10 shows "--º" and is not saved, and a period
# into Monday goes out as before.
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

tap-text "Programar"
wait-field programacion_recibida_desde_db 1 5000
wait-text "Seleccione el dia a Modificar " 5000
wait-text "Dia no recibido" 5000
expect-field prog_dia7 (absent)
expect-field prog_dia1 222222222222222222222222221111111100000000000000000000000000000000001111111111111111111111222222
wait-text "21º" 5000
expect-field perfil_temperatura9 (absent)
screenshot @OUT@-week.png

# Sunday: its day view says so, and a good period (00:00-01:00) is refused.
tap 660 1079
expect-field ndia 7
expect-text "No se puede modificar"
tap 442 626
expect-text "01"
screenshot @OUT@-sunday.png
tap-text "Confirmar"
wait-text "Dia No Recibido" 2000
tap-text "Pulse para cerrar"
expect-field estado_actual bloquedia
tap-text "Atras"

# Monday: the same period goes out.
wait-text "Seleccione el dia a Modificar " 5000
tap 660 350
expect-field ndia 1
tap 442 626
tap-text "Confirmar"
wait-text "Datos enviados" 5000
tap-text "Pulse para cerrar"
wait-field prog_dia1 000022222222222222222222221111111100000000000000000000000000000000001111111111111111111111222222 10000

# Perfil 10, left of Eco: "--º", and "Guardar" refused.
wait-text "Perfil Temp." 5000
tap-text "Perfil Temp."
expect-field estado_actual perfil
tap 59 653
expect-text "--º"
tap-text "Guardar"
wait-text "Valor Desconocido" 2000
tap-text "Pulse para cerrar"
expect-field estado_actual perfil
