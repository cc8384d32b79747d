# The alert's line, as the app writes it, with the engine's error in Spanish.
if ! grep -q '^alert: Error!: Se ha cortado la conexion \[OK\]$' "$work/app.log"; then
  echo "FAIL: no \"Error!\" alert for the graph page that did not load" >&2
  false
fi
