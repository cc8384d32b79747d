#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zelvo need,
# only when one of them is missing. Safe to run again. Further packages named on
# the command line (the full test run adds chromium) are installed the same way.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  libpipewire-0.3-dev dpkg-dev
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libsqlitecpp-dev sqlite3 libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  librsvg2-bin librsvg2-dev libcairo2-dev
  fonts-texgyre fonts-cantarell
  sox libsox-fmt-mp3 curl python3
  mosquitto libmosquitto-dev
  xvfb xauth imagemagick clang clang-format libclang-rt-14-dev
  "$@"
)
# scripts/sdl2.sh builds libSDL2 from Debian's source package: a deb-src entry
# for the mirrors and suites that the machine's own sources name. libsdl2-dev
# brings the rest of what its configure needs, libpipewire-0.3-dev excepted.
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
src_list=/etc/apt/sources.list.d/zelvo-src.sources
new_src=0
if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  echo "setup: adding Debian's source packages ($src_list)"
  sed -n 's/^Types: deb$/Types: deb-src/; /^#/d; p' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  new_src=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})) || [ "$new_src" = 1 ]; then
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
fi
