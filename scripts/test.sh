#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite (unit, scenario, simulator and
# end-to-end tests), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of every fuzz target.
# ZELVO_QUICK=1 runs the plain suite only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${ZELVO_QUICK:-0}" != 1 ]; then
  # The full run also checks the graph pages in a real browser.
  bash scripts/setup.sh chromium
else
  bash scripts/setup.sh
fi
jobs=${ZELVO_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== build"
bash scripts/build.sh release
echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

if [ "${ZELVO_QUICK:-0}" != 1 ]; then
  echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
  bash scripts/build.sh asan
  echo "== tests with sanitizers"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
  if [ -f scripts/fuzz.sh ]; then
    echo "== fuzzing"
    bash scripts/fuzz.sh
  fi
fi
echo "== all tests passed"
