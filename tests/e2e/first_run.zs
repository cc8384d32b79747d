# A first run on an empty phone opens the link-device screen.
wait-text "Enlazar Dispositivos" 5000
screenshot @OUT@-link-device.png
