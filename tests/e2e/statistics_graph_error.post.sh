# The native alert, as the headless app writes it, with the engine's message.
if ! grep -q '^alert: Error!: .* \[OK\]$' "$work/app.log"; then
  echo "FAIL: no \"Error!\" alert for the graph page that did not load" >&2
  false
fi
