# One "Enviar" is one request on the wire, also when the server drops the
# connection (fault_one_request.post.sh counts what the simulator received).
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
# Dropped: a failed call changes nothing and shows nothing.
wait 3000
expect-no-text "Datos Vivienda Guardada"
expect-no-text "Contraseña No Valida"
expect-text " Añadir Nueva Vivienda "
# Sent again by hand, it goes through.
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
