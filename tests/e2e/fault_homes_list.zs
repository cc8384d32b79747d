# Sixteen homes on the homes screen: the list scrolls under a drag that chooses
# nothing, a long name is cut short of its "Borrar", and a tap after scrolling
# chooses the home under the finger (fault_homes_list.pre.sh makes the accounts).
wait-text "Viviendas" 5000
wait 500
tap-text "Viviendas"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa Demo"
field 2 "@USER@"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 2"
field 2 "@USER@-2"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 3"
field 2 "@USER@-3"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 4"
field 2 "@USER@-4"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Apartamento de la playa de Gandia con terraza"
field 2 "@USER@-5"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 6"
field 2 "@USER@-6"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 7"
field 2 "@USER@-7"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 8"
field 2 "@USER@-8"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 9"
field 2 "@USER@-9"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 10"
field 2 "@USER@-10"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 11"
field 2 "@USER@-11"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 12"
field 2 "@USER@-12"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 13"
field 2 "@USER@-13"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 14"
field 2 "@USER@-14"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 15"
field 2 "@USER@-15"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
tap-text "Añadir"
wait-text " Añadir Nueva Vivienda " 3000
field 1 "Casa 16"
field 2 "@USER@-16"
field 3 "@PASSWORD@"
tap-text "Enviar"
wait-text "Datos Vivienda Guardada" 5000
tap-text " Pulse para cerrar"
wait 300
expect-text "Casa Demo   @USER@"
expect-text "Apartamento de la playa"
expect-no-text "Apartamento de la playa de Gandia con terraza   @USER@-5"
expect-no-text "Casa 16   @USER@-16"
screenshot @OUT@-top.png
# A drag up the list scrolls it and chooses nothing.
swipe 360 1050 360 450 12
wait 500
expect-field ventana usuarios
expect-field user @USER@
swipe 360 1050 360 450 12
wait 500
expect-field ventana usuarios
expect-text "Casa 16   @USER@-16"
expect-no-text "Casa Demo   @USER@"
screenshot @OUT@-bottom.png
# A tap on a row now chooses that home.
tap-text "Casa 15   @USER@-15"
wait-field user @USER@-15 3000
wait-field ventana principal 3000
