# A target changed on one thermostat goes to that thermostat only: while it is
# pending, a touch on another row of the list selects nothing
# (fault_target_device.post.sh reads the records the simulator received).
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
wait-text "Revisión anual" 15000
tap-text " NO"
wait-field mensaje_encontrado 0 3000
wait-text "Termostato Conectado a Internet" 10000
# Dormitorio (manual, 21.5) chosen from the list, then +0.5.
tap-text "Dormitorio"
wait-field zona Dormitorio 3000
wait 7000
tap-text "+0.5"
expect-field cargando 1
# Within the second before the record leaves: the Salón row takes no touch.
tap-text "Salón"
expect-field zona Dormitorio
wait 1500
tap-text "Salón"
expect-field zona Dormitorio
screenshot @OUT@-pending.png
wait-field cargando 0 40000
expect-field zona Dormitorio
expect-field tempsel 22
