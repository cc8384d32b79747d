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
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
