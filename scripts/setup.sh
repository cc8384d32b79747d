#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zelvo need,
# only when one of them is missing. Safe to run again. Further packages named on
# the command line (the full test run adds chromium) are installed the same way.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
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
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
