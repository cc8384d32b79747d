# Shared by the linking runs (sourced by their post hooks).
# The screens never gave up on the new device on the way: neither the
# thermostat's question (logged with its tick count) nor the blinds screen's.
if grep -qE "MAS DE 15 INTENTOS|no hay persianas" "$work/app.log"; then
  echo "FAIL: a device screen asked for a device while the new one was joining:" >&2
  grep -E "MAS DE 15 INTENTOS|no hay persianas" "$work/app.log" >&2
  return 1
fi
grep -q "esperando a que el nuevo dispositivo se conecte" "$work/app.log" \
  || { echo "FAIL: the device was there at once: the run did not wait for it" >&2; false; }
