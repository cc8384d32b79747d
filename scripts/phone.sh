#!/usr/bin/env bash
# Zelvo for arm64 Linux phones (Phosh, Plasma Mobile, postmarketOS).
#   scripts/phone.sh          cross-builds the app and its web helper with Debian's
#                             cross toolchain and packages them as
#                             out/phone/zelvo_<version>_arm64.deb
#   scripts/phone.sh tour     the same, then runs the packaged arm64 binary's headless
#                             tour under qemu-user against the native zelvo-sim:
#                             out/phone/tour/*.png
#   scripts/phone.sh --check  says what is there and what the other two would install:
#                             one line "ok|missing host|arm64 NAME" each; exit 0 when
#                             everything is there, 3 when something is missing (the
#                             other two install it), 2 when this tree cannot build for
#                             arm64 at all.
# The build machine's own packages are installed with apt-get as scripts/setup.sh does
# (never letting apt remove one). The arm64 libraries never go into the machine's dpkg:
# a private apt (out/phone/apt) downloads them and they are unpacked into a sysroot,
# out/phone/sysroot, which the compiler and qemu-user read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/out/phone
sysroot=$out/sysroot
toolchain=$root/cmake/aarch64-linux-gnu.cmake
jobs=${ZELVO_JOBS:-$(nproc)}

host_packages=(crossbuild-essential-arm64 qemu-user-static file binutils)
arm64_packages=(
  libc6-dev libstdc++-12-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  libcurl4-openssl-dev libssl-dev libsqlite3-dev libsqlitecpp-dev libcli11-dev
  librsvg2-dev libwebkit2gtk-4.1-dev libpipewire-0.3-dev
)
# The arm64 libraries the sysroot was made from, one a line: made anew when the list changes.
sysroot_list=$sysroot/.zelvo-packages
# Every file of the sysroot with the package that holds it ("path package").
sysroot_index=$sysroot/.zelvo-files

say() { echo "phone: $*"; }
fail() {
  echo "phone: $*" >&2
  exit 1
}

# The compilers the toolchain file names: what the build needs from the host.
toolchain_compilers() {
  sed -n 's/^set(CMAKE_\(C\|CXX\)_COMPILER \([^ )]*\))$/\2/p' "$toolchain"
}

