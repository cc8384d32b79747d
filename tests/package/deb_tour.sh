#!/usr/bin/env bash
# The Debian package end to end: cpack builds it from this build tree, dpkg-deb
# unpacks it into a scratch root, and the unpacked binary, reading the service
# and graph addresses and the CA file from its settings file, runs the headless
# tour against a zelvo-sim of its own. Its screenshots go to OUT/.
# Usage: deb_tour.sh BUILD_DIR SOURCE_DIR ZELVO_SIM OUT
set -euo pipefail
build=$1 src=$2 simbin=$3 out=$4
. "$src/scripts/lib/sim.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-deb.XXXXXX")
trap 'sim_stop; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack did not build the package"
}
deb=$(ls "$work"/pkg/*.deb)
echo "package: $(basename "$deb")"

# Every library the binary links comes from a package it depends on; the two it
# opens at run time are declared too.
depends=", $(dpkg-deb -f "$deb" Depends),"
dpkg-deb -x "$deb" "$work/root"
zelvo=$work/root/usr/bin/zelvo
[ -x "$zelvo" ] || fail "no usr/bin/zelvo in the package"
# Every library a binary of the package links comes from a package it depends on.
# A library of the package's own (usr/lib/zelvo) is held by the package itself.
check_needed() {
  local bin=$1 lib file pkg
  while read -r lib; do
    [ -e "$work/root/usr/lib/zelvo/$lib" ] && continue
    file=$(ldconfig -p | awk -v l="$lib" '$1 == l && !found { print $NF; found = 1 }')
    # Under a merged /usr, dpkg knows a library by one of its two paths.
    pkg=$( (dpkg -S "$file" || dpkg -S "$(readlink -f "$file")") 2>/dev/null | head -1 | cut -d: -f1) || true
    [ -n "$pkg" ] || fail "no package holds $lib (for $bin)"
    [[ "$depends" == *", $pkg,"* || "$depends" == *", $pkg "* ]] || fail "Depends lacks $pkg (for $bin's $lib):$depends"
  done < <(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}
check_needed "$zelvo"
# Built with a libSDL2 of its own (backends loaded on demand), the package holds
# it and the installed binary loads it, found through its RUNPATH.
if [ -n "$(sed -n 's/^ZELVO_SDL2_PREFIX:PATH=//p' "$build/CMakeCache.txt")" ]; then
  own=$work/root/usr/lib/zelvo/libSDL2-2.0.so.0
  [ -f "$own" ] || fail "no usr/lib/zelvo/libSDL2-2.0.so.0 in the package"
  loaded=$(LD_TRACE_LOADED_OBJECTS=1 "$zelvo" | grep -F 'libSDL2-2.0.so.0 =>')
  [ "$(readlink -f "$(echo "$loaded" | awk '{ print $3 }')")" = "$(readlink -f "$own")" ] ||
    fail "the installed binary does not load the package's libSDL2: $loaded"
  check_needed "$own"
fi
helper=$work/root/usr/libexec/zelvo/zelvo-web
[ -x "$helper" ] || fail "no usr/libexec/zelvo/zelvo-web (the web view helper) in the package"
check_needed "$helper"
for pkg in libsdl2-mixer-2.0-0 librsvg2-2 xvfb; do
  [[ "$depends" == *", $pkg,"* ]] || fail "Depends lacks $pkg"
done

for f in usr/share/zelvo/images/color_fondo.png usr/share/zelvo/mifuente.otf usr/share/zelvo/fonts/system.otf \
  usr/share/zelvo/fonts/system-bold.otf usr/share/zelvo/tono.mp3 usr/share/applications/zelvo.desktop \
  usr/share/icons/hicolor/scalable/apps/zelvo.svg; do
  [ -s "$work/root/$f" ] || fail "no $f in the package"
done
grep -qx 'Exec=zelvo' "$work/root/usr/share/applications/zelvo.desktop" || fail "the desktop entry does not run zelvo"
grep -qx 'Icon=zelvo' "$work/root/usr/share/applications/zelvo.desktop" || fail "the desktop entry has no icon"
grep -qx 'X-Purism-FormFactor=Workstation;Mobile;' "$work/root/usr/share/applications/zelvo.desktop" ||
  fail "the desktop entry does not say it suits phones"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "the package has no description beyond its summary"

user=deb-user
password="Mk-$RANDOM-$RANDOM-pw"
ZELVO_SIM_DEMO_PASSWORD=$password sim_start "$simbin" "$work/sim" --seed demo --demo-user "$user" \
  --publish-delay-ms 0
# The addresses come from the settings file only.
mkdir -p "$work/config/zelvo"
cat >"$work/config/zelvo/zelvo.conf" <<CONF
service-url = "$(sim_endpoint service)"
graph-url = "$(sim_endpoint graph)"
ca-file = "$(sim_endpoint ca)"
CONF
rm -rf "$out"
mkdir -p "$out"
fill_script "$src/scripts/tour/add-demo-home.zs" "$work/add-home.zs" "$user" "$password" "$out"
fill_script "$src/scripts/tour/tour.zs" "$work/tour.zs" "$user" "$password" "$out"
run() {
  XDG_CONFIG_HOME=$work/config "$zelvo" --headless --fast --data-dir "$work/app" --ap-address "$(sim_endpoint ap)" \
    --script "$1" >>"$work/app.log" 2>&1 || {
    tail -30 "$work/app.log" >&2
    fail "the installed binary's run of $(basename "$1") failed"
  }
}
run "$work/add-home.zs"
run "$work/tour.zs"
grep -qF "assets in $work/root/usr/share/zelvo" "$work/app.log" || {
  grep -F "assets in" "$work/app.log" >&2 || true
  fail "the installed binary did not take the assets beside it"
}
if grep -qF -- "$password" "$work/app.log"; then fail "the password appears in the app's output"; fi
if [ -s "$work/sim/refused.log" ]; then
  cat "$work/sim/refused.log" >&2
  fail "zelvo-sim refused requests"
fi
shots=$(ls "$out"/*.png | wc -l)
[ "$shots" -ge 10 ] || fail "only $shots screenshots from the tour"
echo "the installed binary ran the tour: $shots screenshots in $out"
