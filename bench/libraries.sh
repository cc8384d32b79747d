#!/usr/bin/env bash
# The shared libraries a process has loaded at four moments, with a home stored
# and zelvo-sim on loopback: at start (before main), at the first frame headless,
# at the first data in a window (a private Xvfb, no GPU; the window opens at the
# first idle moment after the first frame) and after the first sound in that window (a pushed notice plays the tone: SDL_mixer, its decoders
# and an audio backend load then; SDL_AUDIODRIVER as set, SDL's own choice when
# unset). A count is of the files the dynamic loader mapped (LD_DEBUG=files), the
# loader itself included, as LD_TRACE_LOADED_OBJECTS counts them at start.
# LIBRARIES_LIST=DIR keeps each moment's list there.
# Usage: bench/libraries.sh [ZELVO_BINARY...]   (default: build/src/zelvo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/lib/bench.sh"
mapfile -t apps < <(bench_apps "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-libraries.XXXXXX")
trap '[ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; sim_stop; rm -rf "$work"' EXIT
bench_sim "$work/sim"
xvfb_start "$work"
printf 'wait-text "Principal" 10000\n' >"$work/frame.zs"
printf 'wait-text "Salón" 10000\n' >"$work/data.zs"
printf 'wait-text "Principal" 10000\npush-remote "Prueba"\nwait-text "Notificacion Recibida" 10000\n' >"$work/sound.zs"

# The files mapped by the run of "$@" (one a line, the loader first).
mapped() {
  rm -f "$work"/ld.*
  LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld "$@" >"$work/run.log" 2>&1 || {
    tail -5 "$work/run.log" >&2
    echo "the run failed: $*" >&2
    exit 1
  }
  echo ld-linux
  # The app's own process only: the web helper and Xvfb are others.
  sed -n 's/.*file=\([^ ]*\) \[0\];  generating link map.*/\1/p' "$(ls -S "$work"/ld.* | head -1)" | sort -u
}

for app in "${apps[@]}"; do
  data=$work/app-$RANDOM
  bench_home "$app" "$data"
  mapfile -t args < <(bench_app_args "$data")
  start=$(LD_TRACE_LOADED_OBJECTS=1 "$app" | grep -vc 'linux-vdso')
  mapped "$app" "${args[@]}" --headless --script "$work/frame.zs" >"$work/headless.list"
  mapped "$app" "${args[@]}" --script "$work/data.zs" >"$work/window.list"
  mapped "$app" "${args[@]}" --script "$work/sound.zs" >"$work/sound.list"
  if [ -n "${LIBRARIES_LIST:-}" ]; then
    mkdir -p "$LIBRARIES_LIST"
    cp "$work"/{headless,window,sound}.list "$LIBRARIES_LIST/"
  fi
  printf '%s: libraries at start %s, at the first frame headless %s, at the first data in a window %s, after the first sound %s\n' \
    "$app" "$start" "$(wc -l <"$work/headless.list")" "$(wc -l <"$work/window.list")" "$(wc -l <"$work/sound.list")"
done
