#!/usr/bin/env bash
# Nothing is loaded before it is needed: at start, and through a headless run,
# the app maps none of the libraries it opens itself later (libcurl, SDL_mixer,
# SDL_image, librsvg: at start) nor, with its own libSDL2, SDL's audio and
# display backends; that libSDL2 is the one loaded, from its prefix.
# Usage: start_libraries.sh ZELVO [SDL2_PREFIX]   (no prefix: the system's libSDL2)
set -euo pipefail
zelvo=$1 prefix=${2:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-start-libraries.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Opened by the app when first used.
later=(libcurl.so.4 libSDL2_mixer-2.0.so.0 libSDL2_image-2.0.so.0 librsvg-2.so.2)
# Opened by SDL when a window or a sound device is first made.
backends=(libasound.so.2 libpulse.so.0 libpulse-simple.so.0 libpipewire-0.3.so.0 libsndio.so.7 libsamplerate.so.0
  libX11.so.6 libXext.so.6 libXcursor.so.1 libXi.so.6 libXrandr.so.2 libwayland-client.so.0 libwayland-egl.so.1
  libdecor-0.so.0 libxkbcommon.so.0 libgbm.so.1 libdrm.so.2)
[ -n "$prefix" ] || backends=()

# "$1" is the list of loaded files (one a line); the rest, the names none may have.
none_of() {
  local list=$1 moment=$2 name
  shift 2
  for name in "$@"; do
    if grep -q "/$name\$\|^$name\$" "$list"; then fail "$name is loaded $moment"; fi
  done
}

LD_TRACE_LOADED_OBJECTS=1 "$zelvo" >"$work/trace" || fail "the loader cannot start $zelvo"
sed -n 's/^\s*\([^ ]*\) => \([^ ]*\) .*/\2/p' "$work/trace" >"$work/start.list"
none_of "$work/start.list" "at start" "${later[@]}" "${backends[@]}"
if [ -n "$prefix" ]; then
  sdl=$(grep -F 'libSDL2-2.0.so.0 =>' "$work/trace") || fail "no libSDL2 at start"
  [[ $sdl == *"=> $prefix/lib/libSDL2-2.0.so.0 "* ]] || fail "libSDL2 is not the one of $prefix: $sdl"
fi

# A headless run of an empty script: the start, up to the first frame.
: >"$work/start.zs"
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$zelvo" \
  --headless --fast --data-dir "$work/app" --service-url https://127.0.0.1:9 --ap-address 127.0.0.1:9 \
  --script "$work/start.zs" >"$work/run.log" 2>&1 || fail "the headless run failed: $(tail -3 "$work/run.log")"
cat "$work"/ld.* | sed -n 's/.*file=\([^ ]*\) \[0\];  generating link map.*/\1/p' | sort -u >"$work/run.list"
grep -q '^libSDL2-2.0.so.0$' "$work/run.list" || fail "the headless run loaded no libSDL2"
none_of "$work/run.list" "in a headless run" libSDL2_mixer-2.0.so.0 "${backends[@]}"
echo "start libraries: ok ($(wc -l <"$work/start.list") at start, $(wc -l <"$work/run.list") in a headless run)"
