#!/usr/bin/env bash
# Configures and builds one flavour of the tree. Usage: scripts/build.sh [release|asan|fuzz]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
jobs=${ZELVO_JOBS:-$(nproc)}
case "$flavour" in
  release) dir=$root/build; args=() ;;
  asan) dir=$root/build-asan; args=(-DZELVO_SANITIZE=ON -DZELVO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  fuzz) dir=$root/build-fuzz; args=(-DZELVO_FUZZ=ON -DZELVO_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
# One libSDL2 with its backends loaded on demand for every flavour (scripts/sdl2.sh);
# the system's when it cannot be built.
sdl2_log=$(mktemp)
if sdl2=$(bash "$root/scripts/sdl2.sh" 2>"$sdl2_log" | tail -1) && [ -n "$sdl2" ]; then
  grep '^sdl2: built' "$sdl2_log" || true
  args+=(-DZELVO_SDL2_PREFIX="$sdl2")
else
  echo "build: no libSDL2 of its own ($(grep '^sdl2:' "$sdl2_log" | tail -1)); using the system's libSDL2"
  args+=(-DZELVO_SDL2_PREFIX=)
fi
rm -f "$sdl2_log"
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
