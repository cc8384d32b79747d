#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end an idle app at once, headless and in a window,
# with a clean exit: nothing the loop waits on may hold a quit signal back.
# Usage: quit_signals.sh ZELVO
set -euo pipefail
zelvo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-quit-signals.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for mode in headless window; do
  for sig in TERM INT HUP; do
    args=(--data-dir "$work/$mode-$sig" --service-url https://127.0.0.1:9 --graph-url http://127.0.0.1:9
      --ap-address 127.0.0.1:9)
    [ "$mode" = headless ] && args+=(--headless)
    "$zelvo" "${args[@]}" >"$work/out.log" 2>&1 &
    pid=$!
    # Idle once the start has drawn the link-device screen and its bar.
    for _ in $(seq 400); do grep -q "Construyendo botones inferiores" "$work/out.log" && break; sleep 0.05; done
    grep -q "Construyendo botones inferiores" "$work/out.log" || { echo "FAIL: $mode never started"; cat "$work/out.log"; exit 1; }
    kill -"$sig" "$pid"
    rc=0
    timeout 10 tail --pid="$pid" -f /dev/null || { echo "FAIL: $mode ignored SIG$sig for 10 s"; exit 1; }
    wait "$pid" || rc=$?
    pid=
    [ "$rc" = 0 ] || { echo "FAIL: $mode after SIG$sig: exit $rc"; cat "$work/out.log"; exit 1; }
  done
done
echo "quit signals: ok"
