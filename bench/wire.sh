#!/usr/bin/env bash
# Bytes on the wire and TLS handshakes of steady polling, per device screen:
# the app runs headless on the real clock on the thermostat, blinds and meter
# screens of the demo home in turn, nothing touched, for SECONDS after a
# settling start; its TCP connections to the service are read from the
# kernel (ss) five times a second. Prints, scaled to an hour: the TLS and HTTP
# bytes each way (TCP payload), the same with the IPv4 and TCP headers of every
# segment (52 bytes with timestamps) as an estimate of the wire, and the
# connections opened, each one TLS handshake (full or resumed).
# Usage: bench/wire.sh [--seconds N] [ZELVO_BINARY...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
seconds=60 settle=3
if [ "${1:-}" = --seconds ]; then seconds=$2; shift 2; fi
mapfile -t apps < <(bench_apps "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-wire.XXXXXX")
app_pid=
trap '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; sim_stop; rm -rf "$work"' EXIT
bench_sim "$work/sim"
service_port=$(sim_endpoint service | sed -E 's|.*:([0-9]+).*|\1|')
for app in "${apps[@]}"; do
  for screen in principal persi medidor; do
    data=$work/app-$RANDOM
    bench_home "$app" "$data"
    # The start opens the screen shown last.
    sed -i -E "s/^(app\tult_ventana\t).*/\1$screen/" "$data/preferences"
    mapfile -t args < <(bench_app_args "$data")
    "$app" "${args[@]}" --headless >"$data.log" 2>&1 &
    app_pid=$!
    sleep "$settle"
    : >"$work/ss"
    end=$((SECONDS + seconds))
    round=0
    while [ $SECONDS -lt $end ]; do
      round=$((round + 1))
      ss -tinpH "dport = :$service_port" 2>/dev/null | paste - - | grep -F "pid=$app_pid," | sed "s/^/$round /" \
        >>"$work/ss" || true
      sleep 0.2
    done
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    # Per connection (local port) its largest counts; a connection open before
    # the window counts only what it carried within it.
    awk -v s="$seconds" -v app="$app" -v screen="$screen" '
      {
        port = $5; sub(/.*:/, "", port)
        for (i = 1; i <= NF; i++) {
          split($i, kv, ":")
          if (kv[1] == "bytes_acked") sent = kv[2]
          if (kv[1] == "bytes_received") rcvd = kv[2]
          if (kv[1] == "segs_out") so = kv[2]
          if (kv[1] == "segs_in") si = kv[2]
        }
        if (!(port in last_s)) {
          n++
          # Opened within the window: all of it counts, its handshake too.
          if ($1 == 1) { first_s[port] = sent; first_r[port] = rcvd; first_so[port] = so; first_si[port] = si }
          else { first_s[port] = first_r[port] = first_so[port] = first_si[port] = 0; opened++ }
        }
        last_s[port] = sent; last_r[port] = rcvd; last_so[port] = so; last_si[port] = si
      }
      END {
        for (p in last_s) {
          up += last_s[p] - first_s[p]; down += last_r[p] - first_r[p]
          segs += (last_so[p] - first_so[p]) + (last_si[p] - first_si[p])
        }
        k = 3600 / s
        printf "%s %s: per hour %.0f kB up, %.0f kB down (TCP payload), %.0f kB with headers; %d connections opened in %d s (%.0f TLS handshakes an hour)\n",
          app, screen, up * k / 1000, down * k / 1000, (up + down + segs * 52) * k / 1000, opened, s, opened * k
      }' "$work/ss"
  done
done
