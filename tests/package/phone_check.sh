#!/usr/bin/env bash
# The phone build's parts, on any machine: scripts/phone.sh and the arm64
# toolchain file are in the tree, `phone.sh --check` names every part it needs
# (the compilers the toolchain file names among them) as there or missing and
# exits 0 only when nothing is missing, 3 when the build would install parts.
# Where the cross compiler is installed, the toolchain file builds an AArch64
# object against a sysroot of its own.
# Usage: phone_check.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
script=$src/scripts/phone.sh
toolchain=$src/cmake/aarch64-linux-gnu.cmake
[ -x "$script" ] || fail "no executable $script"
[ -r "$toolchain" ] || fail "no $toolchain"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-phone-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

rc=0
bash "$script" --check >"$work/check.txt" 2>"$work/check.err" || rc=$?
cat "$work/check.txt"
[ "$rc" = 0 ] || [ "$rc" = 3 ] || fail "phone.sh --check exited $rc: $(cat "$work/check.err")"
bad=$(grep -Evx '(ok|missing) (host|arm64) [A-Za-z0-9.+_-]+' "$work/check.txt" || true)
[ -z "$bad" ] || fail "phone.sh --check printed lines of no known form: $bad"
for part in $(sed -n 's/^set(CMAKE_\(C\|CXX\)_COMPILER \([^ )]*\))$/\2/p' "$toolchain") qemu-aarch64-static \
  crossbuild-essential-arm64 libsdl2-dev libwebkit2gtk-4.1-dev; do
  grep -Fqx -e "ok host $part" -e "missing host $part" -e "ok arm64 $part" -e "missing arm64 $part" "$work/check.txt" ||
    fail "phone.sh --check does not check $part"
done
missing=$(grep -c '^missing ' "$work/check.txt" || true)
if [ "$rc" = 0 ]; then
  [ "$missing" = 0 ] || fail "phone.sh --check exited 0 with parts missing"
else
  [ "$missing" -gt 0 ] || fail "phone.sh --check exited 3 with nothing missing"
fi

compiler=$(sed -n 's/^set(CMAKE_C_COMPILER \([^ )]*\))$/\1/p' "$toolchain")
if command -v "$compiler" >/dev/null && command -v file >/dev/null; then
  mkdir -p "$work/project" "$work/sysroot"
  printf 'int zelvo_probe(int x) { return x * 2; }\n' >"$work/project/probe.c"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe C)\nadd_library(probe STATIC probe.c)\n' \
    >"$work/project/CMakeLists.txt"
  # The sysroot holds no C library: nothing is linked, an object is enough.
  cmake -S "$work/project" -B "$work/build" --toolchain "$toolchain" -DZELVO_SYSROOT="$work/sysroot" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY >"$work/cmake.log" 2>&1 || {
    cat "$work/cmake.log" >&2
    fail "the toolchain file does not configure"
  }
  grep -q "^CMAKE_SYSROOT:.*=$work/sysroot\$\|ZELVO_SYSROOT:PATH=$work/sysroot\$" "$work/build/CMakeCache.txt" ||
    fail "the toolchain file does not take ZELVO_SYSROOT"
  cmake --build "$work/build" >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "the toolchain file does not compile"
  }
  object=$(find "$work/build" -name 'probe.c.o' | head -1)
  file -b "$object" | grep -q 'ARM aarch64' || fail "the toolchain file made no AArch64 object: $(file -b "$object")"
  echo "the toolchain file builds AArch64 objects"
else
  echo "no $compiler here: the toolchain file is not tried"
fi
