#!/usr/bin/env bash
# The graph pages of the demo home as headless Chromium draws them (the HTML page,
# its script run) and their charts as librsvg draws the bare SVG must be the
# same picture: at phone sizes, a fractional size
# included, at most 1.5 % of the pixels may differ by more than 25 % (text
# antialiasing). Skipped (77) when Debian's chromium is not installed;
# scripts/test.sh installs it for the full run.
# Usage: graph_in_browser.sh ZELVO_SIM OUT_DIR
set -euo pipefail
simbin=$1 out=$2
command -v chromium >/dev/null || { echo "chromium is not installed: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/sim.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-graph-browser.XXXXXX")
profile=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-chromium.XXXXXX")
trap 'sim_stop; rm -rf "$work" "$profile"' EXIT
mkdir -p "$out"
ZELVO_SIM_DEMO_PASSWORD=demo sim_start "$simbin" "$work/sim" --seed demo --demo-user demo
service=$(sim_endpoint service) graph=$(sim_endpoint graph) ca=$(sim_endpoint ca)
first_id() { curl -s --cacert "$ca" "$service/zelvo/php/$1?&user=demo&newpass=demo" | sed 's/^#//' | cut -d, -f1; }
thermostat=$(first_id datos_to_app_zelvohiste.php) blinds=$(first_id datos_to_app_persi.php)
meter=$(first_id datos_to_app_medidor.php)
now=$(date +%Y%m%d%H%M) week=$(date -d '7 days ago' +%Y%m%d%H%M) day=$(date -d '1 day ago' +%Y%m%d%H%M)00
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
status=0
while read -r name path id from to w h; do
  page="$graph$path?&user=demo&newpass=demo&idzelvo=$id&inicio=$from&fin=$to&ancho=$w&alto=$h"
  curl -sf "$page&formato=svg" >"$work/$name.svg"
  curl -sf "$page" >"$work/$name.html"
  grep -q '^<!DOCTYPE html>' "$work/$name.html" || { echo "FAIL: $name is not an HTML page"; status=1; continue; }
  grep -q '<polyline' "$work/$name.svg" || { echo "FAIL: $name has no series"; status=1; continue; }
  pw=$(python3 -c "import math; print(math.ceil($w))") ph=$(python3 -c "import math; print(math.ceil($h))")
  rsvg-convert "$work/$name.svg" -o "$out/$name-rsvg.png"
  timeout 120 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" --hide-scrollbars \
    --window-size="$pw,$ph" --screenshot="$out/$name-chromium.png" "$page" >/dev/null 2>&1
  # Both cut to the whole pixels of the page.
  cw=${w%.*} ch=${h%.*}
  for f in rsvg chromium; do convert "$out/$name-$f.png" -crop "${cw}x${ch}+0+0" +repage "$out/$name-$f.png"; done
  differing=$(compare -metric AE -fuzz 25% "$out/$name-rsvg.png" "$out/$name-chromium.png" null: 2>&1 || true)
  limit=$((cw * ch * 15 / 1000))
  echo "$name ${w}x${h}: $differing of $((cw * ch)) pixels differ (limit $limit)"
  if ! [[ $differing =~ ^[0-9]+$ ]] || ((differing > limit)); then
    echo "FAIL: $name looks different in Chromium"
    status=1
  fi
done <<LIST
thermostat-week /grafica5/ $thermostat $week $now 972 775
blinds-week /grafica5/graficapersi.php $blinds $week $now 972 1085
meter-week /grafica5/graficaconsu.php $meter $week $now 972 1085
thermostat-day /grafica5/ $thermostat $day ${now}00 962.03125 345.6
LIST
exit "$status"
