#!/usr/bin/env bash
# Builds libSDL2 from Debian's own source package, the version the machine (or the
# sysroot) has, with its audio and display backends loaded when first used
# (ALSA, PulseAudio, PipeWire, sndio, libsamplerate, X11, Wayland, libdecor,
# KMSDRM) instead of linked: Debian's build links them all, so every start of the
# app loaded the whole audio and display stack, even headless. Otherwise Debian's
# configuration is kept. Built once into out/sdl2-<version>-<arch>/ and shared by
# every build of this tree; skipped when that copy is of the same version.
# Prints the prefix on its last line; exits 1 (saying why on standard error) when
# it cannot build, e.g. no deb-src entry reaches Debian (scripts/setup.sh adds one).
# Usage: scripts/sdl2.sh [--host aarch64-linux-gnu --sysroot DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host="" sysroot=""
while [ $# -gt 0 ]; do
  case $1 in
    --host) host=$2; shift 2 ;;
    --sysroot) sysroot=$2; shift 2 ;;
    *) echo "usage: scripts/sdl2.sh [--host TRIPLET --sysroot DIR]" >&2; exit 2 ;;
  esac
done
fail() {
  echo "sdl2: $*" >&2
  exit 1
}

# The version to build: the one whose libSDL2 the app would otherwise load.
if [ -n "$host" ]; then
  sysroot=$(cd "$sysroot" && pwd) || fail "no sysroot $sysroot"
  arch=${host%%-*}
  # The sysroot has no dpkg database: the version is its changelog's first line.
  log=$sysroot/usr/share/doc/libsdl2-2.0-0/changelog.Debian.gz
  [ -f "$log" ] || fail "the sysroot $sysroot has no libsdl2-2.0-0"
  version=$(zcat "$log" | sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p')
  [ -n "$version" ] || fail "no libsdl2-2.0-0 version in $log"
else
  arch=$(uname -m)
  version=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null) || fail "libsdl2-2.0-0 is not installed"
fi
upstream=${version%%-*}
upstream=${upstream%%+*}
prefix=$root/out/sdl2-$upstream-$arch

# Debian's configuration (debian/rules) with the backends' -shared options turned on.
flags=(
  --enable-alsa --enable-alsa-shared
  --enable-pulseaudio --enable-pulseaudio-shared
  --enable-pipewire --enable-pipewire-shared
  --enable-sndio --enable-sndio-shared
  --enable-libsamplerate --enable-libsamplerate-shared
  --enable-video-x11 --enable-x11-shared
  --enable-video-wayland --enable-wayland-shared
  --enable-libdecor --enable-libdecor-shared
  --enable-video-kmsdrm --enable-kmsdrm-shared
  --enable-video-opengl --enable-video-opengles --enable-video-opengles2 --enable-video-vulkan
  --enable-dbus --enable-ibus --enable-fcitx --enable-libudev --enable-hidapi --enable-hidapi-joystick
  --disable-arts --disable-esd --disable-nas --disable-jack --disable-fusionsound --disable-directx
  --disable-joystick-mfi --disable-render-d3d --disable-video-cocoa --disable-video-directfb
  --disable-video-metal --disable-video-opengles1 --disable-video-rpi --disable-video-vivante
  --disable-wasapi --disable-xinput --disable-rpath --disable-static
  ac_cv_header_libunwind_h=no
)
stamp="$version ${flags[*]}"
if [ -f "$prefix/.zelvo-sdl2" ] && [ "$(cat "$prefix/.zelvo-sdl2")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$root/out"
exec 9>"$root/out/.sdl2-$arch.lock"
flock 9
# Another build may have made it while this one waited.
if [ -f "$prefix/.zelvo-sdl2" ] && [ "$(cat "$prefix/.zelvo-sdl2")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

started=$SECONDS
src=$root/out/sdl2-src
mkdir -p "$src"
dsc=$src/libsdl2_${version#*:}.dsc
if [ ! -f "$dsc" ]; then
  (cd "$src" && apt-get source -qq --download-only "libsdl2=$version" >/dev/null 2>&1) ||
    fail "apt-get source libsdl2=$version failed (is there a deb-src entry? scripts/setup.sh adds one)"
fi
work=$(mktemp -d "$root/out/sdl2-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-source --no-check -x "$dsc" "$work/src" >/dev/null || fail "could not unpack $dsc"

env=(CFLAGS="-O2 -g0")
cross=() make_vars=()
if [ -n "$host" ]; then
  cross=(--host="$host")
  # The Wayland protocol headers are made by the build machine's wayland-scanner:
  # the sysroot's is an arm64 program.
  scanner=$(command -v wayland-scanner) || fail "no wayland-scanner (libwayland-bin) on the build machine"
  make_vars=(WAYLAND_SCANNER="$scanner")
  env+=(CC="$host-gcc --sysroot=$sysroot" CFLAGS="-O2 -g0"
    LDFLAGS="-L$sysroot/usr/lib/$host -L$sysroot/lib/$host"
    PKG_CONFIG_SYSROOT_DIR="$sysroot"
    PKG_CONFIG_LIBDIR="$sysroot/usr/lib/$host/pkgconfig:$sysroot/usr/share/pkgconfig" PKG_CONFIG_PATH=)
fi
mkdir -p "$work/build"
(cd "$work/build" && env "${env[@]}" ../src/configure --prefix="$prefix" "${cross[@]}" "${flags[@]}" \
  --enable-vendor-info="Debian $version, backends loaded on demand" >"$work/configure.log" 2>&1) || {
  tail -20 "$work/configure.log" >&2
  fail "configure failed"
}
make -C "$work/build" -j "${ZELVO_JOBS:-$(nproc)}" "${make_vars[@]}" >"$work/make.log" 2>&1 || {
  tail -20 "$work/make.log" >&2
  fail "make failed"
}
rm -rf "$prefix"
make -C "$work/build" install >"$work/install.log" 2>&1 || {
  tail -20 "$work/install.log" >&2
  fail "make install failed"
}
# The backends must not be linked: that is the point of this copy.
linked=$(readelf -d "$prefix/lib/libSDL2-2.0.so.0" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -Ev '^(libc|libm|libdl|libpthread|librt)\.so' || true)
[ -z "$linked" ] || fail "the built libSDL2 still links $(echo $linked)"
printf '%s\n' "$stamp" >"$prefix/.zelvo-sdl2"
echo "sdl2: built libSDL2 $version for $arch in $((SECONDS - started)) s into $prefix" >&2
echo "$prefix"