check() {
  local missing=0 p c
  [ -r "$toolchain" ] || {
    echo "phone: no toolchain file $toolchain" >&2
    return 2
  }
  mapfile -t compilers < <(toolchain_compilers)
  [ "${#compilers[@]}" = 2 ] || {
    echo "phone: $toolchain names no C and C++ compilers" >&2
    return 2
  }
  grep -q '^set(CMAKE_SYSTEM_PROCESSOR aarch64)$' "$toolchain" || {
    echo "phone: $toolchain is not for aarch64" >&2
    return 2
  }
  for p in "${host_packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "ok host $p"
    else
      echo "missing host $p"
      missing=1
    fi
  done
  for c in "${compilers[@]}" qemu-aarch64-static; do
    if command -v "$c" >/dev/null; then
      echo "ok host $c"
    else
      echo "missing host $c"
      missing=1
    fi
  done
  for p in "${arm64_packages[@]}"; do
    if [ -f "$sysroot_list" ] && grep -qx "$p" "$sysroot_list"; then
      echo "ok arm64 $p"
    else
      echo "missing arm64 $p"
      missing=1
    fi
  done
  return $((missing * 3))
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_host_packages() {
  local p missing=()
  for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  say "installing ${missing[*]}"
  # apt may not remove anything the machine has for this.
  if apt-get -s install --no-install-recommends "${missing[@]}" | grep -q '^Remv '; then
    fail "installing ${missing[*]} would remove packages; install them by hand"
  fi
  DEBIAN_FRONTEND=noninteractive as_root apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Downloads the arm64 packages and everything they depend on with a private apt
# (its own lists, cache and an empty dpkg status, so the closure is complete) and
# unpacks them into the sysroot, absolute links made relative so that they stay in it.
make_sysroot() {
  local wanted
  wanted=$(printf '%s\n' "${arm64_packages[@]}")
  if [ -f "$sysroot_list" ] && [ "$(cat "$sysroot_list")" = "$wanted" ]; then return 0; fi
  say "making the arm64 sysroot in $sysroot"
  local started=$SECONDS
  local apt=$out/apt
  rm -rf "$sysroot" "$apt"
  mkdir -p "$apt"/etc/apt/{sources.list.d,preferences.d,apt.conf.d} "$apt"/var/lib/apt/lists/partial \
    "$apt"/var/cache/apt/archives/partial "$apt"/var/lib/dpkg "$sysroot"
  : >"$apt/var/lib/dpkg/status"
  local f found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # The machine's Debian sources, for arm64.
    grep -q 'deb.debian.org\|debian' "$f" || continue
    sed '/^Architectures:/d; s/^Types: deb$/Types: deb\nArchitectures: arm64/' "$f" >"$apt/etc/apt/sources.list.d/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb \(\[[^]]*\] \)\?/deb [arch=arm64] /p' /etc/apt/sources.list >"$apt/etc/apt/sources.list"
    found=1
  fi
  [ "$found" = 1 ] || fail "no Debian apt sources in /etc/apt"
  local opts=(-o "Dir=$apt" -o "Dir::State::status=$apt/var/lib/dpkg/status" -o APT::Architecture=arm64
    -o APT::Architectures::=arm64 -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" -qq update
  apt-get "${opts[@]}" -qq -y --no-install-recommends --download-only install "${arm64_packages[@]}" >/dev/null
  local deb pkg
  : >"$sysroot_index"
  for deb in "$apt"/var/cache/apt/archives/*.deb; do
    dpkg-deb -x "$deb" "$sysroot"
    pkg=$(dpkg-deb -f "$deb" Package)
    dpkg-deb -c "$deb" | awk -v p="$pkg" '{ sub(/^\./, "", $6); print $6, p }' >>"$sysroot_index"
  done
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done < <(find "$sysroot" -type l -lname '/*' -print0)
  rm -rf "$apt/var/cache/apt/archives"
  printf '%s\n' "$wanted" >"$sysroot_list"
  say "sysroot made in $((SECONDS - started)) s"
}

# The arm64 package that holds a library the given arm64 binary links.
arm64_package_of() {
  local lib=$1 path
  for path in /lib/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu /lib /usr/lib; do
    if [ -e "$sysroot$path/$lib" ]; then
      awk -v f="$path/$lib" '$1 == f { print $2; exit }' "$sysroot_index"
      return
    fi
  done
}

# Every library a binary of the package links comes from a package it depends on.
check_depends() {
  local deb=$1 bin=$2 lib pkg depends
  depends=", $(dpkg-deb -f "$deb" Depends),"
  while read -r lib; do
    # A library of the package's own (usr/lib/zelvo) is held by the package itself.
    [ -e "$out/root/usr/lib/zelvo/$lib" ] && continue
    pkg=$(arm64_package_of "$lib")
    [ -n "$pkg" ] || fail "no arm64 package holds $lib (for $bin)"
    [[ "$depends" == *", $pkg,"* || "$depends" == *", $pkg "* ]] || fail "Depends lacks $pkg (for $bin's $lib)"
  done < <(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}

build() {
  # The build machine's own tools (CMake, Ninja, rsvg-convert, sox, the fonts) as for every build.
  bash "$root/scripts/setup.sh"
  install_host_packages
  make_sysroot
  local build=$out/build started sdl2
  # The arm64 libSDL2 with its backends loaded on demand, as for the desktop builds.
  started=$SECONDS
  if sdl2=$(bash "$root/scripts/sdl2.sh" --host aarch64-linux-gnu --sysroot "$sysroot" 2>"$out/sdl2.log" | tail -1) &&
    [ -n "$sdl2" ]; then
    say "libSDL2 of its own: $sdl2 ($((SECONDS - started)) s)"
  else
    say "no libSDL2 of its own ($(grep '^sdl2:' "$out/sdl2.log" | tail -1)); using the sysroot's libSDL2"
    sdl2=
  fi
  say "cross-building in $build"
  started=$SECONDS
  cmake -S "$root" -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELVO_SYSROOT="$sysroot" -DZELVO_SDL2_PREFIX="$sdl2" >"$out/configure.log" ||
    fail "configuring failed; see $out/configure.log"
  cmake --build "$build" -j "$jobs" >"$out/build.log" || fail "the build failed; see $out/build.log"
  rm -rf "$out/pkg" "$out"/zelvo_*_arm64.deb
  cpack --config "$build/CPackConfig.cmake" -B "$out/pkg" >"$out/cpack.log" || fail "cpack failed; see $out/cpack.log"
  deb=$(ls "$out"/pkg/zelvo_*_arm64.deb)
  mv "$deb" "$out/"
  deb=$out/$(basename "$deb")
  rm -rf "$out/root"
  dpkg-deb -x "$deb" "$out/root"
  file -b "$out/root/usr/bin/zelvo" | grep -q 'ARM aarch64' || fail "usr/bin/zelvo of $deb is no AArch64 executable"
  check_depends "$deb" "$out/root/usr/bin/zelvo"
  check_depends "$deb" "$out/root/usr/libexec/zelvo/zelvo-web"
  if [ -n "$sdl2" ]; then
    [ -f "$out/root/usr/lib/zelvo/libSDL2-2.0.so.0" ] || fail "no usr/lib/zelvo/libSDL2-2.0.so.0 in $deb"
    check_depends "$deb" "$out/root/usr/lib/zelvo/libSDL2-2.0.so.0"
  fi
  say "package: $deb (built and packaged in $((SECONDS - started)) s)"
}

# The packaged arm64 binary under qemu-user, its libraries from the sysroot, runs
# the desktop tour's scripts against the native zelvo-sim. WebKit starts
# processes of its own, which qemu-user cannot follow into arm64 without
# binfmt_misc: the graph page is drawn by the native web helper, which the app
# starts in the arm64 helper's place.
tour() {
  bash "$root/scripts/build.sh" release >/dev/null
  . "$root/scripts/lib/sim.sh"
  local run=$out/tour-run shots=$out/tour
  rm -rf "$run" "$shots"
  mkdir -p "$run" "$shots"
  trap 'sim_stop' EXIT
  cp -a "$out/root" "$run/root"
  ln -sfn "$root/build/src/zelvo-web" "$run/root/usr/libexec/zelvo/zelvo-web"
  local user=demo password="Ph-$RANDOM-$RANDOM-pw"
  ZELVO_SIM_DEMO_PASSWORD=$password sim_start "$root/build/sim/zelvo-sim" "$run/sim" --seed demo --demo-user "$user"
  fill_script "$root/scripts/tour/add-demo-home.zs" "$run/add-home.zs" "$user" "$password" "$run"
  fill_script "$root/scripts/tour/tour.zs" "$run/tour.zs" "$user" "$password" "$shots"
  local app=(qemu-aarch64-static "$run/root/usr/bin/zelvo" --headless --fast --data-dir "$run/app"
    --service-url "$(sim_endpoint service)" --graph-url "$(sim_endpoint graph)" --ca-file "$(sim_endpoint ca)"
    --ap-address "$(sim_endpoint ap)")
  local s started=$SECONDS
  for s in add-home tour; do
    QEMU_LD_PREFIX=$sysroot SDL_AUDIODRIVER=dummy "${app[@]}" --script "$run/$s.zs" >"$run/$s.log" 2>&1 || {
      tail -5 "$run/$s.log" >&2
      fail "the arm64 binary's $s failed; see $run/$s.log"
    }
  done
  rm -f "$run"/*.zs
  say "$(ls "$shots"/*.png | wc -l) screenshots of the arm64 binary in $shots (the runs under qemu: $((SECONDS - started)) s)"
}

case "${1:-build}" in
  --check)
    check
    ;;
  build)
    mkdir -p "$out"
    build
    ;;
  tour)
    mkdir -p "$out"
    build
    tour
    ;;
  *)
    echo "usage: scripts/phone.sh [build|tour|--check]" >&2
    exit 2
    ;;
esac
